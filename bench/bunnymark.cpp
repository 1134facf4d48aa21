// Bouncing bunnies: our frame (move + render) against blitting the same image straight into a
// Cairo surface at the same positions, the limit of the pixel engine.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "BunnyArt.h"
#include "render/Renderer.h"
#include "render/VectorPainter.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

namespace {

constexpr double GRAVITY = 0.5;
constexpr double MAX_X = rt::Stage::WIDTH - bench::BUNNY_W;
constexpr double MAX_Y = rt::Stage::HEIGHT - bench::BUNNY_H;

struct Bunny {
    double x = 0, y = 0, vx = 0, vy = 0;
    std::shared_ptr<rt::Shape> shape;
};

class Flock {
public:
    // Bunnies start spread over the stage and the flock runs a while first, so that every
    // count is measured in its steady state rather than while leaving the corner.
    explicit Flock(int count) {
        std::uniform_real_distribution<double> speedX(0, 10), speedY(-5, 5), px(0, MAX_X), py(0, MAX_Y);
        bunnies_.resize(static_cast<std::size_t>(count));
        for (Bunny& b : bunnies_) {
            b.x = px(rng_);
            b.y = py(rng_);
            b.vx = speedX(rng_);
            b.vy = speedY(rng_);
        }
        for (int i = 0; i < 120; ++i) step();
    }

    // The usual rules: gravity, bounce off the walls, damped bounce with a random kick on
    // the floor, stop at the ceiling.
    void step() {
        for (Bunny& b : bunnies_) {
            b.x += b.vx;
            b.y += b.vy;
            b.vy += GRAVITY;
            if (b.x > MAX_X) {
                b.vx = -b.vx;
                b.x = MAX_X;
            } else if (b.x < 0) {
                b.vx = -b.vx;
                b.x = 0;
            }
            if (b.y > MAX_Y) {
                b.vy *= -0.85;
                b.y = MAX_Y;
                if (unit_(rng_) > 0.5) b.vy -= unit_(rng_) * 6;
            } else if (b.y < 0) {
                b.vy = 0;
                b.y = 0;
            }
            if (b.shape) b.shape->setPosition(b.x, b.y);
        }
    }

    std::vector<Bunny>& bunnies() { return bunnies_; }

private:
    std::vector<Bunny> bunnies_;
    std::mt19937 rng_{20260101};
    std::uniform_real_distribution<double> unit_{0, 1};
};

void BM_BunnyFrame(benchmark::State& state) {
    rt::Runtime runtime;
    Flock flock(static_cast<int>(state.range(0)));
    for (Bunny& b : flock.bunnies()) {
        b.shape = std::make_shared<rt::Shape>();
        bench::drawBunny(b.shape->graphics());
        b.shape->setPosition(b.x, b.y);
        runtime.stage().addChild(b.shape);
    }
    render::Renderer renderer(rt::Stage::WIDTH, rt::Stage::HEIGHT);
    renderer.render(runtime.stage());  // the one rasterisation of the shared picture
    int rasterised = 0;
    double composited = 0, dirty = 0;
    for (auto _ : state) {
        flock.step();
        renderer.render(runtime.stage());
        rasterised = std::max(rasterised, renderer.lastStats().rasterised);
        composited += renderer.lastStats().composited;
        dirty += renderer.lastStats().dirtyArea;
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["rasterised"] = rasterised;  // most in any frame
    state.counters["composited"] = composited / n;
    state.counters["dirty_px"] = dirty / n;
}

cairo_surface_t* bunnyImage() {
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(bench::BUNNY_W) + 2,
                                                      static_cast<int>(bench::BUNNY_H) + 2);
    cairo_t* cr = cairo_create(img);
    cairo_translate(cr, 1, 1);
    rt::Graphics g;
    bench::drawBunny(g);
    render::paintGraphics(cr, g);
    cairo_destroy(cr);
    return img;
}

void directBlit(benchmark::State& state, bool clear) {
    Flock flock(static_cast<int>(state.range(0)));
    cairo_surface_t* img = bunnyImage();
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rt::Stage::WIDTH, rt::Stage::HEIGHT);
    for (auto _ : state) {
        flock.step();
        cairo_t* cr = cairo_create(frame);
        if (clear) {
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        }
        for (const Bunny& b : flock.bunnies()) {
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

// A whole frame done by hand: background, then every bunny.
void BM_DirectBlitFrame(benchmark::State& state) { directBlit(state, true); }
// Only the blits, with no background pass.
void BM_DirectBlitOnly(benchmark::State& state) { directBlit(state, false); }

}  // namespace

BENCHMARK(BM_BunnyFrame)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectBlitFrame)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectBlitOnly)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
