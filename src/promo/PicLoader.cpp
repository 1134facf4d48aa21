#include "promo/PicLoader.h"

#include <algorithm>
#include <cmath>

#include "platform/Services.h"
#include "promo/Tavimo.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"

namespace {

// Built-in pictures, drawn here: warm frames with a clear window, a round close button and a
// friendly paw for when no creative has come.
std::uint32_t premultiply(std::uint32_t rgb, double a) {
    a = std::clamp(a, 0.0, 1.0);
    auto ch = [&](int shift) { return static_cast<std::uint32_t>(((rgb >> shift) & 0xFF) * a + 0.5); };
    return (static_cast<std::uint32_t>(a * 255 + 0.5) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}
void blend(std::uint32_t& dst, std::uint32_t src) {
    const double sa = (src >> 24) / 255.0;
    auto mix = [&](int shift) {
        double s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        return static_cast<std::uint32_t>(std::min(255.0, s + d * (1 - sa)) + 0.5);
    };
    dst = (mix(24) << 24) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
}
// Signed distance to a rounded rectangle centred in a w x h picture, inset by `inset`.
double roundRectDistance(double x, double y, double w, double h, double inset, double radius) {
    const double hx = w / 2 - inset - radius, hy = h / 2 - inset - radius;
    const double qx = std::fabs(x - w / 2) - hx, qy = std::fabs(y - h / 2) - hy;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}
std::shared_ptr<rt::BitmapData> framePicture(int w, int h) {
    auto bmd = std::make_shared<rt::BitmapData>(w, h, 0u);
    auto& px = bmd->mutablePixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double outer = roundRectDistance(x + 0.5, y + 0.5, w, h, 1, 22);
            const double inner = roundRectDistance(x + 0.5, y + 0.5, w, h, 15, 10);
            const double cover = std::clamp(0.5 - outer, 0.0, 1.0) * std::clamp(0.5 + inner, 0.0, 1.0);
            if (cover <= 0) continue;
            const bool rim = outer > -4 || inner > -4;
            std::uint32_t& p = px[static_cast<std::size_t>(y) * w + x];
            blend(p, premultiply(rim ? 0xB8562A : 0xF29A3A, cover));
        }
    bmd->touch();
    return bmd;
}
std::shared_ptr<rt::BitmapData> closePicture(int size) {
    auto bmd = std::make_shared<rt::BitmapData>(size, size, 0u);
    auto& px = bmd->mutablePixels();
    const double c = size / 2.0, r = size / 2.0 - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - c, dy = y + 0.5 - c, d = std::hypot(dx, dy);
            std::uint32_t& p = px[static_cast<std::size_t>(y) * size + x];
            blend(p, premultiply(0xA8321F, std::clamp(r - d + 0.5, 0.0, 1.0)));
            blend(p, premultiply(0xEF5A41, std::clamp(r - 3 - d + 0.5, 0.0, 1.0)));
            const double along = std::fabs(dx) + std::fabs(dy);
            const double cross = std::min(std::fabs(dx - dy), std::fabs(dx + dy)) / std::sqrt(2.0);
            if (along < size * 0.42) blend(p, premultiply(0xFFFFFF, std::clamp(size * 0.07 - cross + 0.5, 0.0, 1.0)));
        }
    bmd->touch();
    return bmd;
}
std::shared_ptr<rt::BitmapData> adsPicture(int w, int h) {
    auto bmd = std::make_shared<rt::BitmapData>(w, h, 0u);
    auto& px = bmd->mutablePixels();
    const double cx = w / 2.0, cy = h / 2.0 + h * 0.08, u = h / 10.0;
    struct Pad {
        double x, y, rx, ry;
    };
    const Pad pads[] = {{cx, cy + u * 0.6, u * 2.1, u * 1.7},
                        {cx - u * 2.2, cy - u * 1.4, u * 0.8, u},
                        {cx - u * 0.8, cy - u * 2.6, u * 0.8, u},
                        {cx + u * 0.8, cy - u * 2.6, u * 0.8, u},
                        {cx + u * 2.2, cy - u * 1.4, u * 0.8, u}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double t = static_cast<double>(y) / h;
            const auto r = static_cast<std::uint32_t>(0x9F + (0xFF - 0x9F) * t);
            const auto g = static_cast<std::uint32_t>(0xD8 + (0xD2 - 0xD8) * t);
            const auto b = static_cast<std::uint32_t>(0xF5 + (0xB0 - 0xF5) * t);
            std::uint32_t& p = px[static_cast<std::size_t>(y) * w + x];
            p = 0xFF000000u | (r << 16) | (g << 8) | b;
            for (const auto& pad : pads) {
                const double d = std::hypot((x + 0.5 - pad.x) / pad.rx, (y + 0.5 - pad.y) / pad.ry);
                blend(p, premultiply(0xE9876A, std::clamp((1 - d) * pad.rx + 0.5, 0.0, 1.0)));
            }
        }
    bmd->touch();
    return bmd;
}

}  // namespace

PicLoader::PicLoader(bool externalWrite) : _externalWrite(externalWrite) {
    _picData["frame_default_150"] = framePicture(600, 400);
    _picData["frame_default_177"] = framePicture(640, 360);
    _picData["close_default_150"] = closePicture(64);
    _picData["close_default_177"] = closePicture(56);
    _picData["ads_default"] = adsPicture(560, 360);
    if (auto* r = rt::Runtime::currentOrNull()) {
        std::weak_ptr<bool> alive = _alive;
        _hook = r->addPollHook([this, alive] {
            if (alive.lock()) ef();
        });
    }
}

PicLoader::~PicLoader() {
    _alive.reset();
    if (auto* r = rt::Runtime::currentOrNull(); r && _hook) r->removePollHook(_hook);
    if (auto* s = platform::services()) {
        if (s->http)
            for (const auto& [id, e] : _loadingURLnow) s->http->cancel(id);
        if (s->images)
            for (auto id : _decodes) s->images->cancel(id);
    }
}

platform::FileRoot PicLoader::root() const {
    return _externalWrite ? platform::FileRoot::Documents : platform::FileRoot::Private;
}

std::string PicLoader::convertUrl2File(const std::string& picUrl) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : picUrl) {
        h ^= c;
        h *= 1099511628211ull;
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string name;
    for (int i = 60; i >= 0; i -= 4) name += hex[(h >> i) & 15];
    return name + ".jpg";
}

void PicLoader::apply(rt::Bitmap& bmp, const std::shared_ptr<rt::BitmapData>& data, Size size) {
    bmp.setBitmapData(data);
    if (size.w != -1) bmp.setWidth(size.w);
    if (size.h != -1) bmp.setHeight(size.h);
}

void PicLoader::replaceBmd(const std::shared_ptr<rt::Bitmap>& bmp, int bw, int bh, const std::string& picUrl) {
    Tavimo::debugLog("[picUrl]:" + picUrl);
    if (picUrl.empty() || !bmp) return;
    if (auto it = _picData.find(picUrl); it != _picData.end()) {
        apply(*bmp, it->second, {bw, bh});
        return;
    }
    _bmpSize[bmp] = {bw, bh};
    auto& waiting = _bmpListener[picUrl];
    const bool present = std::any_of(waiting.begin(), waiting.end(), [&](const Waiting& w) {
        return !w.bmp.owner_before(bmp) && !bmp.owner_before(w.bmp);
    });
    if (!present) waiting.push_back({bmp});
    tryLoadFromDisk(picUrl);
}

void PicLoader::tryLoadFromDisk(const std::string& name) {
    if (_loadingDISKnow.count(name)) return;
    auto* s = platform::services();
    const std::string path = std::string(DIRECTORY) + "/" + convertUrl2File(name);
    if (!s || !s->files || !s->images || !s->files->exists(root(), path)) {
        startURL(name);
        return;
    }
    auto bytes = s->files->readFile(root(), path);
    if (!bytes || bytes->empty()) {
        startURL(name);
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    const auto id =
        s->images->decode(std::move(*bytes), [this, alive, name](const platform::Result<platform::Image>& img) {
            if (!alive.lock()) return;
            _loadingDISKnow.erase(name);
            if (!img) {
                startURL(name);
                return;
            }
            _picData[name] = std::make_shared<rt::BitmapData>(img->width, img->height, img->pixels);
            dispatchLoadEvent(name);
        });
    _loadingDISKnow[name] = id;
    _decodes.push_back(id);
}

void PicLoader::startURL(const std::string& name) {
    for (const auto& e : _objNeed)
        if (e && e->picUrl == name) return;
    auto entry = std::make_shared<Entry>();
    entry->picUrl = name;
    _objNeed.push_back(entry);
}

void PicLoader::ef() {
    for (std::size_t i = _objNeed.size(); i-- > 0;) {
        auto entry = _objNeed[i];
        if (!entry || entry->loaded) {
            _objNeed.erase(_objNeed.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (--entry->loadTimer > 0) continue;
        ++entry->loadTry;
        if (entry->loadTry > LOADER_MAX_TRY) {
            if (entry->loader)
                if (auto* s = platform::services(); s && s->http) s->http->cancel(entry->loader);
            _loadingURLnow.erase(entry->loader);
            _objNeed.erase(_objNeed.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        entry->loadTimer = entry->loadTry * LOADER_DELAY;
        startLoadPic(entry);
    }
}

void PicLoader::startLoadPic(const std::shared_ptr<Entry>& entry) {
    auto* s = platform::services();
    if (!s || !s->http) return;
    if (entry->loader) {
        s->http->cancel(entry->loader);
        _loadingURLnow.erase(entry->loader);
    }
    std::weak_ptr<bool> alive = _alive;
    std::weak_ptr<Entry> weak = entry;
    entry->loader = s->http->get(entry->picUrl, [this, alive, weak](const platform::HttpResult& r) {
        if (!alive.lock()) return;
        if (auto e = weak.lock()) loaded(e, r);
    });
    _loadingURLnow[entry->loader] = entry;
}

void PicLoader::loaded(const std::shared_ptr<Entry>& entry, const platform::HttpResult& result) {
    _loadingURLnow.erase(entry->loader);
    entry->loader = 0;
    auto fail = [] { rt::log("\t!!!ERROR [PicLoader] NO_INTERNET_CONNECTION\t  OR  \tWRONG_URL"); };
    if (!result.ok || result.body.size() > MAX_PICTURE_BYTES) {
        fail();
        return;
    }
    auto img = platform::decodeImage(result.bytes());
    if (!img) {
        fail();
        return;
    }
    auto data = std::make_shared<rt::BitmapData>(img->width, img->height, img->pixels);
    _picData[entry->picUrl] = data;
    if (auto* s = platform::services(); s && s->files) {
        if (auto jpeg = platform::encodeJpeg(*img, JPEG_QUALITY))
            (void)s->files->writeFile(root(), std::string(DIRECTORY) + "/" + convertUrl2File(entry->picUrl),
                                      std::span<const std::uint8_t>(*jpeg));
    }
    entry->loaded = true;
    dispatchLoadEvent(entry->picUrl);
}

void PicLoader::dispatchLoadEvent(const std::string& name) {
    auto pic = _picData.find(name);
    auto it = _bmpListener.find(name);
    if (pic == _picData.end() || it == _bmpListener.end()) return;
    auto waiting = std::move(it->second);
    _bmpListener.erase(it);
    for (auto w = waiting.rbegin(); w != waiting.rend(); ++w) {
        auto bmp = w->bmp.lock();
        if (!bmp) continue;
        Size size;
        if (auto s = _bmpSize.find(w->bmp); s != _bmpSize.end()) {
            size = s->second;
            _bmpSize.erase(s);
        }
        apply(*bmp, pic->second, size);
    }
}
