#include "localization/LocTAVIMO.h"

#include <memory>

#include "assets/Assets.h"
#include "runtime/Context.h"

LocTAVIMO::LocTAVIMO() : LocalizationTav(3, MENU_ALIGNMENT_CENTER) {
    addLanguageTable("LocTAVIMO");
    loadCookiesOrUseOSlangOrSetDefault();
    reserveDictionary(assets::find("dictionaries/LocTAVIMO_EN.txt").value_or(std::string_view{}));
}

namespace {
// The set of the current run (its constructor is private to the class).
struct SetSlot {
    std::unique_ptr<LocTAVIMO> ins;
};
}  // namespace

LocTAVIMO& LocTAVIMO::INS() {
    auto& s = rt::contextual<SetSlot>().ins;
    if (!s) s.reset(new LocTAVIMO);
    return *s;
}
