#pragma once
// The language picker: the current language's flag and name; with the pointer over it, a grid of
// every language fades in above it, and a press on one changes the text service's language.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "localization/LocLanguage.h"
#include "runtime/Event.h"
#include "runtime/MovieClip.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"

class Localization;

// One language of the grid (art LocBtnMc); it carries its language.
class LocBtn : public rt::MovieClip {
public:
    LocLanguagePtr lang;
};

class McComboBox : public rt::MovieClip {
public:
    using ChangeLang = std::function<void(const LocLanguagePtr&)>;

    // The frame label of the flag shown for a language without a flag of its own.
    static constexpr const char* FLAG_FALLBACK = "gg";
    static constexpr double FADE_STEP = 0.5;
    static constexpr int ROW_STEP = 23;
    static constexpr int FIRST_ROW_Y = -26;
    static constexpr int CENTER_WIDTH = 150;

    McComboBox(Localization& loc, ChangeLang changeLang, int flagColumnNum, std::string alignment);
    ~McComboBox() override;

    void addLang(const LocLanguagePtr& lang);
    void redrawChosenLang(const LocLanguagePtr& lang);
    // Null while fewer than 2 languages are registered, else this picker.
    [[nodiscard]] McComboBox* INS();

    [[nodiscard]] std::string typeName() const override { return "McComboBox"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }
    [[nodiscard]] const LocLanguagePtr& chosenLang() const { return _chosen; }
    [[nodiscard]] std::vector<LocLanguagePtr> langs() const;
    [[nodiscard]] const std::vector<std::shared_ptr<LocBtn>>& buttons() const { return _arrBtn; }
    [[nodiscard]] const std::shared_ptr<rt::Sprite>& selectPopUp() const { return _selectPopUp; }
    [[nodiscard]] bool selectPopUpShow() const { return _selectPopUpShow; }

    // Shuts the list of languages at once (the picker's own size is then its closed size).
    void closeGrid();
    // Rows a finger can take: at least `columns` columns of rows drawn at `rowScale`, `rowStep`
    // apart, and `grow` given each row's hit sprite whenever the grid shows (so that it reads the
    // grid's size on the stage); the grid then keeps within the stage's width. Columns 0: the
    // grid as first laid out, its rows taking presses on their art alone.
    using GrowHit = std::function<void(rt::DisplayObjectContainer&)>;
    void setFingerRows(int columns, double rowStep, double rowScale, GrowHit grow);

protected:
    void hndComboBoxOver(rt::Event& e);
    void hndComboBoxOut(rt::Event& e);
    void hndLangBtn(rt::Event& e);
    void hndLangBtnOver(rt::Event& e);
    void hndLangBtnOut(rt::Event& e);
    void upd(rt::Event& e);
    void hndOnStage(rt::Event& e);
    // Shows the flag frame of iconLabel; false when the flag clip has none.
    static bool showFlag(const std::shared_ptr<rt::MovieClip>& flag, const std::string& iconLabel);
    void drawGridBacking();
    void layoutGrid();
    void showGrid(bool shown);

    Localization& _loc;
    ChangeLang _eventChangeLang;
    int _flagColumnNum = 3;
    std::string _alignment;
    std::shared_ptr<rt::Sprite> _selectPopUp;
    std::shared_ptr<rt::Shape> _gridBacking;
    bool _selectPopUpShow = false;
    std::vector<std::shared_ptr<LocBtn>> _arrBtn;
    LocLanguagePtr _chosen;
    int _fingerColumns = 0;
    double _fingerRowStep = 0;
    double _fingerRowScale = 1;
    GrowHit _growHit;
};
