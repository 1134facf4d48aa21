#pragma once
// Files of assets/ compiled into the program, looked up by their path below assets/.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace assets {

struct Entry {
    const char* path;
    const unsigned char* data;
    std::size_t size;
};

// Null-terminated table written at build time.
extern const Entry kEntries[];

// The bytes of "dictionaries/LocPWK_EN.txt" and the like, or nothing.
std::optional<std::string_view> find(std::string_view path);

// Every embedded path that begins with prefix, in sorted order.
std::vector<std::string_view> list(std::string_view prefix);

}  // namespace assets
