/*
 * Sets up the text service without a picker and lets a field leave the free-text list.
 */
#include "localization/LocalizationTav.h"

#include <algorithm>

LocalizationTav::LocalizationTav(int /*flagColumnNum*/, const std::string& /*alignment*/)
    : LocalizationBase("[LocalizationTav v1.73]") {}

void LocalizationTav::removeTextFieldFromRedrawList(const TextFieldPtr& tf) {
    const FieldKey key = tf;
    // Weak pointers have no equality; keys match when neither orders before the other by owner.
    const auto it = std::find_if(_redrawListAreas.begin(), _redrawListAreas.end(),
                                 [&](const FieldKey& e) { return !e.owner_before(key) && !key.owner_before(e); });
    if (it != _redrawListAreas.end()) _redrawListAreas.erase(it);
}
