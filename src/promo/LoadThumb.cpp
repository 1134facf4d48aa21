/*
 * Fetches one picture over HTTP, decodes it within size limits and adds it to a clip as a bitmap.
 * load() holds the clip and the icon weakly, so a clip released during the download simply gets no
 * picture. done() takes the reply and ends each failure with a log line and nothing added.
 */
#include "promo/LoadThumb.h"

#include "platform/Images.h"
#include "platform/Services.h"
#include "runtime/Bitmap.h"
#include "runtime/Context.h"
#include "runtime/Log.h"

namespace {
struct IconHookSlot {
    LoadThumb::IconHook hook;
};
}  // namespace

LoadThumb::IconHook& LoadThumb::iconLoadedUpdBanner() { return rt::contextual<IconHookSlot>().hook; }

LoadThumb::~LoadThumb() {
    // Reset before the cancel, so a reply delivered from here on finds the token expired and
    // leaves the object alone.
    _alive.reset();
    if (_request)
        if (auto* s = platform::services(); s && s->http) s->http->cancel(_request);
}

void LoadThumb::load(const std::string& url, const std::shared_ptr<rt::DisplayObjectContainer>& clip, bool bg, bool h,
                     double size, std::shared_ptr<rt::DisplayObject> icon) {
    _h = h;
    _bg = bg;
    _clip = clip;
    _size = size;
    _frame1 = icon;
    auto* s = platform::services();
    if (!s || !s->http) {
        rt::log("Error: no network service");
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    _request = s->http->get(url, [this, alive](const platform::HttpResult& r) {
        if (alive.lock()) done(r);
    });
}

void LoadThumb::done(const platform::HttpResult& result) {
    _request = 0;
    if (!result.ok) {
        rt::log("Error: " + result.error);
        return;
    }
    if (result.body.size() > MAX_PICTURE_BYTES) {
        rt::log("Error: picture too large");
        return;
    }
    platform::ImageLimits limits{MAX_SOURCE_SIDE, MAX_SOURCE_PIXELS, ICON_SIDE, ICON_SIDE};
    // Backgrounds fill one of two fixed slots, 780 x 300 with _h and 300 x 780 without, hence no
    // kept proportions.
    if (_bg) {
        limits.fitWidth = _h ? 780 : 300;
        limits.fitHeight = _h ? 300 : 780;
        limits.keepShape = false;
    }
    auto img = platform::decodeImage(result.bytes(), limits);
    if (!img) {
        rt::log("Error: " + img.error());
        return;
    }
    // The hook runs once the picture has decoded, even when the clip has gone.
    if (auto icon = _frame1.lock(); icon && iconLoadedUpdBanner()) iconLoadedUpdBanner()(icon);
    auto clip = _clip.lock();
    if (!clip) return;
    auto bmp =
        std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(img->width, img->height, img->pixels), true);
    if (_bg) {
        bmp->setWidth(_h ? 780 : 300);
        bmp->setHeight(_h ? 300 : 780);
    } else {
        bmp->setWidth(_size);
        bmp->setHeight(_size);
    }
    clip->addChild(bmp);
}
