// Each run of the program keeps its own consent, boot gate, grown-ups' question, promotion
// client and ad counters: a run inside another or after it starts without them, and ending
// it leaves the outer run as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ads/AdMobAsV3.h"
#include "gate/ParentalGate.h"
#include "platform/FakeServices.h"
#include "privacy/BootUp.h"
#include "privacy/PrivacyPolicy.h"
#include "promo/Tavimo.h"
#include "runtime/Context.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "support/FreshRun.h"

namespace {

// A run on a device of its own, so that nothing reaches it through a shared store.
struct OwnRun {
    std::unique_ptr<platform::Services> services = platform::makeFakeServices();
    testsupport::FreshRun run{*services};
};

struct Mark {
    const char* what;
    std::function<void(const std::shared_ptr<rt::DisplayObjectContainer>& root)> leave;
    std::function<bool()> found;
};

class RunState : public ::testing::Test {
protected:
    void SetUp() override { runtime.stage().addChild(root); }
    void TearDown() override { runtime.stage().removeChildren(); }

    rt::Context context;  // first: it outlives everything the test makes
    rt::Runtime runtime;
    std::shared_ptr<rt::DisplayObjectContainer> root = std::make_shared<rt::DisplayObjectContainer>();
};

TEST_F(RunState, EachRunStartsWithoutWhatAnotherRunLeft) {
    const Mark marks[] = {
        {"a consent answer",
         [](const auto& root) {
             auto& consent = PrivacyPolicy::INS();
             consent.init(root, 1280, 768);
             consent.setGlobalValue("int_agree", std::int32_t{1});
         },
         [] { return PrivacyPolicy::INS().getGlobalValue("int_agree") == GlobalValue{std::int32_t{1}}; }},
        {"the boot gate", [](const auto&) { BootUp::init(); }, [] { return BootUp::initialised(); }},
        {"an open grown-ups' question", [](const auto&) { ParentalGate::intercept([] {}); },
         [] { return ParentalGate::current() != nullptr; }},
        {"a started promotion client",
         [](const auto& root) {
             Tavimo::init(root, "5f0c2a9e7d41b38c6a2e90f14d7b3c58");
             Tavimo::initByEvent();
         },
         [] { return Tavimo::started(); }},
        {"a counted interstitial", [](const auto&) { ++AdMobAsV3::interstialShowedUp(); },
         [] { return AdMobAsV3::interstialShowedUp() > 0; }},
    };
    for (const auto& m : marks) {
        SCOPED_TRACE(m.what);
        {
            OwnRun outer;
            {
                OwnRun inner;
                m.leave(root);
                ASSERT_TRUE(m.found());
            }
            EXPECT_FALSE(m.found()) << "an inner run's state ends with it";
            m.leave(root);
            ASSERT_TRUE(m.found());
            {
                OwnRun inner;
                EXPECT_FALSE(m.found()) << "a run inside another starts without it";
            }
            EXPECT_TRUE(m.found()) << "an inner run leaves the outer one as it was";
        }
        OwnRun later;
        EXPECT_FALSE(m.found()) << "a run after another starts without it";
    }
}

}  // namespace
