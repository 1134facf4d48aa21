#pragma once
// The desktop window: the stage stretched to a resizable window, mouse, touch and keys as the
// runtime's input, sound through the mixer, ticks paced by the wall clock.
#include "app/Root.h"
#include "art/sound/SoundBank.h"
#include "backend/headless/HeadlessBackend.h"
#include "backend/headless/Options.h"
#include "backend/headless/Session.h"
#include "backend/sdl/SoundSource.h"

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

// The program's own scenes and sounds.
inline int runSdl(const Options& options) {
    return runSdl(options, app::createRoot, SoundSource{art::soundNames(), art::synthesize});
}

}  // namespace backend
