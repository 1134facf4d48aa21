#pragma once
// The program's side of the promotion service's native extension: one instance, made on first
// use, that opens the native context and offers the device's unique id and package removals.
#include <memory>
#include <optional>
#include <string>

#include "platform/Result.h"
#include "runtime/EventDispatcher.h"

namespace platform {
class PromoBridge;
}

class TavimoExtension : public rt::EventDispatcher {
public:
    // Matches the native side's id.
    static constexpr const char* EXT_CONTEXT_ID = "com.tavimo.promo.Plugin";
    static constexpr const char* VERSION = "1.1.129";
    static constexpr const char* VERSION_DEFAULT = "0";
    static constexpr const char* IMPLEMENTATION_DEFAULT = "unknown";
    static constexpr const char* VENDOR = "vendor";
    static constexpr const char* ERR_SINGLETON =
        "The singleton has already been created. Use Tavimo.service to access the functionality";
    static constexpr const char* ERR_CONTEXT = "The native extension context could not be created";

    // Direct construction fails (the error names the singleton rule) outside service/init.
    static platform::Result<std::shared_ptr<TavimoExtension>> create();

    // The singleton, made on first use; the error when it cannot be made.
    static platform::Result<std::shared_ptr<TavimoExtension>> service();
    static platform::Status init(const std::string& key = "");
    // None when the native side cannot answer.
    static std::optional<bool> isSupported();

    ~TavimoExtension() override;

    [[nodiscard]] std::string version() const { return VERSION; }
    [[nodiscard]] std::string nativeVersion() const;
    [[nodiscard]] std::string implementation() const;
    [[nodiscard]] std::optional<std::string> uniqueId(const std::string& type = VENDOR) const;
    // As any dispatcher; for package removals the native side is asked to send them too.
    void addEventListener(const std::string& type, rt::ListenerKey key, Callback fn, bool useCapture = false,
                          int priority = 0);
    void dispose();

    [[nodiscard]] const std::string& extensionId() const { return _extensionId; }

    // Its run has ended: closes the native context if that platform is still installed (at the
    // program's end the bridge is gone already). The slot is left alone.
    void leave();

private:
    struct Token {
        explicit Token() = default;
    };

public:
    explicit TavimoExtension(Token) {}

private:
    static platform::Result<std::shared_ptr<TavimoExtension>> make();
    void onStatus(const std::string& code, const std::string& level);
    void closeContext();

    platform::PromoBridge* _extContext = nullptr;
    std::string _extensionId;
};
