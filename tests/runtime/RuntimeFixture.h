#pragma once
// A runtime with its stage, plus a trace that listeners write into.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

class RuntimeTest : public ::testing::Test {
protected:
    rt::Runtime runtime;
    rt::Stage& stage = runtime.stage();
    std::vector<std::string> trace;

    // Records "label" whenever obj hears type; the listener is keyed by the label.
    void record(rt::EventDispatcher& obj, const std::string& type, const std::string& label, bool capture = false,
                int priority = 0) {
        obj.addEventListener(
            type, rt::ListenerKey::named(&obj, label + (capture ? "/c" : "")),
            [this, label](rt::Event&) { trace.push_back(label); }, capture, priority);
    }

    static std::shared_ptr<rt::Sprite> box(double x, double y, double w, double h, const std::string& name = "") {
        auto s = std::make_shared<rt::Sprite>();
        s->graphics().beginFill(0x808080);
        s->graphics().drawRect(0, 0, w, h);
        s->setPosition(x, y);
        s->setName(name);
        return s;
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) runtime.tick();
    }
};
