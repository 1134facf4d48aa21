#pragma once
// What the text service needs of the device: the saved language choice and the device language.
#include <functional>
#include <optional>
#include <string>

namespace platform {
class Store;
}

class LocEnvironment {
public:
    virtual ~LocEnvironment() = default;
    // Value "loc" of the record "localization"; none when missing or empty.
    virtual std::optional<std::string> savedLanguage() = 0;
    // Stores "loc" and writes the record to the device at once.
    virtual void saveLanguage(const std::string& code) = 0;
    // The device's language code ("en-US", "ru", ...).
    virtual std::string deviceLanguage() = 0;
};

// The local store's record plus a device-language source.
class StoreLocEnvironment : public LocEnvironment {
public:
    StoreLocEnvironment(platform::Store& store, std::function<std::string()> deviceLanguage);
    std::optional<std::string> savedLanguage() override;
    void saveLanguage(const std::string& code) override;
    std::string deviceLanguage() override;

private:
    platform::Store& store_;
    std::function<std::string()> deviceLanguage_;
};

// The environment every text service uses; null restores the default one.
void setLocEnvironment(LocEnvironment* env);
[[nodiscard]] LocEnvironment& locEnvironment();
