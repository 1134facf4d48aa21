#pragma once
// Art classes by name: each builds a clip's timeline and drawings.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/MovieClip.h"

namespace rt {

class ArtLibrary {
public:
    // Fills a clip with the class's frames and children. Called once per clip.
    using Builder = std::function<void(MovieClip&)>;

    static ArtLibrary& instance();

    void registerClass(std::string name, Builder build);
    [[nodiscard]] bool has(std::string_view name) const;
    // A new clip of the class, or null when the library has no such class.
    [[nodiscard]] std::shared_ptr<MovieClip> create(std::string_view name) const;
    // Builds the class into an existing clip (code classes built on an art class); false when
    // the class is missing. Sets the clip's artClass.
    bool apply(MovieClip& clip, std::string_view name) const;
    [[nodiscard]] std::vector<std::string> names() const;

private:
    std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace rt
