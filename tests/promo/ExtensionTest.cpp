// The native bridge: one instance, its errors, its notifications.
#include "PromoFixture.h"
#include "promo/PackageManagerEvent.h"
#include "promo/Version.h"

// Checks the native bridge singleton against a fake native side taken from the services. An
// instance comes only from service(), which opens one native context and keeps it until dispose();
// the next call then opens another. Status messages from the native side turn into typed events
// for listeners, and malformed ones are dropped. The last test follows a removal through the whole
// client: native event, request to the server, reply naming keys, shorter installed list. Ticks
// have to run between a simulated message and the checks on its effects.
TEST_F(PromoFixture, BridgeIsOneInstanceMadeOnlyThroughItsAccessors) {
    auto& native = platform::fakePromoBridge(*services);
    auto direct = TavimoExtension::create();
    ASSERT_FALSE(direct.ok());
    // Refused although no instance exists yet, so the rule is not merely "no second one".
    EXPECT_EQ(direct.error(), TavimoExtension::ERR_SINGLETON);
    auto a = TavimoExtension::service();
    auto b = TavimoExtension::service();
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(*a, *b);
    // Two service() calls shared one context, and the refused create() opened none.
    EXPECT_EQ(native.contextsOpened(), 1);
    EXPECT_EQ(native.extensionId(), TavimoExtension::EXT_CONTEXT_ID);
    EXPECT_EQ((*a)->version(), Version::VERSION);
    EXPECT_EQ((*a)->nativeVersion(), "2.0.0");
    EXPECT_EQ((*a)->uniqueId(), "sim-device-7c41d9e2");
    EXPECT_EQ(TavimoExtension::isSupported(), true);
    (*a)->dispose();
    // The disposed object can still be asked, but gives defaults instead of the native answers.
    EXPECT_EQ((*a)->nativeVersion(), TavimoExtension::VERSION_DEFAULT);
    EXPECT_EQ((*a)->implementation(), TavimoExtension::IMPLEMENTATION_DEFAULT);
    auto c = TavimoExtension::service();
    ASSERT_TRUE(c.ok());
    EXPECT_NE(*c, *a);
    EXPECT_EQ(native.contextsOpened(), 2);
}

TEST_F(PromoFixture, BridgeWithoutNativeSideFailsAndTriesAgainNextTime) {
    services->promoBridge = std::make_unique<platform::UnsupportedPromoBridge>();
    auto s = TavimoExtension::service();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(), TavimoExtension::ERR_CONTEXT);
    // No value, as distinct from false: without a context the question cannot be answered.
    EXPECT_FALSE(TavimoExtension::isSupported().has_value());
    start();
    EXPECT_TRUE(logged(std::string("[Tavimo] ERROR::") + TavimoExtension::ERR_CONTEXT));
    // A missing bridge is logged but does not stop the client from starting.
    EXPECT_TRUE(Tavimo::state().client.inited);
}

TEST_F(PromoFixture, PackageRemovalsAskTheNativeSideOncePerListener) {
    auto& native = platform::fakePromoBridge(*services);
    auto ext = *TavimoExtension::service();
    std::vector<std::optional<std::string>> removed;
    ext->addEventListener("other", rt::ListenerKey::named(this, "o"), [](rt::Event&) {});
    // Listeners for other event types stay on this side of the bridge.
    EXPECT_EQ(native.addEventListenerCalls("other"), 0);
    ext->addEventListener(PackageManagerEvent::PACKAGE_REMOVED, rt::ListenerKey::named(this, "p"),
                          [&](rt::Event& e) { removed.push_back(static_cast<PackageManagerEvent&>(e).packageName); });
    EXPECT_EQ(native.addEventListenerCalls(PackageManagerEvent::PACKAGE_REMOVED), 1);
    int errors = 0;
    ext->addEventListener(ExtensionErrorEvent::ERROR, rt::ListenerKey::named(this, "e"), [&](rt::Event&) { ++errors; });
    native.simulatePackageRemoved("com.example.kit");
    native.simulateStatus(PackageManagerEvent::PACKAGE_REMOVED, "not json");
    // Valid JSON, but the name is a number; like the text before it, it must add no removal.
    native.simulateStatus(PackageManagerEvent::PACKAGE_REMOVED, R"({"packageName":12})");
    native.simulateStatus("extension:error", "boom");
    ticks(3);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], "com.example.kit");
    EXPECT_EQ(errors, 1);

    PackageManagerEvent e(PackageManagerEvent::PACKAGE_REMOVED, "a.b", true, false);
    auto copy = e.clone();
    EXPECT_EQ(copy.type(), e.type());
    EXPECT_EQ(copy.packageName, "a.b");
    EXPECT_TRUE(copy.bubbles());
}

TEST_F(PromoFixture, ARemovedPackageTakesItsKeysOffTheInstalledList) {
    http().respond("http://127.0.0.1:47100/promo/index.php?r=sendData/packageRemove*",
                   R"({"result":"ok","keys":["aaa","bbb"]})");
    // The reply names aaa and bbb, so ccc stays; the client adds its own KEY, which gives "ccc," +
    // KEY.
    services->store->set("tavimoinstalledList", "list", "aaa,bbb,ccc");
    start();
    ASSERT_TRUE(Tavimo::state().client.storageInstalledGames);
    platform::fakePromoBridge(*services).simulatePackageRemoved("com.example.kit");
    ticks(3);
    EXPECT_NE(http().urls().back().find("r=sendData/packageRemove&package_id=com.example.kit"), std::string::npos);
    EXPECT_EQ(Tavimo::state().client.storageInstalledGames->istalledGames(), std::string("ccc,") + KEY);
}
