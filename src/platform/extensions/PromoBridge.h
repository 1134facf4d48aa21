#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The promotion service's native extension. Calls on a closed (or never opened) context
// fail: the optional results are then none.
class PromoBridge {
public:
    // Status notifications of the native side: a code and a level text. Package removals
    // come as code "packagemanager:packageremoved" with JSON {"packageName": ...}.
    using StatusListener = std::function<void(const std::string& code, const std::string& level)>;

    virtual ~PromoBridge() = default;
    // False when the context cannot be created (no native side here).
    virtual bool openContext(std::string_view extensionId) = 0;
    virtual void closeContext() = 0;
    [[nodiscard]] virtual bool isContextOpen() const = 0;

    [[nodiscard]] virtual std::optional<bool> isSupported() = 0;
    [[nodiscard]] virtual std::optional<std::string> version() = 0;
    [[nodiscard]] virtual std::optional<std::string> implementation() = 0;
    // A stable id of the device for the kind of id ("vendor").
    [[nodiscard]] virtual std::optional<std::string> deviceUniqueId(std::string_view kind) = 0;
    // Asks the native side to start sending notifications of that type.
    virtual bool addEventListener(std::string_view type) = 0;

    void setStatusListener(StatusListener listener) { listener_ = std::move(listener); }
    virtual void poll() = 0;

protected:
    void emitStatus(const std::string& code, const std::string& level) {
        if (listener_) listener_(code, level);
    }

private:
    StatusListener listener_;
};

// No native side on a desktop: the context never opens.
class UnsupportedPromoBridge : public PromoBridge {
public:
    bool openContext(std::string_view) override { return false; }
    void closeContext() override {}
    [[nodiscard]] bool isContextOpen() const override { return false; }
    [[nodiscard]] std::optional<bool> isSupported() override { return std::nullopt; }
    [[nodiscard]] std::optional<std::string> version() override { return std::nullopt; }
    [[nodiscard]] std::optional<std::string> implementation() override { return std::nullopt; }
    [[nodiscard]] std::optional<std::string> deviceUniqueId(std::string_view) override { return std::nullopt; }
    bool addEventListener(std::string_view) override { return false; }
    void poll() override {}
};

}  // namespace platform
