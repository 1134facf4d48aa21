#pragma once
// Pictures of the promotion service, drawn in code: icons, banner backgrounds, interstitial
// creatives, frames and close buttons, encoded as real PNG or JPEG.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct Picture {
    std::vector<std::uint8_t> bytes;
    std::string contentType;
};

// The picture named by an id under images/uploads/, or nothing for an unknown id. Known ids:
// icon_<slug>.png, bg_h.jpg, bg_v.jpg, creative_<slug>_<ratio>.jpg, frame_<ratio>.png,
// close_<ratio>.png (ratio 100 to 300).
std::optional<Picture> makePicture(const std::string& id);

}  // namespace devserver
