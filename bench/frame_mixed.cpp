// A busy screen where a tenth of the shapes turn a little each frame.
#include <benchmark/benchmark.h>

#include "MixedScene.h"
#include "render/Renderer.h"
#include "runtime/Runtime.h"

namespace {

void BM_MixedFrame(benchmark::State& state) {
    rt::Runtime runtime;
    bench::MixedScene scene(runtime.stage());
    render::Renderer renderer(rt::Stage::WIDTH, rt::Stage::HEIGHT);
    renderer.render(runtime.stage());
    double rasterised = 0, dirty = 0;
    for (auto _ : state) {
        scene.turn();
        renderer.render(runtime.stage());
        rasterised += renderer.lastStats().rasterised;
        dirty += renderer.lastStats().dirtyArea;
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["rasterised"] = rasterised / n;
    state.counters["dirty_px"] = dirty / n;
}

// The first frame of the same screen: everything rasterised from scratch.
void BM_MixedFirstFrame(benchmark::State& state) {
    rt::Runtime runtime;
    bench::MixedScene scene(runtime.stage());
    for (auto _ : state) {
        render::Renderer renderer(rt::Stage::WIDTH, rt::Stage::HEIGHT);
        renderer.render(runtime.stage());
        state.counters["rasterised"] = renderer.lastStats().rasterised;
    }
}

}  // namespace

BENCHMARK(BM_MixedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedFirstFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
