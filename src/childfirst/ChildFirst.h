#pragma once
// The kinder defaults for small children, and the choices a grown-up makes in the parents'
// corner. The build setting "classic" turns every one of them off.
#include <optional>
#include <string_view>

#include "app/Sfx.h"
#include "runtime/Geometry.h"

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class Event;
}

namespace childfirst {

// The effect of a press that changes nothing else: a soft pop, never the error sound.
inline constexpr Sfx SOFT_SFX = Sfx::Unsqueeze;
// How long a hold takes before it leaves a level (in ticks at the stage's rate: one second).
inline constexpr double HOLD_SECONDS = 1.0;

// The game as first designed: none of the kinder defaults.
[[nodiscard]] bool classic();

// Calm screens (no flashing rays, confetti or shaking): the parents' stored choice, else the
// build setting "reducedMotion". Never in the classic game.
[[nodiscard]] bool reducedMotion();
// Leaving a level from the toolbar takes a hold, not one tap: on unless a grown-up turned it
// off. Never in the classic game.
[[nodiscard]] bool askBeforeLeaving();

// The parents' corner's stored choices, by key ("music", "sfx", "reducedMotion",
// "askBeforeLeaving"); none when never chosen (or in the classic game).
[[nodiscard]] std::optional<bool> choice(std::string_view key);
// Keeps a choice across starts (written at once).
void setChoice(std::string_view key, bool value);
// Music and effects as last chosen (in the menu, the toolbar or the parents' corner).
void applyStoredSound();
// Switches music or effects and keeps the choice (not in the classic game).
void chooseMusic(bool on);
void chooseSfx(bool on);

// A press that does nothing: the object shakes its head (a brief dimming on calm screens) and
// the soft effect plays. A second press while it shakes only plays the effect.
void wobble(rt::DisplayObject& d);
// On calm screens, takes the flashing rays and the confetti out of a screen just built (its
// timeline keeps them out: they are placed once and never made again).
void calm(rt::DisplayObjectContainer& screen);

// The ticks left of a wobble on it (0: at rest).
[[nodiscard]] int wobbling(const rt::DisplayObject& d);

// More games with no list to open: the button looks asleep (dimmed), and a press on it shakes
// its head. Answers whether the press was taken so.
void showMoreGamesState(rt::DisplayObject& button);
bool moreGamesAsleep(rt::Event* press);

// The smallest touch target, each way, in stage pixels.
inline constexpr double MIN_TOUCH_PX = 88;
// Grows what takes a press on `button` to at least MIN_TOUCH_PX each way on the stage with an
// invisible "hitArea" centred on its art (the art keeps its size), also covering `alsoCover`
// (in the button's units) when given. Nothing in the classic game. Its scale on the
// stage is read now (off the stage: as under the root that fits the design to the stage).
void growTouchArea(rt::DisplayObjectContainer& button, std::optional<rt::Rect> alsoCover = std::nullopt);

// Whether a stage point falls in the finger-sized square (at least MIN_TOUCH_PX each way) centred
// on the object's box on the stage: for what takes a finger by testing points, not presses.
[[nodiscard]] bool inFingerSquare(const rt::DisplayObject& o, double stageX, double stageY);

// Takes the grown area away again: presses fall on the art alone.
void dropTouchArea(rt::DisplayObjectContainer& button);

// The record the choices live in.
inline constexpr const char* RECORD = "parentsCorner";

}  // namespace childfirst
