/*
 * Gives bitmaps their pictures from memory, from the disk cache or from the network, in that
 * order. A request for a picture not in memory lists the bitmap under the picture's name; a
 * finished decode or download then fills the memory map and hands the picture to the listed
 * bitmaps. Downloads wait in a queue that the poll hook walks, and the same walk does the retries.
 * Callbacks hold a weak token, so one that arrives after destruction does nothing.
 */
#include "promo/PicLoader.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "art/promo/InterstitialArt.h"
#include "platform/Services.h"
#include "promo/Tavimo.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"

PicLoader::PicLoader(bool externalWrite) : _externalWrite(externalWrite) {
    _picData["frame_default_150"] = art::interstitialFrame(150);
    _picData["frame_default_177"] = art::interstitialFrame(177);
    _picData["close_default_150"] = art::interstitialClose(150);
    _picData["close_default_177"] = art::interstitialClose(177);
    _picData["ads_default"] = art::interstitialAdsDefault();
    if (auto* r = rt::Runtime::currentOrNull()) {
        std::weak_ptr<bool> alive = _alive;
        _hook = r->addPollHook([this, alive] {
            if (alive.lock()) ef();
        });
    }
}

PicLoader::~PicLoader() {
    // The token goes first, so a callback that runs during the cancels below already finds it
    // expired.
    _alive.reset();
    if (auto* r = rt::Runtime::currentOrNull(); r && _hook) r->removePollHook(_hook);
    if (auto* s = platform::services()) {
        if (s->http)
            for (const auto& [id, e] : _loadingURLnow) s->http->cancel(id);
        if (s->images)
            for (auto id : _decodes) s->images->cancel(id);
    }
}

platform::ImageLimits PicLoader::limits() { return {MAX_PICTURE_SIDE, MAX_PICTURE_PIXELS, KEPT_WIDTH, KEPT_HEIGHT}; }

platform::FileRoot PicLoader::root() const {
    return _externalWrite ? platform::FileRoot::Documents : platform::FileRoot::Private;
}

namespace {
std::string hashName(const std::string& picUrl) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : picUrl) {
        h ^= c;
        h *= 1099511628211ull;
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string name;
    // Takes the hash four bits at a time from the top, which gives 16 digits and keeps leading
    // zeros.
    for (int i = 60; i >= 0; i -= 4) name += hex[(h >> i) & 15];
    return name;
}
}  // namespace

std::string PicLoader::convertUrl2File(const std::string& picUrl) { return hashName(picUrl) + ".png"; }

std::string PicLoader::legacyFile(const std::string& picUrl) { return hashName(picUrl) + ".jpg"; }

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
    // One size is kept per bitmap, so a second request for a bitmap that still waits replaces the
    // size of the first.
    _bmpSize[bmp] = {bw, bh};
    auto& waiting = _bmpListener[picUrl];
    // Two weak pointers share an owner when neither orders before the other. This lists a bitmap
    // once per picture and also works for bitmaps that are already gone.
    const bool present = std::any_of(waiting.begin(), waiting.end(), [&](const Waiting& w) {
        return !w.bmp.owner_before(bmp) && !bmp.owner_before(w.bmp);
    });
    if (!present) waiting.push_back({bmp});
    tryLoadFromDisk(picUrl);
}

void PicLoader::tryLoadFromDisk(const std::string& name) {
    // A decode of this name is already running, and its callback will serve the bitmap that was
    // just listed.
    if (_loadingDISKnow.count(name)) return;
    auto* s = platform::services();
    if (!s || !s->files || !s->images) {
        startURL(name);
        return;
    }
    auto read = [&](const std::string& file) -> std::optional<platform::Bytes> {
        const std::string path = std::string(DIRECTORY) + "/" + file;
        if (!s->files->exists(root(), path)) return std::nullopt;
        auto bytes = s->files->readFile(root(), path);
        // An empty file counts as missing, so the picture is fetched again.
        if (!bytes || bytes->empty()) return std::nullopt;
        return std::move(*bytes);
    };
    auto bytes = read(convertUrl2File(name));
    // An earlier version's JPEG lost the picture's transparency: it is shown while a fresh
    // copy is fetched to replace it.
    const bool legacy = !bytes;
    if (legacy) bytes = read(legacyFile(name));
    if (!bytes) {
        startURL(name);
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    const auto id = s->images->decode(
        std::move(*bytes),
        [this, alive, name, legacy](const platform::Result<platform::Image>& img) {
            if (!alive.lock()) return;
            _loadingDISKnow.erase(name);
            // A cache file that does not decode falls back to the network, and a download that
            // succeeds writes a new one.
            if (!img) {
                startURL(name);
                return;
            }
            _picData[name] = std::make_shared<rt::BitmapData>(img->width, img->height, img->pixels);
            dispatchLoadEvent(name, legacy);
            if (legacy) startURL(name);
        },
        limits());
    _loadingDISKnow[name] = id;
    _decodes.push_back(id);
}

void PicLoader::startURL(const std::string& name) {
    // One queue entry serves all bitmaps waiting for a URL, so a second request must not add
    // another.
    for (const auto& e : _objNeed)
        if (e && e->picUrl == name) return;
    auto entry = std::make_shared<Entry>();
    entry->picUrl = name;
    _objNeed.push_back(entry);
}

void PicLoader::ef() {
    // Walks from the back, so erasing an entry does not move those still to be visited.
    for (std::size_t i = _objNeed.size(); i-- > 0;) {
        auto entry = _objNeed[i];
        if (!entry || entry->loaded) {
            _objNeed.erase(_objNeed.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A new entry has timer 0, so its first pass sends at once. Try n then waits n * 60 ticks:
        // 60, 120, 180, 240 and 300. The sixth expiry, 900 ticks after the first request, drops
        // the entry. Its bitmaps stay listed, so a later request for the same URL can still serve
        // them.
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
    // A retry cancels the request still running, so an entry has at most one download at a time.
    if (entry->loader) {
        s->http->cancel(entry->loader);
        _loadingURLnow.erase(entry->loader);
    }
    std::weak_ptr<bool> alive = _alive;
    // The callback holds the entry weakly, so a reply for an entry that ef() has dropped is
    // ignored.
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
    // A failure leaves the entry in the queue with its timer running, and ef() tries again when it
    // expires.
    if (!result.ok || result.body.size() > MAX_PICTURE_BYTES) {
        fail();
        return;
    }
    auto img = platform::decodeImage(result.bytes(), limits());
    if (!img) {
        fail();
        return;
    }
    auto data = std::make_shared<rt::BitmapData>(img->width, img->height, img->pixels);
    _picData[entry->picUrl] = data;
    if (auto* s = platform::services(); s && s->files) {
        const std::string dir = std::string(DIRECTORY) + "/";
        // The older JPEG is removed only once the PNG is written, so a failed write leaves the
        // cached copy in place.
        if (auto png = platform::encodePng(*img);
            png && s->files->writeFile(root(), dir + convertUrl2File(entry->picUrl), std::span<const std::uint8_t>(*png)))
            (void)s->files->remove(root(), dir + legacyFile(entry->picUrl));
    }
    // The entry is only marked here; ef() takes it out of the queue on a later pass.
    entry->loaded = true;
    dispatchLoadEvent(entry->picUrl);
}

void PicLoader::dispatchLoadEvent(const std::string& name, bool keep) {
    auto pic = _picData.find(name);
    auto it = _bmpListener.find(name);
    if (pic == _picData.end() || it == _bmpListener.end()) return;
    auto waiting = keep ? it->second : std::move(it->second);
    if (!keep) _bmpListener.erase(it);
    // Bitmaps are served from the latest request to the earliest, and those destroyed while
    // waiting are skipped.
    for (auto w = waiting.rbegin(); w != waiting.rend(); ++w) {
        auto bmp = w->bmp.lock();
        if (!bmp) continue;
        Size size;
        if (auto s = _bmpSize.find(w->bmp); s != _bmpSize.end()) {
            size = s->second;
            if (!keep) _bmpSize.erase(s);
        }
        apply(*bmp, pic->second, size);
    }
}
