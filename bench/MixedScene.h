/*
 * Fills a stage with a repeatable crowd and then animates part of it. The constructor draws shapes
 * and labels from one seeded generator, adds them to the stage and keeps shared pointers to them;
 * turn() then moves only the shapes set aside for it. The order of the random draws fixes the
 * picture, so a draw added or removed changes what comes after it.
 */
#pragma once
// A busy screen: 200 shapes of assorted kinds (a tenth of them turning) and 50 text fields.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace bench {

struct MixedScene {
    std::vector<std::shared_ptr<rt::Shape>> shapes;
    std::vector<std::shared_ptr<rt::Shape>> turning;
    std::vector<std::shared_ptr<rt::TextField>> texts;

    explicit MixedScene(rt::Stage& stage) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> px(0, 1200), py(0, 700), size(20, 90);
        std::uniform_int_distribution<std::uint32_t> color(0, 0xFFFFFF);
        for (int i = 0; i < 200; ++i) {
            auto s = std::make_shared<rt::Shape>();
            rt::Graphics& g = s->graphics();
            double w = size(rng), h = size(rng);
            switch (i % 4) {
            case 0:
                g.beginFill(color(rng));
                g.drawRoundRect(-w / 2, -h / 2, w, h, 12);
                break;
            case 1:
                g.lineStyle(3, color(rng));
                g.beginFill(color(rng), 0.8);
                g.drawCircle(0, 0, w / 2);
                break;
            case 2: {
                // A gradient's own square is 1638.4 units wide and centred on the origin, so this
                // scale makes it w by h, the ellipse's box: w = 81.92 gives 0.05.
                rt::Matrix box{w / 1638.4, 0, 0, h / 1638.4, 0, 0};
                g.beginGradientFill(rt::GradientType::Linear, {color(rng), color(rng)}, {1, 1}, {0, 255}, box);
                g.drawEllipse(-w / 2, -h / 2, w, h);
                break;
            }
            default:
                g.beginFill(color(rng));
                g.moveTo(-w / 2, h / 2);
                // The curve gets only halfway to its control point, so its top is at -h/4: h = 80
                // spans -20 to 40.
                g.curveTo(0, -h, w / 2, h / 2);
                g.lineTo(-w / 2, h / 2);
                break;
            }
            g.endFill();
            s->setPosition(px(rng), py(rng));
            stage.addChild(s);
            shapes.push_back(s);
            // Multiples of ten leave 0 or 2 modulo 4, so the turning shapes are rounded rectangles
            // and gradient ellipses.
            if (i % 10 == 0) turning.push_back(s);
        }
        const char* words[] = {"Feed the kitten", "Bath time!", "小猫饿了",
                               "حان وقت النوم",   "Level 3",    "Tap the puppy to play"};
        for (int i = 0; i < 50; ++i) {
            auto t = std::make_shared<rt::TextField>();
            rt::TextFormat f;
            f.size = 14 + (i % 5) * 4;
            f.color = color(rng);
            f.bold = i % 3 == 0;
            t->setDefaultTextFormat(f);
            t->setBoxSize(220, 60);
            t->setText(words[i % 6]);
            t->setPosition(px(rng), py(rng));
            stage.addChild(t);
            texts.push_back(t);
        }
    }

    void turn() {
        for (auto& s : turning) s->setRotation(s->rotation() + 3);
    }
};

}  // namespace bench
