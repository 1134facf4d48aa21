#pragma once

#include <string>
#include <string_view>

namespace platform {

// Settings of the build (not of the user). The defaults live in Settings.cpp; the command
// line overrides them one by one with --set NAME=VALUE.
struct BuildSettings {
    BuildSettings();

    // Ad network unit ids, "ca-app-pub-<16 digits>/<10 digits>" (empty: none).
    std::string adUnitBannerAndroid;
    std::string adUnitInterstitialAndroid;
    std::string adUnitBannerIos;
    std::string adUnitInterstitialIos;
    // Devices whose ad requests the network answers with test ads (32 hexadecimal digits).
    std::string adTestDevice1;
    std::string adTestDevice2;
    // The promotion service's key for this game: 32 lowercase hexadecimal digits.
    std::string promoGameKey;
    // Base URLs of the consent server and the promotion service (http or https).
    std::string consentBaseUrl;
    std::string promoBaseUrl;
    // Ticks per second of the stage, 1..240.
    int frameRate;
    // Bunnies of `--scene bunnymark`, 1..200000.
    int bunnies;
    // Threads that compose a frame, 0..16 (0: as many as suit the machine).
    int renderThreads;
    // Test switches of the game controller.
    bool TEST_FAST_WIN;
    bool TEST_FAST_FAIL;
    bool TEST_UNLOCK_ALL_LEVELS;
    // A grown-ups' question before anything takes the player out of the game (store pages,
    // outside links); off, those taps act at once.
    bool parentalGate;
    // Off: the kinder defaults (reachable goals, no ad before the first level, holds before
    // leaving, the parents' corner...). On: every screen and rule behaves as first designed.
    bool classic;
    // Calm screens: no flashing rays, confetti or shaking. The parents' corner can change it;
    // its stored choice wins over this default.
    bool reducedMotion;
    // The simulated ad SDK (--ads simulated): the share of loads that get an ad (0..100), the
    // error code of a load without one (0 internal, 1 invalid request, 2 network, 3 no fill),
    // and the time a load takes (0..60000 ms).
    int simulatedAdFill;
    int simulatedAdError;
    int simulatedAdDelayMs;

    // Sets one setting by its field name. Returns false and explains in `error` when the
    // name is unknown or the value does not have the setting's form; nothing changes then.
    bool set(std::string_view name, std::string_view value, std::string& error);
    // The same for one "NAME=VALUE" argument.
    bool setAssignment(std::string_view assignment, std::string& error);
};

[[nodiscard]] bool isAdUnitId(std::string_view text);
[[nodiscard]] bool isPromoGameKey(std::string_view text);
[[nodiscard]] bool isAdTestDevice(std::string_view text);

}  // namespace platform
