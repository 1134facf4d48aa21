// Grooming levels played through the whole game: level select, five steps with their win and
// loading screens, and what comes after; a bot plays each mini-game as a person would.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/Main.h"
#include "app/StartupFixture.h"
#include "backend/Dump.h"
#include "game/Game.h"
#include "game/Props.h"
#include "game/grooming/Groming.h"
#include "game/grooming/GuiGroom.h"
#include "game/grooming/MgAvoid.h"
#include "game/grooming/MgClaw.h"
#include "game/grooming/MgFoam.h"
#include "game/grooming/MgMice.h"
#include "game/grooming/MgRub.h"
#include "game/grooming/MgWashOff.h"
#include "game/grooming/MgWipe.h"
#include "platform/FakeServices.h"
#include "render/PangoTextEngine.h"
#include "render/Renderer.h"
#include "screens/OsvLoading.h"
#include "screens/OsvWin.h"
#include "screens/WinRoom.h"
#include "support/Screenshots.h"

namespace {

rt::Point centreOf(const rt::DisplayObject& d) {
    rt::Rect b = d.getBounds(nullptr);
    return {std::floor(b.x + b.width / 2), std::floor(b.y + b.height / 2)};
}

// Whether an object of that code class is on the display list.
bool onStage(const rt::DisplayObjectContainer& c, const std::string& type) {
    for (const auto& child : c.children()) {
        // Only the matching object's own visible flag counts. The search goes down into hidden
        // containers as well, so a match inside one is still reported.
        if (child->typeName() == type && child->visible()) return true;
        if (auto* sub = dynamic_cast<const rt::DisplayObjectContainer*>(child.get()); sub && onStage(*sub, type))
            return true;
    }
    return false;
}

// Scene units to stage pixels: the 800 by 480 scene fills a stage of 1280 by 768, so (400, 200)
// becomes (640, 320).
rt::Point toStage(double x, double y) { return {std::floor(x * 1.6), std::floor(y * 1.6)}; }

// Steers the fox along free cells of a coarse grid, around the obstacles and the spook.
class EggPath {
public:
    // 80 by 40 cells of 10 units cover 800 by 400, the part of the scene above the toolbar.
    static constexpr int CELL = 10, W = 80, H = 40;

    // Marks a cell as blocked when its centre or one of twelve points on a circle of radius 34
    // around it touches the obstacles. The margin keeps the fox's body clear, not just its middle.
    // The grid is reset first, so it can be built again for another scene.
    void build(const rt::DisplayObject& obs) {
        blocked_.assign(W * H, false);
        for (int cy = 0; cy < H; ++cy)
            for (int cx = 0; cx < W; ++cx) {
                double x = cx * CELL + CELL / 2.0, y = cy * CELL + CELL / 2.0;
                // k = 0 tests the centre; 1 to 12 go round the rim in steps of 30 degrees. The
                // loop stops at the first touch, which spares the remaining hit tests.
                for (int k = 0; k <= 12 && !blocked_[idx(cx, cy)]; ++k) {
                    double a = k * 3.14159 / 6, r = k == 0 ? 0 : 34;
                    rt::Point s = toStage(x + std::cos(a) * r, y + std::sin(a) * r);
                    if (obs.hitTestPoint(s.x, s.y, true)) blocked_[idx(cx, cy)] = true;
                }
            }
    }

    // The next point to aim at on the way from `from` to `to`, keeping `avoidR` from `avoid`.
    rt::Point next(rt::Point from, rt::Point to, rt::Point avoid, double avoidR) const {
        // Steps from each cell to the target, filled by a breadth-first search that starts at the
        // target; -1 means not reached. Walking to ever smaller numbers then leads from any
        // reached cell to the target.
        std::vector<int> dist(W * H, -1);
        auto free = [&](int cx, int cy) {
            if (cx < 0 || cy < 0 || cx >= W || cy >= H || blocked_[idx(cx, cy)]) return false;
            return std::hypot(cx * CELL + 5 - avoid.x, cy * CELL + 5 - avoid.y) > avoidR;
        };
        int tx = std::clamp(int(to.x) / CELL, 0, W - 1), ty = std::clamp(int(to.y) / CELL, 0, H - 1);
        std::deque<int> q{idx(tx, ty)};
        // The target's cell is seeded without asking free(), so a target close to an obstacle or
        // to the avoided point can still be reached from its free neighbours.
        dist[idx(tx, ty)] = 0;
        while (!q.empty()) {
            int c = q.front();
            q.pop_front();
            int cx = c % W, cy = c / W;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
                int nx = cx + dx, ny = cy + dy;
                if (!free(nx, ny) || dist[idx(nx, ny)] >= 0) continue;
                dist[idx(nx, ny)] = dist[c] + 1;
                q.push_back(idx(nx, ny));
            }
        }
        int cx = std::clamp(int(from.x) / CELL, 0, W - 1), cy = std::clamp(int(from.y) / CELL, 0, H - 1);
        // The start cell was not reached, for example because it lies within avoidR of the avoided
        // point. Heading straight for the target keeps the fox moving.
        if (dist[idx(cx, cy)] < 0) return to;
        // Looks at most four cells ahead, so the aim stays near and follows the bends. On an open
        // field from (105, 105) to (305, 105) the walk goes from cell column 10 to 14 and returns
        // (145, 105).
        for (int step = 0; step < 4 && dist[idx(cx, cy)] > 0; ++step) {
            int best = idx(cx, cy);
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
                int nx = cx + dx, ny = cy + dy;
                if (nx < 0 || ny < 0 || nx >= W || ny >= H) continue;
                int d = dist[idx(nx, ny)];
                // Strictly smaller, so that among equally near neighbours the first in the list
                // wins and straight moves go before diagonal ones.
                if (d >= 0 && d < dist[best]) best = idx(nx, ny);
            }
            cx = best % W;
            cy = best / W;
        }
        return {cx * CELL + 5.0, cy * CELL + 5.0};
    }

private:
    static int idx(int cx, int cy) { return cy * W + cx; }
    std::vector<bool> blocked_;
};

// Drives the whole game from launch. A test calls playUntil, which repeats play; each play queues
// one tick's input, through work while a mini-game runs, and then ticks. What the bot meets on the
// way is collected in the public lists and flags for the test to check at the end.
class GroomingFlow : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        services->settings.TEST_UNLOCK_ALL_LEVELS = true;
    }

    // Launch, leave the menu for the game and wait on level selection.
    void toLevelSelect() {
        start();
        ASSERT_GT(tickUntilFrame2(), 0u);
        ticks(2);
        ASSERT_NE(Main::INS, nullptr);
        Main::INS->toGame();
        ticks(3);
        ASSERT_NE(Game::INS, nullptr);
    }
    // Press and release at the centre of the topmost visible object of that path.
    bool tapPath(const std::string& path) {
        auto obj = backend::findByPath(runtime.stage(), path);
        // False means nothing was tapped. True only says that the tap is queued; its effect comes
        // with the next tick, so callers wait for the result separately.
        if (!obj || !obj->stage()) return false;
        tapAt(centreOf(*obj));
        return true;
    }
    void tapAt(rt::Point p) {
        runtime.queuePointerDown(p.x, p.y);
        runtime.queuePointerUp(p.x, p.y);
        held_ = false;
    }
    void holdAt(rt::Point p) {
        // The move goes first so that the press lands on the new point. Later calls only move,
        // which makes one long drag out of many ticks until letGo or tapAt ends it.
        runtime.queuePointerMove(p.x, p.y);
        if (!held_) runtime.queuePointerDown(p.x, p.y);
        held_ = true;
    }
    void letGo() {
        // Releases where the stage last had the pointer, so that letting go does not count as a
        // further move.
        if (held_) runtime.queuePointerUp(runtime.stage().mouseX(), runtime.stage().mouseY());
        held_ = false;
    }
    Groming& groming() { return Game::INS->groming(); }
    bool gromingShown() { return groming().stage() != nullptr; }

    // One tick of a player: works the running mini-game, or presses on through the screens.
    void play() {
        MiniGame* act = groming().actNow();
        if (!act) {
            // A finger still down from the finished mini-game would swallow the first press on the
            // screens that follow.
            letGo();
            // The ad break's stand-in interstitial first: a player closes it.
            if (tapPath("testAdCard.closeBtn")) {
            } else if (Game::INS->osvLoading().visible())
                tapPath("ldMc.plyBtn");
            else if (Game::INS->osvWin().currentFrame() != 1)
                tapPath("nxBtn");
            else
                tapPath("plyBtn");  // the win room's
            // Sampled on each tick the win screen is off frame 1, so winFamilies gets many entries
            // for one win, not one per step.
            if (Game::INS->osvWin().currentFrame() != 1) {
                sawWin_ = true;
                auto family = Game::INS->osvWin().getChild<rt::MovieClip>("family");
                auto mom = family ? family->getChild<rt::MovieClip>("mom") : nullptr;
                if (mom) winFamilies.push_back(mom->currentFrame());
            }
            // The loading screen also comes up before the level begins; only one seen while the
            // grooming scene is on stage counts as lying between two steps.
            if (Game::INS->osvLoading().visible() && gromingShown()) sawLoading_ = true;
            // Forgets the last game, so that the next one to start is recorded even if it is of
            // the same kind.
            lastKind_ = -1;
        } else {
            // The first four steps have kinds 0 to 3 for each character; the fifth gives 4, 5 or 6
            // depending on who is groomed.
            int kind = Groming::kindOf(groming().numActNow(), groming().character());
            if (kind != lastKind_) {
                kinds.push_back(kind);
                auto vid = Game::INS->hint().mc()->getChild<rt::MovieClip>("vid");
                // A missing clip is stored as 0 instead of being skipped, so that entry i of
                // hintFrames and hintPets belongs to entry i of kinds.
                hintFrames.push_back(vid ? vid->currentFrame() : 0);
                auto anm = vid ? vid->getChild<rt::MovieClip>("anm") : nullptr;
                auto pet = anm ? anm->getChild<rt::MovieClip>("pet") : nullptr;
                hintPets.push_back(pet ? pet->currentFrame() : 0);
                lastKind_ = kind;
                // The shot waits until the game has run for a few ticks. The countdown below
                // already includes the current tick, so 6 means the end of the sixth.
                if (snapshots) pendingShot_ = kind == 4 ? 6 : 24;
            }
            work(*act);
        }
        runtime.tick();
        if (std::getenv("GROOM_TRACE") && runtime.tickCount() % 300 == 0) {
            auto& w = Game::INS->osvWin();
            auto& l = Game::INS->osvLoading();
            std::cerr << "t" << runtime.tickCount() << " step " << groming().numActNow() << " act "
                      << (groming().actNow() != nullptr) << " win " << w.currentFrame() << (w.isPlaying() ? "p" : "s")
                      << " load vis " << l.visible() << " frame " << l.currentFrame() << " shown " << gromingShown()
                      << " level " << Game::INS->level() << "\n";
        }
        if (pendingShot_ > 0 && --pendingShot_ == 0) shoot();
    }

    // Picks the input by the type of the running game. Foaming, washing off and avoiding hold the
    // finger down, the mice are tapped, and the others need only a moving pointer. It may queue
    // nothing, for instance when all pieces are done.
    void work(MiniGame& act) {
        auto& g = groming();
        // Deep: the fox and the spook join the cubs' layer once the family is sorted by depth.
        auto scene = [&](const char* n) { return std::dynamic_pointer_cast<rt::MovieClip>(backend::findByPath(g, n)); };
        auto pieces = [&](const char* n) { return groom::takePieces(g.getChild<rt::DisplayObjectContainer>(n).get()); };
        if (auto* foam = dynamic_cast<MgFoam*>(&act)) {
            // Once empty, the sponge stays at the bucket until nearly full; without this memory
            // the bot would run back after a single foam. It stops one short of the maximum
            // because a full sponge swings between the two values.
            if (foam->spngFoam() == 0) refill_ = true;
            if (foam->spngFoam() >= MgFoam::_spngFoamMax - 1) refill_ = false;
            if (refill_) return holdAt(centreOf(*scene("bucket")));
            for (auto& p : pieces("contFoam"))
                if (p->currentFrame() > 1) return holdAt(centreOf(*p));
        } else if (dynamic_cast<MgRub*>(&act)) {
            for (auto& s : pieces("contRub"))
                if (s->currentFrame() < s->totalFrames())
                    return runtime.queuePointerMove(centreOf(*s->getChildByName("hit")).x,
                                                    centreOf(*s->getChildByName("hit")).y);
        } else if (dynamic_cast<MgWashOff*>(&act)) {
            // One point will do, as the pot slides by itself and only needs the finger to stay
            // down.
            holdAt({640, 320});
        } else if (dynamic_cast<MgWipe*>(&act)) {
            for (auto& p : pieces("contWet"))
                if (p->currentFrame() < p->totalFrames())
                    return runtime.queuePointerMove(centreOf(*p).x, centreOf(*p).y);
        } else if (auto* mice = dynamic_cast<MgMice*>(&act)) {
            if (!mice->mice().empty()) tapAt(centreOf(*mice->mice().front().clip));
        } else if (auto* claw = dynamic_cast<MgClaw*>(&act)) {
            if (claw->current())
                if (auto reg = groom::clip(*claw->current(), "reg"))
                    runtime.queuePointerMove(centreOf(*reg->getChildByName("hit")).x,
                                             centreOf(*reg->getChildByName("hit")).y);
        } else if (dynamic_cast<MgAvoid*>(&act)) {
            auto fox = scene("fox"), egg = scene("egg"), spook = scene("spook");
            // Building the grid takes thousands of hit tests, so it is done on the first tick of
            // this game and kept. play sets lastKind_ before calling here, so the comparison sees
            // the current kind.
            if (lastKind_ != pathFor_) {
                path_.build(*scene("obs"));
                pathFor_ = lastKind_;
            }
            rt::Point f{fox->x(), fox->y()}, e{egg->x(), egg->y()};
            double d = std::hypot(e.x - f.x, e.y - f.y);
            rt::Point aim;
            if (d < 60) {
                // Close to the egg, aims 30 units beyond it on the same line so that the fox runs
                // through it instead of slowing short: fox at (100, 100) and egg at (140, 100)
                // give (170, 100). The lower limit of 1 avoids dividing by zero when both are at
                // one point.
                aim = {e.x + (e.x - f.x) / std::max(d, 1.0) * 30, e.y + (e.y - f.y) / std::max(d, 1.0) * 30};
            } else {
                aim = path_.next(f, e, {spook->x(), spook->y()}, 80);
            }
            // Aiming beyond the egg can leave the scene; the clamp keeps the finger on the stage.
            aim.x = std::clamp(aim.x, 0.0, 799.0);
            aim.y = std::clamp(aim.y, 0.0, 479.0);
            holdAt(toStage(aim.x, aim.y));
        }
    }

    void shoot() {
        const std::filesystem::path& dir = testsupport::shotFolder();
        render::PangoTextEngine::measureWith();  // as the desktop measures what it draws
        render::Renderer r(1280, 768);
        r.render(runtime.stage());
        // A shot is only scheduled right after a kind has been recorded, so the list is not empty
        // here. File names count from one: kind 0 with character 1 gives play1-char1.png.
        int kind = kinds.back();
        r.writePng(
            (dir / ("play" + std::to_string(kind + 1) + "-char" + std::to_string(groming().character()) + ".png"))
                .string());
    }

    // Plays until the condition holds; false when it never did within max ticks.
    template <class F>
    bool playUntil(F done, int max) {
        // The condition is asked before each tick and once more after the last. It may act as well
        // as ask: the tests pass tapPath here, which taps as soon as the button exists and so ends
        // the wait.
        for (int i = 0; i < max; ++i) {
            if (done()) return true;
            play();
        }
        return done();
    }

    std::string storedLevelMax() {
        auto v = platform::fakeStore(*services).get("Purrwick", "levelMax");
        return v && v->is_string() ? v->get<std::string>() : "";
    }

    std::vector<int> kinds, hintFrames, hintPets, winFamilies;  // winFamilies: the frame of the win screen's mother
    bool snapshots = false;
    bool sawWin_ = false, sawLoading_ = false;

private:
    bool held_ = false, refill_ = false;
    // -1 stands for no running game and -2 for no grid yet. They differ from each other and from
    // all kinds, so the first comparison with either one fails as intended.
    int lastKind_ = -1, pathFor_ = -2, pendingShot_ = 0;
    EggPath path_;
};

TEST_F(GroomingFlow, Level7FiveStepsThroughWinAndLoadingScreensThenLevel8) {
    // A player who has just unlocked level 7 (with every level unlocked nothing below 21 is saved).
    services->settings.TEST_UNLOCK_ALL_LEVELS = false;
    // Stored before the launch, so that the game finds it when it starts up.
    platform::fakeStore(*services).set("Purrwick", "levelMax", "7");
    toLevelSelect();
    if (std::getenv("GROOM_DUMP")) backend::dumpTree(runtime.stage(), std::cerr);
    snapshots = true;
    ASSERT_TRUE(playUntil([&] { return tapPath("b7") || gromingShown(); }, 200));
    ASSERT_TRUE(playUntil([&] { return gromingShown(); }, 400)) << "level 7 never started";
    EXPECT_EQ(Game::INS->level(), 7);
    // The toolbar is the grooming one on its second frame, just under the scene.
    auto& gui = groming().gui();
    EXPECT_TRUE(gui.stage() != nullptr);
    EXPECT_EQ(gui.currentFrame(), 2);
    EXPECT_DOUBLE_EQ(gui.y(), 396);
    // The counter is static and may carry over from earlier tests, so only its growth is compared.
    const int counter0 = OsvLoading::_admobCounter;
    ASSERT_TRUE(playUntil([&] { return !gromingShown() && Game::INS->level() == 8; }, 40000))
        << "steps done: " << groming().numActNow() << ", kinds seen: " << kinds.size();
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 4}));
    // The hint shows frame 6 for kind 0 and one more for each further kind, so the fifth step's
    // kind 4 gives 10.
    EXPECT_EQ(hintFrames, (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_TRUE(sawWin_);
    EXPECT_TRUE(sawLoading_);
    EXPECT_EQ(OsvLoading::_admobCounter - counter0, 5);  // one occasion per step
    EXPECT_EQ(groming().numActNow(), 0);
    EXPECT_EQ(Game::INS->levelMax(), 8);
    EXPECT_EQ(storedLevelMax(), "8");
}

TEST_F(GroomingFlow, Level14GroomsThePuppyAndTrimsHerClawsLast) {
    toLevelSelect();
    snapshots = true;
    ASSERT_TRUE(playUntil([&] { return tapPath("b14") || gromingShown(); }, 200));
    ASSERT_TRUE(playUntil([&] { return gromingShown(); }, 400));
    ASSERT_TRUE(playUntil([&] { return !gromingShown() && Game::INS->level() == 15; }, 40000))
        << "steps done: " << groming().numActNow();
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 5}));
    EXPECT_EQ(hintFrames, (std::vector<int>{6, 7, 8, 9, 11}));
    EXPECT_EQ(hintPets, (std::vector<int>{2, 2, 2, 2, 2}));
    // all_of is true for an empty list, so the list must first be shown to hold something.
    ASSERT_FALSE(winFamilies.empty());
    EXPECT_TRUE(std::all_of(winFamilies.begin(), winFamilies.end(), [](int f) { return f == 3; }))
        << "every step's win shows the puppies";
}

TEST_F(GroomingFlow, Level21CompletedEndsInTheWinRoomThenLevelSelectWithLevel1) {
    services->settings.classic = true;  // Replay leaves for level selection, as first designed
    toLevelSelect();
    snapshots = true;
    ASSERT_TRUE(playUntil([&] { return tapPath("b21") || gromingShown(); }, 200));
    ASSERT_TRUE(playUntil([&] { return gromingShown(); }, 400));
    EXPECT_EQ(groming().character(), 3);
    bool sawWinRoom = false;
    ASSERT_TRUE(playUntil(
        [&] {
            // Noted on the way, because the win room may be gone by the time the loading screen
            // reaches frame 2. The condition runs before each tick, so a short appearance is still
            // seen.
            if (onStage(runtime.stage(), "WinRoom")) sawWinRoom = true;
            return sawWinRoom && Game::INS->osvLoading().visible() && Game::INS->osvLoading().currentFrame() == 2;
        },
        60000))
        << "steps done: " << groming().numActNow() << ", kinds: " << kinds.size();
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 6}));
    EXPECT_EQ(hintFrames, (std::vector<int>{6, 7, 8, 9, 12}));
    EXPECT_EQ(Game::INS->level(), 1);
    // The current level wraps round to 1, while the highest one reached stays at 21.
    EXPECT_EQ(Game::INS->levelMax(), 21);
    EXPECT_EQ(storedLevelMax(), "21");
}

TEST_F(GroomingFlow, LeavingDuringTheThirdStepStartsAgainAtFoaming) {
    toLevelSelect();
    ASSERT_TRUE(playUntil([&] { return tapPath("b14") || gromingShown(); }, 200));
    ASSERT_TRUE(playUntil([&] { return gromingShown(); }, 400));
    ASSERT_TRUE(playUntil([&] { return groming().numActNow() == 2 && groming().actNow(); }, 20000));
    ASSERT_NE(dynamic_cast<MgWashOff*>(groming().actNow()), nullptr);
    // The level button of the grooming toolbar.
    auto btnRes = groming().gui().getChildByName("btnRes");
    ASSERT_NE(btnRes, nullptr);
    // A tap alone only shakes the button; a one-second hold, with its ring filling, leaves.
    tapAt(centreOf(*btnRes));
    ticks(40);
    ASSERT_TRUE(gromingShown());
    EXPECT_FALSE(groming().gui().getChildByName("holdRing"));
    holdAt(centreOf(*btnRes));
    ticks(15);
    // Held by its own pointer, so that its missing parent can still be checked after the toolbar
    // has dropped it.
    auto ring = groming().gui().getChildByName("holdRing");
    ASSERT_TRUE(ring);
    EXPECT_TRUE(gromingShown());
    // 15 + 16 = 31 ticks of holding, enough for the full second; the first 15 alone must not leave
    // yet.
    ticks(16);
    letGo();
    ticks(3);
    EXPECT_FALSE(ring->parent());
    EXPECT_FALSE(gromingShown());
    EXPECT_EQ(groming().numActNow(), 0);
    EXPECT_EQ(groming().actNow(), nullptr);
    // Leaving parks the scene on its last frame; the checks at the end show that a new start
    // brings it back to frame 1 with foaming.
    EXPECT_EQ(groming().currentFrame(), groming().totalFrames());
    ASSERT_TRUE(playUntil([&] { return tapPath("b14") || gromingShown(); }, 200));
    ASSERT_TRUE(playUntil([&] { return gromingShown() && groming().actNow(); }, 400));
    EXPECT_NE(dynamic_cast<MgFoam*>(groming().actNow()), nullptr);
    EXPECT_EQ(groming().currentFrame(), 1);
}

TEST_F(GroomingFlow, ClassicLevelButtonLeavesOnATap) {
    services->settings.classic = true;
    toLevelSelect();
    ASSERT_TRUE(playUntil([&] { return tapPath("b7") || gromingShown(); }, 200));
    ASSERT_TRUE(playUntil([&] { return gromingShown() && groming().actNow(); }, 400));
    tapAt(centreOf(*groming().gui().getChildByName("btnRes")));
    ticks(3);
    EXPECT_FALSE(gromingShown());
}

}  // namespace

namespace {

TEST_F(GroomingFlow, WhilePausedTheMiceStandStillButATapStillStunsOne) {
    toLevelSelect();
    ASSERT_TRUE(playUntil([&] { return tapPath("b7") || gromingShown(); }, 200));
    ASSERT_TRUE(playUntil([&] { return gromingShown(); }, 400));
    // Jumps straight to the fifth step, which for character 1 is the mice game, without playing
    // the four before it.
    groming().setNumActNow(4);
    groming().startNew(1);
    auto& mice = *dynamic_cast<MgMice*>(groming().actNow());
    // The grooming toolbar's pause switch opens the pause overlay.
    auto btnPas = groming().gui().getChild<rt::MovieClip>("btnPas");
    tapAt(centreOf(*btnPas));
    ticks(2);
    ASSERT_TRUE(Game::INS->pause());
    auto mouse = mice.mice().front().clip;
    const double x = mouse->x(), y = mouse->y();
    // Exact comparison is right here: a paused mouse is not moved at all, so no rounding can creep
    // in.
    ticks(5);
    EXPECT_EQ(mouse->x(), x);
    EXPECT_EQ(mouse->y(), y);
    // The overlay lies over the scene, yet the stage still hears the tap.
    runtime.queuePointerDown(centreOf(*mouse).x, centreOf(*mouse).y);
    runtime.queuePointerUp(centreOf(*mouse).x, centreOf(*mouse).y);
    ticks(3);
    EXPECT_EQ(mouse->currentFrame(), 36);  // no daze wears off while paused
    // The level button, held, leaves; the pause switch shows "running" again for next time.
    holdAt(centreOf(*groming().gui().getChildByName("btnRes")));
    // The hold is timed even while the game is paused, so 32 ticks are enough to leave.
    ticks(32);
    letGo();
    ticks(2);
    EXPECT_FALSE(gromingShown());
    EXPECT_EQ(btnPas->currentFrame(), 2);
    EXPECT_EQ(groming().numActNow(), 0);
}

}  // namespace
