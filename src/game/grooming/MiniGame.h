#pragma once
// What every grooming mini-game offers its sequence, and the helpers they share.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "app/Sfx.h"
#include "runtime/Geometry.h"
#include "runtime/ListenerOwner.h"
#include "runtime/MovieClip.h"

class Groming;

// One run of one grooming step: made anew, started, ticked, disposed once.
class MiniGame : public rt::ListenerOwner {
public:
    virtual ~MiniGame() = default;
    // Takes over the sequence's clip: shows its frame, collects the pieces, subscribes handlers.
    virtual void start(Groming& mc, std::int32_t ch) = 0;
    // One tick of play (never while paused).
    virtual void upd() = 0;
    // Drops every handler and piece; the object is not used afterwards.
    virtual void dispose() = 0;
};

namespace groom {

using ClipPtr = std::shared_ptr<rt::MovieClip>;

// The clips among a container's children, last child first (index 0 is the topmost).
[[nodiscard]] std::vector<ClipPtr> takePieces(const rt::DisplayObjectContainer* cont);
// A named child clip of a container, or null.
[[nodiscard]] ClipPtr clip(const rt::DisplayObjectContainer& parent, std::string_view name);

// The stage pointer in whole units, for hit tests.
struct StagePoint {
    std::int32_t x = 0, y = 0;
};
[[nodiscard]] StagePoint stagePointer();
// The stage pointer in the given object's own coordinates.
[[nodiscard]] rt::Point localPointer(const rt::DisplayObject& space);
// The stage point's test against an object's bounding box (or drawn shape).
[[nodiscard]] bool hit(const rt::DisplayObject& obj, StagePoint p, bool shape = false);
// A design point of the grooming clip's parent turned into a stage point, in whole units.
[[nodiscard]] StagePoint designToStage(double x, double y);

// A tool that follows the finger: half of the way each tick on each axis.
void follow(rt::DisplayObject& tool, rt::Point target);
// Effect number n with its gate in ticks, when the sound manager exists.
void sfx(Sfx effect, int gate = 0);
// Uniform in [0, 1) from the game's one random source.
[[nodiscard]] double random();
// The stage that pointer handlers subscribe to (the main container's), or null.
[[nodiscard]] rt::EventDispatcher* pointerStage();

}  // namespace groom
