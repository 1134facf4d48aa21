/*
 * Defines the event objects that a sender creates and passes by reference through a dispatch. The
 * type string selects the listeners, and the subclasses add data that a listener reaches through a
 * cast. The sender fixes type, bubbling and cancelability at construction, while the dispatching
 * classes, as friends, write the phase and targets. Listeners answer through the stop and prevent
 * methods, which only set flags for the dispatcher to read.
 */
#pragma once
// Events carried through EventDispatcher, with the phases of a display-list dispatch.
#include <cstdint>
#include <memory>
#include <string>

namespace rt {

// Declared rather than included, because EventDispatcher.h includes this header; pointers need no
// full type.
class EventDispatcher;

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

class Event {
public:
    // Type names used by the runtime itself.
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* ADDED = "added";
    static constexpr const char* REMOVED = "removed";
    // The container sends the two stage types to each object of a subtree without bubbling,
    // whereas ADDED and REMOVED are sent once, to the child, and bubble.
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* EXITING = "exiting";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* RESIZE = "resize";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
    // Being virtual, it also makes the class polymorphic, which the dynamic_cast in the typed
    // addEventListener relies on.
    virtual ~Event() = default;
    // A copy also takes over the targets, phase and flags; EventDispatcher::prepare resets them
    // when the copy is dispatched.
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    [[nodiscard]] const std::string& type() const { return type_; }
    [[nodiscard]] bool bubbles() const { return bubbles_; }
    [[nodiscard]] bool cancelable() const { return cancelable_; }
    [[nodiscard]] EventPhase eventPhase() const { return phase_; }
    // Valid during dispatch only: the object the event was sent to, and the one now listening.
    [[nodiscard]] EventDispatcher* target() const { return target_; }
    [[nodiscard]] EventDispatcher* currentTarget() const { return currentTarget_; }

    // Other listeners on the current object still run, since EventDispatcher::invoke tests only
    // the immediate flag.
    void stopPropagation() { stopped_ = true; }
    // Sets both flags, so code that tests only propagationStopped sees the stop too.
    void stopImmediatePropagation() { stopped_ = stoppedImmediate_ = true; }
    // Without cancelable this does nothing, and dispatchEvent still returns true.
    void preventDefault() {
        if (cancelable_) defaultPrevented_ = true;
    }
    [[nodiscard]] bool isDefaultPrevented() const { return defaultPrevented_; }
    [[nodiscard]] bool propagationStopped() const { return stopped_; }
    [[nodiscard]] bool immediatePropagationStopped() const { return stoppedImmediate_; }

private:
    friend class EventDispatcher;
    friend class DisplayObject;
    std::string type_;
    bool bubbles_ = false;
    bool cancelable_ = false;
    EventPhase phase_ = EventPhase::None;
    // Neither pointer owns its object. EventDispatcher::dispatchEvent clears currentTarget_ at the
    // end but leaves target_ set, so a kept event can point to an object that is gone.
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopped_ = false;
    bool stoppedImmediate_ = false;
    bool defaultPrevented_ = false;
};

class MouseEvent : public Event {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";
    static constexpr const char* MOUSE_MOVE = "mouseMove";

    // Leaves the event not cancelable, so preventDefault has no effect on mouse events.
    MouseEvent(std::string type, bool bubbles, double stageX, double stageY)
        : Event(std::move(type), bubbles), stageX(stageX), stageY(stageY) {}

    double stageX = 0;
    double stageY = 0;
    // Pointer position in the current target's coordinates; set for each listener.
    double localX = 0;
    double localY = 0;
    // Not a constructor argument: the sender sets it afterwards, or it stays false.
    bool buttonDown = false;
};

// Key codes: ordinary keys use their character or platform code; these three are the device keys.
namespace Keys {
constexpr std::uint32_t BACK = 0x01000016;
constexpr std::uint32_t MENU = 0x01000012;
constexpr std::uint32_t SEARCH = 0x0100001F;
// This code and the next two are the ASCII values of carriage return, escape and space.
constexpr std::uint32_t ENTER = 13;
constexpr std::uint32_t ESCAPE = 27;
constexpr std::uint32_t SPACE = 32;
}  // namespace Keys

class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";
    // Bubbles and is cancelable: a listener can call preventDefault, and the sender learns of it
    // when dispatchEvent returns false.
    KeyboardEvent(std::string type, std::uint32_t keyCode) : Event(std::move(type), true, true), keyCode(keyCode) {}
    std::uint32_t keyCode = 0;
};

class TimerEvent : public Event {
public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";
    explicit TimerEvent(std::string type) : Event(std::move(type)) {}
};

// A link in a text field's rich text was clicked; text is the href after "event:".
class TextEvent : public Event {
public:
    static constexpr const char* LINK = "link";
    // Bubbles, so an ancestor can listen for links, but is not cancelable.
    TextEvent(std::string type, std::string text) : Event(std::move(type), true), text(std::move(text)) {}
    std::string text;
};

}  // namespace rt
