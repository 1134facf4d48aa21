/*
 * Checks how a popup description text is split and put into force. The first test calls the
 * splitting helpers directly; the others have the fixture build a CtrlEU, feed it a description
 * and then look at its variables, its elements by name, the children of curPopUp and the collected
 * log lines. Parsing takes effect at once, so the checks need no tick, except for commands that
 * run per frame.
 */
#include "PrivacyFixture.h"
#include "privacy/Description.h"
#include "privacy/TavText.h"

namespace {

using Descriptions = PrivacyFixture;

// The popups hold two elements and one, so the child count tells which of them is showing, and
// int_seen proves that the start commands ran.
const char* const TWO_POPUPS =
    "onStart:' int_seen=1; ', popup_group:{ popup_one:{ txt_a:{ text:'One', y:'-100' }, btn_next:{ text:'Next', "
    "onPress:'goto=popup_two; ' } }, popup_two:{ txt_b:{ text:'Two' } } }";

TEST(DescriptionGrammar, NamesQuotesAndBlocks) {
    auto items = description::quotedItems("a:'1', b.c: '2',d:e:'3' :'4', 'x'");
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0], (description::Item{"a", "1"}));
    EXPECT_EQ(items[1], (description::Item{"b.c", "2"})) << "spaces before the quote are ignored";
    EXPECT_EQ(items[2], (description::Item{"d", "3"})) << "the leftmost ':' of the name";
    EXPECT_EQ(items[3].first, "") << "a ':' right after a separator gives an empty name";
    EXPECT_EQ(items[4].first, "") << "no ':' of its own: the nearest one before it";
    // A line break is no separator: it becomes part of the next name.
    auto broken = description::quotedItems("x:'1',\ny:'2'");
    EXPECT_EQ(broken[1].first, "\ny");
    // Only the outer level is split: the body of a keeps its inner block as raw text. An empty
    // body still counts, while e, which never closes, is dropped.
    auto blocks = description::blocks("a:{ b:{ c } }, d:{}, e:{ unclosed");
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], (description::Item{"a", " b:{ c } "}));
    EXPECT_EQ(blocks[1], (description::Item{"d", ""}));
    auto [params, group] = description::splitSections("x:'1' popup_group:{}");
    EXPECT_EQ(params, "x:'1' ");
    EXPECT_EQ(group, "popup_group:{}");
}

TEST_F(Descriptions, BuiltInSettingsShowNothing) {
    auto ctrl = interpreter();
    bool closed = false;
    // Set between building and parsing, because the callback fires inside parse() itself;
    // interpreter() without a text parses nothing.
    PrivacyPolicy::INS().allFormsClosedFun = [&] { closed = true; };
    ctrl->parse(ctrl->defaultSettingsData);
    EXPECT_EQ(ctrl->btnMainConsent->scaleX(), 0);
    EXPECT_TRUE(closed);
    EXPECT_EQ(ctrl->curPopUp->numChildren(), 0);
    EXPECT_EQ(std::get<std::int32_t>(ctrl->getVal("int_iba")), 1);
}

TEST_F(Descriptions, LineBreakWithoutSpaceMakesAMissingProperty) {
    auto ctrl = interpreter("aspectStageWH:'1.5',\nonStart:' int_a=1; '");
    // The name looked up is "\nonStart", which matches no property, so its commands never run and
    // int_a stays unset. The entry before it still applies: 1.5 replaces the fixture's 1280 / 768.
    EXPECT_TRUE(logged("\t!!!\t[CtrlEU]:mainParse: no parameter in element ''-> \nonStart")) << lines.back();
    EXPECT_FALSE(hasValue(ctrl->getVal("int_a")));
    EXPECT_EQ(ctrl->aspectStageWH, 1.5);
}

TEST_F(Descriptions, FirstPopupShowsAndGotoReplacesIt) {
    auto ctrl = interpreter(TWO_POPUPS);
    EXPECT_EQ(std::get<std::int32_t>(ctrl->getVal("int_seen")), 1);
    ASSERT_TRUE(ctrl->element("txt_a"));
    EXPECT_EQ(ctrl->element("txt_a")->y(), -100);
    EXPECT_EQ(ctrl->curPopUp->numChildren(), 2);
    // Held in a shared pointer, as the press takes this button out of the popup while its own
    // event is still being dispatched.
    auto next = ctrl->element("btn_next");
    press(*next);
    EXPECT_FALSE(ctrl->element("txt_a"));
    EXPECT_FALSE(ctrl->element("btn_next"));
    ASSERT_TRUE(ctrl->element("txt_b"));
    EXPECT_EQ(ctrl->curPopUp->numChildren(), 1);
    auto stored = platform::fakeStore(*services).get(CtrlEU::DESCRIPTION_RECORD, "defaultSettingsData");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->get<std::string>(), TWO_POPUPS);
}

TEST_F(Descriptions, MissingPopupKeepsTheCurrentOneAndUnknownElementsAreSkipped) {
    // The unknown weird_x stands between two good elements, which shows that skipping it stops
    // neither the one before nor the one after.
    auto ctrl = interpreter(
        "popup_group:{ popup_one:{ txt_a:{ text:'One' }, weird_x:{ y:'1' }, ctrl_c:{ onEf:'int_tick=1; ' } } }");
    EXPECT_TRUE(logged("unknown element kind 'weird_x', element skipped"));
    EXPECT_FALSE(ctrl->element("weird_x"));
    ctrl->gotoPopup("popup_none");
    EXPECT_TRUE(logged("\t!!!\t[CtrlEU]:findBody >> no key in arr popup_none"));
    EXPECT_TRUE(ctrl->element("txt_a")) << "the current popup stays";
    ticks(1);
    EXPECT_EQ(std::get<std::int32_t>(ctrl->getVal("int_tick")), 1) << "onEf runs every frame";
}

TEST_F(Descriptions, OnStartRunsBeforeLaterProperties) {
    // Properties apply in written order: onStart reads txt_a.x while it is still 0, and only then
    // does x become 50.
    auto ctrl = interpreter("popup_group:{ p:{ txt_a:{ onStart:'int_x=txt_a.x; ', x:'50' } } }");
    EXPECT_EQ(std::get<std::int32_t>(ctrl->getVal("int_x")), 0);
    EXPECT_EQ(ctrl->element("txt_a")->x(), 50);
}

TEST_F(Descriptions, AgreedUserRunsStartCommandsButSeesNoPopup) {
    auto ctrl = interpreter();
    // The agreement has to be set before parse(), which decides there whether a popup opens.
    ctrl->setVal("int_agree", std::int32_t{1});
    ctrl->parse(TWO_POPUPS);
    EXPECT_EQ(std::get<std::int32_t>(ctrl->getVal("int_seen")), 1);
    EXPECT_FALSE(ctrl->element("txt_a"));
    EXPECT_FALSE(platform::fakeStore(*services).get("tavEU", "defaultSettingsData"));
    EXPECT_EQ(ctrl->popupGroup().size(), 2u) << "kept for the settings button";
}

TEST_F(Descriptions, StretchUndoesTheScreenAspect) {
    // The screen is 1920 / 1080 = 1.7778 wide for its height and the stage 1280 / 768 = 1.6667, so
    // x is scaled by 1.6667 / 1.7778 = 0.9375: 1.19 * 0.9375 = 1.1156, while y keeps the full
    // 1.19.
    platform::fakeDevice(*services).screenInfo = {1920, 1080, 96};
    PrivacyPolicy::INS().popupSize = 1.19;
    // The description itself does not matter here, but the fixture calls parse() only for a text
    // that is not empty.
    auto ctrl = interpreter("x:'0'");
    EXPECT_NEAR(ctrl->curPopUp->scaleY(), 1.19, 1e-9);
    EXPECT_NEAR(ctrl->curPopUp->scaleX(), 1.1156, 1e-4);
}

TEST_F(Descriptions, FramePathsAndDisplayProperties) {
    auto ctrl = interpreter(
        "popup_group:{ p:{ scroll_w:{ mc.btnUp.alpha:'0.5', mc.frameS:'1', this.x:'1', visible:'', rotation:'0x5A' } } "
        "}");
    auto wheel = std::dynamic_pointer_cast<rt::MovieClip>(ctrl->element("scroll_w"));
    ASSERT_TRUE(wheel);
    EXPECT_FALSE(wheel->visible()) << "an empty text is false";
    // Hexadecimal is accepted for numbers: 0x5A is 5 * 16 + 10 = 90.
    EXPECT_EQ(wheel->rotation(), 90);
    auto wheelArt = std::dynamic_pointer_cast<rt::MovieClip>(wheel->getChildByName("mc"));
    ASSERT_TRUE(wheelArt);
    EXPECT_EQ(wheelArt->getChildByName("btnUp")->alpha(), 0.5);
    EXPECT_EQ(count("\t!!!\t[CtrlEU]:no parameter in element 'scroll_w'->this.x"), 1) << "\"this\" names no part";
    EXPECT_EQ(count("\t!!!\t[CtrlEU]:no parameter in element 'scroll_w'->mc.frameS"), 0);
}

}  // namespace
