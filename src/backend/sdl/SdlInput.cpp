/*
 * Turns SDL events into input queued on the runtime. handle() sorts events by type, and mouse and
 * touch positions are scaled to the stage and meet in pointer(), which holds back moves but queues
 * presses and releases at once. A held move leaves through flush(), which the key, activation and
 * quit paths call first so that the queue keeps the order of arrival.
 */
#include "backend/sdl/SdlInput.h"

#include "runtime/Event.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace backend {

std::uint32_t keyCodeFor(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return rt::Keys::BACK;
    case SDLK_MENU:
    case SDLK_F1: return rt::Keys::MENU;
    case SDLK_F3: return rt::Keys::SEARCH;
    default: return static_cast<std::uint32_t>(key);
    }
}

// A size of zero or less counts as 1, so the division is defined. A pointer at half the window's
// width maps to half of WIDTH, whatever the window's shape.
rt::Point windowToStage(double x, double y, int windowWidth, int windowHeight) {
    const double w = windowWidth > 0 ? windowWidth : 1;
    const double h = windowHeight > 0 ? windowHeight : 1;
    return {x * rt::Stage::WIDTH / w, y * rt::Stage::HEIGHT / h};
}

void InputTranslator::setWindowSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void InputTranslator::flush() {
    if (!pendingMove_) return;
    runtime_.queuePointerMove(pendingMove_->x, pendingMove_->y);
    pendingMove_.reset();
}

void InputTranslator::pointer(std::uint32_t type, rt::Point at) {
    if (type == SDL_MOUSEMOTION) {
        pendingMove_ = at;
        return;
    }
    // A press or release lands where the pointer is at that moment, after the moves before it.
    pendingMove_.reset();
    if (type == SDL_MOUSEBUTTONDOWN)
        runtime_.queuePointerDown(at.x, at.y);
    else
        runtime_.queuePointerUp(at.x, at.y);
}

void InputTranslator::setActive(bool active) {
    // Losing focus and being minimised can both report the same change; only the first one queues
    // anything.
    if (active == active_) return;
    active_ = active;
    flush();
    if (active)
        runtime_.queueActivate();
    else
        runtime_.queueDeactivate();
}

void InputTranslator::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        // Mouse events that SDL makes up from touches would press twice.
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        pointer(SDL_MOUSEMOTION, windowToStage(event.motion.x, event.motion.y, width_, height_));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
        pointer(event.type, windowToStage(event.button.x, event.button.y, width_, height_));
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& f = event.tfinger;
        if (event.type == SDL_FINGERDOWN) {
            if (finger_) return;  // one pointer: later fingers are ignored
            // Remembered until this finger lifts. While finger_ is empty it equals no id, so a
            // motion or release without a press is dropped below.
            finger_ = f.fingerId;
        } else if (finger_ != f.fingerId) {
            return;
        }
        // SDL gives touch positions as fractions from 0 to 1, so the window size plays no part.
        const rt::Point at{f.x * rt::Stage::WIDTH, f.y * rt::Stage::HEIGHT};
        if (event.type == SDL_FINGERDOWN)
            pointer(SDL_MOUSEBUTTONDOWN, at);
        else if (event.type == SDL_FINGERMOTION)
            pointer(SDL_MOUSEMOTION, at);
        else {
            pointer(SDL_MOUSEBUTTONUP, at);
            finger_.reset();
        }
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat would open and close a question while a key is held.
        if (event.key.repeat) return;
        // The key must not overtake a move that came before it.
        flush();
        if (event.type == SDL_KEYDOWN)
            runtime_.queueKeyDown(keyCodeFor(event.key.keysym.sym));
        else
            runtime_.queueKeyUp(keyCodeFor(event.key.keysym.sym));
        return;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: setWindowSize(event.window.data1, event.window.data2); return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: setActive(false); return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: setActive(true); return;
        default: return;
        }
    case SDL_APP_DIDENTERBACKGROUND: setActive(false); return;
    case SDL_APP_DIDENTERFOREGROUND: setActive(true); return;
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        // Quit and terminate may both arrive; EXITING is queued once.
        if (quit_) return;
        quit_ = true;
        flush();
        runtime_.queueExiting();
        return;
    default: return;
    }
}

}  // namespace backend
