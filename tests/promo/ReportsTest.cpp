// Impression and click reports: routes, methods and keys in order, as the devserver receives them.
#include <gmock/gmock.h>

#include "PromoFixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {
// Game 31 carries its ids as strings and the other two as numbers, so a report built from this set
// has to read both forms. The set lists three games but gives a total of 2, and the strip
// impression further down expects only "7_31,8_32", so the total decides how many are reported,
// not the length of the list.
nlohmann::json bannerSet() {
    return nlohmann::json::parse(R"({"total":2,"games":[
        {"game_id":"31","campaign_id":"7","icon":"icon_a.png","market_url":"https://s/a","name":"A"},
        {"game_id":32,"campaign_id":8,"icon":"icon_b.png","market_url":"https://s/b","name":"B"},
        {"game_id":33,"campaign_id":9,"icon":"icon_c.png","market_url":"https://s/c","name":"C"}]})");
}
}  // namespace

TEST_F(PromoFixture, ReportsBeforeAnyAuthCarryZeroMasterAndNullDevice) {
    setGate(false, std::nullopt);
    start();
    // Start-up sends requests of its own. Clearing the record here leaves the impression as the
    // only URL, which the size check and index 0 depend on.
    http().clearRecord();
    Tavimo::moreAppSendImpressions();
    ASSERT_EQ(http().urls().size(), 1u);
    EXPECT_EQ(http().urls()[0],
              "http://127.0.0.1:47100/promo/index.php?r=sendData/"
              "moreappsImpression&id_campaigns=&master_id=0&device_id=null");
}

TEST_F(PromoFixture, EveryReportReachesTheServerWithItsKeysInOrder) {
    useServer();
    int clicked = 0, displayed = 0, banner = 0;
    start();
    auto& d = Tavimo::DISPACHER();
    d.addEventListener(Tavimo::MOREAPPS_CLICKED, rt::ListenerKey::named(this, "m"), [&](rt::Event&) { ++clicked; });
    d.addEventListener(Tavimo::INTERSTITIAL_CLICKED, rt::ListenerKey::named(this, "i"), [&](rt::Event&) { ++clicked; });
    d.addEventListener(Tavimo::INTERSTITIAL_DISPLAYED, rt::ListenerKey::named(this, "s"),
                       [&](rt::Event&) { ++displayed; });
    d.addEventListener(Tavimo::BANNER_CLICKED, rt::ListenerKey::named(this, "b"), [&](rt::Event&) { ++banner; });
    awaitRequests("getAuth/index", 1);
    settle();
    ASSERT_TRUE(Tavimo::state().client.moreGamesEnable);
    ASSERT_TRUE(Tavimo::state().client.interstitialAds->DATA);
    const std::string master = std::to_string(Tavimo::state().client.master_id);

    for (int i = 0; i < 3; ++i) Tavimo::showMoreGamesApp(root);
    Tavimo::state().client.moreGamesApp->rowClicked(0);
    Tavimo::showInterstitialAds(root);
    settle();
    Tavimo::state().client.interstitialAds->pictureClicked();
    Tavimo::impressionBannerV1(bannerSet());
    Tavimo::state().client.bannerAlreadySendedImpressions.clear();
    for (int a : {0, 1, 0, 1}) Tavimo::impressionBannerV2(bannerSet(), a);
    Tavimo::sendBannerClick("31", "ad-7f3e-91", "7", master, "https://s/a");
    settle();

    auto impressions = server->requests("sendData/moreappsImpression");
    ASSERT_EQ(impressions.size(), 3u);
    for (const auto& r : impressions) {
        EXPECT_THAT(r.keys(), ElementsAre("r", "id_campaigns", "master_id", "device_id"));
        EXPECT_EQ(r.param("id_campaigns"), Tavimo::state().client.moreGamesAppList);
        EXPECT_EQ(r.param("master_id"), master);
    }
    auto click = server->requests("sendData/moreappsClick");
    ASSERT_EQ(click.size(), 1u);
    EXPECT_THAT(click[0].keys(), ElementsAre("r", "id_campaign", "game_id", "master_id", "device_id"));
    auto ii = server->requests("sendData/interstitialImpression");
    ASSERT_EQ(ii.size(), 1u);
    EXPECT_THAT(ii[0].keys(), ElementsAre("r", "id_campaign", "master_id", "interstitial_creative_id", "game_id", "key",
                                          "device_id", "age"));
    auto ic = server->requests("sendData/interstitialClick");
    ASSERT_EQ(ic.size(), 1u);
    EXPECT_THAT(ic[0].keys(), ElementsAre("r", "id_campaign", "master_id", "interstitial_creative_id", "game_id", "key",
                                          "device_id"));
    // Replies come back in any order: tell the two kinds apart by their keys.
    std::vector<testsupport::DevRequest> strip, carousel;
    for (auto& r : server->requests("sendData/impression")) (r.params.size() == 4 ? strip : carousel).push_back(r);
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_THAT(strip[0].keys(), ElementsAre("r", "id_campaigns", "master_id", "device_id"));
    EXPECT_EQ(strip[0].param("id_campaigns"), "7_31,8_32");
    ASSERT_EQ(carousel.size(), 2u);  // once per game, however often the carousel comes back to it
    for (const auto& r : carousel)
        EXPECT_THAT(r.keys(), ElementsAre("r", "id_campaign", "master_id", "device_id", "game_id"));
    EXPECT_NE(carousel[0].param("game_id"), carousel[1].param("game_id"));
    auto post = server->requests("sendData/click");
    ASSERT_EQ(post.size(), 1u);
    EXPECT_EQ(post[0].method, "POST");
    EXPECT_EQ(post[0].body, "id_game=31&device_id=ad-7f3e-91&creative_id=7&master_id=" + master);
    // Every report was accepted: none answered 400.
    EXPECT_EQ(server->log().find(" 400"), std::string::npos) << server->log();

    EXPECT_EQ(clicked, 2);
    EXPECT_EQ(displayed, 1);
    EXPECT_EQ(banner, 1);
    EXPECT_EQ(platform::fakeLinks(*services).opened().size(), 3u);
}

TEST_F(PromoFixture, InterstitialImpressionReplyReplacesTheSetWithoutRedraw) {
    const std::string route = "http://127.0.0.1:47100/promo/index.php?r=sendData/interstitialImpression*";
    start();
    Tavimo::state().client.interstitialAds->newGamesListFromServer(nlohmann::json::parse(R"({"games":[{"campaign_id":1}]})"));
    for (const auto& [reply, replaced] : std::vector<std::pair<std::string, bool>>{
             {R"({"result":"fail","interstitials":{"games":[]}})", false},
             {"<html>", false},
             {R"({"result":"ok","interstitials":{"games":[{"campaign_id":2}]}})", true}}) {
        http().respond(route, reply);
        Tavimo::interstitialSendImpressions();
        ticks(1);
        EXPECT_EQ(Tavimo::state().client.interstitialAds->DATA->at("games").at(0).at("campaign_id") == 2, replaced) << reply;
    }
    EXPECT_FALSE(Tavimo::state().client.interstitialAds->redrawed());
}

// With no game there is nothing to report and no link to open, yet the host still hears the click,
// so a host that waits for the event is not left hanging.
TEST_F(PromoFixture, InterstitialClickWithoutAGameOnlyFiresTheEvent) {
    start();
    http().clearRecord();
    int clicked = 0;
    Tavimo::DISPACHER().addEventListener(Tavimo::INTERSTITIAL_CLICKED, rt::ListenerKey::named(this, "i"),
                                         [&](rt::Event&) { ++clicked; });
    Tavimo::interstitialClick(nullptr);
    EXPECT_EQ(clicked, 1);
    EXPECT_TRUE(http().urls().empty());
    EXPECT_TRUE(platform::fakeLinks(*services).opened().empty());
}
