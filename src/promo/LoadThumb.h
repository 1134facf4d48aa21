#pragma once
// Loads one picture from a URL into a clip, once, without cache or retry (banner icons and
// backgrounds).
#include <functional>
#include <memory>
#include <string>

#include "platform/Http.h"
#include "runtime/DisplayObjectContainer.h"

class LoadThumb {
public:
    static constexpr std::size_t MAX_PICTURE_BYTES = 4u << 20;
    // Icons are kept at most this many pixels a side and backgrounds at most at their slot's
    // size; pictures larger than this are refused from their header.
    static constexpr int ICON_SIDE = 256;
    static constexpr int MAX_SOURCE_SIDE = 4096;
    static constexpr long long MAX_SOURCE_PIXELS = 16LL << 20;

    ~LoadThumb();
    // icon: the banner icon the picture is for (the banner strip refreshes it on arrival).
    void load(const std::string& url, const std::shared_ptr<rt::DisplayObjectContainer>& clip, bool bg = false,
              bool h = false, double size = 192, std::shared_ptr<rt::DisplayObject> icon = nullptr);

    // Told of the icon before its picture is added; the banner strip sets it (one per run).
    using IconHook = std::function<void(const std::shared_ptr<rt::DisplayObject>&)>;
    [[nodiscard]] static IconHook& iconLoadedUpdBanner();

private:
    void done(const platform::HttpResult& result);

    bool _h = false;
    bool _bg = false;
    std::weak_ptr<rt::DisplayObjectContainer> _clip;
    double _size = 192;
    std::weak_ptr<rt::DisplayObject> _frame1;
    platform::HttpRequestId _request = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
