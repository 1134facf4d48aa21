#include "platform/Device.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace platform {

Device::ListenerId Device::addNetworkChangeListener(std::function<void()> listener) {
    const ListenerId id = nextListener_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void Device::removeNetworkChangeListener(ListenerId id) { listeners_.erase(id); }

void Device::notifyNetworkChange() {
    // A listener may remove itself or others while being called.
    std::vector<ListenerId> ids;
    for (const auto& [id, fn] : listeners_) ids.push_back(id);
    for (ListenerId id : ids) {
        auto it = listeners_.find(id);
        if (it == listeners_.end()) continue;
        auto fn = it->second;
        if (fn) fn();
    }
}

std::optional<std::string> languageFromLocale(std::string_view locale) {
    if (locale.size() < 2) return std::nullopt;
    const auto a = static_cast<unsigned char>(locale[0]);
    const auto b = static_cast<unsigned char>(locale[1]);
    if (!std::isalpha(a) || !std::isalpha(b)) return std::nullopt;
    if (locale.size() > 2 && std::isalpha(static_cast<unsigned char>(locale[2]))) {
        // Three-letter codes and words such as "POSIX" name no two-letter language.
        return std::nullopt;
    }
    return std::string{static_cast<char>(std::tolower(a)), static_cast<char>(std::tolower(b))};
}

DesktopDevice::DesktopDevice(ScreenInfo screen, std::string languageOverride) : screen_(screen) {
    if (auto code = languageFromLocale(languageOverride)) {
        language_ = *code;
        return;
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        // The first variable that is set decides, as for the C library; "C" means English.
        language_ = languageFromLocale(value).value_or("en");
        return;
    }
    language_ = "en";
}

}  // namespace platform
