/*
 * Plays sounds through the fixture's runtime and checks that they reach the audio sink installed
 * on it, and that stopping works per sound and for all.
 */
#include "RuntimeFixture.h"
#include "runtime/Sound.h"

TEST_F(RuntimeTest, SoundsGoToTheRuntimesSink) {
    EXPECT_EQ(rt::Sound("Sfx_win").play(), nullptr) << "no sink, nothing plays";
    rt::RecordingAudioSink sink;
    runtime.setAudioSink(&sink);
    auto music = rt::Sound("Music").play(99, 0.5);
    auto click = rt::Sound("Sfx_click").play();
    ASSERT_TRUE(music && click);
    ASSERT_EQ(sink.plays().size(), 2u);
    EXPECT_EQ(sink.plays()[0].asset, "Music");
    EXPECT_EQ(sink.plays()[0].loops, 99);
    EXPECT_EQ(music->volume(), 0.5);
    click->stop();
    EXPECT_FALSE(click->playing());
    EXPECT_TRUE(music->playing());
    rt::SoundMixer::stopAll();
    EXPECT_FALSE(music->playing());
    // The sink is a local that dies before the fixture's runtime, so it is detached first.
    runtime.setAudioSink(nullptr);
}
