/*
 * Shared helpers through which the mini-games reach clips, the pointer, hit tests, sound and
 * chance. The pointer comes in two forms: whole stage units for hit tests, and an object's own
 * coordinates for moving a tool. Stage, screen sizer and sound manager may each be absent; the
 * helpers then fall back to a default point, a plain hit test or scale, or silence.
 */
#include "game/grooming/MiniGame.h"

#include <cmath>
#include <random>

#include "app/Main.h"
#include "runtime/Random.h"
#include "app/ScreenSizer.h"
#include "app/SoundManager.h"
#include "runtime/NumericCast.h"
#include "runtime/Stage.h"

namespace groom {

std::vector<ClipPtr> takePieces(const rt::DisplayObjectContainer* cont) {
    std::vector<ClipPtr> out;
    if (!cont) return out;
    const auto& kids = cont->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (auto c = std::dynamic_pointer_cast<rt::MovieClip>(*it)) out.push_back(std::move(c));
    return out;
}

// A child of another type gives null just as a missing one does.
ClipPtr clip(const rt::DisplayObjectContainer& parent, std::string_view name) {
    return std::dynamic_pointer_cast<rt::MovieClip>(parent.getChildByName(name));
}

StagePoint stagePointer() {
    if (!Main::STAGE) return {};
    return {rt::saturatingCast<std::int32_t>(Main::STAGE->mouseX()), rt::saturatingCast<std::int32_t>(Main::STAGE->mouseY())};
}

rt::Point localPointer(const rt::DisplayObject& space) {
    if (!Main::STAGE) return {};
    return space.globalToLocal({Main::STAGE->mouseX(), Main::STAGE->mouseY()});
}

bool hit(const rt::DisplayObject& obj, StagePoint p, bool shape) {
    if (ScreenSizer::INS) return ScreenSizer::INS->hitTest(obj, p.x, p.y, shape);
    return obj.hitTestPoint(p.x, p.y, shape);
}

StagePoint designToStage(double x, double y) {
    double scl = ScreenSizer::INS ? ScreenSizer::INS->sclY() : 1.0;
    double off = ScreenSizer::INS ? ScreenSizer::INS->xOffset() : 0.0;
    // Only x takes the offset, and the casts drop the fraction: with scale 1.5 and offset 10,
    // (133, 21) gives (209, 31).
    return {static_cast<std::int32_t>(x * scl + off), static_cast<std::int32_t>(y * scl)};
}

void follow(rt::DisplayObject& tool, rt::Point target) {
    // The target must be in the coordinates of the tool's parent, as it is mixed with the tool's
    // own position.
    tool.setPosition(tool.x() + (target.x - tool.x()) / 2, tool.y() + (target.y - tool.y()) / 2);
}

void sfx(Sfx effect, int gate) {
    if (SoundManager::INS) SoundManager::INS->sfx(effect, gate);
}

double random() {
    // Some library versions can round up to 1; the draws promise [0, 1).
    double r = rt::random01();
    return r < 1.0 ? r : std::nextafter(1.0, 0.0);
}

rt::EventDispatcher* pointerStage() { return Main::STAGE; }

}  // namespace groom
