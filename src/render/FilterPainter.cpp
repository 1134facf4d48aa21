/*
 * Builds glow and drop shadow by taking the alpha of an image, shifting and blurring it, and
 * painting the result as a flat tint under, over or instead of the image. Either kind of filter is
 * first reduced to one common parameter set in output pixels, so a single routine draws them both.
 * A filter list is a chain: each step reads the surface the previous step produced and yields a
 * new one of the same size. Nothing grows on the way, so the picture has to arrive with the margin
 * that filterPadding computes for the same list and scale.
 */
#include "render/FilterPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <variant>
#include <vector>

namespace render {

namespace {

// The parameters glow and drop shadow share; a glow is a shadow at distance 0.
struct Spread {
    // Read as 0xRRGGBB; the top byte is ignored, since opacity comes from alpha.
    std::uint32_t color;
    // The blurs and the offset are already multiplied by the output scale; alpha and strength are
    // still raw and get capped where the gain is computed.
    double alpha, blurX, blurY, strength, dx, dy;
    bool inner, knockout;
};

// Blur and distance are capped so that a wild value cannot ask for a giant raster.
constexpr double MAX_BLUR = 255, MAX_DISTANCE = 1000;

// NaN and infinities become 0 and negatives are raised to 0, so later rounding to int stays in
// range.
double capped(double v, double cap) { return std::isfinite(v) ? std::clamp(v, 0.0, cap) : 0; }

// Caps apply before scaling, so the limits hold in the filter's own units whatever the output
// size. A shadow at angle 90, distance 4 and scale 2 gives dx 0, dy 8, which is downwards because
// y grows down.
Spread spreadOf(const rt::Filter& f, double scale) {
    if (const auto* g = std::get_if<rt::GlowFilter>(&f))
        return {g->color,
                g->alpha,
                capped(g->blurX, MAX_BLUR) * scale,
                capped(g->blurY, MAX_BLUR) * scale,
                g->strength,
                0,
                0,
                g->inner,
                g->knockout};
    const auto& s = std::get<rt::DropShadowFilter>(f);
    double a = std::isfinite(s.angle) ? s.angle * std::numbers::pi / 180.0 : 0;
    double d = capped(s.distance, MAX_DISTANCE) * scale;
    return {s.color,
            s.alpha,
            capped(s.blurX, MAX_BLUR) * scale,
            capped(s.blurY, MAX_BLUR) * scale,
            s.strength,
            std::cos(a) * d,
            std::sin(a) * d,
            s.inner,
            s.knockout};
}

// One sliding-window box pass along rows (step 1) or columns (step = stride).
void boxPass(std::vector<std::uint8_t>& a, std::vector<std::uint8_t>& tmp, int count, int length, int step,
             int lineStep, int radius) {
    // Radius 0 would be a window of one pixel, which changes nothing.
    if (radius <= 0) return;
    const int window = 2 * radius + 1;
    for (int line = 0; line < count; ++line) {
        std::uint8_t* p = a.data() + static_cast<std::ptrdiff_t>(line) * lineStep;
        int sum = 0;
        // Primes the sum with the right half of the first window. Pixels past either end count as
        // 0 while the divisor stays the full window, so values fade towards the borders: with
        // radius 1, the row 0, 255, 0 becomes 85, 85, 85.
        for (int i = 0; i <= radius && i < length; ++i) sum += p[i * step];
        for (int i = 0; i < length; ++i) {
            // Results wait in tmp because the window still has to subtract original values that
            // lie behind i.
            tmp[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum / window);
            int add = i + radius + 1, drop = i - radius;
            if (add < length) sum += p[add * step];
            if (drop >= 0) sum -= p[drop * step];
        }
        for (int i = 0; i < length; ++i) p[i * step] = tmp[static_cast<std::size_t>(i)];
    }
}

// Two box passes per axis come close enough to a soft blur for a glow.
void blur(std::vector<std::uint8_t>& a, int w, int h, int stride, double bx, double by) {
    std::vector<std::uint8_t> tmp(static_cast<std::size_t>(std::max(w, h)));
    // A quarter of the blur is the radius of one pass, so two passes reach about half the blur to
    // each side. A blur of 8 gives radius 2 and window 5; a blur below 2 rounds to radius 0 and
    // leaves that axis sharp.
    int rx = static_cast<int>(std::lround(bx / 4)), ry = static_cast<int>(std::lround(by / 4));
    for (int pass = 0; pass < 2; ++pass) {
        boxPass(a, tmp, h, w, 1, stride, rx);
        boxPass(a, tmp, w, h, stride, 1, ry);
    }
}

cairo_surface_t* spreadOnce(cairo_surface_t* src, const Spread& s) {
    const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    const int srcStride = cairo_image_surface_get_stride(src);
    // Cairo needs a flush before its pixels are read directly.
    cairo_surface_flush(src);
    const unsigned char* sp = cairo_image_surface_get_data(src);

    // The alpha that spreads: the picture's (outer), or its complement (inner), shifted.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    const int ms = cairo_image_surface_get_stride(mask);
    // Uses the mask's stride rather than its width, so the buffer can later be copied byte for
    // byte; the padding bytes at the row ends stay 0.
    std::vector<std::uint8_t> a(static_cast<std::size_t>(ms) * static_cast<std::size_t>(h));
    const int ox = static_cast<int>(std::lround(s.dx)), oy = static_cast<int>(std::lround(s.dy));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Looks backwards from the target pixel: with an offset of 3, the pixel at x 10 takes
            // the alpha from x 7. Sources outside the image count as transparent, which the inner
            // case turns into 255.
            int sx = x - ox, sy = y - oy;
            std::uint8_t v = 0;
            if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                v = static_cast<std::uint8_t>(
                    reinterpret_cast<const std::uint32_t*>(sp + static_cast<std::ptrdiff_t>(sy) * srcStride)[sx] >> 24);
            a[static_cast<std::size_t>(y) * static_cast<std::size_t>(ms) + static_cast<std::size_t>(x)] =
                s.inner ? static_cast<std::uint8_t>(255 - v) : v;
        }
    }
    blur(a, w, h, ms, s.blurX, s.blurY);
    cairo_surface_flush(mask);
    unsigned char* mp = cairo_image_surface_get_data(mask);
    // Strength may push the gain above 1, which hardens the soft edge: at gain 2 a blurred value
    // of 100 becomes 200, and 128 or more saturates at 255.
    const double gain = capped(s.strength, 255) * capped(s.alpha, 1);
    for (std::size_t i = 0; i < a.size(); ++i) mp[i] = static_cast<unsigned char>(std::min(255.0, a[i] * gain));
    cairo_surface_mark_dirty(mask);

    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(out);
    const double r = ((s.color >> 16) & 0xFF) / 255.0, g = ((s.color >> 8) & 0xFF) / 255.0,
                 b = (s.color & 0xFF) / 255.0;
    if (s.inner) {
        // Inside the picture only: the picture, then the spread on top of its own pixels.
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_paint(cr);
        // ATOP tints the picture without changing its alpha. IN discards the picture's colours and
        // leaves just the tint where the picture has alpha.
        cairo_set_operator(cr, s.knockout ? CAIRO_OPERATOR_IN : CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_mask_surface(cr, mask, 0, 0);
        if (s.knockout) {
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
            cairo_set_source_surface(cr, src, 0, 0);
            cairo_paint(cr);
        }
    } else {
        cairo_set_source_rgb(cr, r, g, b);
        cairo_mask_surface(cr, mask, 0, 0);
        cairo_set_source_surface(cr, src, 0, 0);
        // The tint is already down, so OVER puts the picture on top of it, while DEST_OUT uses the
        // picture's alpha to erase the tint beneath it.
        cairo_set_operator(cr, s.knockout ? CAIRO_OPERATOR_DEST_OUT : CAIRO_OPERATOR_OVER);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(mask);
    return out;
}

}  // namespace

// Margins add up because each filter spreads what the previous one already spread. Inner filters
// stay within the picture's alpha and need none. A glow with blur 8 followed by a shadow with blur
// 4 and an offset of 3 to the right needs 8 + 4 + 3, plus 2 spare pixels: 17.
int filterPadding(const rt::FilterList& filters, double scale) {
    double pad = 0;
    for (const rt::Filter& f : filters) {
        Spread s = spreadOf(f, scale);
        if (s.inner) continue;
        pad += std::max(s.blurX, s.blurY) + std::max(std::abs(s.dx), std::abs(s.dy));
    }
    return static_cast<int>(std::ceil(pad)) + (filters.empty() ? 0 : 2);
}

cairo_surface_t* applyFilters(cairo_surface_t* picture, const rt::FilterList& filters, double scale) {
    // Taking a reference lets the loop release every intermediate the same way without consuming
    // the caller's picture. With an empty list the result is the picture itself with one more
    // reference, which the caller still has to release.
    cairo_surface_t* current = cairo_surface_reference(picture);
    for (const rt::Filter& f : filters) {
        cairo_surface_t* next = spreadOnce(current, spreadOf(f, scale));
        cairo_surface_destroy(current);
        current = next;
    }
    return current;
}

}  // namespace render
