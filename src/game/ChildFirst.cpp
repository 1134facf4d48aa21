/*
 * Answers which kinder defaults apply, asking the platform services at each call and caching
 * nothing.
 */
#include "game/ChildFirst.h"

#include <string>

#include "platform/Services.h"
#include "platform/Store.h"

namespace childfirst {

bool classic() {
    auto* s = platform::services();
    return s && s->settings.classic;
}

std::optional<bool> choice(std::string_view key) {
    auto* s = platform::services();
    if (!s || !s->store || s->settings.classic) return std::nullopt;
    auto v = s->store->get(RECORD, key);
    // A stored value that is not a boolean counts as never chosen, so the caller's own default
    // applies.
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

void setChoice(std::string_view key, bool value) {
    auto* s = platform::services();
    // Without a store the choice is dropped silently, and choice() goes on answering none.
    if (!s || !s->store) return;
    s->store->set(RECORD, key, value);
    s->store->flush(RECORD);
}

bool reducedMotion() {
    if (classic()) return false;
    if (auto c = choice("reducedMotion")) return *c;
    auto* s = platform::services();
    return s && s->settings.reducedMotion;
}

bool askBeforeLeaving() {
    if (classic()) return false;
    return choice("askBeforeLeaving").value_or(false);
}

}  // namespace childfirst
