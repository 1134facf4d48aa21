// A promotion service that answers with hostile replies: deep nesting, and pictures whose
// few bytes decode to huge bitmaps.
#include <gmock/gmock.h>

#include "PromoFixture.h"
#include "platform/Json.h"

namespace {

const std::string AUTH = "http://127.0.0.1:47100/promo/index.php?r=getAuth/index*";

// An array nested n deep around a valid start: 140 000 of them are 280 KB, well under the reply
// size cap, and enough to overflow any recursive copy.
std::string deepReply(std::size_t n, const std::string& prefix = "{\"success\":true,\"games\":") {
    return prefix + std::string(n, '[') + std::string(n, ']') + "}";
}

platform::HttpResult okReply(std::string body) {
    platform::HttpResult r;
    r.ok = true;
    r.status = 200;
    r.body = std::move(body);
    return r;
}

}  // namespace

TEST(JsonDepth, NestingIsCountedOutsideTextsOnly) {
    EXPECT_TRUE(platform::jsonNestingWithin("[[[]]]", 3));
    EXPECT_FALSE(platform::jsonNestingWithin("[[[[]]]]", 3));
    EXPECT_TRUE(platform::jsonNestingWithin(R"({"a":"[[[[[[","b":"\"[[[["})", 1));
    EXPECT_FALSE(platform::jsonNestingWithin(R"({"a":"\\",[[]]})", 2));
    EXPECT_TRUE(platform::parseJson(std::string(256, '[') + std::string(256, ']')).ok());
    auto deep = platform::parseJson(std::string(257, '[') + std::string(257, ']'));
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error(), "nested deeper than 256 levels");
    EXPECT_EQ(platform::parseJson("{").error(), "not JSON");
}

// Before, the auth reply was copied into the client's state and the copy recursed 140 000 deep.
TEST_F(PromoFixture, DeeplyNestedAuthReplyIsRefusedWithOneLine) {
    http().respond(AUTH, deepReply(140000));
    start();
    ticks(3);
    EXPECT_EQ(Tavimo::state().client.getAuthLoaded, 1);
    EXPECT_FALSE(Tavimo::state().client.banner_id.has_value());
    EXPECT_FALSE(Tavimo::state().client.dataNextLoaded.has_value());
    const std::string line = "[Tavimo] getAuth: the reply is nested deeper than 256 levels";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1);
}

// Every other reply handler takes the same path, whichever field hides the depth.
TEST_F(PromoFixture, DeeplyNestedRepliesOfEveryRouteAreRefused) {
    start();
    ticks(2);
    const std::vector<std::pair<const char*, void (*)(const platform::HttpResult&)>> handlers = {
        {"campaign", &Tavimo::campaignReply},
        {"more games list", &Tavimo::moreAppsReply},
        {"interstitial impression", &Tavimo::interstitialImpressionReply},
        {"package removed", &Tavimo::packageRemoveReply},
    };
    for (const auto& [name, handler] : handlers) {
        SCOPED_TRACE(name);
        lines.clear();
        handler(okReply(deepReply(140000, "{\"result\":\"ok\",\"games\":[],\"interstitials\":")));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "[Tavimo] the reply is nested deeper than 256 levels"), 1);
    }
    EXPECT_FALSE(Tavimo::state().client.dataNextLoaded.has_value());
    EXPECT_FALSE(Tavimo::state().client.interstitialAds->DATA.has_value());
}
