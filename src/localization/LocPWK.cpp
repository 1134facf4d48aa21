#include "localization/LocPWK.h"

#include <memory>

#include "assets/Assets.h"
#include "runtime/Context.h"

LocPWK::LocPWK() : Localization(2, MENU_ALIGNMENT_LEFT) {
    addLanguageTable("LocPWK");
    loadCookiesOrUseOSlangOrSetDefault();
    reserveDictionary(assets::find("dictionaries/LocPWK_EN.txt").value_or(std::string_view{}));
}

namespace {
// The set of the current run (its constructor is private to the class).
struct SetSlot {
    std::unique_ptr<LocPWK> ins;
};
}  // namespace

LocPWK& LocPWK::INS() {
    auto& s = rt::contextual<SetSlot>().ins;
    if (!s) s.reset(new LocPWK);
    return *s;
}
