/*
 * Gives tests typed handles on the fakes that a Services bundle holds behind interface pointers,
 * and swaps the current services for the length of a scope. Each helper pairs one member with its
 * concrete type and goes through the same checked cast, so a bundle holding another implementation
 * throws instead of being misused.
 */
#pragma once

#include "platform/FakeHttpClient.h"
#include "platform/Links.h"
#include "platform/MemoryFiles.h"
#include "platform/MemoryStore.h"
#include "platform/Services.h"
#include "platform/extensions/AdvertisingId.h"
#include "platform/extensions/DeviceCapabilities.h"
#include "platform/extensions/SimulatedAdSdk.h"
#include "platform/extensions/SimulatedAppRater.h"
#include "platform/extensions/SimulatedPromoBridge.h"

#include <stdexcept>

namespace platform {

// Typed access to the fakes of makeFakeServices(); throws when the service is not that fake.
template <class Fake, class Interface>
Fake& fake(const std::unique_ptr<Interface>& service) {
    // The cast gives null both for an empty pointer and for a service of another type, so both
    // cases reach the throw.
    auto* f = dynamic_cast<Fake*>(service.get());
    if (!f) throw std::logic_error("service is not the expected fake");
    // The service keeps its owner; the reference is good only until that pointer is reset or
    // replaced.
    return *f;
}

inline FakeHttpClient& fakeHttp(Services& s) { return fake<FakeHttpClient>(s.http); }
inline MemoryStore& fakeStore(Services& s) { return fake<MemoryStore>(s.store); }
inline MemoryFiles& fakeFiles(Services& s) { return fake<MemoryFiles>(s.files); }
inline FakeDevice& fakeDevice(Services& s) { return fake<FakeDevice>(s.device); }
inline FakeLinks& fakeLinks(Services& s) { return fake<FakeLinks>(s.links); }
inline SimulatedAdSdk& fakeAdSdk(Services& s) { return fake<SimulatedAdSdk>(s.adSdk); }
inline SimulatedAdvertisingId& fakeAdvertisingId(Services& s) { return fake<SimulatedAdvertisingId>(s.advertisingId); }
inline SimulatedAppRater& fakeAppRater(Services& s) { return fake<SimulatedAppRater>(s.appRater); }
inline SimulatedPromoBridge& fakePromoBridge(Services& s) { return fake<SimulatedPromoBridge>(s.promoBridge); }
inline SimulatedDeviceCapabilities& fakeDeviceCapabilities(Services& s) {
    return fake<SimulatedDeviceCapabilities>(s.deviceCapabilities);
}

// Installs services for the scope of a test and restores the previous ones.
class ScopedServices {
public:
    // The previous pointer is read in the initialiser, before the body replaces it. Only an
    // address is installed, so the Services must outlive this object.
    explicit ScopedServices(Services& services) : previous_(platform::services()) { setServices(&services); }
    // Nested scopes unwind correctly only in reverse order of creation, as local variables do.
    ~ScopedServices() { setServices(previous_); }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services* previous_;
};

}  // namespace platform
