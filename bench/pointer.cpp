// The pointer's way through a room of nested objects: targeting a press and mapping it into
// every object of the path, as a dispatch does.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

namespace {

// A room scaled like the game's main container, with rows of rotated pets, each holding a
// few parts: four levels below the stage.
struct Room {
    explicit Room(rt::Stage& stage) {
        auto main = std::make_shared<rt::Sprite>();
        main->setScale(1.6);
        stage.addChild(main);
        for (int i = 0; i < 200; ++i) {
            auto pet = std::make_shared<rt::Sprite>();
            pet->setPosition(20 + (i % 20) * 38, 20 + (i / 20) * 44);
            pet->setRotation(i * 7 % 40 - 20);
            main->addChild(pet);
            for (int p = 0; p < 3; ++p) {
                auto part = std::make_shared<rt::Sprite>();
                part->graphics().beginFill(0xFFB7D0);
                part->graphics().drawCircle(0, 0, 8 + p * 2);
                part->graphics().endFill();
                part->setPosition(p * 6, p * 4);
                part->setScale(0.9);
                pet->addChild(part);
                leaves.push_back(part);
            }
        }
    }
    std::vector<std::shared_ptr<rt::Sprite>> leaves;
};

void BM_PointerTarget(benchmark::State& state) {
    rt::Runtime runtime;
    Room room(runtime.stage());
    double x = 0;
    for (auto _ : state) {
        x = x >= 1280 ? 0 : x + 7;
        benchmark::DoNotOptimize(runtime.pointerTarget(x, 384));
    }
}

void BM_GlobalToLocalOfEveryLeaf(benchmark::State& state) {
    rt::Runtime runtime;
    Room room(runtime.stage());
    for (auto _ : state)
        for (const auto& leaf : room.leaves) benchmark::DoNotOptimize(leaf->globalToLocal({640, 384}));
}

}  // namespace

BENCHMARK(BM_PointerTarget)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlobalToLocalOfEveryLeaf)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
