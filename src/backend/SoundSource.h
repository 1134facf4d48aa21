#pragma once
// The sounds a run can play: their names and how to make their samples.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Sound.h"

namespace backend {

struct SoundSource {
    std::vector<std::string> names;
    std::function<std::optional<rt::PcmSound>(std::string_view)> synthesize;
};

}  // namespace backend
