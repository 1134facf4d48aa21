#include "runtime/Context.h"

namespace rt {

namespace {
Context* newest = nullptr;
}

Context::Context() : outer_(newest) { newest = this; }

Context::~Context() {
    // A state's destructor may still reach the context (and even make a slot): keep it current
    // while the slots go, one at a time.
    Context* saved = newest;
    newest = this;
    while (!slots_.empty()) {
        Slot slot = slots_.back();
        slots_.pop_back();
        slot.destroy(slot.state);
    }
    newest = saved;
    // Unlink, even when contexts end out of order.
    if (newest == this) {
        newest = outer_;
    } else {
        for (Context* c = newest; c; c = c->outer_) {
            if (c->outer_ == this) {
                c->outer_ = outer_;
                break;
            }
        }
    }
}

Context& Context::current() {
    if (newest) return *newest;
    static Context* process = [] {
        auto* c = new Context;  // never destroyed: static destructors may still reach it
        newest = nullptr;       // it is the fallback, not part of the chain
        return c;
    }();
    return *process;
}

void* Context::find(const void* type) const {
    for (const Slot& s : slots_)
        if (s.type == type) return s.state;
    return nullptr;
}

void Context::add(const void* type, void* state, void (*destroy)(void*)) {
    slots_.push_back({type, state, destroy});
}

}  // namespace rt
