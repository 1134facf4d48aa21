#pragma once

#include "platform/extensions/PollQueue.h"
#include "platform/extensions/PromoBridge.h"

#include <map>
#include <set>

namespace platform {

// A native side for tests: opens (unless told not to), gives a fixed device id, and
// sends package removals after addEventListener asked for them, on the next poll.
class SimulatedPromoBridge : public PromoBridge {
public:
    explicit SimulatedPromoBridge(std::string deviceId = "sim-device-7c41d9e2") : deviceId_(std::move(deviceId)) {}

    bool openContext(std::string_view extensionId) override;
    void closeContext() override;
    [[nodiscard]] bool isContextOpen() const override { return open_; }
    [[nodiscard]] std::optional<bool> isSupported() override;
    [[nodiscard]] std::optional<std::string> version() override;
    [[nodiscard]] std::optional<std::string> implementation() override;
    [[nodiscard]] std::optional<std::string> deviceUniqueId(std::string_view kind) override;
    bool addEventListener(std::string_view type) override;
    void poll() override { queue_.poll(); }

    void setOpenFails(bool fail) { openFails_ = fail; }
    // Queues a package-removed notification (only when the native side was asked to send them).
    void simulatePackageRemoved(const std::string& packageName);
    // Queues any notification, well-formed or not.
    void simulateStatus(std::string code, std::string level);
    // addEventListener calls for the type so far, across contexts.
    [[nodiscard]] int addEventListenerCalls(const std::string& type) const;
    [[nodiscard]] int contextsOpened() const { return opened_; }
    [[nodiscard]] const std::string& extensionId() const { return extensionId_; }

private:
    std::string deviceId_;
    std::string extensionId_;
    bool open_ = false;
    bool openFails_ = false;
    int opened_ = 0;
    std::map<std::string, int> listenerCalls_;  // every call, across contexts
    std::set<std::string> activeTypes_;         // asked for by the open context
    PollQueue queue_;
};

}  // namespace platform
