#pragma once
// Finding what a finger would reach on the stage, by the names the dump shows.
#include <string>

#include "runtime/DisplayObject.h"
#include "runtime/DisplayObjectContainer.h"

namespace testsupport {

// The topmost visible object of that name in the subtree (drawing order: later is on top).
inline rt::DisplayObject* named(rt::DisplayObject& o, const std::string& name) {
    if (!o.visible()) return nullptr;
    rt::DisplayObject* found = o.name() == name ? &o : nullptr;
    if (auto* c = o.asContainer())
        for (const auto& ch : c->children())
            if (auto* f = named(*ch, name)) found = f;
    return found;
}

// Whether target is o or lies inside it.
inline bool within(const rt::DisplayObject* target, const rt::DisplayObject& o) {
    for (const rt::DisplayObject* p = target; p; p = p->parent())
        if (p == &o) return true;
    return false;
}

}  // namespace testsupport
