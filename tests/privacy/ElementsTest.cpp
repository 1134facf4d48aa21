/*
 * Works the popup elements as a player would, by pressing named parts of their art and reading
 * what they then show and hold. Each test lets the interpreter build elements from a short
 * description, casts element() to the concrete type and sends events to children of its mc.
 * Presses act within the dispatch, so ticks are needed only where an arrow is held down. Results
 * are read both from the text on show and from values such as correctValue, userAge() or state.
 */
#include "PrivacyFixture.h"
#include "runtime/Random.h"
#include "privacy/TavAgeBtns.h"
#include "privacy/TavButton.h"
#include "privacy/TavParentsTask.h"
#include "privacy/TavScroll.h"
#include "privacy/TavText.h"
#include "runtime/TextField.h"

namespace {

using Elements = PrivacyFixture;

std::shared_ptr<rt::DisplayObject> child(rt::MovieClip& mc, const std::string& name) { return mc.getChildByName(name); }

std::string ageText(TavAgeBase& pad) { return pad.mc->getChild<rt::TextField>("txt_age")->text(); }

TEST_F(Elements, KeypadEntries) {
    auto ctrl = interpreter("popup_group:{ p:{ agebtns9_1:{ ageAdult:'16' } } }");
    auto pad = std::dynamic_pointer_cast<TavAge9Btn>(ctrl->element("agebtns9_1"));
    ASSERT_TRUE(pad && pad->mc);
    EXPECT_EQ(child(*pad->mc, "bb")->name(), "bb");
    press(*child(*pad->mc, "b0"));
    EXPECT_EQ(ageText(*pad), "0");
    EXPECT_EQ(pad->correctValue, 0);
    // An age of 0 is displayed but not accepted: the digit turns red and correctValue stays 0.
    EXPECT_EQ(pad->mc->getChild<rt::TextField>("txt_age")->getTextFormat(0, 1).color, 0xFF0000u);
    // bb takes the 0 back, so the digits that follow make 75 and not 075.
    press(*child(*pad->mc, "bb"));
    press(*child(*pad->mc, "b7"));
    press(*child(*pad->mc, "b5"));
    press(*child(*pad->mc, "b3"));
    EXPECT_EQ(ageText(*pad), "75") << "a third digit is ignored";
    EXPECT_EQ(pad->correctValue, 1);
    EXPECT_EQ(pad->userAge(), 75);
    // Commands read an element's values through its name. correctValue is 1 by now, so the
    // bracketed part runs, and the age must arrive as an integer, not as text, for the comparison
    // below to hold.
    ctrl->parseCmdList("if (agebtns9_1.correctValue == 1) [ int_age=agebtns9_1.userAge; ] ");
    EXPECT_EQ(ctrl->getVal("int_age"), GlobalValue{std::int32_t{75}});
    auto label = std::dynamic_pointer_cast<rt::MovieClip>(child(*pad->mc, "b4"))->getChild<rt::TextField>("txt");
    EXPECT_EQ(label->text(), "4");
}

TEST_F(Elements, AgeGridEntersEighteenPlus) {
    auto ctrl = interpreter("popup_group:{ p:{ agebtns20_1:{ } } }");
    auto grid = std::dynamic_pointer_cast<TavAge20Btn>(ctrl->element("agebtns20_1"));
    ASSERT_TRUE(grid && grid->mc);
    auto adult = std::dynamic_pointer_cast<rt::MovieClip>(child(*grid->mc, "b1"));
    EXPECT_EQ(adult->getChild<rt::TextField>("txt")->text(), "18+");
    press(*adult);
    EXPECT_EQ(grid->userAge(), 18);
    EXPECT_EQ(ageText(*grid), "18+");
    // The ages run down as the button numbers go up: b1 gives 18 and b12 gives 7, both 19 minus
    // the number.
    press(*child(*grid->mc, "b12"));
    EXPECT_EQ(grid->userAge(), 7) << "a press replaces the entry";
    press(*child(*grid->mc, "bb"));
    EXPECT_EQ(ageText(*grid), "");
    EXPECT_EQ(grid->correctValue, 0);
}

TEST_F(Elements, YearWheel) {
    auto ctrl = interpreter("popup_group:{ p:{ scroll_1:{ ageAdult:'16' } } }");
    auto wheel = std::dynamic_pointer_cast<TavScroll>(ctrl->element("scroll_1"));
    ASSERT_TRUE(wheel && wheel->mc);
    // Expected years are counted from the running year, so the test does not age. With ageAdult 16
    // the wheel starts 16 years back: in 2030 that would be 2014.
    const int now = TavScroll::currentYear();
    const int y = now - 16;
    auto txt = wheel->mc->getChild<rt::TextField>("txt");
    // Builds the three rows of the wheel, each ended by a line break, the last one too. The lower
    // two are strings because they may hold "---" or nothing instead of a year.
    auto show = [](int a, const std::string& b, const std::string& c) {
        return std::to_string(a) + "\n" + b + "\n" + c + "\n";
    };
    // Until an arrow is pressed the middle row shows "---", with no year chosen.
    EXPECT_EQ(txt->text(), show(y, "---", std::to_string(y + 1)));
    auto up = child(*wheel->mc, "btnUp");
    auto down = child(*wheel->mc, "btnDown");
    press(*up);
    EXPECT_EQ(txt->text(), show(y - 1, std::to_string(y), std::to_string(y + 1))) << "the first up-step only starts";
    // press() sends only the button-down event, so the arrow counts as held from here until the
    // release below.
    EXPECT_EQ(wheel->pressState(), -1);
    // Held, the arrow steps once the movement passes 21: 3 a frame.
    ticks(8);
    // Seven frames bring the movement to 21, which is not yet past the limit; the eighth makes 24
    // and gives exactly one step, from y to y - 1.
    EXPECT_EQ(wheel->yearUser, y - 1);
    // The release goes to the stage and not to the arrow, since a pointer may be let go anywhere;
    // the wheel must still notice it.
    rt::MouseEvent release(rt::MouseEvent::MOUSE_UP, true, 0, 0);
    runtime.stage().dispatchEvent(release);
    EXPECT_EQ(wheel->pressState(), TavScroll::IDLE);
    // The wheel stands at now - 17, so 17 steps reach the current year and the remaining presses
    // must change nothing.
    for (int i = 0; i < 30; ++i) press(*down);
    runtime.stage().dispatchEvent(release);
    EXPECT_EQ(wheel->yearUser, now) << "never beyond the current year";
    EXPECT_EQ(txt->text(), show(now - 1, std::to_string(now), ""));
    EXPECT_EQ(wheel->userAge(), 0);
}

TEST_F(Elements, ParentalTaskStates) {
    // The task is drawn at random; a fixed seed makes each run draw the same one.
    rt::seedRandom(7);
    // Finds the first of b0 to b5 whose label is not the answer. Labels must be plain numbers, as
    // std::stoi throws on anything else.
    auto wrongButton = [](TavParentsTask& task) {
        for (int n = 0; n < 6; ++n) {
            auto b = std::dynamic_pointer_cast<rt::MovieClip>(task.mc->getChildByName("b" + std::to_string(n)));
            if (std::stoi(b->getChild<rt::TextField>("txt")->text()) != task.result) return b;
        }
        return std::shared_ptr<rt::MovieClip>();
    };
    auto rightButton = [](TavParentsTask& task) {
        for (int n = 0; n < 6; ++n) {
            auto b = std::dynamic_pointer_cast<rt::MovieClip>(task.mc->getChildByName("b" + std::to_string(n)));
            if (std::stoi(b->getChild<rt::TextField>("txt")->text()) == task.result) return b;
        }
        return std::shared_ptr<rt::MovieClip>();
    };
    {
        auto ctrl = interpreter("popup_group:{ p:{ prtask_1:{ } } }");
        auto task = std::dynamic_pointer_cast<TavParentsTask>(ctrl->element("prtask_1"));
        ASSERT_TRUE(task);
        const std::string first = task->mc->getChild<rt::TextField>("txt_task")->text();
        EXPECT_NE(first.find(" x "), std::string::npos);
        EXPECT_FALSE(task->mc->getChildByName("txt_wrong")->visible());
        press(
            *task->mc->getChild<rt::MovieClip>("b0")->getChild<rt::TextField>("txt"));  // a label routes to its button
        // If b0 is the answer, the press was a right one and the checks below do not apply. The
        // skip leaves the whole test, the second block included.
        if (task->state == 1) GTEST_SKIP() << "b0 held the answer by chance";
        EXPECT_EQ(task->state, 2);
        EXPECT_TRUE(task->mc->getChildByName("txt_wrong")->visible());
        auto right = rightButton(*task);
        ASSERT_TRUE(right);
        // State 2 is not final: after one wrong press the right button still leads to state 1.
        press(*right);
        EXPECT_EQ(task->state, 1);
    }
    {
        auto ctrl = interpreter("popup_group:{ p:{ prtask_1:{ version:'2' } } }");
        auto task = std::dynamic_pointer_cast<TavParentsTask>(ctrl->element("prtask_1"));
        EXPECT_EQ(task->mc->getChild<rt::TextField>("txt_X")->text(), "X=?");
        EXPECT_GE(task->result, 11);
        EXPECT_LE(task->result, 60);
        press(*wrongButton(*task));
        press(*wrongButton(*task));
        // The second wrong press moves the task on to state 3, where a single one leaves it in
        // state 2.
        EXPECT_EQ(task->state, 3);
        EXPECT_EQ(task->errorK, 2);
    }
}

TEST_F(Elements, ButtonDefaultsAndTextLink) {
    // The link's attributes stand without quotes and its command in square brackets, because a
    // single quote would end the text value of the description.
    auto ctrl = interpreter(
        "popup_group:{ p:{ btn_1:{ }, txt_1:{ width:'700', text:'Read our <a color=0xFF9715 underline=1 "
        "onPress=[goto=privacy;]>privacy rules</a> today' } } }");
    auto btn = std::dynamic_pointer_cast<TavButton>(ctrl->element("btn_1"));
    ASSERT_TRUE(btn);
    EXPECT_EQ(btn->txt->tf->text(), "Accept");
    EXPECT_EQ(btn->txt->format().color, 0x000000u);
    EXPECT_EQ(btn->txt->format().size, 36);
    EXPECT_EQ(btn->bg->bmp->bitmapData(), TavPicBase::INS().getPic("BmpBtnHoney"));

    auto text = std::dynamic_pointer_cast<TavText>(ctrl->element("txt_1"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->tf->text(), "Read our privacy rules today");
    // "Read our " takes 9 characters and "privacy rules" 13, so the link covers 9 up to, but not
    // including, 22.
    auto link = text->tf->getTextFormat(9, 22);
    EXPECT_EQ(link.color, 0xFF9715u);
    EXPECT_EQ(link.underline, true);
    EXPECT_NE(text->tf->getTextFormat(0, 4).underline, true);
    ASSERT_TRUE(text->btn);
    EXPECT_EQ(text->btn->alpha(), 0);
    // The hit area spans the link: from its first character to the one after it.
    auto first = *text->tf->getCharBoundaries(9);
    auto after = *text->tf->getCharBoundaries(22);
    EXPECT_NEAR(text->btn->x(), first.x, 0.5);
    EXPECT_NEAR(text->btn->width(), after.x - first.x, 1);
    // localToGlobal() wants unscaled local units, so the width is divided by the button's scale
    // before it is halved.
    auto centre = text->btn->localToGlobal({text->btn->width() / text->btn->scaleX() / 2, first.height / 2});
    // Asks what a real pointer would meet at that spot. press() sends its event straight to the
    // object and so could not show that the transparent button can be hit.
    auto* hit = runtime.pointerTarget(centre.x, centre.y);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(text->btn->contains(hit));
    press(*text->btn);
    EXPECT_EQ(PrivacyPolicy::INS().parent(), &runtime.stage()) << "the link opened the privacy view";
}

}  // namespace
