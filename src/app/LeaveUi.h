#pragma once
// The modal panel over the whole app: the quit question (back and menu keys) and the resume view
// (after the app was in the background). While it is up it hides the ad banner.
#include <cstdint>
#include <memory>
#include <string>

#include "app/SoundManager.h"
#include "runtime/Event.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

class AppRoot;

class LeaveUi : public rt::MovieClip {
public:
    static constexpr const char* EVENT_RESUME_OPEN = "LEAVEUI_RESUME_OPEN";
    static constexpr const char* EVENT_LEAVE_OPEN = "LEAVEUI_LEAVE_OPEN";
    static constexpr const char* EVENT_RESUME_CLOSE = "LEAVEUI_RESUME_CLOSE";
    static constexpr const char* EVENT_LEAVE_CLOSE = "LEAVEUI_LEAVE_CLOSE";

    // The veil over the stage's rim around the panel: a soft warm dusk.
    static constexpr std::uint32_t VEIL_COLOR = 0x3A2418;
    static constexpr double VEIL_ALPHA = 0.3;

    // Design size of the art.
    static constexpr int DESIGN_WIDTH = 800;
    static constexpr int DESIGN_HEIGHT = 480;

    // Where the promotion strip stands in the panel, in panel coordinates.
    struct StripPlace {
        double x = 0, y = 0, width = 0, height = 0;
        double innerX = 0, innerY = 0, innerWidth = 0, innerHeight = 0;
        double thumbSize = 0;
    };

    // A width or height of 0 is derived from the other (both 0: 95% of the stage's width).
    LeaveUi(rt::Stage& stage, AppRoot& host, std::int32_t width = 0, std::int32_t height = 0);
    ~LeaveUi() override;

    // The resume view is up.
    bool resumeOn = false;
    // The application is in the background (between deactivate and activate).
    bool backgroundMode = false;

    [[nodiscard]] std::int32_t uiWidth() const { return _uiWidth; }
    [[nodiscard]] std::int32_t uiHeight() const { return _uiHeight; }
    [[nodiscard]] double widthRatio() const { return _widthRatio; }
    [[nodiscard]] double heightRatio() const { return _heightRatio; }
    [[nodiscard]] StripPlace stripPlace() const;
    [[nodiscard]] std::shared_ptr<rt::MovieClip> resumeView() const { return _resume; }
    [[nodiscard]] std::shared_ptr<rt::MovieClip> leaveView() const { return _leave; }

    [[nodiscard]] std::string typeName() const override { return "LeaveUi"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void displayResumeUIonResumeUI();
    void displayLeaveUI();
    void addOnTop();
    void takeOff();
    void showPromoStrip();
    void muteHost(bool activate, SoundManager::MuteReason why);
    void holdPlay(bool v);
    void swallow(rt::Event& e);
    [[nodiscard]] bool adsSupported() const;

    void onAdded(rt::Event& e);
    void onRemoved(rt::Event& e);
    void onDeactivate(rt::Event& e);
    void onActivate(rt::Event& e);
    void onExiting(rt::Event& e);
    void onKeyDown(rt::Event& e);
    void onResume(rt::Event& e);
    void onLeave(rt::Event& e);
    void onClose(rt::Event& e);

    std::int32_t _uiWidth = DESIGN_WIDTH;
    std::int32_t _uiHeight = DESIGN_HEIGHT;
    double _widthRatio = 1;
    double _heightRatio = 1;
    std::int32_t _stageWidth = 0;
    std::int32_t _stageHeight = 0;
    rt::Stage& _stage;
    AppRoot& _host;
    rt::Runtime& _runtime;
    std::shared_ptr<rt::Sprite> _veil;
    std::shared_ptr<rt::MovieClip> _resume;
    std::shared_ptr<rt::MovieClip> _leave;
    std::shared_ptr<rt::DisplayObject> _yes;
    std::shared_ptr<rt::DisplayObject> _no;
};
