#pragma once
// A grooming sequence on a stage scaled like the game's, driven tick by tick.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/Main.h"
#include "runtime/Random.h"
#include "app/ScreenSizer.h"
#include "game/grooming/Groming.h"
#include "game/grooming/GuiGroom.h"
#include "platform/FakeServices.h"
#include "runtime/Context.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

class GroomTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::seedRandom(7);
        runtime.stage().addChild(root);
        Main::STAGE = &runtime.stage();
        groming = std::make_shared<Groming>();
        root->addChild(groming);
        root->addChild(groming->gui().shared_from_this());
    }
    void TearDown() override {
        groming.reset();
        runtime.stage().removeChildren();
        Main::STAGE = nullptr;  // the stage goes before the context
    }

    // Starts step n of character ch.
    void startStep(int n, int ch) {
        groming->setNumActNow(n);
        groming->startNew(ch);
    }
    template <class T>
    T& act() {
        auto* g = dynamic_cast<T*>(groming->actNow());
        EXPECT_NE(g, nullptr);
        return *g;
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) runtime.tick();
    }
    // Centre of an object's box on the stage, in whole units.
    static rt::Point centre(const rt::DisplayObject& d) {
        rt::Rect b = d.getBounds(nullptr);
        return {std::floor(b.x + b.width / 2), std::floor(b.y + b.height / 2)};
    }
    void moveTo(rt::Point p) { runtime.queuePointerMove(p.x, p.y); }
    void press(rt::Point p) { runtime.queuePointerDown(p.x, p.y); }
    void release(rt::Point p) { runtime.queuePointerUp(p.x, p.y); }
    void tap(rt::Point p) {
        press(p);
        release(p);
    }
    // A named child of the scene, as a clip.
    groom::ClipPtr scene(const char* name) const { return groom::clip(*groming, name); }
    std::shared_ptr<rt::DisplayObjectContainer> cont(const char* name) const {
        return groming->getChild<rt::DisplayObjectContainer>(name);
    }

    rt::Context context;  // first: a fresh run that outlives everything the test makes
    rt::Runtime runtime;
    std::shared_ptr<rt::Sprite> root = std::make_shared<rt::Sprite>();
    ScreenSizer sizer{*root};
    std::shared_ptr<Groming> groming;
};

// The same with the build setting "classic" on (the rules as first designed) or off.
template <bool Classic>
class RulesGroomTest : public GroomTest {
protected:
    static platform::BuildSettings rules() {
        platform::BuildSettings s;
        s.classic = Classic;
        return s;
    }
    std::unique_ptr<platform::Services> services = platform::makeFakeServices(rules());
    platform::ScopedServices scope{*services};
};
using ClassicGroomTest = RulesGroomTest<true>;
