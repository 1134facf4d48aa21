#pragma once
// Sounds by asset name, playing channels and the output they go to.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// Interleaved signed 16-bit PCM: what a backend that mixes sound itself is handed per asset.
struct PcmSound {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;
};

// Where sound goes: the desktop mixer, or a recorder in headless runs and tests.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Starts the named asset; loops 0 plays once. Returns a channel id (0: could not play).
    virtual std::uint64_t play(const std::string& asset, int loops, double volume) = 0;
    virtual void stop(std::uint64_t channel) = 0;
    virtual void setVolume(std::uint64_t channel, double volume) = 0;
    virtual bool isPlaying(std::uint64_t channel) const = 0;
    virtual void stopAll() = 0;
};

// Records what was played, for headless runs and tests.
class RecordingAudioSink : public AudioSink {
public:
    struct Play {
        std::string asset;
        int loops;
        double volume;
        std::uint64_t channel;
    };
    std::uint64_t play(const std::string& asset, int loops, double volume) override;
    void stop(std::uint64_t channel) override;
    void setVolume(std::uint64_t channel, double volume) override;
    bool isPlaying(std::uint64_t channel) const override;
    void stopAll() override;
    [[nodiscard]] const std::vector<Play>& plays() const { return plays_; }
    void clear() { plays_.clear(); }

private:
    std::vector<Play> plays_;
    std::vector<std::uint64_t> live_;
    std::uint64_t next_ = 1;
};

class SoundChannel {
public:
    explicit SoundChannel(std::uint64_t id, double volume = 1.0) : id_(id), volume_(volume) {}
    void stop();
    [[nodiscard]] double volume() const { return volume_; }
    void setVolume(double v);
    [[nodiscard]] bool playing() const;
    [[nodiscard]] std::uint64_t id() const { return id_; }

private:
    std::uint64_t id_;
    double volume_;
};

// A sound asset of the game, by name ("Sfx_win").
class Sound {
public:
    explicit Sound(std::string asset) : asset_(std::move(asset)) {}
    // Plays from the start; null when nothing could play (no sink).
    std::shared_ptr<SoundChannel> play(int loops = 0, double volume = 1.0) const;
    [[nodiscard]] const std::string& asset() const { return asset_; }

private:
    std::string asset_;
};

namespace SoundMixer {
void stopAll();
}

}  // namespace rt
