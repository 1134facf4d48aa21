#pragma once
// A package (an app) was removed from the device.
#include <optional>
#include <string>

#include "runtime/Event.h"

class PackageManagerEvent : public rt::Event {
public:
    static constexpr const char* PACKAGE_REMOVED = "packagemanager:packageremoved";
    static constexpr const char* TAG = "PackageManagerEvent";

    explicit PackageManagerEvent(std::string type, std::optional<std::string> packageName = std::nullopt,
                                 bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable), packageName(std::move(packageName)) {}

    // A fresh event with the same four values (not the dispatch state).
    [[nodiscard]] PackageManagerEvent clone() const {
        return PackageManagerEvent(type(), packageName, bubbles(), cancelable());
    }

    std::optional<std::string> packageName;
};

// The native side reported an error; text is its level text.
class ExtensionErrorEvent : public rt::Event {
public:
    static constexpr const char* ERROR = "error";
    explicit ExtensionErrorEvent(std::string text) : rt::Event(ERROR), text(std::move(text)) {}
    std::string text;
};
