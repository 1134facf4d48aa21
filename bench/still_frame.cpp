// A frame in which nothing changed: the renderer must notice and do nothing.
#include <benchmark/benchmark.h>

#include "MixedScene.h"
#include "render/Renderer.h"
#include "runtime/Runtime.h"

namespace {

void BM_StillFrame(benchmark::State& state) {
    rt::Runtime runtime;
    bench::MixedScene scene(runtime.stage());
    render::Renderer renderer(rt::Stage::WIDTH, rt::Stage::HEIGHT);
    renderer.render(runtime.stage());
    for (auto _ : state) benchmark::DoNotOptimize(renderer.render(runtime.stage()).size());
    state.counters["dirty_px"] = renderer.lastStats().dirtyArea;
}

// The stage was touched but the picture is the same: walk and compare, compose nothing.
void BM_TouchedButUnchangedFrame(benchmark::State& state) {
    rt::Runtime runtime;
    bench::MixedScene scene(runtime.stage());
    render::Renderer renderer(rt::Stage::WIDTH, rt::Stage::HEIGHT);
    renderer.render(runtime.stage());
    for (auto _ : state) {
        runtime.stage().invalidate();
        benchmark::DoNotOptimize(renderer.render(runtime.stage()).size());
    }
    state.counters["dirty_px"] = renderer.lastStats().dirtyArea;
}

}  // namespace

BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchedButUnchangedFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
