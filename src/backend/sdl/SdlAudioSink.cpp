/*
 * Plays the game's sounds on a fixed set of mixer channels and names each play by an id that is
 * not a channel number. The constructor opens the device and has a worker convert the sounds into
 * pcm_; adopt() then joins the worker, wraps the bytes as chunks and starts the plays kept in
 * pending_. owner_ maps channels to ids, so once a channel is given to another play, calls with
 * the old id find nothing and do nothing. No lock guards pcm_: the other methods leave it alone
 * until the worker is joined.
 */
#include "backend/sdl/SdlAudioSink.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

#include "runtime/Log.h"

namespace backend {

namespace {

struct DeviceFormat {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
};

// Converts every sound to the device's format up front, so that playing one costs nothing.
// Pure computation: safe on a worker thread.
template <class Out>
void convertAll(const SoundSource& source, DeviceFormat device, Out& out) {
    // A sound that cannot be made or converted is skipped, and start() later returns 0 for it.
    for (const std::string& name : source.names) {
        std::optional<rt::PcmSound> pcm = source.synthesize(name);
        if (!pcm || pcm->samples.empty() || pcm->channels <= 0 || pcm->sampleRate <= 0) continue;
        const int length = static_cast<int>(pcm->samples.size() * sizeof(std::int16_t));
        SDL_AudioCVT cvt;
        const int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(pcm->channels), pcm->sampleRate,
                                             device.format, static_cast<Uint8>(device.channels), device.frequency);
        if (needed < 0) continue;
        // SDL converts in place, so the buffer needs room for the largest stage: 2000 bytes with a
        // len_mult of 4 need 8000. The resize below cuts it to the length produced.
        std::vector<Uint8> bytes(static_cast<std::size_t>(length) *
                                 static_cast<std::size_t>(needed ? cvt.len_mult : 1));
        std::memcpy(bytes.data(), pcm->samples.data(), static_cast<std::size_t>(length));
        if (needed) {
            cvt.buf = bytes.data();
            cvt.len = length;
            if (SDL_ConvertAudio(&cvt) != 0) continue;
            bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
        }
        out.push_back({name, std::move(bytes)});
    }
}

// A volume of 0.5 gives 64 of the mixer's 128, and 1.5 is held at 128.
int mixVolume(double volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)); }

}  // namespace

SdlAudioSink::SdlAudioSink(SoundSource sounds) : names_(sounds.names) {
    owner_.assign(CHANNELS, 0);
    looping_.assign(CHANNELS, false);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        rt::log(std::string("[Sound] no audio device (") + SDL_GetError() + "): sound is off");
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        rt::log(std::string("[Sound] no audio device (") + Mix_GetError() + "): sound is off");
        // This undoes the start of the audio subsystem here, because the destructor returns early
        // when open_ is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(CHANNELS);
    DeviceFormat device;
    // The device may run at another rate or channel count than asked for, so the sounds are
    // converted to what it reports.
    Mix_QuerySpec(&device.frequency, &device.format, &device.channels);
    auto work = [this, sounds = std::move(sounds), device] {
        convertAll(sounds, device, pcm_);
        // The release store pairs with the acquire load in update(): whoever sees true also sees
        // the finished pcm_.
        synthesised_.store(true, std::memory_order_release);
    };
    try {
        // The thread gets a copy of work, which leaves the original usable in the catch block.
        worker_ = std::thread(work);
    } catch (const std::system_error&) {
        work();  // no thread to be had: the first frame waits instead
    }
}

SdlAudioSink::~SdlAudioSink() {
    // The worker writes to members of this object, and destroying a thread that is still joinable
    // would end the program.
    if (worker_.joinable()) worker_.join();
    if (!open_) return;
    // Playback stops before the chunks are freed, so the mixer is not reading them any more.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::update() {
    if (open_ && !adopted_ && synthesised_.load(std::memory_order_acquire)) adopt();
}

void SdlAudioSink::finishLoading() {
    if (!open_ || adopted_) return;
    if (worker_.joinable()) worker_.join();
    adopt();
}

void SdlAudioSink::adopt() {
    if (worker_.joinable()) worker_.join();
    for (Pcm& pcm : pcm_) {
        // The chunk points into pcm.bytes, so pcm_ must stay unchanged from here on.
        if (Mix_Chunk* chunk = Mix_QuickLoad_RAW(pcm.bytes.data(), static_cast<Uint32>(pcm.bytes.size())))
            chunks_[pcm.name] = chunk;
    }
    adopted_ = true;
    std::vector<Pending> waiting;
    waiting.swap(pending_);
    // Each waiting play keeps the id its caller already holds and takes the volume set last.
    for (const Pending& p : waiting) start(p.asset, p.loops, p.volume, p.id);
}

int SdlAudioSink::channelOf(std::uint64_t id) const {
    auto it = std::find(owner_.begin(), owner_.end(), id);
    return it == owner_.end() ? -1 : static_cast<int>(it - owner_.begin());
}

int SdlAudioSink::freeChannel() {
    // The mixer answers -1 when no channel is free.
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0) return channel;
    // Every channel busy: the oldest effect gives way; a looping track only when nothing else plays.
    for (int c = 0; c < CHANNELS; ++c) {
        // Ids only grow, so the smallest owner is the oldest play. With owners 5 (looping), 9 and
        // 7, the choice goes from channel 0 to 1, as effects go first, and then to 2, as 7 is
        // older than 9.
        if (channel < 0 || (looping_[c] == looping_[channel] ? owner_[c] < owner_[channel] : !looping_[c])) channel = c;
    }
    Mix_HaltChannel(channel);
    return channel;
}

std::uint64_t SdlAudioSink::start(const std::string& asset, int loops, double volume, std::uint64_t id) {
    auto it = chunks_.find(asset);
    if (it == chunks_.end()) return 0;
    const int channel = freeChannel();
    // The volume is set before the channel starts, so no buffer is mixed at the old one.
    Mix_Volume(channel, mixVolume(volume));
    // The mixer repeats forever on -1, so negative values become 0, which plays once; 2 plays
    // three times.
    if (Mix_PlayChannel(channel, it->second, std::max(loops, 0)) < 0) {
        owner_[static_cast<std::size_t>(channel)] = 0;
        return 0;
    }
    owner_[static_cast<std::size_t>(channel)] = id;
    looping_[static_cast<std::size_t>(channel)] = loops > 0;
    return id;
}

std::uint64_t SdlAudioSink::play(const std::string& asset, int loops, double volume) {
    // The names are checked because chunks_ is still empty while the worker runs.
    if (std::find(names_.begin(), names_.end(), asset) == names_.end()) return 0;
    // Ids start at 1, which leaves 0 to mean no sound.
    const std::uint64_t id = next_++;
    if (!open_) return id;  // silent: the game's channels still work, nothing sounds
    update();
    if (!adopted_) {
        pending_.push_back({id, asset, loops, volume});
        return id;
    }
    return start(asset, loops, volume, id);
}

void SdlAudioSink::stop(std::uint64_t channel) {
    if (!open_ || channel == 0) return;
    // A play still waiting is dropped too, or it would start once the sounds are ready.
    std::erase_if(pending_, [&](const Pending& p) { return p.id == channel; });
    const int c = channelOf(channel);
    if (c < 0) return;
    Mix_HaltChannel(c);
    owner_[static_cast<std::size_t>(c)] = 0;
}

void SdlAudioSink::setVolume(std::uint64_t channel, double volume) {
    if (!open_ || channel == 0) return;
    for (Pending& p : pending_)
        if (p.id == channel) p.volume = volume;
    const int c = channelOf(channel);
    if (c >= 0) Mix_Volume(c, mixVolume(volume));
}

bool SdlAudioSink::isPlaying(std::uint64_t channel) const {
    if (!open_ || channel == 0) return false;
    for (const Pending& p : pending_)
        if (p.id == channel) return true;
    const int c = channelOf(channel);
    // owner_ keeps its id when a sound ends by itself, so the mixer has to be asked as well.
    return c >= 0 && Mix_Playing(c) != 0;
}

void SdlAudioSink::stopAll() {
    if (!open_) return;
    pending_.clear();
    Mix_HaltChannel(-1);
    std::fill(owner_.begin(), owner_.end(), 0);
}

}  // namespace backend
