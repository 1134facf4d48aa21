#include "render/StageSnapshot.h"

#include <cstring>

#include "render/Renderer.h"
#include "runtime/StageDrawer.h"

namespace render {

void installStageDrawer() {
    rt::setStageDrawer([](rt::Stage& stage, rt::BitmapData& into) {
        if (into.width() <= 0 || into.height() <= 0) return false;
        // One thread: a still is made once per show, and the window's renderer keeps its caches.
        Renderer renderer(into.width(), into.height(), 1);
        renderer.render(stage);
        const auto* src = reinterpret_cast<const unsigned char*>(renderer.pixels());
        auto& dst = into.mutablePixels();
        const std::size_t row = static_cast<std::size_t>(into.width()) * sizeof(std::uint32_t);
        for (int y = 0; y < into.height(); ++y)
            std::memcpy(dst.data() + static_cast<std::size_t>(y) * into.width(),
                        src + static_cast<std::size_t>(y) * renderer.stride(), row);
        into.touch();
        return true;
    });
}

}  // namespace render
