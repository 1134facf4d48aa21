#pragma once
// One row of a string set's language table, and the table that every string set registers.
#include <array>
#include <memory>
#include <string>

class LocLanguage {
public:
    LocLanguage(std::string strFile, std::string iconLabel, std::string short_, std::string long_)
        : strFile(std::move(strFile)),
          iconLabel(std::move(iconLabel)),
          short_(std::move(short_)),
          long_(std::move(long_)) {}

    const std::string strFile;    // the whole dictionary text, not a path
    const std::string iconLabel;  // frame label of the flag ("en_us")
    const std::string short_;     // two upper-case letters; not unique ("EN", "AR")
    const std::string long_;      // the language's own name
};

using LocLanguagePtr = std::shared_ptr<const LocLanguage>;

struct LocLanguageRow {
    const char* suffix;  // file suffix: "<Set>_<suffix>.txt"
    const char* iconLabel;
    const char* shortCode;
    const char* longName;
};

// Registration order; row 1 is the default language.
inline constexpr std::array<LocLanguageRow, 27> LOC_LANGUAGE_TABLE{{
    {"EN", "en_us", "EN", "english"},   {"UK", "en_uk", "EN", "english"},    {"RU", "ru", "RU", "русский"},
    {"FR", "fr", "FR", "français"},     {"AR", "es_ar", "AR", "español"},    {"MX", "es_mx", "MX", "español"},
    {"BR", "br", "BR", "português"},    {"PT", "pt", "PT", "português"},     {"NL", "nl", "NL", "nederlands"},
    {"ZH", "zh", "ZH", "中文"},         {"DE", "de", "DE", "deutsch"},       {"ES", "es", "ES", "español"},
    {"IT", "it", "IT", "italiano"},     {"JA", "ja", "JA", "日本語"},        {"PL", "pl", "PL", "język polski"},
    {"SV", "sv", "SV", "svenska"},      {"TR", "tr", "TR", "türkçe"},        {"KO", "ko", "KO", "한국어"},
    {"ARA", "ar", "AR", "العربية"},     {"MS", "ms", "MS", "bahasa Melayu"}, {"TH", "th", "TH", "ไทย"},
    {"DA", "da", "DA", "dansk"},        {"FI", "fi", "FI", "suomi"},         {"HU", "hu", "HU", "magyar"},
    {"NB", "nb", "NB", "norsk bokmål"}, {"HI", "hi", "HI", "हिन्दी"},          {"CS", "cs", "CS", "čeština"},
}};
