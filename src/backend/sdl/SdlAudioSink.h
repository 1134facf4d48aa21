#pragma once
// Sound output through the SDL mixer: every sound of the game synthesised once, effects on free
// mixer channels, the music as a looping channel.
#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "backend/SoundSource.h"
#include "runtime/Sound.h"

namespace backend {

class SdlAudioSink : public rt::AudioSink {
public:
    static constexpr int CHANNELS = 32;

    // Opens the audio device and starts synthesising the sounds on a worker thread, so the first
    // frame does not wait for them. Without a device the sink stays silent (one log line).
    explicit SdlAudioSink(SoundSource sounds);
    ~SdlAudioSink() override;
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    // Unknown assets give 0. Plays asked for before the sounds are ready start when they are.
    std::uint64_t play(const std::string& asset, int loops, double volume) override;
    void stop(std::uint64_t channel) override;
    void setVolume(std::uint64_t channel, double volume) override;
    [[nodiscard]] bool isPlaying(std::uint64_t channel) const override;
    void stopAll() override;

    // Takes the synthesised sounds over once the worker is done; cheap, call once per tick.
    void update();
    // Waits for the worker and takes the sounds over.
    void finishLoading();

    [[nodiscard]] bool silent() const { return !open_; }
    [[nodiscard]] bool loaded() const { return adopted_; }

private:
    // One sound converted to the device's format; Mix_QuickLoad_RAW borrows these bytes.
    struct Pcm {
        std::string name;
        std::vector<Uint8> bytes;
    };
    struct Pending {
        std::uint64_t id;
        std::string asset;
        int loops;
        double volume;
    };

    void adopt();
    std::uint64_t start(const std::string& asset, int loops, double volume, std::uint64_t id);
    [[nodiscard]] int channelOf(std::uint64_t id) const;
    [[nodiscard]] int freeChannel();

    bool open_ = false;
    bool adopted_ = false;
    std::thread worker_;
    std::atomic<bool> synthesised_{false};  // the worker's only handover to the tick thread
    std::vector<Pcm> pcm_;                  // written by the worker until synthesised_
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<std::string> names_;
    std::vector<Pending> pending_;
    std::vector<std::uint64_t> owner_;  // id playing on each mixer channel, 0 for none
    std::vector<bool> looping_;
    std::uint64_t next_ = 1;
};

}  // namespace backend
