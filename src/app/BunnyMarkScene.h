#pragma once
// `--scene bunnymark`: a crowd of bouncing bunnies, ticked as fast as frames can be made and
// shown, that logs its frame rate once a second. It measures the whole frame in the window.
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "runtime/Event.h"
#include "runtime/Graphics.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"

namespace app {

// The bunny picture: a small vector drawing, about 26 x 37 px, origin top-left.
constexpr double BUNNY_W = 26, BUNNY_H = 37;
void drawBunny(rt::Graphics& g);

// Positions and speeds of the crowd under the usual rules (gravity, bounce off the walls, a
// damped bounce with a random kick on the floor, stop at the ceiling). A fixed seed makes every
// run, and every program that compares itself with this one, move the same way.
class BunnyFlock {
public:
    struct Bunny {
        double x = 0, y = 0, vx = 0, vy = 0;
    };
    // Starts spread over the stage and runs `warmUp` steps, so a count is seen in its steady state.
    explicit BunnyFlock(int count, int warmUp = 120);
    void step();
    [[nodiscard]] const std::vector<Bunny>& bunnies() const { return bunnies_; }

private:
    std::vector<Bunny> bunnies_;
    std::mt19937 rng_{20260101};
    std::uniform_real_distribution<double> unit_{0, 1};
};

class BunnyMarkScene : public rt::Sprite {
public:
    static constexpr int DEFAULT_BUNNIES = 5000;

    // The count comes from the build setting `bunnies` when the platform is up.
    BunnyMarkScene();
    explicit BunnyMarkScene(int count);
    ~BunnyMarkScene() override;

    [[nodiscard]] std::string typeName() const override { return "BunnyMarkScene"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

    // One step of the crowd, as each tick does.
    void step();

private:
    void onEnterFrame(rt::Event& e);

    BunnyFlock flock_;
    std::vector<std::shared_ptr<rt::Shape>> shapes_;
    std::chrono::steady_clock::time_point since_;
    int frames_ = 0;
};

}  // namespace app
