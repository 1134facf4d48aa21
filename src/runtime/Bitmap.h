/*
 * Holds images as plain pixel arrays and lets display objects share them through shared_ptr. A
 * BitmapData knows nothing of the Bitmaps showing it, so it announces edits only by counting up
 * version(), which whoever draws it can compare with the value seen last. Replacing the image or
 * its smoothing is handled by the Bitmap itself.
 */
#pragma once
// Pixel images and the display object that shows one.
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/DisplayObject.h"

namespace rt {

// Premultiplied ARGB32 pixels (0xAARRGGBB in native endianness), row by row.
class BitmapData {
public:
    BitmapData(int width, int height, std::uint32_t fill = 0);
    BitmapData(int width, int height, std::vector<std::uint32_t> pixels);
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    [[nodiscard]] std::uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, std::uint32_t argb);
    // Writable access; call touch() afterwards so that views redraw.
    [[nodiscard]] std::vector<std::uint32_t>& mutablePixels() { return pixels_; }
    void touch() { ++version_; }
    [[nodiscard]] std::uint64_t version() const { return version_; }

private:
    int width_, height_;
    // Its length must stay width_ * height_, also through mutablePixels(), because getPixel32 and
    // setPixel32 check only x and y.
    std::vector<std::uint32_t> pixels_;
    std::uint64_t version_ = 1;
};

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = true);
    [[nodiscard]] const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> d);
    [[nodiscard]] bool smoothing() const { return smoothing_; }
    void setSmoothing(bool s);
    [[nodiscard]] std::string typeName() const override { return "Bitmap"; }
    [[nodiscard]] Rect contentBounds() const override;
    [[nodiscard]] bool hitTestContent(Point local, bool shape) const override;

private:
    // May be null; the bitmap then has empty bounds.
    std::shared_ptr<BitmapData> data_;
    bool smoothing_;
};

}  // namespace rt
