// The grown-ups' question before every tap that leaves the game: held back until answered right,
// then exactly what the tap does without the question; wrong, closed or backed out: nothing.
#include <gmock/gmock.h>

#include <filesystem>
#include <map>

#include "PromoFixture.h"
#include "ads/RateBoxExample.h"
#include "gate/ParentalGate.h"
#include "render/PangoTextEngine.h"
#include "render/Renderer.h"
#include "runtime/TextField.h"
#include "support/Screenshots.h"

namespace {

// What a tap did that can be seen from outside: events to the host, requests, links opened and
// the rating extension's store page and dialog.
struct Effects {
    int events = 0;
    std::vector<std::string> requests;
    std::vector<std::string> links;
    int ratingPages = 0;
    int dialogs = 0;
    // Compares all fields, the lists in order, so links or requests in another order count as a
    // difference.
    bool operator==(const Effects&) const = default;
    // Compares with a fresh object, so a field added later is covered here without a change. The
    // printing below has to be extended by hand.
    [[nodiscard]] bool none() const { return *this == Effects{}; }
};

std::ostream& operator<<(std::ostream& os, const Effects& e) {
    os << "events " << e.events << ", requests " << e.requests.size() << ", links " << e.links.size()
       << ", rating pages " << e.ratingPages << ", dialogs " << e.dialogs;
    return os;
}

// Tests call mark(), act, and then compare what taken() returns. The gate is switched by a setting
// that can change between two taps of the same run.
class GateFixture : public PromoFixture {
protected:
    void SetUp() override {
        PromoFixture::SetUp();
        for (const char* type : {Tavimo::MOREAPPS_CLICKED, Tavimo::BANNER_CLICKED, Tavimo::INTERSTITIAL_CLICKED})
            Tavimo::DISPACHER().addEventListener(type, rt::ListenerKey::named(this, type),
                                                 [this](rt::Event&) { ++events; });
        rater().setOptions({platform::InstallingStore::GooglePlay, false, std::nullopt});
        box = std::make_unique<RateBoxExample>();
    }
    void TearDown() override {
        box.reset();
        PromoFixture::TearDown();
    }

    void gateOn(bool on) { services->settings.parentalGate = on; }
    platform::SimulatedAppRater& rater() { return platform::fakeAppRater(*services); }

    // Forgets what happened so far; taken() tells what happened since.
    void mark() {
        http().clearRecord();
        // The old links object is destroyed here, so get the current one through fakeLinks() each
        // time and keep no reference across a mark().
        services->links = std::make_unique<platform::FakeLinks>();
        events = 0;
        // The rater's counters are not set back. Their values are kept here and subtracted in
        // taken().
        pages = rater().ratingPagesOpened();
        dialogs = rater().dialogsShown();
    }
    Effects taken() {
        // Two frames pass first, so that effects that come a little after the tap are seen too.
        // Nothing is reset: a second call gives everything since the last mark().
        ticks(2);
        Effects e;
        e.events = events;
        e.requests = http().urls();
        e.links = platform::fakeLinks(*services).opened();
        e.ratingPages = rater().ratingPagesOpened() - pages;
        e.dialogs = rater().dialogsShown() - dialogs;
        return e;
    }

    // A press and release at the centre of the named part of the open question.
    void tapPart(const std::string& name) {
        // A failed ASSERT in here leaves this helper and not the test that called it, so callers
        // check the gate again where they need it.
        auto gate = ParentalGate::current();
        ASSERT_TRUE(gate);
        auto part = gate->getChildByName(name);
        ASSERT_TRUE(part) << name;
        const auto b = part->getBounds(nullptr);
        runtime.queuePointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime.queuePointerUp(b.x + b.width / 2, b.y + b.height / 2);
        runtime.tick();
    }
    // As a bot reads it: the question's text, "a × b =".
    static int answerOf(const ParentalGate& gate) {
        auto q = gate.getChild<rt::TextField>("question");
        if (!q) return -1;
        int a = 0, b = 0;
        // Both numbers must be read, or the result is -1, which no question has as its answer. "6
        // × 7 =" gives 42.
        return std::sscanf(q->text().c_str(), "%d \u00D7 %d =", &a, &b) == 2 ? a * b : -1;
    }
    void type(int number) {
        // Taps one key per digit from the left: 42 is key4, then key2. The second digit decides
        // the answer, so the question may be gone when this returns.
        const std::string digits = std::to_string(number);
        for (char d : digits) tapPart(std::string("key") + d);
    }
    void answerRight() {
        auto gate = ParentalGate::current();
        ASSERT_TRUE(gate);
        const int answer = answerOf(*gate);
        // Checks that the question on the screen and the stored answer agree before typing, so a
        // right answer here is one that a person could have read.
        ASSERT_EQ(answer, gate->result());
        type(answer);
    }
    void answerWrong() {
        auto gate = ParentalGate::current();
        ASSERT_TRUE(gate);
        // One more than the right answer, except for 99: 100 would have three digits, and the
        // first two would already decide, so 98 is typed instead.
        type(gate->result() == 99 ? 98 : gate->result() + 1);
    }

    // The box is made anew for each test, and TearDown() drops it before the base fixture goes.
    std::unique_ptr<RateBoxExample> box;
    int events = 0;
    // These two are the rater's counts at the last mark(), not the number since then. The events
    // above do start from zero.
    int pages = 0;
    int dialogs = 0;
};

// The tap is a plain function pointer, so the lambdas in the table cannot capture anything and get
// the box passed in. The name becomes part of the test's name and must be letters, digits or
// underscores.
struct Leaving {
    const char* name;
    void (*tap)(RateBoxExample& box);
};

nlohmann::json creative() {
    return nlohmann::json::parse(
        R"({"campaign_id":"5","interstitial_creative_id":"12","game_id":"40","market_url":"https://s/inter"})");
}

const Leaving kLeaving[] = {
    {"MoreGamesRow",
     [](RateBoxExample&) {
         GameInfo g;
         g.campaign_id = 7;
         g.id_game = 31;
         g.market_url = "https://s/row";
         Tavimo::moreAppSendClick(g);
     }},
    {"BannerIcon", [](RateBoxExample&) { Tavimo::sendBannerClick("31", "ad-7f3e-91", "7", "0", "https://s/banner"); }},
    {"InterstitialCreative",
     [](RateBoxExample&) {
         // This object is gone as soon as the tap returns, while a held tap is carried out frames
         // later. The case therefore also shows that the held click does not depend on the
         // caller's object.
         const auto game = creative();
         Tavimo::interstitialClick(&game);
     }},
    {"RatingStorePage", [](RateBoxExample& box) { box.ratingToStore(); }},
    {"RatingDialog", [](RateBoxExample& box) { box.showRatingDialog(); }},
};

class GateLeavingTest : public GateFixture, public ::testing::WithParamInterface<Leaving> {};

}  // namespace

TEST_P(GateLeavingTest, HeldUntilAnsweredRightThenExactlyAsWithoutTheGate) {
    const auto act = [this] { GetParam().tap(*box); };
    start();
    gateOn(false);
    mark();
    act();
    const Effects without = taken();
    // A tap without any effect would make all the comparisons below pass without proving anything.
    ASSERT_FALSE(without.none());
    EXPECT_FALSE(ParentalGate::current()) << "off, no question";

    gateOn(true);
    // Marked once for all three refusals, so an effect that comes late from one of them is still
    // caught in the next round.
    mark();
    // Wrong, closed, backed out: the question goes and nothing happened.
    const std::pair<const char*, std::function<void()>> refusals[] = {
        {"wrong answer", [this] { answerWrong(); }},
        {"close button", [this] { tapPart("btnClose"); }},
        {"back key",
         [this] {
             runtime.queueKeyDown(rt::Keys::BACK);
             runtime.tick();
         }},
    };
    for (const auto& [how, refuse] : refusals) {
        SCOPED_TRACE(how);
        act();
        ASSERT_TRUE(ParentalGate::current());
        // The frames run by taken() pass while the question is open, which shows that the tap is
        // held and not merely late.
        EXPECT_TRUE(taken().none()) << taken();
        refuse();
        EXPECT_FALSE(ParentalGate::current());
        EXPECT_TRUE(taken().none()) << taken();
    }

    act();
    // The tens digit goes first: for 42 this is key4, and the next tap, 42 % 10, is key2. The
    // answer is read again before the second tap, while the question is still open.
    tapPart("key" + std::to_string(ParentalGate::current()->result() / 10));
    EXPECT_TRUE(taken().none()) << "one digit decides nothing";
    ASSERT_TRUE(ParentalGate::current());
    tapPart("key" + std::to_string(ParentalGate::current()->result() % 10));
    EXPECT_FALSE(ParentalGate::current());
    // Must match the run with the gate off in full, down to the order of the requests, so nothing
    // is lost, added or sent twice by the waiting.
    EXPECT_EQ(taken(), without);
}

INSTANTIATE_TEST_SUITE_P(Taps, GateLeavingTest, ::testing::ValuesIn(kLeaving),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GateFixture, WrongAnswersInARowMakeTheKeysWaitLongerEachTime) {
    start();
    gateOn(true);
    // Taps the first way out and returns the question that this opened, or null if there is none.
    const auto ask = [this] {
        kLeaving[0].tap(*box);
        return ParentalGate::current();
    };
    for (int i = 0; i < ParentalGate::FREE_MISSES - 1; ++i) {
        ASSERT_TRUE(ask());
        answerWrong();
    }
    EXPECT_FALSE(ParentalGate::waiting()) << "two wrong answers cost nothing";
    const double ms = 1000 / runtime.stage().frameRate();
    // The first wait comes with the third miss in a row, and each further miss doubles it.
    for (int wait : {2000, 4000, 8000}) {
        SCOPED_TRACE(wait);
        ASSERT_TRUE(ask());
        answerWrong();
        auto gate = ask();
        ASSERT_TRUE(gate);
        tapPart("key1");
        EXPECT_EQ(gate->entry(), "") << "the keys wait";
        EXPECT_LT(gate->getChildByName("key1")->alpha(), 1);
        // The tap before has used one frame and the tap after uses another, so with N frames of
        // waiting that second tap falls in frame N - 1, just too early. The two frames that follow
        // bring it to N + 1, when the keys work again.
        ticks(static_cast<int>(wait / ms) - 3);
        tapPart("key1");
        EXPECT_EQ(gate->entry(), "");
        ticks(2);
        EXPECT_EQ(gate->getChildByName("key1")->alpha(), 1);
        // Closing is no miss and no pardon: the next wrong answer still gets the doubled wait.
        tapPart("btnClose");
    }
    // A right answer forgives them all.
    ASSERT_TRUE(ask());
    answerRight();
    ASSERT_TRUE(ask());
    answerWrong();
    EXPECT_FALSE(ParentalGate::waiting());
    // The wait stops growing at 32000 ms. Doubling on for 60 misses would go far beyond what an
    // int can hold.
    EXPECT_EQ(ParentalGate::waitMs(60), 32000);
}

TEST_F(GateFixture, InterstitialTapWithoutAGameAsksNothing) {
    start();
    mark();
    gateOn(true);
    // Without a game there is nothing to open, so no question is asked, but the click event still
    // goes to the host.
    Tavimo::interstitialClick(nullptr);
    EXPECT_FALSE(ParentalGate::current());
    EXPECT_EQ(taken().events, 1);
}

TEST_F(GateFixture, ASecondRequestWhileOpenIsDropped) {
    start();
    mark();
    gateOn(true);
    kLeaving[0].tap(*box);
    auto first = ParentalGate::current();
    ASSERT_TRUE(first);
    const int asked = first->result();
    // The second tap neither replaces the open question nor draws new numbers, and it is not
    // queued: after the answer only the first tap's event and link appear.
    kLeaving[1].tap(*box);
    EXPECT_EQ(ParentalGate::current(), first);
    EXPECT_EQ(first->result(), asked);
    EXPECT_TRUE(logged("[ParentalGate] busy: request dropped"));
    answerRight();
    const Effects e = taken();
    EXPECT_EQ(e.events, 1);
    EXPECT_THAT(e.links, ::testing::ElementsAre("https://s/row")) << "only the first tap's link";
    // The next tap asks again.
    kLeaving[1].tap(*box);
    EXPECT_TRUE(ParentalGate::current());
}

// By construction: every answer has two digits typed on ten keys, and no answer is the answer
// of more than a tenth of the questions, so neither random taps nor one tapping habit pass it
// more often than once in ten.
TEST_F(GateFixture, RandomTapsPassAtMostOnceInTen) {
    const auto& all = ParentalGate::questions();
    ASSERT_FALSE(all.empty());
    std::map<int, int> byAnswer;
    for (const auto& [a, b] : all) {
        EXPECT_TRUE(a * b >= 10 && a * b <= 99) << a << " x " << b;
        ++byAnswer[a * b];
    }
    int most = 0;
    for (const auto& [answer, n] : byAnswer) most = std::max(most, n);
    // Multiplying avoids the rounding of a division. With 40 questions, at most four may share an
    // answer.
    EXPECT_LE(most * 10, static_cast<int>(all.size())) << "one answer would pass too often";

    gateOn(true);
    kLeaving[0].tap(*box);
    auto gate = ParentalGate::current();
    ASSERT_TRUE(gate);
    int keys = 0;
    for (int i = 0; i < gate->numChildren(); ++i) {
        const auto& name = gate->getChildAt(i)->name();
        if (name.rfind("key", 0) == 0) ++keys;
    }
    EXPECT_EQ(keys, 10);
    // The answer's length must equal the number of digits the gate waits for, or a right answer
    // could never be completed or would be cut short.
    EXPECT_EQ(std::to_string(gate->result()).size(), static_cast<std::size_t>(ParentalGate::ANSWER_DIGITS));
}

TEST_F(GateFixture, OnTopOfEverythingAndNothingUnderneathHearsTaps) {
    gateOn(true);
    kLeaving[0].tap(*box);
    auto gate = ParentalGate::current();
    ASSERT_TRUE(gate);
    auto& st = runtime.stage();
    // An overlay that comes later goes under the question on the next frame.
    auto overlay = std::make_shared<rt::Sprite>();
    overlay->graphics().beginFill(0xFF0000);
    // The overlay covers the whole stage, so the tap at 40, 40 would hit it if the question let it
    // through.
    overlay->graphics().drawRect(0, 0, 1280, 768);
    int heard = 0;
    overlay->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerKey::named(this, "under"),
                              [&](rt::Event&) { ++heard; });
    // The stage listens as well, so a press that bubbles up from the question itself would be
    // counted too.
    st.addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerKey::named(this, "stage"),
                        [&](rt::Event&) { ++heard; });
    st.addChild(overlay);
    runtime.tick();
    EXPECT_EQ(st.getChildIndex(gate.get()), st.numChildren() - 1);
    // Taken away for the screenshot, so that the picture shows the question without the red area
    // behind it.
    st.removeChild(overlay);
    runtime.tick();
    {
        (void)render::PangoTextEngine::measureWith();
        render::Renderer picture(1280, 768);
        picture.render(st);
        EXPECT_TRUE(picture.writePng(testsupport::shotPath("parental-gate.png")));
    }
    st.addChild(overlay);
    // The overlay was just added on top again. This frame puts the question back above it before
    // the tap.
    runtime.tick();
    runtime.queuePointerDown(40, 40);
    runtime.queuePointerUp(40, 40);
    runtime.tick();
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(ParentalGate::current()) << "a tap beside the card neither answers nor closes";
    // The listener refers to the local counter, and the stage outlives this function.
    st.removeEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerKey::named(this, "stage"));
}

// Real HTTP and the real list: the devserver records no click until a grown-up has answered.
TEST_F(GateFixture, MoreGamesRowReportsToTheServerOnlyAfterTheAnswer) {
    // The server has to be chosen before start(), so that the first requests already go to it. The
    // list arrives with the authorisation, which is why that is awaited before the flag is
    // checked.
    useServer();
    start();
    awaitRequests("getAuth/index", 1);
    settle();
    ASSERT_TRUE(Tavimo::state().client.moreGamesEnable);
    gateOn(true);
    Tavimo::showMoreGamesApp(root);
    ticks(2);
    const auto tapRow = [this] {
        for (const auto& row : Tavimo::state().client.moreGamesApp->view().rows()) {
            if (row.inx != 0) continue;
            const auto b = row.clip->getChildByName("btnInstall")->getBounds(nullptr);
            runtime.queuePointerDown(b.x + b.width / 2, b.y + b.height / 2);
            // The press gets a frame of its own before the release, as with a real finger on the
            // scrolling list.
            runtime.tick();
            runtime.queuePointerUp(b.x + b.width / 2, b.y + b.height / 2);
            runtime.tick();
        }
    };
    tapRow();
    ASSERT_TRUE(ParentalGate::current()) << "the row's tap asks first";
    // Gives a request sent too early the time to reach the server, so that an empty record means
    // something.
    settle();
    EXPECT_TRUE(server->requests("sendData/moreappsClick").empty());
    answerWrong();
    settle();
    EXPECT_TRUE(server->requests("sendData/moreappsClick").empty());
    EXPECT_TRUE(platform::fakeLinks(*services).opened().empty());

    tapRow();
    answerRight();
    auto clicks = awaitRequests("sendData/moreappsClick", 1);
    ASSERT_EQ(clicks.size(), 1u);
    // Checks the names of the fields and their order as the server received them.
    EXPECT_THAT(clicks[0].keys(), ::testing::ElementsAre("r", "id_campaign", "game_id", "master_id", "device_id"));
    // The row was tapped twice but opened one link, so the refused tap was not kept and carried
    // out later.
    EXPECT_EQ(platform::fakeLinks(*services).opened().size(), 1u);
}
