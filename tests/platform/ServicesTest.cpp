/*
 * Checks the service bundles, fake and desktop, and how one becomes the current bundle.
 * ScopedServices installs a bundle for the length of a scope, and services() finds it through the
 * current rt::Context, so each run sees its own. Requests made through a bundle are answered when
 * it is polled.
 */
#include "platform/FakeServices.h"
#include "platform/FileStore.h"
#include "platform/OfflineHttpClient.h"

#include "TempDir.h"
#include "app/Registration.h"
#include "platform/extensions/AdvertisingId.h"
#include "runtime/Context.h"

#include <gtest/gtest.h>

namespace {

TEST(Services, FakeBundlePollsEveryService) {
    auto s = platform::makeFakeServices();
    platform::ScopedServices installed(*s);
    ASSERT_EQ(platform::services(), s.get());

    int http = 0, ids = 0, ads = 0;
    // The reply has to be set up before the request that will use it.
    platform::fakeHttp(*s).respond("http://x/", "ok");
    s->http->get("http://x/", [&](const platform::HttpResult& r) { http += r.ok; });
    s->advertisingId->requestId([&](const std::optional<std::string>&, bool) { ++ids; });
    auto ad = s->adSdk->createInterstitial();
    ad->setUnitId("u");
    // The listener is attached before loading so that it can receive the load's event.
    ad->setListener([&](const platform::AdEvent&) { ++ads; });
    ad->load({});
    // More polls than needed: the counts of one below also show that no callback is repeated.
    for (int i = 0; i < 10; ++i) platform::services()->poll();
    EXPECT_EQ(http, 1);
    EXPECT_EQ(ids, 1);
    EXPECT_EQ(ads, 1);
    // Asking for the wrong concrete type throws instead of returning a bad cast.
    EXPECT_THROW(platform::fake<platform::OfflineHttpClient>(s->http), std::logic_error);
}

TEST(Services, ScopedServicesRestoresThePrevious) {
    auto outer = platform::makeFakeServices();
    auto inner = platform::makeFakeServices();
    platform::ScopedServices a(*outer);
    {
        platform::ScopedServices b(*inner);
        EXPECT_EQ(platform::services(), inner.get());
    }
    EXPECT_EQ(platform::services(), outer.get());
}

TEST(Services, EachRunHasItsOwn) {
    auto services = platform::makeFakeServices();
    rt::Context run;
    platform::ScopedServices installed(*services);
    {
        // The new context is current only within this block; afterwards the earlier one and its
        // services are back.
        rt::Context next;  // a fresh run starts with none
        EXPECT_EQ(platform::services(), nullptr);
    }
    EXPECT_EQ(platform::services(), services.get());
}

TEST(Services, ServicesSetBeforeStartUpKeepServingFromTheRunsContext) {
    auto services = platform::makeFakeServices();
    rt::Context run;
    platform::setServicesHome({});  // as before start-up: one pointer for the process
    platform::ScopedServices installed(*services);
    // Registration moves the lookup into the context. The bundle installed before it must carry
    // over to the run, yet stay unseen by the context created next.
    app::registerAll();
    EXPECT_EQ(platform::services(), services.get());
    rt::Context next;
    EXPECT_EQ(platform::services(), nullptr);
}

TEST(Services, DesktopBundleKeepsEverythingUnderTheDataFolder) {
    testing_support::TempDir dir;
    platform::PlatformConfig config;
    config.dataDir = dir.path();
    config.offline = true;
    config.languageOverride = "fr_FR";
    auto s = platform::makeDesktopServices(config);
    s->store->set("Purrwick", "levelMax", 7);
    // The values are expected on disk after flush, in a file named after the store.
    ASSERT_TRUE(s->store->flush("Purrwick"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "store" / "Purrwick.json"));
    // The region is dropped: "fr_FR" gives "fr".
    EXPECT_EQ(s->device->languageCode(), "fr");
    EXPECT_FALSE(s->adSdk->isSupported());
    EXPECT_FALSE(s->appRater->isSupported());
    EXPECT_FALSE(s->promoBridge->openContext("x.Plugin"));

    bool failed = false;
    s->http->get("http://127.0.0.1:1/", [&](const platform::HttpResult& r) {
        failed = !r.ok && r.errorKind == platform::HttpErrorKind::Offline;
    });
    // The offline error is also delivered through the callback, and the poll gives it the chance
    // to arrive.
    s->poll();
    EXPECT_TRUE(failed);

    // The bundle above was built without choosing an ads mode and has no ad support, so a second
    // one is built to show the simulated mode.
    config.ads = platform::AdsMode::Simulated;
    EXPECT_TRUE(platform::makeDesktopServices(config)->adSdk->isSupported());
}

}  // namespace
