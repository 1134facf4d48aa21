/*
 * Holds the default build settings and changes them by name from text. An assignment is split into
 * name and value, the name is looked up among the groups of fields, and the value must pass that
 * group's check before it is stored. A refused value leaves the field as it was and puts a message
 * in error; a successful call leaves error untouched.
 */
#include "platform/Settings.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace platform {

BuildSettings::BuildSettings()
    : adUnitBannerAndroid("ca-app-pub-7305528190043617/4108253961"),
      adUnitInterstitialAndroid("ca-app-pub-7305528190043617/5584962730"),
      adUnitBannerIos("ca-app-pub-7305528190043617/2917746058"),
      adUnitInterstitialIos("ca-app-pub-7305528190043617/8690371425"),
      adTestDevice1("3FA6B13EFE503751E61E1B242DE7E405"),
      adTestDevice2("B715B772DED2A6773D1A10DAE84CD021"),
      promoGameKey("5f0c2a9e7d41b38c6a2e90f14d7b3c58"),
      consentBaseUrl("http://127.0.0.1:47100/consent/"),
      promoBaseUrl("http://127.0.0.1:47100/promo/"),
      frameRate(30),
      bunnies(5000),
      renderThreads(0),
      TEST_FAST_WIN(false),
      TEST_FAST_FAIL(false),
      TEST_UNLOCK_ALL_LEVELS(false),
      parentalGate(true),
      classic(false),
      reducedMotion(false),
      simulatedAdFill(100),
      simulatedAdError(3),
      simulatedAdDelayMs(1000) {}

namespace {

// True for empty text, so callers that need digits check the length first.
bool allOf(std::string_view text, int (*pred)(int)) {
    for (char c : text) {
        // The cast matters because the cctype functions are undefined for negative values, which a
        // plain char above 0x7f can give.
        if (!pred(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

int isLowerHex(int c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); }

// Writes out only after every check has passed, so a failed parse keeps the old number.
bool parseWhole(std::string_view value, int low, int high, int& out) {
    int v = 0;
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, v);
    // The pointer test refuses trailing text: "30fps" parses as 30 but stops at the f. A number
    // too large for int sets ec, and from_chars takes no leading space or plus sign.
    if (value.empty() || ec != std::errc() || ptr != end || v < low || v > high) return false;
    out = v;
    return true;
}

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

// Checks the scheme and the characters only, not the host or path. The scheme must be in lower
// case.
bool isBaseUrl(std::string_view url) {
    auto hasPrefix = [&](std::string_view p) { return url.size() > p.size() && url.substr(0, p.size()) == p; };
    if (!hasPrefix("http://") && !hasPrefix("https://")) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        // Refuses spaces, control characters and DEL; bytes from 0x80 up pass.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

}  // namespace

bool isAdUnitId(std::string_view text) {
    constexpr std::string_view prefix = "ca-app-pub-";
    // The exact length, 11 + 16 + 1 + 10 = 38, is settled first, which keeps the fixed offsets
    // below in range.
    if (text.size() != prefix.size() + 16 + 1 + 10 || text.substr(0, prefix.size()) != prefix) return false;
    std::string_view rest = text.substr(prefix.size());
    // After the prefix 27 characters remain: digits at 0 to 15, the slash at 16 and digits at 17
    // to 26.
    return allOf(rest.substr(0, 16), isdigit) && rest[16] == '/' && allOf(rest.substr(17), isdigit);
}

bool isPromoGameKey(std::string_view text) { return text.size() == 32 && allOf(text, isLowerHex); }

// Takes hexadecimal letters in either case, while isPromoGameKey refuses A to F.
bool isAdTestDevice(std::string_view text) { return text.size() == 32 && allOf(text, isxdigit); }

// Names match exactly, including case, and the first group that knows the name decides the result.
bool BuildSettings::set(std::string_view name, std::string_view value, std::string& error) {
    const std::string shown(name);
    // The tables pair names with addresses of this object's own fields, so they are built anew on
    // each call and must not outlive it.
    const std::array<std::pair<std::string_view, std::string*>, 4> units{{
        {"adUnitBannerAndroid", &adUnitBannerAndroid},
        {"adUnitInterstitialAndroid", &adUnitInterstitialAndroid},
        {"adUnitBannerIos", &adUnitBannerIos},
        {"adUnitInterstitialIos", &adUnitInterstitialIos},
    }};
    for (const auto& [field, target] : units) {
        if (name != field) continue;
        // An empty value is accepted and clears the id.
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
    if (name == "adTestDevice1" || name == "adTestDevice2") {
        if (!value.empty() && !isAdTestDevice(value)) {
            error = shown + ": expected 32 hexadecimal digits or nothing";
            return false;
        }
        (name == "adTestDevice1" ? adTestDevice1 : adTestDevice2) = value;
        return true;
    }
    struct Whole {
        std::string_view field;
        int* target;
        int low, high;
    };
    // Both bounds are inclusive and also appear in the error message: frameRate takes 240, while
    // 241 is refused with "from 1 to 240".
    const std::array<Whole, 6> wholes{{
        {"frameRate", &frameRate, 1, 240},
        {"bunnies", &bunnies, 1, 200000},
        {"renderThreads", &renderThreads, 0, 16},
        {"simulatedAdFill", &simulatedAdFill, 0, 100},
        {"simulatedAdError", &simulatedAdError, 0, 3},
        {"simulatedAdDelayMs", &simulatedAdDelayMs, 0, 60000},
    }};
    for (const auto& w : wholes) {
        if (name != w.field) continue;
        if (!parseWhole(value, w.low, w.high, *w.target)) {
            error = shown + ": expected a whole number from " + std::to_string(w.low) + " to " + std::to_string(w.high);
            return false;
        }
        return true;
    }
    const std::array<std::pair<std::string_view, bool*>, 6> switches{{
        {"TEST_FAST_WIN", &TEST_FAST_WIN},
        {"TEST_FAST_FAIL", &TEST_FAST_FAIL},
        {"TEST_UNLOCK_ALL_LEVELS", &TEST_UNLOCK_ALL_LEVELS},
        {"parentalGate", &parentalGate},
        {"classic", &classic},
        {"reducedMotion", &reducedMotion},
    }};
    for (const auto& [field, target] : switches) {
        if (name != field) continue;
        if (!parseSwitch(value, *target)) {
            error = shown + ": expected 0, 1, true or false";
            return false;
        }
        return true;
    }
    // Reached only when no group knew the name, since every match above returns.
    error = "unknown setting \"" + shown + "\"";
    return false;
}

bool BuildSettings::setAssignment(std::string_view assignment, std::string& error) {
    const auto eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        error = "expected NAME=VALUE, got \"" + std::string(assignment) + "\"";
        return false;
    }
    // With nothing after the sign the value is empty, and set decides by field: an ad unit is
    // cleared, a number is refused.
    return set(assignment.substr(0, eq), assignment.substr(eq + 1), error);
}

}  // namespace platform
