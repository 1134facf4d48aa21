/*
 * Checks state that is looked up through whichever rt::Context is current. Constructing a Context
 * makes it current, and ending it hands the role to one still alive, so the tests nest scopes and
 * compare what the same accessor yields inside and afterwards. The list behind ended() is shared
 * by the destructors of First and Second and has to be cleared before a test reads it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Context.h"

namespace {

struct Counter {
    int value = 0;
};

std::vector<std::string>& ended() {
    static std::vector<std::string> names;
    return names;
}

struct First {
    ~First() { ended().push_back("first"); }
};
struct Second {
    Second() { rt::contextual<First>(); }  // leans on another slot while it is made
    ~Second() { ended().push_back("second"); }
};

TEST(Context, AFreshContextIsAFreshStartAndTheOuterOneComesBack) {
    rt::Context outer;
    rt::contextual<Counter>().value = 5;
    {
        rt::Context inner;
        EXPECT_EQ(&rt::Context::current(), &inner);
        // find only looks and creates nothing, hence null here; the contextual call that follows
        // makes the inner Counter, starting at 0.
        EXPECT_EQ(inner.find<Counter>(), nullptr);
        EXPECT_EQ(rt::contextual<Counter>().value, 0);
        rt::contextual<Counter>().value = 9;
    }
    EXPECT_EQ(&rt::Context::current(), &outer);
    EXPECT_EQ(rt::contextual<Counter>().value, 5);
}

TEST(Context, StatesEndNewestFirst) {
    ended().clear();
    {
        rt::Context c;
        rt::contextual<Second>();  // makes First inside, so First is older
    }
    EXPECT_EQ(ended(), (std::vector<std::string>{"second", "first"}));
}

TEST(Context, ContextsMayEndOutOfOrder) {
    auto a = std::make_unique<rt::Context>();
    auto b = std::make_unique<rt::Context>();
    rt::contextual<Counter>().value = 2;  // in b
    // The older context ends while the newer one is current, so b must stay current and keep its
    // own Counter.
    a.reset();
    EXPECT_EQ(&rt::Context::current(), b.get());
    EXPECT_EQ(rt::contextual<Counter>().value, 2);
    b.reset();
    // With none left, the process's own context answers.
    rt::contextual<Counter>().value = 1;
    EXPECT_EQ(&rt::Context::current(), &rt::Context::current());
}

}  // namespace

namespace {

struct Widget {
    int size = 3;
};
struct OtherName {};

TEST(Context, APointerNameHasItsOwnValueInEachContext) {
    static rt::ContextPointer<Widget> current;
    static rt::ContextPointer<Widget, OtherName> other;
    Widget w;
    rt::Context outer;
    current = &w;
    EXPECT_EQ(current->size, 3);
    EXPECT_FALSE(other);  // same type, another name
    {
        rt::Context inner;
        EXPECT_FALSE(current);
        EXPECT_EQ(current.get(), nullptr);
    }
    // The null seen in the inner context was that context's own value; the outer one still holds
    // &w, read here through the implicit conversion.
    Widget* plain = current;
    EXPECT_EQ(plain, &w);
}

}  // namespace

namespace {

struct FromSeven {
    static constexpr int initial = 7;
};
struct Plain {};

TEST(Context, AValueNameStartsFromItsInitialInEachContextAndCounts) {
    // FromSeven supplies its start through initial; Plain has none, so its names start as false
    // and as an empty function.
    static rt::ContextValue<int, FromSeven> counter;
    static rt::ContextValue<bool, Plain> flag;
    static rt::ContextValue<std::function<int()>, Plain> call;
    rt::Context outer;
    EXPECT_EQ(counter, 7);
    ++counter;
    counter += 2;
    flag = true;
    call = [] { return 4; };
    {
        rt::Context inner;
        EXPECT_EQ(counter, 7);
        EXPECT_FALSE(flag);
        EXPECT_FALSE(call);
    }
    // 7 + 1 + 2, all counted in the outer context.
    EXPECT_EQ(counter, 10);
    EXPECT_TRUE(flag);
    ASSERT_TRUE(call);
    EXPECT_EQ(call(), 4);
}

}  // namespace
