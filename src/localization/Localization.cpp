/*
 * Builds the picker, passes it the languages that are added or chosen, and refits the free texts
 * when the picker reaches a stage.
 */
#include "localization/Localization.h"

#include "runtime/Event.h"

Localization::Localization(int flagColumnNum, const std::string& alignment) : LocalizationBase("[Localization v1.73]") {
    _mcComboBox = std::make_shared<McComboBox>(
        *this, [this](const LocLanguagePtr& lang) { changeLang(lang); }, flagColumnNum, alignment);
    _mcComboBox->addEventListener(rt::Event::ADDED_TO_STAGE, this, &Localization::comboBoxOnStage);
}

// The picker is shared and can outlive this service, so the listener pointing back here is removed
// first.
Localization::~Localization() { _mcComboBox->removeListenersOf(this); }

std::shared_ptr<McComboBox> Localization::mcComboBox() {
    redrawTextFieldsText();
    return _mcComboBox;
}

void Localization::onLanguageAdded(const LocLanguagePtr& lang) { _mcComboBox->addLang(lang); }

void Localization::onLanguageChanged(const LocLanguagePtr& lang) { _mcComboBox->redrawChosenLang(lang); }

void Localization::comboBoxOnStage(rt::Event& /*e*/) { redrawAreas(); }
