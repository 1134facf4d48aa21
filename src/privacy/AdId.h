#pragma once
// Asks the platform once for the advertising identifier and the limit-ad-tracking flag.
#include <memory>
#include <optional>
#include <string>

#include "runtime/EventDispatcher.h"

class AdId {
    struct Token {};

public:
    static constexpr const char* IDFA_RECEIVED = "IDFA_RECEIVED";

    explicit AdId(const Token* token);
    ~AdId();

    static void init();
    static AdId& instance();  // throws before init()
    [[nodiscard]] static bool isSupported();

    // The shared dispatcher exists before the instance, so listeners can come first.
    template <class T, class E>
    static void addEventListener(const std::string& type, T* obj, void (T::*fn)(E&)) {
        dispatcher().addEventListener(type, obj, fn);
    }
    template <class T, class E>
    static void removeEventListener(const std::string& type, T* obj, void (T::*fn)(E&)) {
        dispatcher().removeEventListener(type, obj, fn);
    }
    [[nodiscard]] static bool hasEventListener(const std::string& type) { return dispatcher().hasEventListener(type); }
    [[nodiscard]] static bool willTrigger(const std::string& type) { return dispatcher().willTrigger(type); }
    static bool dispatchEvent(rt::Event& e) { return dispatcher().dispatchEvent(e); }

    [[nodiscard]] const std::optional<std::string>& id() const { return _id; }
    // The platform's limit-ad-tracking flag: true when the user limits tracking.
    [[nodiscard]] bool trackingEnabled() const { return _trackingEnabled; }

private:
    static rt::EventDispatcher& dispatcher();
    void onCompleted(std::optional<std::string> id, bool limitAdTracking);

    std::optional<std::string> _id;
    bool _trackingEnabled = false;
};
