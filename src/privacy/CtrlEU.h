#pragma once
// The popup interpreter: applies a popup description, builds and runs its popups, runs the
// command language and keeps the global consent values.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "privacy/Description.h"
#include "privacy/GlobalValue.h"
#include "privacy/PopupProps.h"
#include "privacy/TavEf.h"
#include "runtime/MovieClip.h"

class CtrlEU : public rt::MovieClip, public PopupProps {
public:
    static constexpr const char* BUILT_IN_SETTINGS =
        "btnMainConsent.scaleX:'0', onStart:' int_callback=0; int_iba=1; int_age=null; str_country=null; "
        "int_agree=null; int_coppa=0; int_parental_check=0; goto=game;'";
    // Nesting of command lists beyond this is refused: a hostile description must not
    // exhaust the stack.
    static constexpr int MAX_DEPTH = 64;
    // The description is kept in a record of its own, so that the answers in "tavEU" can be
    // saved whatever the description's size; one past this size is not kept (nor applied).
    static constexpr const char* DESCRIPTION_RECORD = "tavEU_description";
    static constexpr std::size_t MAX_DESCRIPTION_BYTES = 512 * 1024;
    // A rejected statement is logged up to this many bytes.
    static constexpr std::size_t LOGGED_STATEMENT_BYTES = 160;

    // Whether a description can be kept on the device (its size, and the size of its record).
    [[nodiscard]] static bool keepable(const std::string& description);

    // Marked explicit so that a plain bool is not silently turned into an interpreter.
    explicit CtrlEU(bool loadPrev = true);
    ~CtrlEU() override;

    // The last interpreter constructed, or null.
    static CtrlEU* INS();

    std::shared_ptr<rt::MovieClip> btnMainPrivacy;
    std::shared_ptr<rt::MovieClip> btnMainConsent;
    std::shared_ptr<TavPopup> curPopUp;
    // Each interpreter starts with its own copy, so replacing this text leaves the constant and
    // other instances as they were.
    std::string defaultSettingsData = BUILT_IN_SETTINGS;
    double aspectStageWH = 1;
    // Public, so values can also be reached without getVal and setVal. A pointer got from its find
    // may dangle once a new name is added or the map is cleared.
    ValueMap dicVal;

    void parse(const std::string& text);
    // Only the outer braces make items: "popup_group:{a:{x:'1'}, b:{}}" gives a single item, and a
    // second pass over its body gives a and b.
    [[nodiscard]] static std::vector<description::Item> parseObj(std::string_view text) {
        return description::blocks(text);
    }
    void makePopup(const std::string& name);
    void removeCurPopup();
    void dispose();
    void gotoPopup(const std::string& argument);
    void popupXY(int x, double y);
    void screenSizeStretch();

    // The result type has no room for "not found"; dicVal.find, which returns a null pointer for
    // an unknown name, can tell that from a stored null.
    [[nodiscard]] GlobalValue getVal(const std::string& name) const;
    void setVal(const std::string& name, const GlobalValue& value);
    void makeCallbackToServer(bool checkCallBackVar = true);
    // The callback request's query for the values now held ("consent.php?..." or "consent.php").
    [[nodiscard]] std::string callbackPath() const;

    // Runs a command list; false when a statement failed and stopped it.
    bool parseCmdList(const std::string& text);
    bool parseCmd(const std::string& statement);
    void doFun(IPopupElement* element, const std::string& list);

    void toPrivacy();
    void showSettings();
    void toGame();
    void allFormsClosed();
    void save();

    [[nodiscard]] bool parsed() const { return _parsed; }
    [[nodiscard]] bool efRunning() const { return _efInited; }
    // A popup with elements is on show.
    [[nodiscard]] bool showing() const;
    // How often the flow has been ended ("goto=game") so far.
    [[nodiscard]] int flowEnds() const { return _flowEnds; }
    // Writes a save still waiting for the end of the tick.
    void flushSave();
    [[nodiscard]] std::shared_ptr<rt::DisplayObject> element(const std::string& name) const;
    [[nodiscard]] const std::vector<description::Item>& popupGroup() const { return _dicPpGroupZip; }

    bool setProperty(const std::string& name, const GlobalValue& value) override;
    [[nodiscard]] std::optional<GlobalValue> getProperty(const std::string& name) override;
    [[nodiscard]] rt::DisplayObject* part(const std::string& name) override;

    [[nodiscard]] std::string typeName() const override { return "CtrlEU"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void makeElement(const std::string& name, const std::string& body);
    void ef(rt::Event& e);
    void startEf();
    void stopEf();
    bool doResult(const std::string& statement);
    bool runCommand(const std::string& command, const std::string& argument);
    [[nodiscard]] std::optional<GlobalValue> evaluate(const std::string& word) const;
    enum class Comparison { Holds, Fails, Broken, NoOperator };
    [[nodiscard]] Comparison compare(const std::string& comparison) const;
    void storeLevel();
    void sendCallback();
    void hndAppLeaving(rt::Event& e);
    void reject(const std::string& statement, const std::string& why) const;
    void hndPrivacyDown(rt::MouseEvent& e);
    void hndConsentDown(rt::MouseEvent& e);

    std::vector<std::pair<std::string, std::shared_ptr<rt::DisplayObject>>> _dicElements;
    std::vector<description::Item> _dicPpGroupZip;
    std::shared_ptr<rt::MovieClip> _bgShadow;
    bool _parsed = false;
    bool _efInited = false;
    int _depth = 0;
    int _flowEnds = 0;
    bool _savePending = false;
    bool _callbackInFlight = false;
    bool _callbackAgain = false;
    rt::EventDispatcher* _app = nullptr;
    // As a const member it also rules out assigning one interpreter to another.
    const std::string _saveName = "tavEU";
};
