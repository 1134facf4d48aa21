/*
 * Checks how the start-up singletons are created and how the advertising identifier reports its
 * answer. Access before init and direct construction must fail with fixed texts, while repeated
 * init calls hand back the same object. The identifier tests register a listener before init,
 * because an unsupported device answers inside that call and a supported one some ticks later.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "StartupFixture.h"

namespace {

// Returns the text of a logic_error, or an empty string if nothing was thrown, which then fails
// the comparison. Exceptions of other types pass through and fail the test.
template <class Fn>
std::string errorOf(Fn fn) {
    try {
        fn();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST_F(StartupFixture, MisuseOfTheSingletonsFailsWithItsText) {
    EXPECT_EQ(errorOf([] { (void)BootUp::instance(); }), "Call init method first");
    EXPECT_EQ(errorOf([] { BootUp gate(nullptr); }), "Instantiate with init() first");
    EXPECT_EQ(errorOf([] { (void)AdId::instance(); }), "Call init method first");
    EXPECT_EQ(errorOf([] { AdId probe(nullptr); }), "Instantiate with init() first");
    auto gate = BootUp::init();
    EXPECT_EQ(BootUp::init(), gate);
    EXPECT_EQ(&BootUp::instance(), gate.get());
}

struct IdfaListener : rt::ListenerOwner {
    int received = 0;
    void onReceived(rt::Event&) { ++received; }
};

TEST_F(StartupFixture, UnsupportedIdentifierAnswersDuringInitOnce) {
    IdfaListener listener;
    AdId::addEventListener(AdId::IDFA_RECEIVED, &listener, &IdfaListener::onReceived);
    AdId::init();
    EXPECT_EQ(listener.received, 1) << "before init returns";
    EXPECT_FALSE(AdId::instance().id());
    EXPECT_FALSE(AdId::instance().trackingEnabled());
    AdId::init();
    ticks(3);
    EXPECT_EQ(listener.received, 1) << "a second init sends nothing";
    // The listener is a local object, so it must be unregistered before the test returns.
    AdId::removeEventListener(AdId::IDFA_RECEIVED, &listener, &IdfaListener::onReceived);
    EXPECT_EQ(indexOf("AdId called Constructor"), 0);
    EXPECT_EQ(indexOf("IDFA not supported"), 1);
}

TEST_F(StartupFixture, SupportedIdentifierAnswersOnALaterTick) {
    // Replaces the unsupported identifier set up by the fixture. This has to happen before init,
    // which asks the service.
    services->advertisingId = std::make_unique<platform::SimulatedAdvertisingId>("id-1", false, 2);
    IdfaListener listener;
    AdId::addEventListener(AdId::IDFA_RECEIVED, &listener, &IdfaListener::onReceived);
    AdId::init();
    EXPECT_EQ(listener.received, 0);
    ticks(3);
    EXPECT_EQ(listener.received, 1);
    EXPECT_EQ(AdId::instance().id(), std::optional<std::string>("id-1"));
    AdId::removeEventListener(AdId::IDFA_RECEIVED, &listener, &IdfaListener::onReceived);
    EXPECT_GE(indexOf("IDFA is supported"), 0);
    EXPECT_GE(indexOf("identifier: id-1"), 0);
    EXPECT_GE(indexOf("limit ad tracking: false"), 0);
}
