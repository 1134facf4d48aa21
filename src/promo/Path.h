#pragma once
// The promotion service's URLs, from the base URL of the build settings.
#include <string>

class Path {
public:
    [[nodiscard]] static std::string url();  // base URL + "index.php?r="
    [[nodiscard]] static std::string icon(const std::string& id);
};
