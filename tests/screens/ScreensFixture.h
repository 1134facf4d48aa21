#pragma once
// The whole app in one process on fake services, driven by pointer presses like a player.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "privacy/AdId.h"
#include "app/AppRoot.h"
#include "privacy/BootUp.h"
#include "app/Main.h"
#include "app/SoundManager.h"
#include "game/Game.h"
#include "platform/FakeServices.h"
#include "privacy/PrivacyPolicy.h"
#include "promo/Tavimo.h"
#include "runtime/Context.h"
#include "runtime/Log.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "screens/MainMenu.h"
#include "screens/OsvFaild.h"
#include "screens/OsvLoading.h"
#include "screens/OsvWin.h"
#include "screens/WinRoom.h"

class ScreensFixture : public ::testing::Test {
protected:
    void SetUp() override {
        sink = rt::addLogSink([this](std::string_view line) { lines.emplace_back(line); });
        runtime.addPollHook([this] { services->poll(); });
        runtime.setAudioSink(&audio);
    }

    void TearDown() override {
        runtime.stage().removeChildren();
        root.reset();
        rt::removeLogSink(sink);
    }

    // Ads as on a desktop (none) or through the simulated ad SDK.
    void withoutAds() {
        services->adSdk = std::make_unique<platform::UnsupportedAdSdk>();
        services->appRater = std::make_unique<platform::UnsupportedAppRater>();
    }

    void storeLevelMax(const std::string& value) { services->store->set("Purrwick", "levelMax", value); }

    // Launches the app and ticks until the main menu shows.
    void bootToMenu() {
        root = std::make_shared<AppRoot>();
        runtime.stage().addChild(root);
        for (int i = 0; i < 2000 && !menu(); ++i) runtime.tick();
        ASSERT_NE(menu(), nullptr) << "the main menu never showed";
        ticks(2);
    }

    // From the menu through Play to level selection with its curtain open.
    void bootToLevelSelect() {
        bootToMenu();
        tap(*child(*menu(), "plyBtn"));
        for (int i = 0; i < 600 && !game(); ++i) {
            closeAdCard();
            runtime.tick();
        }
        ASSERT_NE(game(), nullptr) << "Play never reached the game";
        // The curtain opens; after an ad the black transition fades away first.
        ticks(12);
        auto* first = child(*osvLoading(), "b1");
        ASSERT_TRUE(tickUntil([&] { return takesPointer(*first); }, 120)) << "level selection stays covered";
    }

    // The simulated network's full-screen card, while one is up.
    [[nodiscard]] rt::MovieClip* adCard() const {
        auto* card = dynamic_cast<rt::MovieClip*>(runtime.stage().getChildByName("testAdCard").get());
        return card && card->parent() ? card : nullptr;
    }
    // Closes the card as the player would; false when none is up.
    bool closeAdCard() {
        auto* card = adCard();
        if (!card) return false;
        tap(*card->getChildByName("closeBtn"));
        return true;
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) runtime.tick();
    }
    // Ticks until pred holds; false when it never did within max ticks.
    template <class Pred>
    bool tickUntil(Pred pred, int max = 2000) {
        for (int i = 0; i < max; ++i) {
            if (pred()) return true;
            runtime.tick();
        }
        return pred();
    }

    // Presses and releases at the centre of the object, as the player would, over one tick.
    void tap(const rt::DisplayObject& o) {
        auto b = o.getBounds(nullptr);
        double x = b.x + b.width / 2, y = b.y + b.height / 2;
        runtime.queuePointerMove(x, y);
        runtime.queuePointerDown(x, y);
        runtime.queuePointerUp(x, y);
        runtime.tick();
    }
    // Whether a press at the object's centre reaches it.
    bool takesPointer(const rt::DisplayObject& o) const {
        auto b = o.getBounds(nullptr);
        return runtime.pointerTarget(b.x + b.width / 2, b.y + b.height / 2) == &o;
    }
    void tapAt(double x, double y) {
        runtime.queuePointerDown(x, y);
        runtime.queuePointerUp(x, y);
        runtime.tick();
    }

    [[nodiscard]] MainMenu* menu() const { return Main::INS ? Main::INS->mainMenu().get() : nullptr; }
    [[nodiscard]] Game* game() const { return Main::INS ? Main::INS->game().get() : nullptr; }
    [[nodiscard]] OsvLoading* osvLoading() const { return find<OsvLoading>(runtime.stage()); }
    [[nodiscard]] OsvWin* osvWin() const { return find<OsvWin>(runtime.stage()); }
    [[nodiscard]] OsvFaild* osvFaild() const { return find<OsvFaild>(runtime.stage()); }

    // The first object of type T in the subtree, depth first.
    template <class T>
    static T* find(const rt::DisplayObject& o) {
        if (auto* t = dynamic_cast<T*>(const_cast<rt::DisplayObject*>(&o))) return t;
        if (auto* c = dynamic_cast<const rt::DisplayObjectContainer*>(&o))
            for (const auto& ch : c->children())
                if (auto* t = find<T>(*ch)) return t;
        return nullptr;
    }
    static rt::MovieClip* child(const rt::DisplayObjectContainer& parent, const std::string& name) {
        return dynamic_cast<rt::MovieClip*>(parent.getChildByName(name).get());
    }
    static std::string text(const rt::DisplayObjectContainer& parent, const std::string& name) {
        auto holder = parent.getChildByName(name);
        auto* c = dynamic_cast<rt::DisplayObjectContainer*>(holder.get());
        auto tf = c ? c->getChild<rt::TextField>("txt") : parent.getChild<rt::TextField>(name);
        return tf ? tf->text() : "<none>";
    }

    [[nodiscard]] int clicks() const {
        return static_cast<int>(std::count_if(audio.plays().begin(), audio.plays().end(),
                                              [](const auto& p) { return p.asset == "Sfx_clix"; }));
    }
    [[nodiscard]] long count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }
    [[nodiscard]] bool logged(const std::string& line) const { return count(line) > 0; }

    rt::Context context;  // first: a fresh run that outlives everything the test makes
    std::unique_ptr<platform::Services> services = platform::makeFakeServices();
    platform::ScopedServices scope{*services};
    rt::Runtime runtime;
    rt::RecordingAudioSink audio;
    std::vector<std::string> lines;
    int sink = 0;
    std::shared_ptr<AppRoot> root;
};
