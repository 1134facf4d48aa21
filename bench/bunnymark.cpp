// Bouncing bunnies. The whole frame of `--scene bunnymark` (tick, render straight into a
// window-sized surface, as the window does on SDL's software path) against a plain SDL2 program that blits the same
// sprites with SDL's software renderer, timed turn about in one run and reported as a ratio; then the parts: our render
// alone, and blitting straight into a Cairo surface (the pixel engine's limit).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "SdlBunnies.h"
#include "app/BunnyMarkScene.h"
#include "render/Renderer.h"
#include "render/VectorPainter.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Arguments: bunnies, compositing threads (0: sized to the machine).
void BM_WholeFrameVsSdl(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    rt::Runtime runtime;
    auto scene = std::make_shared<app::BunnyMarkScene>(count);
    runtime.stage().addChild(scene);
    render::Renderer renderer(rt::Stage::WIDTH, rt::Stage::HEIGHT, static_cast<int>(state.range(1)));
    SDL_Surface* ours =
        SDL_CreateRGBSurfaceWithFormat(0, rt::Stage::WIDTH, rt::Stage::HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
    renderer.drawInto(ours->pixels, ours->pitch);
    runtime.tick();
    renderer.render(runtime.stage());

    SDL_Surface* theirs =
        SDL_CreateRGBSurfaceWithFormat(0, rt::Stage::WIDTH, rt::Stage::HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(theirs);
    bench::SdlBunnies blitter(soft, count);
    blitter.frame();

    double oursMs = 0, theirsMs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        runtime.tick();
        benchmark::DoNotOptimize(renderer.render(runtime.stage()).size());
        const double a = msSince(t0);
        t0 = Clock::now();
        blitter.frame();
        SDL_RenderPresent(soft);
        const double b = msSince(t0);
        oursMs += a;
        theirsMs += b;
        state.SetIterationTime(a / 1000.0);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["threads"] = renderer.threads();
    state.counters["ours_ms"] = oursMs / n;
    state.counters["sdl_ms"] = theirsMs / n;
    state.counters["ratio"] = oursMs / theirsMs;
    SDL_DestroyRenderer(soft);
    SDL_FreeSurface(theirs);
    SDL_FreeSurface(ours);
}

void BM_BunnyRender(benchmark::State& state) {
    rt::Runtime runtime;
    auto scene = std::make_shared<app::BunnyMarkScene>(static_cast<int>(state.range(0)));
    runtime.stage().addChild(scene);
    render::Renderer renderer(rt::Stage::WIDTH, rt::Stage::HEIGHT, static_cast<int>(state.range(1)));
    renderer.render(runtime.stage());  // the one rasterisation of the shared picture
    double composited = 0, dirty = 0;
    for (auto _ : state) {
        scene->step();
        renderer.render(runtime.stage());
        composited += renderer.lastStats().composited;
        dirty += renderer.lastStats().dirtyArea;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["composited"] = composited / n;
    state.counters["dirty_px"] = dirty / n;
}

// Every bunny blitted by hand into a Cairo surface after a white background.
void BM_CairoBlitFrame(benchmark::State& state) {
    app::BunnyFlock flock(static_cast<int>(state.range(0)));
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(app::BUNNY_W) + 2,
                                                      static_cast<int>(app::BUNNY_H) + 2);
    cairo_t* painter = cairo_create(img);
    cairo_translate(painter, 1, 1);
    rt::Graphics g;
    app::drawBunny(g);
    render::paintGraphics(painter, g);
    cairo_destroy(painter);
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rt::Stage::WIDTH, rt::Stage::HEIGHT);
    for (auto _ : state) {
        flock.step();
        cairo_t* cr = cairo_create(frame);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        for (const auto& b : flock.bunnies()) {
            cairo_set_source_surface(cr, img, std::round(b.x) - 1, std::round(b.y) - 1);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(frame);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(frame));
    }
    cairo_surface_destroy(frame);
    cairo_surface_destroy(img);
}

void counts(benchmark::internal::Benchmark* b) {
    for (int n : {1000, 5000, 20000})
        for (int threads : {1, 0}) b->Args({n, threads});
}

}  // namespace

BENCHMARK(BM_WholeFrameVsSdl)->Apply(counts)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BunnyRender)->Apply(counts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoBlitFrame)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
