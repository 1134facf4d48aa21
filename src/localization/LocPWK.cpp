#include "localization/LocPWK.h"

#include "app/Assets.h"
#include "localization/ClassRegistry.h"

namespace {
const bool registered = [] {
    ClassRegistry::add("LocPWK", [] { return std::any(&LocPWK::INS()); });
    return true;
}();
}  // namespace

LocPWK::LocPWK() : Localization(2, MENU_ALIGNMENT_LEFT) {
    addLanguageTable("LocPWK");
    loadCookiesOrUseOSlangOrSetDefault();
    reserveDictionary(assets::find("dictionaries/LocPWK_EN.txt").value_or(std::string_view{}));
}

LocPWK& LocPWK::INS() {
    static LocPWK ins;
    return ins;
}
