#pragma once
// Positions and directions in the room, on degree tables with a 0.0174 radian step.
#include <array>
#include <cstdint>
#include <initializer_list>

namespace rt {
class DisplayObject;
}

class GM {
public:
    // One of the values, each with equal odds.
    template <class T>
    static T choose(std::initializer_list<T> values) {
        auto i = static_cast<std::size_t>(random() * static_cast<double>(values.size()));
        if (i >= values.size()) i = values.size() - 1;
        return *(values.begin() + i);
    }
    [[nodiscard]] static std::int32_t lengthdir_x(double len, std::int32_t dir);
    [[nodiscard]] static std::int32_t lengthdir_y(double len, std::int32_t dir);
    // Moves x by -lengthdir_x and y by +lengthdir_y: 0 left, 90 down, 180 right, 270 up.
    static void moveTo(rt::DisplayObject& obj, double len, std::int32_t dir);
    [[nodiscard]] static std::int32_t pdis2(double x1, double y1, double x2, double y2);
    [[nodiscard]] static std::int32_t pdis(double x1, double y1, double x2, double y2);
    // 0 right, 90 up, 180 left, 270 down on the screen.
    [[nodiscard]] static std::int32_t pdir(double x1, double y1, double x2, double y2);
    // A draw in [0, 1) from the program's one random source.
    [[nodiscard]] static double random();

    [[nodiscard]] static double sinAt(std::int32_t i) { return SIN()[static_cast<std::size_t>(i)]; }
    [[nodiscard]] static double cosAt(std::int32_t i) { return COS()[static_cast<std::size_t>(i)]; }

private:
    static const std::array<double, 361>& SIN();
    static const std::array<double, 361>& COS();
};

// One tick of a thing flying back to its place (xs, ys): a third of the way there, its scale a
// third of the way to `scale`. True once it has landed, placed exactly there.
bool flyHome(rt::DisplayObject& obj, std::int32_t xs, std::int32_t ys, double scale);
