#include "localization/LocalizationGAMETITLE.h"

#include "localization/ClassRegistry.h"

LocalizationGAMETITLE* LocalizationGAMETITLE::_instance = nullptr;

namespace {
// Callers look the class up by name before an instance exists; instance() answers null until then.
const bool registered = [] {
    ClassRegistry::add("LocalizationGAMETITLE", [] { return std::any(LocalizationGAMETITLE::instance()); });
    return true;
}();
}  // namespace

LocalizationGAMETITLE::LocalizationGAMETITLE() : Localization(2, MENU_ALIGNMENT_LEFT) {
    if (!_instance) _instance = this;
    addLanguageTable("LocalizationGAMETITLE");
    loadCookiesOrUseOSlangOrSetDefault();
}

LocalizationGAMETITLE::~LocalizationGAMETITLE() {
    if (_instance == this) _instance = nullptr;
}
