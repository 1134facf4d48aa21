#pragma once
// Listener registry with identity: adding the same listener twice has no effect.
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/Event.h"

namespace rt {

// Identity of a listener: an owner and a tag (the bytes of a member-function pointer, or a name).
struct ListenerKey {
    const void* owner = nullptr;
    std::array<unsigned char, 32> tag{};

    template <class T, class M>
    static ListenerKey member(const T* owner, M fn) {
        static_assert(sizeof(M) <= 32, "member pointer too large");
        ListenerKey k;
        k.owner = owner;
        std::memcpy(k.tag.data(), &fn, sizeof(M));
        return k;
    }
    // For lambdas: the owner and a name unique among that owner's listeners.
    static ListenerKey named(const void* owner, std::string_view name) {
        ListenerKey k;
        k.owner = owner;
        std::size_t h = std::hash<std::string_view>{}(name);
        std::memcpy(k.tag.data(), &h, sizeof h);
        k.tag[31] = 1;  // never equal to a member pointer's bytes with a zero tail
        return k;
    }
    bool operator==(const ListenerKey&) const = default;
};

class EventDispatcher {
public:
    using Callback = std::function<void(Event&)>;

    EventDispatcher() = default;
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Registers fn under key; a second registration with the same key, type and phase does nothing.
    void addEventListener(const std::string& type, ListenerKey key, Callback fn, bool useCapture = false,
                          int priority = 0);
    void removeEventListener(const std::string& type, ListenerKey key, bool useCapture = false);

    // obj->fn(event) with identity (obj, fn). E may be Event or a subclass; the event is cast to it.
    template <class T, class E>
    void addEventListener(const std::string& type, T* obj, void (T::*fn)(E&), bool useCapture = false,
                          int priority = 0) {
        static_assert(std::is_base_of_v<Event, E>);
        addEventListener(
            type, ListenerKey::member(obj, fn),
            [obj, fn](Event& e) {
                if (auto* ev = dynamic_cast<E*>(&e)) (obj->*fn)(*ev);
            },
            useCapture, priority);
    }
    template <class T, class E>
    void removeEventListener(const std::string& type, T* obj, void (T::*fn)(E&), bool useCapture = false) {
        removeEventListener(type, ListenerKey::member(obj, fn), useCapture);
    }
    // Removes every listener whose key has this owner (an object done with its listeners).
    void removeListenersOf(const void* owner);

    [[nodiscard]] bool hasEventListener(const std::string& type) const;
    // True when this object or an ancestor on the event's path listens for type.
    [[nodiscard]] virtual bool willTrigger(const std::string& type) const { return hasEventListener(type); }

    // Sends the event to this object's listeners (display objects add capture and bubble
    // phases). Returns false when a listener called preventDefault on a cancelable event.
    virtual bool dispatchEvent(Event& event);

protected:
    struct Entry {
        ListenerKey key;
        std::shared_ptr<Callback> fn;
        int priority = 0;
        bool useCapture = false;
        std::uint64_t order = 0;
    };
    using Snapshot = std::vector<std::shared_ptr<Callback>>;
    // This object's listeners for a type and phase as they stand now: removals made after the
    // snapshot still hear the event, additions do not.
    [[nodiscard]] Snapshot listenersFor(const std::string& type, bool capturePhase) const;
    // Runs a snapshot until a listener stops immediate propagation.
    static void invoke(Event& event, const Snapshot& listeners);
    void invokeListeners(Event& event, bool capturePhase) { invoke(event, listenersFor(event.type(), capturePhase)); }
    // Hooks for the runtime's enter-frame registry.
    virtual void onListenerAdded(const std::string& /*type*/) {}
    virtual void onListenerRemoved(const std::string& /*type*/) {}
    static void prepare(Event& e, EventDispatcher* target);
    static void setPhase(Event& e, EventPhase phase, EventDispatcher* current);

private:
    std::map<std::string, std::vector<Entry>, std::less<>> listeners_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace rt
