/*
 * Runs the promotion client: it asks the service for banners, interstitials and a list of games,
 * hands the replies to the views, and reports impressions and clicks. The state belongs to the
 * current context, so reply handlers and listeners first check that the state they were made for
 * is still current. Start-up sends the auth request, whose reply fills the other parts; later
 * requests refresh some of them. The auth and list requests each have a gate that holds 0 (may
 * send), -1 (sent) or 1 (answered), with a timer that can reopen it.
 */
#include "promo/Tavimo.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "gate/ParentalGate.h"
#include "platform/Json.h"
#include "platform/Links.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "privacy/BootUp.h"
#include "privacy/PrivacyPolicy.h"
#include "promo/Background.h"
#include "promo/BannerSet.h"
#include "promo/Frame1.h"
#include "promo/InterstitialAds.h"
#include "promo/MoreGamesApp.h"
#include "promo/PackageManagerEvent.h"
#include "promo/Path.h"
#include "promo/StorageInstalledGames.h"
#include "promo/TavimoExtension.h"
#include "runtime/Context.h"
#include "runtime/Log.h"
#include "runtime/NumericCast.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace {

// Looks the state up on each call, so a callback that runs later may reach another state;
// sameState() is the check for that.
TavimoClientState& client() { return Tavimo::state().client; }
TavimoBannerState& banner() { return Tavimo::state().banner; }

// A reply is handled only while the state that sent its request is the current one.
std::function<bool()> sameState() {
    // The weak token tells a dead state from a new one at the same address. The pointer comparison
    // rejects replies that arrive while another state is current.
    std::weak_ptr<const int> sent = client().alive;
    const TavimoState* self = &Tavimo::state();
    return [sent, self] { return !sent.expired() && rt::Context::current().find<TavimoState>() == self; };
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
    // Only the low 32 bits are kept, so 4294967297 reads as 1.
    if (v->is_number_integer()) return static_cast<std::int32_t>(v->get<std::int64_t>());
    if (v->is_number_float()) {
        return rt::saturatingCast<std::int32_t>(v->get<double>());
    }
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        std::int64_t out = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole text must be a number: "12" gives 12, while "12a", " 12" and "+12" give 0.
        if (ec == std::errc() && p == s.data() + s.size()) return static_cast<std::int32_t>(out);
        return 0;
    }
    return 0;
}
const nlohmann::json* field(const nlohmann::json& o, const char* name) {
    // A value that is no object, or lacks the name, gives null. toInt() reads that as 0 and
    // asText() as "null", so callers can look up fields without checking the shape of the reply
    // first. The pointer refers into o and is valid only as long as o is.
    if (!o.is_object()) return nullptr;
    auto it = o.find(name);
    return it == o.end() ? nullptr : &*it;
}
// A field as the reply gave it, for the URL: texts as they are, other values in JSON form.
std::string asText(const nlohmann::json* v) {
    if (!v || v->is_null()) return "null";
    if (v->is_string()) return v->get<std::string>();
    // Invalid UTF-8 is replaced here, as dump() would otherwise throw on it.
    return v->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
// Campaign 12 with game 7 gives "12_7"; a missing id counts as 0.
std::string pairOf(const nlohmann::json& game, const char* gameField) {
    return std::to_string(toInt(field(game, "campaign_id"))) + "_" + std::to_string(toInt(field(game, gameField)));
}

}  // namespace

std::optional<TavimoHostGate> TavimoClientState::defaultHostGate() {
    try {
        auto& gate = BootUp::instance();
        return TavimoHostGate{gate.isIBA(), gate.advertiserId()};
    } catch (const std::logic_error&) {
        return std::nullopt;  // the host has no boot gate
    }
}
int TavimoClientState::defaultConsentAge() {
    const GlobalValue v = PrivacyPolicy::INS().getGlobalValue("int_age");
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
    // Casting a double outside the int range is undefined, so NaN, infinities and magnitudes from
    // 2^31 up give 0.
    if (const auto* d = std::get_if<double>(&v))
        return std::isfinite(*d) && std::fabs(*d) < 2147483648.0 ? static_cast<int>(*d) : 0;
    if (const auto* t = std::get_if<std::string>(&v)) {
        // The text is wrapped as a JSON string, not parsed, to reuse the rules of toInt(): "12"
        // gives 12 and "twelve" gives 0.
        nlohmann::json j = *t;
        return toInt(&j);
    }
    return 0;
}

// ---------------------------------------------------------------- Data, Path

void Data::save(const std::string& name, const nlohmann::json& value) {
    // Each value is flushed as soon as it is set; without a store it is dropped silently.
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

// ---------------------------------------------------------------- start-up

TavimoState& Tavimo::state() { return rt::contextual<TavimoState>(); }

// Reaches only this state: the current run's may already be another.
TavimoState::~TavimoState() {
    banner.release();
    // The device is still the installed one unless the program is ending.
    if (auto* s = svc(); s && s->device.get() == client.networkDevice && client.networkListener)
        s->device->removeNetworkChangeListener(client.networkListener);
    if (client.extension) client.extension->leave();
}

rt::EventDispatcher& Tavimo::DISPACHER() { return *client().dispatcher; }

void Tavimo::init(const std::shared_ptr<rt::DisplayObjectContainer>& stg, const std::string& key, int bannerVersionA,
                  int bannerAlignA) {
    // Nothing starts here: the arguments wait for initByEvent(). The key is also needed by
    // getAuth(), which creates the installed-games list only when _initKey is set.
    client().STAGE = stg;
    client()._initKey = key;
    client()._initBannerVersion = bannerVersionA;
    client()._initBannerAlign = bannerAlignA;
}

void Tavimo::initByEvent() {
    // Repeated events do no harm: nothing happens before init() has given a key or once the client
    // has started.
    if (client().inited || !client()._initKey) return;
    initWithData(*client()._initKey, client()._initBannerVersion, client()._initBannerAlign);
}

void Tavimo::initWithData(const std::string& key, int bannerVersionA, int bannerAlignA) {
    auto gate = client().hostGate ? client().hostGate() : std::nullopt;
    // The age is -1 unless the host gate exists and reports isIBA. Then it is the consent age, or
    // 0 when there is no source for one.
    client().age = gate && gate->isIBA ? (client().consentAge ? client().consentAge() : 0) : -1;
    client().bannerVersion = bannerVersionA;
    client().bannerAlign = bannerAlignA;
    client().paramsKey = key;
    client().paramsHasKey = true;
    // The fields above are set before this check, so a second call still changes the age, key and
    // banner settings that later requests use, but adds no listeners or timers.
    if (client().inited) {
        log("already initiated");
        return;
    }
    log(std::string("\t\t+++INIT [") + VERSION + "]");
    client().inited = true;

    client().interstitialAds =
        std::make_shared<InterstitialAds>(key, [](const nlohmann::json* g) { interstitialClick(g); });
    client().moreGamesApp = std::make_shared<MoreGamesApp>(key, [](const GameInfo& g) { moreAppSendClick(g); });

    auto& o = *client().owner;
    // The gate timers exist only with a runtime, which is why their other uses test them for null.
    if (rt::Runtime::currentOrNull()) {
        client().moreGameListloadTimer = std::make_unique<rt::Timer>(LIST_GATE_MS);
        client().moreGameListloadTimer->addEventListener(
            rt::TimerEvent::TIMER, rt::ListenerKey::named(&o, "list gate"),
            [current = sameState()](rt::Event&) {
                if (current()) canSendRequstAgain();
            });
        client().getAuthLoadTimer = std::make_unique<rt::Timer>(AUTH_GATE_MS);
        client().getAuthLoadTimer->addEventListener(rt::TimerEvent::TIMER, rt::ListenerKey::named(&o, "auth gate"),
                                                    [current = sameState()](rt::Event&) {
                                                        if (current()) canSendRequstAgainGetAuth();
                                                    });
    }

    getAuthHnd();

    if (auto* s = svc(); s && s->device) {
        client().networkListener = s->device->addNetworkChangeListener([current = sameState()] {
            if (current()) hndNewWork();
        });
        // Remembered so that the destructor removes the listener only from the device it was added
        // to.
        client().networkDevice = s->device.get();
    } else {
        log("ERROR:: could not instantiate hndNewWork");
    }

    auto bridge = TavimoExtension::init();
    if (!bridge.ok()) {
        log("ERROR::" + bridge.error());
    } else if (auto ext = TavimoExtension::service(); ext.ok()) {
        // A removed game of the maker leaves the shared installed-games list.
        (*ext)->addEventListener(PackageManagerEvent::PACKAGE_REMOVED, rt::ListenerKey::named(&o, "package removed"),
                                 [current = sameState()](rt::Event& e) {
                                     if (!current()) return;
                                     // An event of another type, or one without a package name, is
                                     // ignored.
                                     if (auto* p = dynamic_cast<PackageManagerEvent*>(&e); p && p->packageName)
                                         hndPackageRemoved(*p->packageName);
                                 });
    }

    // The list gate starts closed because the auth reply can bring the same list. If no answer has
    // come when the timer fires, canSendRequstAgain() opens the gate for a separate request.
    client().moreGameListloaded = -1;
    if (client().moreGameListloadTimer) client().moreGameListloadTimer->start();

    // The application and the stage may outlive this run: its listeners there act only while
    // it is the current one.
    if (auto* r = rt::Runtime::currentOrNull()) {
        auto& app = r->application();
        app.addEventListener(
            rt::Event::DEACTIVATE, rt::ListenerKey::named(&o, "deactivate"),
            [current = sameState()](rt::Event&) {
                if (current()) client().appDeactivatedNow = true;
            },
            false, 100);
        app.addEventListener(
            rt::Event::ACTIVATE, rt::ListenerKey::named(&o, "activate"),
            [current = sameState()](rt::Event&) {
                if (current()) client().appDeactivatedNow = false;
            },
            false, 100);
        // Keys are sent to the stage.
        r->stage().addEventListener(
            rt::KeyboardEvent::KEY_DOWN, rt::ListenerKey::named(&o, "keys"),
            [current = sameState()](rt::Event& e) {
                if (current()) keyDown(e);
            },
            false, 100);
    }
}

// ---------------------------------------------------------------- device id and auth

std::string Tavimo::deviceIdValue() { return client().udid.value_or("null"); }

// Gives the text "null" until there is both a device id and a list, so the parameter is present in
// the request either way.
std::string Tavimo::installedGamesValue() {
    if (!client().udid || !client().storageInstalledGames) return "null";
    return client().storageInstalledGames->istalledGames();
}

void Tavimo::workOutDeviceId(bool& install) {
    auto stored = Data::load("UDID");
    // Only the absence of a stored value counts as an install. A stored value that is not text
    // gives no device id but is still not an install.
    install = !stored.has_value();
    if (stored && stored->is_string())
        client().udid = stored->get<std::string>();
    else
        client().udid.reset();
    auto gate = client().hostGate ? client().hostGate() : std::nullopt;
    if (gate) {
        // The host gate overrides the stored id: with isIBA the advertiser id is used, otherwise
        // none. With "abc" stored and isIBA false, the id is cleared and JSON null is saved over
        // it. The store is written only on an install or when the id differs.
        std::optional<std::string> current = gate->isIBA ? gate->advertiserId : std::nullopt;
        const bool differs = install || current != client().udid;
        client().udid = current;
        if (differs) Data::save("UDID", client().udid ? nlohmann::json(*client().udid) : nlohmann::json(nullptr));
    } else if (install) {
        client().udid.reset();
        if (auto ext = TavimoExtension::service(); ext.ok()) client().udid = (*ext)->uniqueId();
        Data::save("UDID", client().udid ? nlohmann::json(*client().udid) : nlohmann::json(nullptr));
    }
    if (install) {
        log("Tavimo DEVICE ID: " + deviceIdValue());
        log("Registered Device");
    }
}

void Tavimo::getAuthHnd() {
    // Only an open gate sends. It is closed before getAuth() runs, so network changes that come
    // while a request is under way do not send a second one.
    if (client().getAuthLoaded != 0) return;
    client().getAuthLoaded = -1;
    if (client().getAuthLoadTimer) client().getAuthLoadTimer->start();
    getAuth();
}

void Tavimo::getAuth() {
    bool install = false;
    workOutDeviceId(install);
    const std::string url = Path::url() + "getAuth/index" + "&key=" + queryValue(client().paramsKey) +
                            "&install=" + (install ? "true" : "false") + "&udid=" + queryValue(deviceIdValue()) +
                            "&instantiate=true" + "&installed_games=" + queryValue(installedGamesValue()) +
                            "&age=" + std::to_string(client().age);
    debugLog("[getAuth]:" + url);
    send(url, &Tavimo::getAuthReply);
    // The list is created after the request has gone out, so the first request carries
    // installed_games=null. Creating it reads and may write files in shared places, and this
    // happens only when there is a device id.
    if (client().udid && !client().storageInstalledGames && client()._initKey)
        client().storageInstalledGames = std::make_shared<StorageInstalledGames>(*client()._initKey);
}

// Reopens the gate even after an answer, so a later network change repeats the auth request. It
// sends nothing itself.
void Tavimo::canSendRequstAgainGetAuth() {
    if (client().getAuthLoadTimer) client().getAuthLoadTimer->reset();
    client().getAuthLoaded = 0;
}

void Tavimo::getAuthReply(const platform::HttpResult& result) {
    // A failed request leaves the gate at -1. The timer reopens it, and the next network change
    // can then try again.
    if (!result.ok) {
        log(result.error);
        return;
    }
    // With two requests under way, the first answer wins and the later one is ignored.
    if (client().getAuthLoaded == 1) return;
    // Set before the body is checked, so a refused body also counts as an answer until the timer
    // reopens the gate.
    client().getAuthLoaded = 1;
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
    client().banner_id = reply;
    client().master_id = toInt(field(reply, "master_id"));
    const auto* success = field(reply, "success");
    // Only a boolean false in "success" rejects the reply; a missing field or another type lets it
    // through.
    if (!reply.is_object() || (success && success->is_boolean() && !success->get<bool>())) {
        log("Cant't load the Tavimo API. Put a correct game key.");
        return;
    }
    buildBannerBackgrounds(reply);
    const auto* banners = field(reply, "banners");
    // Must be set, like master_id above, before loadBannerImages(), which builds the icons from
    // both. A reply without banners empties the waiting set and clears its icons.
    client().dataNextLoaded = banners ? std::optional<nlohmann::json>(*banners) : std::nullopt;
    loadBannerImages();
    // The auth reply counts as the answer to the list request too, so the list timer will not
    // reopen that gate.
    client().moreGameListloaded = 1;
    const auto* moreapps = field(reply, "moreapps");
    if (moreapps && client().moreGamesApp) client().moreGamesApp->newGamesListFromServer(*moreapps);
    if (client().interstitialAds) client().interstitialAds->newGamesListFromServer(field(reply, "interstitials"), true);
    if (moreapps) {
        // A missing total reads as 0 and turns the list off as well. A reply without "moreapps"
        // skips this block and leaves the earlier setting.
        if (toInt(field(*moreapps, "total")) <= 0) {
            client().moreGamesEnable = false;
            if (client().moreGamesApp) client().moreGamesApp->hide();
        } else {
            client().moreGamesEnable = true;
            client().moreGamesAppList = makeMoreGamesAppList(*moreapps);
        }
    }
    // 0 stands for a missing or unreadable field, so the values given at start-up stay in force
    // unless the service sends others.
    if (std::int32_t v = toInt(field(reply, "banner_version")); v != 0) client().bannerVersion = v;
    if (std::int32_t a = toInt(field(reply, "banner_align")); a != 0) client().bannerAlign = a;
}

void Tavimo::hndNewWork() {
    // The gate in getAuthHnd() decides whether this change of network really sends a request.
    if (client().paramsHasKey) getAuthHnd();
    debugLog("[NTWORK EVENT]:");
}

// ---------------------------------------------------------------- list and campaign

void Tavimo::canSendRequstAgain() {
    if (client().moreGameListloadTimer) client().moreGameListloadTimer->reset();
    // Unlike the auth gate, an answered list gate stays at 1, so the list is not requested again.
    if (client().moreGameListloaded == 1) return;
    client().moreGameListloaded = 0;
}

void Tavimo::loadListForMoreGamesApp() {
    if (client().moreGameListloaded != 0) return;
    client().moreGameListloaded = -1;
    if (client().moreGameListloadTimer) client().moreGameListloadTimer->start();
    const std::string url = Path::url() + "campaign/viewMoreapps" + "&key=" + queryValue(client().paramsKey) +
                            "&installed_games=" + queryValue(installedGamesValue()) +
                            "&age=" + std::to_string(client().age);
    debugLog("[getMoreApps]:" + url);
    send(url, &Tavimo::moreAppsReply);
}

void Tavimo::moreAppsReply(const platform::HttpResult& result) {
    // After a failure the gate stays at -1 until the timer opens it, and the next call to show the
    // list can then ask again.
    if (!result.ok) {
        log(result.error);
        return;
    }
    // The gate is marked answered before the body is checked, so a reply that cannot be used is
    // not requested again either.
    client().moreGameListloaded = 1;
    auto reply = replyJson(result);
    if (!reply) return;
    if (!field(*reply, "games")) {
        log("Tavimo.getMoreApps: " + result.body.substr(0, 2000));
        return;
    }
    client().moreGamesAppList = makeMoreGamesAppList(*reply);
    if (client().moreGamesApp) client().moreGamesApp->newGamesListFromServer(*reply);
}

void Tavimo::getCampaign() {
    // No gate limits this request: once the client has started, each call sends one.
    if (!client().inited) return;
    const std::string url = Path::url() + "campaign/view" + "&key=" + queryValue(client().paramsKey) +
                            "&installed_games=" + queryValue(installedGamesValue()) +
                            "&age=" + std::to_string(client().age);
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
    // The whole reply takes the place that the "banners" field of the auth reply had, so both must
    // hold "games" and "total" in the same form.
    client().dataNextLoaded = *reply;
    loadBannerImages();
}

std::string Tavimo::makeMoreGamesAppList(const nlohmann::json& list) {
    std::string out;
    const auto* games = field(list, "games");
    if (!games || !games->is_array()) return out;
    // Each game adds "campaign_game," and the last comma is then removed: two games give
    // "12_7,13_9". A missing id appears as "null", not as 0 as in pairOf().
    for (const auto& g : *games) out += asText(field(g, "campaign_id")) + "_" + asText(field(g, "id_game")) + ",";
    if (!out.empty()) out.pop_back();
    return out;
}

void Tavimo::showMoreGamesApp(const std::shared_ptr<rt::DisplayObject>& dsp) {
    // The request may go out now, but its reply comes later: the view opens with the games it
    // already has, and the impression report names the list held at this moment.
    loadListForMoreGamesApp();
    if (!client().moreGamesEnable || !client().moreGamesApp) return;
    client().moreGamesApp->show(dsp);
    moreAppSendImpressions();
}

void Tavimo::showInterstitialAds(const std::shared_ptr<rt::DisplayObject>& dsp, int delayMilSec) {
    if (!client().interstitialAds) return;
    client().interstitialAds->show(dsp, delayMilSec);
    interstitialSendImpressions();
}

void Tavimo::keyDown(rt::Event& e) {
    auto* ke = dynamic_cast<rt::KeyboardEvent*>(&e);
    if (!ke) return;
    if (ke->keyCode == rt::Keys::BACK) {
        // BACK loses its default action whether or not a list was open, while MENU keeps it.
        // Listeners after this one miss the key only when hide() returns true.
        e.preventDefault();
        if (client().moreGamesApp && client().moreGamesApp->hide()) e.stopImmediatePropagation();
    } else if (ke->keyCode == rt::Keys::MENU) {
        if (client().moreGamesApp && client().moreGamesApp->hide()) e.stopImmediatePropagation();
    }
}

// ---------------------------------------------------------------- banner sets

void Tavimo::loadBannerImages() {
    using bannerset::idText;
    // The waiting set replaces any earlier one, and so do its icons.
    banner().iconsNext.clear();
    const auto* games = bannerset::gamesOf(client().dataNextLoaded);
    if (!games) return;
    const auto total = static_cast<std::size_t>(bannerset::totalOf(*client().dataNextLoaded));
    const double size = client().bannerVersion == 1 ? banner().params.thumb_size : CAROUSEL_ICON_SIZE;
    // Both limits are needed because the total comes from the service: a total of 5 with 3 games
    // in the array makes 3 icons.
    for (std::size_t i = 0; i < total && i < games->size(); ++i) {
        const auto& g = (*games)[i];
        banner().iconsNext.push_back(Frame1::make(idText(g, "game_id"), idText(g, "icon"), deviceIdValue(),
                                                  idText(g, "campaign_id"), idText(g, "market_url"), client().master_id,
                                                  size, &Tavimo::sendBannerClick));
    }
}

void Tavimo::buildBannerBackgrounds(const nlohmann::json& reply) {
    banner().bgH = std::make_shared<Background>("horizontal", reply);
    banner().bgV = std::make_shared<Background>("vertical", reply);
}

// ---------------------------------------------------------------- reports

void Tavimo::moreAppSendClick(const GameInfo& record) {
    // When the gate takes the click, the call ends before the event, the link and the report, and
    // the stored action repeats the whole function. It holds its own copy of the record because
    // the caller's reference may be gone by then.
    if (ParentalGate::intercept([record] { moreAppSendClick(record); })) return;
    fire(MOREAPPS_CLICKED);
    openStoreLink(record.market_url);
    const std::string url =
        Path::url() + "sendData/moreappsClick" + "&id_campaign=" + std::to_string(record.campaign_id) +
        "&game_id=" + std::to_string(record.id_game) + "&master_id=" + std::to_string(client().master_id) +
        "&device_id=" + queryValue(deviceIdValue());
    send(url, nullptr);
}

void Tavimo::moreAppSendImpressions() {
    // One request reports the whole list; queryValue() leaves its commas and underscores
    // unescaped.
    const std::string url =
        Path::url() + "sendData/moreappsImpression" + "&id_campaigns=" + queryValue(client().moreGamesAppList) +
        "&master_id=" + std::to_string(client().master_id) + "&device_id=" + queryValue(deviceIdValue());
    send(url, nullptr);
}

void Tavimo::interstitialClick(const nlohmann::json* game) {
    // Without a game nothing leaves the game: the event goes out at once.
    if (game && ParentalGate::intercept([g = *game] { interstitialClick(&g); })) return;
    fire(INTERSTITIAL_CLICKED);
    if (!game) return;
    const auto* market = field(*game, "market_url");
    // A market_url that is missing or not text opens no link, but the click is still reported.
    if (market && market->is_string()) openStoreLink(market->get<std::string>());
    const std::string url =
        Path::url() + "sendData/interstitialClick" + "&id_campaign=" + queryValue(asText(field(*game, "campaign_id"))) +
        "&master_id=" + std::to_string(client().master_id) +
        "&interstitial_creative_id=" + queryValue(asText(field(*game, "interstitial_creative_id"))) +
        "&game_id=" + queryValue(asText(field(*game, "game_id"))) + "&key=" + queryValue(client().paramsKey) +
        "&device_id=" + queryValue(deviceIdValue());
    send(url, nullptr);
}

void Tavimo::interstitialSendImpressions() {
    if (!client().interstitialAds || !client().interstitialAds->DATA) return;
    fire(INTERSTITIAL_DISPLAYED);
    const auto* games = field(*client().interstitialAds->DATA, "games");
    // The displayed event has already gone out here. Only the report needs a game, and it names
    // the first one.
    if (!games || !games->is_array() || games->empty()) return;
    const auto& game = games->front();
    const std::string url = Path::url() + "sendData/interstitialImpression" +
                            "&id_campaign=" + queryValue(asText(field(game, "campaign_id"))) +
                            "&master_id=" + std::to_string(client().master_id) +
                            "&interstitial_creative_id=" + queryValue(asText(field(game, "interstitial_creative_id"))) +
                            "&game_id=" + queryValue(asText(field(game, "game_id"))) +
                            "&key=" + queryValue(client().paramsKey) + "&device_id=" + queryValue(deviceIdValue()) +
                            "&age=" + std::to_string(client().age);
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
    // New interstitials are accepted only when "result" is the text "ok"; otherwise the current
    // ones stay.
    if (!res || !res->is_string() || res->get<std::string>() != "ok") return;
    if (const auto* inter = field(*reply, "interstitials"); inter && client().interstitialAds)
        client().interstitialAds->newGamesListFromServer(*inter, false);
}

void Tavimo::impressionBannerV1(const nlohmann::json& dataLoaded) {
    const auto* games = field(dataLoaded, "games");
    const std::int32_t total = toInt(field(dataLoaded, "total"));
    std::string ids;
    if (games && games->is_array()) {
        // Joins the pairs of the first total games into one value, such as "12_7,12_9". A missing
        // or negative total adds none, and the request is then sent with an empty list.
        for (std::int32_t i = 0; i < total && static_cast<std::size_t>(i) < games->size(); ++i) {
            if (!ids.empty()) ids += ",";
            ids += pairOf((*games)[static_cast<std::size_t>(i)], "game_id");
        }
    }
    const std::string url = Path::url() + "sendData/impression" + "&id_campaigns=" + queryValue(ids) +
                            "&master_id=" + std::to_string(client().master_id) +
                            "&device_id=" + queryValue(deviceIdValue());
    if (auto* s = svc(); s && s->http) {
        // This does not go through send() because the text of a successful reply is logged as
        // well.
        s->http->get(url, [current = sameState()](const platform::HttpResult& r) {
            if (!current()) return;
            if (!r.ok)
                log(r.error);
            else
                log("Impression: " + r.body.substr(0, 2000));
        });
    }
}

void Tavimo::impressionBannerV2(const nlohmann::json& dataLoaded, int a) {
    const auto* games = field(dataLoaded, "games");
    // Checks the index before use, so an index that no longer fits the loaded set reports nothing.
    if (!games || !games->is_array() || a < 0 || static_cast<std::size_t>(a) >= games->size()) return;
    const auto& game = (*games)[static_cast<std::size_t>(a)];
    const std::string pair = pairOf(game, "game_id");
    // Each campaign and game pair is reported once per client state. Showing banners 0, 1 and 0
    // again sends two reports if their pairs differ.
    for (const auto& p : client().bannerAlreadySendedImpressions)
        if (p == pair) return;
    // Recorded before the request is sent, so a report that fails is not repeated.
    client().bannerAlreadySendedImpressions.push_back(pair);
    const std::string url =
        Path::url() + "sendData/impression" + "&id_campaign=" + std::to_string(toInt(field(game, "campaign_id"))) +
        "&master_id=" + std::to_string(client().master_id) + "&device_id=" + queryValue(deviceIdValue()) +
        "&game_id=" + std::to_string(toInt(field(game, "game_id")));
    debugLog("\t\t[banner Impression GAME_ID]:" + pair);
    debugLog("\t\t[banner Impression url]:" + url);
    send(url, nullptr);
}

void Tavimo::sendBannerClick(const std::string& gameId, const std::string& deviceId, const std::string& campaignId,
                             const std::string& masterId, const std::string& marketUrl) {
    // Captures by value, because the five texts must outlive this call if the gate runs the action
    // later.
    if (ParentalGate::intercept([=] { sendBannerClick(gameId, deviceId, campaignId, masterId, marketUrl); })) return;
    fire(BANNER_CLICKED);
    // Wrapped as JSON so that toInt() can reduce it to a number: "12" is sent as "12", and "null"
    // as "0".
    nlohmann::json campaign = campaignId;
    platform::FormFields form = {{"id_game", gameId},
                                 {"device_id", deviceId},
                                 {"creative_id", std::to_string(toInt(&campaign))},
                                 {"master_id", masterId}};
    if (auto* s = svc(); s && s->http) {
        s->http->postForm(Path::url() + "sendData/click", form, [current = sameState()](const platform::HttpResult& r) {
            if (current() && !r.ok) rt::log(r.error);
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
    if (!reply || !client().storageInstalledGames) return;
    const auto* keys = field(*reply, "keys");
    if (!keys || !keys->is_array()) return;
    // The reply names the keys to drop. Entries that are not text are skipped, and each key found
    // in the list is removed and saved separately.
    for (auto it = keys->rbegin(); it != keys->rend(); ++it)
        if (it->is_string()) client().storageInstalledGames->installedGamesRemoveThis(it->get<std::string>());
}

// ---------------------------------------------------------------- helpers

void Tavimo::send(const std::string& url, void (*handler)(const platform::HttpResult&)) {
    auto* s = svc();
    if (!s || !s->http) {
        log("no network service");
        return;
    }
    // A handler also receives failed results and must test ok itself. Without a handler, a failure
    // is logged and a success is ignored.
    s->http->get(url, [current = sameState(), handler](const platform::HttpResult& r) {
        if (!current()) return;
        if (handler)
            handler(r);
        else if (!r.ok)
            log(r.error);
    });
}

std::optional<nlohmann::json> Tavimo::replyJson(const platform::HttpResult& result) {
    // The size is checked before parsing, so an oversized body costs no parse. Both failures are
    // logged here, and callers only have to return.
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
        // Works on bytes, so a character of several UTF-8 bytes becomes several escapes. "a b&c"
        // gives "a%20b%26c". The comma is kept because lists are sent joined by commas.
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
    // Holds just the latest message; the next call to log() or debugLog() replaces it.
    client().testEventText = "[Tavimo] " + text;
    // The program's log keeps the client's outcomes too, so a run without the service can
    // be read afterwards.
    rt::log(client().testEventText);
}

// Unlike log(), this adds no prefix and writes nothing to the program's log, so the text lasts
// only until the next message.
void Tavimo::debugLog(const std::string& text) { client().testEventText = text; }
