// The toolbar's toggles and the hint panel.
#include "GameFixture.h"
#include "app/SoundManager.h"

// Presses the toolbar and hint buttons through queued pointer events, then compares button frames,
// SoundManager flags and the plays recorded by the sink. Queued events take effect on the next
// tick, so each press needs one before its result can be read. A toggle uses four frames: 1 on, 2
// on and pointed at, 3 off, 4 off and pointed at.
TEST_F(GameTest, MusicOffAtCreationStartsTheToggleOffAndOnePressTurnsItOn) {
    SoundManager::INS->setMusEnabled(false);
    auto gui = std::make_shared<Gui>(*game);
    auto mus = gui->getChild<rt::MovieClip>("btnMus");
    EXPECT_EQ(mus->currentFrame(), 3);
    runtime.stage().addChild(gui);
    const auto at = centre(*mus);
    runtime.queuePointerDown(at.x, at.y);
    runtime.queuePointerUp(at.x, at.y);
    ticks(1);
    EXPECT_TRUE(SoundManager::INS->musEnabled());
    EXPECT_EQ(mus->currentFrame(), 2);
}

namespace {
// Queues move, down and up at the object's centre and handles them in a single tick. The pointer
// stays on the object afterwards, which is why callers expect the even, pointed-at frames.
void press(rt::Runtime& runtime, const rt::DisplayObject& o) {
    const auto at = GameTest::centre(o);
    runtime.queuePointerMove(at.x, at.y);
    runtime.queuePointerDown(at.x, at.y);
    runtime.queuePointerUp(at.x, at.y);
    runtime.tick();
}
}  // namespace

// The music toggle stops the track; its second press starts it again from the beginning.
TEST_F(GameTest, MusicToggleStopsTheTrackAndRestartsItFromTheBeginning) {
    startLevel(2);
    ticks(1);
    auto mus = game->gui().getChild<rt::MovieClip>("btnMus");
    // Filters the sink's record afresh on each call, so a count taken after a press includes any
    // new play.
    auto musicPlays = [&] {
        std::vector<rt::RecordingAudioSink::Play> out;
        for (auto& p : sink.plays())
            if (p.asset == "Sfx_bgMusic") out.push_back(p);
        return out;
    };
    ASSERT_EQ(musicPlays().size(), 1u);
    const auto first = musicPlays()[0].channel;
    ASSERT_TRUE(sink.isPlaying(first));
    press(runtime, *mus);
    EXPECT_FALSE(SoundManager::INS->musEnabled());
    EXPECT_FALSE(sink.isPlaying(first));
    EXPECT_EQ(mus->currentFrame(), 4);  // off, pointed at
    EXPECT_EQ(musicPlays().size(), 1u);
    press(runtime, *mus);
    EXPECT_TRUE(SoundManager::INS->musEnabled());
    EXPECT_EQ(mus->currentFrame(), 2);
    ASSERT_EQ(musicPlays().size(), 2u);
    const auto again = musicPlays()[1];
    // A new channel with the full loop count shows a second play, not the first one resumed.
    EXPECT_NE(again.channel, first);
    EXPECT_TRUE(sink.isPlaying(again.channel));
    EXPECT_EQ(again.loops, 5000);
    EXPECT_DOUBLE_EQ(again.volume, SoundManager::MUSIC_VOLUME);
}

TEST_F(GameTest, EffectsToggleClicksOnlyWhenSwitchingOnAndHoverFollowsThePointer) {
    startLevel(2);
    ticks(1);
    auto& gui = game->gui();
    auto sfx = gui.getChild<rt::MovieClip>("btnSfx");
    // Drops the sounds of the level start, so a click found below can come from the presses alone.
    sink.clear();
    press(runtime, *sfx);
    EXPECT_FALSE(SoundManager::INS->sfxEnabled());
    EXPECT_FALSE(played(0));
    press(runtime, *sfx);
    EXPECT_TRUE(SoundManager::INS->sfxEnabled());
    EXPECT_TRUE(played(0));
    // Pointed at and left: 1 <-> 2 and 3 <-> 4, for each toggle and the levels button.
    for (const char* n : {"btnMus", "btnSfx", "btnPas", "btnRes"}) {
        auto b = gui.getChild<rt::MovieClip>(n);
        for (int off : {0, 2}) {
            // Sets the frame directly, leaving the sound flags alone. With off = 2 the button goes
            // 3, 4 under the pointer, then 3 again.
            b->gotoAndStop(1 + off);
            const auto c = centre(*b);
            runtime.queuePointerMove(c.x, c.y);
            ticks(1);
            EXPECT_EQ(b->currentFrame(), 2 + off) << n;
            // The top left corner is clear of the bar, which starts at 395 * 1.6 = 632 on the
            // stage.
            runtime.queuePointerMove(5, 5);
            ticks(1);
            EXPECT_EQ(b->currentFrame(), 1 + off) << n;
        }
    }
}

TEST_F(GameTest, ToolbarSitsAtTheBottomOnTopWithItsLabelAndPauses) {
    startLevel(2);
    ticks(1);
    auto& gui = game->gui();
    EXPECT_EQ(gui.y(), 395);
    EXPECT_EQ(gui.currentFrame(), 1);
    // The bar must lie above the pause panel, or the pause button could not be pressed again to
    // resume.
    EXPECT_GT(game->getChildIndex(&gui), game->getChildIndex(&game->osvPause()));
    EXPECT_EQ(gui.vis1()->totalFrames(), 100);
    EXPECT_EQ(gui.vis2()->totalFrames(), 100);
    for (const char* n : {"btnMus", "btnSfx", "btnPas"}) EXPECT_EQ(gui.getChild<rt::MovieClip>(n)->totalFrames(), 4);
    for (const char* n : {"btnRes", "btnMg", "btnLogo"}) EXPECT_TRUE(gui.getChildByName(n)) << n;
    EXPECT_EQ(gui.getChild<rt::MovieClip>("btnMg")->getChild<rt::TextField>("txt")->text(), "MORE GAMES");
    // Level start again: the same toolbar, still on top of the overlay.
    startLevel(3);
    // The same address means the bar is reused, so the reference taken before the second start
    // still holds.
    EXPECT_EQ(&game->gui(), &gui);
    EXPECT_GT(game->getChildIndex(&gui), game->getChildIndex(&game->osvPause()));
    auto pas = gui.getChild<rt::MovieClip>("btnPas");
    sink.clear();
    press(runtime, *pas);
    EXPECT_TRUE(game->pause());
    EXPECT_EQ(pas->currentFrame(), 4);
    EXPECT_GE(game->osvPause().currentFrame(), 2);
    EXPECT_FALSE(played(0));
    press(runtime, *pas);
    EXPECT_FALSE(game->pause());
    EXPECT_EQ(pas->currentFrame(), 2);
}

TEST_F(GameTest, PauseToggleDuringAResultPausesWithoutTheOverlay) {
    startLevel(1);
    caredTicks(781);
    ASSERT_GT(game->osvWin().currentFrame(), 1);
    // The win has already paused the game; the toggle must neither resume it nor lay the pause
    // panel over the result.
    game->gui().pasTrig();
    EXPECT_TRUE(game->pause());
    EXPECT_EQ(game->osvPause().currentFrame(), 1);
}

TEST_F(GameTest, HintOpensOnLevels1To5AndAgainAfterBeingClosed) {
    startLevel(2);
    auto btn = game->hint().mc()->getChildByName("btn");
    ASSERT_TRUE(btn);
    EXPECT_TRUE(game->hint().visible());
    const auto at = centre(*btn);
    runtime.queuePointerDown(at.x, at.y);
    runtime.queuePointerUp(at.x, at.y);
    ticks(1);
    EXPECT_FALSE(game->hint().visible());
    // Closing the hint lasts for the current level; the next start within levels 1 to 5 opens it
    // again, with the clip on the frame of that level's number.
    startLevel(3);
    EXPECT_TRUE(game->hint().visible());
    EXPECT_EQ(game->hint().mc()->getChild<rt::MovieClip>("vid")->currentFrame(), 3);
    startLevel(6);
    EXPECT_FALSE(game->hint().mc()->visible());
}

TEST_F(GameTest, LevelBannerShowsTheShownNumber) {
    startLevel(9);
    auto outer = game->osvLvl().getChild<rt::MovieClip>("txt");
    ASSERT_TRUE(outer);
    auto txt = outer->getChild<rt::TextField>("txt");
    ASSERT_TRUE(txt);
    // Level 9 lies past the uncounted level 7, so it shows as 9 - 1 = 8. The leading space keeps a
    // number such as 18 from matching.
    EXPECT_NE(txt->text().find(" 8"), std::string::npos) << txt->text();
    ticks(70);
    EXPECT_EQ(game->osvLvl().currentFrame(), game->osvLvl().totalFrames());
}
