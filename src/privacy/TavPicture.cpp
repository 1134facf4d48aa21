/*
 * Paints the popup panels pixel by pixel and puts named pictures on screen. TavPicBase hands out
 * bitmaps by name, drawing each on first request and sharing it afterwards, while vector art comes
 * as a fresh clip per call. TavPicture and TavVector show one such picture each. The wanted width
 * and height are remembered apart from the picture, so the description may give name and size in
 * either order: setDefPic() and setProperty() both end in applySize().
 */
#include "privacy/TavPicture.h"

#include <algorithm>
#include <cmath>

#include "runtime/ArtLibrary.h"
#include "runtime/Context.h"

namespace {

// Packs a colour as 0xAARRGGBB with its channels already multiplied by alpha; the +127 rounds the
// division to nearest. With alpha 0.5, a is 128 and a channel of 0xFF becomes (255 * 128 + 127) /
// 255 = 128, so a channel does not exceed its alpha.
std::uint32_t premultiplied(std::uint32_t rgb, double alpha) {
    auto a = static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    auto ch = [&](int shift) { return (((rgb >> shift) & 0xFF) * a + 127) / 255; };
    return (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// Blends channel by channel and drops the top byte. Callers keep t within 0..1; beyond that a
// channel could spill into its neighbour.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t) {
    auto ch = [&](int shift) {
        double x = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
        return static_cast<std::uint32_t>(std::lround(x)) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

// Signed distance to a rounded rectangle of w x h (negative inside).
double roundRectDistance(double x, double y, double w, double h, double r) {
    // Symmetry folds the point into one quadrant, measured from the centre of the corner circle.
    // The middle of a 200 x 100 panel with r = 24 gives qx = -76 and qy = -26, so the result is
    // -26 - 24 = -50, the way to the nearest edge.
    double qx = std::abs(x - w / 2) - (w / 2 - r);
    double qy = std::abs(y - h / 2) - (h / 2 - r);
    double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0) - r;
}

// A soft rounded panel: vertical gradient, darker rim, light sheen on top; anti-aliased edge.
std::shared_ptr<rt::BitmapData> panelBitmap(int w, int h, double r, std::uint32_t top, std::uint32_t bottom,
                                            std::uint32_t rim, double alpha, int arrow = 0) {
    auto data = std::make_shared<rt::BitmapData>(w, h);
    auto& px = data->mutablePixels();
    const double rimWidth = std::max(3.0, h * 0.05);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double cx = x + 0.5, cy = y + 0.5;
            double d = roundRectDistance(cx, cy, w, h, r);
            // A pixel whose centre lies on the edge is half covered; from half a pixel outside it
            // is skipped and keeps the bitmap's initial value.
            double cover = std::clamp(0.5 - d, 0.0, 1.0);
            if (cover <= 0) continue;
            std::uint32_t c = mix(top, bottom, cy / h);
            // The rim colour fades in over 1.5 pixels, so its inner border is smooth too.
            if (d > -rimWidth) c = mix(c, rim, std::clamp((d + rimWidth) / 1.5, 0.0, 1.0));
            // Sheen in the upper third.
            if (cy < h * 0.35 && d < -rimWidth * 1.6) c = mix(c, 0xFFFFFF, 0.18);
            if (arrow != 0) {
                // A white arrow in the middle, pointing up (1) or down (-1).
                double ax = (cx - w / 2.0) / (h * 0.32), ay = (cy - h / 2.0) / (h * 0.32) * arrow;
                // The tip sits at ay = -1 and the half width grows by 0.6 per unit down to ay =
                // 0.8. Multiplying ay by arrow turns the same shape upside down.
                if (ay > -1 && ay < 0.8 && std::abs(ax) < (ay + 1) * 0.6) c = 0xFFFFFF;
            }
            px[static_cast<std::size_t>(y) * w + x] = premultiplied(c, alpha * cover);
        }
    }
    data->touch();
    return data;
}

}  // namespace

TavPicBase& TavPicBase::INS() { return rt::contextual<TavPicBase>(); }

std::shared_ptr<rt::BitmapData> TavPicBase::getPic(const std::string& name) {
    if (auto it = _pics.find(name); it != _pics.end()) return it->second;
    std::shared_ptr<rt::BitmapData> pic;
    if (name == "BmpBgDark")
        pic = panelBitmap(200, 100, 24, 0x4A3A5C, 0x2E2440, 0x1E1830, 0.85);
    else if (name == "BmpBgHoney")
        pic = panelBitmap(400, 300, 40, 0xFFF1C9, 0xFFD98A, 0xE8A33C, 1);
    else if (name == "BmpBtnHoney")
        pic = panelBitmap(320, 96, 48, 0xFFE08A, 0xFFB547, 0xD98324, 1);
    else if (name == "BmpFlagUp")
        pic = panelBitmap(96, 96, 30, 0x8EDB9E, 0x4DB86A, 0x2F8A4A, 1, 1);
    else if (name == "BmpFlagDown")
        pic = panelBitmap(96, 96, 30, 0xFFA8A0, 0xF06C62, 0xC24438, 1, -1);
    // An unknown name is not cached, so the map holds real pictures and null just means "no such
    // picture".
    if (pic) _pics.emplace(name, pic);
    return pic;
}

std::shared_ptr<rt::MovieClip> TavPicBase::getVec(const std::string& name) const {
    if (name != "VecBgHoney" && name != "VecBgBlue") return nullptr;
    return rt::ArtLibrary::instance().create(name);
}

// ---- TavPicture -----------------------------------------------------------------------------

TavPicture::TavPicture() : bmp(std::make_shared<rt::Bitmap>()) {
    bmp->setName("bmp");
    addChild(bmp);
}

void TavPicture::setDefPic(const std::string& name) {
    // Clears the scaling of the previous picture, so a side without a requested size shows at its
    // natural length.
    bmp->setScale(1);
    bmp->setBitmapData(TavPicBase::INS().getPic(name));
    applySize();
}

void TavPicture::applySize() {
    // Without a bitmap there is nothing to size; the wanted size waits for the next setDefPic().
    if (!bmp->bitmapData()) return;
    if (_width) bmp->setWidth(*_width);
    if (_height) bmp->setHeight(*_height);
}

void TavPicture::dispose() {
    TavEf::dispose();
    // Lets go of this picture's reference only; the shared bitmap stays in TavPicBase for others.
    bmp->setBitmapData(nullptr);
}

std::optional<GlobalValue> TavPicture::getProperty(const std::string& name) {
    if (name == "width") return someValue(bmp->width());
    if (name == "height") return someValue(bmp->height());
    return TavEf::getProperty(name);
}

rt::DisplayObject* TavPicture::part(const std::string& name) { return name == "bmp" ? bmp.get() : nullptr; }

// ---- TavSizedPicture ------------------------------------------------------------------------

bool TavSizedPicture::setProperty(const std::string& name, const GlobalValue& value) {
    if (name == "defPic") {
        setDefPic(popupprops::asText(value));
        return true;
    }
    if (name == "width" || name == "height") {
        double d = popupprops::asNumber(value);
        // A value that is no number keeps the old size, yet the property still counts as handled.
        if (std::isnan(d)) return true;
        (name == "width" ? _width : _height) = d;
        applySize();
        return true;
    }
    if (name == "scale") {
        double d = popupprops::asNumber(value);
        if (!std::isnan(d)) setScale(d);
        return true;
    }
    if (name == "color") return true;  // accepted; pictures keep their own colours
    return TavEf::setProperty(name, value);
}

// ---- TavVector ------------------------------------------------------------------------------

void TavVector::setDefPic(const std::string& name) {
    // The old clip goes first, so an unknown name leaves nothing shown and mc null.
    if (mc) removeChild(mc.get());
    mc = TavPicBase::INS().getVec(name);
    if (!mc) return;
    mc->setName("mc");
    addChild(mc);
    applySize();
}

void TavVector::applySize() {
    if (!mc) return;
    if (_width) mc->setWidth(*_width);
    if (_height) mc->setHeight(*_height);
}

void TavVector::dispose() {
    TavEf::dispose();
    if (mc) removeChild(mc.get());
    mc.reset();
}

std::optional<GlobalValue> TavVector::getProperty(const std::string& name) {
    if (name == "width" || name == "height") {
        if (!mc) return std::nullopt;  // nothing shown: no size to read
        return someValue(name == "width" ? mc->width() : mc->height());
    }
    return TavEf::getProperty(name);
}

rt::DisplayObject* TavVector::part(const std::string& name) { return name == "mc" ? mc.get() : nullptr; }
