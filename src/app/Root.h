#pragma once
// The root display object of a run, by scene name.
#include <memory>
#include <string>

#include "runtime/DisplayObject.h"

namespace app {

// "demo" is the runtime demo; "strings" a label of every string set; "game" the game's root clip.
[[nodiscard]] std::shared_ptr<rt::DisplayObject> createRoot(const std::string& scene);

}  // namespace app
