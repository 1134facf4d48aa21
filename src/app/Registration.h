#pragma once
// The one place that registers what the game looks up by name.

namespace app {

// Registers every art class in the art library and every string set in the class registry, and
// keeps the platform services of each run in its context. Start-up calls it before the first
// clip is made; a second call registers the same again.
void registerAll();

}  // namespace app
