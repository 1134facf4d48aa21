#pragma once
// The consent controller: decides at start whether the consent popups must run, fetches their
// description, reports the answers to the consent server, and is itself the privacy-text view.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Http.h"
#include "privacy/GlobalValue.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/MovieClip.h"
#include "runtime/TextField.h"

class CtrlEU;
class PlatformPrivacy;
class PrivacyBottomBar;

class PrivacyPolicy : public rt::MovieClip {
    // Private, so code outside the class cannot name it. This steers creation to INS() while the
    // constructor stays public, as helpers like std::make_shared need.
    struct Token {};

public:
    static constexpr int CALL_TRY_EVERY_SEC = 240;
    static constexpr int CALL_TRY_MAX = 5;
    static constexpr const char* TXT_PLEASE_CONNECT = "Please connect to Internet to read our Privacy Rules";
    static constexpr const char* DIRECTORY = "privacyPolicyHolvane";
    static constexpr const char* LINK_COLOR = "#FF9715";
    static constexpr int MIN_TEXT_LEN = 3000;
    // A server page is shown up to this many bytes: all of it is laid out within one tick.
    static constexpr std::size_t MAX_PAGE_BYTES = 256 * 1024;
    static constexpr int POPUP_REQUST_DELAY = 150;
    static constexpr const char* OFFLINE_SETTINGS =
        "btnMainConsent.scaleX:'0', onStart:' int_callback=0; int_iba=1; int_age=null; str_country=null; "
        "int_agree=null; int_coppa=0; int_coppa_eu=0; int_parental_check=0; goto=game;'";
    // Without an answer from a grown-up, adverts stay unpersonalised and child-directed (the
    // classic build setting keeps the defaults above).
    static constexpr const char* OFFLINE_SETTINGS_CHILD =
        "btnMainConsent.scaleX:'0', onStart:' int_callback=0; int_iba=0; int_age=null; str_country=null; "
        "int_agree=null; int_coppa=1; int_coppa_eu=1; int_parental_check=0; goto=game;'";

    explicit PrivacyPolicy(Token);
    // PlatformPrivacy is only forward declared here, so the destructor must be defined where that
    // type is complete, or the unique_ptr cannot delete it.
    ~PrivacyPolicy() override;

    // The controller of the current run, made on first use.
    static PrivacyPolicy& INS();
    // Stops its requests and listeners and leaves the stage: its run has ended.
    void leave();

    int DEBUG = 0;
    int DEBUG_POPUP_ALWAYS_ASK_AGE = 0;
    int DEBUG_TRACE_ALLPARM_EVERYFORM = 0;
    // Being optional, it can tell no data at all from an empty text.
    std::optional<std::string> DEBUG_POPUPS_DATA;
    double popupSize = 1;
    bool show_EUbar = false;
    std::function<void()> allFormsClosedFun;
    std::function<void()> severStringLoaded;
    bool btnConfigMagnetCorner = false;
    double btnConfigSize = 1;
    int btnConfigBorder = 5;

    void init(const std::shared_ptr<rt::DisplayObjectContainer>& root, int stgW, int stgH);
    [[nodiscard]] GlobalValue getGlobalValue(const std::string& name) const;
    void setGlobalValue(const std::string& name, const GlobalValue& val);
    void makeCallbackToServer(bool checkCallBackVar = true);
    [[nodiscard]] std::shared_ptr<rt::MovieClip> btnMainPrivacy() const;
    [[nodiscard]] std::shared_ptr<rt::MovieClip> btnMainConsent() const;

    void show(rt::DisplayObject* container);
    void hide();
    void EUzone(const std::shared_ptr<rt::DisplayObjectContainer>& root, int barHeight = 0);
    void hideBar();
    void saveAgree();
    void disposeScrolling();
    void disposeLoading();

    // Shows a privacy text: the connect message when it is too short, else the rich text
    // (a page from the server is converted first, a cached text is shown as it is).
    void updText(const std::string& text, bool fromServer = true);
    // The part of a server page that is shown (MAX_PAGE_BYTES at most).
    [[nodiscard]] static std::string_view shownPart(std::string_view page);
    [[nodiscard]] const std::shared_ptr<CtrlEU>& ctrl() const { return _ctrl; }
    [[nodiscard]] const std::shared_ptr<PrivacyBottomBar>& bar() const { return _bar; }
    [[nodiscard]] std::shared_ptr<rt::TextField> txt() const;
    [[nodiscard]] const std::optional<std::string>& popupDataFromServer() const { return _popupDataFromServer; }
    [[nodiscard]] double txtYs() const { return _txtYs; }
    [[nodiscard]] double txtYm() const { return _txtYm; }
    [[nodiscard]] int retries() const { return _callTry; }

    [[nodiscard]] std::string typeName() const override { return "PrivacyPolicy"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void loadPopupData();
    void loadPopupSettings();
    void loadDefaultGlobVar();
    // The description could not be had or used: the offline defaults, as without network.
    void failedLoad();
    void efPopup(rt::Event& e);
    void getTextFromHtml();
    void efLoadingTextFromServer(rt::Event& e);
    void efTextScrolling(rt::Event& e);
    void hndDown(rt::MouseEvent& e);
    void hndUp(rt::MouseEvent& e);
    void hndClose(rt::MouseEvent& e);
    void placeThumb();
    [[nodiscard]] std::string url(const std::string& path) const;

    std::shared_ptr<CtrlEU> _ctrl;
    std::shared_ptr<PrivacyBottomBar> _bar;
    std::unique_ptr<PlatformPrivacy> _platform;
    std::weak_ptr<rt::DisplayObjectContainer> _root;
    std::optional<std::string> _popupDataFromServer;
    platform::HttpRequestId _popupRequest = 0;
    platform::HttpRequestId _textRequest = 0;
    int _popupDelay = 0;
    bool _efPopupRunning = false;
    bool _loadingRunning = false;
    int _callTry = 0;
    int _callCountdown = CALL_TRY_EVERY_SEC;
    bool _scrolling = false;
    bool _pressed = false;
    double _lastY = 0;
    double _txtYs = 0;
    double _txtYm = 0;
    int _barHeight = 150;
    std::weak_ptr<rt::MovieClip> _zone;
    int _zoneFrame = 0;
    std::weak_ptr<rt::DisplayObject> _upListened;
};
