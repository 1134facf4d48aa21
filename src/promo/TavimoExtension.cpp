/*
 * Keeps one extension object in the client's state and turns the native bridge's status messages
 * into events. Callers reach the object through make(), which raises a flag so that create()
 * agrees to open the context and build it. From then on the bridge calls onStatus, which
 * dispatches errors and package removals to listeners. dispose() closes the context and empties
 * the slot, while leave() only lets go of the bridge.
 */
#include "promo/TavimoExtension.h"

#include <nlohmann/json.hpp>

#include "platform/Json.h"
#include "platform/Services.h"
#include "platform/extensions/PromoBridge.h"
#include "promo/PackageManagerEvent.h"
#include "promo/Tavimo.h"

namespace {
// The one instance lives in the client's state, so that a fresh state has none.
std::shared_ptr<TavimoExtension>& instanceSlot() { return Tavimo::state().client.extension; }
bool& making() { return Tavimo::state().client.extensionMaking; }
}  // namespace

platform::Result<std::shared_ptr<TavimoExtension>> TavimoExtension::create() {
    // The flag is up only while make() is calling, so a direct call fails here before it touches
    // the bridge.
    if (!making()) return platform::Result<std::shared_ptr<TavimoExtension>>::failure(ERR_SINGLETON);
    auto* s = platform::services();
    platform::PromoBridge* bridge = s ? s->promoBridge.get() : nullptr;
    if (!bridge || !bridge->openContext(EXT_CONTEXT_ID))
        return platform::Result<std::shared_ptr<TavimoExtension>>::failure(ERR_CONTEXT);
    auto ext = std::make_shared<TavimoExtension>(Token{});
    ext->_extContext = bridge;
    ext->_extensionId = EXT_CONTEXT_ID;
    // The bridge holds the listener, so a weak pointer keeps it from prolonging the extension's
    // life; a status that comes after the object is gone is dropped.
    std::weak_ptr<TavimoExtension> weak = ext;
    bridge->setStatusListener([weak](const std::string& code, const std::string& level) {
        if (auto self = weak.lock()) self->onStatus(code, level);
    });
    return ext;
}

platform::Result<std::shared_ptr<TavimoExtension>> TavimoExtension::make() {
    if (instanceSlot()) return instanceSlot();
    making() = true;
    auto made = create();
    making() = false;
    // A failure leaves the slot empty, so the next call tries again.
    if (made) instanceSlot() = *made;
    return made;
}

platform::Result<std::shared_ptr<TavimoExtension>> TavimoExtension::service() { return make(); }

platform::Status TavimoExtension::init(const std::string&) {
    auto made = make();
    return made ? platform::Status::success() : platform::Status::failure(made.error());
}

std::optional<bool> TavimoExtension::isSupported() {
    auto made = make();
    // After leave() the slot can still hold an instance without a context, which also answers
    // none.
    if (!made || !(*made)->_extContext) return std::nullopt;
    return (*made)->_extContext->isSupported();
}

// The context is closed by dispose() only: the singleton may outlive the platform services at
// the program's end, when the bridge is gone already.
TavimoExtension::~TavimoExtension() = default;

std::string TavimoExtension::nativeVersion() const {
    if (!_extContext) return VERSION_DEFAULT;
    return _extContext->version().value_or(VERSION_DEFAULT);
}

std::string TavimoExtension::implementation() const {
    if (!_extContext) return IMPLEMENTATION_DEFAULT;
    return _extContext->implementation().value_or(IMPLEMENTATION_DEFAULT);
}

std::optional<std::string> TavimoExtension::uniqueId(const std::string& type) const {
    if (!_extContext) return std::nullopt;
    return _extContext->deviceUniqueId(type);
}

void TavimoExtension::addEventListener(const std::string& type, rt::ListenerKey key, Callback fn, bool useCapture,
                                       int priority) {
    rt::EventDispatcher::addEventListener(type, std::move(key), std::move(fn), useCapture, priority);
    if (type == PackageManagerEvent::PACKAGE_REMOVED && _extContext) (void)_extContext->addEventListener(type);
}

void TavimoExtension::closeContext() {
    if (_extContext) {
        // Cleared before closing, so that a status sent while the context closes no longer reaches
        // this object.
        _extContext->setStatusListener({});
        _extContext->closeContext();
    }
    _extContext = nullptr;
}

void TavimoExtension::dispose() {
    closeContext();
    // The last owner may be the singleton slot: keep this object alive to the end of the call.
    std::shared_ptr<TavimoExtension> keep;
    // Moving from the slot leaves it null, so the next make() builds a new instance; a slot that
    // holds another object is not touched.
    if (instanceSlot().get() == this) keep = std::move(instanceSlot());
}

void TavimoExtension::onStatus(const std::string& code, const std::string& level) {
    if (code == "extension:error") {
        ExtensionErrorEvent e(level);
        dispatchEvent(e);
    } else if (code == PackageManagerEvent::PACKAGE_REMOVED) {
        auto parsed = platform::parseJson(level);
        if (!parsed || !parsed->is_object()) return;
        auto it = parsed->find("packageName");
        // A string gives the event a name and an explicit null gives an event without one; a
        // missing key or another type sends no event.
        std::optional<std::string> name;
        if (it != parsed->end() && it->is_string())
            name = it->get<std::string>();
        else if (it == parsed->end() || !it->is_null())
            return;
        PackageManagerEvent e(PackageManagerEvent::PACKAGE_REMOVED, name);
        dispatchEvent(e);
    }
}

void TavimoExtension::leave() {
    auto* s = platform::services();
    // The stored pointer is only compared here, not followed, because the bridge it names may
    // already be destroyed.
    if (s && s->promoBridge.get() == _extContext) closeContext();
    _extContext = nullptr;
}
