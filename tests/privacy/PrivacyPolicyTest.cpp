/*
 * Runs the consent flow against fake HTTP, storage and files: start-up, the server's description,
 * the time-out, saved answers, the callback request, the privacy page and the cookie bar. Replies
 * are scripted with respond() before the request goes out and take effect in later ticks, when the
 * fixture polls the services. start() makes the two policy callbacks count into closed and loaded,
 * and the tests then compare these counters, the requested URLs, the store and the log. Tests that
 * need no start-up use the interpreter or PrivacyPolicy alone.
 */
#include <fstream>
#include <sstream>

#include "PrivacyFixture.h"
#include "privacy/LengthPrefixedText.h"
#include "privacy/PrivacyBottomBar.h"
#include "privacy/PrivacyHtml.h"
#include "support/FreshRun.h"

namespace {

// A file that cannot be opened gives an empty string and no error, so a caller notices it only
// through its own checks.
std::string readText(const char* path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string BASE = "http://127.0.0.1:47100/consent/";
// Must equal the request character for character, as replies are scripted by URL.
const std::string SETTINGS = BASE + "consent.php?&application_id=com.purrwick.nursery&os=LNX";
// It has no start commands, so nothing but the popup can come of it; the tests look for txt_title
// to tell whether it is showing.
const char* const AGE_GATE =
    "popup_group:{ popup_age:{ txt_title:{ text:'How old are you?' }, agebtns9_1:{ y:'40' } } }";

class Policy : public PrivacyFixture {
protected:
    // The callbacks are in place before init(), so that nothing it sets off is missed.
    void start() {
        root = std::make_shared<rt::MovieClip>();
        runtime.stage().addChild(root);
        auto& policy = PrivacyPolicy::INS();
        policy.allFormsClosedFun = [this] { ++closed; };
        policy.severStringLoaded = [this] { ++loaded; };
        policy.init(root, 1280, 768);
    }
    // The settings request and the callback share consent.php; only the settings request carries
    // application_id, which tells them apart.
    [[nodiscard]] std::vector<std::string> callbacks() {
        std::vector<std::string> out;
        for (const auto& u : http().urls())
            if (u.find("consent.php") != std::string::npos && u.find("application_id") == std::string::npos)
                out.push_back(u);
        return out;
    }
    std::shared_ptr<rt::MovieClip> root;
    int closed = 0;
    int loaded = 0;
};

TEST_F(Policy, FirstStartWithoutNetwork) {
    // Selects the defaults with int_iba 1 and int_coppa 0; the next test leaves it unset and gets
    // the opposite values.
    services->settings.classic = true;
    start();
    ticks(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(loaded, 0);
    auto& policy = PrivacyPolicy::INS();
    EXPECT_EQ(policy.getGlobalValue("int_iba"), GlobalValue{std::int32_t{1}});
    EXPECT_EQ(policy.getGlobalValue("int_coppa"), GlobalValue{std::int32_t{0}});
    EXPECT_EQ(policy.getGlobalValue("int_coppa_eu"), GlobalValue{std::int32_t{0}});
    EXPECT_FALSE(hasValue(policy.getGlobalValue("int_agree")));
    EXPECT_FALSE(hasValue(policy.getGlobalValue("int_age")));
    EXPECT_EQ(policy.btnMainConsent()->scaleX(), 0);
    EXPECT_TRUE(logged("\t!!!!\tERROR [PrivacyPolice] loadPopupData: " + SETTINGS));
    auto sent = callbacks();
    ASSERT_EQ(sent.size(), 1u);
    // Variables without a value are sent as the word null and not left out.
    EXPECT_EQ(sent[0], BASE +
                           "consent.php?int_callback=0&int_iba=1&int_age=null&str_country=null&int_agree=null&"
                           "int_coppa=0&int_coppa_eu=0&int_parental_check=0");
    // More ticks show that the flow reports its end once and does not repeat it.
    ticks(10);
    EXPECT_EQ(closed, 1);
}

TEST_F(Policy, FirstStartWithoutNetworkKeepsAdvertsUnpersonalisedAndChildDirected) {
    start();
    ticks(2);
    EXPECT_EQ(closed, 1);
    auto& policy = PrivacyPolicy::INS();
    EXPECT_EQ(policy.getGlobalValue("int_iba"), GlobalValue{std::int32_t{0}});
    EXPECT_EQ(policy.getGlobalValue("int_coppa"), GlobalValue{std::int32_t{1}});
    EXPECT_FALSE(hasValue(policy.getGlobalValue("int_agree")));
    auto sent = callbacks();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("int_iba=0&"), std::string::npos) << sent[0];
}

TEST_F(Policy, SlowServerGetsTheDefaultsAtTick151AndItsLateReplyChangesNothing) {
    // Requests nobody scripted now stay open, neither answered nor failed, so only the time-out
    // can end the wait.
    http().holdUnscripted(true);
    start();
    ticks(150);
    EXPECT_EQ(closed, 0);
    ticks(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(count("[PrivacyPolicy] loadDefaultGlobVar()"), 1);
    // Every open request gets the same popup description, so the settings request is answered
    // whichever id it has. The defaults are already in force, and neither the loaded callback nor
    // the popup may follow.
    for (auto id : http().heldIds()) {
        platform::HttpResult reply;
        reply.ok = true;
        reply.status = 200;
        reply.body = AGE_GATE;
        http().complete(id, reply);
    }
    ticks(2);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(PrivacyPolicy::INS().ctrl()->element("txt_title"));
    EXPECT_EQ(closed, 1);
}

TEST_F(Policy, ServerDescriptionShowsTheFirstPopup) {
    http().respond(SETTINGS, AGE_GATE);
    start();
    ticks(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(closed, 0);
    auto ctrl = PrivacyPolicy::INS().ctrl();
    EXPECT_TRUE(ctrl->element("txt_title"));
    EXPECT_EQ(ctrl->parent(), root.get());
    // Half of the 1280 given to init(): the controller sits in the middle of the stage.
    EXPECT_EQ(ctrl->x(), 640);
    // Well past the 151 ticks at which the defaults would otherwise step in.
    ticks(200);
    EXPECT_EQ(closed, 0) << "a description in force ends the time-out";
}

TEST_F(Policy, StoredAgreementSendsNoSettingsRequest) {
    // The store is filled before start(), because a controller that loads its saved state reads it
    // while it is being made.
    auto& store = platform::fakeStore(*services);
    store.set("tavEU", "defaultSettingsData", "onStart:' int_coppa=1; '");
    // Answers are saved as an array of name and value pairs, here
    // [["int_agree",1],["int_btn_consent",1]].
    store.set("tavEU", "level", nlohmann::json::array({{"int_agree", 1}, {"int_btn_consent", 1}}));
    start();
    ticks(3);
    EXPECT_TRUE(logged("[ccccccccccccccccccccc LOADPOPUPSETTINGS]:"));
    for (const auto& u : http().urls()) EXPECT_EQ(u.find("application_id"), std::string::npos) << u;
    // The value comes from the start commands of the stored description, which shows that it was
    // run without asking the server.
    EXPECT_EQ(PrivacyPolicy::INS().getGlobalValue("int_coppa"), GlobalValue{std::int32_t{1}});
    EXPECT_EQ(PrivacyPolicy::INS().btnMainConsent()->scaleX(), 1);
}

TEST_F(Policy, CallbackRequestRules) {
    auto ctrl = interpreter();
    ctrl->setVal("int_callback", std::int32_t{0});
    ctrl->makeCallbackToServer();
    EXPECT_TRUE(callbacks().empty()) << "int_callback 0 sends nothing";
    ctrl->setVal("int_from_menu", std::int32_t{1});
    ctrl->setVal("int_age", GlobalValue{});
    ctrl->setVal("str_country", std::string("A B&C"));
    // Names follow the order in which they were first set, an empty value becomes null, and
    // int_from_menu is left out. The space and the & are escaped, as a bare & would end the value
    // and begin a new parameter.
    EXPECT_EQ(ctrl->callbackPath(), "consent.php?int_callback=0&int_age=null&str_country=A%20B%26C");
    ctrl->setVal("int_callback", std::int32_t{1});
    // The star matches any query, and an empty body still counts as a success.
    http().respond(BASE + "consent.php?*", "");
    ctrl->makeCallbackToServer();
    ticks(1);
    EXPECT_EQ(callbacks().size(), 1u);
    EXPECT_EQ(ctrl->getVal("int_callback"), GlobalValue{std::int32_t{0}}) << "success clears the flag";
    EXPECT_TRUE(platform::fakeStore(*services).get("tavEU", "level"));
    // Without variables not even the question mark is added.
    EXPECT_EQ(CtrlEU(false).callbackPath(), "consent.php");
}

// Returns a page somewhat longer than n, since the links are added after the filler has reached
// that size. It carries a script, a normal link and a javascript: link, to show what cleaning
// drops and what it keeps.
std::string longPage(std::size_t n) {
    std::string body = "<html><head><title>x</title><script>steal()</script></head><body><h1>Privacy</h1><p>";
    while (body.size() < n) body += "We keep your data safe. ";
    body += "<a href=\"https://example.org/more\">More</a><a href=\"javascript:bad()\">Bad</a></p></body></html>";
    return body;
}

TEST_F(Policy, PrivacyTextDisplayAndCache) {
    auto& policy = PrivacyPolicy::INS();
    auto tf = policy.txt();
    ASSERT_TRUE(tf);
    EXPECT_EQ(tf->text(), PrivacyPolicy::TXT_PLEASE_CONNECT);
    // A text this short is not accepted as a page, so the message asking for a connection stays;
    // the page of just over 4000 characters below is shown.
    policy.updText(std::string(2999, 'a'));
    EXPECT_EQ(tf->text(), PrivacyPolicy::TXT_PLEASE_CONNECT);
    policy.updText(longPage(4000));
    EXPECT_EQ(tf->text().find("steal"), std::string::npos) << "scripts are no text";
    EXPECT_NE(tf->text().find("We keep your data safe."), std::string::npos);
    EXPECT_EQ(tf->htmlText().find("javascript"), std::string::npos);
    EXPECT_NE(tf->htmlText().find("https://example.org/more"), std::string::npos);
    EXPECT_EQ(tf->y(), -340);
    EXPECT_LT(policy.txtYm(), 0);
    auto cached = ptx::readPrivate(*services->files, "privacyPolicyHolvane/privacypolicy.ptx");
    ASSERT_TRUE(cached);
    // The cache holds the cleaned markup as displayed, not the page as it was passed in.
    EXPECT_EQ(*cached, tf->htmlText());
    policy.updText(longPage(70000));
    EXPECT_TRUE(logged("too long to cache"));
    // The page that is too long does not touch the file: the earlier copy stays whole and is not
    // replaced by a cut one.
    EXPECT_EQ(*ptx::readPrivate(*services->files, "privacyPolicyHolvane/privacypolicy.ptx"), *cached);
}

TEST_F(Policy, PrivacyTextRetriesFiveTimes) {
    (void)PrivacyPolicy::INS();
    // Creating the policy has already sent the first request, without init() or a popup.
    auto requests = [&] {
        int n = 0;
        for (const auto& u : http().urls()) n += u == BASE + "privacy.mobile.html";
        return n;
    };
    EXPECT_EQ(requests(), 1);
    ticks(240);
    EXPECT_EQ(requests(), 2);
    // Six more periods of 240 ticks would bring the count to 8 if the retries went on; it stops at
    // 6, the first request and five retries.
    ticks(240 * 6);
    EXPECT_EQ(requests(), 6);
    EXPECT_TRUE(logged("[errorPrivacyLoad]:" + BASE + "privacy.mobile.html"));
}

TEST_F(Policy, CookieBarFollowsTheAnswerAndTheStoredAgreement) {
    // The answer carries markup in text_msg on purpose, for the check that the bar displays the
    // tags as plain characters.
    http().respond(
        BASE + "cookie.privacy.php",
        R"({"ans":true,"text_msg":"We use cookies <b>only</b> to count plays.","learn_more_msg":"Read more",)"
        R"("learn_more_link":"http://127.0.0.1:47100/consent/privacy.mobile.html","okay_button_msg":"Fine"})");
    start();
    auto& policy = PrivacyPolicy::INS();
    policy.EUzone(root);
    ticks(1);
    auto bar = policy.bar();
    ASSERT_TRUE(bar->parent());
    EXPECT_EQ(bar->message(), "We use cookies <b>only</b> to count plays.");
    auto msg = bar->getChild<rt::TextField>("txt");
    EXPECT_NE(msg->text().find("We use cookies <b>only</b>"), std::string::npos) << "server text is shown, not parsed";
    bar->pressOk();
    EXPECT_FALSE(bar->parent());
    EXPECT_EQ(*ptx::readPrivate(*services->files, "privacyPolicyHolvane/agree.ptx"), "1");
    // The server still answers that a bar is wanted, so only the stored agreement can keep it away
    // this time.
    policy.EUzone(root);
    ticks(1);
    EXPECT_FALSE(bar->parent()) << "agreed before: no bar";
}

}  // namespace

namespace {
TEST_F(Policy, ServerPrivacyPageIsShown) {
    // Scripted before the first INS(), because creating the policy is what sends the request.
    http().respond(BASE + "privacy.mobile.html",
                   readText(PURRWICK_SOURCE_DIR "/tools/devserver/data/pages/privacy.mobile.html"));
    auto& policy = PrivacyPolicy::INS();
    ticks(1);
    EXPECT_NE(policy.txt()->text(), PrivacyPolicy::TXT_PLEASE_CONNECT);
    EXPECT_NE(policy.txt()->text().find("Privacy Rules of Purrwick Games"), std::string::npos);
}
}  // namespace

namespace {

platform::HttpResult okReply(std::string body) {
    platform::HttpResult r;
    r.ok = true;
    r.status = 200;
    r.body = std::move(body);
    return r;
}

TEST_F(Policy, ReplyWithoutPopupOrSettingsGetsTheDefaults) {
    // Half of the description leaves popup_group without its closing brace, and an unclosed block
    // yields nothing. All three replies are successful as HTTP and fail only by their content.
    const std::string cut = std::string(AGE_GATE).substr(0, std::string(AGE_GATE).size() / 2);
    for (const std::string& reply : {std::string(), cut, std::string("   \n")}) {
        // Each reply needs a policy that has not started yet, hence a fresh run per round. The
        // closed counter belongs to the fixture and not to the run, so it is reset by hand.
        testsupport::FreshRun run{*services};
        closed = 0;
        services->settings.classic = true;  // the defaults that allow personalised adverts
        http().respond(SETTINGS, reply);
        start();
        ticks(2);
        EXPECT_EQ(closed, 1) << "start-up goes on after '" << reply << "'";
        EXPECT_EQ(PrivacyPolicy::INS().getGlobalValue("int_iba"), GlobalValue{std::int32_t{1}});
        EXPECT_FALSE(PrivacyPolicy::INS().ctrl()->showing());
    }
}

TEST_F(Policy, StartCommandsThatEndTheFlowShowNoPopup) {
    // goto=game ends the flow while the start commands run, before the popup that follows in the
    // same text could open.
    http().respond(SETTINGS, std::string("onStart:' int_coppa=1; goto=game; ', ") + AGE_GATE);
    start();
    ticks(2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(PrivacyPolicy::INS().ctrl()->element("txt_title"));
    EXPECT_EQ(count("[PrivacyPolicy] loadDefaultGlobVar()"), 0) << "the server's own settings hold";
    EXPECT_EQ(PrivacyPolicy::INS().getGlobalValue("int_coppa"), GlobalValue{std::int32_t{1}});
}

TEST_F(Policy, LargeDescriptionIsKeptApartFromTheAnswers) {
    auto& store = platform::fakeStore(*services);
    const std::string large = "onStart:' int_agree=1; int_age=40; save=1; ', popup_group:{ p:{ txt_a:{ text:'" +
                              std::string(400 * 1024, 'x') + "' } } }";
    auto ctrl = interpreter(large);
    ticks(1);
    ASSERT_TRUE(store.storedTexts().count("tavEU"));
    // The text alone is 400 KB, so a record below 1 KB cannot contain it: the answers can be
    // rewritten without writing the description again.
    EXPECT_LT(store.storedTexts().at("tavEU").size(), 1024u);
    // Passing true makes the new controller read the stored state in its constructor, as the next
    // start would.
    CtrlEU next(true);
    EXPECT_EQ(next.defaultSettingsData, large) << "the next start reads it back";
    EXPECT_EQ(next.getVal("int_age"), GlobalValue{std::int32_t{40}});
}

TEST_F(Policy, DescriptionPastTheCapIsAFailedLoad) {
    // The popup comes first, then 1200 KB of spaces, then a start command. Had the reply been cut
    // at the cap instead of refused as a whole, the popup at its front would have shown.
    http().respond(SETTINGS, std::string(AGE_GATE) + "," + std::string(1200 * 1024, ' ') + "onStart:' save=1; '");
    start();
    ticks(2);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(logged("bytes is refused"));
    EXPECT_FALSE(PrivacyPolicy::INS().ctrl()->element("txt_title"));
    EXPECT_TRUE(platform::fakeStore(*services).storedTexts().count("tavEU")) << "the answers are written";
}

TEST_F(Policy, ManySavesWriteOncePerTick) {
    auto& store = platform::fakeStore(*services);
    std::string saves;
    for (int i = 0; i < 20000; ++i) saves += "save=1; ";
    // Only the difference counts, so writes made before the description is applied do not matter.
    const int before = store.flushCount();
    auto ctrl = interpreter("onStart:' int_n=3; " + saves + "'");
    ticks(1);
    EXPECT_LE(store.flushCount() - before, 2) << "the description and one save";
    // Merging the saves must not lose anything: the one write holds the value set just before
    // them.
    EXPECT_NE(store.storedTexts().at("tavEU").find("[\"int_n\",3]"), std::string::npos);
    const int after = store.flushCount();
    ticks(3);
    EXPECT_EQ(store.flushCount(), after) << "nothing new to write";
}

TEST_F(Policy, OneCallbackInFlightAndTheLatestValuesFollow) {
    http().holdUnscripted(true);
    // The privacy page gets a reply so that it is not among the held requests; the check for
    // exactly one held id depends on this.
    http().respond(BASE + "privacy.mobile.html", "");
    std::string gotos;
    // Each goto=game ends the flow again and so asks for another callback, 3000 times within one
    // parse.
    for (int i = 0; i < 3000; ++i) gotos += "goto=game; ";
    http().respond(SETTINGS, "onStart:' int_age=7; " + gotos + "'");
    start();
    auto& policy = PrivacyPolicy::INS();
    // Takes the place of the counter set by start(), and has to do so before the ticks, in which
    // the settings reply arrives and sets off the calls.
    policy.allFormsClosedFun = [&] { policy.makeCallbackToServer(); };  // as the boot gate does
    ticks(2);
    ASSERT_EQ(callbacks().size(), 1u);
    // Changes the age from 7 to 9 while the request with the older values is still open.
    policy.ctrl()->parseCmdList("int_age=9; goto=game; ");
    ticks(1);
    EXPECT_EQ(callbacks().size(), 1u) << "still one in flight";
    auto held = http().heldIds();
    ASSERT_EQ(held.size(), 1u);
    // Ending the first request lets a single follow-up go, built from the values of that moment,
    // however many were asked for meanwhile.
    http().complete(held[0], okReply(""));
    ticks(1);
    auto sent = callbacks();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].find("int_age=9"), std::string::npos) << sent[1];
    // Nothing changed during the second request, so its success brings no third and leaves
    // int_callback at 0.
    http().complete(http().heldIds().at(0), okReply(""));
    ticks(1);
    EXPECT_EQ(callbacks().size(), 2u);
    EXPECT_EQ(policy.getGlobalValue("int_callback"), GlobalValue{std::int32_t{0}});
}

TEST_F(Policy, RejectedStatementsAreLoggedShort) {
    auto ctrl = interpreter();
    // The condition never closes, so the whole 400 KB statement is rejected. The log must name its
    // size in bytes instead of repeating it.
    ctrl->parseCmdList("if (" + std::string(400 * 1024, 'z') + "; ");
    for (const auto& l : lines) EXPECT_LT(l.size(), 1024u);
    EXPECT_TRUE(logged("bytes)"));
}

TEST_F(Policy, LargePageIsShownInPart) {
    auto& policy = PrivacyPolicy::INS();
    policy.updText(privacyhtml::clean(longPage(2 * 1024 * 1024)));
    EXPECT_NE(policy.txt()->text().find("We keep your data safe."), std::string::npos);
    EXPECT_LE(policy.txt()->text().size(), PrivacyPolicy::MAX_PAGE_BYTES);
    // A cut inside a tag leaves no half tag behind.
    const std::string page = std::string(PrivacyPolicy::MAX_PAGE_BYTES - 3, 'a') + "<a href=\"x\">b</a>";
    // The cap falls three bytes into the tag, right after "<a ". Those three bytes are dropped as
    // well, so the result ends with the last a of the filler, 3 bytes below the cap.
    EXPECT_EQ(PrivacyPolicy::shownPart(page), std::string(PrivacyPolicy::MAX_PAGE_BYTES - 3, 'a'));
}

TEST_F(Policy, HeadingsKeepTheirLines) {
    std::string page = "<html><body><b>1. What we keep</b><br />\n";
    while (page.size() < 4000) page += "Nothing that names you. ";
    page += "</body></html>";
    auto& policy = PrivacyPolicy::INS();
    policy.updText(privacyhtml::clean(page));
    const std::string shown = policy.txt()->text();
    // The break between the heading and the text must survive cleaning; if it were lost, "keep"
    // and "Nothing" would run together.
    EXPECT_EQ(shown.find("keepNothing"), std::string::npos) << shown.substr(0, 60);
}

}  // namespace

namespace {

// The fixture's stage ends before its run, as a session's does: a popup with the year wheel and
// the privacy view, both listening to the stage, are still standing when the run ends.
TEST_F(Policy, WhatStandsWhenTheRunEndsLeavesTheEndedStageAlone) {
    // The checks below only make sure that both listeners are on the stage. What is really tested
    // comes after the body: members are destroyed in reverse order, so the runtime with its stage
    // goes before the context, and whatever the context still holds must not reach for that stage.
    start();
    auto& policy = PrivacyPolicy::INS();
    policy.ctrl()->parse("popup_group:{ p:{ scroll_1:{ ageAdult:'16' } } }");
    auto wheel = policy.ctrl()->element("scroll_1");
    ASSERT_TRUE(wheel && wheel->stage());
    policy.show(root.get());
    ASSERT_TRUE(policy.stage());
}

}  // namespace
