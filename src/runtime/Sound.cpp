/*
 * Passes playback calls to whichever sink the current Runtime holds, looked up anew on each call,
 * so a channel stores just an id and its last volume. Without a runtime or sink, stops do nothing,
 * playing() is false and play() returns null. The recording sink keeps a log of plays apart from
 * its list of live ids.
 */
#include "runtime/Sound.h"

#include <algorithm>

#include "runtime/Runtime.h"

namespace rt {

namespace {
AudioSink* currentSink() {
    auto* r = Runtime::currentOrNull();
    return r ? r->audioSink() : nullptr;
}
}  // namespace

std::uint64_t RecordingAudioSink::play(const std::string& asset, int loops, double volume) {
    std::uint64_t id = next_++;
    plays_.push_back({asset, loops, volume, id});
    live_.push_back(id);
    return id;
}

void RecordingAudioSink::stop(std::uint64_t channel) { std::erase(live_, channel); }

// Rewrites the volume in the log itself, so plays() shows the latest volume, not the starting one.
void RecordingAudioSink::setVolume(std::uint64_t channel, double volume) {
    for (auto& p : plays_)
        if (p.channel == channel) p.volume = volume;
}

// No sound ends by itself here: an id stays live until stop or stopAll.
bool RecordingAudioSink::isPlaying(std::uint64_t channel) const {
    return std::find(live_.begin(), live_.end(), channel) != live_.end();
}

void RecordingAudioSink::stopAll() { live_.clear(); }

void SoundChannel::stop() {
    if (auto* s = currentSink()) s->stop(id_);
}

void SoundChannel::setVolume(double v) {
    volume_ = std::clamp(v, 0.0, 1.0);
    if (auto* s = currentSink()) s->setVolume(id_, volume_);
}

bool SoundChannel::playing() const {
    auto* s = currentSink();
    return s && s->isPlaying(id_);
}

std::shared_ptr<SoundChannel> Sound::play(int loops, double volume) const {
    auto* s = currentSink();
    if (!s) return nullptr;
    volume = std::clamp(volume, 0.0, 1.0);
    // Negative loop counts become 0, which plays once.
    std::uint64_t id = s->play(asset_, std::max(loops, 0), volume);
    if (!id) return nullptr;
    return std::make_shared<SoundChannel>(id, volume);
}

namespace SoundMixer {
void stopAll() {
    if (auto* s = currentSink()) s->stopAll();
}
}  // namespace SoundMixer

}  // namespace rt
