#pragma once
// The sounds a window run can play: their names and how to make their samples.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/sound/SoundBank.h"

namespace backend {

struct SoundSource {
    std::vector<std::string> names;
    std::function<std::optional<art::PcmSound>(std::string_view)> synthesize;
};

}  // namespace backend
