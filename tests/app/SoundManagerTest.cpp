/*
 * Plays into a recording sink and reads back which sounds started, on which channel, with how many
 * loops and at what volume. The fixture builds a new runtime, sink and manager for every test, and
 * time passes only through explicit ticks, so gate lengths can be counted exactly. The background
 * music starts with the manager, so the sink already holds one play when a test body begins.
 * Beyond the gates, the tests follow the separate switches for effects and music, and a table of
 * steps shows how overlapping interruptions decide whether the music is on.
 */
#include "app/SoundManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/Runtime.h"
#include "runtime/Sound.h"

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink has to be attached before the manager is made, because the constructor already
        // starts the track and the tests read that play.
        runtime.setAudioSink(&sink);
        manager = std::make_shared<SoundManager>();
    }
    void TearDown() override {
        // The manager goes while runtime and sink are still connected. The sink is then detached
        // because it is declared after the runtime and so destroyed before it, which would leave
        // the runtime with a dangling pointer.
        manager.reset();
        runtime.setAudioSink(nullptr);
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) runtime.tick();
    }
    [[nodiscard]] int playsOf(const std::string& asset) const {
        int n = 0;
        // The comparison adds 0 or 1. Plays stay on record after their channel stops, so this
        // counts starts, not sounds still running.
        for (const auto& p : sink.plays()) n += p.asset == asset;
        return n;
    }

    rt::Runtime runtime;
    rt::RecordingAudioSink sink;
    std::shared_ptr<SoundManager> manager;
};

TEST_F(SoundManagerTest, ConstructionStartsTheTrackAndRegisters) {
    EXPECT_EQ(SoundManager::INS, manager.get());
    ASSERT_EQ(sink.plays().size(), 1u);
    EXPECT_EQ(sink.plays()[0].asset, "Sfx_bgMusic");
    EXPECT_EQ(sink.plays()[0].loops, 5000);
    EXPECT_DOUBLE_EQ(sink.plays()[0].volume, 0.7);
}

TEST_F(SoundManagerTest, EffectsAreNumberedInTableOrder) {
    const char* expected[] = {"Sfx_clix", "Sfx_win", "Sfx_miau", "Sfx_p1", "Sfx_f3", "Sfx_SpqUnpress"};
    // Samples from the table, including both ends: 0 is the first number and 37 the last, since 38
    // is out of range.
    const int numbers[] = {0, 2, 7, 22, 27, 37};
    for (int i = 0; i < 6; ++i) {
        manager->sfx(numbers[i]);
        EXPECT_EQ(sink.plays().back().asset, expected[i]) << numbers[i];
        EXPECT_EQ(sink.plays().back().loops, 0);
        EXPECT_DOUBLE_EQ(sink.plays().back().volume, 1.0);
    }
}

TEST_F(SoundManagerTest, GateHoldsAnEffectForItsTicks) {
    manager->sfx(6, 5);
    ticks(1);
    manager->sfx(6, 5);
    EXPECT_EQ(playsOf("Sfx_faild2"), 1) << "second call inside the gate";
    ticks(4);
    // 1 + 4 ticks have passed since the first call, so this one plays and raises the gate for five
    // more. The call without a gate below runs in the same tick and is therefore still held back.
    manager->sfx(6, 5);
    EXPECT_EQ(playsOf("Sfx_faild2"), 2) << "five ticks after the first the gate is down";
    manager->sfx(6);
    EXPECT_EQ(playsOf("Sfx_faild2"), 2) << "a gate limits the number, whatever the caller asks";
}

TEST_F(SoundManagerTest, NoGateLetsCopiesOverlap) {
    manager->sfx(33);
    manager->sfx(33);
    EXPECT_EQ(playsOf("Sfx_winMicro7"), 2);
}

TEST_F(SoundManagerTest, EffectsOffLeaveTheGateUntouched) {
    manager->setSfxEnabled(false);
    manager->sfx(4, 10);
    EXPECT_EQ(playsOf("Sfx_drag"), 0);
    manager->setSfxEnabled(true);
    // No tick has run since the disabled call, so a gate of 10 raised by it would still block this
    // one.
    manager->sfx(4, 10);
    EXPECT_EQ(playsOf("Sfx_drag"), 1) << "the disabled call did not gate the effect";
}

TEST_F(SoundManagerTest, GatesRunDownWhileEffectsAreOff) {
    manager->sfx(5, 3);
    manager->setSfxEnabled(false);
    // The gate of 3 has to count down with effects off; if it stood still, the last call would be
    // held back and the total would stay 1.
    ticks(3);
    manager->setSfxEnabled(true);
    manager->sfx(5, 3);
    EXPECT_EQ(playsOf("Sfx_drop"), 2);
}

TEST_F(SoundManagerTest, TheEffectsToggleClickIsHeardOnlyWhenSwitchingOn) {
    manager->setSfxEnabled(false);
    manager->sfx(0);
    EXPECT_EQ(playsOf("Sfx_clix"), 0);
    manager->setSfxEnabled(true);
    manager->sfx(0);
    EXPECT_EQ(playsOf("Sfx_clix"), 1);
}

TEST_F(SoundManagerTest, PreviousVolumeHoldsTheValueBeforeTheLatestWrite) {
    manager->setMusEnabled(false);
    // Music starts switched on, so the first write saves true. The second write replaces false
    // with false and saves that.
    EXPECT_TRUE(manager->previousVolume);
    EXPECT_FALSE(manager->musEnabled());
    manager->setMusEnabled(false);
    EXPECT_FALSE(manager->previousVolume) << "the same value twice is not filtered";
}

TEST_F(SoundManagerTest, MusicOffStopsTheChannelAndOnRestartsFromTheBeginning) {
    const auto first = sink.plays()[0].channel;
    manager->setMusEnabled(false);
    EXPECT_FALSE(sink.isPlaying(first));
    // Effects still play with the music off, and this one raises a gate of 100 ticks. No tick runs
    // before the same call below, so only the restart can have cleared it.
    manager->sfx(17, 100);
    manager->setMusEnabled(true);
    ASSERT_EQ(playsOf("Sfx_bgMusic"), 2) << "a new channel from the start";
    const auto& again = sink.plays().back();
    EXPECT_NE(again.channel, first);
    EXPECT_EQ(again.loops, 5000);
    EXPECT_TRUE(sink.isPlaying(again.channel));
    manager->sfx(17, 100);
    EXPECT_EQ(playsOf("Sfx_bumpTake"), 2) << "switching music on clears every gate";
}

// Interruptions nest: the music comes back when the last one ends, and only as the switch says.
TEST_F(SoundManagerTest, MutesNestAndTheMusicComesBackWithTheLastEnd) {
    using R = SoundManager::MuteReason;
    // For m and u only why counts, for s only on, and a uses neither. The expected music is
    // compared with musEnabled(), which combines the switch with the mutes: switching on during an
    // ad still gives false.
    struct Step {
        char op;  // m: mute, u: unmute, s: switch, a: the app is activated
        R why;
        bool on;  // switch value for s; music wanted after the step
        bool music;
    };
    // A reason is held once however often it is muted, so two Overlay mutes end with one unmute.
    // Ending Ad leaves Overlay in force, and ending Promo does not lift Ad. A Key mute is weaker:
    // it goes with the next activation or when a later Ad ends.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"two trips to the background, one resume",
         {{'m', R::Overlay, false, false}, {'m', R::Overlay, false, false}, {'u', R::Overlay, false, true}}},
        {"an ad under the resume view",
         {{'m', R::Overlay, false, false}, {'m', R::Ad, false, false}, {'u', R::Ad, false, false},
          {'u', R::Overlay, false, true}}},
        {"a stray key, then an ad", {{'m', R::Key, false, false}, {'m', R::Ad, false, false}, {'u', R::Ad, false, true}}},
        {"a stray key ends with the next activation", {{'m', R::Key, false, false}, {'a', R::Key, false, true}}},
        {"switched off before an interruption",
         {{'s', R::Other, false, false}, {'m', R::Ad, false, false}, {'u', R::Ad, false, false}}},
        {"switched on during an interruption",
         {{'s', R::Other, false, false}, {'m', R::Ad, false, false}, {'s', R::Other, true, false},
          {'u', R::Ad, false, true}}},
        {"an end without its mute", {{'m', R::Ad, false, false}, {'u', R::Promo, false, false}}},
    };
    for (const auto& c : cases) {
        // Each row needs a new manager so that no mute or switch setting carries over. It is
        // constructed before the assignment releases the old one, so two exist for a moment.
        manager = std::make_shared<SoundManager>();
        int step = 0;
        for (const auto& s : c.steps) {
            ++step;
            if (s.op == 'm') manager->mute(s.why);
            if (s.op == 'u') manager->unmute(s.why);
            if (s.op == 's') manager->setMusEnabled(s.on);
            if (s.op == 'a') {
                // The activation is only queued here and takes effect in the tick that follows.
                runtime.queueActivate();
                ticks(1);
            }
            EXPECT_EQ(manager->musEnabled(), s.music) << c.name << ", step " << step;
        }
    }
}

TEST_F(SoundManagerTest, AnEffectOutsideTheTableIsACallersError) {
#ifdef PURRWICK_CHECKS
    // With PURRWICK_CHECKS a number outside 0 to 37 throws; without it the call is ignored.
    // Neither build may record a play.
    EXPECT_THROW(manager->sfx(38), std::out_of_range);
    EXPECT_THROW(manager->sfx(-1), std::out_of_range);
#else
    manager->sfx(38);
    manager->sfx(-1);
#endif
    EXPECT_EQ(sink.plays().size(), 1u) << "only the music";
}

}  // namespace
