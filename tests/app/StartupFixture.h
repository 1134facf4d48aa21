#pragma once
// A headless run of the root clip on fake services, with the log captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "privacy/AdId.h"
#include "app/AppRoot.h"
#include "privacy/BootUp.h"
#include "platform/FakeServices.h"
#include "privacy/PrivacyPolicy.h"
#include "promo/Tavimo.h"
#include "runtime/Context.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        services->advertisingId = std::make_unique<platform::UnsupportedAdvertisingId>();
        sink = rt::addLogSink([this](std::string_view line) { lines.emplace_back(line); });
        runtime.addPollHook([this] { services->poll(); });
    }

    void TearDown() override {
        runtime.stage().removeChildren();
        root.reset();
        rt::removeLogSink(sink);
    }

    void start() {
        root = std::make_shared<AppRoot>();
        runtime.stage().addChild(root);
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) runtime.tick();
    }

    // Ticks until the root clip leaves frame 1; returns the tick count then (0: never within max).
    std::uint64_t tickUntilFrame2(int max = 2000) {
        for (int i = 0; i < max; ++i) {
            runtime.tick();
            // Needs start to have been called, as root is null before it.
            if (root->currentFrame() == 2) return runtime.tickCount();
        }
        return 0;
    }

    // Matches whole lines only. Passing the position after an earlier match checks order.
    [[nodiscard]] long indexOf(const std::string& line, std::size_t from = 0) const {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i] == line) return static_cast<long>(i);
        return -1;
    }

    rt::Context context;  // first: a fresh run that outlives everything the test makes
    // Members are destroyed in reverse order, so the services outlive both the scope that refers
    // to them and the runtime whose poll hook uses them.
    std::unique_ptr<platform::Services> services = platform::makeFakeServices();
    platform::ScopedServices scope{*services};
    rt::Runtime runtime;
    std::vector<std::string> lines;
    int sink = 0;
    std::shared_ptr<AppRoot> root;
};
