/*
 * Runs the pet room: builds the scene once, lays out a level in newLevel, then on each frame moves
 * the things in the room, the mother's requests and the level clock. A press is settled in
 * onStageDown, a take method turns the cursor into the carried thing, and checkCurRls resolves the
 * drop from the cursor's frame. Mistakes go through errorShow, which spends level time, and guiUpd
 * decides between win and fail. Two stops, _pause and _held, freeze the updates and the clock.
 * Between room levels the grooming screen takes the room's place.
 */
#include "game/Game.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "app/Main.h"
#include "app/SoundManager.h"
#include "game/Bump.h"
#include "art/Art.h"
#include "childfirst/ChildFirst.h"
#include "game/GM.h"
#include "game/Gui.h"
#include "game/Item.h"
#include "game/Kitn.h"
#include "game/KitnSuck.h"
#include "game/Props.h"
#include "game/grooming/Groming.h"
#include "game/grooming/GuiGroom.h"
#include "localization/LocPWK.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"
#include "runtime/NumericCast.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "screens/OsvFaild.h"
#include "screens/OsvLoading.h"
#include "screens/OsvWin.h"
#include "screens/WinRoom.h"


LevelHost* LevelHost::current() { return Game::INS; }

// While the grooming screen is attached its character counts; otherwise the room's own pet type, 1
// to 3.
std::int32_t Game::family() const { return _groming->parent() ? _groming->character() : _type; }

namespace {

// Twenty-six x, y pairs laid flat: even indices are x, odd ones y. updPointNewPos draws from the
// copy in _arrDot, so an added point needs both numbers and the new size there too.
constexpr std::int32_t GRID[52] = {105, 318, 246, 203, 363, 133, 173, 255, 307, 155, 170, 334, 283,
                                   252, 420, 167, 230, 297, 344, 205, 297, 357, 420, 289, 537, 229,
                                   363, 332, 481, 270, 435, 356, 601, 272, 485, 322, 545, 296, 530,
                                   353, 596, 328, 230, 354, 354, 281, 481, 195, 297, 310, 420, 230};

// Given without the offset layFloor adds: the first spot, 256, 86, ends up at 364, 161.
constexpr std::int32_t BUMP_POINTS[9][2] = {{256, 86},  {158, 163}, {61, 240},  {359, 153}, {261, 230},
                                            {164, 307}, {463, 220}, {365, 297}, {566, 287}};
// In the mother's own coordinates, since the sucklings are her children.
constexpr std::int32_t KITN_SUCK_PLACES[3][2] = {{179, 145}, {162, 157}, {146, 168}};
constexpr std::int32_t HIGHLIGHTS[7][2] = {{119, 112}, {523, 78}, {192, 125}, {305, 100},
                                           {80, 135},  {30, 195}, {31, 285}};
// Water and food positions by pet type.
constexpr std::int32_t WATER_AT[3][2] = {{625, 210}, {420, 85}, {440, 90}};
constexpr std::int32_t FOOD_AT[3][2] = {{670, 240}, {470, 120}, {670, 230}};

// Item frames each tool set shows.
bool toolShows(int toolSet, int frame) {
    // Frames 2 and 3, the filled bowls, go along with frame 1 because the bowl may still be full
    // from the level before; activateTools empties it. Tool set 1 falls to the default and shows
    // nothing.
    switch (toolSet) {
    case 2: return frame == 4;
    case 3: return frame == 4 || frame == 1 || frame == 2 || frame == 3 || frame == 6;
    case 4: return frame == 4 || frame == 1 || frame == 2 || frame == 3 || frame == 7;
    case 5: return frame == 4 || frame == 1 || frame == 2 || frame == 3 || frame == 6 || frame == 7;
    default: return false;
    }
}

// "levelMax" as stored: a number 1 to 21; anything else, zero or missing gives 1. Out-of-range
// numbers would unlock levels that do not exist, so they are clamped.
std::int32_t storedLevelMax(const std::optional<nlohmann::json>& v) {
    if (!v) return 1;
    std::int64_t n = 0;
    if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // Leading digits are enough, so "12abc" gives 12, while text that starts with no number,
        // or one too large for 64 bits, gives 1.
        if (ec != std::errc{} || end == s.data()) return 1;
    } else if (v->is_number()) {
        n = rt::saturatingCast<std::int64_t>(v->get<double>());
    } else {
        return 1;
    }
    if (n == 0) return 1;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 1, 21));
}

std::shared_ptr<rt::MovieClip> childClip(const rt::DisplayObjectContainer& c, const char* name) {
    return c.getChild<rt::MovieClip>(name);
}

// Child indices from the root down: a later path is drawn above an earlier one.
std::vector<int> drawPath(const rt::DisplayObject* o) {
    // Compared as lists, first difference first: {2, 5} lies above {2, 3, 9}. A child's path
    // extends its parent's and so is the greater, which matches a child being drawn over its
    // parent.
    std::vector<int> path;
    while (o && o->parent()) {
        path.push_back(o->parent()->getChildIndex(o));
        o = o->parent();
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

// The order of the steps matters. buildRoom makes _bg, where layFloor finds _mom, and seatMother
// hangs the sucklings on her. Groming is handed _osvWin, so the screens come first, and
// readLevelMax needs the switches read at the top. The room ends up paused at the level choice;
// newLevel starts play.
Game::Game() {
    takeBuildSwitches();
    // Kinder rules: what colour tells, shape tells too (the room's art is made below).
    art::setShapeCues(!childfirst::classic(), childfirst::reducedMotion());
    coverRoom();
    INS = this;
    buildRoom();
    layFloor();
    seatMother();
    placeItems();
    addShadowAndCursor();
    buildScreens();
    addHighlights();
    _groming = std::make_shared<Groming>(_osvWin, this);
    readLevelMax();
    _osvLoading->stateChooseLevel();
    _pause = true;
}

void Game::takeBuildSwitches() {
    if (auto* s = platform::services()) {
        TEST_FAST_WIN = s->settings.TEST_FAST_WIN;
        TEST_FAST_FAIL = s->settings.TEST_FAST_FAIL;
        TEST_UNLOCK_ALL_LEVELS = s->settings.TEST_UNLOCK_ALL_LEVELS;
    }
}

void Game::coverRoom() {
    setScale(Main::SCALE);
    // The whole room takes the pointer, so a drag never leaves the controller by accident.
    graphics().beginFill(0xFFFFFF, 0);
    graphics().drawRect(0, 0, 800, 480);
    graphics().endFill();
    std::copy(std::begin(GRID), std::end(GRID), _arrDot.begin());
}

void Game::buildRoom() {
    _bg = rt::ArtLibrary::instance().create("GameMc");
    addChild(_bg);
    _hint = std::make_shared<Hint>(childClip(*_bg, "hint"));
    addToUpdList(_hint);
    addEventListener(rt::Event::ENTER_FRAME, this, &Game::onEnterFrame);
    // Priority 1 runs this ahead of the default-priority press listeners, such as Bump's, so the
    // pick is settled before they ask pressPicks(). At equal priority they could act on the pick
    // of the press before.
    if (Main::STAGE)
        Main::STAGE->addEventListener(
            rt::MouseEvent::MOUSE_DOWN, rt::ListenerKey::member(this, &Game::onStageDown),
            [this](rt::Event& e) { onStageDown(e); }, false, 1);
}

void Game::layFloor() {
    // Hidden, yet still needed: its shape is what putDown tests to see whether a pet was dropped
    // on the floor. urnMask below serves dropAt in the same way for the bin.
    _placeMc = _bg->getChildByName("placeMc");
    if (_placeMc) _placeMc->setVisible(false);
    _urnMask = _bg->getChildByName("urnMask");
    if (_urnMask) _urnMask->setVisible(false);
    _mom = childClip(*_bg, "mom");
    // Each insertion goes just under the mother and moves the index up one, so from the bottom the
    // order is puddles, the nine pad spots, puddles on pads, mother. Without a mother they go on
    // top of the background.
    int below = _mom ? _bg->getChildIndex(_mom.get()) : _bg->numChildren();
    _pissLayer = std::make_shared<rt::Sprite>();
    _pissLayer->setName("pissLayer");
    _bg->addChildAt(_pissLayer, below++);
    for (auto& p : BUMP_POINTS) {
        auto b = std::make_shared<Bump>(*this);
        b->setPosition(p[0] + 108, p[1] + 75);
        _bg->addChildAt(b, below++);
        _bumpArr.push_back(b);
        addToUpdList(b);
    }
    _pissPadLayer = std::make_shared<rt::Sprite>();
    _pissPadLayer->setName("pissPadLayer");
    _bg->addChildAt(_pissPadLayer, below++);
}

void Game::seatMother() {
    _obl = childClip(*_bg, "obl");
    if (_obl) _obl->setVisible(false);
    for (std::size_t i = 0; i < _momKitnArr.size(); ++i) {
        auto k = std::make_shared<KitnSuck>(*this);
        k->setPlace(KITN_SUCK_PLACES[i][0], KITN_SUCK_PLACES[i][1]);
        if (_mom) _mom->addChild(k);
        _momKitnArr[i] = k;
        addToUpdList(k);
    }
    // Brings the mother above what else the background holds, the request bubble included.
    if (_mom) _bg->setChildIndex(_mom.get(), _bg->numChildren() - 1);
}

void Game::placeItems() {
    // Kind, then home x and y. The order is relied on by index: highLightAct looks at entry 0, the
    // bowl, and activateTools moves entries 2 and 3, the water and the food.
    const std::int32_t itemAt[4][3] = {{1, 305, 100}, {4, 270, 40}, {6, 625, 210}, {7, 670, 240}};
    for (auto& d : itemAt) {
        auto it = std::make_shared<Item>(*this, d[0]);
        it->setHome(d[1], d[2]);
        addChild(it);
        _itemArr.push_back(it);
        addToUpdList(it);
    }
}

void Game::addShadowAndCursor() {
    _shadowLayer = std::make_shared<rt::Sprite>();
    _shadowLayer->setName("shadowLayer");
    addChild(_shadowLayer);
    _cursor = std::make_shared<CursorK>(*this);
    // Far outside the 800-pixel room: the parking place while nothing is carried. checkCurRls puts
    // the cursor back here after a drop.
    _cursor->setX(5000);
    addChild(_cursor);
    addToUpdList(_cursor);
}

void Game::buildScreens() {
    _osvLoading = std::make_shared<OsvLoading>();
    addChild(_osvLoading);
    _osvLvl = rt::ArtLibrary::instance().create("Osv_lvlMc");
    _osvLvl->setName("osvLvl");
    _osvLvl->gotoAndStop(_osvLvl->totalFrames());
    _osvFaild = std::make_shared<OsvFaild>();
    // Frame 1 is the resting state of the fail and win screens; pauseGui takes any other frame to
    // mean that the screen is showing.
    _osvFaild->gotoAndStop(1);
    _osvWin = std::make_shared<OsvWin>();
    _osvWin->gotoAndStop(1);
    _winRoom = std::make_shared<WinRoom>();
}

void Game::addHighlights() {
    auto& lib = rt::ArtLibrary::instance();
    _hlLayer = std::make_shared<rt::Sprite>();
    _hlLayer->setName("hlLayer");
    // The highlights lie over things to be pressed, so the layer must let presses through.
    _hlLayer->setMouseChildren(false);
    _hlLayer->setMouseEnabled(false);
    addChild(_hlLayer);
    for (int i = 0; i < 7; ++i) {
        auto h = lib.create("Hlight" + std::to_string(i + 1));
        h->setPosition(HIGHLIGHTS[i][0], HIGHLIGHTS[i][1]);
        h->setVisible(false);
        h->setAlpha(0);
        _hlLayer->addChild(h);
        _hlArr.push_back(h);
    }
}

void Game::readLevelMax() {
    _levelMax = storedLevelMax(platform::services() && platform::services()->store
                                   ? platform::services()->store->get(GAME_TITLE, "levelMax")
                                   : std::nullopt);
    // Comes after the store is read, so the test switch overrides the saved progress.
    if (TEST_UNLOCK_ALL_LEVELS) _levelMax = 21;
}

Game::~Game() {
    removeListenersOf(this);
    // The stage would otherwise keep listeners bound to a room that is gone.
    if (Main::STAGE) Main::STAGE->removeListenersOf(this);
    clearPets();
    // Clears the pointer only if it is still this room's, so a newer room that has taken INS keeps
    // it.
    if (INS == this) INS = nullptr;
}

int Game::hintOf(std::int32_t level) {
    // The first puppy and fox rooms show how to bring a baby to its mother, as level 1 does.
    if (!childfirst::classic()) {
        if (level == 8) return Hint::PUPPY;
        if (level == 15) return Hint::FOX;
    }
    return level;
}

// Levels 7 and 14 are grooming rounds and are skipped in the count. The second test looks at the
// already lowered number, so it starts at level 15: 8 shows 7, 15 goes to 14 and then 13, and 20
// shows 18.
std::int32_t Game::shownNumber(std::int32_t level) {
    std::int32_t n = level;
    if (n > 7) n -= 1;
    if (n > 13) n -= 1;
    return n;
}

Gui& Game::gui() {
    if (!_gui) {
        _gui = std::make_shared<Gui>(*this);
        _gui->setName("gui");
        _gui->setY(395);
    }
    return *_gui;
}

// Made on first use. Frame 1 is the closed panel, which is how onPausePanel knows to ignore a tap.
rt::MovieClip& Game::osvPause() {
    if (!_osvPause) {
        _osvPause = rt::ArtLibrary::instance().create("OsvPause");
        _osvPause->setName("osvPause");
        _osvPause->gotoAndStop(1);
        // Kinder rules: a tap on the pause panel goes on playing.
        if (!childfirst::classic())
            _osvPause->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &Game::onPausePanel);
    }
    return *_osvPause;
}

bool Game::gromingShown() const { return _groming && _groming->parent(); }

void Game::addToMain() {
    // shared_from_this needs a shared_ptr that already owns the room, so this cannot be called
    // from the constructor.
    if (!parent() && Main::INS) Main::INS->addChild(shared_from_this());
}

void Game::putOnTop(const std::shared_ptr<rt::DisplayObject>& obj) {
    if (obj) addChild(obj);
}

// ---- Level flow ----

void Game::newLevel(std::int32_t nm, bool reset) {
    setVisible(true);
    // Whatever was still flying home lands now, before the next level lays out its room.
    for (auto& bump : _bumpArr) bump->endFlight();
    for (auto& it : _itemArr) it->endFlight();
    for (auto& k : _momKitnArr) k->endFlight();
    if (!reset && _groming->numActNow() == 0) _level = nm + 1;
    // Past act 4 the grooming round is done. The counter is cleared first so that the next call
    // takes its level from nm again; then play moves on one level, or ends in the win room after
    // level 21.
    if (_groming->numActNow() > 4) {
        _groming->setNumActNow(0);
        if (winRoom()) return;
        ++_level;
        if (_level > _levelMax) {
            _levelMax = _level;
            save();
        }
    } else if (_level == 7 || _level == 14 || _level == 21) {
        // Whole-number division gives one character per grooming level: 7 gives 1, 14 gives 1 + 8
        // / 7 = 2, and 21 gives 1 + 15 / 7 = 3.
        startGrooming(1 + (_level - 6) / 7);
        return;
    }
    // 4
    addToMain();
    if (gromingShown()) {
        if (auto* p = _groming->parent()) p->removeChild(_groming.get());
        auto& gg = _groming->gui();
        if (auto* p = gg.parent()) p->removeChild(&gg);
    }
    // 5
    // Nothing of the last level goes on into this one: the pause panel closes, the pause
    // button shows the play running.
    osvPause().gotoAndStop(1);
    gui().pauseBtnOff();
    // Clips left stopped by a pause in the last level run again, unless a hold is still in force;
    // then holdPlay(false) restarts them.
    if (_clipsStopped && !_held) loopClips(false);
    _hint->show(hintOf(_level));
    highLightAct(-1);
    _pause = false;
    _cursor->setVisible(false);
    if (_obl) {
        if (auto ic = childClip(*_obl, "ic")) ic->gotoAndStop(1);
        _obl->setVisible(false);
    }
    for (auto& k : _momKitnArr) k->setVisible(false);
    for (auto& b : _bumpArr) b->gotoAndStop(3);
    // 6-7
    _levelPro = 0;
    _levelTimer = 0;
    // The clamp keeps the table index in range whatever _level holds.
    const auto& row = LEVELS[static_cast<std::size_t>(std::clamp(_level, 1, 21) - 1)];
    // 1800 ticks to the minute, matching the 30 ticks a second that guiUpd uses to write the time.
    _levelTimerMax = row.minutes * 1800;
    // Progress and clock both gain one a tick, and an error adds ERROR_TICKS to the clock alone.
    // So with exactly `budget` errors both run out on the same tick, which guiUpd counts as a win;
    // one error more and the clock runs out first.
    _levelProMax = _levelTimerMax - row.budget * ERROR_TICKS;
    if (TEST_FAST_WIN) _levelProMax = 90;
    if (TEST_FAST_FAIL) _levelTimerMax = 90;
    _toolNum = row.toolSet;
    // 8
    _type = _level > 13 ? 3 : _level > 6 ? 2 : 1;
    static constexpr double MILK[3] = {1, 0.6, 0.3};
    _startMilkLvl = MILK[_type - 1];
    _milkRecoverSpeed = MILK[_type - 1];
    // Two frames per type, idle then eating: 1 and 2, 3 and 4, 5 and 6.
    _momFrameIdle = (_type - 1) * 2 + 1;
    _momFrameEating = _momFrameIdle + 1;
    if (_mom) _mom->gotoAndStop(_momFrameIdle);
    // 9
    _noPiss = _toolNum == 1;
    if (auto bgPic = childClip(*_bg, "bg")) bgPic->gotoAndStop(_type);
    activateTools();
    // 10
    addChild(_hlLayer);
    populate(row.pets);
    // 11
    if (!_errLayer) {
        _errLayer = std::make_shared<rt::Sprite>();
        _errLayer->setName("errLayer");
        _errLayer->setMouseEnabled(false);
        _errLayer->setMouseChildren(false);
    }
    putOnTop(_errLayer);
    putOnTop(_hint->mc());
    putOnTop(osvPause().shared_from_this());
    putOnTop(gui().shared_from_this());
    putOnTop(_cursor);
    putOnTop(_osvLoading);
    putOnTop(_osvLvl);
    putOnTop(_osvFaild);
    putOnTop(_osvWin);
    // 12
    _osvLvl->gotoAndPlay(1);
    if (auto outer = _osvLvl->getChild<rt::MovieClip>("txt"))
        if (auto txt = outer->getChild<rt::TextField>("txt"))
            txt->setText(LocPWK::INS().getTxt("IDS_TR_LEVEL").value_or("LEVEL") + " " +
                         std::to_string(shownNumber(_level)));
}

// Swaps the room for the grooming screen. The pause panel, hint and win screen are shared and move
// over to Main, added in drawing order; newLevel takes them back into the room. tick() does
// nothing for as long as the grooming screen is attached.
void Game::startGrooming(int character) {
    if (auto* p = parent()) p->removeChild(this);
    _hint->show(99);
    _groming->startNew(character);
    if (Main::INS) {
        Main::INS->addChild(_groming);
        Main::INS->addChild(osvPause().shared_from_this());
        Main::INS->addChild(_groming->gui().shared_from_this());
        Main::INS->addChild(_hint->mc());
        Main::INS->addChild(_osvWin);
    }
    osvPause().gotoAndStop(1);
    _groming->gui().pauseBtnOff();
    if (_clipsStopped && !_held) loopClips(false);
    _pause = false;
}

void Game::levelPlus() {
    // After grooming the level is not raised here: newLevel does that once it sees the act counter
    // past 4. Raising it in both places would skip a level.
    if (gromingShown()) {
        addToMain();
        _osvLoading->setToLevel(_level);
        _osvLoading->stateLoading();
        return;
    }
    ++_level;
    if (_level > _levelMax) {
        _levelMax = _level;
        save();
    }
    if (_level > 21) _level = 1;
    // Handed on counted from 0, as newLevel takes it: after winning level 3, _level is 4 and 3 is
    // passed.
    _osvLoading->setToLevel(_level - 1);
    _osvLoading->stateLoading();
}

void Game::replayLevel() {
    ++OsvLoading::_admobCounter;
    newLevel(_level, true);
}

void Game::save() {
    rt::log("[SAVE]:" + std::to_string(_levelMax));
    auto* s = platform::services();
    if (!s || !s->store) return;
    // Written as text, which storedLevelMax reads back; it accepts a plain number as well.
    s->store->set(GAME_TITLE, "levelMax", std::to_string(_levelMax));
    s->store->flush(GAME_TITLE);
}

bool Game::winRoom() {
    rt::log("[winRoomCONDITION]:");
    // False sends newLevel on to the next level; true tells it to stop, as the win room is now
    // showing. _level returns to 1 while the stored maximum stays 21, so the levels remain open.
    if (_level != 21) return false;
    _pause = true;
    addToMain();
    if (gromingShown()) _groming->parent()->removeChild(_groming.get());
    _level = 1;
    _levelMax = 21;
    save();
    addChild(_winRoom);
    _winRoom->gotoAndPlay(_momFrameEating);
    return true;
}

void Game::setPause(bool v) {
    // Under the loading screen the pause state belongs to chooseLevel and newLevel, so the request
    // is ignored.
    if (_osvLoading->visible()) return;
    _pause = v;
    // Ending a pause must not start the clips while a hold is on; holdPlay looks at _pause in the
    // same way.
    loopClips(v || _held);
}

void Game::holdPlay(bool v) {
    if (_held == v) return;
    _held = v;
    if (!_osvLoading->visible()) loopClips(v || _pause);
}

// Looping clips run on their own timelines, not through ef(), so stopping the update list does not
// freeze them. The state is remembered for newLevel to undo, and clips that are not there are
// passed over.
void Game::loopClips(bool stopped) {
    _clipsStopped = stopped;
    auto loop = [v = stopped](const std::shared_ptr<rt::MovieClip>& c) {
        if (!c) return;
        if (v)
            c->stop();
        else
            c->play();
    };
    if (_mom)
        if (auto posa = childClip(*_mom, "posa")) {
            loop(posa);
            loop(childClip(*posa, "gol"));
        }
    if (_obl) loop(childClip(*_obl, "bg"));
    for (auto& k : _momKitnArr) loop(childClip(*k, "ps"));
    for (auto& k : _kitnArr) loop(k->ps());
}

void Game::pauseGui(bool v) {
    // Pausing goes through, but play cannot be resumed while the win screen is up, or the finished
    // level would run on behind it.
    if (v || _osvWin->currentFrame() == 1) setPause(v);
    if (_osvWin->currentFrame() != 1 || _osvFaild->currentFrame() != 1) return;
    // The panel opens from frame 2 and closes from frame 10. With a win or fail screen showing it
    // stays as it is.
    osvPause().gotoAndPlay(v ? 2 : 10);
}

void Game::onPausePanel(rt::Event&) {
    if (!pause() || osvPause().currentFrame() == 1) return;
    // The tap goes to the toolbar now on the stage, the room's or the grooming screen's, so that
    // its pause button changes along with the panel.
    if (_gui && _gui->stage()) {
        _gui->pasTrig();
        return;
    }
    auto& gg = _groming->gui();
    if (gg.stage()) gg.pasTrig();
}

void Game::chooseLevel() {
    if (pause()) {
        if (_gui && _gui->stage()) _gui->pasTrig();
        auto& gg = _groming->gui();
        if (gg.stage()) gg.pauseBtnOff();
        osvPause().gotoAndStop(1);
        if (auto* p = osvPause().parent()) p->removeChild(&osvPause());
        _osvWin->gotoAndStop(1);
    }
    // Set after the toolbar has been triggered above, because the room must stand still behind the
    // level choice whatever that did to the pause.
    _pause = true;
    _groming->backToMenu();
    if (gromingShown()) _groming->parent()->removeChild(_groming.get());
    addToMain();
    _osvLvl->gotoAndStop(_osvLvl->totalFrames());
    _osvLoading->setVisible(true);
    _osvLoading->stateChooseLevel();
}

void Game::moreGamesLink(rt::Event* e) {
    // Offline there is no list to open: the button shakes its head instead of doing nothing.
    if (childfirst::moreGamesAsleep(e)) {
        rt::log("more games asleep: no list");
        return;
    }
    if (Main::INS) Main::INS->moreGamesLink(e);
}

// ---- Level clock ----

void Game::guiUpd() {
    if (_pause || _held) return;
    auto& g = gui();
    bool won = false;
    ++_levelPro;
    // Reaching the target pins the count and pauses, so the win screen is started once and the
    // next tick returns at the top.
    if (_levelPro > _levelProMax) {
        _levelPro = static_cast<std::int32_t>(_levelProMax);
        _pause = true;
        won = true;
        if (SoundManager::INS) SoundManager::INS->sfx(Sfx::Win);
        ++OsvLoading::_admobCounter;
        _osvWin->gotoAndPlay(1);
    }
    // Frames 1 to 100: with a target of 1800, tick 900 gives 1 + 49 = 50. The clock below runs the
    // other way, from 100 down to 1.
    if (auto v1 = g.vis1()) v1->gotoAndStop(1 + static_cast<int>(99 * _levelPro / _levelProMax));
    // errorShow has already added this tick's mistakes, since tick() runs the updates before this;
    // the clock can therefore jump well past its limit and is pinned to it.
    ++_levelTimer;
    if (_levelTimer > _levelTimerMax) {
        _levelTimer = static_cast<std::int32_t>(_levelTimerMax);
        // A tick that meets the target and runs out of time together is a win: one outcome.
        if (!won) {
            _pause = true;
            _osvFaild->gotoAndPlay(1);
            if (SoundManager::INS) SoundManager::INS->sfx(Sfx::Fail);
        }
    }
    auto v2 = g.vis2();
    if (!v2) return;
    v2->gotoAndStop(100 - static_cast<int>(99 * _levelTimer / _levelTimerMax));
    // 30 ticks a second: of 3600 ticks with 1635 gone, 1965 are left, which is 65 whole seconds
    // and reads 1:05.
    auto s = static_cast<std::int32_t>((_levelTimerMax - _levelTimer) / 30);
    std::int32_t m = s / 60, r = s - m * 60;
    if (auto txt = v2->getChild<rt::TextField>("txt"))
        txt->setText(std::to_string(m) + ":" + (r < 10 ? "0" : "") + std::to_string(r));
}

// ---- Room loop ----

void Game::onEnterFrame(rt::Event&) { tick(); }

void Game::tick() {
    if (gromingShown()) return;
    if (auto* st = stage()) {
        mouse_X = rt::saturatingCast<std::int32_t>(st->mouseX());
        mouse_Y = rt::saturatingCast<std::int32_t>(st->mouseY());
    }
    if (!_pause && !_held) {
        const auto n = static_cast<std::ptrdiff_t>(_updList.size());
        for (std::ptrdiff_t i = n - 1; i >= 0; --i) {
            // An ef() may take things off the list, so the index is tested again; the shared_ptr
            // copied next keeps an object alive even when it removes itself while running.
            if (i >= static_cast<std::ptrdiff_t>(_updList.size())) continue;
            auto obj = _updList[static_cast<std::size_t>(i)];
            obj->ef();
        }
        // Sorted after the moves, so the drawing order follows this tick's positions.
        sortDepth();
        momUpd();
        highLighUpd();
    }
    guiUpd();
}

void Game::addToUpdList(const std::shared_ptr<Iefbl>& obj) {
    // Taken off first so that nothing is listed twice and updated twice a tick. It goes to the
    // end, which the backward loop in tick() reaches first.
    delFromUpdList(obj.get());
    _updList.push_back(obj);
}

void Game::delFromUpdList(const Iefbl* obj) {
    std::erase_if(_updList, [obj](const std::shared_ptr<Iefbl>& e) { return e.get() == obj; });
}

void Game::updPointNewPos() {
    // 26.99 cut to 26 points. The draw is below 1, so k stays within 0 to 25: a draw of 0.5 gives
    // k 13, the pair at 26 and 27, which is 363, 332.
    const auto count = static_cast<std::int32_t>(52 * 0.5 + 0.99);
    auto k = static_cast<std::int32_t>(count * GM::random());
    pointNewPos_ = {_arrDot[static_cast<std::size_t>(k * 2)], _arrDot[static_cast<std::size_t>(k * 2 + 1)]};
}

void Game::sortDepth() {
    std::stable_sort(_arrSortY.begin(), _arrSortY.end(), [](const auto& a, const auto& b) { return a->y() > b->y(); });
    // After the sort, a is the higher on the screen and must lie behind b. One pass of neighbour
    // swaps may leave the order unfinished: three pets stacked the wrong way round need a second
    // tick. Equal heights are left alone, so they do not flicker.
    for (std::size_t i = _arrSortY.size(); i-- > 1;) {
        auto& a = _arrSortY[i];
        auto& b = _arrSortY[i - 1];
        if (a->parent() != this || b->parent() != this || !(a->y() < b->y())) continue;
        if (getChildIndex(a.get()) > getChildIndex(b.get())) swapChildren(a.get(), b.get());
    }
}

void Game::momUpd() {
    if (!_mom) return;
    // Three states: eating for 90 ticks, waiting with a request showing, or idle until the next
    // one. _momTimer serves both eating and idling, so it is zeroed at each change between them.
    if (_mom->currentFrame() == _momFrameEating) {
        if (++_momTimer > 90) {
            _momTimer = 0;
            _mom->gotoAndStop(_momFrameIdle);
        }
    } else if (_obl && _obl->visible()) {
        if (_momTimerDeadLine > 0) {
            --_momTimerDeadLine;
        } else if (++_momErrTimer > 120) {
            _momErrTimer = 0;
            errorShow(180, 70);
        }
    } else if (++_momTimer > _momTimerMax) {
        // The next wait is 150 to 299 ticks, about 5 to 10 seconds.
        _momTimerMax = static_cast<std::int32_t>(150 + 150 * GM::random());
        _momTimer = 0;
        startQuest();
    }
}

void Game::startQuest() {
    // Tool sets without water or food leave this 0 and ask for nothing. 2 and 3 are also the
    // frames of the full bowls, so dropFullBowl can compare the request with what is carried.
    int icon = 0;
    if (_toolNum == 3) icon = 2;
    if (_toolNum == 4) icon = 3;
    if (_toolNum == 5) icon = GM::choose({2, 3});
    if (icon && _obl) {
        _obl->setVisible(true);
        if (auto ic = childClip(*_obl, "ic")) ic->gotoAndStop(icon);
    }
    _momTimerDeadLine = 150;
}

void Game::activateTools() {
    for (std::size_t i = _itemArr.size(); i-- > 0;) {
        auto& it = _itemArr[i];
        it->setVisible(false);
        int f = it->currentFrame();
        if (toolShows(_toolNum, f)) {
            // A bowl left full by the last level starts this one empty.
            if (f == 2 || f == 3) it->gotoAndStop(1);
            it->setVisible(true);
        }
    }
    if (auto food = childClip(*_itemArr[3], "food")) food->gotoAndStop(_type);
    const auto t = static_cast<std::size_t>(_type - 1);
    _itemArr[2]->setHome(WATER_AT[t][0], WATER_AT[t][1]);
    _itemArr[3]->setHome(FOOD_AT[t][0], FOOD_AT[t][1]);
}

void Game::clearPets() {
    if (_shadowLayer) _shadowLayer->removeChildren();
    // Each pet is released and taken off the update list and the screen before the lists drop it;
    // one left in the update list would go on running in the next level.
    for (auto& k : _kitnArr) {
        k->release();
        delFromUpdList(k.get());
        if (auto* p = k->parent()) p->removeChild(k.get());
    }
    _kitnArr.clear();
    _arrSortY.clear();
    // _backKitn is a plain pointer and would dangle once its floor pet is gone. A suckling lives
    // as long as the room, so a pointer to one may stay.
    if (_backKitn && !_backFrMom) _backKitn = nullptr;
    _kitnTaken = false;
}

void Game::populate(int count) {
    clearPets();
    for (int i = 0; i < count; ++i) {
        auto shadow = rt::ArtLibrary::instance().create("ShadowMc");
        _shadowLayer->addChild(shadow);
        // The pet goes on the screen and into three lists (updates, depth sorting, pets), the same
        // places clearPets empties.
        auto k = std::make_shared<Kitn>(*this, shadow, _noPiss, _type, _startMilkLvl);
        addChild(k);
        addToUpdList(k);
        _arrSortY.push_back(k);
        _kitnArr.push_back(k);
    }
}

void Game::babySfx() {
    // Three sounds per type: type 2 uses 3 to 5, and a draw of 0.5 gives 3 + 1 = 4.
    auto i = static_cast<std::size_t>((_type - 1) * 3 + static_cast<int>(3 * GM::random()));
    if (SoundManager::INS) SoundManager::INS->sfx(_arrBabySfx[std::min<std::size_t>(i, 8)]);
}

// ---- Carrying and placing ----

void Game::onStageDown(rt::Event& e) {
    // Every carryable listens for presses on the stage; this picks the one drawn on top so a
    // press over overlapping things takes exactly one.
    _pressPick = nullptr;
    auto* me = dynamic_cast<rt::MouseEvent*>(&e);
    if (!me) return;
    const double sx = me->stageX, sy = me->stageY;
    std::vector<int> best;
    // Keeps the candidate with the greatest draw path, so the order of the loops below does not
    // decide who wins.
    auto consider = [&](const rt::DisplayObject* o, bool ok) {
        if (!ok) return;
        auto p = drawPath(o);
        if (!_pressPick || p > best) {
            _pressPick = o;
            best = std::move(p);
        }
    };
    for (auto& k : _kitnArr) consider(k.get(), k->canTake(sx, sy));
    for (auto& k : _momKitnArr) consider(k.get(), k->canTake(sx, sy));
    for (auto& it : _itemArr) consider(it.get(), it->canTake(sx, sy));
    for (auto& b : _bumpArr) consider(b.get(), b->canTake(sx, sy));
    // Kinder rules: a press beside a small thing to carry, on nothing else, still takes it (never
    // one meant for the toolbar or the hint).
    if (_pressPick || childfirst::classic()) return;
    for (auto* d = dynamic_cast<const rt::DisplayObject*>(e.target()); d; d = d->parent())
        if (d == _gui.get() || d->name() == "hint") return;
    for (auto& it : _itemArr) consider(it.get(), it->canTake(sx, sy, true));
}

void Game::holdPet(Imilked& pet, bool fromMom) {
    highLightAct(1);
    babySfx();
    _kitnTaken = true;
    // Kept for the drop: its milk is handed to the place it lands in, or it flies back itself.
    _backKitn = &pet;
    _cursor->setVisible(true);
    // The cursor's frame is the record of what is carried; checkCurRls chooses the kind of drop by
    // it.
    _cursor->gotoAndStop(9);
    if (auto baby = childClip(*_cursor, "baby")) baby->gotoAndStop(_type);
    _cursor->setScale(0.6);
    _cursor->ef();
    _backFrMom = fromMom;
}

void Game::takeKitn(Kitn& k) { holdPet(k, false); }

void Game::takeKitnFromMom(KitnSuck& k) { holdPet(k, true); }

void Game::takeBump(Bump& b) {
    highLightAct(7);
    if (SoundManager::INS) SoundManager::INS->sfx(Sfx::PadTake);
    // The spot has already shown itself empty; this is how dropSoiledPad finds it again if the pad
    // misses the bin.
    _backBump = &b;
    _cursor->setVisible(true);
    _cursor->gotoAndStop(5);
    _cursor->setScale(0.6);
    _cursor->ef();
}

void Game::takeItem(Item& it) {
    _backItem = &it;
    const int f = it.currentFrame();
    _cursor->setVisible(true);
    // Items and cursor share frame numbers, so the item's frame also says what is being carried.
    _cursor->gotoAndStop(f);
    if (f == 7)
        if (auto food = childClip(*_cursor, "food")) food->gotoAndStop(_type);
    _cursor->setScale(0.6);
    _cursor->ef();
    Sfx snd = Sfx::Take;
    // highLightAct has no case 6, so an empty bowl lights nothing.
    int set = 6;
    switch (f) {
    case 2: set = 2; break;
    case 3: set = 3; break;
    case 4: snd = Sfx::PadTake, set = 4; break;
    case 6: snd = Sfx::WaterTake, set = 5; break;
    case 7: snd = Sfx::FoodTakeOrPutBack, set = 5; break;
    default: break;
    }
    if (SoundManager::INS) SoundManager::INS->sfx(snd);
    highLightAct(set);
}

void Game::checkCurRls() {
    // A quick flick lets go before the next tick samples the pointer: the drop counts where
    // the finger left the glass, and what flies home starts from there.
    if (!childfirst::classic())
        if (auto* st = stage()) {
            mouse_X = static_cast<std::int32_t>(st->mouseX());
            mouse_Y = static_cast<std::int32_t>(st->mouseY());
            _cursor->followPointer();
        }
    highLightAct(-1);
    _cursor->setVisible(false);
    _kitnTaken = false;
    const int held = _cursor->currentFrame();
    // The frame and the drop point are read before the cursor is parked and emptied below;
    // afterwards both would be lost.
    const DropAt at = dropAt();
    switch (held) {
    case CarryEmptyBowl: dropEmptyBowl(at); break;
    case CarryWaterBowl:
    case CarryFoodBowl: dropFullBowl(held, at); break;
    case CarryCleanPad: dropCleanPad(at); break;
    case CarrySoiledPad: dropSoiledPad(at); break;
    case CarryWater:
    case CarryFood: dropWaterOrFood(held, at); break;
    case CarryPet: dropPet(at); break;
    default: break;
    }
    _cursor->setX(5000);
    _cursor->gotoAndStop(CarryNothing);
}

namespace {
void playSfx(Sfx effect) {
    if (SoundManager::INS) SoundManager::INS->sfx(effect);
}
}  // namespace

Game::DropAt Game::dropAt() const {
    DropAt at;
    at.x = mouse_X;
    at.y = mouse_Y;
    at.inUrn = _urnMask && _urnMask->hitTestPoint(at.x, at.y, true);
    const auto feed = _mom ? _mom->getChildByName("mskO") : nullptr;
    at.inFeed = feed && feed->hitTestPoint(at.x, at.y, true);
    // With overlapping items the later one in the list wins, and hidden tools do not count. The
    // pad spots below work the same way, and their frame is left for the drop methods to judge.
    for (auto& it : _itemArr)
        if (it->visible() && it->hitTestPoint(at.x, at.y, true)) at.item = it.get();
    for (auto& b : _bumpArr)
        if (b->hitTestPoint(at.x, at.y, true)) at.pad = b.get();
    at.cursorX = static_cast<std::int32_t>(_cursor->x());
    at.cursorY = static_cast<std::int32_t>(_cursor->y());
    return at;
}

// The carried item shows again at its own place.
void Game::itemHomeAtOnce() {
    if (_backItem) _backItem->actBk(mouse_X, mouse_Y, true);
}

// The carried item shows at the drop point and flies back to its place.
void Game::itemFlyHome(const DropAt& at) {
    if (_backItem) _backItem->actBk(at.cursorX, at.cursorY);
}

int Game::questIcon() const {
    auto ic = _obl ? childClip(*_obl, "ic") : nullptr;
    // 0 means no request; clip frames start at 1, so it matches no bowl.
    return _obl && _obl->visible() && ic ? ic->currentFrame() : 0;
}

// Needs _obl, _mom and _backItem. dropFullBowl calls it only when the drop hit the mother's
// feeding shape and the visible request matched, which proves the first two, and takeItem has set
// the third.
void Game::serveMother(int bowl, Sfx sound) {
    _obl->setVisible(false);
    _backItem->gotoAndStop(ItemEmptyBowl);
    itemHomeAtOnce();
    _mom->gotoAndStop(_momFrameEating);
    _momTimer = 0;
    if (auto posa = childClip(*_mom, "posa"))
        if (auto chash = childClip(*posa, "chash")) chash->gotoAndStop(bowl);
    playSfx(sound);
}

// An empty bowl dropped on the water or the food is filled.
void Game::dropEmptyBowl(const DropAt& at) {
    if (at.item && at.item->currentFrame() == ItemWater) {
        _backItem->gotoAndStop(ItemWaterBowl);
        itemHomeAtOnce();
        playSfx(Sfx::WaterIntoBowl);
    } else if (at.item && at.item->currentFrame() == ItemFood) {
        _backItem->gotoAndStop(ItemFoodBowl);
        itemHomeAtOnce();
        playSfx(Sfx::FoodIntoBowl);
    } else {
        itemFlyHome(at);
        playSfx(Sfx::PutBack);
    }
}

// A full bowl serves the mother when it is what she asks for; in the bin it is an error.
void Game::dropFullBowl(int bowl, const DropAt& at) {
    if (at.inFeed) {
        if (questIcon() == bowl) {
            serveMother(bowl, bowl == CarryWaterBowl ? Sfx::MotherDrinks : Sfx::MotherEats);
        } else {
            itemFlyHome(at);
            playSfx(Sfx::PutBack);
        }
    } else if (at.inUrn) {
        // The contents are thrown away: the bowl goes home empty and the mistake shows by the bin.
        _backItem->gotoAndStop(ItemEmptyBowl);
        itemHomeAtOnce();
        errorShow(560, 90);
    } else {
        itemFlyHome(at);
        playSfx(Sfx::PutBack);
    }
}

void Game::dropCleanPad(const DropAt& at) {
    // Only a bare spot takes a pad. The carried item then shows at its own place again, so the
    // supply of clean pads does not run out.
    if (at.pad && at.pad->currentFrame() == PadNone) {
        at.pad->gotoAndStop(PadClean);
        itemHomeAtOnce();
        playSfx(Sfx::PadLaid);
    } else {
        itemFlyHome(at);
        playSfx(Sfx::PadPutBack);
    }
}

void Game::dropSoiledPad(const DropAt& at) {
    if (at.inUrn) {
        // Nothing more to do: the spot went bare when the pad was lifted and stays so until a
        // clean pad is laid.
        playSfx(Sfx::PadLaid);
    } else {
        if (_backBump) _backBump->actBk(at.cursorX, at.cursorY);
        playSfx(Sfx::PadPutBack);
    }
}

// Water or food poured into an empty bowl fills it.
void Game::dropWaterOrFood(int held, const DropAt& at) {
    if (at.item && at.item->currentFrame() == ItemEmptyBowl) {
        // Here the bowl lying in the room changes, while the carried water or food goes home
        // unchanged, ready for use again.
        at.item->gotoAndStop(held == CarryWater ? ItemWaterBowl : ItemFoodBowl);
        itemHomeAtOnce();
        playSfx(held == CarryWater ? Sfx::WaterIntoBowl : Sfx::FoodIntoBowl);
    } else {
        itemFlyHome(at);
        playSfx(held == CarryWater ? Sfx::WaterPutBack : Sfx::FoodTakeOrPutBack);
    }
}

void Game::dropPet(const DropAt& at) {
    auto msk = _mom ? _mom->getChildByName("msk") : nullptr;
    // A pet that came from the mother and is dropped on her again goes through putDown, which
    // flies it back to its place instead of giving it a second one.
    if (msk && msk->hitTestPoint(at.x, at.y, true) && !_backFrMom)
        putToMom();
    else
        putDown();
}

void Game::putToMom() {
    for (std::size_t i = _momKitnArr.size(); i-- > 0;) {
        auto& place = _momKitnArr[i];
        // A visible place is taken. The first free one, searched from the last, gets the pet's
        // milk; with none free the pet flies back to the floor.
        if (place->visible()) continue;
        place->setVisible(true);
        place->setMilk(_backKitn ? _backKitn->milk() : 0);
        place->gotoAndStop(_type * 2 - 1);
        place->updBar();
        if (SoundManager::INS) SoundManager::INS->sfx(Sfx::PetToMother);
        return;
    }
    if (_backKitn) _backKitn->actBk(static_cast<std::int32_t>(_cursor->x()), static_cast<std::int32_t>(_cursor->y()));
}

void Game::putDown() {
    if (SoundManager::INS) SoundManager::INS->sfx(Sfx::PetPutDown);
    babySfx();
    const auto cx = static_cast<std::int32_t>(_cursor->x()), cy = static_cast<std::int32_t>(_cursor->y());
    if (_placeMc && _placeMc->hitTestPoint(mouse_X, mouse_Y, true)) {
        for (std::size_t i = _kitnArr.size(); i-- > 0;) {
            auto& k = _kitnArr[i];
            // A hidden floor pet is a free slot. It is reused for whichever pet was carried, so
            // the milk is copied over before it is shown.
            if (k->visible()) continue;
            k->setMilk(_backKitn ? _backKitn->milk() : k->milk());
            k->actBk(cx, cy, true);
            return;
        }
        return;
    }
    if (!_backKitn) return;
    if (_backFrMom && _mom) {
        // Sucklings are placed in the mother's coordinates, so the cursor's room position goes
        // through the stage to hers; floor pets use it as it is.
        auto p = _mom->globalToLocal(localToGlobal({static_cast<double>(cx), static_cast<double>(cy)}));
        _backKitn->actBk(static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y));
    } else {
        _backKitn->actBk(cx, cy);
    }
}

void Game::addPiss(std::int32_t x, std::int32_t y) {
    y += 15;
    x -= 8;
    auto piss = std::make_shared<Piss>(*this);
    piss->setPosition(x, y);
    // hitTestPoint wants stage coordinates, while x and y are the room's, which is scaled.
    auto at = localToGlobal({static_cast<double>(x), static_cast<double>(y)});
    Bump* spot = nullptr;
    for (auto& b : _bumpArr)
        if (b->hitTestPoint(at.x, at.y, true)) spot = b.get();
    // 1 is a clean pad, 2 a soiled one, 3 a bare spot, and 0 means no spot was hit. A clean pad
    // takes the puddle without an error; the other cases cost one, and only a puddle on a soiled
    // pad is drawn above the pads.
    const int f = spot ? spot->currentFrame() : 0;
    if (f == 1) {
        // The first soiled pad of the first level with pads: show where soiled pads go.
        if (!childfirst::classic() && _level == 2 && _hint->open() && _hint->picture() != Hint::BIN)
            _hint->show(Hint::BIN);
        spot->gotoAndStop(2);
        if (auto ps = childClip(*spot, "ps")) ps->gotoAndPlay(2);
        piss->gotoAndPlay(60);
        _pissPadLayer->addChild(piss);
    } else {
        (f == 2 ? _pissPadLayer : _pissLayer)->addChild(piss);
        errorShow(x, y);
    }
    addToUpdList(piss);
}

void Game::errorShow(std::int32_t x, std::int32_t y) {
    if (SoundManager::INS) SoundManager::INS->sfx(Sfx::Error, 3);
    // The penalty goes on the clock and not on the progress, which is what makes the error budget
    // of newLevel work.
    _levelTimer += ERROR_TICKS;
    if (!_errLayer) {
        _errLayer = std::make_shared<rt::Sprite>();
        _errLayer->setName("errLayer");
        _errLayer->setMouseEnabled(false);
        _errLayer->setMouseChildren(false);
    }
    auto err = std::make_shared<Err>(*this);
    err->setPosition(x + 8, y);
    _errLayer->addChild(err);
    addToUpdList(err);
}

// ---- Highlights ----

void Game::highLightAct(int set) {
    // Starts from nothing lit, so -1, or a set with no case, simply turns the highlights off.
    for (auto& h : _hlArr) h->setVisible(false);
    auto show = [this](int n) { _hlArr[static_cast<std::size_t>(n - 1)]->setVisible(true); };
    auto icon = [this] {
        auto ic = _obl ? childClip(*_obl, "ic") : nullptr;
        return _obl && _obl->visible() && ic ? ic->currentFrame() : 0;
    };
    switch (set) {
    case 1:
        _hlArr[0]->gotoAndStop(_type);
        show(1);
        show(3);
        break;
    case 2:
    case 3:
        // A filled bowl in the bin is an error: only the classic game points there.
        if (childfirst::classic()) show(2);
        // The mother is lit only while she asks for the bowl being carried; `set` is both the
        // highlight set and the bowl's frame.
        if (icon() == set) {
            _hlArr[0]->gotoAndStop(_type);
            show(1);
        }
        break;
    case 4: show(3); break;
    case 5:
        // Water and food point to the bowl only while it is empty, the one state dropWaterOrFood
        // fills.
        if (_itemArr[0]->currentFrame() == 1) show(4);
        break;
    case 7: show(2); break;
    default: break;
    }
}

// Fades a shown highlight in over four ticks of 0.25. Hidden ones fall straight to 0, so the next
// showing starts its fade afresh.
void Game::highLighUpd() {
    for (auto& h : _hlArr) {
        if (!h->visible())
            h->setAlpha(0);
        else if (h->alpha() < 1)
            h->setAlpha(h->alpha() + 0.25);
    }
}
