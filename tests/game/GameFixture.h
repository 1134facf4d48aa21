#pragma once
// A headless main container with the game controller on fake services, sounds and log captured.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/Main.h"
#include "runtime/Random.h"
#include "game/Bump.h"
#include "game/Game.h"
#include "game/Gui.h"
#include "game/Item.h"
#include "game/Kitn.h"
#include "game/KitnSuck.h"
#include "game/Props.h"
#include "platform/FakeServices.h"
#include "runtime/Context.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "screens/OsvFaild.h"
#include "screens/OsvLoading.h"
#include "screens/OsvWin.h"

class GameTest : public ::testing::Test {
public:
    static rt::Point centre(const rt::DisplayObject& o) {
        auto b = o.getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }

protected:
    static constexpr double SCL = 1.6;  // design to stage on the 1280 x 768 stage

    void SetUp() override {
        runtime.setAudioSink(&sink);
        rt::seedRandom(7);
        logSink = rt::addLogSink([this](std::string_view l) { lines.emplace_back(l); });
        main = std::make_shared<Main>();
        runtime.stage().addChild(main);
        main->toGame();
        game = Game::INS;
        ASSERT_NE(game, nullptr);
    }

    void TearDown() override {
        runtime.stage().removeChildren();
        main.reset();
        runtime.setAudioSink(nullptr);
        rt::removeLogSink(logSink);
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) runtime.tick();
    }

    // Starts a level as the loading screen does.
    void startLevel(int level) {
        game->osvLoading().setVisible(false);
        game->newLevel(level - 1);
    }

    // Keeps every pet fed and dry so that only the errors a test makes count.
    void careForPets() {
        for (auto& k : game->kitnArr()) {
            k->setMilk(10000);
            k->setPiss(0);
        }
    }
    void caredTicks(int n) {
        for (int i = 0; i < n; ++i) {
            careForPets();
            runtime.tick();
        }
    }
    // Puts every wandering pet far out of the room, out of reach of presses.
    void parkPets() {
        double x = 4000;
        for (auto& k : game->kitnArr()) k->setX(x += 100);
    }

    static rt::Point design(double x, double y) { return {x * SCL, y * SCL}; }

    // Press at `from`, move to `to` and release there, a tick per step, as a finger would.
    void drag(rt::Point from, rt::Point to) {
        runtime.queuePointerMove(from.x, from.y);
        runtime.queuePointerDown(from.x, from.y);
        runtime.tick();
        runtime.queuePointerMove(to.x, to.y);
        runtime.tick();
        runtime.queuePointerUp(to.x, to.y);
        runtime.tick();
    }

    // Effect numbers played since the last clear.
    [[nodiscard]] std::vector<int> sounds() const {
        static const std::array<const char*, 38> names{
            "Sfx_clix",     "Sfx_clickLink", "Sfx_win",      "Sfx_faild",     "Sfx_drag",     "Sfx_drop",
            "Sfx_faild2",   "Sfx_miau",      "Sfx_wtrDrink", "Sfx_kormEat",   "Sfx_suhInCha", "Sfx_suhDrag",
            "Sfx_wtrTake",  "Sfx_wtrDrop",   "Sfx_wtrPour",  "Sfx_miau2",     "Sfx_miau3",    "Sfx_bumpTake",
            "Sfx_bumpDrop", "Sfx_bumpLay",   "Sfx_suck",     "Sfx_kitnLay",   "Sfx_p1",       "Sfx_p2",
            "Sfx_p3",       "Sfx_f1",        "Sfx_f2",       "Sfx_f3",        "Sfx_foam2",    "Sfx_polish1",
            "Sfx_polish2",  "Sfx_water",     "Sfx_towel",    "Sfx_winMicro7", "Sfx_take",     "Sfx_file",
            "Sfx_SpqPress", "Sfx_SpqUnpress"};
        std::vector<int> out;
        for (auto& p : sink.plays())
            for (std::size_t i = 0; i < names.size(); ++i)
                if (p.asset == names[i]) out.push_back(static_cast<int>(i));
        return out;
    }
    [[nodiscard]] bool played(int n) const {
        auto s = sounds();
        return std::find(s.begin(), s.end(), n) != s.end();
    }

    [[nodiscard]] std::string clockText() const {
        auto txt = game->gui().vis2()->getChild<rt::TextField>("txt");
        return txt ? txt->text() : "";
    }

    rt::Context context;  // first: a fresh run that outlives everything the test makes
    std::unique_ptr<platform::Services> services = platform::makeFakeServices();
    platform::ScopedServices scope{*services};
    rt::Runtime runtime;
    rt::RecordingAudioSink sink;
    std::vector<std::string> lines;
    int logSink = 0;
    std::shared_ptr<Main> main;
    Game* game = nullptr;
};
