#include "screens/OsvLoading.h"

#include <string>

#include "app/Main.h"
#include "app/SoundManager.h"
#include "art/Draw.h"
#include "game/Game.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace {

std::shared_ptr<rt::Timeline> buttonTimeline(int n) {
    auto t = std::make_shared<rt::Timeline>(3);
    for (int f : {1, 3}) {
        bool open = f == 1;
        t->place("face", art::shape([open](rt::Graphics& g) {
                     art::panel(g, -30, -30, 60, 60, 16, open ? art::color::sun : art::color::lilac,
                                open ? art::color::orange : art::color::plum);
                 }),
                 f, f == 1 ? 2 : 3);
    }
    t->place("txt", art::label(60, 36, 22, art::color::cocoa, std::to_string(n)), 1, 3, rt::Placement{-30, -18});
    return t;
}

std::shared_ptr<rt::Timeline> screenTimeline() {
    auto t = std::make_shared<rt::Timeline>(3);
    t->place("bg", art::shape([](rt::Graphics& g) {
                 art::panel(g, 40, 30, 720, 420, 40, art::color::cream, art::color::orange);
             }),
             1, 2);
    t->place("ldMc", art::shape([](rt::Graphics& g) {
                 g.beginFill(art::color::leaf);
                 g.drawRoundRect(200, 230, 400, 30, 30);
                 g.endFill();
             }),
             1, 1);
    t->place("txtLvl", art::label(400, 50, 36, art::color::rose, "LEVEL"), 2, 2, rt::Placement{200, 50});
    for (int i = 0; i < 21; ++i) {
        auto bt = buttonTimeline(i + 1);
        t->place(
            "b" + std::to_string(i + 1),
            [bt] {
                auto c = std::make_shared<rt::MovieClip>(bt);
                c->stop();
                return std::static_pointer_cast<rt::DisplayObject>(c);
            },
            2, 2, rt::Placement{130.0 + (i % 7) * 90.0, 150.0 + (i / 7) * 100.0});
    }
    return t;
}

}  // namespace

OsvLoading::OsvLoading() {
    setTimeline(screenTimeline());
    setArtClass("OsvLoadingLevel");
    stop();
    _timerMax = Game::LOADING_TIME * 30;
    addEventListener(rt::Event::ENTER_FRAME, this, &OsvLoading::onTick);
    stateLoading();
}

OsvLoading::~OsvLoading() { removeListenersOf(this); }

void OsvLoading::leaveStates() {
    _initedLoading = false;
    if (_initedChooseLevel) {
        removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &OsvLoading::onPress);
        _initedChooseLevel = false;
    }
}

void OsvLoading::stateChooseLevel() {
    leaveStates();
    gotoAndStop(2);
    _initedChooseLevel = true;
    std::int32_t max = Game::INS ? Game::INS->levelMax() : 1;
    _arrBtn.assign(21, nullptr);
    for (int i = 20; i >= 0; --i) {
        auto b = getChild<rt::MovieClip>("b" + std::to_string(i + 1));
        if (!b) continue;
        b->setMouseChildren(false);
        b->gotoAndStop(i < max ? 1 : 3);
        if (auto txt = b->getChild<rt::TextField>("txt"))
            txt->setText(i == 6 || i == 13 || i == 20 ? "BONUS" : std::to_string(Game::shownNumber(i + 1)));
        _arrBtn[static_cast<std::size_t>(i)] = b;
    }
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &OsvLoading::onPress);
    reset();
}

void OsvLoading::onPress(rt::Event& e) {
    if (!_initedChooseLevel) return;
    rt::log("hndPressOnChooseBtns");
    ++_admobCounter;
    std::int32_t max = Game::INS ? Game::INS->levelMax() : 1;
    for (std::size_t i = 0; i < _arrBtn.size(); ++i) {
        if (_arrBtn[i] && e.target() == _arrBtn[i].get() && static_cast<std::int32_t>(i) < max) {
            if (SoundManager::INS) SoundManager::INS->sfx(0);
            _toLevel = static_cast<std::int32_t>(i);
            stateLoading();
            return;
        }
    }
}

void OsvLoading::stateLoading() {
    leaveStates();
    gotoAndStop(1);
    _initedLoading = true;
    _timer = 0;
    _updateBar = true;
    skipLoading = _admobCounter % _admobShowEvery != 0;
    rt::log("stateLoading");
    rt::log("admob counter : " + std::to_string(_admobCounter));
    if (skipLoading) {
        if (_toLevel != -1) {
            rt::log("_toLevel != -1");
            gotoAndStop(3);
            _updateBar = false;
            _initedChooseLevel = false;
            startLevel();
        }
        return;
    }
    reset();
}

void OsvLoading::onTick(rt::Event&) {
    if (!visible() || !_initedLoading || !_updateBar) return;
    if (_timer == 0) {
        ++_admobCounter2;
        rt::log("there in osvLoading");
    }
    if (++_timer >= _timerMax) {
        _updateBar = false;
        startLevel();
    }
}

void OsvLoading::startLevel() {
    setVisible(false);
    setX(5000);
    if (Game::INS) Game::INS->newLevel(_toLevel);
}

void OsvLoading::reset() {
    setX(0);
    setVisible(true);
}
