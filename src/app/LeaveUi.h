#pragma once
// The leave and resume overlay; for now it only follows the application's focus.
#include <memory>

#include "runtime/Event.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

class AppRoot;

class LeaveUi : public rt::MovieClip {
public:
    static constexpr const char* EVENT_RESUME_OPEN = "LEAVEUI_RESUME_OPEN";
    static constexpr const char* EVENT_LEAVE_OPEN = "LEAVEUI_LEAVE_OPEN";
    static constexpr const char* EVENT_RESUME_CLOSE = "LEAVEUI_RESUME_CLOSE";
    static constexpr const char* EVENT_LEAVE_CLOSE = "LEAVEUI_LEAVE_CLOSE";

    LeaveUi(rt::Stage& stage, AppRoot& host);
    ~LeaveUi() override;

    // The resume prompt is on screen.
    bool resumeOn = false;
    // The application is deactivated.
    bool backgroundMode = false;

    [[nodiscard]] std::string typeName() const override { return "LeaveUi"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void onDeactivate(rt::Event& e);
    void onActivate(rt::Event& e);
    rt::Runtime& _runtime;
};
