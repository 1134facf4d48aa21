/*
 * Plays sounds through SdlAudioSink on SDL's dummy audio driver and checks which channel ids are
 * still playing. A sink is built from a SoundSource: a list of names and a function that makes the
 * samples for one name. Most tests call finishLoading() before playing; one holds the source back
 * to see what happens to plays asked for while loading. The last test names a driver that does not
 * exist, so the sink has no device.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <set>
#include <string>

#include "art/sound/SoundBank.h"
#include "backend/sdl/SdlAudioSink.h"
#include "runtime/Log.h"

namespace {

using backend::SdlAudioSink;
using backend::SoundSource;

// Two sounds of silence: one far longer than any test, one short.
SoundSource fakeSounds(std::shared_future<void> gate = {}) {
    // A default-constructed shared_future is not valid, so sounds are made at once. With a
    // promise's future, making any sound blocks until the promise is set. The lambda holds its own
    // copy of the gate.
    return {{"Sfx_long", "Sfx_short"}, [gate](std::string_view name) -> std::optional<art::PcmSound> {
                if (gate.valid()) gate.wait();
                art::PcmSound pcm;
                pcm.sampleRate = 22050;
                // At 22050 samples a second, 22050 * 60 samples last 60 s and 2205 last 0.1 s.
                pcm.samples.assign(name == "Sfx_long" ? 22050 * 60 : 2205, 0);
                return pcm;
            }};
}

class SdlAudioSinkTest : public ::testing::Test {
protected:
    // Must be set before a test builds its sink, as SDL reads the variable when it starts audio.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SdlAudioSinkTest, EverySoundOfTheGameGetsALiveChannel) {
    SdlAudioSink sink({art::soundNames(), art::synthesize});
    ASSERT_FALSE(sink.silent());
    sink.finishLoading();
    std::set<std::uint64_t> ids;
    for (const std::string& name : art::soundNames()) {
        const std::uint64_t id = sink.play(name, name == "Sfx_bgMusic" ? 5000 : 0, 1.0);
        ASSERT_NE(id, 0u) << name;
        EXPECT_TRUE(sink.isPlaying(id)) << name;
        ids.insert(id);
    }
    // A set drops duplicates, so equal sizes mean no two sounds shared an id.
    EXPECT_EQ(ids.size(), art::soundNames().size());
    EXPECT_EQ(sink.play("Sfx_noSuchSound", 0, 1.0), 0u);
    sink.stopAll();
    for (std::uint64_t id : ids) EXPECT_FALSE(sink.isPlaying(id));
}

TEST_F(SdlAudioSinkTest, AStaleChannelIdNeverTouchesTheSoundThatReusedItsChannel) {
    SdlAudioSink sink(fakeSounds());
    sink.finishLoading();
    const std::uint64_t first = sink.play("Sfx_long", 0, 1.0);
    sink.stop(first);
    const std::uint64_t second = sink.play("Sfx_long", 0, 1.0);
    ASSERT_NE(second, first);
    sink.stop(first);
    sink.setVolume(first, 0.0);
    EXPECT_FALSE(sink.isPlaying(first));
    EXPECT_TRUE(sink.isPlaying(second));
}

TEST_F(SdlAudioSinkTest, WhenEveryChannelIsBusyTheOldestEffectGivesWayNotTheMusic) {
    SdlAudioSink sink(fakeSounds());
    sink.finishLoading();
    const std::uint64_t music = sink.play("Sfx_long", 5000, 0.7);
    std::vector<std::uint64_t> effects;
    for (int i = 0; i < SdlAudioSink::CHANNELS + 8; ++i) effects.push_back(sink.play("Sfx_long", 0, 1.0));
    EXPECT_TRUE(sink.isPlaying(music));
    int playing = 0;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        ASSERT_NE(effects[i], 0u);
        // The music keeps one channel, leaving CHANNELS - 1 for effects. Of CHANNELS + 8 effects
        // the first 9 (indexes 0 to 8) must have given way.
        const bool newest = i >= effects.size() - (SdlAudioSink::CHANNELS - 1);
        EXPECT_EQ(sink.isPlaying(effects[i]), newest) << "effect " << i;
        playing += sink.isPlaying(effects[i]);
    }
    EXPECT_EQ(playing, SdlAudioSink::CHANNELS - 1);
}

TEST_F(SdlAudioSinkTest, PlaysAskedForWhileLoadingStartUnlessStoppedFirst) {
    std::promise<void> release;
    SdlAudioSink sink(fakeSounds(release.get_future().share()));
    const std::uint64_t music = sink.play("Sfx_long", 5000, 0.7);
    const std::uint64_t cancelled = sink.play("Sfx_long", 0, 1.0);
    sink.update();
    EXPECT_FALSE(sink.loaded());
    EXPECT_TRUE(sink.isPlaying(music));
    sink.stop(cancelled);
    EXPECT_FALSE(sink.isPlaying(cancelled));

    // Has to come before finishLoading(): loading cannot end while the source waits on the gate.
    release.set_value();
    sink.finishLoading();
    EXPECT_TRUE(sink.loaded());
    EXPECT_TRUE(sink.isPlaying(music));
    EXPECT_FALSE(sink.isPlaying(cancelled));
    // The stopped one did not take a channel either: the rest are all free for effects.
    std::vector<std::uint64_t> effects;
    // With the music these fill every channel, so one wrongly held by the cancelled play would
    // push out an effect.
    for (int i = 0; i < SdlAudioSink::CHANNELS - 1; ++i) effects.push_back(sink.play("Sfx_long", 0, 1.0));
    EXPECT_TRUE(sink.isPlaying(music));
    for (std::uint64_t id : effects) EXPECT_TRUE(sink.isPlaying(id));
}

TEST_F(SdlAudioSinkTest, WithoutADeviceTheSinkIsSilentAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    int lines = 0;
    const int tap =
        rt::addLogSink([&](std::string_view line) { lines += line.find("[Sound]") != std::string_view::npos; });
    {
        // The inner block destroys the sink while the tap still listens, so lines logged on
        // shutdown are counted too.
        SdlAudioSink sink(fakeSounds());
        EXPECT_TRUE(sink.silent());
        sink.finishLoading();
        sink.update();
        const std::uint64_t id = sink.play("Sfx_long", 5000, 0.7);
        EXPECT_NE(id, 0u);  // the game keeps a channel it can stop
        EXPECT_FALSE(sink.isPlaying(id));
        sink.setVolume(id, 0.0);
        sink.stop(id);
        sink.stopAll();
        EXPECT_EQ(sink.play("Sfx_noSuchSound", 0, 1.0), 0u);
    }
    rt::removeLogSink(tap);
    EXPECT_EQ(lines, 1);
}

}  // namespace
