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
#include "runtime/ListenerOwner.h"

namespace rt {

// Identity of a listener: an owner and a tag (the bytes of a member-function pointer, or a name).
// A key made from a ListenerOwner also carries the owner's lifetime: once the owner is gone the
// listener is never called again, whether or not anyone removed it.
struct ListenerKey {
    const void* owner = nullptr;
    std::array<unsigned char, 32> tag{};
    std::weak_ptr<const void> life;  // empty: not bound to an owner's lifetime
    bool bound = false;

    template <class T, class M>
    static ListenerKey member(const T* owner, M fn) {
        static_assert(std::is_base_of_v<ListenerOwner, T>,
                      "a member listener's owner derives from rt::ListenerOwner, so that it cannot be called "
                      "once the owner is gone");
        static_assert(sizeof(M) <= 32, "member pointer too large");
        ListenerKey k;
        k.owner = owner;
        if constexpr (std::is_base_of_v<ListenerOwner, T>) k.bind(*owner);
        std::memcpy(k.tag.data(), &fn, sizeof(M));
        return k;
    }
    // For lambdas: the owner and a name unique among that owner's listeners. An owner that is a
    // ListenerOwner bounds the listener's life; any other pointer is identity only, for a
    // callback that captures nothing which could die before the dispatcher.
    template <class T>
    static ListenerKey named(const T* owner, std::string_view name) {
        ListenerKey k;
        k.owner = owner;
        if constexpr (std::is_base_of_v<ListenerOwner, T>)
            if (owner) k.bind(*owner);
        std::size_t h = std::hash<std::string_view>{}(name);
        std::memcpy(k.tag.data(), &h, sizeof h);
        k.tag[31] = 1;  // never equal to a member pointer's bytes with a zero tail
        return k;
    }
    [[nodiscard]] bool ownerGone() const { return bound && life.expired(); }
    bool operator==(const ListenerKey& o) const { return owner == o.owner && tag == o.tag; }

private:
    void bind(const ListenerOwner& o) {
        life = o.lifetime();
        bound = true;
    }
};

class EventDispatcher : public ListenerOwner {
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

    // obj->fn(event) with identity (obj, fn), never called once obj is destroyed. E may be Event
    // or a subclass; the event is cast to it.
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
    // Removes every listener whose key has this owner (an object done with its listeners
    // before its end; at its end they fall silent by themselves).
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
    struct Call {
        std::shared_ptr<Callback> fn;
        std::weak_ptr<const void> life;  // checked just before the call
        bool bound = false;
    };
    using Snapshot = std::vector<Call>;
    // This object's listeners for a type and phase as they stand now: removals made after the
    // snapshot still hear the event, additions do not.
    [[nodiscard]] Snapshot listenersFor(const std::string& type, bool capturePhase) const;
    // Runs a snapshot until a listener stops immediate propagation, skipping listeners whose
    // owner is gone by then.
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
