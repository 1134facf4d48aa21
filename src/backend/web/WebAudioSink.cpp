/*
 * Synthesises sounds by name, hands their samples to the page and controls playback there by
 * channel number. Both update and play go through load, which records each name as loaded or
 * failed so that neither outcome is repeated.
 */
#include "backend/web/WebAudioSink.h"

#include <algorithm>
#include <vector>

#include "backend/web/PageCalls.h"

namespace backend {

WebAudioSink::WebAudioSink(SoundSource sounds) : sounds_(std::move(sounds)) {}

bool WebAudioSink::load(const std::string& asset) {
    if (loaded_.count(asset)) return true;
    if (failed_.count(asset) || !sounds_.synthesize) return false;
    std::optional<rt::PcmSound> pcm = sounds_.synthesize(asset);
    if (!pcm || pcm->samples.empty() || pcm->channels <= 0 || pcm->sampleRate <= 0) {
        failed_.insert(asset);
        return false;
    }
    pw_audio_load(asset.c_str(), pcm->samples.data(), static_cast<int>(pcm->samples.size()), pcm->sampleRate,
                  pcm->channels);
    loaded_.insert(asset);
    return true;
}

void WebAudioSink::update() {
    while (nextToLoad_ < sounds_.names.size()) {
        // The index advances before the attempt, so a failing sound cannot hold up the rest. Names
        // already settled by play are passed over without using up the tick.
        const std::string& name = sounds_.names[nextToLoad_++];
        if (loaded_.count(name) || failed_.count(name)) continue;
        load(name);
        return;
    }
}

std::uint64_t WebAudioSink::play(const std::string& asset, int loops, double volume) {
    // Returning 0 means nothing was started; real channels count from 1.
    if (std::find(sounds_.names.begin(), sounds_.names.end(), asset) == sounds_.names.end()) return 0;
    if (!load(asset)) return 0;
    // Effects that ended are forgotten now and then.
    if (live_.size() > 64)
        std::erase_if(live_, [](std::uint64_t c) { return pw_audio_playing(static_cast<double>(c)) == 0; });
    const std::uint64_t id = next_++;
    // The page takes channels as doubles, exact up to 2^53. A negative loop count becomes 0.
    pw_audio_play(static_cast<double>(id), asset.c_str(), std::max(loops, 0), std::clamp(volume, 0.0, 1.0));
    live_.insert(id);
    return id;
}

void WebAudioSink::stop(std::uint64_t channel) {
    // A channel already stopped or forgotten is ignored.
    if (!live_.erase(channel)) return;
    pw_audio_stop(static_cast<double>(channel));
}

void WebAudioSink::setVolume(std::uint64_t channel, double volume) {
    if (live_.count(channel)) pw_audio_volume(static_cast<double>(channel), std::clamp(volume, 0.0, 1.0));
}

bool WebAudioSink::isPlaying(std::uint64_t channel) const {
    // An ended sound can linger in live_, so the page has the last word.
    return live_.count(channel) && pw_audio_playing(static_cast<double>(channel)) != 0;
}

void WebAudioSink::stopAll() {
    for (std::uint64_t id : live_) pw_audio_stop(static_cast<double>(id));
    live_.clear();
}

}  // namespace backend
