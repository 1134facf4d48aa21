#pragma once
// The text service with a language picker.
#include <memory>

#include "localization/LocalizationBase.h"
#include "localization/McComboBox.h"

class Localization : public LocalizationBase {
public:
    explicit Localization(int flagColumnNum = 3, const std::string& alignment = MENU_ALIGNMENT_CENTER);
    ~Localization() override;

    // Rewrites every keyed field, then hands out the picker (the menu places it).
    [[nodiscard]] std::shared_ptr<McComboBox> mcComboBox();

protected:
    void onLanguageAdded(const LocLanguagePtr& lang) override;
    void onLanguageChanged(const LocLanguagePtr& lang) override;

    std::shared_ptr<McComboBox> _mcComboBox;

private:
    void comboBoxOnStage(rt::Event& e);
};
