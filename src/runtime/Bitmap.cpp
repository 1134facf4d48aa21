/*
 * Implements bounds-checked pixel access and the display object that shows a buffer, with two
 * separate change signals: a pixel write raises the buffer's version, while swapping the buffer or
 * the smoothing calls contentChanged().
 */
#include "runtime/Bitmap.h"

#include <algorithm>

namespace rt {

BitmapData::BitmapData(int width, int height, std::uint32_t fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

BitmapData::BitmapData(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(std::move(pixels)) {
    // Forces the buffer to width * height: a 2 by 2 image given 3 pixels gets a fourth of 0, and
    // surplus pixels are cut off.
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = argb;
    touch();
}

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing) : data_(std::move(data)), smoothing_(smoothing) {}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> d) {
    // Compares pointers, not pixels, so passing the same buffer again after editing it does
    // nothing here.
    if (d == data_) return;
    data_ = std::move(d);
    contentChanged();
}

void Bitmap::setSmoothing(bool s) {
    if (s == smoothing_) return;
    smoothing_ = s;
    contentChanged();
}

Rect Bitmap::contentBounds() const {
    if (!data_) return {};
    return {0, 0, static_cast<double>(data_->width()), static_cast<double>(data_->height())};
}

// The shape flag is ignored: a transparent pixel inside the rectangle counts as a hit.
bool Bitmap::hitTestContent(Point local, bool) const { return contentBounds().contains(local.x, local.y); }

}  // namespace rt
