/*
 * Keeps a table of builder functions by class name and runs the matching one to fill a clip;
 * create() makes an empty clip and leaves the filling to apply().
 */
#include "runtime/ArtLibrary.h"

namespace rt {

ArtLibrary& ArtLibrary::instance() {
    static ArtLibrary lib;
    return lib;
}

// Registering a name again replaces the earlier builder.
void ArtLibrary::registerClass(std::string name, Builder build) { builders_[std::move(name)] = std::move(build); }

bool ArtLibrary::has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

std::shared_ptr<MovieClip> ArtLibrary::create(std::string_view name) const {
    auto it = builders_.find(name);
    // An entry holding an empty function is treated like a missing one, since calling it would
    // throw std::bad_function_call.
    if (it == builders_.end() || !it->second) return nullptr;
    auto clip = std::make_shared<MovieClip>();
    apply(*clip, name);
    return clip;
}

bool ArtLibrary::apply(MovieClip& clip, std::string_view name) const {
    auto it = builders_.find(name);
    if (it == builders_.end() || !it->second) return false;
    clip.setArtClass(std::string(name));
    // Copied: a builder may register or replace classes while it runs.
    auto build = it->second;
    build(clip);
    return true;
}

std::vector<std::string> ArtLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(builders_.size());
    for (const auto& [n, b] : builders_) out.push_back(n);
    return out;
}

}  // namespace rt
