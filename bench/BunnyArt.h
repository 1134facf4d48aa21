/*
 * Appends the picture to the given Graphics back to front, so the order of the calls decides what
 * shows: the head, drawn late, hides the lower ears.
 */
#pragma once
// The bunny the benchmarks draw: a small vector picture, about 26 x 37 px, origin top-left.
#include "runtime/Graphics.h"

namespace bench {

// Strokes reach half a pixel beyond their shapes: the ears start at y 1 - 0.5 = 0.5 and the feet
// end at 36 + 0.5 = 36.5.
constexpr double BUNNY_W = 26, BUNNY_H = 37;

inline void drawBunny(rt::Graphics& g) {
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
    // Set after endFill, so the mouth's open curves are stroked and not filled.
    g.lineStyle(0.8, 0x7A6A6A);
    g.moveTo(13, 23.8);  // mouth
    g.curveTo(12, 25.5, 10.5, 25);
    g.moveTo(13, 23.8);
    g.curveTo(14, 25.5, 15.5, 25);
}

}  // namespace bench
