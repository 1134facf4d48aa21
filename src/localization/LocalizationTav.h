#pragma once
// The text service without a picker, used by the promotion client's string set.
#include "localization/LocalizationBase.h"
#include "localization/McComboBox.h"

class LocalizationTav : public LocalizationBase {
public:
    // Both arguments are accepted for symmetry with Localization and ignored.
    explicit LocalizationTav(int flagColumnNum = 3, const std::string& alignment = MENU_ALIGNMENT_CENTER);

    // No picker: always null, rewrites nothing.
    [[nodiscard]] std::shared_ptr<McComboBox> mcComboBox() { return nullptr; }

    // Drops the field from the free-text list (its record stays); nothing when absent.
    void removeTextFieldFromRedrawList(const TextFieldPtr& tf);
};
