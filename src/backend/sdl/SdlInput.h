#pragma once
// Window input turned into the runtime's input: pointer in stage coordinates, key codes, the
// application's activate / deactivate / exiting.
#include <SDL.h>

#include <cstdint>
#include <optional>

#include "runtime/Geometry.h"

namespace rt {
class Runtime;
}

namespace backend {

// The runtime's code for an SDL key: the device keys get their own codes, every other key keeps
// its SDL code (printable keys are their characters).
[[nodiscard]] std::uint32_t keyCodeFor(SDL_Keycode key);

// A window position to stage coordinates: the stage is stretched to the window on both axes.
[[nodiscard]] rt::Point windowToStage(double x, double y, int windowWidth, int windowHeight);

// Feeds SDL events into a runtime's input queue. Mouse and the first finger down are the one
// pointer; consecutive moves are merged, since the runtime only looks at input once per tick.
class InputTranslator {
public:
    explicit InputTranslator(rt::Runtime& runtime) : runtime_(runtime) {}

    // Window size in the units of mouse coordinates.
    void setWindowSize(int width, int height);
    void handle(const SDL_Event& event);
    // Queues the move held back so far; call before each tick.
    void flush();

    // The window was closed: EXITING has been queued.
    [[nodiscard]] bool quitRequested() const { return quit_; }

private:
    void pointer(std::uint32_t type, rt::Point at);
    void setActive(bool active);

    rt::Runtime& runtime_;
    int width_ = 1;
    int height_ = 1;
    std::optional<rt::Point> pendingMove_;
    std::optional<SDL_FingerID> finger_;
    bool active_ = true;  // the runtime starts active
    bool quit_ = false;
};

}  // namespace backend
