#include "app/LeaveUi.h"

#include "runtime/Runtime.h"

// The runtime outlives the stage and its children, so listeners are removed through it.
LeaveUi::LeaveUi(rt::Stage& stage, AppRoot& /*host*/) : _runtime(stage.runtime()) {
    auto& app = _runtime.application();
    app.addEventListener(rt::Event::DEACTIVATE, this, &LeaveUi::onDeactivate);
    app.addEventListener(rt::Event::ACTIVATE, this, &LeaveUi::onActivate);
}

LeaveUi::~LeaveUi() { _runtime.application().removeListenersOf(this); }

void LeaveUi::onDeactivate(rt::Event&) { backgroundMode = true; }

void LeaveUi::onActivate(rt::Event&) { backgroundMode = false; }
