#pragma once
// Bitmap filters a display object can carry; the renderer draws them around its picture.
#include <cstdint>
#include <variant>
#include <vector>

namespace rt {

struct GlowFilter {
    std::uint32_t color = 0xFF0000;  // 0xRRGGBB
    double alpha = 1.0;
    double blurX = 6.0;
    double blurY = 6.0;
    double strength = 2.0;
    bool inner = false;
    bool knockout = false;
    bool operator==(const GlowFilter&) const = default;
};

struct DropShadowFilter {
    double distance = 4.0;
    double angle = 45.0;  // degrees
    std::uint32_t color = 0x000000;
    double alpha = 1.0;
    double blurX = 4.0;
    double blurY = 4.0;
    double strength = 1.0;
    bool inner = false;
    bool knockout = false;
    bool operator==(const DropShadowFilter&) const = default;
};

using Filter = std::variant<GlowFilter, DropShadowFilter>;
using FilterList = std::vector<Filter>;

}  // namespace rt
