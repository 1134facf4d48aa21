// The busiest grooming tick: the fox leading her cubs among the obstacles, the spook closing in.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/Main.h"
#include "runtime/Random.h"
#include "app/Registration.h"
#include "app/ScreenSizer.h"
#include "game/grooming/Groming.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace {

void BM_GroomingTickEggs(benchmark::State& state) {
    app::registerAll();
    rt::seedRandom(3);
    rt::Runtime runtime;
    auto root = std::make_shared<rt::Sprite>();
    ScreenSizer sizer(*root);
    runtime.stage().addChild(root);
    Main::STAGE = &runtime.stage();
    auto groming = std::make_shared<Groming>();
    root->addChild(groming);
    groming->setNumActNow(4);
    groming->startNew(3);
    runtime.queuePointerDown(640, 400);
    int n = 0;
    int restarts = 0;
    for (auto _ : state) {
        // The finger circles the meadow so that the family keeps walking and bumping into things.
        double a = n++ * 0.02;
        runtime.queuePointerMove(640 + std::cos(a) * 420, 330 + std::sin(a) * 250);
        runtime.tick();
        if (!groming->actNow()) {
            // Ten eggs reached: start the game again so that every timed tick is a busy one.
            state.PauseTiming();
            groming->setNumActNow(4);
            groming->startNew(3);
            ++restarts;
            state.ResumeTiming();
        }
    }
    state.counters["restarts"] = restarts;
    Main::STAGE = nullptr;
    runtime.stage().removeChildren();
}

}  // namespace

BENCHMARK(BM_GroomingTickEggs)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
