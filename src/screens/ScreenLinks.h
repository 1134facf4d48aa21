#pragma once
// What the screens reach outside themselves: the root clip, and one answer to a bad level number.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

class AppRoot;
namespace rt {
class MovieClip;
class TextField;
}  // namespace rt

namespace screens {

// The root clip above the main container, or null (a screen built on its own in a test).
AppRoot* appRoot();

// A level index outside 0..20 is a caller's fault: test builds stop on it, the game logs it
// once and keeps the screen as it is. After a grooming step the controller hands over the
// level itself (7, 14 or 21), which newLevel then ignores, so 21 passes too. Returns true when
// the index is good.
bool checkLevelIndex(std::int32_t index, const char* where);

// The named text field of a named child clip, or null.
std::shared_ptr<rt::TextField> textOf(const rt::MovieClip& parent, const std::string& child);

// Turns the pictures at the given paths ("family/mom") to `frame`; missing ones are skipped.
void showFrameOf(const rt::MovieClip& screen, std::initializer_list<std::string_view> paths, int frame);
// The frame of a family picture that shows the current level's own family (kittens, puppies
// or fox cubs, or the pet being groomed); 1, the picture as first drawn, in the classic game or
// with no level.
[[nodiscard]] int familyFrame();

}  // namespace screens
