/*
 * Finds out whether a window could open, first from the environment alone and then, if that allows
 * it, by asking SDL's video subsystem.
 */
#include "backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <cstdlib>

namespace backend {

bool displayNamed() {
#if defined(__linux__) && !defined(__ANDROID__)
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
#else
    return true;
#endif
}

bool displayAvailable() {
    if (!displayNamed()) return false;
    // Video that was already running stays up; otherwise it runs just for this question.
    const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool any = SDL_GetNumVideoDisplays() > 0;
    if (!wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return any;
}

}  // namespace backend
