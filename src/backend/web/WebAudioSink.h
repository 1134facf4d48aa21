#pragma once
// Sound through the page's Web Audio: the game's sounds synthesised here, one a tick in the
// background (or when first played), handed to the page once, played there. The page's audio
// starts with the first touch or key, as browsers require; until then plays are silent.
#include <cstdint>
#include <string>
#include <unordered_set>

#include "backend/SoundSource.h"
#include "runtime/Sound.h"

namespace backend {

class WebAudioSink : public rt::AudioSink {
public:
    explicit WebAudioSink(SoundSource sounds);

    std::uint64_t play(const std::string& asset, int loops, double volume) override;
    void stop(std::uint64_t channel) override;
    void setVolume(std::uint64_t channel, double volume) override;
    [[nodiscard]] bool isPlaying(std::uint64_t channel) const override;
    void stopAll() override;

    // Synthesises the next sound not yet handed over; cheap once all are. Once per tick.
    void update();

private:
    bool load(const std::string& asset);

    SoundSource sounds_;
    std::unordered_set<std::string> loaded_;
    std::unordered_set<std::string> failed_;
    std::unordered_set<std::uint64_t> live_;
    std::size_t nextToLoad_ = 0;
    std::uint64_t next_ = 1;
};

}  // namespace backend
