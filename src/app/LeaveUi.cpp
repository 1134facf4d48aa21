#include "app/LeaveUi.h"

#include "runtime/Runtime.h"

LeaveUi::LeaveUi(rt::Stage& stage, AppRoot& host) : _stage(stage), _host(host) {
    auto& app = _stage.runtime().application();
    app.addEventListener(rt::Event::DEACTIVATE, this, &LeaveUi::onDeactivate);
    app.addEventListener(rt::Event::ACTIVATE, this, &LeaveUi::onActivate);
}

LeaveUi::~LeaveUi() { _stage.runtime().application().removeListenersOf(this); }

void LeaveUi::onDeactivate(rt::Event&) { backgroundMode = true; }

void LeaveUi::onActivate(rt::Event&) { backgroundMode = false; }
