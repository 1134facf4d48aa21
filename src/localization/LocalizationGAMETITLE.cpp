/*
 * Sets up the shared labels: the language rows first, then the choice among them.
 */
#include "localization/LocalizationGAMETITLE.h"

rt::ContextPointer<LocalizationGAMETITLE> LocalizationGAMETITLE::_instance;

LocalizationGAMETITLE::LocalizationGAMETITLE() : Localization(2, MENU_ALIGNMENT_LEFT) {
    if (!_instance) _instance = this;
    addLanguageTable("LocalizationGAMETITLE");
    loadCookiesOrUseOSlangOrSetDefault();
}

LocalizationGAMETITLE::~LocalizationGAMETITLE() {
    // A later object leaves the first one's registration alone.
    if (_instance.get() == this) _instance = nullptr;
}
