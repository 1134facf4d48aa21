#pragma once
// Drawings of the three pet kinds, shared by the pets, the mothers, the cursor and the hints.
#include <cstdint>

#include "runtime/Graphics.h"

namespace art {

// Pet kinds: 1 kitten, 2 puppy, 3 fox cub.
enum class PetPose { FrontLeft, FrontRight, BackLeft, BackRight, Held, Nursing };

// A baby pet standing on (x, y), about 44 * s wide.
void drawPet(rt::Graphics& g, int type, PetPose pose, double x, double y, double s = 1);
// A mother lying on her cushion, head at the upper right; eating lowers her head to her bowl.
void drawMother(rt::Graphics& g, int type, bool eating);
// A filled ellipse of radii rx, ry turned by angle (radians).
void turnedEllipse(rt::Graphics& g, double cx, double cy, double rx, double ry, double angle);

namespace pet {
struct Look {
    std::uint32_t fur, dark, light, inner, nose;
};
[[nodiscard]] Look look(int type);
}  // namespace pet

}  // namespace art
