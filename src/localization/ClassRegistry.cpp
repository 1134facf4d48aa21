/*
 * Keeps one map from names to getter functions and runs a getter only when its instance is asked
 * for. Adding a name again replaces its getter.
 */
#include "localization/ClassRegistry.h"

#include <map>

namespace {
std::map<std::string, std::function<std::any()>, std::less<>>& classes() {
    static std::map<std::string, std::function<std::any()>, std::less<>> m;
    return m;
}
}  // namespace

void ClassRegistry::add(const std::string& name, std::function<std::any()> getInstance) {
    classes()[name] = std::move(getInstance);
}

void ClassRegistry::remove(const std::string& name) { classes().erase(name); }

bool ClassRegistry::exists(std::string_view name) { return classes().find(name) != classes().end(); }

std::any ClassRegistry::get(std::string_view name) {
    const auto it = classes().find(name);
    // Calling an empty std::function would throw; the empty any makes instance() return null.
    if (it == classes().end() || !it->second) return {};
    return it->second();
}
