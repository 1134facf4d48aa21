/*
 * Builds the shared-label text service and records its first instance; the language table must be
 * registered before a language is chosen.
 */
#include "localization/LocalizationGAMETITLE.h"

LocalizationGAMETITLE* LocalizationGAMETITLE::_instance = nullptr;

LocalizationGAMETITLE::LocalizationGAMETITLE() : Localization(2, MENU_ALIGNMENT_LEFT) {
    if (!_instance) _instance = this;
    addLanguageTable("LocalizationGAMETITLE");
    loadCookiesOrUseOSlangOrSetDefault();
}

LocalizationGAMETITLE::~LocalizationGAMETITLE() {
    if (_instance == this) _instance = nullptr;
}
