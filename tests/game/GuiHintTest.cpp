// The toolbar's toggles and the hint panel.
#include "GameFixture.h"
#include "app/SoundManager.h"

TEST_F(GameTest, MusicOffAtCreationStartsTheToggleOffAndOnePressTurnsItOn) {
    SoundManager::INS->setMusEnabled(false);
    auto gui = std::make_shared<Gui>();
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

TEST_F(GameTest, PauseToggleDuringAResultPausesWithoutTheOverlay) {
    startLevel(1);
    caredTicks(781);
    ASSERT_GT(game->osvWin().currentFrame(), 1);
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
    EXPECT_NE(txt->text().find(" 8"), std::string::npos) << txt->text();
    ticks(70);
    EXPECT_EQ(game->osvLvl().currentFrame(), game->osvLvl().totalFrames());
}
