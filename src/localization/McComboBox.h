#pragma once
// The language picker: a clip that the text service feeds with languages and the current choice.
#include <functional>
#include <string>
#include <vector>

#include "localization/LocLanguage.h"
#include "runtime/MovieClip.h"

class Localization;

class McComboBox : public rt::MovieClip {
public:
    using ChangeLang = std::function<void(const LocLanguagePtr&)>;

    McComboBox(Localization& loc, ChangeLang changeLang, int flagColumnNum, std::string alignment);

    void addLang(const LocLanguagePtr& lang);
    void redrawChosenLang(const LocLanguagePtr& lang);
    // Null while fewer than 2 languages are registered, else this picker.
    [[nodiscard]] McComboBox* INS();

    [[nodiscard]] std::string typeName() const override { return "McComboBox"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }
    [[nodiscard]] const LocLanguagePtr& chosenLang() const { return _chosen; }
    [[nodiscard]] const std::vector<LocLanguagePtr>& langs() const { return _langs; }

protected:
    Localization& _loc;
    ChangeLang _eventChangeLang;
    int _flagColumnNum = 3;
    std::string _alignment;
    std::vector<LocLanguagePtr> _langs;
    LocLanguagePtr _chosen;
};
