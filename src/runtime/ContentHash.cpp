/*
 * Feeds drawing commands, text formats and filters into a Hasher that the caller owns, so one hash
 * can combine several of them. Values go in one after another and order counts: the same commands
 * in another order give another hash. Variants are opened with std::visit, and their index goes in
 * ahead of their fields.
 */
#include "runtime/ContentHash.h"

#include <type_traits>
#include <variant>

namespace rt {

void hashCommands(Hasher& h, const rt::Graphics& g) {
    namespace gx = rt::gfx;
    for (const rt::GraphicsCommand& c : g.commands()) {
        // Keeps apart commands that carry the same numbers: a DrawRect and a DrawEllipse of 0, 0,
        // 10, 10 differ only here.
        h.add(std::uint64_t{c.index()});
        std::visit(
            [&h](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The branch is picked at compile time by exact type. A command type that matches
                // no branch adds its index alone, so a new type with fields needs a branch, or
                // changes to those fields would leave the hash as it was.
                if constexpr (std::is_same_v<T, gx::BeginFill>) {
                    h.add(v.color);
                    h.add(v.alpha);
                } else if constexpr (std::is_same_v<T, gx::BeginGradientFill>) {
                    h.add(std::uint64_t{v.fill.type == rt::GradientType::Radial});
                    for (auto col : v.fill.colors) h.add(col);
                    for (double a : v.fill.alphas) h.add(a);
                    for (double r : v.fill.ratios) h.add(r);
                    h.add(v.fill.matrix);
                } else if constexpr (std::is_same_v<T, gx::EndFill>) {
                } else if constexpr (std::is_same_v<T, gx::LineStyle>) {
                    h.add(v.thickness);
                    h.add(v.color);
                    h.add(v.alpha);
                } else if constexpr (std::is_same_v<T, gx::MoveTo> || std::is_same_v<T, gx::LineTo>) {
                    h.add(v.x);
                    h.add(v.y);
                } else if constexpr (std::is_same_v<T, gx::CurveTo>) {
                    for (double d : {v.cx, v.cy, v.x, v.y}) h.add(d);
                } else if constexpr (std::is_same_v<T, gx::CubicCurveTo>) {
                    for (double d : {v.c1x, v.c1y, v.c2x, v.c2y, v.x, v.y}) h.add(d);
                } else if constexpr (std::is_same_v<T, gx::DrawRect>) {
                    for (double d : {v.x, v.y, v.w, v.h}) h.add(d);
                } else if constexpr (std::is_same_v<T, gx::DrawRoundRect>) {
                    for (double d : {v.x, v.y, v.w, v.h, v.ellipseW, v.ellipseH}) h.add(d);
                } else if constexpr (std::is_same_v<T, gx::DrawCircle>) {
                    for (double d : {v.x, v.y, v.r}) h.add(d);
                } else if constexpr (std::is_same_v<T, gx::DrawEllipse>) {
                    for (double d : {v.x, v.y, v.w, v.h}) h.add(d);
                }
            },
            c);
    }
}

void hashFormat(Hasher& h, const rt::TextFormat& f) {
    h.add(f.font);
    h.add(f.size);
    h.add(f.bold);
    h.add(f.italic);
    h.add(f.underline);
    h.add(f.color);
    // The flag goes in before the value, so an unset alignment differs from a set one whose enum
    // value is 0.
    h.add(f.align.has_value());
    if (f.align) h.add(static_cast<std::uint64_t>(*f.align));
    h.add(f.leading);
}

void hashFilters(Hasher& h, const rt::FilterList& filters) {
    for (const rt::Filter& f : filters) {
        h.add(std::uint64_t{f.index()});
        std::visit(
            [&h](const auto& v) {
                // These fields are read from whichever filter is held, so each type in the variant
                // must have them or this does not compile. The shadow's extra fields follow below.
                h.add(v.color);
                h.add(v.alpha);
                h.add(v.blurX);
                h.add(v.blurY);
                h.add(v.strength);
                h.add(v.inner);
                h.add(v.knockout);
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, rt::DropShadowFilter>) {
                    h.add(v.distance);
                    h.add(v.angle);
                }
            },
            f);
    }
}

}  // namespace rt
