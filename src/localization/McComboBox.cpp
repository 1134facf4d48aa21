#include "localization/McComboBox.h"

McComboBox::McComboBox(Localization& loc, ChangeLang changeLang, int flagColumnNum, std::string alignment)
    : _loc(loc),
      _eventChangeLang(std::move(changeLang)),
      _flagColumnNum(flagColumnNum),
      _alignment(std::move(alignment)) {}

void McComboBox::addLang(const LocLanguagePtr& lang) {
    if (lang) _langs.push_back(lang);
}

void McComboBox::redrawChosenLang(const LocLanguagePtr& lang) {
    if (lang) _chosen = lang;
}

McComboBox* McComboBox::INS() { return _langs.size() < 2 ? nullptr : this; }
