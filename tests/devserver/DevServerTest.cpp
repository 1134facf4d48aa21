// The devserver as an outside client sees it: each route fetched with libcurl from a server
// started on a free port.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Images.h"
#include "support/DevServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using nlohmann::json;
using testsupport::DevServer;

// Sent as the game key in the promotion requests that are meant to succeed.
const std::string kKey = "5f0c2a9e7d41b38c6a2e90f14d7b3c58";

// The transfer result and the HTTP status are kept apart: a connection dropped before a reply has
// an error in code and 0 in status, while a 500 reply has CURLE_OK and 500.
struct Fetched {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
    std::string contentType;
};

// Sends a GET, or a POST when formBody is not empty. Transport errors are returned in code and not
// checked here, because the fault tests expect them.
Fetched fetch(const std::string& url, const std::string& formBody = "", long timeoutMs = 10000) {
    Fetched f;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Covers the whole transfer, not just the connection, so a reply that is held back ends in
    // CURLE_OPERATION_TIMEDOUT.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The plus turns the lambda into a plain function pointer. curl_easy_setopt is variadic, so a
    // closure object would be passed as it is. The callback must return the number of bytes it was
    // given, or curl aborts the transfer.
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* out) {
            static_cast<std::string*>(out)->append(data, size * n);
            return size * n;
        });
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &f.body);
    // curl keeps the pointer without copying the text, which works because formBody outlives
    // curl_easy_perform. This option also makes curl send the form content type that the click
    // report test looks for.
    if (!formBody.empty()) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, formBody.c_str());
    f.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &f.status);
    char* type = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    // The string belongs to the curl handle and is null when the reply has no content type, so it
    // is copied before the cleanup below.
    if (type) f.contentType = type;
    curl_easy_cleanup(curl);
    return f;
}

// A status other than 200 is reported with the body but does not stop here; if that body is not
// JSON, parse then throws and fails the test. Refusals that come with status 200 pass through for
// the caller to inspect.
json fetchJson(const std::string& url) {
    auto f = fetch(url);
    EXPECT_EQ(f.status, 200) << url << "\n" << f.body;
    return json::parse(f.body);
}

// Reads in binary so that comparisons with served bytes are exact. A file that cannot be opened
// gives an empty string, not an error.
std::string sourceFile(const std::string& relative) {
    std::ifstream in(std::string(PURRWICK_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One server for the whole program: each test resets it, so tests stay quick.
class DevServerTest : public ::testing::Test {
protected:
    // Runs before the first test of the suite, so server() may be used from SetUp on.
    static void SetUpTestSuite() { server_ = std::make_unique<DevServer>(); }
    // Ends the server with the suite instead of leaving it to the destruction of static objects at
    // program exit.
    static void TearDownTestSuite() { server_.reset(); }
    // Tests count requests from zero and change scenarios, faults and promotion settings, so each
    // must start from a reset server to be independent of the order they run in.
    void SetUp() override { server().control("/control/reset"); }

    static DevServer& server() { return *server_; }
    // The base address already ends in a slash, so rest is given without one.
    static std::string consent(const std::string& rest) { return server().consentUrl() + rest; }
    static std::string promo(const std::string& rest) { return server().promoUrl() + rest; }

    static std::unique_ptr<DevServer> server_;
};
// The static member needs this one definition outside the class; it stays null until
// SetUpTestSuite fills it.
std::unique_ptr<DevServer> DevServerTest::server_;

// --- Popup descriptions -------------------------------------------------------------------------

// Top-level "name:{body}" blocks of a text, the way the popup interpreter reads them.
std::vector<std::pair<std::string, std::string>> blocks(const std::string& text) {
    // Nested braces stay untouched in the body, so a caller applies the function again to go one
    // level down. For "g:{a:{x}, b:{y}}" the first call gives g with "a:{x}, b:{y}", and a second
    // call on that body gives a with "x" and b with "y".
    std::vector<std::pair<std::string, std::string>> out;
    int depth = 0;
    std::size_t open = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The depth goes up on each opening brace, but the position is kept only when it was 0,
        // which is where a top-level block starts.
        if (text[i] == '{' && depth++ == 0) open = i;
        if (text[i] == '}' && --depth == 0) {
            std::size_t colon = text.rfind(':', open);
            // The name runs back from the colon to a space, tab or comma. A line break is not
            // among them, so it would become part of the name.
            std::size_t start = text.find_last_of(" \t,", colon);
            start = start == std::string::npos ? 0 : start + 1;
            out.emplace_back(text.substr(start, colon - start), text.substr(open + 1, i - open - 1));
        }
    }
    return out;
}

// Collects what follows each "goto=" up to a semicolon, blank, bracket or quote; duplicates are
// kept. Without such an end, the length passed to substr is larger than the rest and is cut to the
// end of the text.
std::vector<std::string> gotoTargets(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = text.find("goto="); at != std::string::npos; at = text.find("goto=", at + 1)) {
        std::size_t end = text.find_first_of("; \t]'", at + 5);
        out.push_back(text.substr(at + 5, end - at - 5));
    }
    return out;
}

// Quoted items "name:'value'" in text order; the name is read back from the quote as the
// interpreter does, so a name that takes in a line break shows up here.
std::vector<std::pair<std::string, std::string>> quotedItems(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t open = text.find('\''); open != std::string::npos;) {
        std::size_t close = text.find('\'', open + 1);
        // An opening quote without a partner ends the search, so an unpaired quote adds no item.
        if (close == std::string::npos) break;
        std::size_t colon = text.rfind(':', open);
        // The brace is in this set, unlike in blocks(), because the first item of a body follows
        // its "{" directly.
        std::size_t start = text.find_last_of(" \t,{", colon);
        start = start == std::string::npos ? 0 : start + 1;
        out.emplace_back(text.substr(start, colon - start), text.substr(open + 1, close - open - 1));
        // Goes on behind the closing quote; starting at it would take the gap between two items
        // for a value.
        open = text.find('\'', close + 1);
    }
    return out;
}

// The traps of the command language: a list without ";" runs nothing, and the character right
// after a "]" is skipped, so it must be a space.
void expectRunnableCommands(const std::string& list, const std::string& where) {
    // For an empty or blank list find_last_not_of gives npos, and adding 1 makes it 0. The trimmed
    // list is then empty and fails the next check.
    std::string trimmed = list.substr(0, list.find_last_not_of(" \t") + 1);
    EXPECT_TRUE(trimmed.ends_with(";") || trimmed.ends_with("]")) << where << ": " << list;
    for (std::size_t at = list.find(']'); at != std::string::npos; at = list.find(']', at + 1)) {
        // A bracket that closes the list has no character after it to lose.
        EXPECT_TRUE(at + 1 == list.size() || list[at + 1] == ' ') << where << ": " << list;
    }
}

TEST_F(DevServerTest, SettingsRequestAnswersTheChosenScenarioAndEveryPopupItNamesExists) {
    // The kinds are the part of an element's name before its first underscore, so "agebtns9_x"
    // would count as "agebtns9".
    const std::set<std::string> kinds = {"ctrl",   "pic",    "vec",      "txt",      "btn",
                                         "scroll", "prtask", "agebtns9", "agebtns20"};
    for (const std::string name : {"first-start", "returning", "refuses-ads", "under-age", "defaults"}) {
        SCOPED_TRACE(name);
        server().setScenario(name);
        auto f = fetch(consent("consent.php?&application_id=none&os=LNX"));
        ASSERT_EQ(f.status, 200);
        EXPECT_EQ(f.body, sourceFile("tools/devserver/data/consent/" + name + ".txt"));
        // With an odd number of quotes, quotedItems() would pair the wrong ones from there on.
        EXPECT_EQ(std::count(f.body.begin(), f.body.end(), '\'') % 2, 0) << "unpaired quote";

        std::size_t group = f.body.find("popup_group");
        if (name == "defaults") {
            // This scenario has no popups, so its whole text is compared and the checks on popups
            // are skipped.
            EXPECT_EQ(f.body,
                      "btnMainConsent.scaleX:'0', onStart:' int_callback=0; int_iba=1; int_age=null; "
                      "str_country=null; int_agree=null; int_coppa=0; int_coppa_eu=0; int_parental_check=0; "
                      "goto=game;'");
            EXPECT_EQ(group, std::string::npos);
            continue;
        }
        ASSERT_NE(group, std::string::npos);
        // The inner call unwraps the popup_group block and the outer one splits its body into
        // popups. at(0) throws if the group has no complete block, which also fails the test.
        auto popups = blocks(blocks(f.body.substr(group)).at(0).second);
        std::set<std::string> names;
        for (const auto& [popup, body] : popups) {
            names.insert(popup);
            for (const auto& [element, props] : blocks(body)) {
                EXPECT_TRUE(kinds.count(element.substr(0, element.find('_')))) << popup << "." << element;
            }
        }
        // Searches the whole description, so items outside the popups, such as onStart, are
        // checked too.
        for (const auto& [item, value] : quotedItems(f.body)) {
            EXPECT_EQ(item.find('\n'), std::string::npos) << "a name takes in a line break: " << item;
            if (item == "onStart" || item == "onPress" || item == "onEf") expectRunnableCommands(value, item);
            if (std::size_t link = value.find("onPress=["); link != std::string::npos) {
                // "onPress=[" is 9 characters long. The list between the brackets is cut out and
                // held to the same rules as a button's own commands.
                expectRunnableCommands(value.substr(link + 9, value.find(']', link) - link - 9), "link");
            }
        }
        // The consent button opens this popup, and every description shows the button.
        EXPECT_TRUE(names.count("popup_parents_flag"));
        // A target must be one of the two fixed words or a popup named in this same description;
        // otherwise the command would lead nowhere.
        for (const auto& target : gotoTargets(f.body)) {
            EXPECT_TRUE(target == "game" || target == "privacy" || names.count(target)) << "goto=" << target;
        }
    }
}

TEST_F(DevServerTest, FirstStartUsesEveryElementKindAndEveryCommand) {
    // Reads the data file directly; the scenario test above checks that the server hands out the
    // same bytes.
    const std::string d = sourceFile("tools/devserver/data/consent/first-start.txt");
    // The leading space in pieces like " txt_" ties the match to the start of a name, so the same
    // letters inside a longer word do not count.
    for (const std::string piece : {" ctrl_",     " pic_",         " vec_",       " txt_",       " btn_",
                                    " scroll_",   " prtask_",      " agebtns9_",  " agebtns20_", "save=",
                                    "goto=game;", "goto=privacy;", "goto=popup_", "tr=",         "btnMainConsent=",
                                    " == ",       " != ",          " >= ",        " <= ",        " > ",
                                    " < ",        "str_",          "cmd_",        "onStart:",    "onPress:",
                                    "onEf:",      "frameS",        "frameP",      "this.",       "<a ",
                                    "=true;",     "=false;",       "null"}) {
        EXPECT_NE(d.find(piece), std::string::npos) << piece;
    }
}

TEST_F(DevServerTest, ScenarioPickedByFlagAndUnknownOnesRefused) {
    // A second server, since the scenario is chosen at start here and the shared one is already
    // running.
    DevServer other({"--scenario", "under-age", "--quiet"});
    auto f = fetch(other.consentUrl() + "consent.php?&application_id=x&os=LNX");
    EXPECT_NE(f.body.find("int_coppa_eu=1;"), std::string::npos);
    // The running server refuses an unknown name with a status; given at start, the same name
    // makes the constructor throw.
    EXPECT_EQ(server().get("/control/scenario?name=nobody").status, 400);
    EXPECT_THROW(DevServer({"--scenario", "nobody"}), std::runtime_error);
}

TEST_F(DevServerTest, TestsCanServeADescriptionOfTheirOwn) {
    const std::string text = "onStart:' int_agree=1; goto=game;'";
    server().setDescription(text);
    EXPECT_EQ(fetch(consent("consent.php?&application_id=x&os=LNX")).body, text);
    // Choosing a scenario has to replace the test's own description, not be hidden behind it.
    server().setScenario("returning");
    EXPECT_NE(fetch(consent("consent.php?&application_id=x&os=LNX")).body, text);
}

TEST_F(DevServerTest, CallbackIsRecordedByteForByteWithItsValuesInOrder) {
    // The order of the values matters: the target and query are compared as whole strings, and
    // keys() must list them as sent. "int_age=null" must come back as the text "null".
    const std::string query = "int_callback=1&str_country=DE&int_iba=0&int_age=null&int_agree=1";
    auto f = fetch(consent("consent.php?" + query));
    EXPECT_EQ(f.status, 200);
    EXPECT_EQ(f.body, "ok");
    EXPECT_EQ(fetch(consent("consent.php")).status, 200);  // an empty map sends no "?"

    auto record = server().requests();
    // Stops the test on a wrong count, because both entries are indexed below.
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[0].method, "GET");
    EXPECT_EQ(record[0].target, "/consent/consent.php?" + query);
    EXPECT_EQ(record[0].query, query);
    EXPECT_EQ(record[0].route, "consent.php");
    EXPECT_EQ(record[0].keys(),
              (std::vector<std::string>{"int_callback", "str_country", "int_iba", "int_age", "int_agree"}));
    EXPECT_EQ(record[0].param("int_age"), "null");
    // Tells a request without "?" from one whose query is merely empty.
    EXPECT_FALSE(record[1].hasQuery);
    EXPECT_EQ(record[1].target, "/consent/consent.php");
    // A value without a type prefix is no global value.
    EXPECT_EQ(fetch(consent("consent.php?age=5")).status, 400);
}

TEST_F(DevServerTest, PrivacyTextIsAPageLongerThanTheMinimum) {
    auto f = fetch(consent("privacy.mobile.html"));
    ASSERT_EQ(f.status, 200);
    // rfind with position 0 tests for a prefix, so a charset after the type is allowed.
    EXPECT_EQ(f.contentType.rfind("text/html", 0), 0u);
    std::size_t open = f.body.find("<body>"), close = f.body.find("</body>");
    ASSERT_NE(open, std::string::npos);
    ASSERT_NE(close, std::string::npos);
    // The distance starts at the opening tag and includes markup, so it is an upper bound on the
    // visible text.
    EXPECT_GT(close - open, 3000u);
}

TEST_F(DevServerTest, CookieNoticeAnswersItsFiveFieldsAndCanBeSwitchedOff) {
    json j = fetchJson(consent("cookie.privacy.php"));
    EXPECT_EQ(j.at("ans"), true);
    for (const char* field : {"text_msg", "learn_more_msg", "learn_more_link", "okay_button_msg"}) {
        EXPECT_TRUE(j.at(field).is_string()) << field;
    }
    // The link must lead back to this server's own privacy page, so following it needs no outside
    // host.
    EXPECT_EQ(j.at("learn_more_link"), consent("privacy.mobile.html"));
    server().setCookieBar(false);
    EXPECT_EQ(fetchJson(consent("cookie.privacy.php")).at("ans"), false);
}

// --- Promotion ----------------------------------------------------------------------------------

std::string authQuery(const std::string& key, const std::string& udid, const std::string& installed = "null") {
    return "index.php?r=getAuth/index&key=" + key + "&install=true&udid=" + udid +
           "&instantiate=true&installed_games=" + installed + "&age=-1";
}

TEST_F(DevServerTest, AuthReplyCarriesEverySetAndAStableMasterIdPerDevice) {
    json j = fetchJson(promo(authQuery(kKey, "dev-1")));
    EXPECT_EQ(j.at("success"), true);
    EXPECT_GT(j.at("master_id").get<int>(), 0);
    EXPECT_EQ(j.at("banner_version"), 2);
    EXPECT_EQ(j.at("banner_align"), 0);
    for (const char* field : {"image_h", "image_v"}) EXPECT_TRUE(j.at(field).is_string());
    const json& banners = j.at("banners");
    ASSERT_GT(banners.at("total").get<int>(), 0);
    // The count is sent beside the list, so the two must agree.
    EXPECT_EQ(banners.at("total"), banners.at("games").size());
    for (const char* field : {"game_id", "campaign_id", "icon", "market_url", "name"}) {
        EXPECT_TRUE(banners.at("games").at(0).contains(field)) << field;
    }
    const json& more = j.at("moreapps");
    ASSERT_GE(more.at("total").get<int>(), 9);  // enough to scroll
    for (const char* field :
         {"campaign_id", "id_game", "title", "icon_url", "icon_last_update", "market_url", "featured", "priority"}) {
        EXPECT_TRUE(more.at("games").at(0).contains(field)) << field;
    }
    const json& inter = j.at("interstitials");
    ASSERT_EQ(inter.at("games").size(), 1u);
    // Two creatives at least, so there is something to switch between.
    EXPECT_GE(inter.at("games").at(0).at("creative_set").size(), 2u);
    EXPECT_TRUE(inter.at("frame_template").contains("fill_width"));

    // The same udid must get its id again and a different one must not share it.
    EXPECT_EQ(fetchJson(promo(authQuery(kKey, "dev-1"))).at("master_id"), j.at("master_id"));
    EXPECT_NE(fetchJson(promo(authQuery(kKey, "dev-2"))).at("master_id"), j.at("master_id"));
}

TEST_F(DevServerTest, WrongGameKeyIsRefusedOnEveryKeyedRoute) {
    const std::string bad = "00000000000000000000000000000000";
    // Covers the four kinds of request that carry the key: auth, both lists and the interstitial
    // report.
    for (const std::string& url :
         {promo(authQuery(bad, "dev-1")),
          promo("index.php?r=campaign/viewMoreapps&key=" + bad + "&installed_games=null&age=-1"),
          promo("index.php?r=campaign/view&key=" + bad + "&installed_games=null&age=-1"),
          promo("index.php?r=sendData/interstitialImpression&id_campaign=7&master_id=0&interstitial_creative_id=501"
                "&game_id=31&key=" +
                bad + "&device_id=null&age=-1")}) {
        json j = fetchJson(url);
        // The refusal is in the body, while the status stays 200 as fetchJson() expects. No game
        // list may come along with it.
        EXPECT_EQ(j.at("success"), false) << url;
        EXPECT_FALSE(j.contains("games")) << url;
    }
}

TEST_F(DevServerTest, ListsLeaveOutInstalledGamesAndFollowTheControlRoute) {
    json all = fetchJson(promo("index.php?r=campaign/viewMoreapps&key=" + kKey + "&installed_games=null&age=-1"));
    // Two ids are given but the total drops by one, so just one of them stands for a listed game.
    // The changed first entry shows it was the one at the top.
    json fewer = fetchJson(promo("index.php?r=campaign/viewMoreapps&key=" + kKey +
                                 "&installed_games=a1c3e5f7091b2d4f6a8c0e2f4b6d8a01," + kKey + "&age=-1"));
    EXPECT_EQ(fewer.at("total").get<int>(), all.at("total").get<int>() - 1);
    EXPECT_NE(fewer.at("games").at(0).at("id_game"), all.at("games").at(0).at("id_game"));

    json first = fetchJson(promo("index.php?r=campaign/view&key=" + kKey + "&installed_games=null&age=-1"));
    json second = fetchJson(promo("index.php?r=campaign/view&key=" + kKey + "&installed_games=null&age=-1"));
    EXPECT_TRUE(first.contains("games"));
    EXPECT_NE(first.at("games").at(0), second.at("games").at(0));  // each show gets the next set

    // Other tests expect the usual values, such as banner_version 2, so this relies on the reset
    // in SetUp to undo it.
    server().control("/control/promo?banner_version=1&banner_align=-1&more_games=0");
    json j = fetchJson(promo(authQuery(kKey, "dev-1")));
    EXPECT_EQ(j.at("banner_version"), 1);
    EXPECT_EQ(j.at("banner_align"), -1);
    // The moreapps section must still be present with a total of 0; at() would throw if it were
    // left out.
    EXPECT_EQ(j.at("moreapps").at("total"), 0);
}

TEST_F(DevServerTest, EveryReportRouteTakesItsKeysAndMethod) {
    // One report request and its expected status. The refusals cover a missing key, keys in the
    // wrong order, the wrong method and an unknown route.
    struct Case {
        std::string query;
        std::string form;  // a POST when set
        long status;
    };
    const std::vector<Case> cases = {
        {"r=sendData/moreappsClick&id_campaign=7&game_id=31&master_id=1001&device_id=d", "", 200},
        {"r=sendData/moreappsImpression&id_campaigns=7_31,7_32&master_id=1001&device_id=d", "", 200},
        {"r=sendData/interstitialClick&id_campaign=7&master_id=0&interstitial_creative_id=501&game_id=31&key=" + kKey +
             "&device_id=null",
         "", 200},
        {"r=sendData/impression&id_campaigns=7_31,7_32,8_33&master_id=0&device_id=null", "", 200},
        {"r=sendData/impression&id_campaign=7&master_id=0&device_id=null&game_id=31", "", 200},
        {"r=sendData/click", "id_game=31&device_id=d&creative_id=7&master_id=1001", 200},
        {"r=sendData/packageRemove&package_id=com.example.game", "", 200},
        {"r=sendData/moreappsClick&id_campaign=7&game_id=31&device_id=d", "", 400},         // no master_id
        {"r=sendData/impression&master_id=0&id_campaigns=7_31&device_id=null", "", 400},    // out of order
        {"r=sendData/click&id_game=31&device_id=d&creative_id=7&master_id=1001", "", 405},  // a GET
        {"r=sendData/nothing", "", 404},
    };
    for (const auto& c : cases) {
        auto f = fetch(promo("index.php?" + c.query), c.form);
        EXPECT_EQ(f.status, c.status) << c.query << "\n" << f.body;
        // A refused report need not have a JSON body, so it is parsed for accepted ones alone.
        if (c.status == 200) {
            EXPECT_EQ(json::parse(f.body).at("result"), "ok") << c.query;
        }
    }
    auto clicks = server().requests("sendData/click");
    // Refused requests are recorded too: the accepted POST comes first and the GET answered with
    // 405 second. Reports like moreappsClick belong to other routes and are not counted.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].method, "POST");
    EXPECT_EQ(clicks[0].body, "id_game=31&device_id=d&creative_id=7&master_id=1001");
    EXPECT_EQ(clicks[0].contentType, "application/x-www-form-urlencoded");
}

TEST_F(DevServerTest, InterstitialImpressionHandsOutTheNextSet) {
    const std::string q =
        "index.php?r=sendData/interstitialImpression&id_campaign=7&master_id=0"
        "&interstitial_creative_id=501&game_id=31&key=" +
        kKey + "&device_id=null&age=-1";
    // The two fetches run in this order, one report after the other, and the second reply must
    // offer a different game than the first.
    json a = fetchJson(promo(q)), b = fetchJson(promo(q));
    EXPECT_EQ(a.at("result"), "ok");
    ASSERT_EQ(a.at("interstitials").at("games").size(), 1u);
    EXPECT_NE(a.at("interstitials").at("games").at(0).at("game_id"),
              b.at("interstitials").at("games").at(0).at("game_id"));
}

TEST_F(DevServerTest, EveryPictureTheRepliesNameIsARealPicture) {
    json j = fetchJson(promo(authQuery(kKey, "dev-1")));
    // Some fields hold bare file names that need the uploads path in front, others hold complete
    // addresses that are fetched as they are.
    std::vector<std::string> urls = {
        promo("images/uploads/" + j.at("image_h").get<std::string>()),
        promo("images/uploads/" + j.at("image_v").get<std::string>()),
        promo("images/uploads/" + j.at("banners").at("games").at(0).at("icon").get<std::string>()),
        j.at("moreapps").at("games").at(0).at("icon_url")};
    const json& inter = j.at("interstitials");
    for (const auto& c : inter.at("games").at(0).at("creative_set")) urls.push_back(c.at("creative_url"));
    for (const auto& u : inter.at("frame_template").at("pic_frame")) urls.push_back(u);
    for (const auto& u : inter.at("frame_template").at("pic_btn_close")) urls.push_back(u);
    for (const auto& url : urls) {
        auto f = fetch(url);
        ASSERT_EQ(f.status, 200) << url;
        const bool png = url.ends_with(".png");
        // The type must follow the file extension; decoding below then shows that the content is a
        // picture as well.
        EXPECT_EQ(f.contentType, png ? "image/png" : "image/jpeg") << url;
        auto image = platform::decodeImage({reinterpret_cast<const std::uint8_t*>(f.body.data()), f.body.size()});
        ASSERT_TRUE(image.ok()) << url << ": " << image.error();
        // Rules out tiny placeholder pictures, which would decode without trouble.
        EXPECT_GT(image->width, 50) << url;
    }
    auto bg = platform::decodeImage(
        {reinterpret_cast<const std::uint8_t*>(fetch(urls[0]).body.data()), fetch(urls[0]).body.size()});
    // Size of the first picture in the list, the one named by image_h.
    EXPECT_EQ(bg->width, 780);
    EXPECT_EQ(bg->height, 300);
    EXPECT_EQ(fetch(promo("images/uploads/nothing.png")).status, 404);
    EXPECT_EQ(fetch(promo("images/uploads/../../etc/passwd")).status, 404);
}

// --- Record and faults --------------------------------------------------------------------------

TEST_F(DevServerTest, RecordReadsTheSameThroughTheControlRouteAndTheFile) {
    fetch(consent("consent.php?&application_id=none&os=LNX"));
    fetch(promo("index.php?r=campaign/view&key=" + kKey + "&installed_games=null&age=-1"));
    EXPECT_EQ(server().get("/control/status").status, 200);  // control requests stay out of the record
    auto record = server().requests();
    ASSERT_EQ(record.size(), 2u);
    // The query is kept as sent, with its leading "&", while keys() leaves out the empty piece
    // before it.
    EXPECT_EQ(record[0].query, "&application_id=none&os=LNX");
    EXPECT_EQ(record[0].keys(), (std::vector<std::string>{"application_id", "os"}));
    EXPECT_EQ(record[1].route, "campaign/view");
    // Given a sequence number, requests() returns the entries after it, here the second of the
    // two.
    EXPECT_EQ(server().requests(record[0].seq).size(), 1u);

    std::ifstream file(server().recordFile());
    std::vector<testsupport::DevRequest> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(DevServer::fromJson(json::parse(line)));
    // The file may hold lines from before this test, so its last two are compared instead of its
    // first two.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].target, record[0].target);
    EXPECT_EQ(lines.back().target, record[1].target);
}

TEST_F(DevServerTest, FaultsArmedOnARouteHitItAndThenStop) {
    const std::string url = promo(authQuery(kKey, "dev-1"));
    // The last argument is how many requests the fault hits: the first fetch fails and the next is
    // normal again. Each single fault below is used up by one fetch, so they do not mix.
    server().addFault("getAuth/index", "500", 1);
    EXPECT_EQ(fetch(url).status, 500);
    EXPECT_EQ(fetch(url).status, 200);

    server().addFault("getAuth/index", "close", 1);
    // The connection ends before any reply byte, which curl reports apart from an HTTP error.
    EXPECT_EQ(fetch(url).code, CURLE_GOT_NOTHING);

    server().addFault("getAuth/index", "malformed", 1);
    auto malformed = fetch(url);
    // The status looks fine on purpose, so a client finds the damage only when it parses the body.
    EXPECT_EQ(malformed.status, 200);
    EXPECT_FALSE(json::accept(malformed.body));

    server().addFault("getAuth/index", "oversized", 1);
    auto big = fetch(url);
    EXPECT_EQ(big.status, 200);
    // 8 << 20 is 8388608 bytes, and the body must be larger than that.
    EXPECT_GT(big.body.size(), std::size_t{8} << 20);

    // The reply is held for 3000 ms and the client gives up after 300, so the timeout does not
    // depend on close timing.
    server().addFault("getAuth/index", "slow", 1, 3000);
    EXPECT_EQ(fetch(url, "", 300).code, CURLE_OPERATION_TIMEDOUT);

    // Without a count the fault stays until it is cleared, and the "*" lets it hit both pictures.
    server().addFault("images/uploads/*", "500");
    EXPECT_EQ(fetch(promo("images/uploads/bg_h.jpg")).status, 500);
    EXPECT_EQ(fetch(promo("images/uploads/bg_v.jpg")).status, 500);
    server().clearFaults();
    EXPECT_EQ(fetch(promo("images/uploads/bg_v.jpg")).status, 200);
    EXPECT_EQ(fetch(url).status, 200);
}

// These addresses fail by themselves, without a fault being armed first, and take their size or
// delay from the query.
TEST_F(DevServerTest, FaultRoutesFailTheWayTheyAreNamed) {
    EXPECT_EQ(fetch(server().baseUrl() + "fault/500").status, 500);
    EXPECT_EQ(fetch(server().baseUrl() + "fault/close").code, CURLE_GOT_NOTHING);
    EXPECT_FALSE(json::accept(fetch(server().baseUrl() + "fault/malformed").body));
    EXPECT_EQ(fetch(server().baseUrl() + "fault/oversized?bytes=100000").body.size(), 100000u);
    EXPECT_EQ(fetch(server().baseUrl() + "fault/slow?delay_ms=2000", "", 200).code, CURLE_OPERATION_TIMEDOUT);
    // A delay well inside the client's time limit must end in a normal reply, so "slow" means
    // late, not lost.
    EXPECT_EQ(fetch(server().baseUrl() + "fault/slow?delay_ms=10").status, 200);
}

TEST_F(DevServerTest, FaultGivenOnTheCommandLine) {
    // The flag takes route=kind. The fault must stay on that route, which is why the cookie notice
    // is fetched too.
    DevServer other({"--fault", "consent.php=500", "--quiet"});
    EXPECT_EQ(fetch(other.consentUrl() + "consent.php?&application_id=x&os=LNX").status, 500);
    EXPECT_EQ(fetch(other.consentUrl() + "cookie.privacy.php").status, 200);
    // An unknown kind has to stop the server from starting rather than be ignored.
    EXPECT_THROW(DevServer({"--fault", "consent.php=explode"}), std::runtime_error);
}

}  // namespace

namespace {

// Sixty clients that open a connection, send half a request and stall: the control routes still
// answer at once, and every stalled connection is closed once its time is up. The record keeps
// only the newest requests and counts the rest.
TEST(DevServerLimits, SlowClientsAreTimedOutAndTheRecordIsBounded) {
    // A server of its own, because both limits are given at start: 300 ms for a client and 5
    // entries for the record.
    DevServer server({"--client-timeout-ms", "300", "--record-limit", "5"});
    std::vector<int> stalled;
    for (int i = 0; i < 60; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        // Port and address go into the structure in network byte order.
        addr.sin_port = htons(static_cast<std::uint16_t>(server.port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        // The header promises 100 body bytes and two are sent, so the server is left waiting for
        // 98 more.
        const std::string half = "POST /consent/consent.php HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nab";
        // MSG_NOSIGNAL turns a connection closed by the server into an error return; otherwise
        // SIGPIPE could end the whole test program.
        ASSERT_EQ(::send(fd, half.data(), half.size(), MSG_NOSIGNAL), static_cast<ssize_t>(half.size()));
        stalled.push_back(fd);
    }
    // Handling the stalled clients one after another would take 60 times 300 ms, or 18 seconds, so
    // an answer within 2 seconds shows that they do not block others.
    const auto status = fetch(server.baseUrl() + "control/status", "", 2000);
    EXPECT_EQ(status.code, CURLE_OK);
    EXPECT_EQ(status.status, 200);
    for (int fd : stalled) {
        // Limits each recv to 10 seconds, so a connection that the server leaves open becomes a
        // failed check instead of a test that hangs.
        timeval wait{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char c = 0;
        const ssize_t n = ::recv(fd, &c, 1, 0);
        // 0 is an orderly close and ECONNRESET an abrupt one; both count as closed. Running into
        // the receive timeout gives -1 with another errno and fails.
        EXPECT_TRUE(n == 0 || (n < 0 && errno == ECONNRESET)) << "still open: " << n;
        ::close(fd);
    }

    // Getting a reply is what matters here, not its status, since "n" has no type prefix and such
    // values are refused.
    for (int i = 1; i <= 8; ++i) EXPECT_NE(server.get("/consent/consent.php?n=" + std::to_string(i)).status, 0);
    const auto kept = server.requests();
    ASSERT_EQ(kept.size(), 5u);
    // Of the requests 1 to 8 the five newest stay, 4 to 8, with the oldest in front.
    EXPECT_EQ(kept.front().param("n"), "4");
    EXPECT_EQ(kept.back().param("n"), "8");
    // 8 requests minus the 5 kept. The stalled clients never completed a request and must not be
    // counted.
    EXPECT_EQ(json::parse(server.get("/control/status").body)["dropped"], 3);
}

}  // namespace
