// The client's start-up, gates and replies, on scripted HTTP and against the devserver.
#include <gmock/gmock.h>

#include "PromoFixture.h"

using ::testing::ElementsAre;

namespace {
const std::string AUTH = "http://127.0.0.1:47100/promo/index.php?r=getAuth/index*";
const std::string LIST = "http://127.0.0.1:47100/promo/index.php?r=campaign/viewMoreapps*";

// List entries count up from campaign 10 and game 20, so authReply(2) makes the client's list read
// "10_20,11_21". A zero version or align leaves its key out of the JSON altogether, while -1
// counts as set and is sent.
std::string authReply(int moreTotal, int version = 0, int align = 0) {
    nlohmann::json games = nlohmann::json::array();
    for (int i = 0; i < moreTotal; ++i)
        games.push_back({{"campaign_id", 10 + i}, {"id_game", 20 + i}, {"market_url", "https://store.example/g"}});
    // Braces carry meaning here: a list of key and value pairs becomes an object, and the extra
    // pair of braces around the interstitial's fields makes games an array holding one object.
    // Without it games would itself be that object.
    nlohmann::json r = {{"success", true},
                        {"master_id", 77},
                        {"banners", {{"total", 0}, {"games", nlohmann::json::array()}}},
                        {"moreapps", {{"total", moreTotal}, {"games", games}}},
                        {"interstitials",
                         {{"games",
                           {{{"campaign_id", 5},
                             {"interstitial_creative_id", 9},
                             {"game_id", 6},
                             {"market_url", "https://store.example/i"}}}}}}};
    if (version) r["banner_version"] = version;
    if (align) r["banner_align"] = align;
    return r.dump();
}
std::size_t countUrls(platform::FakeHttpClient& http, const std::string& part) {
    std::size_t n = 0;
    for (const auto& u : http.urls())
        if (u.find(part) != std::string::npos) ++n;
    return n;
}
}  // namespace

TEST_F(PromoFixture, InitByEventRunsStartUpOnceAndOnlyAfterInit) {
    Tavimo::initByEvent();
    EXPECT_FALSE(Tavimo::state().client.inited);
    root = std::make_shared<rt::DisplayObjectContainer>();
    Tavimo::init(root, KEY);
    for (int i = 0; i < 5; ++i) {
        Tavimo::initByEvent();
        runtime.tick();
    }
    EXPECT_TRUE(Tavimo::state().client.inited);
    EXPECT_EQ(countUrls(http(), "getAuth/index"), 1u);
    EXPECT_TRUE(logged("[Tavimo] \t\t+++INIT [v3.7]"));
    // Without a native side the bridge fails and start-up goes on.
    EXPECT_TRUE(Tavimo::state().client.interstitialAds && Tavimo::state().client.moreGamesApp);

    // A second init is turned away with a message and sends no request, yet its version and align
    // are still taken over: 1 and -1 replace what the client held.
    Tavimo::initWithData(KEY, 1, -1);
    EXPECT_EQ(Tavimo::state().client.testEventText, "[Tavimo] already initiated");
    EXPECT_EQ(Tavimo::state().client.bannerVersion, 1);
    EXPECT_EQ(Tavimo::state().client.bannerAlign, -1);
    EXPECT_EQ(Tavimo::state().client.age, 34);
    EXPECT_EQ(countUrls(http(), "getAuth/index"), 1u);
}

// The first reply carries neither banner_version nor banner_align, since authReply() drops zeros,
// so the client stays at 2 and 0. The second sends 1 and -1, and both are taken.
TEST_F(PromoFixture, AuthReplySwitchesTheListAndKeepsZeroVersions) {
    http().respond(AUTH, authReply(2, 0, 0));
    start();
    ticks(2);
    EXPECT_EQ(Tavimo::state().client.getAuthLoaded, 1);
    EXPECT_EQ(Tavimo::state().client.master_id, 77);
    EXPECT_TRUE(Tavimo::state().client.moreGamesEnable);
    EXPECT_EQ(Tavimo::state().client.moreGamesAppList, "10_20,11_21");
    EXPECT_EQ(Tavimo::state().client.bannerVersion, 2);
    EXPECT_EQ(Tavimo::state().client.bannerAlign, 0);
    EXPECT_EQ(Tavimo::state().client.moreGameListloaded, 1);
    ASSERT_TRUE(Tavimo::state().client.interstitialAds->DATA);

    // A later reply with an empty list switches it off and closes it, firing the dismissal.
    int dismissed = 0;
    Tavimo::DISPACHER().addEventListener(Tavimo::MOREAPPS_DISMISSED, rt::ListenerKey::named(this, "d"),
                                         [&](rt::Event&) { ++dismissed; });
    Tavimo::showMoreGamesApp(root);
    EXPECT_TRUE(Tavimo::state().client.moreGamesApp->isOpen());
    http().respond(AUTH, authReply(0, 1, -1));
    // At 30 ticks a second, 180 ticks make 6000 ms and one more goes past the limit. Without this
    // wait the network change would find the gate closed and send no request.
    ticks(181);  // the auth gate reopens
    platform::fakeDevice(*services).simulateNetworkChange();
    ticks(2);
    EXPECT_FALSE(Tavimo::state().client.moreGamesEnable);
    EXPECT_FALSE(Tavimo::state().client.moreGamesApp->isOpen());
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(Tavimo::state().client.bannerVersion, 1);
    EXPECT_EQ(Tavimo::state().client.bannerAlign, -1);
    Tavimo::showMoreGamesApp(root);
    EXPECT_FALSE(Tavimo::state().client.moreGamesApp->isOpen());
}

// getAuthLoaded is -1 while the request is out, 0 once 6000 ms have passed and 1 when a reply is
// taken. Here the reply comes after the timer has run, so the value goes from 0 to 1 and no timer
// is left to lower it again.
TEST_F(PromoFixture, LateAuthReplyClosesTheGateForTheRun) {
    http().holdUnscripted(true);
    start();
    ASSERT_EQ(http().heldIds().size(), 1u);
    EXPECT_EQ(Tavimo::state().client.getAuthLoaded, -1);
    ticks(181);  // 6000 ms at 30 ticks a second
    EXPECT_EQ(Tavimo::state().client.getAuthLoaded, 0);
    auto id = http().heldIds().front();
    platform::HttpResult late;
    late.ok = true;
    late.status = 200;
    late.body = authReply(1);
    http().complete(id, late);
    ticks(1);
    EXPECT_EQ(Tavimo::state().client.getAuthLoaded, 1);
    platform::fakeDevice(*services).simulateNetworkChange();
    EXPECT_EQ(countUrls(http(), "getAuth/index"), 1u);
    // Nothing reopens the gate: no further auth request in this run.
    ticks(400);
    // 400 ticks are over 13 seconds, more than twice the gate's time. A timer started by the late
    // reply would have run out by now, and this change would then send a second request.
    platform::fakeDevice(*services).simulateNetworkChange();
    EXPECT_EQ(countUrls(http(), "getAuth/index"), 1u);
}

// The bodies fail in different ways: an object that says success is false, text that does not
// parse, and valid JSON that is an array and not an object. Each still counts as an answer, so
// getAuthLoaded becomes 1, but the list stays off.
TEST_F(PromoFixture, RefusedRepliesChangeNothingButTheGate) {
    std::optional<testsupport::FreshRun> run;
    for (const char* body : {"{\"success\":false,\"master_id\":3}", "not json {", "[1,2]"}) {
        run.emplace(*services);  // each reply in a run of its own
        setGate(true, "ad-1");
        http().respond(AUTH, body);
        start();
        ticks(2);
        EXPECT_EQ(Tavimo::state().client.getAuthLoaded, 1) << body;
        EXPECT_FALSE(Tavimo::state().client.moreGamesEnable) << body;
        EXPECT_EQ(Tavimo::state().client.moreGameListloaded, -1) << body;
    }
    EXPECT_EQ(Tavimo::state().client.master_id, 0);
}

TEST_F(PromoFixture, ListFetchWaitsForItsGateAndNeverSwitchesTheListOn) {
    // The auth request stays unanswered, so the list can only come from its own fetch, and
    // moreGamesEnable, which an auth reply would set, has to remain false.
    http().holdUnscripted(true);
    http().respond(LIST, authReply(0).size() ? R"({"total":2,"games":[{"campaign_id":4,"id_game":8}]})" : "");
    start();
    Tavimo::showMoreGamesApp(root);
    EXPECT_EQ(countUrls(http(), "campaign/viewMoreapps"), 0u);
    ticks(46);  // 1500 ms
    EXPECT_EQ(Tavimo::state().client.moreGameListloaded, 0);
    // Two calls with no tick between them must share one request: the first has to close the
    // list's gate before its reply is in.
    Tavimo::showMoreGamesApp(root);
    Tavimo::showMoreGamesApp(root);
    EXPECT_EQ(countUrls(http(), "campaign/viewMoreapps"), 1u);
    ticks(1);
    EXPECT_EQ(Tavimo::state().client.moreGameListloaded, 1);
    EXPECT_EQ(Tavimo::state().client.moreGamesAppList, "4_8");
    EXPECT_FALSE(Tavimo::state().client.moreGamesEnable);
    ticks(100);
    Tavimo::showMoreGamesApp(root);
    EXPECT_EQ(countUrls(http(), "campaign/viewMoreapps"), 1u);
}

TEST_F(PromoFixture, BackAndMenuCloseTheListAndBackIsAlwaysCancelled) {
    http().respond(AUTH, authReply(1));
    start();
    ticks(2);
    int hostHeard = 0;
    // The host listens on the same stage the keys are dispatched to, so its count shows which keys
    // the client lets through: the one pressed while the list is closed, and neither of the two
    // that close it.
    runtime.stage().addEventListener(rt::KeyboardEvent::KEY_DOWN, rt::ListenerKey::named(this, "host"),
                                     [&](rt::Event&) { ++hostHeard; });
    rt::KeyboardEvent back(rt::KeyboardEvent::KEY_DOWN, rt::Keys::BACK);
    EXPECT_FALSE(runtime.stage().dispatchEvent(back));  // default cancelled, list closed: host still hears
    EXPECT_EQ(hostHeard, 1);
    for (auto key : {rt::Keys::BACK, rt::Keys::MENU}) {
        Tavimo::showMoreGamesApp(root);
        rt::KeyboardEvent e(rt::KeyboardEvent::KEY_DOWN, key);
        runtime.stage().dispatchEvent(e);
        EXPECT_FALSE(Tavimo::state().client.moreGamesApp->isOpen());
        EXPECT_EQ(e.isDefaultPrevented(), key == rt::Keys::BACK);
    }
    EXPECT_EQ(hostHeard, 1);
}

TEST_F(PromoFixture, DeviceIdWithoutABootGateComesFromTheBridgeOnce) {
    noGate();
    start();
    ASSERT_EQ(http().urls().size(), 1u);
    // The ampersands on both sides pin the whole value, so a longer id that merely starts the same
    // would not match.
    EXPECT_NE(http().urls()[0].find("&udid=sim-device-7c41d9e2&"), std::string::npos);
    EXPECT_EQ(Data::load("UDID"), nlohmann::json("sim-device-7c41d9e2"));
    EXPECT_TRUE(logged("[Tavimo] Registered Device"));
}

// Among the characters tried, letters, digits, comma and _ - . ~ pass unchanged and the rest
// become percent codes, a space being %20 and not a plus. The refused links must not reach the
// opener, which is why its full record is compared.
TEST_F(PromoFixture, QueryValuesAndStoreLinks) {
    EXPECT_EQ(Tavimo::queryValue("5f0c,abc_1-2.x~"), "5f0c,abc_1-2.x~");
    EXPECT_EQ(Tavimo::queryValue("a&b=c d#e/+"), "a%26b%3Dc%20d%23e%2F%2B");
    auto& links = platform::fakeLinks(*services);
    EXPECT_TRUE(Tavimo::openStoreLink("https://store.example/a"));
    EXPECT_FALSE(Tavimo::openStoreLink("javascript:alert(1)"));
    EXPECT_FALSE(Tavimo::openStoreLink("file:///etc/passwd"));
    EXPECT_FALSE(Tavimo::openStoreLink("store/relative"));
    EXPECT_THAT(links.opened(), ElementsAre("https://store.example/a"));
}

// ---------------------------------------------------------------- against the devserver

TEST_F(PromoFixture, FirstAuthRequestByteForByteThenSecondRunInstallFalse) {
    useServer();
    auto first = std::make_unique<testsupport::FreshRun>(*services);
    hostAnswers();
    start();
    auto auth = awaitRequests("getAuth/index", 1);
    ASSERT_EQ(auth.size(), 1u);
    EXPECT_EQ(auth[0].method, "GET");
    // The whole target is compared, so the order of the parameters counts as much as their values.
    // A run's first request says null for installed_games even when a list is already stored, as
    // the second run below shows.
    EXPECT_EQ(auth[0].target, std::string("/promo/index.php?r=getAuth/index&key=") + KEY +
                                  "&install=true&udid=ad-7f3e-91&instantiate=true&installed_games=null&age=34");
    // Until the reply is taken; the pictures of its interstitial may still be loading, past the
    // gate's 6000 ms.
    for (int i = 0; i < 5000 && Tavimo::state().client.master_id == 0; ++i) networkStep();
    EXPECT_EQ(Tavimo::state().client.getAuthLoaded, 1);
    EXPECT_NE(Tavimo::state().client.master_id, 0);
    ASSERT_TRUE(Tavimo::state().client.storageInstalledGames);
    EXPECT_EQ(Tavimo::state().client.storageInstalledGames->istalledGames(), KEY);

    // The next run on the same device: registered already, and its first request still says null.
    first.reset();
    testsupport::FreshRun next{*services};
    hostAnswers();
    server->clearRequests();
    start();
    auth = awaitRequests("getAuth/index", 1);
    ASSERT_EQ(auth.size(), 1u);
    EXPECT_EQ(auth[0].param("install"), "false");
    EXPECT_EQ(auth[0].param("installed_games"), "null");
    EXPECT_EQ(auth[0].param("udid"), "ad-7f3e-91");
    settle();
    // A network change after the gate reopened carries the stored list.
    ticks(181);
    platform::fakeDevice(*services).simulateNetworkChange();
    auth = awaitRequests("getAuth/index", 2);
    ASSERT_EQ(auth.size(), 2u);
    EXPECT_EQ(auth[1].param("installed_games"), KEY);
}

TEST_F(PromoFixture, WithoutInterestBasedAdsNoDeviceIdNoAgeNoStore) {
    useServer();
    // An id is handed over although interest-based ads are off, so the null in the request shows
    // that the client withholds it and not that it had none.
    setGate(false, "ad-7f3e-91");
    start();
    auto auth = awaitRequests("getAuth/index", 1);
    ASSERT_EQ(auth.size(), 1u);
    EXPECT_EQ(auth[0].param("udid"), "null");
    EXPECT_EQ(auth[0].param("age"), "-1");
    EXPECT_EQ(auth[0].param("installed_games"), "null");
    auto stored = Data::load("UDID");
    ASSERT_TRUE(stored.has_value());  // present, holding null: the device is registered
    EXPECT_TRUE(stored->is_null());
    settle();
    EXPECT_FALSE(Tavimo::state().client.storageInstalledGames);
}
