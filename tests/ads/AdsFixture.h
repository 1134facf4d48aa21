#pragma once
// The ad wrapper on a headless stage with fake services: the boot gate settles consent from the
// offline defaults a tick or two after start, the simulated ad network answers a few polls later.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "privacy/AdId.h"
#include "ads/AdMobAsV3.h"
#include "privacy/BootUp.h"
#include "localization/LocalizationGAMETITLE.h"
#include "platform/FakeServices.h"
#include "privacy/PrivacyPolicy.h"
#include "runtime/Context.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        services->advertisingId = std::make_unique<platform::UnsupportedAdvertisingId>();
        sink = rt::addLogSink([this](std::string_view line) { lines.emplace_back(line); });
        runtime.addPollHook([this] { services->poll(); });
        runtime.stage().addChild(host);
        host->addChild(BootUp::init());
    }

    void TearDown() override {
        ad.reset();
        loc.reset();
        runtime.stage().removeChildren();
        rt::removeLogSink(sink);
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) runtime.tick();
    }
    // Ticks until the game clock has passed ms.
    void tickPast(double ms) {
        while (runtime.now() <= ms) runtime.tick();
    }
    // Gives the boot at most 20 ticks. A failed ASSERT returns from this helper alone, so the
    // calling test runs on unless it checks for the fatal failure itself.
    void settle() {
        for (int i = 0; i < 20 && !BootUp::instance().isInit(); ++i) runtime.tick();
        ASSERT_TRUE(BootUp::instance().isInit());
    }

    // The wrapper as the root clip builds it, recording every event it sends.
    void makeWrapper(bool preload = true, std::string reward = "") {
        auto& st = runtime.stage();
        ad = std::make_shared<AdMobAsV3>(st, "ca-app-pub-1111111111111111/1111111111",
                                         "ca-app-pub-1111111111111111/2222222222", "", "", st.stageWidth(),
                                         st.stageHeight(), false, false, preload, "", reward, "");
        // Listeners are added after construction, so an event sent from inside the constructor
        // would not be in `events`.
        for (const char* type : {AdMobAsV3::FAILED_LOAD, AdMobAsV3::SCREEN_DISMISSED, AdMobAsV3::SCREEN_PRESENTED,
                                 AdMobAsV3::LEAVE_APPLICATION, AdMobAsV3::TIMER_ENDED, AdMobAsV3::DESTROY_BANNER,
                                 AdMobAsV3::REWARDED_OPENED, AdMobAsV3::REWARDED_STARTED, AdMobAsV3::REWARDED_REWARDED,
                                 AdMobAsV3::REWARDED_CLOSED})
            ad->addEventListener(type, rt::ListenerKey::named(this, type),
                                 [this](rt::Event& e) { events.push_back(e.type()); });
    }

    // A press and release at the centre of a display object, as a player's tap.
    void tap(const rt::DisplayObject& obj) {
        // With x = 10 and width = 40 the press lands at x = 30. Press and release are both queued
        // before the single tick.
        const auto b = obj.getBounds(nullptr);
        runtime.queuePointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime.queuePointerUp(b.x + b.width / 2, b.y + b.height / 2);
        runtime.tick();
    }

    [[nodiscard]] int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line ? 1 : 0;
        return n;
    }
    // Matches whole lines from index `from` on and gives -1 when there is none. With lines a, b,
    // a, a search for a gives 0, and the same search from 1 gives 2.
    [[nodiscard]] long indexOf(const std::string& line, std::size_t from = 0) const {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i] == line) return static_cast<long>(i);
        return -1;
    }
    [[nodiscard]] std::shared_ptr<rt::DisplayObject> onStage(const std::string& name) const {
        return runtime.stage().getChildByName(name);
    }
    void setConsent(const std::string& name, GlobalValue value) { PrivacyPolicy::INS().setGlobalValue(name, value); }

    [[nodiscard]] platform::SimulatedAdSdk& sdk() { return platform::fakeAdSdk(*services); }

    rt::Context context;  // first: a fresh run that outlives everything the test makes
    // Declaration order counts: `scope` refers to *services, so it must be built after it and is
    // destroyed before it.
    std::unique_ptr<platform::Services> services = platform::makeFakeServices();
    platform::ScopedServices scope{*services};
    rt::Runtime runtime;
    std::shared_ptr<rt::Sprite> host = std::make_shared<rt::Sprite>();
    std::shared_ptr<LocalizationGAMETITLE> loc;
    std::shared_ptr<AdMobAsV3> ad;
    std::vector<std::string> lines;
    std::vector<std::string> events;
    int sink = 0;
};
