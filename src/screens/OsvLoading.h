#pragma once
// Level selection and the loading view between levels, one screen with two views. The loading
// view is an ad break that comes on every third occasion of the shared counter.
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/Context.h"
#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class OsvLoading : public rt::MovieClip {
public:
    static constexpr int LEVEL_COUNT = 21;
    // How long the loading screen shows, in seconds.
    static constexpr int LOADING_TIME = 5;
    // Where the kinder level selection keeps its logo (design units) and how small.
    static constexpr double LOGO_SCALE = 0.72, LOGO_X = 40, LOGO_Y = 450;
    // Counters of a run (its context's), from 1.
    struct FromOne {
        static constexpr std::int32_t initial = 1;
    };
    struct FromOneToo : FromOne {};
    // Ad occasions; the loading view comes only on a multiple of _admobShowEvery.
    static inline rt::ContextValue<std::int32_t, FromOne> _admobCounter;
    static inline std::int32_t _admobShowEvery = 3;
    // Raised each time the loading view starts its bar; its parity picks the ad source.
    static inline rt::ContextValue<std::int32_t, FromOneToo> _admobCounter2;

    // Starts in the loading state (which, at first, starts nothing).
    OsvLoading();
    ~OsvLoading() override;

    void stateChooseLevel();
    void stateLoading();
    // The level index (0 for level 1) that the next start uses.
    void setToLevel(std::int32_t v);
    [[nodiscard]] std::int32_t toLevel() const { return _toLevel; }
    void reset();

    // The last stateLoading skipped the loading view.
    bool skipLoading = true;

    [[nodiscard]] std::string typeName() const override { return "OsvLoading"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void leaveView();
    void hndPressOnChooseBtns(rt::Event& e);
    void hndMoreGames(rt::Event& e);
    void onTick(rt::Event& e);
    void launchAd();
    void showPlay();
    void hndPlay(rt::Event& e);
    void startLevel();
    void hndAdClosed(rt::Event& e);
    void hndAdFailed(rt::Event& e);
    void adOver();
    [[nodiscard]] std::shared_ptr<rt::MovieClip> ldMc() const;
    [[nodiscard]] std::shared_ptr<rt::MovieClip> osv() const;
    [[nodiscard]] std::shared_ptr<rt::MovieClip> bar() const;

    std::int32_t _toLevel = -1;
    std::int32_t _timer = 0;
    std::int32_t _timerMax = 0;
    bool _updateBar = true;
    bool _initedLoading = false;
    bool _initedChooseLevel = false;
    bool _fadeOut = false;
    // The current loading view has started its level.
    bool _levelStarted = false;
    std::vector<std::shared_ptr<rt::MovieClip>> _arrBtn;
};
