#pragma once
// What one run of the program keeps. Each layer keeps its state in a slot of the current
// context rather than in a process-wide static, so a fresh context is a fresh program: the
// session builds one, and so does every test that needs a clean start.
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace rt {

class Context {
public:
    Context();  // the current context until it is destroyed
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The state of type T here, default-made on first use. T's constructor may use other slots.
    template <class T>
    T& get() {
        if (void* p = find(key<T>())) return *static_cast<T*>(p);
        auto made = std::make_unique<T>();
        T& ref = *made;
        add(key<T>(), made.release(), [](void* p) { delete static_cast<T*>(p); });
        return ref;
    }
    // The state of type T if it was made, else nullptr.
    template <class T>
    [[nodiscard]] T* find() const {
        return static_cast<T*>(find(key<T>()));
    }

    // The newest living context; when none was built, one that lives as long as the process.
    [[nodiscard]] static Context& current();

private:
    // One address per type, the same in every translation unit (not const, so that no
    // linker folds two into one); comparing addresses is far cheaper than comparing type names.
    template <class T>
    struct Key {
        static inline char id = 0;
    };
    template <class T>
    static const void* key() {
        return &Key<T>::id;
    }
    struct Slot {
        const void* type;
        void* state;
        void (*destroy)(void*);
    };
    [[nodiscard]] void* find(const void* type) const;
    void add(const void* type, void* state, void (*destroy)(void*));

    std::vector<Slot> slots_;  // destroyed newest first: later states may lean on earlier ones
    Context* outer_ = nullptr;
};

// The state of type T in the current context.
template <class T>
T& contextual() {
    return Context::current().get<T>();
}

// A pointer kept in the current context that reads like a plain one, so a long-standing name
// (`Game::INS`) can stay while each context has its own. Tag tells apart two names of one type.
template <class T, class Tag = T>
class ContextPointer {
public:
    ContextPointer() = default;
    ContextPointer(const ContextPointer&) = delete;
    ContextPointer& operator=(const ContextPointer&) = delete;
    ContextPointer& operator=(T* p) {
        contextual<Slot>().pointer = p;
        return *this;
    }
    [[nodiscard]] T* get() const {
        const Slot* s = Context::current().find<Slot>();
        return s ? s->pointer : nullptr;
    }
    operator T*() const { return get(); }  // NOLINT(google-explicit-constructor): reads as the pointer
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    struct Slot {
        T* pointer = nullptr;
    };
};

// A value kept in the current context that reads like a plain variable (a flag, a counter, a
// callback), for the same long-standing names. A context that never set it reads Tag::initial
// when Tag has one, else T's default.
template <class T, class Tag>
class ContextValue {
public:
    ContextValue() = default;
    ContextValue(const ContextValue&) = delete;
    ContextValue& operator=(const ContextValue&) = delete;
    ContextValue& operator=(T v) {
        contextual<Slot>().value = std::move(v);
        return *this;
    }
    ContextValue& operator+=(const T& v) {
        contextual<Slot>().value += v;
        return *this;
    }
    ContextValue& operator++() { return *this += T(1); }
    [[nodiscard]] const T& get() const {
        static const T unset = initial();
        const Slot* s = Context::current().find<Slot>();
        return s ? s->value : unset;
    }
    operator const T&() const { return get(); }  // NOLINT(google-explicit-constructor): reads as the value
    explicit operator bool() const
        requires(!std::is_same_v<T, bool>)
    {
        return static_cast<bool>(get());
    }
    template <class... A>
    decltype(auto) operator()(A&&... args) const {
        return get()(std::forward<A>(args)...);
    }

private:
    static T initial() {
        if constexpr (requires { T(Tag::initial); })
            return T(Tag::initial);
        else
            return T{};
    }
    struct Slot {
        T value = initial();
    };
};

}  // namespace rt
