#include "localization/LocTAVIMO.h"

#include "assets/Assets.h"

LocTAVIMO::LocTAVIMO() : LocalizationTav(3, MENU_ALIGNMENT_CENTER) {
    addLanguageTable("LocTAVIMO");
    loadCookiesOrUseOSlangOrSetDefault();
    reserveDictionary(assets::find("dictionaries/LocTAVIMO_EN.txt").value_or(std::string_view{}));
}

LocTAVIMO& LocTAVIMO::INS() {
    static LocTAVIMO ins;
    return ins;
}
