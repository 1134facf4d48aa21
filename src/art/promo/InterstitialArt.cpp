// The house interstitial's built-in pictures. They are pictures rather than clips because the
// interstitial puts them into bitmaps, as it does the pictures it downloads; each is drawn pixel
// by pixel with soft, anti-aliased edges in the house palette.
#include "art/promo/InterstitialArt.h"

#include <algorithm>
#include <cmath>

#include "art/Draw.h"
#include "art/promo/PromoArt.h"

namespace art {
namespace {

// A premultiplied pixel of colour rgb at coverage a.
std::uint32_t premultiply(std::uint32_t rgb, double a) {
    a = std::clamp(a, 0.0, 1.0);
    auto ch = [&](int shift) { return static_cast<std::uint32_t>(((rgb >> shift) & 0xFF) * a + 0.5); };
    return (static_cast<std::uint32_t>(a * 255 + 0.5) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}
// Source over destination, both premultiplied.
void over(std::uint32_t& dst, std::uint32_t src) {
    const double keep = 1 - (src >> 24) / 255.0;
    auto mix = [&](int shift) {
        const double s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        return static_cast<std::uint32_t>(std::min(255.0, s + d * keep) + 0.5);
    };
    dst = (mix(24) << 24) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
}
std::uint32_t lerp(std::uint32_t a, std::uint32_t b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto ch = [&](int shift) {
        const double x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        return static_cast<std::uint32_t>(x + (y - x) * t + 0.5);
    };
    return (ch(16) << 16) | (ch(8) << 8) | ch(0);
}
// Coverage of a shape from its signed distance (negative inside), one pixel of soft edge.
double inside(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

// Signed distance to a rounded rectangle [x0, x1] x [y0, y1] with corner radius r.
double roundRect(double px, double py, double x0, double y0, double x1, double y1, double r) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    const double qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}
double circle(double px, double py, double cx, double cy, double r) { return std::hypot(px - cx, py - cy) - r; }
// Signed distance to an ellipse, close enough for soft edges of small shapes.
double ellipse(double px, double py, double cx, double cy, double rx, double ry) {
    const double k = std::hypot((px - cx) / rx, (py - cy) / ry);
    return (k - 1) * std::min(rx, ry);
}
// Signed distance to a stroke from (ax, ay) to (bx, by) with round caps of radius r.
double capsule(double px, double py, double ax, double ay, double bx, double by, double r) {
    const double vx = bx - ax, vy = by - ay;
    const double t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(px - ax - vx * t, py - ay - vy * t) - r;
}
// A paw print: the big pad and four toes, u the size of a toe.
double pawPrint(double px, double py, double cx, double cy, double u) {
    double d = ellipse(px, py, cx, cy + u * 0.7, u * 1.55, u * 1.25);
    const double toes[4][2] = {{-1.55, -0.75}, {-0.55, -1.65}, {0.55, -1.65}, {1.55, -0.75}};
    for (const auto& t : toes) d = std::min(d, ellipse(px, py, cx + t[0] * u, cy + t[1] * u, u * 0.62, u * 0.78));
    return d;
}

template <class Fn>
std::shared_ptr<rt::BitmapData> paint(int w, int h, Fn fn) {
    auto bmd = std::make_shared<rt::BitmapData>(w, h, 0u);
    auto& px = bmd->mutablePixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) fn(x + 0.5, y + 0.5, px[static_cast<std::size_t>(y) * w + x]);
    bmd->touch();
    return bmd;
}

// A warm wooden-toy frame: cocoa outline, orange band lit from above, a sunny lip round the
// clear window, and cream paw prints in the corners.
std::shared_ptr<rt::BitmapData> drawFrame(int w, int h) {
    // Nearly square outside: the creative fills the frame up to two pixels from its edge, so
    // round outer corners would show the creative's own corners.
    const double band = h * 0.075, r = 4, windowR = band * 0.55, outline = 5;
    const double paw = band * 0.2;
    const double corners[4][2] = {{band / 2 + 2, band / 2 + 2},
                                  {w - band / 2 - 2, band / 2 + 2},
                                  {band / 2 + 2, h - band / 2 - 2},
                                  {w - band / 2 - 2, h - band / 2 - 2}};
    return paint(w, h, [&](double x, double y, std::uint32_t& p) {
        const double outer = roundRect(x, y, 1, 1, w - 1, h - 1, r);
        const double window = roundRect(x, y, band, band, w - band, h - band, windowR);
        const double cover = inside(outer) * inside(-window);
        if (cover <= 0) return;
        over(p, premultiply(color::cocoa, cover));
        const double body = inside(outer + outline) * inside(-window - outline * 0.7);
        if (body > 0) {
            const std::uint32_t lit = lerp(color::sun, color::orange, (y / h) * 1.6);
            over(p, premultiply(lit, body));
            // The lip round the window catches the light.
            const double lip = inside(-window - outline * 0.7 - band * 0.16);
            over(p, premultiply(color::sun, body * (1 - lip) * 0.85));
            // A soft sheen along the top edge.
            const double sheen = inside(capsule(x, y, band, band * 0.3, w - band, band * 0.3, band * 0.09));
            over(p, premultiply(color::white, sheen * 0.35));
            for (const auto& c : corners)
                over(p, premultiply(color::cream, body * inside(pawPrint(x, y, c[0], c[1], paw))));
        }
    });
}

// A round coral button with a cocoa rim, a shine and a bold white cross.
std::shared_ptr<rt::BitmapData> drawClose(int size) {
    const double c = size / 2.0, r = size / 2.0 - 1.5, arm = size * 0.19, stroke = size * 0.075;
    return paint(size, size, [&](double x, double y, std::uint32_t& p) {
        over(p, premultiply(color::cocoa, inside(circle(x, y, c, c + 1.5, r - 1.5))));
        const double face = inside(circle(x, y, c, c, r - 5));
        over(p, premultiply(lerp(color::coral, color::rose, y / size), face));
        const double shine = inside(ellipse(x, y, c, c - r * 0.45, r * 0.55, r * 0.28));
        over(p, premultiply(color::white, face * shine * 0.35));
        const double cross = std::min(capsule(x, y, c - arm, c - arm, c + arm, c + arm, stroke),
                                      capsule(x, y, c + arm, c - arm, c - arm, c + arm, stroke));
        over(p, premultiply(color::cocoa, face * inside(cross - 2.5) * 0.35));
        over(p, premultiply(color::white, face * inside(cross)));
    });
}

// Sky above a meadow, a big paw and two stars: shown in place of a creative that has not come.
std::shared_ptr<rt::BitmapData> drawAdsDefault(int w, int h) {
    const double u = h / 11.0;
    return paint(w, h, [&](double x, double y, std::uint32_t& p) {
        p = 0xFF000000u | lerp(color::sky, color::cream, y / h);
        over(p, premultiply(color::mint, inside(ellipse(x, y, w * 0.5, h * 1.25, w * 0.75, h * 0.45))));
        over(p, premultiply(color::cocoa, inside(pawPrint(x, y, w * 0.5, h * 0.5, u) - 3) * 0.8));
        over(p, premultiply(color::coral, inside(pawPrint(x, y, w * 0.5, h * 0.5, u))));
        for (const double sx : {0.2, 0.8}) {
            const double dx = x - w * sx, dy = y - h * 0.28;
            const double a = std::atan2(dy, dx), rr = u * (0.55 + 0.3 * std::cos(5 * a));
            over(p, premultiply(color::sun, inside(std::hypot(dx, dy) - rr)));
        }
    });
}

}  // namespace

std::shared_ptr<rt::BitmapData> interstitialFrame(int ratio) {
    static const auto f150 = drawFrame(960, 640);
    static const auto f177 = drawFrame(1024, 576);
    return ratio == 150 ? f150 : f177;
}

std::shared_ptr<rt::BitmapData> interstitialClose(int ratio) {
    static const auto c150 = drawClose(104);
    static const auto c177 = drawClose(96);
    return ratio == 150 ? c150 : c177;
}

std::shared_ptr<rt::BitmapData> interstitialAdsDefault() {
    static const auto ads = drawAdsDefault(560, 360);
    return ads;
}

void registerInterstitialArt(rt::ArtLibrary& lib) {
    // The pictures under their art names too, each as a one-frame clip holding its bitmap.
    using Picture = std::shared_ptr<rt::BitmapData> (*)();
    const std::pair<const char*, Picture> pictures[] = {
        {"DsIntrsFrame150", [] { return interstitialFrame(150); }},
        {"DsIntrsFrame177", [] { return interstitialFrame(177); }},
        {"DsIntrsBtnClose150", [] { return interstitialClose(150); }},
        {"DsIntrsBtnClose177", [] { return interstitialClose(177); }},
        {"DsIntrsADS", [] { return interstitialAdsDefault(); }},
    };
    for (const auto& [name, picture] : pictures) {
        auto t = std::make_shared<rt::Timeline>(1);
        t->place(
            "bmp",
            [picture = picture] {
                return std::static_pointer_cast<rt::DisplayObject>(std::make_shared<rt::Bitmap>(picture()));
            },
            1, 1);
        useTimeline(lib, name, t);
    }
}

}  // namespace art
