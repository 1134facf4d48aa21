#pragma once
// The text service shared by Localization and LocalizationTav: chooses the language, writes keyed
// texts in a case mode, fits texts into their boxes and rewrites every written field on a change.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localization/LocLanguage.h"
#include "localization/LocalizationDictionary.h"
#include "runtime/ListenerOwner.h"

namespace rt {
class Event;
class MovieClip;
class Shape;
class TextField;
struct TextFormat;
}  // namespace rt

using TextFieldPtr = std::shared_ptr<rt::TextField>;

class LocalizationBase : public LocalizationDictionary, public rt::ListenerOwner {
public:
    static constexpr const char* MENU_ALIGNMENT_LEFT = "menuAlignmentLeft";
    static constexpr const char* MENU_ALIGNMENT_CENTER = "menuAlignmentCenter";
    static constexpr const char* CASE_UP = "caseUp";
    static constexpr const char* CASE_LOW = "caseLow";
    static constexpr const char* CASE_NO = "caseNo";
    static constexpr const char* CASE_UP_FIRST_ALL = "caseUpFirstAll";
    static constexpr const char* CASE_UP_FIRST = "caseUpFirst";
    static constexpr int WIDTH_MARGIN = 0;

    // The signature of locText, for callers that keep the operation as a value.
    using LocTextFn = std::function<void(const TextFieldPtr&, const std::string&, int, bool, const std::string&)>;

    ~LocalizationBase() override;

    // Chooses the language from the saved choice, else the device, else row 1, and changes to it.
    void loadCookiesOrUseOSlangOrSetDefault();
    // Changes to the row that another string set of the same language table shows.
    void followLanguageOf(const LocalizationBase& other);

    // Writes the key's text (case mode applied, fitted) and registers the field for rewriting.
    void locText(const TextFieldPtr& tf, const std::string& dicKey, int maxLine = 3, bool setY = true,
                 const std::string& toCase = CASE_NO, bool toCenter = true);
    void lcTxt(const TextFieldPtr& tf, const std::string& dicKey, int maxLine = 3, const std::string& toCase = CASE_NO);
    // locText bound to this service (it must outlive the callable).
    [[nodiscard]] LocTextFn locTextFn();

    // Fits a free text into the field; unless fromLoc, registers the field for refitting.
    void writeInArea(const TextFieldPtr& tf, const std::string& str, int maxLine = 1, int size = -1,
                     bool toCenter = true, bool setY = true, bool fromLoc = false);

    void redrawTextFieldsText();
    void redrawAreas();

    // Records a periodic redraw request; the tick handler does no work with it.
    void redrawEveryNseconds(double n, int fps = 30);
    // Turns a two-frame clip into a hover button (frame 2 under the pointer); once per clip.
    static void mcToBtn(const std::shared_ptr<rt::MovieClip>& clip);
    [[nodiscard]] static std::string intToString(int number, int length = 3);

    // The text in a case mode, for the current language's case rules.
    [[nodiscard]] std::string applyCase(const std::string& text, const std::string& toCase) const;

    // Called after every change of language.
    std::function<void()> changeLangEvent;

    [[nodiscard]] const LocLanguagePtr& langNow() const { return _langNow; }
    [[nodiscard]] const std::vector<LocLanguagePtr>& languages() const { return _arrLang; }

    struct KeyedTextRecord {
        std::string dicKey;
        int centerY = 0;
        int maxLine = 1;
        std::string toCase;
        int size = 0;  // font size plus 1
        bool toCenter = true;
    };
    struct FreeTextRecord {
        std::string text;
        double centerY = 0;
        int maxLine = 1;
        int size = 0;  // starting size
        bool toCenter = true;
    };
    struct RedrawStackEntry {
        int counter = 0;
        int period = 0;
        int repeatCount = 0;
    };

protected:
    friend struct LocalizationTestAccess;

    explicit LocalizationBase(const char* versionLine);

    // Reads the file's bytes as text and appends the language; onLanguageAdded follows.
    void addLanguage(std::string_view file, const std::string& iconLabel, const std::string& short_,
                     const std::string& long_);
    // Registers the 27 rows with the embedded files "dictionaries/<setName>_<suffix>.txt".
    void addLanguageTable(const std::string& setName);
    void changeLang(const LocLanguagePtr& lang);

    virtual void onLanguageAdded(const LocLanguagePtr& /*lang*/) {}
    virtual void onLanguageChanged(const LocLanguagePtr& /*lang*/) {}

    // Lines the text needs in the field's width, breaking at spaces. Counting stops once it
    // exceeds `limit`: the caller then shrinks again and resets the text, so the rest is unseen.
    int claclLen(const TextFieldPtr& tf, const rt::TextFormat& format, int limit = 1 << 30);
    void upd(rt::Event& e);
    void addToUpdStack(const std::string& name, int period, int repeatCount);
    [[nodiscard]] int sizeAdditive() const;

    using FieldKey = std::weak_ptr<rt::TextField>;
    struct FieldLess {
        bool operator()(const FieldKey& a, const FieldKey& b) const { return a.owner_before(b); }
    };

    LocLanguagePtr _langNow;
    std::vector<LocLanguagePtr> _arrLang;
    std::map<std::string, int> _langSizeAdditive;
    double _dSclX = 1;
    std::vector<FieldKey> _redrawList;
    std::map<FieldKey, KeyedTextRecord, FieldLess> _redrawListParam;
    std::vector<FieldKey> _redrawListAreas;
    std::map<FieldKey, FreeTextRecord, FieldLess> _redrawListParamAreas;
    std::map<std::string, RedrawStackEntry> _redrawStack;
    std::shared_ptr<rt::Shape> _evtDsp;

private:
    void createLangSizeDic();
    static void hndBtnOver(rt::Event& e);
    static void hndBtnOut(rt::Event& e);
};
