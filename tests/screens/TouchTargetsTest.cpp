// Every object a child presses, on each screen where it shows: a finger-sized square around it
// reaches it and nothing else (a neighbour's grown area would steal the presses).
#include <algorithm>
#include <cmath>
#include <sstream>

#include "ScreensFixture.h"
#include "childfirst/ChildFirst.h"
#include "game/Gui.h"
#include "game/grooming/Groming.h"
#include "game/grooming/GuiGroom.h"
#include "support/FindNamed.h"

namespace {

constexpr double FINGER = childfirst::MIN_TOUCH_PX;

using testsupport::named;
using testsupport::within;

class TouchTargetsTest : public ScreensFixture {
protected:
    // How far presses reach the object each way: the unbroken runs of points that reach it along
    // the lines through the centre of its box (kept on the stage).
    struct Reach {
        double across = 0, down = 0;
        [[nodiscard]] double side() const { return std::min(across, down); }
    };
    Reach reach(rt::DisplayObject& o) const {
        const rt::Rect b = o.getBounds(nullptr);
        const double x0 = std::max(0.0, b.x), y0 = std::max(0.0, b.y);
        const double x1 = std::min<double>(rt::Stage::WIDTH - 1, b.x + b.width);
        const double y1 = std::min<double>(rt::Stage::HEIGHT - 1, b.y + b.height);
        const double cx = std::floor((x0 + x1) / 2), cy = std::floor((y0 + y1) / 2);
        auto hits = [&](double x, double y) { return within(runtime.pointerTarget(x, y), o); };
        Reach out;
        if (!hits(cx, cy)) return out;
        auto run = [&](double dx, double dy) {
            double n = 0;
            for (double x = cx + dx, y = cy + dy; hits(x, y) && n < 2000; x += dx, y += dy) ++n;
            return n;
        };
        out.across = 1 + run(-1, 0) + run(1, 0);
        out.down = 1 + run(0, -1) + run(0, 1);
        return out;
    }

    // Each named object shows and takes a finger-sized square of presses; the failures, listed.
    void check(const std::string& stop, std::initializer_list<const char*> names, double min = FINGER - 2) {
        for (const char* n : names) {
            auto* o = named(runtime.stage(), n);
            if (!o) {
                ADD_FAILURE() << stop << ": no " << n << " on the stage";
                continue;
            }
            const Reach r = reach(*o);
            sides[stop + " " + n] = r.side();
            EXPECT_GE(r.side(), min) << stop << " " << n << ": presses reach it " << r.across << " px across and "
                                     << r.down << " px down";
        }
    }

    // The grooming game's toolbar and scene on the stage, as the game shows them.
    std::shared_ptr<Groming> groomingOnStage() {
        auto groming = std::make_shared<Groming>();
        game()->addChild(groming);
        game()->addChild(groming->gui().shared_from_this());
        groming->setNumActNow(1);
        groming->startNew(0);
        ticks(3);
        return groming;
    }

    std::map<std::string, double> sides;
};

TEST_F(TouchTargetsTest, EveryTouchableOfTheMainScreensTakesAFingerSizedPress) {
    withoutAds();
    bootToMenu();
    check("menu", {"plyBtn", "btnMus", "btnSfx", "mcComboBox", "btnMainPrivacy"});
    // The open list of languages: every row, the first and last ones at the grid's rims too.
    tap(*child(*menu(), "mcComboBox"));
    ticks(4);
    auto* picker = child(*menu(), "mcComboBox");
    ASSERT_TRUE(picker && picker->currentFrame() == 2) << "the list never opened";
    check("languages", {"btn_cs", "btn_hi", "btn_de", "btn_ja", "btn_en_uk", "btn_en_us", "btn_ar"});
    tapAt(1200, 400);
    ticks(4);

    tap(*child(*menu(), "plyBtn"));
    ASSERT_TRUE(tickUntil([this] { return game() != nullptr; }, 600));
    ASSERT_TRUE(tickUntil([&] { return takesPointer(*child(*osvLoading(), "b1")); }, 200));
    check("levelSelect", {"b1", "b7", "b8", "b21", "btnLogo", "btnMg", "btnMainPrivacy"});

    tap(*child(*osvLoading(), "b1"));
    ASSERT_TRUE(tickUntil([this] { return !osvLoading()->visible(); }, 120));
    check("nursery", {"btnRes", "btnPas", "btnMus", "btnSfx", "btnMg", "btn"});
    // The logo opens what MORE GAMES opens: a press on it is taken by MORE GAMES.
    auto* logo = named(game()->gui(), "btnLogo");
    ASSERT_TRUE(logo);
    const rt::Rect lb = logo->getBounds(nullptr);
    EXPECT_TRUE(within(runtime.pointerTarget(lb.x + lb.width / 2, lb.y + lb.height / 2), *named(game()->gui(), "btnMg")));

    game()->removeChild(game()->gui().shared_from_this());
    auto groming = groomingOnStage();
    check("grooming", {"btnRes", "btnPas", "btnMus", "btnSfx", "btnMg"});
    game()->removeChild(groming->gui().shared_from_this());
    game()->removeChild(groming);

    auto win = std::make_shared<OsvWin>();
    game()->addChild(win);
    win->gotoAndStop(16);
    check("win", {"nxBtn", "mgBtn"});
    game()->removeChild(win);

    std::ostringstream report;
    for (const auto& [k, v] : sides) report << "  " << k << " " << v << "\n";
    std::cout << "finger squares (stage px):\n" << report.str();
}

TEST_F(TouchTargetsTest, TheClassicToolbarKeepsItsOwnSizes) {
    services->settings.classic = true;
    withoutAds();
    bootToMenu();
    tap(*child(*menu(), "plyBtn"));
    ASSERT_TRUE(tickUntil([this] { return game() != nullptr; }, 600));
    ASSERT_TRUE(tickUntil([&] { return takesPointer(*child(*osvLoading(), "b1")); }, 200));
    tap(*child(*osvLoading(), "b1"));
    ASSERT_TRUE(tickUntil([this] { return !osvLoading()->visible(); }, 120));
    for (const char* n : {"btnRes", "btnLogo", "btn"}) {
        auto* o = named(runtime.stage(), n);
        ASSERT_TRUE(o) << n;
        EXPECT_LT(reach(*o).side(), FINGER - 2) << n << " takes presses only on its art";
    }
}

TEST_F(TouchTargetsTest, TheClassicListOfLanguagesKeepsItsCloseRows) {
    services->settings.classic = true;
    withoutAds();
    bootToMenu();
    tap(*child(*menu(), "mcComboBox"));
    ticks(4);
    for (const char* n : {"btn_de", "btn_ja"}) {
        auto* o = named(runtime.stage(), n);
        ASSERT_TRUE(o) << n;
        EXPECT_LT(reach(*o).side(), FINGER - 2) << n << " keeps its first height";
    }
}

}  // namespace

namespace {

// The fail screen's again arrow replays for a press anywhere in a finger-sized square around it.
TEST_F(TouchTargetsTest, TheAgainArrowTakesAFingerSizedPress) {
    withoutAds();
    services->settings.TEST_FAST_FAIL = true;
    bootToLevelSelect();
    tap(*child(*osvLoading(), "b1"));
    ASSERT_TRUE(tickUntil([this] { return !osvLoading()->visible(); }, 60));
    auto* fail = osvFaild();
    ASSERT_TRUE(tickUntil([fail] { return fail->currentFrame() >= OsvFaild::AGAIN_FRAME + 12; }, 600));
    const double half = FINGER / 2 - 1;
    const std::pair<double, double> offsets[] = {{-half, 0}, {half, 0}, {0, -half}, {0, half}, {half, half}};
    int losses = OsvFaild::loseNumber;
    for (const auto& [dx, dy] : offsets) {
        fail->gotoAndStop(OsvFaild::AGAIN_FRAME + 12);
        ASSERT_TRUE(fail->stage()) << "the fail screen is off the stage";
        const rt::Rect b = fail->getChildByName("again")->getBounds(nullptr);
        tapAt(b.x + b.width / 2 + dx, b.y + b.height / 2 + dy);
        EXPECT_EQ(OsvFaild::loseNumber, ++losses) << "a press " << dx << "," << dy << " from the arrow's centre";
    }
}

}  // namespace
