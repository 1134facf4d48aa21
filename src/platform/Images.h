#pragma once

#include "platform/Result.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

namespace platform {

// A decoded picture: premultiplied ARGB, native-endian 0xAARRGGBB per pixel, rows top to
// bottom without padding (Cairo's ARGB32 with stride width * 4).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

using Bytes = std::vector<std::uint8_t>;

// Size limits of a decode, checked from the header before any pixel is decoded. Limits above
// the defaults are held to the defaults.
struct ImageLimits {
    int maxSide = 16384;
    long long maxPixels = 16LL << 20;
    // The picture kept is reduced to fit fitWidth x fitHeight (0 leaves that side free), never
    // enlarged: what is shown small is then kept small. keepShape false reduces each side on its
    // own, for a picture stretched over its slot anyway.
    int fitWidth = 0;
    int fitHeight = 0;
    bool keepShape = true;
};

struct ImageSize {
    int width = 0;
    int height = 0;
};

// Decodes PNG or JPEG bytes; at most 16384 pixels a side and 16 M pixels in all, or less as
// limits say.
Result<Image> decodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});
// The size a PNG or JPEG header gives, without decoding a pixel.
Result<ImageSize> imageSize(std::span<const std::uint8_t> bytes);
// The size a picture of width x height is kept at under limits' fit.
[[nodiscard]] ImageSize fittedSize(int width, int height, const ImageLimits& limits);
Result<Bytes> encodePng(const Image& image);
// quality 1..100; JPEG has no alpha, so the picture is flattened onto black.
Result<Bytes> encodeJpeg(const Image& image, int quality);

using ImageDecodeId = std::uint64_t;
using ImageCallback = std::function<void(const Result<Image>&)>;

// Decodes pictures off the caller's step: the completion comes from a later poll(),
// never from inside decode(). Decoding happens in poll() itself, so headless runs stay
// repeatable tick for tick.
class ImageDecoder {
public:
    ImageDecodeId decode(std::vector<std::uint8_t> bytes, ImageCallback callback, ImageLimits limits = {});
    // True when the decode was still waiting; its callback will not be called.
    bool cancel(ImageDecodeId id);
    void poll();
    [[nodiscard]] std::size_t pendingCount() const { return waiting_.size(); }

private:
    struct Job {
        std::vector<std::uint8_t> bytes;
        ImageCallback callback;
        ImageLimits limits;
    };
    ImageDecodeId nextId_ = 1;
    std::map<ImageDecodeId, Job> waiting_;
};

}  // namespace platform
