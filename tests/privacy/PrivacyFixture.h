#pragma once
// A headless stage with fake services, the art library and a fresh consent controller (a fresh
// run: the fixture's own context).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/FakeServices.h"
#include "privacy/CtrlEU.h"
#include "privacy/PrivacyPolicy.h"
#include "runtime/Context.h"
#include "runtime/Event.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

class PrivacyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        sink = rt::addLogSink([this](std::string_view line) { lines.emplace_back(line); });
        runtime.addPollHook([this] { services->poll(); });
    }

    void TearDown() override {
        runtime.stage().removeChildren();
        rt::removeLogSink(sink);
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) runtime.tick();
    }

    // Counts lines equal to the whole text, while logged accepts a part of a line.
    [[nodiscard]] int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
    [[nodiscard]] bool logged(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // An interpreter on the stage, as the controller places it, with a description applied.
    std::shared_ptr<CtrlEU> interpreter(const std::string& description = "") {
        auto ctrl = std::make_shared<CtrlEU>(false);
        runtime.stage().addChild(ctrl);
        ctrl->setPosition(640, 384);
        ctrl->aspectStageWH = 1280.0 / 768;
        // With an empty description parse is not called, and the interpreter keeps the state it
        // was built with.
        if (!description.empty()) ctrl->parse(description);
        return ctrl;
    }

    // Sends a mouse-down alone, at the object's own origin; a test that needs the release
    // dispatches it itself.
    void press(rt::DisplayObject& obj) {
        auto centre = obj.localToGlobal({0, 0});
        rt::MouseEvent down(rt::MouseEvent::MOUSE_DOWN, true, centre.x, centre.y);
        obj.dispatchEvent(down);
    }

    platform::FakeHttpClient& http() { return platform::fakeHttp(*services); }

    rt::Context context;  // first: it outlives everything the test makes
    std::unique_ptr<platform::Services> services = platform::makeFakeServices();
    // Declared after services, which it refers to, and therefore destroyed before them.
    platform::ScopedServices scope{*services};
    rt::Runtime runtime;
    std::vector<std::string> lines;
    int sink = 0;
};
