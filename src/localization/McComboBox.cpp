/*
 * Shows the current language and, while the pointer is over it, a grid of language buttons that
 * fades in above. The mouse handlers mostly set _selectPopUpShow, and upd turns that flag into
 * fading, attaching and detaching on each frame. addLang makes one button per language and lays
 * the grid out again. A click passes the button's language to the callback given at construction;
 * the service then answers through redrawChosenLang, which updates the flag and the name.
 */
#include "localization/McComboBox.h"

#include <algorithm>
#include <cmath>

#include "localization/Localization.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

// The column count is held at 1 or more because layoutGrid divides by it.
McComboBox::McComboBox(Localization& loc, ChangeLang changeLang, int flagColumnNum, std::string alignment)
    : _loc(loc),
      _eventChangeLang(std::move(changeLang)),
      _flagColumnNum(flagColumnNum < 1 ? 1 : flagColumnNum),
      _alignment(std::move(alignment)) {
    rt::ArtLibrary::instance().apply(*this, "LocComboBoxMc");
    stop();
    setName("mcComboBox");
    _selectPopUp = std::make_shared<rt::Sprite>();
    _selectPopUp->setName("selectPopUp");
    _selectPopUp->setAlpha(0);
    _selectPopUp->setVisible(false);
    _gridBacking = std::make_shared<rt::Shape>();
    // The backing is child 0, and addLang inserts buttons at index 1, so they stay in front of it.
    _selectPopUp->addChild(_gridBacking);
    addEventListener(rt::MouseEvent::MOUSE_OVER, this, &McComboBox::hndComboBoxOver);
    addEventListener(rt::MouseEvent::MOUSE_OUT, this, &McComboBox::hndComboBoxOut);
    addEventListener(rt::Event::ENTER_FRAME, this, &McComboBox::upd);
    // The picker outlives a run: it comes closed onto each stage and ticks with the run showing it.
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &McComboBox::hndOnStage);
}

void McComboBox::hndOnStage(rt::Event&) {
    // Removed before it is added, so the tick is not registered twice.
    removeEventListener(rt::Event::ENTER_FRAME, this, &McComboBox::upd);
    addEventListener(rt::Event::ENTER_FRAME, this, &McComboBox::upd);
    closeGrid();
}

// Closes at once, without the fade that upd gives when the pointer leaves.
void McComboBox::closeGrid() {
    _selectPopUpShow = false;
    _selectPopUp->setAlpha(0);
    showGrid(false);
    gotoAndStop(1);
}

McComboBox::~McComboBox() {
    // Buttons are shared objects and may outlive the picker, so their listeners to it are taken
    // off.
    for (const auto& btn : _arrBtn)
        if (auto msk = btn->getChildByName("msk")) msk->removeListenersOf(this);
}

std::vector<LocLanguagePtr> McComboBox::langs() const {
    std::vector<LocLanguagePtr> out;
    out.reserve(_arrBtn.size());
    for (const auto& btn : _arrBtn) out.push_back(btn->lang);
    return out;
}

bool McComboBox::showFlag(const std::shared_ptr<rt::MovieClip>& flag, const std::string& iconLabel) {
    // The label is looked up first, so an unknown one leaves the flag on its present frame and the
    // caller can choose a fallback.
    if (!flag || !flag->timeline() || !flag->timeline()->frameOfLabel(iconLabel)) return false;
    flag->gotoAndStop(iconLabel);
    return true;
}

void McComboBox::addLang(const LocLanguagePtr& lang) {
    if (!lang) return;
    auto btn = std::make_shared<LocBtn>();
    rt::ArtLibrary::instance().apply(*btn, "LocBtnMc");
    btn->stop();
    btn->lang = lang;
    btn->setName("btn_" + lang->iconLabel);
    // This also enters the name in the service's free texts, so it is refitted when the language
    // changes. The first size tried is 12.
    _loc.writeInArea(btn->getChild<rt::TextField>("txt"), lang->long_, 1, 12);
    if (auto msk = btn->getChildByName("msk")) {
        msk->addEventListener(rt::MouseEvent::CLICK, this, &McComboBox::hndLangBtn);
        msk->addEventListener(rt::MouseEvent::MOUSE_OVER, this, &McComboBox::hndLangBtnOver);
        msk->addEventListener(rt::MouseEvent::MOUSE_OUT, this, &McComboBox::hndLangBtnOut);
    }
    if (!showFlag(btn->getChild<rt::MovieClip>("flag"), lang->iconLabel)) {
        showFlag(btn->getChild<rt::MovieClip>("flag"), FLAG_FALLBACK);
        rt::log("[!!!LOCALISATION ERROR!!!] no flag for \"" + lang->iconLabel + "\"");
    }

    // Beneath the buttons added before it, above the backing.
    _selectPopUp->addChildAt(btn, 1);
    // The position in this list decides the button's cell, so it is added before the layout runs.
    _arrBtn.push_back(btn);
    layoutGrid();
}

// A column count of 0 or less returns the grid to its normal layout.
void McComboBox::setFingerRows(int columns, double rowStep, double rowScale, GrowHit grow) {
    _fingerColumns = columns;
    _fingerRowStep = rowStep;
    _fingerRowScale = rowScale;
    _growHit = std::move(grow);
    layoutGrid();
}

void McComboBox::layoutGrid() {
    if (_arrBtn.empty()) return;
    const bool finger = _fingerColumns > 0;
    const int columns = finger ? std::max(_flagColumnNum, _fingerColumns) : _flagColumnNum;
    const double step = finger ? _fingerRowStep : ROW_STEP;
    const double scale = finger ? _fingerRowScale : 1.0;
    // The first row's cell ends as far above the picker as the art alone did.
    const double firstY = FIRST_ROW_Y - (step - ROW_STEP) / 2 + (finger ? 22 * (1 - scale) / 2 : 0);
    // Dividing by the current scale undoes an earlier layout: a button 120 wide at scale 1.5
    // counts as 80 before the new scale is applied. Without this, repeated layouts would compound
    // the scale.
    const double w = static_cast<int>(_arrBtn.front()->width() / _arrBtn.front()->scaleX()) * scale;
    for (std::size_t n = 0; n < _arrBtn.size(); ++n) {
        // With 3 columns, button 7 lands in row 2, column 1, both counted from 0. Higher rows get
        // a smaller y, so the grid grows upwards.
        const int row = static_cast<int>(n) / columns;
        const int column = static_cast<int>(n) - columns * row;
        double x = column * w;
        // Centres the full column count, even when the buttons do not fill one row.
        if (_alignment == Localization::MENU_ALIGNMENT_CENTER) x += (CENTER_WIDTH - columns * w) / 2.0;
        _arrBtn[n]->setScale(scale);
        _arrBtn[n]->setPosition(x, firstY - row * step);
    }
    drawGridBacking();
}

// One soft card behind the whole grid, reaching down to the picker, so that the pointer never
// falls through a gap between buttons while it moves up.
void McComboBox::drawGridBacking() {
    if (_arrBtn.empty()) return;
    double left = 1e9, right = -1e9, top = 1e9;
    for (const auto& btn : _arrBtn) {
        left = std::min(left, btn->x());
        right = std::max(right, btn->x() + btn->width());
        top = std::min(top, btn->y());
    }
    auto& g = _gridBacking->graphics();
    g.clear();
    g.lineStyle(2, 0xFFA845);
    g.beginFill(0xFFF6E3, 0.92);
    // The height is chosen so that the card ends at y = 2 for any top: a top of -100 starts it at
    // -104 with a height of 106.
    g.drawRoundRect(left - 4, top - 4, right - left + 8, -top + 6, 16);
    g.endFill();
    g.lineStyle();
}

void McComboBox::redrawChosenLang(const LocLanguagePtr& lang) {
    if (!lang) return;
    _chosen = lang;
    showFlag(getChild<rt::MovieClip>("flag"), lang->iconLabel);
    if (auto txt = getChild<rt::TextField>("txt")) {
        // Done before the write, because the first writeInArea takes the field's centre from where
        // it stands.
        txt->setY(0);
        _loc.writeInArea(txt, _loc.applyCase(lang->long_, Localization::CASE_UP), 1, 20);
    }
}

// Null with fewer than two languages, when there is nothing to choose.
McComboBox* McComboBox::INS() { return _arrBtn.size() < 2 ? nullptr : this; }

// Only the flag changes here, so moving from the picker onto a button, an out followed by an over,
// does not close the grid between two ticks.
void McComboBox::hndComboBoxOver(rt::Event&) { _selectPopUpShow = true; }

void McComboBox::hndComboBoxOut(rt::Event&) { _selectPopUpShow = false; }

void McComboBox::hndLangBtnOver(rt::Event& e) {
    // The listener sits on the "msk" child, so the button is its parent.
    if (auto* msk = dynamic_cast<rt::DisplayObject*>(e.currentTarget()))
        if (auto* btn = dynamic_cast<LocBtn*>(msk->parent())) btn->gotoAndStop(2);
}

void McComboBox::hndLangBtnOut(rt::Event& e) {
    if (auto* msk = dynamic_cast<rt::DisplayObject*>(e.currentTarget()))
        if (auto* btn = dynamic_cast<LocBtn*>(msk->parent())) btn->gotoAndStop(1);
}

void McComboBox::hndLangBtn(rt::Event& e) {
    auto* msk = dynamic_cast<rt::DisplayObject*>(e.currentTarget());
    auto* btn = msk ? dynamic_cast<LocBtn*>(msk->parent()) : nullptr;
    if (!btn) return;
    // Its own shared pointer keeps the language alive through the callback.
    LocLanguagePtr lang = btn->lang;
    btn->gotoAndStop(1);
    if (_eventChangeLang) _eventChangeLang(lang);
    _selectPopUp->setAlpha(0);
    showGrid(false);
    _selectPopUpShow = false;
    gotoAndStop(1);
}

// The hidden grid is kept off the display list so that the picker's bounds are what a press hits.
void McComboBox::showGrid(bool shown) {
    _selectPopUp->setVisible(shown);
    // upd asks for the grid on each frame of hovering, but the placing below is needed only when
    // it is newly attached.
    const bool adding = shown && !_selectPopUp->parent();
    if (adding) addChild(_selectPopUp);
    if (!shown && _selectPopUp->parent()) removeChild(_selectPopUp);
    if (!adding) return;
    // Back to 0 first, so that the bounds below do not include the shift of an earlier opening.
    _selectPopUp->setX(0);
    if (_fingerColumns > 0 && stage()) {
        const rt::Rect b = _selectPopUp->getBounds(nullptr);
        // A grid 30 past the right edge asks for -30. If its left edge is at 10, the next line
        // limits that to -10, so the left side stays in view. At a picker scale of 2 the grid then
        // moves by -5 in its own units.
        double shift = std::min(0.0, rt::Stage::WIDTH - (b.x + b.width));
        shift = std::max(shift, -b.x);
        const rt::Matrix m = concatenatedMatrix();
        if (const double sx = std::hypot(m.a, m.b); sx > 0) _selectPopUp->setX(shift / sx);
    }
    for (const auto& btn : _arrBtn) {
        auto msk = btn->getChild<rt::DisplayObjectContainer>("msk");
        if (!msk) continue;
        // Hit areas are redone at each opening, so one left from finger rows goes away once those
        // are switched off.
        if (_growHit && _fingerColumns > 0)
            _growHit(*msk);
        else if (auto old = msk->getChildByName("hitArea"))
            msk->removeChild(old);
    }
}

void McComboBox::upd(rt::Event&) {
    if (!visible() || !parent()) return;
    if (_selectPopUpShow) {
        showGrid(true);
        _selectPopUp->setAlpha(std::min(1.0, _selectPopUp->alpha() + FADE_STEP));
    } else if (_selectPopUp->visible()) {
        // The grid stays attached while it fades, so a pointer that returns in time brings it back
        // from its present alpha. It is detached only at 0.
        _selectPopUp->setAlpha(std::max(0.0, _selectPopUp->alpha() - FADE_STEP));
        if (_selectPopUp->alpha() <= 0) showGrid(false);
    }
    gotoAndStop(_selectPopUp->visible() ? 2 : 1);
}
