/*
 * Converts encoded pictures to premultiplied ARGB pixels and back, and queues decoding work.
 * decodeImage checks the size in the header before it lets stb unpack anything, then either
 * premultiplies pixel by pixel or shrinks through reduced. The encoders share validSize and
 * collect stb's output through appendBytes. ImageDecoder only stores jobs until poll runs them on
 * the calling thread and hands each result to its callback.
 */
#include "platform/Images.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <climits>

namespace platform {

namespace {

constexpr int kMaxSide = 16384;
// Both caps apply: a picture 16384 wide can be at most 1024 high, since 16384 * 1024 = 16777216.
constexpr long long kMaxPixels = 16LL << 20;

std::uint32_t premultiply(const unsigned char* rgba) {
    const unsigned a = rgba[3];
    // Adding 127 rounds to nearest: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100. The
    // result never exceeds alpha, which the rest of the file relies on.
    auto mul = [a](unsigned c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul(rgba[0]) << 16) | (mul(rgba[1]) << 8) | mul(rgba[2]);
}

// Undoes premultiply exactly for every value premultiply can produce.
void unpremultiply(std::uint32_t argb, unsigned char* rgba) {
    const unsigned a = argb >> 24;
    auto div = [a](unsigned c) -> unsigned char {
        if (a == 0) return 0;
        // The original colour may differ slightly, but premultiplying again gives the same value:
        // 100 at alpha 128 becomes 199, and 199 goes back to 100.
        unsigned v = (c * 255 + a / 2) / a;
        // The cap matters only for pixels whose colour exceeds their alpha: 200 at alpha 100 would
        // give 510.
        return static_cast<unsigned char>(v > 255 ? 255 : v);
    };
    rgba[0] = div((argb >> 16) & 0xff);
    rgba[1] = div((argb >> 8) & 0xff);
    rgba[2] = div(argb & 0xff);
    rgba[3] = static_cast<unsigned char>(a);
}

bool validSize(const Image& image) {
    // The encoders size their buffers from the pixel count, while stb reads width times height
    // pixels, so a mismatch would read past the end. The side limit also keeps the row stride
    // within int.
    return image.width > 0 && image.height > 0 && image.width <= kMaxSide && image.height <= kMaxSide &&
           image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    // stb may deliver one picture in several chunks, so each is appended to the Bytes passed as
    // context.
    out->insert(out->end(), p, p + size);
}

// Each kept pixel is the mean of the block of source pixels it covers, in premultiplied colour
// so that see-through edges do not darken.
Image reduced(const unsigned char* rgba, int w, int h, int ow, int oh) {
    Image image;
    image.width = ow;
    image.height = oh;
    image.pixels.resize(static_cast<std::size_t>(ow) * static_cast<std::size_t>(oh));
    // Holds alpha, red, green and blue totals for one output row, so the source is read row by row
    // in memory order.
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(ow) * 4);
    for (int oy = 0; oy < oh; ++oy) {
        // Each block ends where the next begins, so no source row is skipped or counted twice: 5
        // rows into 2 gives rows 0-1 and 2-4. The output must not be larger than the source, or a
        // block could be empty and n below would be zero.
        const int y0 = static_cast<int>(static_cast<long long>(oy) * h / oh);
        const int y1 = static_cast<int>(static_cast<long long>(oy + 1) * h / oh);
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = y0; y < y1; ++y) {
            const unsigned char* row = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
            for (int ox = 0; ox < ow; ++ox) {
                const int x0 = static_cast<int>(static_cast<long long>(ox) * w / ow);
                const int x1 = static_cast<int>(static_cast<long long>(ox + 1) * w / ow);
                std::uint64_t* sum = &sums[static_cast<std::size_t>(ox) * 4];
                for (int x = x0; x < x1; ++x) {
                    const std::uint32_t p = premultiply(row + static_cast<std::size_t>(x) * 4);
                    sum[0] += p >> 24;
                    sum[1] += (p >> 16) & 0xff;
                    sum[2] += (p >> 8) & 0xff;
                    sum[3] += p & 0xff;
                }
            }
        }
        for (int ox = 0; ox < ow; ++ox) {
            const int x0 = static_cast<int>(static_cast<long long>(ox) * w / ow);
            const int x1 = static_cast<int>(static_cast<long long>(ox + 1) * w / ow);
            const std::uint64_t n = static_cast<std::uint64_t>(x1 - x0) * static_cast<std::uint64_t>(y1 - y0);
            const std::uint64_t* sum = &sums[static_cast<std::size_t>(ox) * 4];
            // Half of n is added to round to nearest: a total of 7 over 4 pixels gives 9 / 4 = 2.
            auto mean = [n](std::uint64_t v) { return static_cast<std::uint32_t>((v + n / 2) / n); };
            const std::uint32_t a = mean(sum[0]);
            // Rounding must not leave a colour above its alpha.
            auto channel = [&](std::uint64_t v) { return std::min(mean(v), a); };
            image.pixels[static_cast<std::size_t>(oy) * static_cast<std::size_t>(ow) + static_cast<std::size_t>(ox)] =
                (a << 24) | (channel(sum[1]) << 16) | (channel(sum[2]) << 8) | channel(sum[3]);
        }
    }
    return image;
}

}  // namespace

// Only ever shrinks, and a limit of zero or less leaves that side free. For 4000x3000 with limits
// of 1000x1000 the scales are 0.25 and 0.333; keepShape uses 0.25 for both and gives 1000x750,
// otherwise each side shrinks alone to 1000x1000.
ImageSize fittedSize(int width, int height, const ImageLimits& limits) {
    double sx = 1, sy = 1;
    if (limits.fitWidth > 0 && width > limits.fitWidth) sx = double(limits.fitWidth) / width;
    if (limits.fitHeight > 0 && height > limits.fitHeight) sy = double(limits.fitHeight) / height;
    if (limits.keepShape) sx = sy = std::min(sx, sy);
    auto side = [](int v, double scale) {
        // A thin picture keeps at least one pixel: height 2 at scale 0.1 would round to 0.
        return scale >= 1 ? v : std::min(v, std::max(1, static_cast<int>(v * scale + 0.5)));
    };
    return {side(width, sx), side(height, sy)};
}

Result<ImageSize> imageSize(std::span<const std::uint8_t> bytes) {
    // stb takes the length as an int, so larger input is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX))
        return Result<ImageSize>::failure("no picture data");
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels))
        return Result<ImageSize>::failure("not a PNG or JPEG picture");
    return ImageSize{w, h};
}

Result<Image> decodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    // The caller's limits can tighten the file's own caps but not raise them.
    const int maxSide = std::min(limits.maxSide, kMaxSide);
    const long long maxPixels = std::min(limits.maxPixels, kMaxPixels);
    auto size = imageSize(bytes);
    if (!size) return Result<Image>::failure(size.error());
    int w = size->width, h = size->height, channels = 0;
    // Tested on the header's size, before the full decode, so a small file that declares huge
    // dimensions causes no huge allocation. The size limits judge the source picture, even if
    // fitting would shrink it.
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide || static_cast<long long>(w) * h > maxPixels)
        return Result<Image>::failure("picture too large");
    // The final 4 asks for RGBA whatever the file holds; pictures without alpha come out opaque.
    unsigned char* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!rgba) return Result<Image>::failure(std::string("cannot decode picture: ") + stbi_failure_reason());
    const ImageSize kept = fittedSize(w, h, limits);
    Image image;
    if (kept.width != w || kept.height != h) {
        image = reduced(rgba, w, h, kept.width, kept.height);
    } else {
        image.width = w;
        image.height = h;
        image.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = premultiply(rgba + i * 4);
    }
    stbi_image_free(rgba);
    return image;
}

Result<Bytes> encodePng(const Image& image) {
    if (!validSize(image)) return Result<Bytes>::failure("picture has no valid size");
    std::vector<unsigned char> rgba(image.pixels.size() * 4);
    // PNG stores colour not multiplied by alpha, so it is undone first.
    for (std::size_t i = 0; i < image.pixels.size(); ++i) unpremultiply(image.pixels[i], &rgba[i * 4]);
    Bytes out;
    if (!stbi_write_png_to_func(appendBytes, &out, image.width, image.height, 4, rgba.data(), image.width * 4))
        return Result<Bytes>::failure("cannot encode PNG");
    return out;
}

Result<Bytes> encodeJpeg(const Image& image, int quality) {
    if (!validSize(image)) return Result<Bytes>::failure("picture has no valid size");
    if (quality < 1 || quality > 100) return Result<Bytes>::failure("JPEG quality must be 1 to 100");
    // Premultiplied colour is the colour over black.
    std::vector<unsigned char> rgb(image.pixels.size() * 3);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint32_t p = image.pixels[i];
        // Dropping alpha therefore blends onto black: white at alpha 128 is stored as 128 per
        // channel and comes out mid-grey.
        rgb[i * 3] = static_cast<unsigned char>(p >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(p >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(p);
    }
    Bytes out;
    if (!stbi_write_jpg_to_func(appendBytes, &out, image.width, image.height, 3, rgb.data(), quality))
        return Result<Bytes>::failure("cannot encode JPEG");
    return out;
}

ImageDecodeId ImageDecoder::decode(std::vector<std::uint8_t> bytes, ImageCallback callback, ImageLimits limits) {
    // Nothing is decoded yet, so the callback cannot run before the caller has the id.
    const ImageDecodeId id = nextId_++;
    waiting_.emplace(id, Job{std::move(bytes), std::move(callback), limits});
    return id;
}

// False once poll has taken the job out, which includes a call from the job's own callback.
bool ImageDecoder::cancel(ImageDecodeId id) { return waiting_.erase(id) > 0; }

void ImageDecoder::poll() {
    // Works from a snapshot of ids because callbacks may queue or cancel jobs; those queued
    // meanwhile wait for the next poll.
    std::vector<ImageDecodeId> ids;
    for (const auto& [id, job] : waiting_) ids.push_back(id);
    for (ImageDecodeId id : ids) {
        auto it = waiting_.find(id);
        // An earlier callback in this round cancelled the job.
        if (it == waiting_.end()) continue;
        // The job is moved out and erased before its callback runs, so changes the callback makes
        // to the queue cannot touch it.
        Job job = std::move(it->second);
        waiting_.erase(it);
        const Result<Image> result = decodeImage(job.bytes, job.limits);
        // Failures arrive here too, as a Result holding the error, so the callback must check it.
        if (job.callback) job.callback(result);
    }
}

}  // namespace platform
