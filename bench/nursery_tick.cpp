// One tick of a busy nursery level (7 fox cubs, pads, puddles, marks), and a whole frame of it.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Main.h"
#include "runtime/Random.h"
#include "app/Registration.h"
#include "game/Bump.h"
#include "game/Game.h"
#include "game/Kitn.h"
#include "game/KitnSuck.h"
#include "platform/FakeServices.h"
#include "platform/Services.h"
#include "render/Renderer.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "screens/OsvLoading.h"
#include "screens/OsvWin.h"

namespace {

// Members are destroyed in reverse order, so main goes before the runtime, and both go before the
// scope and the services it refers to.
struct BusyLevel {
    std::unique_ptr<platform::Services> services = platform::makeFakeServices();
    platform::ScopedServices scope{*services};
    rt::Runtime runtime;
    std::shared_ptr<Main> main;
    int ticks = 0;

    // start() reaches the game through Game::INS, so it runs only after toGame().
    BusyLevel() {
        app::registerAll();
        rt::seedRandom(3);
        main = std::make_shared<Main>();
        runtime.stage().addChild(main);
        main->toGame();
        start();
    }
    ~BusyLevel() { runtime.stage().removeChildren(); }

    Game& game() const { return *Game::INS; }

    // Also used for restarts; ticks is not reset, so the mess positions carry on from where they
    // were.
    void start() {
        game().osvLoading().setVisible(false);
        game().newLevel(19);  // level 20: seven fox cubs, every tool
        auto& pads = game().bumpArr();
        // Pads 0, 3, 6 and so on go to frame 2, the others to frame 1.
        for (std::size_t i = 0; i < pads.size(); ++i) pads[i]->gotoAndStop(i % 3 == 0 ? 2 : 1);
        game().momKitnArr()[0]->setVisible(true);
        game().momKitnArr()[0]->gotoAndStop(5);
        for (int i = 0; i < 4; ++i) mess();
        runtime.tick();
    }
    // Puddles and error marks keep coming, as on a busy level.
    void mess() {
        // The position follows from ticks alone, so runs repeat: at tick 20, x is 200 + 740 % 400
        // = 540 and y is 180 + 260 % 150 = 290.
        game().addPiss(200 + (ticks * 37) % 400, 180 + (ticks * 13) % 150);
        game().errorShow(150 + (ticks * 29) % 450, 200);
    }
    void step() {
        if (++ticks % 20 == 0) mess();
        // Tops milk up to at least 4000 before the tick; a higher value stays as it is.
        for (auto& k : game().kitnArr()) k->setMilk(std::max(k->milk(), 4000));
        runtime.tick();
    }
};

// A paused game means the level has stopped, so it is set up again with the clock halted,
// including the tick inside start().
void keepRunning(benchmark::State& state, BusyLevel& level) {
    if (!level.game().pause()) return;
    state.PauseTiming();
    level.game().osvWin().gotoAndStop(1);
    level.start();
    state.ResumeTiming();
}

void BM_NurseryTick(benchmark::State& state) {
    BusyLevel level;
    for (auto _ : state) {
        level.step();
        keepRunning(state, level);
    }
    state.counters["pets"] = static_cast<double>(level.game().kitnArr().size());
    state.counters["updList"] = static_cast<double>(level.game().updList().size());
}

void BM_NurseryFrame(benchmark::State& state) {
    BusyLevel level;
    render::Renderer renderer(rt::Stage::WIDTH, rt::Stage::HEIGHT);
    // Painted once before the loop, so the first full frame is not timed.
    renderer.render(level.runtime.stage());
    double dirty = 0;
    for (auto _ : state) {
        level.step();
        renderer.render(level.runtime.stage());
        dirty += renderer.lastStats().dirtyArea;
        // Nothing is rendered during a restart, so its changes are painted in the next timed
        // frame.
        keepRunning(state, level);
    }
    state.counters["dirty_px"] = dirty / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_NurseryTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NurseryFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
