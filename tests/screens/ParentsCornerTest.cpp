// The parents' corner: behind the grown-ups' question, its switches say what they do and are
// kept for the next start; the classic game has no corner.
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <optional>

#include "ScreensFixture.h"
#include "childfirst/ChildFirst.h"
#include "localization/LocPWK.h"
#include "localization/McComboBox.h"
#include "privacy/CtrlEU.h"
#include "gate/ParentalGate.h"
#include "screens/ParentsCorner.h"
#include "support/FreshRun.h"

namespace {

// Opens the parents' corner as a grown-up would, from the menu button through the multiplication
// question, then presses its switches and compares the app's state with the frames shown. A
// restart on the same services shows which choices were kept. The later tests leave the corner and
// build the result screens directly, under a calm or a lively setting, to see which pieces are
// there and which of them move. The setting or stored choice has to be in place before a screen is
// built.
class ParentsCornerTest : public ScreensFixture {
protected:
    // The base fixture goes first, so that the run is made from services that are already set up.
    void SetUp() override {
        ScreensFixture::SetUp();
        run.emplace(*services);
    }
    // Looks the corner up afresh on each call and gives nullptr when none is on the stage, so
    // tests can ask again after it closes without keeping an old pointer.
    [[nodiscard]] ParentsCorner* corner() const { return find<ParentsCorner>(runtime.stage()); }
    void answerGate(bool right) {
        auto gate = ParentalGate::current();
        ASSERT_TRUE(gate);
        auto q = gate->getChild<rt::TextField>("question");
        ASSERT_TRUE(q);
        int a = 0, b = 0;
        ASSERT_EQ(std::sscanf(q->text().c_str(), "%d \u00D7 %d =", &a, &b), 2);
        // For "7 × 8 =" the right answer is 56 and the wrong one 57. A product of 99 gets 98
        // instead, because 100 would need a third digit.
        const int answer = right ? a * b : (a * b == 99 ? 98 : a * b + 1);
        // Types the answer one digit at a time, 56 as key5 and then key6. No confirming key is
        // pressed: the gate judges the answer by itself.
        for (char d : std::to_string(answer)) tap(*gate->getChildByName(std::string("key") + d));
    }
    void openCorner() {
        tap(*child(*menu(), "parentsBtn"));
        answerGate(true);
        ASSERT_NE(corner(), nullptr);
    }
    // A fresh start of the app on the same store.
    void restart() {
        // The old screens and the root go before the run is replaced, so nothing of the earlier
        // start is left on the stage when the menu is built again. Clips fetched before this call
        // have to be fetched anew.
        runtime.stage().removeChildren();
        root.reset();
        run.emplace(*services);  // the earlier run ends first
        bootToMenu();
    }
    // This start of the app; a restart makes a fresh one.
    std::optional<testsupport::FreshRun> run;
};

TEST_F(ParentsCornerTest, OpensOnlyWhenTheGrownUpsQuestionIsAnswered) {
    withoutAds();
    bootToMenu();
    auto* btn = child(*menu(), "parentsBtn");
    ASSERT_TRUE(btn);
    // Far from Play, so that a child reaching for Play does not land on it.
    auto p = btn->getBounds(nullptr), play = child(*menu(), "plyBtn")->getBounds(nullptr);
    // The distance along one axis, negative where the boxes overlap. With one button from 0 to 100
    // and Play from 300 to 500 it is max(-500, 200) = 200. A gap of 80 along either axis is
    // enough.
    const double gapX = std::max(p.x - (play.x + play.width), play.x - (p.x + p.width));
    const double gapY = std::max(p.y - (play.y + play.height), play.y - (p.y + p.height));
    EXPECT_GE(std::max(gapX, gapY), 80);
    // The shorter side counts, so a long thin button would not pass.
    EXPECT_GE(std::min(p.width, p.height), 88);

    tap(*btn);
    EXPECT_EQ(corner(), nullptr);
    answerGate(false);
    EXPECT_EQ(corner(), nullptr) << "a wrong answer opens nothing";
    tap(*btn);
    // The question is read again here, since the second one may ask for other numbers.
    answerGate(true);
    ASSERT_NE(corner(), nullptr);
    for (const char* name : {"tglMusic", "tglSfx", "tglMotion", "tglLeave", "btnPrivacy", "btnRules", "closeBtn"})
        EXPECT_TRUE(takesPointer(*child(*corner(), name))) << name;
    // Accepts the picker as a direct child of that name or as a piece of that type anywhere inside
    // the corner.
    EXPECT_TRUE(dynamic_cast<McComboBox*>(corner()->getChildByName("McComboBox").get()) ||
                find<McComboBox>(*corner()))
        << "the language picker waits in the corner";
    tap(*child(*corner(), "closeBtn"));
    EXPECT_EQ(corner(), nullptr);
    EXPECT_NE(find<McComboBox>(*menu()), nullptr) << "the picker is back on the menu";
}

TEST_F(ParentsCornerTest, EverySwitchChangesWhatItSaysAndIsKeptAfterARestart) {
    withoutAds();
    bootToMenu();
    openCorner();
    struct Case {
        const char* name;
        std::function<bool()> state;
    };
    // Each state is read from the sound manager or the childfirst settings, not from the button,
    // so a switch that only redraws itself would fail.
    const Case cases[] = {
        {"tglMusic", [] { return SoundManager::INS->musicSwitch(); }},
        {"tglSfx", [] { return SoundManager::INS->sfxEnabled(); }},
        {"tglMotion", [] { return childfirst::reducedMotion(); }},
        {"tglLeave", [] { return childfirst::askBeforeLeaving(); }},
    };
    std::map<std::string, bool> chosen;
    for (const auto& c : cases) {
        auto* t = child(*corner(), c.name);
        const bool before = c.state();
        // Frame 1 means on and frame 2 off. With music on, the tap turns the state to false and
        // the button to frame 2, and false is what the restart has to bring back.
        EXPECT_EQ(t->currentFrame(), before ? 1 : 2) << c.name;
        tap(*t);
        EXPECT_EQ(c.state(), !before) << c.name;
        EXPECT_EQ(t->currentFrame(), before ? 2 : 1) << c.name << " shows what it does";
        chosen[c.name] = !before;
    }
    tap(*child(*corner(), "closeBtn"));
    // On the menu, frames from 3 up stand for music off, so a choice of false expects true here.
    EXPECT_EQ(child(*menu(), "btnMus")->currentFrame() >= 3, !chosen["tglMusic"]) << "the menu's switch agrees";

    restart();
    for (const auto& c : cases) EXPECT_EQ(c.state(), chosen[c.name]) << c.name << " after a restart";
    EXPECT_EQ(child(*menu(), "btnMus")->currentFrame() >= 3, !chosen["tglMusic"]);
    openCorner();
    // Only looks this time; a press would change the very values being compared.
    for (const auto& c : cases)
        EXPECT_EQ(child(*corner(), c.name)->currentFrame(), chosen[c.name] ? 1 : 2) << c.name;
}

TEST_F(ParentsCornerTest, ThePrivacyButtonsOpenWhatTheMenusPrivacyButtonOpens) {
    withoutAds();
    bootToMenu();
    openCorner();
    auto& policy = PrivacyPolicy::INS();
    ASSERT_TRUE(policy.ctrl());
    // Makes sure the policy is not showing beforehand, so its appearance after the tap is the
    // button's doing.
    EXPECT_EQ(policy.stage(), nullptr);
    tap(*child(*corner(), "btnRules"));
    EXPECT_NE(policy.stage(), nullptr) << "the rules show";
    // Takes the rules down again before the next button is pressed.
    policy.hide();
    tap(*child(*corner(), "btnPrivacy"));
    // Checks only that a 32-bit integer is held under this key; its value is not compared.
    EXPECT_TRUE(std::holds_alternative<std::int32_t>(policy.ctrl()->getVal("int_from_menu")))
        << "the settings open as from the menu";
}

TEST_F(ParentsCornerTest, TheClassicGameHasNoCorner) {
    services->settings.classic = true;
    withoutAds();
    bootToMenu();
    EXPECT_EQ(menu()->getChildByName("parentsBtn"), nullptr);
}

}  // namespace

namespace {

// Calm screens: the parents' stored choice, else the build setting; never in the classic game.
TEST_F(ParentsCornerTest, CalmScreensShowNoRaysOrConfetti) {
    struct Case {
        const char* what;
        bool setting;
        std::optional<bool> stored;
        bool classic;
        bool calm;
    };
    // The order of the rows matters. The store is not cleared between them, so the rows without a
    // stored choice have to come before those that write one.
    const Case cases[] = {
        {"by default", false, std::nullopt, false, false},
        {"the setting", true, std::nullopt, false, true},
        {"the setting in the classic game", true, std::nullopt, true, false},
        {"the setting, a grown-up said no", true, false, false, false},
        {"a grown-up said yes", false, true, false, true},
    };
    for (const auto& c : cases) {
        services->settings.reducedMotion = c.setting;
        services->settings.classic = c.classic;
        if (c.stored) services->store->set(childfirst::RECORD, "reducedMotion", *c.stored);
        auto win = std::make_shared<OsvWin>();
        auto room = std::make_shared<WinRoom>();
        // Calm screens leave these pieces out altogether instead of hiding them, so the lookup by
        // name has to find nothing.
        EXPECT_EQ(win->getChildByName("rays") == nullptr, c.calm) << c.what;
        EXPECT_EQ(win->getChildByName("confetti") == nullptr, c.calm) << c.what;
        EXPECT_EQ(room->getChildByName("confetti") == nullptr, c.calm) << c.what;
    }
}

}  // namespace

namespace {

// What moves on a clip as it runs through its frames: the names of the pieces that turn, and of
// the pets that hop (move up or down within the clip).
struct Motion {
    std::set<std::string> turning, hopping;
};
// Steps through all frames and compares each direct child with the way it stood when first met.
// Names are the keys, so they have to be unique within the clip. Pieces inside a child are not
// visited, and the clip is left on its last frame.
Motion motionOf(rt::MovieClip& clip) {
    std::map<std::string, std::pair<double, double>> first;
    Motion m;
    for (int f = 1; f <= clip.totalFrames(); ++f) {
        clip.gotoAndStop(f);
        for (const auto& ch : clip.children()) {
            const std::string& n = ch->name();
            // emplace keeps the earlier entry, so a later frame is measured against the first one,
            // not the one before. A star at 0 degrees first and 15 later counts as turning.
            auto [it, fresh] = first.emplace(n, std::pair{ch->rotation(), ch->y()});
            // A piece just met has nothing to be compared with, and a hidden one moves unseen.
            if (fresh || !ch->visible()) continue;
            if (std::abs(ch->rotation() - it->second.first) > 0.01) m.turning.insert(n);
            const bool pet = n.rfind("baby", 0) == 0 || n.rfind("mom", 0) == 0;
            if (pet && std::abs(ch->y() - it->second.second) > 0.01) m.hopping.insert(n);
        }
    }
    return m;
}

// Calm screens: no star spins, no arrow turns, no pet hops on the result screens and the party.
TEST_F(ParentsCornerTest, CalmResultScreensHoldStill) {
    // The lively pass is the control: it has to find motion, which shows that the empty results of
    // the calm pass are not just a scan that sees nothing.
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "calm" : "lively");
        services->settings.reducedMotion = calm;
        auto win = std::make_shared<OsvWin>();
        auto family = std::dynamic_pointer_cast<rt::MovieClip>(win->getChildByName("family"));
        auto fail = std::make_shared<OsvFaild>();
        auto room = std::make_shared<WinRoom>();
        const Motion w = motionOf(*win), f = motionOf(*fail), r = motionOf(*room);
        if (calm) {
            // The menu's family, as the menu shows it.
            withoutAds();
            bootToMenu();
            // This is the menu's family; it hides the win screen's clip of the same name only
            // inside this block.
            auto family = child(*menu(), "family");
            ASSERT_TRUE(family);
            const int frame = family->currentFrame();
            ticks(10);
            EXPECT_EQ(family->currentFrame(), frame) << "the menu's kittens hop";
        }
        ASSERT_TRUE(family);
        // Scanned separately, because the scan of the win screen sees the family as one piece and
        // not the pets within it.
        const Motion fam = motionOf(*family);
        EXPECT_EQ(w.turning.count("star2") > 0, !calm) << "the win screen's stars";
        EXPECT_EQ(f.turning.count("again") > 0, !calm) << "the fail screen's arrow";
        EXPECT_EQ(f.turning.count("clock") > 0, !calm) << "the fail screen's clock";
        EXPECT_EQ(fam.hopping.empty(), calm) << "the win screen's family";
        EXPECT_EQ(r.hopping.empty(), calm) << "the party's pets";
        if (calm) {
            // gtest builds the message only when the check fails, so the first element is read
            // only from a set that has one.
            EXPECT_TRUE(w.turning.empty()) << *w.turning.begin();
            EXPECT_TRUE(r.turning.empty()) << *r.turning.begin();
            EXPECT_TRUE(fam.turning.empty()) << *fam.turning.begin();
        }
    }
}

}  // namespace
