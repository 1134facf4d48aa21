#include "PrivacyFixture.h"
#include "privacy/TavText.h"

namespace {

using Commands = PrivacyFixture;

std::int32_t intOf(const GlobalValue& v) { return hasValue(v) ? std::get<std::int32_t>(v) : -999; }

TEST_F(Commands, StatementSplitting) {
    struct Case {
        const char* list;
        int a, b;  // values of int_a and int_b afterwards (-999: none)
    } cases[] = {
        {"int_a=1; int_b=2;", 1, 2},
        {"int_a=1; int_b=2", 1, -999},  // the text after the last ";" is dropped
        {"int_a=1", -999, -999},        // one statement without ";" runs nothing
        {"int_a=1;int_b=2;", 1, 2},     // the character after ";" is not examined, still found
        {"int_a=1;;int_b=2;", 1, 2},    // the empty statement is rejected, the rest runs
        {" int_a = 3 ; int_b=4; ", 3, 4},
        {"if (1 == 1) [ int_a=5; ] int_b=6; ", 5, 6},
        {"if (1 == 2) [ int_a=5; ] int_b=6; ", -999, 6},
        {"if (1 == 1) [ if (2 > 1) [ int_a=7; int_b=8; ] ] ", 7, 8},
    };
    for (const auto& c : cases) {
        auto ctrl = interpreter();
        ctrl->parseCmdList(c.list);
        EXPECT_EQ(intOf(ctrl->getVal("int_a")), c.a) << c.list;
        EXPECT_EQ(intOf(ctrl->getVal("int_b")), c.b) << c.list;
    }
}

TEST_F(Commands, ComparisonsAndTheirOrder) {
    auto ctrl = interpreter();
    ctrl->parseCmdList("int_age=null; ");
    struct Case {
        const char* cond;
        bool holds;
    } cases[] = {
        {"int_age >= 16", false},  // none gives NaN: numeric comparisons fail
        {"int_age < 16", false},  {"int_age == null", true}, {"int_age != null", false},
        {"str_x <= 3", false},    {"true == 1", false},  // text forms differ
        {"true >= 1", true},                             // Booleans count as 1 and 0
        {"5 >= 5", true},         {"5 > 4", true},           {".5 < 1", true},
        {"a=>b", false},  // ">" at "=>": the word "a=" names no value, NaN
    };
    for (const auto& c : cases) {
        ctrl->dicVal.set("int_r", std::int32_t{0});
        ctrl->parseCmdList(std::string("if (") + c.cond + ") [ int_r=1; ] ");
        EXPECT_EQ(intOf(ctrl->getVal("int_r")), c.holds ? 1 : 0) << c.cond;
    }
}

TEST_F(Commands, ValuesAndCommands) {
    auto ctrl = interpreter();
    ctrl->parseCmdList("str_country=str_DE; tr=str_country; int_x=-1; int_y=0x1F; ");
    EXPECT_EQ(ctrl->getVal("str_country"), GlobalValue{std::string("DE")});
    EXPECT_EQ(count("\tstr_country = country"), 1);
    EXPECT_FALSE(hasValue(ctrl->getVal("int_x"))) << "\"-1\" is a global value's name";
    EXPECT_EQ(intOf(ctrl->getVal("int_y")), 31);

    ctrl->parseCmdList("btnMainConsent=1; ");
    EXPECT_EQ(ctrl->btnMainConsent->scaleX(), 1);
    ctrl->parseCmdList("btnMainConsent=0.5; ");
    EXPECT_EQ(*ctrl->dicVal.find("int_btn_consent"), GlobalValue{0.5}) << "stored without conversion";
    EXPECT_EQ(intOf(ctrl->getVal("int_btn_consent")), 0);

    ctrl->parseCmdList("int_n=5; save=1; ");
    auto level = platform::fakeStore(*services).get("tavEU", "level");
    ASSERT_TRUE(level);
    EXPECT_NE(level->dump().find("\"int_n\",5"), std::string::npos) << level->dump();
}

TEST_F(Commands, ElementPropertiesAndPathFailures) {
    auto ctrl = interpreter("popup_group:{ popup_a:{ txt_t:{ text:'Hi' } } }");
    ctrl->parseCmdList("this.visible=false; ");
    EXPECT_FALSE(ctrl->curPopUp->visible());
    ctrl->parseCmdList("txt_t.text=str_Hello; int_a=txt_t.text; str_b=txt_t.text; ");
    auto text = std::dynamic_pointer_cast<TavText>(ctrl->element("txt_t"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->tf->text(), "Hello");
    EXPECT_EQ(ctrl->getVal("str_b"), GlobalValue{std::string("Hello")});
    // A name no element bears reads and writes the global after the first ".".
    ctrl->parseCmdList("nobody.int_q=4; int_r=nobody.int_q; ");
    EXPECT_EQ(intOf(ctrl->getVal("int_r")), 4);
    // A missing property stops the list; setting through the text field (not a clip) fails.
    ctrl->parseCmdList("txt_t.nothing=1; int_after=1; ");
    EXPECT_FALSE(hasValue(ctrl->getVal("int_after")));
    ctrl->parseCmdList("txt_t.tf.text=str_x; int_after=1; ");
    EXPECT_FALSE(hasValue(ctrl->getVal("int_after")));
    EXPECT_EQ(text->tf->text(), "Hello");
    // Paths go down only: no way up to the interpreter's parent or the stage.
    ctrl->parseCmdList("this.parent.visible=false; ");
    EXPECT_TRUE(runtime.stage().visible());
}

TEST_F(Commands, StatementsOutsideTheGrammarAreRejectedAndLogged) {
    auto ctrl = interpreter();
    const char* bad[] = {"save; int_a=1; ", "if (1) [ int_a=1; ] int_b=1; ", "[ int_a=1; ] int_b=1; ",
                         "if (1 == 1) [ ] int_b=1; ", "if (1 == 1) [ int_a=1; int_b=1; "};
    for (const char* list : bad) {
        lines.clear();
        ctrl->dicVal.clear();
        ctrl->parseCmdList(list);
        EXPECT_TRUE(logged("statement rejected")) << list;
    }
    // A command list nested beyond the limit is refused, not run into the stack.
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "if (1 == 1) [ ";
    deep += "int_deep=1; ";
    for (int i = 0; i < 200; ++i) deep += "] ";
    ctrl->parseCmdList(deep);
    EXPECT_FALSE(hasValue(ctrl->getVal("int_deep")));
    EXPECT_TRUE(logged("nested too deep"));
}

}  // namespace
