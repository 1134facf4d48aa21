#include "privacy/AdId.h"

#include <stdexcept>

#include "platform/Services.h"
#include "platform/extensions/AdvertisingId.h"
#include "runtime/Event.h"
#include "runtime/Log.h"

namespace {
std::unique_ptr<AdId>& slot() {
    static std::unique_ptr<AdId> ins;
    return ins;
}

platform::AdvertisingId* extension() {
    auto* s = platform::services();
    return s ? s->advertisingId.get() : nullptr;
}
}  // namespace

rt::EventDispatcher& AdId::dispatcher() {
    static rt::EventDispatcher d;
    return d;
}

AdId::AdId(const Token* token) {
    if (!token) throw std::logic_error("Instantiate with init() first");
}

AdId::~AdId() = default;

void AdId::init() {
    if (slot()) return;
    static const Token token;
    slot() = std::make_unique<AdId>(&token);
    AdId& self = *slot();
    rt::log("AdId called Constructor");
    auto* ext = extension();
    if (ext) ext->init("");
    if (ext && ext->isSupported()) {
        rt::log("IDFA is supported");
        rt::log("IDFA Supported: true");
        rt::log("IDFA Version:   " + ext->version());
        ext->requestId([&self](std::optional<std::string> id, bool limitAdTracking) {
            self.onCompleted(std::move(id), limitAdTracking);
        });
    } else {
        rt::log("IDFA not supported");
        self._id.reset();
        self._trackingEnabled = false;
        rt::Event received(IDFA_RECEIVED);
        dispatchEvent(received);
    }
}

AdId& AdId::instance() {
    if (!slot()) throw std::logic_error("Call init method first");
    return *slot();
}

bool AdId::isSupported() {
    auto* ext = extension();
    return ext && ext->isSupported();
}

void AdId::onCompleted(std::optional<std::string> id, bool limitAdTracking) {
    rt::log("identifier: " + id.value_or("null"));
    rt::log(std::string("limit ad tracking: ") + (limitAdTracking ? "true" : "false"));
    _id = std::move(id);
    _trackingEnabled = limitAdTracking;
    rt::Event received(IDFA_RECEIVED);
    dispatchEvent(received);
}

void AdId::resetForTests() { slot().reset(); }
