/*
 * Passes text writes on as bytes, and checks a relative path while rebuilding it from its
 * components.
 */
#include "platform/Files.h"

namespace platform {

Status Files::writeFile(FileRoot root, std::string_view path, std::string_view text) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    // The span only views the text; naming its type selects the virtual byte overload.
    return writeFile(root, path, std::span<const std::uint8_t>(data, text.size()));
}

Result<std::string> normalizeRelativePath(std::string_view path) {
    using R = Result<std::string>;
    if (!path.empty() && path.front() == '/') return R::failure("absolute path refused: " + std::string(path));
    for (char c : path) {
        // As a signed char, a UTF-8 byte above 0x7f would be negative and pass for a control
        // character.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '\\') return R::failure("path with a forbidden character refused");
    }
    std::string out;
    std::size_t start = 0;
    // With <= the loop also runs on the empty rest after a trailing slash, which is dropped:
    // "a//./b/" gives "a/b".
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part == "..") return R::failure("path leaving its folder refused: " + std::string(path));
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        start = end + 1;
    }
    return out;
}

}  // namespace platform
