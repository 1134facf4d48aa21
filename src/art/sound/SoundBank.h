#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Sound.h"

namespace art {

using PcmSound = rt::PcmSound;

// Names of every sound the game has: the 38 effects in effect-number order, then "Sfx_bgMusic".
const std::vector<std::string>& soundNames();

// Synthesises one sound by name; nothing for an unknown name. The same name always gives the
// same samples.
std::optional<PcmSound> synthesize(std::string_view name);

// A RIFF WAVE file (16-bit PCM) in memory, for backends that load sounds from WAV bytes.
std::vector<uint8_t> encodeWav(const PcmSound& sound);

}  // namespace art
