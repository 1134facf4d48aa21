/*
 * Draws the pictures in memory and encodes them as PNG or JPEG. makePicture parses an id, picks a
 * drawing function, and hands the finished Canvas to encode, which turns it into bytes. The
 * drawing functions paint back to front: every shape goes through Canvas::shape and blend, so
 * later calls cover earlier ones and their order matters. Nothing is kept between calls, and the
 * star positions come from a fixed seed, so the same id draws the same pixels.
 */
#include "Pictures.h"

#include "Catalogue.h"
#include "platform/Images.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace devserver {

namespace {

// Channels run from 0 to 1 and the colour is not multiplied by alpha; Canvas::image does that at
// the end.
struct Rgba {
    float r, g, b, a;
};

// Takes 0xRRGGBB and ignores higher bits: 0xFF9715 gives r = 1, g = 151/255 and b = 21/255.
Rgba rgb(std::uint32_t c, float a = 1) {
    return {((c >> 16) & 255) / 255.f, ((c >> 8) & 255) / 255.f, (c & 255) / 255.f, a};
}

Rgba mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// White is given c's own alpha, so only the colour moves and a translucent colour stays as
// translucent as it was.
Rgba lighter(Rgba c, float t) { return mix(c, {1, 1, 1, c.a}, t); }
Rgba darker(Rgba c, float t) { return mix(c, {0, 0, 0, c.a}, t); }

// A small supersampling painter: shapes are inside-tests over a bounding box.
class Canvas {
public:
    // Starts fully transparent, which is what leaves an icon's corners and a frame's window
    // see-through. The cast makes the product a size_t rather than an int.
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, Rgba{0, 0, 0, 0}) {}

    using Inside = std::function<bool(float, float)>;

    // Paints every pixel of the box for which inside() holds, weighted by how much of it is
    // covered. The box is clipped to the canvas, so callers may place shapes partly or wholly
    // outside it; it must enclose the shape, or the rest is cut off.
    void shape(float x0, float y0, float x1, float y1, Rgba c, const Inside& inside) {
        int ix0 = std::max(0, static_cast<int>(std::floor(x0))), iy0 = std::max(0, static_cast<int>(std::floor(y0)));
        int ix1 = std::min(w_, static_cast<int>(std::ceil(x1))), iy1 = std::min(h_, static_cast<int>(std::ceil(y1)));
        for (int y = iy0; y < iy1; ++y) {
            for (int x = ix0; x < ix1; ++x) {
                // Four samples first; only pixels on an edge get sixteen.
                int corners = 0;
                for (int s = 0; s < 4; ++s) corners += inside(x + (s % 2 ? .875f : .125f), y + (s / 2 ? .875f : .125f));
                if (corners == 0) continue;
                // These four samples are the corners of the sixteen-sample grid below (.125 and
                // .875). The shapes used here are convex, so four hits mean sixteen and the finer
                // test can be skipped.
                if (corners == 4) {
                    blend(x, y, c, 1);
                    continue;
                }
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + .5f) / 4, y + (sy + .5f) / 4) ? 1 : 0;
                }
                // Partial coverage smooths the edge: 10 hits of 16 blend the colour at 0.625 of
                // its alpha.
                if (hits) blend(x, y, c, hits / 16.f);
            }
        }
    }

    void ellipse(float cx, float cy, float rx, float ry, Rgba c) {
        shape(cx - rx, cy - ry, cx + rx, cy + ry, c, [=](float x, float y) {
            float dx = (x - cx) / rx, dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1;
        });
    }
    void circle(float cx, float cy, float r, Rgba c) { ellipse(cx, cy, r, r, c); }

    void roundRect(float x, float y, float w, float h, float r, Rgba c) {
        // Measures the distance to the rectangle shrunk by r on each side; qx and qy are 0
        // alongside it, so only corners are rounded. With x = y = 4 and r = 52, the point (10, 10)
        // gives 46 and 46, and 4232 > 2704 puts it outside. r must not exceed half the shorter
        // side.
        shape(x, y, x + w, y + h, c, [=](float px, float py) {
            float qx = std::max({x + r - px, 0.f, px - (x + w - r)});
            float qy = std::max({y + r - py, 0.f, py - (y + h - r)});
            return qx * qx + qy * qy <= r * r;
        });
    }

    // A thick line with round ends.
    void capsule(float ax, float ay, float bx, float by, float r, Rgba c) {
        shape(std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r, c,
              [=](float px, float py) {
                  float vx = bx - ax, vy = by - ay;
                  // t is the nearest point on the segment, 0 at a and 1 at b; the clamp makes the
                  // ends round. The two ends must differ, because the squared length is the
                  // divisor.
                  float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.f, 1.f);
                  float dx = px - (ax + vx * t), dy = py - (ay + vy * t);
                  return dx * dx + dy * dy <= r * r;
              });
    }

    void triangle(float ax, float ay, float bx, float by, float cx, float cy, Rgba c) {
        auto edge = [](float x0, float y0, float x1, float y1, float x, float y) {
            return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
        };
        shape(std::min({ax, bx, cx}), std::min({ay, by, cy}), std::max({ax, bx, cx}), std::max({ay, by, cy}), c,
              [=](float x, float y) {
                  float e0 = edge(ax, ay, bx, by, x, y), e1 = edge(bx, by, cx, cy, x, y),
                        e2 = edge(cx, cy, ax, ay, x, y);
                  // Accepts either winding, since mirroring an ear from left to right reverses the
                  // order of its corners. Points on an edge count as inside.
                  return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
              });
    }

    void verticalGradient(Rgba top, Rgba bottom) {
        for (int y = 0; y < h_; ++y) {
            // Dividing by h_ - 1 makes the last row exactly the bottom colour; a canvas one row
            // high takes the top colour instead of dividing by zero.
            Rgba c = mix(top, bottom, h_ > 1 ? static_cast<float>(y) / (h_ - 1) : 0);
            for (int x = 0; x < w_; ++x) blend(x, y, c, 1);
        }
    }

    // Removes what lies inside a rounded rectangle (a frame's window).
    void clearRoundRect(float x, float y, float w, float h, float r) {
        for (int py = 0; py < h_; ++py) {
            for (int px = 0; px < w_; ++px) {
                float cx = px + .5f, cy = py + .5f;
                float qx = std::max({x + r - cx, 0.f, cx - (x + w - r)});
                float qy = std::max({y + r - cy, 0.f, cy - (y + h - r)});
                if (cx >= x && cx <= x + w && cy >= y && cy <= y + h && qx * qx + qy * qy <= r * r) {
                    // Written directly, because blend can only keep or raise a pixel's alpha. The
                    // test uses the pixel centre alone, so this edge is not smoothed.
                    px_[static_cast<std::size_t>(py) * w_ + px] = {0, 0, 0, 0};
                }
            }
        }
    }

    [[nodiscard]] platform::Image image() const {
        platform::Image out;
        out.width = w_;
        out.height = h_;
        out.pixels.reserve(px_.size());
        for (const Rgba& p : px_) {
            auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
            // Packs 0xAARRGGBB with the colour multiplied by alpha: white at alpha .8 becomes
            // 0xCCCCCCCC. Rows follow one another from the top.
            out.pixels.push_back(byte(p.a) << 24 | byte(p.r * p.a) << 16 | byte(p.g * p.a) << 8 | byte(p.b * p.a));
        }
        return out;
    }

    [[nodiscard]] int width() const { return w_; }
    [[nodiscard]] int height() const { return h_; }

private:
    // Puts c over the pixel already there, with colours not multiplied by alpha, hence the
    // division by outA. White at half cover over opaque black gives .5 grey, still opaque. x and y
    // are not checked, so callers must clip first.
    void blend(int x, int y, Rgba c, float cover) {
        Rgba& d = px_[static_cast<std::size_t>(y) * w_ + x];
        float a = c.a * cover;
        float outA = a + d.a * (1 - a);
        // Both layers are fully transparent here, and going on would divide by zero.
        if (outA <= 0) return;
        d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
        d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
        d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
        // Alpha is stored last because the three colour lines still need the old value.
        d.a = outA;
    }

    int w_, h_;
    // Row by row, w_ * h_ entries; pixel (x, y) is at y * w_ + x.
    std::vector<Rgba> px_;
};

// A friendly animal face centred at (cx, cy) with head radius r.
void face(Canvas& k, float cx, float cy, float r, Face kind, Rgba fur) {
    const Rgba outline = darker(fur, .45f), inner = lighter(fur, .45f), dark = rgb(0x3B2314), pink = rgb(0xF7A1B5);
    // Ears come before the head, whose circle then hides their lower ends. Each cat, bear and
    // bunny ear is layered as outline, fur, pink, from large to small. Bunny ears reach highest,
    // 1.85 r above the centre, so callers must leave that much room: in an icon, 150 - 1.85 * 70 =
    // 20.5.
    switch (kind) {
    case Face::Cat:
        k.triangle(cx - r * .95f, cy - r * .2f, cx - r * .75f, cy - r * 1.25f, cx - r * .15f, cy - r * .8f, outline);
        k.triangle(cx + r * .95f, cy - r * .2f, cx + r * .75f, cy - r * 1.25f, cx + r * .15f, cy - r * .8f, outline);
        k.triangle(cx - r * .8f, cy - r * .35f, cx - r * .72f, cy - r * 1.05f, cx - r * .3f, cy - r * .75f, fur);
        k.triangle(cx + r * .8f, cy - r * .35f, cx + r * .72f, cy - r * 1.05f, cx + r * .3f, cy - r * .75f, fur);
        k.triangle(cx - r * .7f, cy - r * .5f, cx - r * .68f, cy - r * .9f, cx - r * .42f, cy - r * .72f, pink);
        k.triangle(cx + r * .7f, cy - r * .5f, cx + r * .68f, cy - r * .9f, cx + r * .42f, cy - r * .72f, pink);
        break;
    case Face::Bear:
        k.circle(cx - r * .72f, cy - r * .72f, r * .38f, outline);
        k.circle(cx + r * .72f, cy - r * .72f, r * .38f, outline);
        k.circle(cx - r * .72f, cy - r * .72f, r * .3f, fur);
        k.circle(cx + r * .72f, cy - r * .72f, r * .3f, fur);
        k.circle(cx - r * .72f, cy - r * .72f, r * .16f, pink);
        k.circle(cx + r * .72f, cy - r * .72f, r * .16f, pink);
        break;
    case Face::Bunny:
        k.ellipse(cx - r * .42f, cy - r * 1.15f, r * .28f, r * .7f, outline);
        k.ellipse(cx + r * .42f, cy - r * 1.15f, r * .28f, r * .7f, outline);
        k.ellipse(cx - r * .42f, cy - r * 1.15f, r * .21f, r * .62f, fur);
        k.ellipse(cx + r * .42f, cy - r * 1.15f, r * .21f, r * .62f, fur);
        k.ellipse(cx - r * .42f, cy - r * 1.1f, r * .1f, r * .45f, pink);
        k.ellipse(cx + r * .42f, cy - r * 1.1f, r * .1f, r * .45f, pink);
        break;
    case Face::Owl:
        k.triangle(cx - r * .9f, cy - r * .45f, cx - r * .8f, cy - r * 1.15f, cx - r * .35f, cy - r * .8f, outline);
        k.triangle(cx + r * .9f, cy - r * .45f, cx + r * .8f, cy - r * 1.15f, cx + r * .35f, cy - r * .8f, outline);
        break;
    case Face::Duck: break;
    }
    k.circle(cx, cy, r, outline);
    // The slightly smaller circle leaves a rim of .07 r in the outline colour, about 5 pixels at r
    // = 70.
    k.circle(cx, cy, r * .93f, fur);
    k.ellipse(cx, cy + r * .35f, r * .55f, r * .4f, inner);
    const float eyeR = kind == Face::Owl ? r * .3f : r * .14f;
    // The pale discs must be down before the pupils, or they would cover them.
    if (kind == Face::Owl) {
        k.circle(cx - r * .38f, cy - r * .12f, eyeR, rgb(0xFFF6E0));
        k.circle(cx + r * .38f, cy - r * .12f, eyeR, rgb(0xFFF6E0));
    }
    k.circle(cx - r * .38f, cy - r * .12f, r * .14f, dark);
    k.circle(cx + r * .38f, cy - r * .12f, r * .14f, dark);
    // Both glints sit .04 r to the right of their pupil rather than mirrored, as if lit from one
    // side.
    k.circle(cx - r * .34f, cy - r * .17f, r * .05f, rgb(0xFFFFFF));
    k.circle(cx + r * .42f, cy - r * .17f, r * .05f, rgb(0xFFFFFF));
    k.ellipse(cx - r * .62f, cy + r * .25f, r * .16f, r * .1f, rgb(0xFF8FA8, .55f));
    k.ellipse(cx + r * .62f, cy + r * .25f, r * .16f, r * .1f, rgb(0xFF8FA8, .55f));
    // Duck and owl get a beak of two overlapping ellipses; the others get a nose and two short
    // strokes that start from one point below it.
    if (kind == Face::Duck || kind == Face::Owl) {
        k.ellipse(cx, cy + r * .22f, r * .3f, r * .14f, rgb(0xF59A23));
        k.ellipse(cx, cy + r * .3f, r * .22f, r * .08f, rgb(0xE0801A));
    } else {
        k.ellipse(cx, cy + r * .16f, r * .12f, r * .08f, kind == Face::Cat ? pink : dark);
        k.capsule(cx, cy + r * .24f, cx - r * .14f, cy + r * .38f, r * .035f, dark);
        k.capsule(cx, cy + r * .24f, cx + r * .14f, cy + r * .38f, r * .035f, dark);
    }
}

void stars(Canvas& k, int count, float size, std::uint32_t seed) {
    for (int i = 0; i < count; ++i) {
        // A linear congruential step; unsigned overflow wraps and is intended. Bits 8 to 23 become
        // a fraction from 0 to 1 of the canvas size, and stars at the border are clipped.
        seed = seed * 1103515245u + 12345u;
        float x = static_cast<float>(seed >> 8 & 0xFFFF) / 65535.f * k.width();
        seed = seed * 1103515245u + 12345u;
        float y = static_cast<float>(seed >> 8 & 0xFFFF) / 65535.f * k.height();
        k.circle(x, y, size, rgb(0xFFF7C2, .8f));
        k.capsule(x - size * 2, y, x + size * 2, y, size * .35f, rgb(0xFFF7C2, .7f));
        k.capsule(x, y - size * 2, x, y + size * 2, size * .35f, rgb(0xFFF7C2, .7f));
    }
}

Canvas icon(const PromoGame& g) {
    Canvas k(256, 256);
    Rgba bg = rgb(g.colour);
    k.roundRect(4, 4, 248, 248, 52, darker(bg, .25f));
    k.roundRect(10, 10, 236, 236, 46, bg);
    k.roundRect(22, 18, 212, 90, 40, lighter(bg, .3f));
    // The fur is a lighter tint of the game's colour, except for ducks, which are yellow whatever
    // the colour.
    face(k, 128, 150, 70, g.face, g.face == Face::Duck ? rgb(0xFFE066) : lighter(bg, .55f));
    return k;
}

Canvas background(bool horizontal) {
    Canvas k(horizontal ? 780 : 300, horizontal ? 300 : 780);
    k.verticalGradient(rgb(0x9ADCF7), rgb(0xFFF3D6));
    const float w = static_cast<float>(k.width()), h = static_cast<float>(k.height());
    // The hills are ellipses centred below the bottom edge, so just their tops show: this one
    // begins at 1.05 h - .28 h = .77 h.
    k.ellipse(w * .2f, h * 1.05f, w * .55f, h * .28f, rgb(0x9BD77A));
    k.ellipse(w * .8f, h * 1.08f, w * .6f, h * .3f, rgb(0x7CC45E));
    for (int i = 0; i < 3; ++i) {
        // Three clouds at .2, .5 and .8 of the width, the middle one lower (.26 h against .18 h).
        float cx = w * (.2f + .3f * i), cy = h * (.18f + .08f * (i % 2));
        float s = std::min(w, h) * .12f;
        k.circle(cx, cy, s, rgb(0xFFFFFF, .9f));
        k.circle(cx + s, cy + s * .2f, s * .8f, rgb(0xFFFFFF, .9f));
        k.circle(cx - s, cy + s * .25f, s * .7f, rgb(0xFFFFFF, .9f));
    }
    return k;
}

Canvas creative(const PromoGame& g, int ratio) {
    // ratio is in hundredths and must not be 0: 100 gives 1200 x 900, 150 gives 1200 x 600.
    // Multiplying first keeps precision: 178 gives 505, not 500. Sizes below are fractions of w
    // and h so the layout follows the ratio.
    const int w = 1200, h = 900 * 100 / ratio;
    Canvas k(w, h);
    Rgba bg = rgb(g.colour);
    k.verticalGradient(lighter(bg, .35f), darker(bg, .1f));
    stars(k, 14, 7, static_cast<std::uint32_t>(g.gameId * 97 + ratio));
    k.ellipse(w * .5f, h * 1.1f, w * .7f, h * .35f, lighter(bg, .5f));
    face(k, w * .34f, h * .56f, h * .27f, g.face, g.face == Face::Duck ? rgb(0xFFE066) : lighter(bg, .6f));
    // A big play button on the right.
    k.circle(w * .74f, h * .56f, h * .2f, darker(rgb(0xFF9715), .2f));
    // Both discs have their top at .36 h, and the darker one ends .02 h lower, leaving a shadow
    // along the bottom.
    k.circle(w * .74f, h * .55f, h * .19f, rgb(0xFF9715));
    k.triangle(w * .74f - h * .06f, h * .45f, w * .74f - h * .06f, h * .65f, w * .74f + h * .1f, h * .55f,
               rgb(0xFFFFFF));
    return k;
}

Canvas frame(int ratio) {
    // Must match the size in creative(), so that a frame and a creative of equal ratio line up.
    const int w = 1200, h = 900 * 100 / ratio;
    Canvas k(w, h);
    k.roundRect(0, 0, w, h, 48, rgb(0xB8742A));
    k.roundRect(8, 8, w - 16, h - 16, 42, rgb(0xFFC861));
    k.roundRect(20, 20, w - 40, h - 40, 32, rgb(0xE8963A));
    // Cut after the three plates, to open the middle, and before the studs: they reach 46 pixels
    // in, past the window's edge at 28, and would lose that part.
    k.clearRoundRect(28, 28, w - 56, h - 56, 26);
    for (int i = 0; i < 4; ++i) {
        float x = (i % 2) ? w - 30.f : 30.f, y = (i / 2) ? h - 30.f : 30.f;
        k.circle(x, y, 16, rgb(0xFFF1C9));
    }
    return k;
}

Canvas closeButton() {
    Canvas k(96, 96);
    k.circle(48, 48, 46, rgb(0x8A3B1B));
    k.circle(48, 47, 42, rgb(0xFF7A4D));
    k.capsule(32, 31, 64, 63, 6, rgb(0xFFFFFF));
    k.capsule(64, 31, 32, 63, 6, rgb(0xFFFFFF));
    return k;
}

// JPEG has no alpha channel, so png must be true for pictures with transparent parts. A failed
// encoding comes back as an empty result.
std::optional<Picture> encode(const Canvas& k, bool png) {
    auto bytes = png ? platform::encodePng(k.image()) : platform::encodeJpeg(k.image(), 90);
    if (!bytes) return std::nullopt;
    return Picture{std::move(*bytes), png ? "image/png" : "image/jpeg"};
}

}  // namespace

std::optional<Picture> makePicture(const std::string& id) {
    // Splits "stem_<ratio>.ext" and checks the ratio is three digits from 100 to 300.
    auto ratioOf = [](const std::string& text, const std::string& stem, const std::string& ext) -> int {
        // Checking the length first guarantees three characters between stem and ext and keeps the
        // subtraction below from wrapping: "frame_150.png" is 6 + 3 + 4 = 13. A result of 0 means
        // no match, as valid ratios start at 100.
        if (text.size() != stem.size() + 3 + ext.size() || text.rfind(stem, 0) != 0) return 0;
        if (text.compare(text.size() - ext.size(), ext.size(), ext) != 0) return 0;
        std::string digits = text.substr(stem.size(), 3);
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
        int r = std::stoi(digits);
        return r >= 100 && r <= 300 ? r : 0;
    };
    auto endsWith = [](const std::string& s, const std::string& tail) {
        return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (id == "bg_h.jpg" || id == "bg_v.jpg") return encode(background(id == "bg_h.jpg"), false);
    if (id.rfind("icon_", 0) == 0 && endsWith(id, ".png")) {
        // 9 is "icon_" plus ".png"; "icon_cat.png" leaves 3 characters, "cat". An unknown slug
        // falls through to the empty result.
        if (const auto* g = findGame(id.substr(5, id.size() - 9))) return encode(icon(*g), true);
    }
    // 17 is "creative_" (9) plus "_", three digits and ".jpg" (8). The slug is measured from both
    // ends, so it may itself contain underscores, and the size test rules out an empty slug and an
    // unsigned wrap.
    if (id.rfind("creative_", 0) == 0 && endsWith(id, ".jpg") && id.size() > 17) {
        const std::string slug = id.substr(9, id.size() - 17);
        const int ratio = ratioOf(id, "creative_" + slug + "_", ".jpg");
        if (const auto* g = findGame(slug); g && ratio) return encode(creative(*g, ratio), false);
    }
    if (int r = ratioOf(id, "frame_", ".png")) return encode(frame(r), true);
    // The ratio is only checked; the button is the same 96 x 96 picture for each one.
    if (ratioOf(id, "close_", ".png")) return encode(closeButton(), true);
    return std::nullopt;
}

}  // namespace devserver
