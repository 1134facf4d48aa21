/*
 * Imitates a native extension context: while it is closed, queries give nullopt and listener
 * requests fail. Notifications are queued and reach the receiver through poll(), provided the
 * context is open at that moment.
 */
#include "platform/extensions/SimulatedPromoBridge.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {
constexpr const char* kPackageRemoved = "packagemanager:packageremoved";
}

bool SimulatedPromoBridge::openContext(std::string_view extensionId) {
    if (openFails_) return false;
    extensionId_ = extensionId;
    open_ = true;
    ++opened_;
    return true;
}

void SimulatedPromoBridge::closeContext() {
    open_ = false;
    // Requests end with the context, so after reopening addEventListener() must be called again
    // before simulatePackageRemoved() queues anything. The call counts stay.
    activeTypes_.clear();
}

std::optional<bool> SimulatedPromoBridge::isSupported() {
    if (!open_) return std::nullopt;
    return true;
}

std::optional<std::string> SimulatedPromoBridge::version() {
    if (!open_) return std::nullopt;
    return "2.0.0";
}

std::optional<std::string> SimulatedPromoBridge::implementation() {
    if (!open_) return std::nullopt;
    return "simulated";
}

std::optional<std::string> SimulatedPromoBridge::deviceUniqueId(std::string_view kind) {
    if (!open_) return std::nullopt;
    // Kinds other than "vendor" get a suffix, so each has its own stable id: "abc" with kind "x"
    // gives "abc-x".
    return kind == "vendor" ? deviceId_ : deviceId_ + "-" + std::string(kind);
}

bool SimulatedPromoBridge::addEventListener(std::string_view type) {
    if (!open_) return false;
    ++listenerCalls_[std::string(type)];
    activeTypes_.emplace(type);
    return true;
}

void SimulatedPromoBridge::simulatePackageRemoved(const std::string& packageName) {
    if (!open_ || activeTypes_.count(kPackageRemoved) == 0) return;
    // Compact JSON; the replace handler substitutes invalid UTF-8 in the name, where the default
    // handler would throw.
    const std::string level =
        nlohmann::json{{"packageName", packageName}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    simulateStatus(kPackageRemoved, level);
}

void SimulatedPromoBridge::simulateStatus(std::string code, std::string level) {
    queue_.after(1, [this, code = std::move(code), level = std::move(level)] {
        // Checked at delivery too: a notification queued before closeContext() is dropped unless
        // the context is open again by then.
        if (open_) emitStatus(code, level);
    });
}

int SimulatedPromoBridge::addEventListenerCalls(const std::string& type) const {
    auto it = listenerCalls_.find(type);
    return it == listenerCalls_.end() ? 0 : it->second;
}

}  // namespace platform
