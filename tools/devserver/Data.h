#pragma once
// Files of tools/devserver/data/ compiled into the program, looked up by their path below data/.
#include <cstddef>
#include <optional>
#include <string_view>

namespace devserver {

struct DataFile {
    const char* path;
    const unsigned char* data;
    std::size_t size;
};

// Null-terminated table written at build time.
extern const DataFile kDataFiles[];

inline std::optional<std::string_view> dataFile(std::string_view path) {
    for (const DataFile* f = kDataFiles; f->path; ++f) {
        if (path == f->path) return std::string_view(reinterpret_cast<const char*>(f->data), f->size);
    }
    return std::nullopt;
}

}  // namespace devserver
