// The more-games list open over the stage with twenty games and their icons: a frame while an
// arrow is held (the rows move every frame and two are recycled every 256 units), and a frame
// of the list at rest.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "app/Registration.h"
#include "platform/FakeServices.h"
#include "platform/Images.h"
#include "platform/Services.h"
#include "promo/MoreGamesApp.h"
#include "render/Renderer.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace {

// Members are built top to bottom and destroyed bottom to top: scope needs the services object
// before it, and the runtime outlives the app. The poll hook holds this, so the struct must stay
// where it was built.
struct OpenList {
    std::unique_ptr<platform::Services> services = platform::makeFakeServices();
    platform::ScopedServices scope{*services};
    rt::Runtime runtime;
    std::unique_ptr<MoreGamesApp> app;
    render::Renderer renderer{rt::Stage::WIDTH, rt::Stage::HEIGHT};

    OpenList() {
        app::registerAll();
        runtime.addPollHook([this] { services->poll(); });
        platform::Image icon{256, 256, std::vector<std::uint32_t>(256 * 256, 0xFF8FD16Au)};
        auto png = platform::encodePng(icon);
        // In place before the list is handed over, so that icon requests find an answer.
        platform::fakeHttp(*services).respond("http://icons.bench/*", std::string(png->begin(), png->end()));
        app = std::make_unique<MoreGamesApp>("bench", [](const GameInfo&) {});
        nlohmann::json games = nlohmann::json::array();
        for (int i = 0; i < 20; ++i)
            games.push_back({{"campaign_id", 1},
                             {"id_game", i},
                             {"title", "Game number " + std::to_string(i)},
                             {"icon_url", "http://icons.bench/" + std::to_string(i) + ".png"},
                             {"icon_last_update", "1"},
                             {"featured", i % 3 == 0 ? 1 : 0}});
        app->newGamesListFromServer({{"total", 20}, {"games", games}});
        for (int i = 0; i < 400; ++i) runtime.tick();  // every icon in
        app->show(runtime.stagePtr());
        runtime.tick();
        // Drawn once here, so the first full picture is not timed.
        renderer.render(runtime.stage());
    }
    // The app goes first, while the runtime and services still exist.
    ~OpenList() {
        app.reset();
        runtime.stage().removeChildren();
    }
    // Bounds are read afresh at each call and their centre goes straight to queuePointerDown: x
    // 100 and width 40 give 120. The name must belong to a child of the skin.
    rt::Point centreOf(const char* name) {
        auto b = app->view().skin()->getChildByName(name)->getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
};

void BM_MoreGamesScrollFrame(benchmark::State& state) {
    OpenList list;
    bool down = true;
    // Queues a press on the arrow for the current direction and ticks once to deliver it; no
    // release follows, so the arrow stays held.
    auto press = [&] {
        auto at = list.centreOf(down ? "btnDown" : "btnUp");
        list.runtime.queuePointerDown(at.x, at.y);
        list.runtime.tick();
    };
    press();
    for (auto _ : state) {
        list.runtime.tick();
        benchmark::DoNotOptimize(list.renderer.render(list.runtime.stage()).size());
        // Turn round at either end so every frame moves.
        const double y = list.app->view().cont()->y();
        // Going down, y falls to -1300; going up, it rises to 384. The held arrow is let go in a
        // tick of its own, and down must flip before press(), which picks the arrow by it.
        if ((down && y <= -1300) || (!down && y >= 384)) {
            list.runtime.queuePointerUp(0, 0);
            list.runtime.tick();
            down = !down;
            press();
        }
    }
    state.counters["dirty_px"] = list.renderer.lastStats().dirtyArea;
}

void BM_MoreGamesRestingFrame(benchmark::State& state) {
    OpenList list;
    for (auto _ : state) {
        list.runtime.tick();
        benchmark::DoNotOptimize(list.renderer.render(list.runtime.stage()).size());
    }
    // The area of the last frame rendered, not a mean over the run.
    state.counters["dirty_px"] = list.renderer.lastStats().dirtyArea;
}

}  // namespace

BENCHMARK(BM_MoreGamesScrollFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoreGamesRestingFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
