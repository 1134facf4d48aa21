/*
 * Moves a crowd of bunnies one step per frame, copies their positions to vector shapes and logs
 * the frame rate about once a second. BunnyFlock does the movement without any display objects;
 * BunnyMarkScene owns one flock and a shape for each bunny, paired by index, so both lists must
 * keep the same length and order. The scene switches the runtime to unpaced frames when built, and
 * its destructor switches that off.
 */
#include "app/BunnyMarkScene.h"

#include <cstdio>

#include "platform/Services.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace app {

namespace {

constexpr double GRAVITY = 0.5;
constexpr double MAX_X = rt::Stage::WIDTH - BUNNY_W;
constexpr double MAX_Y = rt::Stage::HEIGHT - BUNNY_H;

int configuredCount() {
    // Without platform services the default count is used.
    auto* services = platform::services();
    return services ? services->settings.bunnies : BunnyMarkScene::DEFAULT_BUNNIES;
}

}  // namespace

// Later shapes cover earlier ones, so the ears come first and the head goes over ears and body. An
// empty lineStyle() drops the outline for what follows. The picture mirrors about x = 13: the eyes
// at 9.5 and 16.5 are each 3.5 away.
void drawBunny(rt::Graphics& g) {
    g.lineStyle(1, 0x7A6A6A);
    g.beginFill(0xFFFFFF);
    g.drawEllipse(4, 1, 7, 17);  // ears
    g.drawEllipse(15, 1, 7, 17);
    g.endFill();
    g.lineStyle();
    g.beginFill(0xF4A8B8);
    g.drawEllipse(6, 4, 3, 11);
    g.drawEllipse(17, 4, 3, 11);
    g.endFill();
    g.lineStyle(1, 0x7A6A6A);
    g.beginFill(0xFFFFFF);
    g.drawEllipse(2, 22, 22, 13);  // body
    g.endFill();
    g.beginFill(0xFFFFFF);
    g.drawEllipse(3, 31, 8, 5);  // feet
    g.drawEllipse(15, 31, 8, 5);
    g.endFill();
    g.beginFill(0xFFFFFF);
    g.drawCircle(13, 20, 9);  // head
    g.endFill();
    g.lineStyle();
    g.beginFill(0x222222);
    g.drawCircle(9.5, 18.5, 1.6);  // eyes
    g.drawCircle(16.5, 18.5, 1.6);
    g.endFill();
    g.beginFill(0xE87890);
    g.moveTo(11.5, 22);  // nose
    g.lineTo(14.5, 22);
    g.lineTo(13, 23.8);
    g.lineTo(11.5, 22);
    g.endFill();
    g.lineStyle(0.8, 0x7A6A6A);
    g.moveTo(13, 23.8);  // mouth
    g.curveTo(12, 25.5, 10.5, 25);
    g.moveTo(13, 23.8);
    g.curveTo(14, 25.5, 15.5, 25);
}

BunnyFlock::BunnyFlock(int count, int warmUp) {
    std::uniform_real_distribution<double> speedX(0, 10), speedY(-5, 5), px(0, MAX_X), py(0, MAX_Y);
    // A negative count becomes 0; cast straight to size_t it would be huge.
    bunnies_.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (Bunny& b : bunnies_) {
        b.x = px(rng_);
        b.y = py(rng_);
        b.vx = speedX(rng_);
        b.vy = speedY(rng_);
    }
    for (int i = 0; i < warmUp; ++i) step();
}

void BunnyFlock::step() {
    for (Bunny& b : bunnies_) {
        b.x += b.vx;
        b.y += b.vy;
        b.vy += GRAVITY;
        // Putting the bunny back on the edge matters: left outside, it could flip its speed again
        // on the next step and stick there.
        if (b.x > MAX_X) {
            b.vx = -b.vx;
            b.x = MAX_X;
        } else if (b.x < 0) {
            b.vx = -b.vx;
            b.x = 0;
        }
        if (b.y > MAX_Y) {
            // A landing speed of 10 becomes -8.5; about half of the landings then get a kick of up
            // to 6, so -14.5 at the strongest.
            b.vy *= -0.85;
            b.y = MAX_Y;
            if (unit_(rng_) > 0.5) b.vy -= unit_(rng_) * 6;
        } else if (b.y < 0) {
            b.vy = 0;
            b.y = 0;
        }
    }
}

BunnyMarkScene::BunnyMarkScene() : BunnyMarkScene(configuredCount()) {}

BunnyMarkScene::BunnyMarkScene(int count) : flock_(count), since_(std::chrono::steady_clock::now()) {
    setName("bunnyMark");
    shapes_.reserve(flock_.bunnies().size());
    for (const auto& b : flock_.bunnies()) {
        auto shape = std::make_shared<rt::Shape>();
        drawBunny(shape->graphics());
        shape->setPosition(b.x, b.y);
        addChild(shape);
        shapes_.push_back(std::move(shape));
    }
    if (auto* runtime = rt::Runtime::currentOrNull()) runtime->setUnpaced(true);
    addEventListener(rt::Event::ENTER_FRAME, this, &BunnyMarkScene::onEnterFrame);
}

BunnyMarkScene::~BunnyMarkScene() {
    if (auto* runtime = rt::Runtime::currentOrNull()) runtime->setUnpaced(false);
}

void BunnyMarkScene::step() {
    flock_.step();
    const auto& bunnies = flock_.bunnies();
    for (std::size_t i = 0; i < bunnies.size(); ++i) shapes_[i]->setPosition(bunnies[i].x, bunnies[i].y);
}

void BunnyMarkScene::onEnterFrame(rt::Event&) {
    step();
    // Counting first keeps the divisor below above zero. 150 frames in 1.25 s are logged as 120
    // fps and 8.33 ms.
    ++frames_;
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - since_).count();
    if (seconds < 1.0) return;
    char line[96];
    std::snprintf(line, sizeof line, "bunnymark: %zu bunnies, %.0f fps, %.2f ms", shapes_.size(), frames_ / seconds,
                  seconds * 1000.0 / frames_);
    rt::log(line);
    frames_ = 0;
    since_ = now;
}

}  // namespace app
