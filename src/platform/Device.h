#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ScreenInfo {
    int widthPixels = 1280;
    int heightPixels = 768;
    double dpi = 96.0;
};

// Facts about the device the game runs on.
class Device {
public:
    using ListenerId = int;

    virtual ~Device() = default;

    // Two lower-case letters ("en", "de", "zh"); callers map them to their own tables.
    [[nodiscard]] virtual std::string languageCode() const = 0;
    [[nodiscard]] virtual std::string manufacturer() const = 0;
    // Begins with three letters naming the platform ("LNX 1,0,0,0").
    [[nodiscard]] virtual std::string runtimeVersion() const = 0;
    [[nodiscard]] virtual std::string appId() const = 0;
    [[nodiscard]] virtual ScreenInfo screen() const = 0;

    // Network-change listeners; keep the id to remove the listener when done with it.
    ListenerId addNetworkChangeListener(std::function<void()> listener);
    void removeNetworkChangeListener(ListenerId id);

protected:
    void notifyNetworkChange();

private:
    ListenerId nextListener_ = 1;
    std::map<ListenerId, std::function<void()>> listeners_;
};

// The language code from a locale text: "de_DE.UTF-8" -> "de", "pt-BR" -> "pt";
// "C", "POSIX", "" and anything without two leading letters -> none.
[[nodiscard]] std::optional<std::string> languageFromLocale(std::string_view locale);

// The desktop: language from the override, else from the first of LC_ALL, LC_MESSAGES and
// LANG that is set ("en" when it names no language, such as "C"). A desktop learns of no
// network changes.
class DesktopDevice : public Device {
public:
    explicit DesktopDevice(ScreenInfo screen = {}, std::string languageOverride = {});

    [[nodiscard]] std::string languageCode() const override { return language_; }
    [[nodiscard]] std::string manufacturer() const override { return "Linux"; }
    [[nodiscard]] std::string runtimeVersion() const override { return "LNX 1,0,0,0"; }
    [[nodiscard]] std::string appId() const override { return "com.purrwick.nursery"; }
    [[nodiscard]] ScreenInfo screen() const override { return screen_; }

private:
    ScreenInfo screen_;
    std::string language_;
};

// A device whose facts the test sets.
class FakeDevice : public Device {
public:
    [[nodiscard]] std::string languageCode() const override { return language; }
    [[nodiscard]] std::string manufacturer() const override { return manufacturerText; }
    [[nodiscard]] std::string runtimeVersion() const override { return runtimeVersionText; }
    [[nodiscard]] std::string appId() const override { return appIdText; }
    [[nodiscard]] ScreenInfo screen() const override { return screenInfo; }

    // Calls the network-change listeners now.
    void simulateNetworkChange() { notifyNetworkChange(); }

    std::string language = "en";
    std::string manufacturerText = "Linux";
    std::string runtimeVersionText = "LNX 1,0,0,0";
    std::string appIdText = "com.purrwick.nursery";
    ScreenInfo screenInfo;
};

}  // namespace platform
