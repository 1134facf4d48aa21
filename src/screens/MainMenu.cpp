/*
 * Builds the start menu and carries a press on Play to the game, with a full-screen ad between
 * them when the ad wrapper is supported. onPlay() either calls startGame() at once or mutes the
 * sound, waits for the wrapper's answer and leaves the rest to continuePlay(). The music and
 * effects switches keep their state in their frame number: 1 on, 2 on with the pointer over, 3
 * off, 4 off with the pointer over. The language picker is one shared object that moves between
 * this menu and the parents' corner, whose callback fetches it back.
 */
#include "screens/MainMenu.h"

#include "ads/AdMobAsV3.h"
#include "ads/RateBoxExample.h"
#include "app/AppRoot.h"
#include "app/Main.h"
#include "app/SoundManager.h"
#include "childfirst/ChildFirst.h"
#include "localization/LocPWK.h"
#include "localization/McComboBox.h"
#include "privacy/BootUp.h"
#include "gate/ParentalGate.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"
#include "runtime/TextField.h"
#include "screens/ParentsCorner.h"
#include "screens/ScreenLinks.h"

namespace {
constexpr const char* SWITCHES[] = {"btnMus", "btnSfx"};
}


MainMenu::MainMenu() {
    rt::ArtLibrary::instance().apply(*this, "MainMenuMc");
    setScale(Main::SCALE);
    // The holder of the consent settings button asks the boot gate for it from its first frame.
    if (auto holder = getChild<rt::MovieClip>("privacyTxtMc"))
        holder->addFrameScript(1, [h = holder.get()] {
            // The script holds the holder by plain pointer: a shared one, stored in the holder's
            // own script, would keep it alive for good.
            if (BootUp::initialised()) BootUp::instance().addConfigBtn(*h);
        });
    auto play = getChild<rt::MovieClip>("plyBtn");
    if (play) play->addEventListener(rt::MouseEvent::CLICK, this, &MainMenu::onPlay);
    for (const char* name : SWITCHES) {
        if (auto sw = getChild<rt::MovieClip>(name)) {
            sw->setButtonMode(true);
            sw->setUseHandCursor(true);
            sw->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &MainMenu::toggleSwitch);
            sw->addEventListener(rt::MouseEvent::MOUSE_OVER, this, &MainMenu::switchOver);
            sw->addEventListener(rt::MouseEvent::MOUSE_OUT, this, &MainMenu::switchOut);
        }
    }
    if (!childfirst::classic()) {
        // Comes before showSwitches() below, which reads the sound manager to pick the switches'
        // frames.
        childfirst::applyStoredSound();
        auto parents = std::make_shared<rt::MovieClip>();
        rt::ArtLibrary::instance().apply(*parents, "ParentsBtnMc");
        parents->setName("parentsBtn");
        parents->setPosition(PARENTS_X, PARENTS_Y);
        parents->setButtonMode(true);
        parents->setUseHandCursor(true);
        // The button itself, not a piece of its art, becomes the target of a press.
        parents->setMouseChildren(false);
        parents->addEventListener(rt::MouseEvent::CLICK, this, &MainMenu::onParents);
        addChild(parents);
    }
    showSwitches();
    showMotion();
    auto& loc = LocPWK::INS();
    if (play) loc.lcTxt(play->getChild<rt::TextField>("txt"), LocPWK::IDS_TR_PLAY, 2, LocPWK::CASE_UP);
    loc.lcTxt(getChild<rt::TextField>("txtTitle"), LocPWK::IDS_TR_GAMENAME, 2, LocPWK::CASE_NO);
    pickerHome();
    AppRoot* app = screens::appRoot();
    if (app && app->adMob && app->adMob->isSupported() && app->rateBox) {
        auto& rate = *app->rateBox;
        // countPlay is tested before it goes up at the end of the constructor, so the prompt can
        // come up on every other menu built: counts 0, 2 and 4 pass, 1 and 3 do not.
        if (rate.areRatingConditionsMet() && !rate.didRateCurrentVersion() && app->countPlay % 2 == 0) {
            rt::log("mainMenu here");
            rate.showRatingDialog();
        }
        rate.incrementEventCounter();
    }
    // Counts menus built, with or without ads and a rating box.
    if (app) app->countPlay += 1;
}

// The ad wrapper belongs to the app and can outlive this menu, so a listener left on it would call
// into a destroyed object.
MainMenu::~MainMenu() {
    if (auto play = getChildByName("plyBtn")) play->removeListenersOf(this);
    if (auto parents = getChildByName("parentsBtn")) parents->removeListenersOf(this);
    for (const char* name : SWITCHES)
        if (auto sw = getChildByName(name)) sw->removeListenersOf(this);
    if (AppRoot* app = screens::appRoot(); app && app->adMob) app->adMob->removeListenersOf(this);
}

void MainMenu::onPlay(rt::Event&) {
    if (_waitingForAd) return;
    AppRoot* app = screens::appRoot();
    // Kinder rules: the first Play of a run goes straight to the game, with no advert first.
    const bool first = app && !app->playPressed;
    // Kept on the app, not on the menu, so a menu built later in the same run no longer counts its
    // Play as the first.
    if (app) app->playPressed = true;
    if (first && !childfirst::classic()) {
        rt::log("first play of the run: no advert");
        startGame();
        return;
    }
    if (app && app->adMob && app->adMob->isSupported()) {
        // Set before the ad is asked for, as are the listeners: continuePlay() ignores an answer
        // while this is false, so one sent from inside showInterstitialAd() would otherwise be
        // lost.
        _waitingForAd = true;
        app->activateSound(false, SoundManager::MuteReason::Ad);
        app->preloaderActive = 1;
        app->adMob->addEventListener(AdMobAsV3::SCREEN_DISMISSED, this, &MainMenu::continuePlay);
        app->adMob->addEventListener(AdMobAsV3::FAILED_LOAD, this, &MainMenu::continuePlay);
        app->adMob->showInterstitialAd(true);
        return;
    }
    startGame();
}

void MainMenu::continuePlay(rt::Event&) {
    // The first of the two answers goes on; the other finds nobody listening.
    if (!_waitingForAd) return;
    // Cleared before anything else, so that a second answer stops at the guard above.
    _waitingForAd = false;
    if (AppRoot* app = screens::appRoot(); app && app->adMob) {
        app->preloaderActive = 0;
        app->adMob->removeEventListener(AdMobAsV3::SCREEN_DISMISSED, this, &MainMenu::continuePlay);
        app->adMob->removeEventListener(AdMobAsV3::FAILED_LOAD, this, &MainMenu::continuePlay);
        // Lifts the mute that onPlay() set, under the same reason.
        app->activateSound(true, SoundManager::MuteReason::Ad);
    }
    startGame();
}

void MainMenu::startGame() {
    if (SoundManager::INS) SoundManager::INS->sfx(Sfx::Click);
    if (Main::toGameF) Main::toGameF();
}

// The old state is read from the frame, not from the sound manager. A press on frame 2 (on,
// pointer over) gives on = true, stores "off" and shows frame 4; a press on frame 4 stores "on"
// and shows frame 2.
void MainMenu::toggleSwitch(rt::Event& e) {
    auto* sw = dynamic_cast<rt::MovieClip*>(e.currentTarget());
    if (!sw) return;
    bool on = sw->currentFrame() < 3;
    if (sw->name() == "btnMus")
        childfirst::chooseMusic(!on);
    else
        childfirst::chooseSfx(!on);
    sw->gotoAndStop(on ? 4 : 2);
    if (SoundManager::INS) SoundManager::INS->sfx(Sfx::Click);
}

// Moves within the on pair (1, 2) or the off pair (3, 4), so the pointer never changes the
// setting; switchOut() is the way back.
void MainMenu::switchOver(rt::Event& e) {
    auto* sw = dynamic_cast<rt::MovieClip*>(e.currentTarget());
    if (!sw) return;
    if (sw->currentFrame() == 1)
        sw->gotoAndStop(2);
    else if (sw->currentFrame() == 3)
        sw->gotoAndStop(4);
}

void MainMenu::switchOut(rt::Event& e) {
    auto* sw = dynamic_cast<rt::MovieClip*>(e.currentTarget());
    if (!sw) return;
    if (sw->currentFrame() == 2)
        sw->gotoAndStop(1);
    else if (sw->currentFrame() == 4)
        sw->gotoAndStop(3);
}

namespace {
void fingerRows(McComboBox& picker, int columns, double scale) {
    if (childfirst::classic())
        picker.setFingerRows(0, 0, 1, nullptr);
    else
        picker.setFingerRows(columns, 45, scale, [](rt::DisplayObjectContainer& row) { childfirst::growTouchArea(row); });
}
}  // namespace

// Called by the constructor and again when the corner closes, so it sets everything the corner
// changed: position, scale, parent, touch area and rows.
void MainMenu::pickerHome() {
    if (auto picker = LocPWK::INS().mcComboBox()) {
        picker->setPosition(100, 412);
        picker->setScale(1.25);
        addChild(picker);
        // Grown from its closed size, whatever its list did before.
        picker->closeGrid();
        childfirst::growTouchArea(*picker);
        // Kinder rules: rows a finger takes, four across (and a little larger) so that they fit.
        fingerRows(*picker, 4, 1.3);
    }
}

// Runs again after the corner closes, to follow a change of the motion setting. A family already
// playing is left alone.
void MainMenu::showMotion() {
    if (auto family = getChild<rt::MovieClip>("family")) {
        if (childfirst::reducedMotion())
            family->gotoAndStop(1);
        else if (!family->isPlaying())
            family->play();
    }
}

void MainMenu::showSwitches() {
    SoundManager* sm = SoundManager::INS;
    if (!sm) return;
    for (const char* name : SWITCHES)
        if (auto sw = getChild<rt::MovieClip>(name)) {
            // The string_view makes this compare the text; two plain char pointers would compare
            // addresses.
            const bool on = name == std::string_view("btnMus") ? sm->musicSwitch() : sm->sfxEnabled();
            // Even frames are the pointer-over ones, and that half of the state is kept: a switch
            // on frame 4 whose sound is now on goes to 1 + 1 = 2.
            const bool hover = sw->currentFrame() % 2 == 0;
            sw->gotoAndStop((on ? 1 : 3) + (hover ? 1 : 0));
        }
}

void MainMenu::onParents(rt::Event&) {
    if (getChildByName("parentsCorner")) return;
    if (SoundManager::INS) SoundManager::INS->sfx(Sfx::Click);
    // The gate may answer long after this press, when the menu is gone, so the callback holds it
    // weakly and does nothing if it can't be locked.
    std::weak_ptr<rt::DisplayObject> life = shared_from_this();
    if (ParentalGate::intercept([life] {
            if (auto menu = std::dynamic_pointer_cast<MainMenu>(life.lock())) menu->openParents();
        }))
        return;
    // Reached when intercept() returns false, that is, when no question stands in the way.
    openParents();
}

void MainMenu::openParents() {
    // Checked again here because time may have passed since the press: a corner may have opened
    // meanwhile, or the menu may have left the stage.
    if (getChildByName("parentsCorner") || !stage()) return;
    std::weak_ptr<rt::DisplayObject> life = shared_from_this();
    auto corner = std::make_shared<ParentsCorner>([life] {
        auto menu = std::dynamic_pointer_cast<MainMenu>(life.lock());
        if (!menu) return;
        menu->showSwitches();
        menu->showMotion();
        menu->pickerHome();
    });
    addChild(corner);
    // The language picker waits in the corner while it is open.
    if (auto picker = LocPWK::INS().mcComboBox()) {
        picker->setPosition(ParentsCorner::PICKER_X, ParentsCorner::PICKER_Y);
        // Its grown area is sized for the menu; among the corner's switches it keeps to its art.
        childfirst::dropTouchArea(*picker);
        // Lower on the screen: six across, so that the list fits above it.
        fingerRows(*picker, 6, 1.0);
        corner->addChild(picker);
    }
    rt::log("parents' corner open");
}
