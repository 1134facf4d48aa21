/*
 * Exercises picture encoding, decoding, shrinking and the polled decoder on generated pixels, so
 * no picture files are needed. Pixels are 32-bit values with alpha in the top byte, then red,
 * green and blue, with colours premultiplied by alpha. PNG must return the same pixels, JPEG only
 * near ones, and bad input must come back as an error value. The decoder hands its results to
 * callbacks during poll, not during the decode call.
 */
#include "platform/Images.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Every kind of premultiplied pixel: opaque, clear, and translucent with colour <= alpha.
platform::Image sampleImage(int w, int h) {
    platform::Image img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Alpha varies across the picture: it is 0 at (0, 0), and at (6, 3) it is 222 + 33 =
            // 255.
            const unsigned a = (x * 37 + y * 11) % 256;
            // The remainder keeps each colour at or below alpha, as premultiplied pixels require.
            // With alpha 37, a value of 40 becomes 40 % 38 = 2.
            auto c = [a](unsigned v) { return a == 0 ? 0u : v % (a + 1); };
            img.pixels.push_back((a << 24) | (c(x * 7) << 16) | (c(y * 13) << 8) | c(x * y));
        }
    }
    return img;
}

TEST(Images, PngRoundTripIsExact) {
    const platform::Image original = sampleImage(61, 23);
    auto png = platform::encodePng(original);
    ASSERT_TRUE(png) << png.error();
    auto decoded = platform::decodeImage(*png);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->width, 61);
    EXPECT_EQ(decoded->height, 23);
    EXPECT_EQ(decoded->pixels, original.pixels);
}

TEST(Images, JpegRoundTripIsClose) {
    platform::Image smooth;
    smooth.width = 32;
    smooth.height = 16;
    // An opaque, gentle gradient suits JPEG: red rises by 8 per column, green by 16 per row, and
    // blue stays at 128.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            smooth.pixels.push_back(0xff000000u | (unsigned(x * 8) << 16) | (unsigned(y * 16) << 8) | 0x80u);
    auto jpeg = platform::encodeJpeg(smooth, 95);
    ASSERT_TRUE(jpeg) << jpeg.error();
    auto decoded = platform::decodeImage(*jpeg);
    ASSERT_TRUE(decoded) << decoded.error();
    ASSERT_EQ(decoded->pixels.size(), smooth.pixels.size());
    int worst = 0;
    for (std::size_t i = 0; i < smooth.pixels.size(); ++i) {
        EXPECT_EQ(decoded->pixels[i] >> 24, 0xffu);
        for (int shift : {0, 8, 16}) {
            int d = std::abs(int((decoded->pixels[i] >> shift) & 0xff) - int((smooth.pixels[i] >> shift) & 0xff));
            worst = std::max(worst, d);
        }
    }
    // JPEG is lossy, so the largest difference in any colour channel is bounded instead of
    // expecting equality.
    EXPECT_LE(worst, 12);
}

TEST(Images, BadBytesAreErrorValues) {
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {},
        {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'},
        // A PNG signature and a header chunk claiming 100000 x 100000 pixels.
        {0x89, 'P',  'N',  'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
         1,    0x86, 0xa0, 0,   1,    0x86, 0xa0, 8,    6, 0, 0, 0,  0,   0,   0,   0},
    };
    for (const auto& bytes : inputs) EXPECT_FALSE(platform::decodeImage(bytes));
    auto png = platform::encodePng(sampleImage(8, 8));
    ASSERT_TRUE(png);
    // Half a PNG keeps a valid signature and header but lacks its end, and must fail rather than
    // give a partial picture.
    png->resize(png->size() / 2);
    EXPECT_FALSE(platform::decodeImage(*png));
    // A picture without pixels cannot be encoded, and neither can a JPEG at quality 0.
    EXPECT_FALSE(platform::encodePng(platform::Image{}));
    EXPECT_FALSE(platform::encodeJpeg(sampleImage(2, 2), 0));
}

// A picture shown small is kept small: the decode reduces it to its fit, never enlarges it.
TEST(Images, DecodeReducesToTheFit) {
    // The source size, the box it must fit, whether the proportions are kept, and the size
    // expected back.
    struct Case {
        int w, h, fitW, fitH;
        bool keepShape;
        int keptW, keptH;
    };
    // 1000 x 500 shrinks by 256 / 1000 to 256 x 128. 5000 x 3 would get a height of 0.15, which is
    // raised to 1. A fit width of 0 sets no limit, so 700 x 900 follows the height alone: 700 / 3
    // gives 233. Without keepShape the box is filled exactly.
    for (const auto& c : {Case{4096, 4096, 256, 256, true, 256, 256}, Case{1000, 500, 256, 256, true, 256, 128},
                          Case{100, 50, 256, 256, true, 100, 50}, Case{2000, 2000, 780, 300, false, 780, 300},
                          Case{5000, 3, 256, 256, true, 256, 1}, Case{700, 900, 0, 300, true, 233, 300}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        platform::ImageLimits limits;
        limits.fitWidth = c.fitW;
        limits.fitHeight = c.fitH;
        limits.keepShape = c.keepShape;
        const auto kept = platform::fittedSize(c.w, c.h, limits);
        EXPECT_EQ(kept.width, c.keptW);
        EXPECT_EQ(kept.height, c.keptH);
    }
    // A 4096 x 4096 picture comes back 256 x 256; half see-through, half
    // orange, the reduced pixels keep both without darkening the edge.
    platform::Image big{4096, 4096, std::vector<std::uint32_t>(4096u * 4096u)};
    // Columns below 2048 keep their zero value, which is fully clear.
    for (int y = 0; y < 4096; ++y)
        for (int x = 2048; x < 4096; ++x) big.pixels[static_cast<std::size_t>(y) * 4096 + x] = 0xFFFF8800u;
    auto png = platform::encodePng(big);
    ASSERT_TRUE(png);
    platform::ImageLimits limits;
    limits.fitWidth = limits.fitHeight = 256;
    auto small = platform::decodeImage(*png, limits);
    ASSERT_TRUE(small) << small.error();
    EXPECT_EQ(small->width, 256);
    EXPECT_EQ(small->height, 256);
    // Each kept pixel stands for 16 x 16 source pixels. The first covers only clear columns 0 to
    // 15, and number 255 only orange columns 4080 to 4095, so both must be exact.
    EXPECT_EQ(small->pixels[0], 0u);
    EXPECT_EQ(small->pixels[255], 0xFFFF8800u);
    // Reports the size stored in the file, untouched by any fit.
    auto size = platform::imageSize(*png);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 4096);
}

TEST(ImageDecoder, CompletesOnALaterPollAndHonoursCancel) {
    platform::ImageDecoder decoder;
    auto png = platform::encodePng(sampleImage(4, 4));
    ASSERT_TRUE(png);
    int good = 0, bad = 0, cancelled = 0;
    decoder.decode(*png, [&](const platform::Result<platform::Image>& r) { good += r.ok() && r->width == 4; });
    decoder.decode({1, 2, 3}, [&](const platform::Result<platform::Image>& r) { bad += !r.ok(); });
    auto id = decoder.decode(*png, [&](const platform::Result<platform::Image>&) { ++cancelled; });
    // No callback may run inside decode itself, which also leaves time to cancel the third
    // request.
    EXPECT_EQ(good + bad, 0);
    EXPECT_TRUE(decoder.cancel(id));
    decoder.poll();
    decoder.poll();
    EXPECT_EQ(good, 1);
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(cancelled, 0);
    // The cancelled request must not stay behind in the count.
    EXPECT_EQ(decoder.pendingCount(), 0u);
}

}  // namespace
