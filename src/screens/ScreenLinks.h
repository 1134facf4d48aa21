#pragma once
// What the screens reach outside themselves: the root clip, and one answer to a bad level number.
#include <cstdint>
#include <memory>
#include <string>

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

}  // namespace screens
