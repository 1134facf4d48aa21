// Pictures from the promotion service: any bytes decode to a picture within the limits and
// reduced to its fit, or to a reason; the header's size agrees with the decode.
// fuzz-max-len: 4194304
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/Images.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // The icon's limits and a background's, whose sides shrink each on its own.
    platform::ImageLimits icon{4096, 16LL << 20, 256, 256};
    platform::ImageLimits background{4096, 16LL << 20, 780, 300, false};
    const auto header = platform::imageSize(bytes);
    for (const auto& limits : {icon, background}) {
        auto img = platform::decodeImage(bytes, limits);
        if (!img) continue;
        if (!header) std::abort();
        const auto kept = platform::fittedSize(header->width, header->height, limits);
        if (img->width != kept.width || img->height != kept.height) std::abort();
        if (img->width > limits.fitWidth || img->height > limits.fitHeight) std::abort();
        if (img->pixels.size() != static_cast<std::size_t>(img->width) * static_cast<std::size_t>(img->height))
            std::abort();
        for (std::uint32_t p : img->pixels) {
            const std::uint32_t a = p >> 24;
            if (((p >> 16) & 0xff) > a || ((p >> 8) & 0xff) > a || (p & 0xff) > a) std::abort();
        }
        // What is cached reads back the same.
        auto png = platform::encodePng(*img);
        if (!png) std::abort();
        auto again = platform::decodeImage(*png);
        if (!again || again->pixels != img->pixels) std::abort();
    }
    return 0;
}
