#pragma once
// The desktop window: the stage stretched to a resizable window, mouse, touch and keys (and an
// automation script, when one is given) as the runtime's input, sound through the mixer, ticks
// paced by the wall clock.
#include "backend/Options.h"
#include "backend/Session.h"
#include "backend/SoundSource.h"

namespace backend {

// runSdl's code when no window can be opened; the caller may run headless instead.
constexpr int EXIT_NO_DISPLAY = 4;

// True when a display is there to open a window on (connects to it to find out).
[[nodiscard]] bool displayAvailable();
// True when the environment names a display; cheap, and false only where no window can open.
[[nodiscard]] bool displayNamed();

// Runs the program in a window until it is closed, the game exits or --ticks is reached; returns
// the exit code (EXIT_NO_DISPLAY without a display).
int runSdl(const Options& options, const RootFactory& makeRoot, const SoundSource& sounds);

}  // namespace backend
