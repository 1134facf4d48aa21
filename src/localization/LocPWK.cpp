#include "localization/LocPWK.h"

#include "assets/Assets.h"

LocPWK::LocPWK() : Localization(2, MENU_ALIGNMENT_LEFT) {
    addLanguageTable("LocPWK");
    loadCookiesOrUseOSlangOrSetDefault();
    reserveDictionary(assets::find("dictionaries/LocPWK_EN.txt").value_or(std::string_view{}));
}

LocPWK& LocPWK::INS() {
    static LocPWK ins;
    return ins;
}
