#include "promo/Tavimo.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/Json.h"
#include "privacy/BootUp.h"
#include "platform/Links.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "gate/ParentalGate.h"
#include "privacy/PrivacyPolicy.h"
#include "promo/InterstitialAds.h"
#include "promo/MoreGamesApp.h"
#include "promo/PackageManagerEvent.h"
#include "promo/StorageInstalledGames.h"
#include "promo/TavimoExtension.h"
#include "runtime/Log.h"
#include "runtime/NumericCast.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace {

// Owns the client's listeners and timed calls; replaced on reset so that nothing of an earlier
// run can reach the new state.
struct Owner : rt::ListenerOwner {};
std::unique_ptr<Owner>& owner() {
    static std::unique_ptr<Owner> o = std::make_unique<Owner>();
    return o;
}
// Replies of requests sent before a reset are dropped.
std::uint64_t& generation() {
    static std::uint64_t g = 1;
    return g;
}
std::unique_ptr<rt::EventDispatcher>& dispatcher() {
    static std::unique_ptr<rt::EventDispatcher> d = std::make_unique<rt::EventDispatcher>();
    return d;
}
int& networkListener() {
    static int id = 0;
    return id;
}

platform::Services* svc() { return platform::services(); }

void fire(const char* type) {
    rt::Event e(type);
    Tavimo::DISPACHER().dispatchEvent(e);
}

// An integer field as a 32-bit integer: numbers are truncated, numeric texts read, anything
// else is 0.
std::int32_t toInt(const nlohmann::json* v) {
    if (!v) return 0;
    if (v->is_number_integer()) return static_cast<std::int32_t>(v->get<std::int64_t>());
    if (v->is_number_float()) {
        return rt::saturatingCast<std::int32_t>(v->get<double>());
    }
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        std::int64_t out = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        if (ec == std::errc() && p == s.data() + s.size()) return static_cast<std::int32_t>(out);
        return 0;
    }
    return 0;
}
const nlohmann::json* field(const nlohmann::json& o, const char* name) {
    if (!o.is_object()) return nullptr;
    auto it = o.find(name);
    return it == o.end() ? nullptr : &*it;
}
// A field as the reply gave it, for the URL: texts as they are, other values in JSON form.
std::string asText(const nlohmann::json* v) {
    if (!v || v->is_null()) return "null";
    if (v->is_string()) return v->get<std::string>();
    return v->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
std::string pairOf(const nlohmann::json& game, const char* gameField) {
    return std::to_string(toInt(field(game, "campaign_id"))) + "_" + std::to_string(toInt(field(game, gameField)));
}

}  // namespace

namespace {
std::optional<TavimoHostGate> defaultHostGate() {
    try {
        auto& gate = BootUp::instance();
        return TavimoHostGate{gate.isIBA(), gate.advertiserId()};
    } catch (const std::logic_error&) {
        return std::nullopt;  // the host has no boot gate
    }
}
int defaultConsentAge() {
    const GlobalValue v = PrivacyPolicy::INS().getGlobalValue("int_age");
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v))
        return std::isfinite(*d) && std::fabs(*d) < 2147483648.0 ? static_cast<int>(*d) : 0;
    if (const auto* t = std::get_if<std::string>(&v)) {
        nlohmann::json j = *t;
        return toInt(&j);
    }
    return 0;
}
}  // namespace

std::function<std::optional<TavimoHostGate>()> Tavimo::hostGate = defaultHostGate;
std::function<int()> Tavimo::consentAge = defaultConsentAge;

// ---------------------------------------------------------------- Data, Path

void Data::save(const std::string& name, const nlohmann::json& value) {
    auto* s = svc();
    if (!s || !s->store) return;
    s->store->set(RECORD, name, value);
    (void)s->store->flush(RECORD);
}

std::optional<nlohmann::json> Data::load(const std::string& name) {
    auto* s = svc();
    if (!s || !s->store) return std::nullopt;
    return s->store->get(RECORD, name);
}

std::string Path::url() {
    auto* s = svc();
    return (s ? s->settings.promoBaseUrl : std::string()) + "index.php?r=";
}

std::string Path::icon(const std::string& id) {
    auto* s = svc();
    return (s ? s->settings.promoBaseUrl : std::string()) + "images/uploads/" + id;
}

// ---------------------------------------------------------------- start-up

rt::EventDispatcher& Tavimo::DISPACHER() { return *dispatcher(); }

void Tavimo::init(const std::shared_ptr<rt::DisplayObjectContainer>& stg, const std::string& key, int bannerVersionA,
                  int bannerAlignA) {
    STAGE = stg;
    _initKey = key;
    _initBannerVersion = bannerVersionA;
    _initBannerAlign = bannerAlignA;
}

void Tavimo::initByEvent() {
    if (inited || !_initKey) return;
    initWithData(*_initKey, _initBannerVersion, _initBannerAlign);
}

void Tavimo::initWithData(const std::string& key, int bannerVersionA, int bannerAlignA) {
    auto gate = hostGate ? hostGate() : std::nullopt;
    age = gate && gate->isIBA ? (consentAge ? consentAge() : 0) : -1;
    bannerVersion = bannerVersionA;
    bannerAlign = bannerAlignA;
    paramsKey = key;
    paramsHasKey = true;
    if (inited) {
        log("already initiated");
        return;
    }
    log(std::string("\t\t+++INIT [") + VERSION + "]");
    inited = true;

    interstitialAds = std::make_shared<InterstitialAds>(key, [](const nlohmann::json* g) { interstitialClick(g); });
    moreGamesApp = std::make_shared<MoreGamesApp>(key, [](const GameInfo& g) { moreAppSendClick(g); });

    auto& o = *owner();
    if (rt::Runtime::currentOrNull()) {
        moreGameListloadTimer = std::make_unique<rt::Timer>(LIST_GATE_MS);
        moreGameListloadTimer->addEventListener(rt::TimerEvent::TIMER, rt::ListenerKey::named(&o, "list gate"),
                                                [](rt::Event&) { canSendRequstAgain(); });
        getAuthLoadTimer = std::make_unique<rt::Timer>(AUTH_GATE_MS);
        getAuthLoadTimer->addEventListener(rt::TimerEvent::TIMER, rt::ListenerKey::named(&o, "auth gate"),
                                           [](rt::Event&) { canSendRequstAgainGetAuth(); });
    }

    getAuthHnd();

    if (auto* s = svc(); s && s->device) {
        const auto gen = generation();
        networkListener() = s->device->addNetworkChangeListener([gen] {
            if (gen == generation()) hndNewWork();
        });
    } else {
        log("ERROR:: could not instantiate hndNewWork");
    }

    auto bridge = TavimoExtension::init();
    if (!bridge.ok()) {
        log("ERROR::" + bridge.error());
    } else if (auto ext = TavimoExtension::service(); ext.ok()) {
        // A removed game of the maker leaves the shared installed-games list.
        (*ext)->addEventListener(PackageManagerEvent::PACKAGE_REMOVED, rt::ListenerKey::named(&o, "package removed"),
                                 [](rt::Event& e) {
                                     if (auto* p = dynamic_cast<PackageManagerEvent*>(&e); p && p->packageName)
                                         hndPackageRemoved(*p->packageName);
                                 });
    }

    moreGameListloaded = -1;
    if (moreGameListloadTimer) moreGameListloadTimer->start();

    if (auto* r = rt::Runtime::currentOrNull()) {
        auto& app = r->application();
        app.addEventListener(
            rt::Event::DEACTIVATE, rt::ListenerKey::named(&o, "deactivate"),
            [](rt::Event&) { appDeactivatedNow = true; }, false, 100);
        app.addEventListener(
            rt::Event::ACTIVATE, rt::ListenerKey::named(&o, "activate"), [](rt::Event&) { appDeactivatedNow = false; },
            false, 100);
        // Keys are sent to the stage.
        r->stage().addEventListener(rt::KeyboardEvent::KEY_DOWN, rt::ListenerKey::named(&o, "keys"), keyDown, false,
                                    100);
    }
}

// ---------------------------------------------------------------- device id and auth

std::string Tavimo::deviceIdValue() { return udid.value_or("null"); }

std::string Tavimo::installedGamesValue() {
    if (!udid || !storageInstalledGames) return "null";
    return storageInstalledGames->istalledGames();
}

void Tavimo::workOutDeviceId(bool& install) {
    auto stored = Data::load("UDID");
    install = !stored.has_value();
    if (stored && stored->is_string())
        udid = stored->get<std::string>();
    else
        udid.reset();
    auto gate = hostGate ? hostGate() : std::nullopt;
    if (gate) {
        std::optional<std::string> current = gate->isIBA ? gate->advertiserId : std::nullopt;
        const bool differs = install || current != udid;
        udid = current;
        if (differs) Data::save("UDID", udid ? nlohmann::json(*udid) : nlohmann::json(nullptr));
    } else if (install) {
        udid.reset();
        if (auto ext = TavimoExtension::service(); ext.ok()) udid = (*ext)->uniqueId();
        Data::save("UDID", udid ? nlohmann::json(*udid) : nlohmann::json(nullptr));
    }
    if (install) {
        log("Tavimo DEVICE ID: " + deviceIdValue());
        log("Registered Device");
    }
}

void Tavimo::getAuthHnd() {
    if (getAuthLoaded != 0) return;
    getAuthLoaded = -1;
    if (getAuthLoadTimer) getAuthLoadTimer->start();
    getAuth();
}

void Tavimo::getAuth() {
    bool install = false;
    workOutDeviceId(install);
    const std::string url = Path::url() + "getAuth/index" + "&key=" + queryValue(paramsKey) +
                            "&install=" + (install ? "true" : "false") + "&udid=" + queryValue(deviceIdValue()) +
                            "&instantiate=true" + "&installed_games=" + queryValue(installedGamesValue()) +
                            "&age=" + std::to_string(age);
    debugLog("[getAuth]:" + url);
    send(url, &Tavimo::getAuthReply);
    if (udid && !storageInstalledGames && _initKey)
        storageInstalledGames = std::make_shared<StorageInstalledGames>(*_initKey);
}

void Tavimo::canSendRequstAgainGetAuth() {
    if (getAuthLoadTimer) getAuthLoadTimer->reset();
    getAuthLoaded = 0;
}

void Tavimo::getAuthReply(const platform::HttpResult& result) {
    if (!result.ok) {
        log(result.error);
        return;
    }
    if (getAuthLoaded == 1) return;
    getAuthLoaded = 1;
    if (result.body.size() > MAX_REPLY_BYTES) {
        log("getAuth: reply of " + std::to_string(result.body.size()) + " bytes refused");
        return;
    }
    debugLog("[++++++++ANSWER  FROM  SERVER]:getAuth: " + result.body);
    // Refused before anything copies it: copies of a deeply nested value recurse.
    auto parsed = platform::parseJson(result.body);
    if (!parsed) {
        log("getAuth: the reply is " + parsed.error());
        return;
    }
    const nlohmann::json& reply = *parsed;
    banner_id = reply;
    master_id = toInt(field(reply, "master_id"));
    const auto* success = field(reply, "success");
    if (!reply.is_object() || (success && success->is_boolean() && !success->get<bool>())) {
        log("Cant't load the Tavimo API. Put a correct game key.");
        return;
    }
    buildBannerBackgrounds(reply);
    const auto* banners = field(reply, "banners");
    dataNextLoaded = banners ? std::optional<nlohmann::json>(*banners) : std::nullopt;
    loadBannerImages();
    moreGameListloaded = 1;
    const auto* moreapps = field(reply, "moreapps");
    if (moreapps && moreGamesApp) moreGamesApp->newGamesListFromServer(*moreapps);
    if (interstitialAds) interstitialAds->newGamesListFromServer(field(reply, "interstitials"), true);
    if (moreapps) {
        if (toInt(field(*moreapps, "total")) <= 0) {
            moreGamesEnable = false;
            if (moreGamesApp) moreGamesApp->hide();
        } else {
            moreGamesEnable = true;
            moreGamesAppList = makeMoreGamesAppList(*moreapps);
        }
    }
    if (std::int32_t v = toInt(field(reply, "banner_version")); v != 0) bannerVersion = v;
    if (std::int32_t a = toInt(field(reply, "banner_align")); a != 0) bannerAlign = a;
}

void Tavimo::hndNewWork() {
    if (paramsHasKey) getAuthHnd();
    debugLog("[NTWORK EVENT]:");
}

// ---------------------------------------------------------------- list and campaign

void Tavimo::canSendRequstAgain() {
    if (moreGameListloadTimer) moreGameListloadTimer->reset();
    if (moreGameListloaded == 1) return;
    moreGameListloaded = 0;
}

void Tavimo::loadListForMoreGamesApp() {
    if (moreGameListloaded != 0) return;
    moreGameListloaded = -1;
    if (moreGameListloadTimer) moreGameListloadTimer->start();
    const std::string url = Path::url() + "campaign/viewMoreapps" + "&key=" + queryValue(paramsKey) +
                            "&installed_games=" + queryValue(installedGamesValue()) + "&age=" + std::to_string(age);
    debugLog("[getMoreApps]:" + url);
    send(url, &Tavimo::moreAppsReply);
}

void Tavimo::moreAppsReply(const platform::HttpResult& result) {
    if (!result.ok) {
        log(result.error);
        return;
    }
    moreGameListloaded = 1;
    auto reply = replyJson(result);
    if (!reply) return;
    if (!field(*reply, "games")) {
        log("Tavimo.getMoreApps: " + result.body.substr(0, 2000));
        return;
    }
    moreGamesAppList = makeMoreGamesAppList(*reply);
    if (moreGamesApp) moreGamesApp->newGamesListFromServer(*reply);
}

void Tavimo::getCampaign() {
    if (!inited) return;
    const std::string url = Path::url() + "campaign/view" + "&key=" + queryValue(paramsKey) +
                            "&installed_games=" + queryValue(installedGamesValue()) + "&age=" + std::to_string(age);
    debugLog("[getCampaign]:" + url);
    send(url, &Tavimo::campaignReply);
}

void Tavimo::campaignReply(const platform::HttpResult& result) {
    if (!result.ok) {
        log(result.error);
        return;
    }
    auto reply = replyJson(result);
    if (!reply) return;
    if (!field(*reply, "games")) {
        log("Tavimo.getCampaign: " + result.body.substr(0, 2000));
        return;
    }
    dataNextLoaded = *reply;
    loadBannerImages();
}

std::string Tavimo::makeMoreGamesAppList(const nlohmann::json& list) {
    std::string out;
    const auto* games = field(list, "games");
    if (!games || !games->is_array()) return out;
    for (const auto& g : *games) out += asText(field(g, "campaign_id")) + "_" + asText(field(g, "id_game")) + ",";
    if (!out.empty()) out.pop_back();
    return out;
}

void Tavimo::showMoreGamesApp(const std::shared_ptr<rt::DisplayObject>& dsp) {
    loadListForMoreGamesApp();
    if (!moreGamesEnable || !moreGamesApp) return;
    moreGamesApp->show(dsp);
    moreAppSendImpressions();
}

void Tavimo::showInterstitialAds(const std::shared_ptr<rt::DisplayObject>& dsp, int delayMilSec) {
    if (!interstitialAds) return;
    interstitialAds->show(dsp, delayMilSec);
    interstitialSendImpressions();
}

void Tavimo::keyDown(rt::Event& e) {
    auto* ke = dynamic_cast<rt::KeyboardEvent*>(&e);
    if (!ke) return;
    if (ke->keyCode == rt::Keys::BACK) {
        e.preventDefault();
        if (moreGamesApp && moreGamesApp->hide()) e.stopImmediatePropagation();
    } else if (ke->keyCode == rt::Keys::MENU) {
        if (moreGamesApp && moreGamesApp->hide()) e.stopImmediatePropagation();
    }
}

// ---------------------------------------------------------------- reports

void Tavimo::moreAppSendClick(const GameInfo& record) {
    if (ParentalGate::intercept([record] { moreAppSendClick(record); })) return;
    fire(MOREAPPS_CLICKED);
    openStoreLink(record.market_url);
    const std::string url = Path::url() + "sendData/moreappsClick" +
                            "&id_campaign=" + std::to_string(record.campaign_id) +
                            "&game_id=" + std::to_string(record.id_game) + "&master_id=" + std::to_string(master_id) +
                            "&device_id=" + queryValue(deviceIdValue());
    send(url, nullptr);
}

void Tavimo::moreAppSendImpressions() {
    const std::string url = Path::url() + "sendData/moreappsImpression" +
                            "&id_campaigns=" + queryValue(moreGamesAppList) +
                            "&master_id=" + std::to_string(master_id) + "&device_id=" + queryValue(deviceIdValue());
    send(url, nullptr);
}

void Tavimo::interstitialClick(const nlohmann::json* game) {
    // Without a game nothing leaves the game: the event goes out at once.
    if (game && ParentalGate::intercept([g = *game] { interstitialClick(&g); })) return;
    fire(INTERSTITIAL_CLICKED);
    if (!game) return;
    const auto* market = field(*game, "market_url");
    if (market && market->is_string()) openStoreLink(market->get<std::string>());
    const std::string url =
        Path::url() + "sendData/interstitialClick" + "&id_campaign=" + queryValue(asText(field(*game, "campaign_id"))) +
        "&master_id=" + std::to_string(master_id) +
        "&interstitial_creative_id=" + queryValue(asText(field(*game, "interstitial_creative_id"))) +
        "&game_id=" + queryValue(asText(field(*game, "game_id"))) + "&key=" + queryValue(paramsKey) +
        "&device_id=" + queryValue(deviceIdValue());
    send(url, nullptr);
}

void Tavimo::interstitialSendImpressions() {
    if (!interstitialAds || !interstitialAds->DATA) return;
    fire(INTERSTITIAL_DISPLAYED);
    const auto* games = field(*interstitialAds->DATA, "games");
    if (!games || !games->is_array() || games->empty()) return;
    const auto& game = games->front();
    const std::string url = Path::url() + "sendData/interstitialImpression" +
                            "&id_campaign=" + queryValue(asText(field(game, "campaign_id"))) +
                            "&master_id=" + std::to_string(master_id) +
                            "&interstitial_creative_id=" + queryValue(asText(field(game, "interstitial_creative_id"))) +
                            "&game_id=" + queryValue(asText(field(game, "game_id"))) + "&key=" + queryValue(paramsKey) +
                            "&device_id=" + queryValue(deviceIdValue()) + "&age=" + std::to_string(age);
    debugLog("[interstitials]:" + url);
    send(url, &Tavimo::interstitialImpressionReply);
}

void Tavimo::interstitialImpressionReply(const platform::HttpResult& result) {
    if (!result.ok) {
        log(result.error);
        return;
    }
    auto reply = replyJson(result);
    if (!reply || !reply->is_object()) return;
    const auto* res = field(*reply, "result");
    if (!res || !res->is_string() || res->get<std::string>() != "ok") return;
    if (const auto* inter = field(*reply, "interstitials"); inter && interstitialAds)
        interstitialAds->newGamesListFromServer(*inter, false);
}

void Tavimo::impressionBannerV1(const nlohmann::json& dataLoaded) {
    const auto* games = field(dataLoaded, "games");
    const std::int32_t total = toInt(field(dataLoaded, "total"));
    std::string ids;
    if (games && games->is_array()) {
        for (std::int32_t i = 0; i < total && static_cast<std::size_t>(i) < games->size(); ++i) {
            if (!ids.empty()) ids += ",";
            ids += pairOf((*games)[static_cast<std::size_t>(i)], "game_id");
        }
    }
    const std::string url = Path::url() + "sendData/impression" + "&id_campaigns=" + queryValue(ids) +
                            "&master_id=" + std::to_string(master_id) + "&device_id=" + queryValue(deviceIdValue());
    const auto gen = generation();
    if (auto* s = svc(); s && s->http) {
        s->http->get(url, [gen](const platform::HttpResult& r) {
            if (gen != generation()) return;
            if (!r.ok)
                log(r.error);
            else
                log("Impression: " + r.body.substr(0, 2000));
        });
    }
}

void Tavimo::impressionBannerV2(const nlohmann::json& dataLoaded, int a) {
    const auto* games = field(dataLoaded, "games");
    if (!games || !games->is_array() || a < 0 || static_cast<std::size_t>(a) >= games->size()) return;
    const auto& game = (*games)[static_cast<std::size_t>(a)];
    const std::string pair = pairOf(game, "game_id");
    for (const auto& p : bannerAlreadySendedImpressions)
        if (p == pair) return;
    bannerAlreadySendedImpressions.push_back(pair);
    const std::string url = Path::url() + "sendData/impression" +
                            "&id_campaign=" + std::to_string(toInt(field(game, "campaign_id"))) +
                            "&master_id=" + std::to_string(master_id) + "&device_id=" + queryValue(deviceIdValue()) +
                            "&game_id=" + std::to_string(toInt(field(game, "game_id")));
    debugLog("\t\t[banner Impression GAME_ID]:" + pair);
    debugLog("\t\t[banner Impression url]:" + url);
    send(url, nullptr);
}

void Tavimo::sendBannerClick(const std::string& gameId, const std::string& deviceId, const std::string& campaignId,
                             const std::string& masterId, const std::string& marketUrl) {
    if (ParentalGate::intercept([=] { sendBannerClick(gameId, deviceId, campaignId, masterId, marketUrl); })) return;
    fire(BANNER_CLICKED);
    nlohmann::json campaign = campaignId;
    platform::FormFields form = {{"id_game", gameId},
                                 {"device_id", deviceId},
                                 {"creative_id", std::to_string(toInt(&campaign))},
                                 {"master_id", masterId}};
    if (auto* s = svc(); s && s->http) {
        const auto gen = generation();
        s->http->postForm(Path::url() + "sendData/click", form, [gen](const platform::HttpResult& r) {
            if (gen == generation() && !r.ok) rt::log(r.error);
        });
    }
    openStoreLink(marketUrl);
}

void Tavimo::hndPackageRemoved(const std::string& packageName) {
    const std::string url = Path::url() + "sendData/packageRemove" + "&package_id=" + queryValue(packageName);
    send(url, &Tavimo::packageRemoveReply);
}

void Tavimo::packageRemoveReply(const platform::HttpResult& result) {
    if (!result.ok) return;
    auto reply = replyJson(result);
    if (!reply || !storageInstalledGames) return;
    const auto* keys = field(*reply, "keys");
    if (!keys || !keys->is_array()) return;
    for (auto it = keys->rbegin(); it != keys->rend(); ++it)
        if (it->is_string()) storageInstalledGames->installedGamesRemoveThis(it->get<std::string>());
}

// ---------------------------------------------------------------- helpers

void Tavimo::send(const std::string& url, void (*handler)(const platform::HttpResult&)) {
    auto* s = svc();
    if (!s || !s->http) {
        log("no network service");
        return;
    }
    const auto gen = generation();
    s->http->get(url, [gen, handler](const platform::HttpResult& r) {
        if (gen != generation()) return;
        if (handler)
            handler(r);
        else if (!r.ok)
            log(r.error);
    });
}

std::optional<nlohmann::json> Tavimo::replyJson(const platform::HttpResult& result) {
    if (result.body.size() > MAX_REPLY_BYTES) {
        log("reply of " + std::to_string(result.body.size()) + " bytes refused");
        return std::nullopt;
    }
    auto reply = platform::parseJson(result.body);
    if (!reply) {
        log("the reply is " + reply.error());
        return std::nullopt;
    }
    return std::move(*reply);
}

bool Tavimo::openStoreLink(const std::string& url) {
    auto colon = url.find(':');
    std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool allowed =
        scheme == "http" || scheme == "https" || scheme == "market" || scheme == "itms-apps" || scheme == "itms-appss";
    if (!allowed) {
        log("store link refused");
        return false;
    }
    auto* s = svc();
    if (!s || !s->links) return false;
    if (!s->links->open(url)) {
        log("store link could not be opened");
        return false;
    }
    return true;
}

std::string Tavimo::queryValue(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~' || c == ',';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void Tavimo::log(const std::string& text) {
    testEventText = "[Tavimo] " + text;
    // The program's log keeps the client's outcomes too, so a run without the service can
    // be read afterwards.
    rt::log(testEventText);
}

void Tavimo::debugLog(const std::string& text) { testEventText = text; }

void Tavimo::resetForTests() {
    resetBannerForTests();
    ++generation();
    if (auto* s = svc(); s && s->device && networkListener()) s->device->removeNetworkChangeListener(networkListener());
    networkListener() = 0;
    owner() = std::make_unique<Owner>();
    dispatcher() = std::make_unique<rt::EventDispatcher>();
    TavimoExtension::resetForTests();
    STAGE.reset();
    inited = false;
    _initKey.reset();
    _initBannerVersion = 2;
    _initBannerAlign = 0;
    paramsKey.clear();
    paramsHasKey = false;
    age = -1;
    udid.reset();
    master_id = 0;
    getAuthLoaded = 0;
    moreGameListloaded = -1;
    moreGamesEnable = false;
    moreGamesAppList.clear();
    dataNextLoaded.reset();
    banner_id.reset();
    bannerVersion = 2;
    bannerAlign = 0;
    appDeactivatedNow = false;
    testEventText.clear();
    bannerAlreadySendedImpressions.clear();
    getAuthLoadTimer.reset();
    moreGameListloadTimer.reset();
    interstitialAds.reset();
    moreGamesApp.reset();
    storageInstalledGames.reset();
    hostGate = defaultHostGate;
    consentAge = defaultConsentAge;
}
