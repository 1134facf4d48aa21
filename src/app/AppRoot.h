#pragma once
// The root clip: frame 1 is the preloader that sets up the app-wide services, frame 2 holds Main.
#include <cstdint>
#include <memory>

#include "app/SoundManager.h"
#include "localization/LocalizationBase.h"
#include "runtime/Event.h"
#include "runtime/MovieClip.h"
#include "runtime/Timer.h"

class AdMobAsV3;
class LeaveUi;
class LocalizationGAMETITLE;
class RateBoxExample;

class AppRoot : public rt::MovieClip {
public:
    AppRoot();
    ~AppRoot() override;

    // With false: music off for that reason and every sound stopped; with true: that reason
    // ends, and the music comes back once no reason is left and the player has it on.
    void activateSound(bool activate, SoundManager::MuteReason why = SoundManager::MuteReason::Other);
    // Opens the more-games list (the one entry to it).
    void btnLinkHandler(rt::Event* e);

    std::shared_ptr<LocalizationGAMETITLE> LOC;
    LocalizationBase::LocTextFn locTx;
    std::shared_ptr<AdMobAsV3> adMob;
    bool tavimoInterstitial = false;
    bool TavimoOutClick = false;
    std::int32_t countPlay = 0;
    // Whether the menu's Play was pressed in this run.
    bool playPressed = false;
    std::unique_ptr<RateBoxExample> rateBox;
    double totalFrameToLoad = 0;
    double frameLoaded = 0;
    double percentage = 0;
    std::int32_t delaycount = 5;
    std::int32_t interstitialSkip = 0;
    rt::TimerId intervalWaitLoadGame = 0;
    std::unique_ptr<rt::Timer> timerPreloader;
    // Truthy while the preloader (or an ad shown by a screen) has the screen.
    int preloaderActive = 1;
    std::shared_ptr<LeaveUi> leaveui;

    [[nodiscard]] std::shared_ptr<rt::MovieClip> bar_content() const;

    [[nodiscard]] std::string typeName() const override { return "AppRoot"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void frame1();
    void frame2();
    void progressing(rt::Event& e);
    void startGamePreloader(rt::Event& e);
    void doLoadGame();
    void tavMoreAppsClicked(rt::Event& e);
    void tavBannerClicked(rt::Event& e);
    void tavInterstitialsClicked(rt::Event& e);
    void outClick(rt::Event& e);
    void tavimoOnActivate(rt::Event& e);
    void tavMoreAppsDismissed(rt::Event& e);
    void tavInterstitialsDismissed(rt::Event& e);
    void tavInterstitialsDisplayed(rt::Event& e);
};
