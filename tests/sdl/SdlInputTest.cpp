/*
 * Feeds hand-built SDL events to an InputTranslator and compares what the runtime then dispatches
 * with expected lines of text. The fixture's listeners on the stage and the application append to
 * one list, which tick() clears, fills by running one runtime tick, and returns. Window size, the
 * finger in charge and the active state carry over from one tick() to the next within a test, so
 * the order of the calls matters. The key code mapping is checked on its own, without a runtime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/sdl/SdlInput.h"
#include "runtime/Event.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace {

TEST(SdlKeys, DeviceKeysGetTheirOwnCodesAndTheRestPassThrough) {
    struct Case {
        SDL_Keycode key;
        std::uint32_t code;
    };
    // BACK and MENU are each reached from two keys. F2 and the left arrow have no character; their
    // SDL keycodes carry a high marker bit and must come through with it intact.
    const Case cases[] = {
        {SDLK_ESCAPE, rt::Keys::BACK},
        {SDLK_AC_BACK, rt::Keys::BACK},
        {SDLK_MENU, rt::Keys::MENU},
        {SDLK_F1, rt::Keys::MENU},
        {SDLK_F3, rt::Keys::SEARCH},
        {SDLK_a, 'a'},
        {SDLK_z, 'z'},
        {SDLK_7, '7'},
        {SDLK_RETURN, rt::Keys::ENTER},
        {SDLK_SPACE, rt::Keys::SPACE},
        {SDLK_F2, static_cast<std::uint32_t>(SDLK_F2)},
        {SDLK_LEFT, static_cast<std::uint32_t>(SDLK_LEFT)},
    };
    for (const Case& c : cases) EXPECT_EQ(backend::keyCodeFor(c.key), c.code) << SDL_GetKeyName(c.key);
}

// What reached the runtime, as one line per event, after a tick.
class InputTranslatorTest : public ::testing::Test {
protected:
    InputTranslatorTest() : input(runtime) {
        // Half the 1280 by 768 stage on both axes, so until a resize window coordinates double:
        // 320,192 becomes 640,384.
        input.setWindowSize(640, 384);
        rt::Stage& stage = runtime.stage();
        for (const char* type : {rt::MouseEvent::MOUSE_DOWN, rt::MouseEvent::MOUSE_UP, rt::MouseEvent::MOUSE_MOVE}) {
            stage.addEventListener(type, rt::ListenerKey::named(this, type), [this](rt::Event& e) {
                // The cast holds because this listener is registered for mouse event types only.
                auto& m = static_cast<rt::MouseEvent&>(e);
                // Casting to int cuts off fractions, so the lines show whole stage units.
                seen.push_back(m.type() + " " + std::to_string(static_cast<int>(m.stageX)) + "," +
                               std::to_string(static_cast<int>(m.stageY)));
            });
        }
        for (const char* type : {rt::KeyboardEvent::KEY_DOWN, rt::KeyboardEvent::KEY_UP}) {
            stage.addEventListener(type, rt::ListenerKey::named(this, type), [this](rt::Event& e) {
                seen.push_back(e.type() + " " + std::to_string(static_cast<rt::KeyboardEvent&>(e).keyCode));
            });
        }
        for (const char* type : {rt::Event::ACTIVATE, rt::Event::DEACTIVATE, rt::Event::EXITING}) {
            runtime.application().addEventListener(type, rt::ListenerKey::named(this, type),
                                                   [this](rt::Event& e) { seen.push_back(e.type()); });
        }
    }

    static SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event window(Uint8 what, int w = 0, int h = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = w;
        e.window.data2 = h;
        return e;
    }

    std::vector<std::string> tick(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) input.handle(e);
        input.flush();
        // Cleared after flush() and before the runtime tick, so the result holds just what that
        // tick dispatched.
        seen.clear();
        runtime.tick();
        return seen;
    }

    // Declared before input, whose constructor takes it: members are built in this order.
    rt::Runtime runtime;
    backend::InputTranslator input;
    std::vector<std::string> seen;
};

using Lines = std::vector<std::string>;

TEST_F(InputTranslatorTest, MouseIsStretchedToTheStageAndFollowsResizes) {
    EXPECT_EQ(tick({mouseButton(SDL_MOUSEBUTTONDOWN, 320, 192), mouseButton(SDL_MOUSEBUTTONUP, 640, 384)}),
              (Lines{"mouseDown 640,384", "mouseUp 1280,768"}));
    // A wide, flat window: each axis has its own scale.
    EXPECT_EQ(tick({window(SDL_WINDOWEVENT_SIZE_CHANGED, 2560, 384), mouseButton(SDL_MOUSEBUTTONDOWN, 2560, 96)}),
              (Lines{"mouseDown 1280,192"}));
    // Only the left button presses.
    EXPECT_EQ(tick({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)}), Lines{});
}

TEST_F(InputTranslatorTest, MovesMergeButNeverJumpOverAPress) {
    // Three moves within one tick leave the last one, 30,30, doubled to 60,60.
    EXPECT_EQ(tick({mouseMove(10, 10), mouseMove(20, 20), mouseMove(30, 30)}), (Lines{"mouseMove 60,60"}));
    // The press is where the pointer is at that moment; moves after it still arrive after it.
    EXPECT_EQ(tick({mouseMove(10, 10), mouseButton(SDL_MOUSEBUTTONDOWN, 40, 40), mouseMove(50, 50), mouseMove(60, 60),
                    mouseButton(SDL_MOUSEBUTTONUP, 60, 60)}),
              (Lines{"mouseDown 80,80", "mouseUp 120,120"}));
    // No button event follows this move, so it is not absorbed and arrives as a line of its own.
    EXPECT_EQ(tick({mouseButton(SDL_MOUSEBUTTONDOWN, 40, 40), mouseMove(50, 50)}),
              (Lines{"mouseDown 80,80", "mouseMove 100,100"}));
}

TEST_F(InputTranslatorTest, OneFingerIsThePointerAndItsMouseEchoIsIgnored) {
    // Finger 7 is down first and leads: 0.5 of 1280 is 640 and 0.25 of 768 is 192. SDL marks mouse
    // events it makes from touches with SDL_TOUCH_MOUSEID; counting that one would press twice.
    // Finger 8 adds no line while 7 is down.
    EXPECT_EQ(tick({finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f),
                    mouseButton(SDL_MOUSEBUTTONDOWN, 320, 96, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                    finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f),
                    finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f)}),
              (Lines{"mouseDown 640,192", "mouseMove 960,384"}));
    // Lifting finger 8 releases nothing, since it never was the pointer; lifting 7 gives the one
    // mouseUp.
    EXPECT_EQ(tick({finger(SDL_FINGERUP, 8, 0.2f, 0.2f), finger(SDL_FINGERUP, 7, 1.0f, 1.0f),
                    mouseButton(SDL_MOUSEBUTTONUP, 640, 384, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}),
              (Lines{"mouseUp 1280,768"}));
    // With the first finger lifted, the next one down is the pointer.
    EXPECT_EQ(tick({finger(SDL_FINGERDOWN, 8, 0.25f, 0.5f)}), (Lines{"mouseDown 320,384"}));
}

TEST_F(InputTranslatorTest, KeysArriveOnceWithoutAutoRepeat) {
    // SDL sets repeat to nonzero on key downs made by holding a key. Four events go in, and the
    // two repeats vanish.
    EXPECT_EQ(tick({key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_ESCAPE, 1), key(SDL_KEYDOWN, SDLK_ESCAPE, 1),
                    key(SDL_KEYUP, SDLK_ESCAPE)}),
              (Lines{"keyDown " + std::to_string(rt::Keys::BACK), "keyUp " + std::to_string(rt::Keys::BACK)}));
}

TEST_F(InputTranslatorTest, FocusAndMinimiseChangeActivityOnlyOnAChange) {
    struct Case {
        std::vector<Uint8> events;
        Lines expected;
    };
    // The steps share one translator, so each starts from the activity the step before left
    // behind. Losing focus and being minimised together count as one change, and regaining focus
    // is enough to become active again after a minimise. In the last step both changes fall within
    // one tick and are still both reported, in order.
    const Case steps[] = {
        {{SDL_WINDOWEVENT_FOCUS_GAINED}, {}},  // already active at start
        {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}, {"deactivate"}},
        {{SDL_WINDOWEVENT_FOCUS_LOST}, {}},
        {{SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}, {"activate"}},
        {{SDL_WINDOWEVENT_MINIMIZED}, {"deactivate"}},
        {{SDL_WINDOWEVENT_FOCUS_GAINED}, {"activate"}},
        {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, {"deactivate", "activate"}},
    };
    int step = 0;
    for (const Case& c : steps) {
        // Handled without a tick in between; the empty tick() below then flushes and delivers them
        // together.
        for (Uint8 what : c.events) input.handle(window(what));
        EXPECT_EQ(tick({}), c.expected) << "step " << step;
        ++step;
    }
}

TEST_F(InputTranslatorTest, ClosingTheWindowSendsExitingOnce) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(input.quitRequested());
    // The move waiting when the quit arrives is still delivered, ahead of exiting, and the second
    // quit adds nothing.
    EXPECT_EQ(tick({mouseMove(10, 10), quit, quit}), (Lines{"mouseMove 20,20", "exiting"}));
    EXPECT_TRUE(input.quitRequested());
    EXPECT_TRUE(runtime.exitRequested());
}

}  // namespace
