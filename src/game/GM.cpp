/*
 * Turns directions and lengths into whole-pixel steps through sine and cosine tables, measures
 * distances and angles, and glides things home.
 */
#include "game/GM.h"

#include <cmath>
#include <cstdlib>
#include <random>

#include "runtime/Random.h"
#include "runtime/DisplayObject.h"

namespace {
constexpr double STEP = 0.0174;

std::array<double, 361> table(double (*fn)(double)) {
    std::array<double, 361> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = fn(static_cast<double>(i) * STEP);
    return t;
}

// Keeps both 0 and 360, which is why the tables hold 361 entries: 725 gives 5 and -90 gives 270.
std::int32_t clampDir(std::int32_t dir) {
    while (dir > 360) dir -= 360;
    while (dir < 0) dir += 360;
    return dir;
}
}  // namespace

const std::array<double, 361>& GM::SIN() {
    static const auto t = table([](double a) { return std::sin(a); });
    return t;
}

const std::array<double, 361>& GM::COS() {
    static const auto t = table([](double a) { return std::cos(a); });
    return t;
}

std::int32_t GM::lengthdir_x(double len, std::int32_t dir) {
    return static_cast<std::int32_t>(COS()[static_cast<std::size_t>(clampDir(dir))] * len);
}

std::int32_t GM::lengthdir_y(double len, std::int32_t dir) {
    return static_cast<std::int32_t>(SIN()[static_cast<std::size_t>(clampDir(dir))] * len);
}

void GM::moveTo(rt::DisplayObject& obj, double len, std::int32_t dir) {
    dir = clampDir(dir);
    obj.setX(obj.x() - lengthdir_x(len, dir));
    obj.setY(obj.y() + lengthdir_y(len, dir));
}

std::int32_t GM::pdis2(double x1, double y1, double x2, double y2) {
    return static_cast<std::int32_t>(std::abs(x2 - x1) + std::abs(y2 - y1));
}

std::int32_t GM::pdis(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1, dy = y2 - y1;
    return static_cast<std::int32_t>(std::sqrt(dx * dx + dy * dy));
}

std::int32_t GM::pdir(double x1, double y1, double x2, double y2) {
    // Screen y grows downward, so straight down is 1.5708 * 57.32, cut to 90, and the flip below
    // makes it 270; straight up gives -90, then 90.
    auto d = static_cast<std::int32_t>(std::atan2(y2 - y1, x2 - x1) * 57.32);
    if (d > 0) d = 360 - d;
    if (d < 0) d = -d;
    return d;
}

double GM::random() { return rt::random01(); }

bool flyHome(rt::DisplayObject& obj, std::int32_t xs, std::int32_t ys, double scale) {
    auto dx = static_cast<std::int32_t>(xs - obj.x());
    auto dy = static_cast<std::int32_t>(ys - obj.y());
    obj.setPosition(obj.x() + dx / 3.0, obj.y() + dy / 3.0);
    obj.setScale(obj.scaleX() + (scale - obj.scaleX()) / 3);
    // Landing needs both the place (under 25 pixels, x and y added) and the scale. From 90 pixels
    // away the ticks leave 60, 40, about 27, then 18; but a scale going from 1 to 0.6 needs six
    // ticks to fall below 0.65.
    if (GM::pdis2(obj.x(), obj.y(), xs, ys) >= 25 || obj.scaleX() >= scale + 0.05) return false;
    obj.setPosition(xs, ys);
    return true;
}
