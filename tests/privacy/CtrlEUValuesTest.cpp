/*
 * Checks how the consent interpreter converts a named value to the type its prefix asks for, and
 * what a missing or "null" value reads as. The tests write with setVal and read back with getVal,
 * or look into dicVal and the captured log where the storage itself matters. The text and number
 * helpers are tested on their own, and the last test asks PrivacyPolicy for values with no init
 * call before it.
 */
#include <cmath>

#include "PrivacyFixture.h"

namespace {

using Values = PrivacyFixture;

TEST_F(Values, SetValConvertsByPrefix) {
    auto ctrl = interpreter();
    struct Case {
        const char* name;
        GlobalValue in;
        GlobalValue out;
    } cases[] = {
        {"int_age", std::string("12.7"), std::int32_t{12}},
        {"int_age", std::string("-3.9"), std::int32_t{-3}},
        {"int_age", std::string("abc"), std::int32_t{0}},
        {"int_age", 7.99, std::int32_t{7}},
        {"int_age", true, std::int32_t{1}},
        {"num_x", std::string("0x10"), 16.0},
        {"num_x", std::int32_t{3}, 3.0},
        {"bol_x", std::string(""), false},
        {"bol_x", std::string("false"), true},
        {"bol_x", 0.0, false},
        {"str_x", 2.5, std::string("2.5")},
        {"str_x", 1.0, std::string("1")},
        {"int_x", GlobalValue{}, GlobalValue{}},
    };
    // One interpreter takes the rows in order, so a row for int_age overwrites the value before
    // it. Fractions are cut toward zero: "-3.9" gives -3, not -4.
    for (const auto& c : cases) {
        ctrl->setVal(c.name, c.in);
        EXPECT_EQ(ctrl->getVal(c.name), c.out) << c.name << " <- " << globalValueText(c.in);
    }
    // NaN is unequal to itself, so this case cannot stand in the table above, which compares with
    // EXPECT_EQ.
    ctrl->setVal("num_x", std::string("nope"));
    EXPECT_TRUE(std::isnan(std::get<double>(ctrl->getVal("num_x"))));
}

TEST_F(Values, NullTextsAndUnknownPrefixes) {
    auto ctrl = interpreter();
    ctrl->setVal("int_age", std::int32_t{5});
    ctrl->setVal("int_age", std::string("null"));
    // The text "null" has cleared the 5 stored before it.
    EXPECT_FALSE(hasValue(ctrl->getVal("int_age")));
    EXPECT_EQ(count("\t[SET NULL]: 2222222"), 1);
    ctrl->setVal("age", std::int32_t{4});
    EXPECT_EQ(ctrl->dicVal.find("age"), nullptr) << "no known prefix: not stored";
    // Other names are read unchanged, a stored none or "null" with a log line.
    ctrl->dicVal.set("other", std::string("null"));
    ctrl->dicVal.set("kept", 2.5);
    EXPECT_FALSE(hasValue(ctrl->getVal("other")));
    EXPECT_EQ(count("\t[GET NULL]: 1111111"), 1);
    EXPECT_EQ(ctrl->getVal("kept"), GlobalValue{2.5});
    EXPECT_FALSE(hasValue(ctrl->getVal("absent")));
    EXPECT_EQ(count("\t[GET NULL]: 1111111"), 1) << "absent reads as none without a log";
}

TEST(GlobalValueText, Forms) {
    EXPECT_EQ(globalValueText(GlobalValue{}), "null");
    EXPECT_EQ(globalValueText(true), "true");
    EXPECT_EQ(globalValueText(1.0), "1");
    EXPECT_EQ(globalValueText(0.5), "0.5");
    EXPECT_EQ(globalValueText(-2.25), "-2.25");
    EXPECT_EQ(globalValueText(std::nan("")), "NaN");
    EXPECT_EQ(globalValueText(std::int32_t{-7}), "-7");
    EXPECT_EQ(globalValueText(std::string("DE")), "DE");
    EXPECT_EQ(parseNumber("inf"), std::nullopt);
    EXPECT_EQ(parseNumber(" 42 "), std::optional<double>(42));
    // 4294967297 is 2^32 + 1, so the low 32 bits hold 1.
    EXPECT_EQ(toInt32(4294967297.0), 1) << "wrapped to 32 bits";
}

TEST_F(Values, PolicyIgnoresValuesBeforeInit) {
    auto& policy = PrivacyPolicy::INS();
    policy.setGlobalValue("int_age", std::int32_t{3});
    EXPECT_FALSE(hasValue(policy.getGlobalValue("int_age")));
    policy.makeCallbackToServer(false);
    EXPECT_FALSE(policy.btnMainPrivacy());
}

}  // namespace
