#pragma once
// Pictures of the house interstitial: built-ins, a disk cache of downloaded pictures, downloads
// with up to five tries, and late delivery into every bitmap that asked for a picture.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Images.h"
#include "runtime/Bitmap.h"
#include "runtime/ListenerOwner.h"

class PicLoader : public rt::ListenerOwner {
public:
    static constexpr int LOADER_DELAY = 60;  // 2 s at 30 ticks a second
    static constexpr int LOADER_MAX_TRY = 5;
    static constexpr const char* DIRECTORY = "tavimo/interstitialAds/images";
    static constexpr std::size_t MAX_PICTURE_BYTES = 4u << 20;
    // Larger pictures are refused before they are decoded: a full-screen panel needs no more.
    static constexpr int MAX_PICTURE_SIDE = 4096;
    static constexpr long long MAX_PICTURE_PIXELS = 4LL << 20;
    // Nothing of the panel is drawn larger than the panel itself: pictures are kept at most
    // at its size.
    static constexpr int KEPT_WIDTH = 1280;
    static constexpr int KEPT_HEIGHT = 960;

    explicit PicLoader(bool externalWrite);
    ~PicLoader();
    PicLoader(const PicLoader&) = delete;
    PicLoader& operator=(const PicLoader&) = delete;

    // Puts the named picture (a built-in name or a URL) into bmp, now or when it arrives, sized
    // bw x bh (-1 keeps that dimension).
    void replaceBmd(const std::shared_ptr<rt::Bitmap>& bmp, int bw, int bh, const std::string& picUrl);
    // The per-frame download step (run by the runtime once per tick).
    void ef();

    // The cache file of a picture: named from a hash of its URL, so no reply text reaches a path.
    // Pictures are cached as PNG, which keeps their transparency.
    [[nodiscard]] static std::string convertUrl2File(const std::string& picUrl);
    // The name earlier versions cached the picture under, as JPEG; still read when no PNG is.
    [[nodiscard]] static std::string legacyFile(const std::string& picUrl);
    [[nodiscard]] bool hasPicture(const std::string& name) const { return _picData.count(name) != 0; }
    // The picture at hand under a name; null when it is not.
    [[nodiscard]] std::shared_ptr<rt::BitmapData> picture(const std::string& name) const {
        auto it = _picData.find(name);
        return it == _picData.end() ? nullptr : it->second;
    }
    [[nodiscard]] std::size_t queuedCount() const { return _objNeed.size(); }

private:
    struct Entry {
        std::string picUrl;
        bool loaded = false;
        int loadTimer = 0;
        int loadTry = 0;
        platform::HttpRequestId loader = 0;
    };
    struct Waiting {
        std::weak_ptr<rt::Bitmap> bmp;
    };
    struct Size {
        int w = -1, h = -1;
    };

    void tryLoadFromDisk(const std::string& name);
    void startURL(const std::string& name);
    void startLoadPic(const std::shared_ptr<Entry>& entry);
    void loaded(const std::shared_ptr<Entry>& entry, const platform::HttpResult& result);
    // keep: the waiting bitmaps stay registered, for a better picture on its way.
    void dispatchLoadEvent(const std::string& name, bool keep = false);
    void apply(rt::Bitmap& bmp, const std::shared_ptr<rt::BitmapData>& data, Size size);
    [[nodiscard]] platform::FileRoot root() const;
    [[nodiscard]] static platform::ImageLimits limits();

    bool _externalWrite;
    std::map<std::string, std::shared_ptr<rt::BitmapData>> _picData;
    std::vector<std::shared_ptr<Entry>> _objNeed;
    std::map<platform::HttpRequestId, std::shared_ptr<Entry>> _loadingURLnow;
    std::map<std::string, std::uint64_t> _loadingDISKnow;  // name -> decode id
    std::map<std::string, std::vector<Waiting>> _bmpListener;
    std::map<std::weak_ptr<rt::Bitmap>, Size, std::owner_less<>> _bmpSize;
    std::vector<std::uint64_t> _decodes;
    int _hook = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
