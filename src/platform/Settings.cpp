#include "platform/Settings.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>
#include <tuple>

namespace platform {

BuildSettings::BuildSettings()
    : adUnitBannerAndroid("ca-app-pub-7305528190043617/4108253961"),
      adUnitInterstitialAndroid("ca-app-pub-7305528190043617/5584962730"),
      adUnitBannerIos("ca-app-pub-7305528190043617/2917746058"),
      adUnitInterstitialIos("ca-app-pub-7305528190043617/8690371425"),
      promoGameKey("5f0c2a9e7d41b38c6a2e90f14d7b3c58"),
      consentBaseUrl("http://127.0.0.1:47100/consent/"),
      promoBaseUrl("http://127.0.0.1:47100/promo/"),
      frameRate(30),
      bunnies(5000),
      renderThreads(0),
      TEST_FAST_WIN(false),
      TEST_FAST_FAIL(false),
      TEST_UNLOCK_ALL_LEVELS(false) {}

namespace {

bool allOf(std::string_view text, int (*pred)(int)) {
    for (char c : text) {
        if (!pred(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

int isLowerHex(int c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); }

bool parseSwitch(std::string_view value, bool& out) {
    if (value == "1" || value == "true") {
        out = true;
        return true;
    }
    if (value == "0" || value == "false") {
        out = false;
        return true;
    }
    return false;
}

bool isBaseUrl(std::string_view url) {
    auto hasPrefix = [&](std::string_view p) { return url.size() > p.size() && url.substr(0, p.size()) == p; };
    if (!hasPrefix("http://") && !hasPrefix("https://")) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

}  // namespace

bool isAdUnitId(std::string_view text) {
    constexpr std::string_view prefix = "ca-app-pub-";
    if (text.size() != prefix.size() + 16 + 1 + 10 || text.substr(0, prefix.size()) != prefix) return false;
    std::string_view rest = text.substr(prefix.size());
    return allOf(rest.substr(0, 16), isdigit) && rest[16] == '/' && allOf(rest.substr(17), isdigit);
}

bool isPromoGameKey(std::string_view text) { return text.size() == 32 && allOf(text, isLowerHex); }

bool BuildSettings::set(std::string_view name, std::string_view value, std::string& error) {
    const std::string shown(name);
    const std::array<std::pair<std::string_view, std::string*>, 4> units{{
        {"adUnitBannerAndroid", &adUnitBannerAndroid},
        {"adUnitInterstitialAndroid", &adUnitInterstitialAndroid},
        {"adUnitBannerIos", &adUnitBannerIos},
        {"adUnitInterstitialIos", &adUnitInterstitialIos},
    }};
    for (const auto& [field, target] : units) {
        if (name != field) continue;
        if (!value.empty() && !isAdUnitId(value)) {
            error = shown + ": expected an ad unit id ca-app-pub-<16 digits>/<10 digits> or nothing";
            return false;
        }
        *target = value;
        return true;
    }
    if (name == "promoGameKey") {
        if (!isPromoGameKey(value)) {
            error = shown + ": expected 32 lowercase hexadecimal digits";
            return false;
        }
        promoGameKey = value;
        return true;
    }
    if (name == "consentBaseUrl" || name == "promoBaseUrl") {
        if (!isBaseUrl(value)) {
            error = shown + ": expected an http:// or https:// URL";
            return false;
        }
        (name == "consentBaseUrl" ? consentBaseUrl : promoBaseUrl) = value;
        return true;
    }
    if (name == "frameRate") {
        int rate = 0;
        const char* end = value.data() + value.size();
        auto [ptr, ec] = std::from_chars(value.data(), end, rate);
        if (value.empty() || ec != std::errc() || ptr != end || rate < 1 || rate > 240) {
            error = shown + ": expected a whole number from 1 to 240";
            return false;
        }
        frameRate = rate;
        return true;
    }
    const std::array<std::tuple<std::string_view, int*, int, int>, 2> counts{{
        {"bunnies", &bunnies, 1, 200000},
        {"renderThreads", &renderThreads, 0, 16},
    }};
    for (const auto& [field, target, least, most] : counts) {
        if (name != field) continue;
        int count = 0;
        const char* end = value.data() + value.size();
        auto [ptr, ec] = std::from_chars(value.data(), end, count);
        if (value.empty() || ec != std::errc() || ptr != end || count < least || count > most) {
            error = shown + ": expected a whole number from " + std::to_string(least) + " to " + std::to_string(most);
            return false;
        }
        *target = count;
        return true;
    }
    const std::array<std::pair<std::string_view, bool*>, 3> switches{{
        {"TEST_FAST_WIN", &TEST_FAST_WIN},
        {"TEST_FAST_FAIL", &TEST_FAST_FAIL},
        {"TEST_UNLOCK_ALL_LEVELS", &TEST_UNLOCK_ALL_LEVELS},
    }};
    for (const auto& [field, target] : switches) {
        if (name != field) continue;
        if (!parseSwitch(value, *target)) {
            error = shown + ": expected 0, 1, true or false";
            return false;
        }
        return true;
    }
    error = "unknown setting \"" + shown + "\"";
    return false;
}

bool BuildSettings::setAssignment(std::string_view assignment, std::string& error) {
    const auto eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        error = "expected NAME=VALUE, got \"" + std::string(assignment) + "\"";
        return false;
    }
    return set(assignment.substr(0, eq), assignment.substr(eq + 1), error);
}

}  // namespace platform
