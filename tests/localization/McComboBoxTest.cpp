// The language picker on a stage: its grid, flags, fading and choosing.
#include <gtest/gtest.h>

#include <memory>

#include "LocTestSupport.h"
#include "localization/Localization.h"
#include "localization/McComboBox.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace {

// Fills the language list before it picks the current language, since the pick should see the
// added languages too. The base constructor has already run by then, with the column count and
// alignment that shape the grid.
class PickerLoc : public Localization {
public:
    PickerLoc(int columns, const std::string& alignment, bool extraWithoutFlag = false)
        : Localization(columns, alignment) {
        LocalizationTestAccess::addLanguageTable(*this, "LocPWK");
        // The icon label "xx" has no matching flag, which drives the fallback test. This
        // language's long name is "xxish".
        if (extraWithoutFlag) LocalizationTestAccess::addLanguage(*this, "IDS_TR_PLAY=Spiel\r\n", "xx", "XX", "xxish");
        loadCookiesOrUseOSlangOrSetDefault();
    }
};

class PickerTest : public ::testing::Test {
protected:
    // Must run first in a test, as the helpers and checks read picker. The height of 600 leaves
    // room for a grid that grows upward: with two columns its top row lies at 600 - 325 = 275.
    void place(Localization& loc) {
        picker = loc.mcComboBox();
        ASSERT_TRUE(picker);
        picker->setPosition(100, 600);
        runtime.stage().addChild(picker);
        runtime.tick();
    }
    // Aims at the centre of the object's bounds. The tick that delivers the move also advances one
    // frame, so a fade moves on by one step with each call.
    void moveTo(const rt::DisplayObject& o) {
        rt::Rect b = o.getBounds(nullptr);
        runtime.queuePointerMove(b.x + b.width / 2, b.y + b.height / 2);
        runtime.tick();
    }
    // Press and release are queued together, so both are handled within a single frame.
    void tap(const rt::DisplayObject& o) {
        rt::Rect b = o.getBounds(nullptr);
        runtime.queuePointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime.queuePointerUp(b.x + b.width / 2, b.y + b.height / 2);
        runtime.tick();
    }
    // Returns null when no button carries the icon label, so a test using an uncertain label
    // asserts the result first.
    [[nodiscard]] std::shared_ptr<LocBtn> button(const std::string& icon) const {
        for (const auto& b : picker->buttons())
            if (b->lang->iconLabel == icon) return b;
        return nullptr;
    }
    [[nodiscard]] std::string flagOf(const rt::MovieClip& clip) const {
        auto flag = clip.getChild<rt::MovieClip>("flag");
        return flag ? flag->currentLabel() : "<none>";
    }

    // Declared first, so the environment is in place before the runtime is built and outlives it
    // and the picker.
    TestEnvironment env{"fr"};
    rt::Runtime runtime;
    std::shared_ptr<McComboBox> picker;
};

// Rows are 23 apart, starting at -26. Button 26 falls in row 26 / 2 = 13, so its y is -26 - 13 *
// 23 = -325, and it has no neighbour there.
TEST_F(PickerTest, GridGrowsUpwardAndTheLastLanguageStandsAloneAtTheTopLeft) {
    PickerLoc loc(2, Localization::MENU_ALIGNMENT_LEFT);
    place(loc);
    const auto& btns = picker->buttons();
    ASSERT_EQ(btns.size(), 27U);
    // The column step is the button width cut to a whole number, so the expected positions use the
    // same cast.
    const double w = static_cast<int>(btns[0]->width());
    EXPECT_GT(w, 40);
    EXPECT_DOUBLE_EQ(btns[0]->x(), 0);
    EXPECT_DOUBLE_EQ(btns[0]->y(), -26);
    EXPECT_DOUBLE_EQ(btns[1]->x(), w);
    EXPECT_DOUBLE_EQ(btns[1]->y(), -26);
    EXPECT_DOUBLE_EQ(btns[2]->y(), -49);
    EXPECT_DOUBLE_EQ(btns[26]->x(), 0);
    EXPECT_DOUBLE_EQ(btns[26]->y(), -325);
    for (std::size_t i = 0; i < 26; ++i) EXPECT_GT(btns[i]->y(), -325) << i;
    EXPECT_EQ(btns[26]->lang->iconLabel, "cs");
    // Each earlier button stands above the later ones in the grid.
    auto grid = picker->selectPopUp();
    EXPECT_LT(grid->getChildIndex(btns[1].get()), grid->getChildIndex(btns[0].get()));
}

TEST(PickerLayout, CentredGridSharesTheLeftoverWidth) {
    TestEnvironment env("en");
    PickerLoc loc(3, Localization::MENU_ALIGNMENT_CENTER);
    auto picker = loc.mcComboBox();
    const auto& btns = picker->buttons();
    const int w = static_cast<int>(btns[0]->width());
    // Half of what three columns leave of 150 goes to the left side. With w = 44 the margin would
    // be 9, and button 5, in column 2 of row 1, would stand at 9 + 88 = 97.
    EXPECT_DOUBLE_EQ(btns[0]->x(), (150 - 3 * w) / 2.0);
    EXPECT_DOUBLE_EQ(btns[5]->x(), (150 - 3 * w) / 2.0 + 2 * w);
    EXPECT_DOUBLE_EQ(btns[5]->y(), -49);
}

TEST_F(PickerTest, EveryLanguageHasItsFlagAndItsOwnName) {
    PickerLoc loc(2, Localization::MENU_ALIGNMENT_LEFT);
    place(loc);
    for (const auto& b : picker->buttons()) {
        EXPECT_EQ(flagOf(*b), b->lang->iconLabel);
        auto txt = b->getChild<rt::TextField>("txt");
        ASSERT_TRUE(txt);
        EXPECT_EQ(txt->text(), b->lang->long_) << b->lang->iconLabel;
    }
    EXPECT_EQ(flagOf(*picker), "fr");
    // The picker shows the name in capitals, while the buttons show long_ unchanged.
    EXPECT_EQ(picker->getChild<rt::TextField>("txt")->text(), "FRANÇAIS");
}

TEST_F(PickerTest, MissingFlagShowsTheGlobeAndThePickerKeepsItsFlag) {
    LogCapture log;
    PickerLoc loc(2, Localization::MENU_ALIGNMENT_LEFT, true);
    place(loc);
    auto extra = button("xx");
    ASSERT_TRUE(extra);
    EXPECT_EQ(flagOf(*extra), "gg");
    // Counted before anything is chosen, so the one message comes from building the picker.
    EXPECT_EQ(log.count("[!!!LOCALISATION ERROR!!!] no flag for \"xx\""), 1);
    moveTo(*picker->getChildByName("txt"));
    // The second frame completes the fade-in begun by the move, so the tap meets a fully shown
    // grid.
    runtime.tick();
    tap(*extra->getChildByName("msk"));
    EXPECT_EQ(loc.langNow()->iconLabel, "xx");
    // Without a flag of its own, the new language changes the picker's text but leaves the
    // previous flag standing.
    EXPECT_EQ(flagOf(*picker), "fr");
    EXPECT_EQ(picker->getChild<rt::TextField>("txt")->text(), "XXISH");
}

// Alpha moves by 0.5 per frame, so opening or fading takes two ticks. Each tick here is counted,
// and an added one would shift the expected values.
TEST_F(PickerTest, GridFadesByHalvesAndChoosingClosesItAtOnce) {
    PickerLoc loc(2, Localization::MENU_ALIGNMENT_LEFT);
    place(loc);
    auto grid = picker->selectPopUp();
    EXPECT_FALSE(grid->visible());
    EXPECT_EQ(picker->currentFrame(), 1);

    moveTo(*picker->getChildByName("txt"));
    EXPECT_TRUE(grid->visible());
    EXPECT_DOUBLE_EQ(grid->alpha(), 0.5);
    EXPECT_EQ(picker->currentFrame(), 2);
    runtime.tick();
    EXPECT_DOUBLE_EQ(grid->alpha(), 1);

    // Moving up through the grid keeps it open; the hovered button lights up.
    auto ja = button("ja");
    moveTo(*ja);
    EXPECT_DOUBLE_EQ(grid->alpha(), 1);
    EXPECT_EQ(ja->currentFrame(), 2);

    tap(*ja->getChildByName("msk"));
    EXPECT_EQ(loc.langNow()->iconLabel, "ja");
    EXPECT_EQ(env.saved(), "ja");
    // Choosing skips the two-frame fade: alpha drops from 1 to 0 within the same tick as the tap.
    EXPECT_FALSE(grid->visible());
    EXPECT_DOUBLE_EQ(grid->alpha(), 0);
    EXPECT_FALSE(picker->selectPopUpShow());
    EXPECT_EQ(picker->currentFrame(), 1);
    EXPECT_EQ(flagOf(*picker), "ja");
    EXPECT_EQ(picker->getChild<rt::TextField>("txt")->text(), "日本語");
    runtime.tick();
    EXPECT_FALSE(grid->visible()) << "the pointer still rests where the button was";

    // Out and over again: the grid comes back; out: two frames to fade away.
    runtime.queuePointerMove(1200, 100);
    // The pointer has to leave first, so that the next move onto the picker counts as a fresh
    // entry.
    runtime.tick();
    moveTo(*picker->getChildByName("txt"));
    runtime.tick();
    EXPECT_DOUBLE_EQ(grid->alpha(), 1);
    runtime.queuePointerMove(1200, 100);
    runtime.tick();
    // Halfway through the fade the grid must still be visible; it is hidden only once the next
    // frame finishes the fade.
    EXPECT_DOUBLE_EQ(grid->alpha(), 0.5);
    EXPECT_TRUE(grid->visible());
    runtime.tick();
    EXPECT_FALSE(grid->visible());
    EXPECT_EQ(picker->currentFrame(), 1);
}

}  // namespace
