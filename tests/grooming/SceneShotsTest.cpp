// Pictures of the seven scenes in play and of their hint cards, for people to look at.
#include <filesystem>

#include "GroomFixture.h"
#include "render/PangoTextEngine.h"
#include "render/Renderer.h"
#include "runtime/ArtLibrary.h"
#include "support/Screenshots.h"

namespace {

// Plays each of the seven scenes for a few ticks with scripted touches, then draws the stage and
// writes it as a PNG. A second test lays the hint cards out on one sheet. The pictures are not
// compared with anything: what is checked here is that they get written and that the cards exist.
std::string shotDir() { return testsupport::shotFolder().string(); }

}  // namespace

TEST_F(GroomTest, ScenesInPlayRenderToPictures) {
    render::PangoTextEngine::measureWith();  // as the desktop measures what it draws
    render::Renderer r(1280, 768);
    const int chars[7] = {1, 2, 3, 1, 1, 2, 3};
    for (int kind = 0; kind < 7; ++kind) {
        // Kinds 0 to 3 are steps 0 to 3. Kinds 4, 5 and 6 all play step 4 and differ by their
        // number in chars: 1, 2 and 3.
        const int step = kind < 4 ? kind : 4;
        startStep(step, chars[kind]);
        // A little play so that every scene shows its pieces part-way.
        switch (kind) {
        case 0:
            press(centre(*scene("bucket")));
            ticks(20);
            // The press on the bucket is still held, so this move is a drag.
            moveTo(centre(*groom::takePieces(cont("contFoam").get())[2]));
            ticks(6);
            break;
        case 1: {
            auto spots = groom::takePieces(cont("contRub").get());
            for (int i = 0; i < 4; ++i) {
                moveTo(centre(*spots[1]->getChildByName("hit")));
                ticks(1);
            }
            break;
        }
        case 2:
            press({600, 600});
            ticks(32);
            break;
        case 3: {
            auto wet = groom::takePieces(cont("contWet").get());
            moveTo(centre(*wet[3]));
            ticks(5);
            break;
        }
        case 4:
            moveTo({640, 380});
            ticks(25);
            break;
        case 5: {
            auto claw = groom::clip(
                *groming->getChild<rt::MovieClip>("paw")->getChild<rt::DisplayObjectContainer>("contClow"), "claw1");
            for (int i = 0; i < 12; ++i) {
                // Looked up afresh each round, and a round without "reg" still ticks, so the scene
                // gets 12 ticks either way.
                if (auto reg = groom::clip(*claw, "reg")) moveTo(centre(*reg->getChildByName("hit")));
                ticks(1);
            }
            break;
        }
        default:
            press({400, 500});
            moveTo({400, 500});
            ticks(20);
            break;
        }
        r.render(runtime.stage());
        EXPECT_TRUE(r.writePng(shotDir() + "/scene" + std::to_string(kind + 1) + ".png"));
        // Ends the press that some scenes leave held, before the next one starts.
        release({0, 0});
        ticks(1);
    }
}

TEST_F(GroomTest, HintCardsRenderToPictures) {
    render::PangoTextEngine::measureWith();  // as the desktop measures what it draws
    render::Renderer r(1280, 768);
    groming->backToMenu();
    auto board = std::make_shared<rt::Sprite>();
    root->addChild(board);
    for (int k = 6; k <= 12; ++k) {
        auto card = rt::ArtLibrary::instance().create("GroomHint" + std::to_string(k) + "Mc");
        ASSERT_NE(card, nullptr);
        auto pet = groom::clip(*card, "pet");
        ASSERT_NE(pet, nullptr);
        // Cards 6 to 10 show frames 1, 2, 3, 1, 2; the formula would give 3 and 1 for cards 11 and
        // 12, which need 2 and 3.
        pet->gotoAndStop(k == 11 ? 2 : k == 12 ? 3 : 1 + (k % 3));
        // Three cards to a row: card 10 is column 1, row 1, at (270, 160).
        card->setPosition(20 + ((k - 6) % 3) * 250, 20 + ((k - 6) / 3) * 140);
        board->addChild(card);
    }
    ticks(1);
    r.render(runtime.stage());
    EXPECT_TRUE(r.writePng(shotDir() + "/hints.png"));
}
