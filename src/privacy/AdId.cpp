/*
 * Keeps one advertising-identifier probe per run and announces its result with IDFA_RECEIVED.
 * init() creates the probe and asks the platform extension; the answer reaches onCompleted(),
 * which stores it and dispatches the event. Without a supported extension init() dispatches at
 * once with no identifier, so a listener that must not miss this has to be added before init().
 */
#include "privacy/AdId.h"

#include <stdexcept>

#include "platform/Services.h"
#include "platform/extensions/AdvertisingId.h"
#include "runtime/Context.h"
#include "runtime/Event.h"
#include "runtime/Log.h"

namespace {
// The probe of this run and its listeners; the listeners may come before the probe.
struct ProbeSlot {
    rt::EventDispatcher dispatcher;
    std::shared_ptr<AdId> ins;
};
ProbeSlot& probe() { return rt::contextual<ProbeSlot>(); }
std::shared_ptr<AdId>& slot() { return probe().ins; }

platform::AdvertisingId* extension() {
    auto* s = platform::services();
    return s ? s->advertisingId.get() : nullptr;
}
}  // namespace

rt::EventDispatcher& AdId::dispatcher() { return probe().dispatcher; }

AdId::AdId(const Token* token) {
    if (!token) throw std::logic_error("Instantiate with init() first");
}

AdId::~AdId() = default;

void AdId::init() {
    // A repeated call ends here, so one run sends one request.
    if (slot()) return;
    static const Token token;
    // The slot is filled before anything is dispatched, because a listener may call instance()
    // while init() is still running, as BootUp does.
    slot() = std::make_shared<AdId>(&token);
    AdId& self = *slot();
    rt::log("AdId called Constructor");
    auto* ext = extension();
    if (ext) ext->init("");
    if (ext && ext->isSupported()) {
        rt::log("IDFA is supported");
        rt::log("IDFA Supported: true");
        rt::log("IDFA Version:   " + ext->version());
        // An answer after the run has ended finds no probe.
        ext->requestId([weak = std::weak_ptr<AdId>(slot())](std::optional<std::string> id, bool limitAdTracking) {
            if (auto probe = weak.lock()) probe->onCompleted(std::move(id), limitAdTracking);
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
    // Both values are stored before the dispatch, since listeners read them from the instance and
    // the event carries neither.
    _id = std::move(id);
    _trackingEnabled = limitAdTracking;
    rt::Event received(IDFA_RECEIVED);
    dispatchEvent(received);
}
