#pragma once
// The client of the house cross-promotion service: authorises the device, receives the banner
// set, the more-games list and the house interstitials, reports what the player sees and taps,
// and tells the host through six events. Never instantiated: its state is one object of the
// current run, state().
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Http.h"
#include "promo/TavimoBannerState.h"
#include "runtime/DisplayObject.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/EventDispatcher.h"
#include "runtime/MovieClip.h"
#include "runtime/Timer.h"

namespace platform {
class Device;
}

class Background;
class Frame1;
class InterstitialAds;
class MoreGamesApp;
class StorageInstalledGames;
class TavimoExtension;
struct GameInfo;

// The local store record "Tavimo_data". An entry that was never saved is absent (none); one
// saved as null is present and holds null.
class Data {
public:
    static constexpr const char* RECORD = "Tavimo_data";
    static void save(const std::string& name, const nlohmann::json& value);
    [[nodiscard]] static std::optional<nlohmann::json> load(const std::string& name);
};

// What the client needs of the host's boot gate.
struct TavimoHostGate {
    bool isIBA = false;
    std::optional<std::string> advertiserId;
};

// The client's own part of its state (the banner strip's part is in TavimoBannerState.h).
struct TavimoClientState {
    std::weak_ptr<rt::DisplayObjectContainer> STAGE;
    bool inited = false;
    std::optional<std::string> _initKey;  // _initData: key, banner version, alignment
    int _initBannerVersion = 2;
    int _initBannerAlign = 0;
    std::string paramsKey;  // params.key
    bool paramsHasKey = false;
    std::int32_t age = -1;
    std::optional<std::string> udid;
    std::int32_t master_id = 0;
    std::int32_t getAuthLoaded = 0;
    std::int32_t moreGameListloaded = -1;
    bool moreGamesEnable = false;
    std::string moreGamesAppList;
    std::optional<nlohmann::json> dataNextLoaded;
    std::optional<nlohmann::json> banner_id;
    std::int32_t bannerVersion = 2;
    std::int32_t bannerAlign = 0;
    bool appDeactivatedNow = false;
    std::string testEventText;
    std::vector<std::string> bannerAlreadySendedImpressions;
    std::unique_ptr<rt::Timer> getAuthLoadTimer;
    std::unique_ptr<rt::Timer> moreGameListloadTimer;
    std::shared_ptr<InterstitialAds> interstitialAds;
    std::shared_ptr<MoreGamesApp> moreGamesApp;
    std::shared_ptr<StorageInstalledGames> storageInstalledGames;
    // The host's boot gate (none when the host has none) and the consent value "int_age".
    std::function<std::optional<TavimoHostGate>()> hostGate = defaultHostGate;
    std::function<int()> consentAge = defaultConsentAge;
    // Owns the client's listeners and timed calls; replies hold it weakly, so that nothing
    // of an earlier state reaches a fresh one.
    std::unique_ptr<TavimoOwner> owner = std::make_unique<TavimoOwner>();
    std::shared_ptr<const int> alive = std::make_shared<const int>(0);
    std::unique_ptr<rt::EventDispatcher> dispatcher = std::make_unique<rt::EventDispatcher>();
    int networkListener = 0;
    platform::Device* networkDevice = nullptr;  // the device that holds the listener
    // The native extension's one instance, and whether it is being made now.
    std::shared_ptr<TavimoExtension> extension;
    bool extensionMaking = false;

    static std::optional<TavimoHostGate> defaultHostGate();
    static int defaultConsentAge();
};

// The whole state of the promotion client in one run. When the run ends it takes back what it
// put outside itself: the strip on the stage, its pending build, the device's network listener
// and the native context.
struct TavimoState {
    TavimoClientState client;
    TavimoBannerState banner;

    TavimoState() = default;
    TavimoState(const TavimoState&) = delete;
    TavimoState& operator=(const TavimoState&) = delete;
    ~TavimoState();
};

class Tavimo {
public:
    Tavimo() = delete;

    static constexpr const char* VERSION = "v3.7";
    static constexpr const char* MOREAPPS_CLICKED = "moreAppsClicked";
    static constexpr const char* MOREAPPS_DISMISSED = "moreAppsDismissed";
    static constexpr const char* BANNER_CLICKED = "bannerClicked";
    static constexpr const char* INTERSTITIAL_CLICKED = "interstitialClicked";
    static constexpr const char* INTERSTITIAL_DISPLAYED = "interstitialDisplayed";
    static constexpr const char* INTERSTITIAL_DISMISSED = "interstitialDismissed";
    static constexpr double AUTH_GATE_MS = 6000;
    static constexpr double LIST_GATE_MS = 1500;
    // A reply longer than this is refused before it is parsed; the real ones are a few KiB.
    static constexpr std::size_t MAX_REPLY_BYTES = 1u << 20;

    static rt::EventDispatcher& DISPACHER();

    // Keeps the host's root clip and the start-up values; nothing is sent yet.
    static void init(const std::shared_ptr<rt::DisplayObjectContainer>& stg, const std::string& key,
                     int bannerVersionA = 2, int bannerAlignA = 0);
    // Runs start-up once, after init; the host calls it on every preloader tick once consent
    // is settled.
    static void initByEvent();
    static void initWithData(const std::string& key, int bannerVersionA = 2, int bannerAlignA = 0);
    static void showMoreGamesApp(const std::shared_ptr<rt::DisplayObject>& dsp);
    static void showInterstitialAds(const std::shared_ptr<rt::DisplayObject>& dsp, int delayMilSec = 100);
    [[nodiscard]] static bool started() { return state().client.inited; }
    // Whether a press on More games would open a list (the service has sent one).
    [[nodiscard]] static bool moreGamesOpen() {
        const auto& c = state().client;
        return c.moreGamesEnable && c.moreGamesApp;
    }

    // Fetches the next banner set; the banner strip calls it after each show.
    static void getCampaign();
    [[nodiscard]] static std::string makeMoreGamesAppList(const nlohmann::json& list);

    // Reports.
    static void moreAppSendClick(const GameInfo& record);
    static void moreAppSendImpressions();
    static void interstitialClick(const nlohmann::json* game);
    static void interstitialSendImpressions();
    // The banner strip's impressions of the set it shows (`dataLoaded`).
    static void impressionBannerV1(const nlohmann::json& dataLoaded);
    static void impressionBannerV2(const nlohmann::json& dataLoaded, int a);
    // A banner icon's tap: the event, the form POST, then its store link.
    static void sendBannerClick(const std::string& gameId, const std::string& deviceId, const std::string& campaignId,
                                const std::string& masterId, const std::string& marketUrl);
    // The native bridge's package-removed notification: asks which keys went with the package.
    static void hndPackageRemoved(const std::string& packageName);

    static void log(const std::string& text);
    static void debugLog(const std::string& text);

    // Opens a store link when its scheme is http, https or an app store's; false otherwise.
    static bool openStoreLink(const std::string& url);
    // A query value as it goes on the wire: unreserved characters and "," as they are, every
    // other byte percent-encoded.
    [[nodiscard]] static std::string queryValue(std::string_view value);

    // Banner strip: a three-icon strip or a carousel inside a rectangle of the host.
    using BannerParams = TavimoBannerParams;
    static constexpr double BANNER_SHOW_DELAY_MS = 100;
    static constexpr double CAROUSEL_SECONDS = 5;
    static constexpr double CAROUSEL_ICON_SIZE = 140;
    static constexpr double CAROUSEL_WIDTH = 290;
    static constexpr double CAROUSEL_HEIGHT = 240;
    static constexpr const char* INVALID_TYPE_ERROR =
        "Tavimo.construct: You need enter a valid type, it can be 'horizontal' or 'vertical'.";
    // Puts a strip of width x height at (x, y) into _this, its icons in the given container
    // rectangle; the waiting set is shown 100 ms later and the next one fetched.
    static void show(const std::string& type, double x, double y, double width, double height,
                     const std::shared_ptr<rt::DisplayObjectContainer>& _this, double container_x, double container_y,
                     double container_width, double container_height, double thumb_size = 0);
    // Removes the strip and closes the more-games list; always false.
    static bool hide();
    // A banner icon's picture has arrived.
    static void iconLoadedUpdBanner(const std::shared_ptr<Frame1>& frame);
    static void showNextBannerIcon(int s, bool effect = true);
    static void showNextBannerRIGHT();
    static void showNextBannerLEFT();
    static void bannerMcEnterFrame();
    // Makes the icons of the waiting set (dataNextLoaded) into iconsNext.
    static void loadBannerImages();
    // Auth reply: the two banner backgrounds.
    static void buildBannerBackgrounds(const nlohmann::json& reply);

    // The state of the client in the current run.
    static TavimoState& state();

    // The reply handlers, in the client's own state (public for the fuzz targets).
    static void getAuthReply(const platform::HttpResult& result);
    static void moreAppsReply(const platform::HttpResult& result);
    static void campaignReply(const platform::HttpResult& result);
    static void interstitialImpressionReply(const platform::HttpResult& result);
    static void packageRemoveReply(const platform::HttpResult& result);

private:
    friend class TavimoBanner;
    static void getAuthHnd();
    static void getAuth();
    static void loadListForMoreGamesApp();
    static void canSendRequstAgain();
    static void canSendRequstAgainGetAuth();
    static void hndNewWork();
    static void keyDown(rt::Event& e);
    static void workOutDeviceId(bool& install);
    [[nodiscard]] static std::string installedGamesValue();
    [[nodiscard]] static std::string deviceIdValue();
    // Sends a GET whose reply goes to handler (nothing when null); a failure is logged.
    static void send(const std::string& url, void (*handler)(const platform::HttpResult&));
    // Refuses an HTTP failure or an oversized reply; otherwise the parsed JSON (discarded when
    // the text is not JSON).
    [[nodiscard]] static std::optional<nlohmann::json> replyJson(const platform::HttpResult& result);
};
