#include "art/nursery/NurseryArt.h"

#include "art/Art.h"
#include "art/Draw.h"

namespace art {

void nurseryWall(rt::Graphics& g, double w, double h) {
    g.beginGradientFill(rt::GradientType::Linear, {color::sky, 0xD9F1FF, color::cream}, {1, 1, 1}, {0, 150, 255},
                        rt::Matrix{0, h / 1638.4, -w / 1638.4, 0, w / 2, h / 2});
    g.drawRect(0, 0, w, h);
    g.endFill();
    // A soft floor with a rug.
    g.beginFill(color::peach);
    g.drawRect(0, h * 0.78, w, h * 0.22);
    g.endFill();
    g.beginFill(color::pink, 0.6);
    g.drawEllipse(w * 0.18, h * 0.82, w * 0.64, h * 0.14);
    g.endFill();
}

void scatteredPaws(rt::Graphics& g, double w, double h) {
    const double spots[][3] = {{0.08, 0.15, 1},   {0.22, 0.32, 0.8}, {0.9, 0.12, 1.1}, {0.78, 0.3, 0.8},
                               {0.12, 0.62, 0.9}, {0.88, 0.6, 1},    {0.5, 0.08, 0.7}};
    for (auto& s : spots) paw(g, s[0] * w, s[1] * h, 14 * s[2] * w / 1280, color::white, 0.55);
    heart(g, w * 0.2, h * 0.1, 26 * w / 1280, color::pink);
    heart(g, w * 0.8, h * 0.26, 20 * w / 1280, color::rose);
    star(g, w * 0.06, h * 0.4, 16 * w / 1280, 7 * w / 1280, color::sun);
    star(g, w * 0.95, h * 0.42, 18 * w / 1280, 8 * w / 1280, color::sun);
}

void registerNurseryArt(rt::ArtLibrary& /*lib*/) {}

}  // namespace art
