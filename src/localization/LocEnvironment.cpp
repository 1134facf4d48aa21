/*
 * Gives the text services one shared environment for the saved language and the device's language.
 * While none is installed, a fallback on a memory store answers.
 */
#include "localization/LocEnvironment.h"

#include "platform/Device.h"
#include "platform/MemoryStore.h"
#include "platform/Store.h"

namespace {
constexpr const char* RECORD = "localization";
constexpr const char* KEY = "loc";

// Not owned: an installed environment must outlive its use here, or be replaced first.
LocEnvironment* g_env = nullptr;

// Until a run installs its own: the choice lives for the run only, the language from the locale.
LocEnvironment& fallbackEnvironment() {
    // env keeps a reference to store, so store is built before it and destroyed after it.
    static platform::MemoryStore store;
    static platform::DesktopDevice device;
    static StoreLocEnvironment env(store, [] { return device.languageCode(); });
    return env;
}
}  // namespace

StoreLocEnvironment::StoreLocEnvironment(platform::Store& store, std::function<std::string()> deviceLanguage)
    : store_(store), deviceLanguage_(std::move(deviceLanguage)) {}

std::optional<std::string> StoreLocEnvironment::savedLanguage() {
    const auto v = store_.get(RECORD, KEY);
    // A value that is not a string counts as no saved choice, like a missing one.
    if (!v || !v->is_string()) return std::nullopt;
    std::string s = v->get<std::string>();
    if (s.empty()) return std::nullopt;
    return s;
}

void StoreLocEnvironment::saveLanguage(const std::string& code) {
    store_.set(RECORD, KEY, code);
    store_.flush(RECORD);
}

std::string StoreLocEnvironment::deviceLanguage() { return deviceLanguage_ ? deviceLanguage_() : std::string(); }

void setLocEnvironment(LocEnvironment* env) { g_env = env; }

LocEnvironment& locEnvironment() { return g_env ? *g_env : fallbackEnvironment(); }
