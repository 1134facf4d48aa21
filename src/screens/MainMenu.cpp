#include "screens/MainMenu.h"

#include "ads/AdMobAsV3.h"
#include "ads/RateBoxExample.h"
#include "app/AppRoot.h"
#include "app/Main.h"
#include "app/SoundManager.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Event.h"
#include "runtime/Log.h"

MainMenu::MainMenu() {
    rt::ArtLibrary::instance().apply(*this, "MainMenuMc");
    setScale(Main::SCALE);
    if (auto play = getChildByName("plyBtn")) play->addEventListener(rt::MouseEvent::CLICK, this, &MainMenu::onPlay);
    if (auto* app = root()) {
        if (app->adMob && app->adMob->isSupported() && app->rateBox) {
            auto& rate = *app->rateBox;
            if (rate.areRatingConditionsMet() && !rate.didRateCurrentVersion() && app->countPlay % 2 == 0) {
                rt::log("mainMenu here");
                rate.showRatingDialog();
            }
            rate.incrementEventCounter();
        }
        app->countPlay += 1;
    }
}

MainMenu::~MainMenu() {
    if (auto play = getChildByName("plyBtn")) play->removeListenersOf(this);
    if (auto* app = root(); app && app->adMob) app->adMob->removeListenersOf(this);
}

AppRoot* MainMenu::root() { return Main::INS ? dynamic_cast<AppRoot*>(Main::INS->parent()) : nullptr; }

void MainMenu::onPlay(rt::Event& e) {
    auto* app = root();
    if (!app || !app->adMob || !app->adMob->isSupported()) {
        continuation(e);
        return;
    }
    app->activateSound(false);
    app->preloaderActive = 1;
    app->adMob->addEventListener(AdMobAsV3::SCREEN_DISMISSED, this, &MainMenu::continuation);
    app->adMob->addEventListener(AdMobAsV3::FAILED_LOAD, this, &MainMenu::continuation);
    app->adMob->showInterstitialAd(true);
}

void MainMenu::continuation(rt::Event&) {
    auto* app = root();
    // The first of the two events goes on; the other, if it comes, finds no listener.
    if (app && app->adMob && app->adMob->isSupported() && app->adMob->hasEventListener(AdMobAsV3::SCREEN_DISMISSED)) {
        app->preloaderActive = 0;
        app->adMob->removeEventListener(AdMobAsV3::SCREEN_DISMISSED, this, &MainMenu::continuation);
        app->adMob->removeEventListener(AdMobAsV3::FAILED_LOAD, this, &MainMenu::continuation);
        app->activateSound(true);
    }
    toGame();
}

void MainMenu::toGame() {
    if (SoundManager::INS) SoundManager::INS->sfx(0);
    if (Main::toGameF) Main::toGameF();
}
