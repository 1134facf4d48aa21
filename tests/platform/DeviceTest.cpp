/*
 * Checks how the device finds its language and how it reports network changes. A locale text is
 * cut down to a two-letter code, and the desktop device takes that from an override or from the
 * environment, with English as the last resort.
 */
#include "platform/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Only a two-letter language part counts, and it comes back in lower case. Three letters, as in
// fil_PH, give no code, and neither do C and POSIX.
TEST(Device, LanguageFromLocaleText) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"de_DE.UTF-8", "de"},
        {"pt-BR", "pt"},
        {"ZH", "zh"},
        {"fr", "fr"},
        {"en_US", "en"},
        {"C", std::nullopt},
        {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},
        {"", std::nullopt},
        {"1a", std::nullopt},
        {"fil_PH", std::nullopt},
    };
    for (const auto& [locale, code] : cases) EXPECT_EQ(platform::languageFromLocale(locale), code) << locale;
}

// Restores the locale variables the test changes.
class LocaleEnvironment {
public:
    LocaleEnvironment() {
        for (const char* v : kVars) {
            const char* value = std::getenv(v);
            // An unset variable is kept as nullopt, apart from an empty one, so the destructor can
            // unset it again. The value is copied because a later setenv may invalidate the
            // pointer from getenv.
            saved_.emplace_back(v, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~LocaleEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
    }

private:
    static constexpr const char* kVars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// An empty LC_ALL counts as not set and the search goes on, whereas C is a set value that ends it
// and leads to the default, en.
TEST(DesktopDevice, OverrideThenFirstSetLocaleVariable) {
    LocaleEnvironment restore;
    ::setenv("LC_ALL", "", 1);
    ::setenv("LC_MESSAGES", "C", 1);
    ::setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(platform::DesktopDevice().languageCode(), "en");  // LC_MESSAGES=C wins over LANG
    ::unsetenv("LC_MESSAGES");
    EXPECT_EQ(platform::DesktopDevice().languageCode(), "de");
    EXPECT_EQ(platform::DesktopDevice({}, "ja").languageCode(), "ja");
    EXPECT_EQ(platform::DesktopDevice({}, "C").languageCode(), "de");  // no language: environment
    ::unsetenv("LANG");
    ::unsetenv("LC_ALL");
    EXPECT_EQ(platform::DesktopDevice().languageCode(), "en");
    EXPECT_EQ(platform::DesktopDevice().runtimeVersion().substr(0, 3), "LNX");
}

TEST(FakeDevice, RemovedListenerIsNotCalled) {
    platform::FakeDevice device;
    int a = 0, b = 0;
    platform::Device::ListenerId idB = 0;
    // The first listener removes the second while the change is being reported, so b must stay 0
    // even in that round. The second round removes an id that is already gone.
    device.addNetworkChangeListener([&] {
        ++a;
        device.removeNetworkChangeListener(idB);
    });
    idB = device.addNetworkChangeListener([&] { ++b; });
    device.simulateNetworkChange();
    device.simulateNetworkChange();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
}

}  // namespace
