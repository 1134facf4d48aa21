/*
 * Keeps the pointer to the current services and fills a Services object with its extensions or
 * with a full set of test doubles. The pointer lives either in a process-wide variable or behind
 * the functions given to setServicesHome, and both accessors follow whichever is in force. Once
 * filled, the object is driven by poll(), which passes the tick on to the members that deliver
 * events.
 */
#include "platform/Services.h"

#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Images.h"
#include "platform/Links.h"
#include "platform/Store.h"
#include "platform/extensions/AdSdk.h"
#include "platform/extensions/AdvertisingId.h"
#include "platform/extensions/AppRater.h"
#include "platform/extensions/DeviceCapabilities.h"
#include "platform/extensions/PromoBridge.h"

#include "platform/FakeHttpClient.h"
#include "platform/MemoryFiles.h"
#include "platform/MemoryStore.h"
#include "platform/extensions/SimulatedAdSdk.h"
#include "platform/extensions/SimulatedAppRater.h"
#include "platform/extensions/SimulatedPromoBridge.h"

namespace platform {

namespace {
Services* gServices = nullptr;
ServicesHome gHome;
}  // namespace

Services* services() { return gHome.get ? gHome.get() : gServices; }
void setServices(Services* s) {
    if (gHome.set)
        gHome.set(s);
    else
        gServices = s;
}
void setServicesHome(ServicesHome home) {
    // Services set before keep serving, now from the new place.
    Services* earlier = services();
    gHome = home;
    gServices = nullptr;
    // Services already present in the new home win; the earlier ones move only into an empty
    // place.
    if (earlier && !services()) setServices(earlier);
}

// Defined here because the header only forward-declares most of the held types, and unique_ptr
// needs them complete to delete them.
Services::Services() = default;
Services::~Services() = default;

// HTTP goes first, so a decode queued by one of its callbacks is already waiting when images is
// polled. Members not installed are skipped.
void Services::poll() {
    if (http) http->poll();
    if (images) images->poll();
    if (adSdk) adSdk->poll();
    if (advertisingId) advertisingId->poll();
    if (appRater) appRater->poll();
    if (promoBridge) promoBridge->poll();
}

void installExtensions(Services& s, const PlatformConfig& config) {
    if (config.ads == AdsMode::Simulated) {
        s.adSdk = std::make_unique<SimulatedAdSdk>(
            simulatedAdOptions(config.settings, config.screen.widthPixels, config.screen.heightPixels));
        s.advertisingId = std::make_unique<SimulatedAdvertisingId>();
        // The rater gets a plain pointer to the store. Members are destroyed in reverse order of
        // declaration, so the rater goes before the store it points to.
        s.appRater = std::make_unique<SimulatedAppRater>(SimulatedAppRater::Options{}, SimulatedAppRater::Clock{},
                                                          s.store.get());
    } else {
        s.adSdk = std::make_unique<UnsupportedAdSdk>();
        s.advertisingId = std::make_unique<UnsupportedAdvertisingId>();
        s.appRater = std::make_unique<UnsupportedAppRater>();
    }
    s.promoBridge = std::make_unique<UnsupportedPromoBridge>();
    s.deviceCapabilities = std::make_unique<DesktopDeviceCapabilities>(config.screen);
}

std::unique_ptr<Services> makeFakeServices(BuildSettings settings) {
    auto s = std::make_unique<Services>();
    s->settings = std::move(settings);
    s->store = std::make_unique<MemoryStore>();
    s->files = std::make_unique<MemoryFiles>();
    s->http = std::make_unique<FakeHttpClient>();
    s->images = std::make_unique<ImageDecoder>();
    s->device = std::make_unique<FakeDevice>();
    s->links = std::make_unique<FakeLinks>();
    s->adSdk = std::make_unique<SimulatedAdSdk>();
    s->advertisingId = std::make_unique<SimulatedAdvertisingId>();
    s->appRater = std::make_unique<SimulatedAppRater>();
    s->promoBridge = std::make_unique<SimulatedPromoBridge>();
    s->deviceCapabilities = std::make_unique<SimulatedDeviceCapabilities>();
    return s;
}

}  // namespace platform
