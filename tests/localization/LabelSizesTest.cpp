// Every label that the game writes, laid out in every language on the screen where it shows, with
// real fonts: the type a player sees must never be drawn below MIN_STAGE_PX stage pixels. The
// app is played through the screens that carry labels; at each stop all three string sets take
// each language in turn and every field that a text service has written is measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "LocTestSupport.h"
#include "localization/LocPWK.h"
#include "localization/LocTAVIMO.h"
#include "localization/LocalizationGAMETITLE.h"
#include "localization/McComboBox.h"
#include "render/PangoTextEngine.h"
#include "app/LeaveUi.h"
#include "platform/FakeHttpClient.h"
#include "platform/Images.h"
#include "promo/MoreGamesApp.h"
#include "render/Renderer.h"
#include "screens/ScreensFixture.h"

namespace {

constexpr double MIN_STAGE_PX = 12;

struct Measure {
    std::string stop;      // where in the game the label was measured
    std::string language;  // file suffix of the language row
    std::string label;     // the field's path of instance names
    std::string text;      // as drawn
    double px = 0;         // type size in stage pixels
    rt::Rect bounds;       // on the stage
};

std::string pathOf(const rt::DisplayObject& o) {
    std::string path;
    for (const rt::DisplayObject* p = &o; p && p->parent(); p = p->parent())
        path = p->name().empty() ? path : p->name() + (path.empty() ? "" : "." + path);
    return path;
}

// Type size on the stage: the font size times the field's vertical scale to the stage.
double stagePx(const rt::TextField& tf) {
    const rt::Matrix m = tf.concatenatedMatrix();
    return tf.getTextFormat().size.value_or(0) * std::hypot(m.c, m.d);
}

std::string join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += "\n  " + s;
    return out;
}

std::string oneLine(std::string s) {
    std::replace(s.begin(), s.end(), '\n', '|');
    return s;
}

class LabelSizesTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        render::PangoTextEngine::measureWith();
        if (const char* dir = std::getenv("PURRWICK_LABEL_SHOTS"); dir && *dir) shots = dir;
    }

    [[nodiscard]] std::vector<LocalizationBase*> sets() const {
        std::vector<LocalizationBase*> out{&LocPWK::INS(), &LocTAVIMO::INS()};
        if (LocalizationGAMETITLE::instance()) out.push_back(LocalizationGAMETITLE::instance());
        return out;
    }

    [[nodiscard]] bool written(const rt::TextField& tf) const {
        const auto ptr = std::const_pointer_cast<rt::TextField>(
            std::static_pointer_cast<const rt::TextField>(tf.shared_from_this()));
        for (const LocalizationBase* set : sets())
            if (LocalizationTestAccess::keyed(*set, ptr) || LocalizationTestAccess::freeText(*set, ptr)) return true;
        return false;
    }

    void collect(const rt::DisplayObject& o, const std::string& stop, const std::string& language) {
        if (!o.visible() || o.alpha() <= 0) return;  // a hidden label is read where it shows
        if (const auto* tf = dynamic_cast<const rt::TextField*>(&o)) {
            if (written(*tf))
                measures.push_back({stop, language, pathOf(*tf), tf->text(), stagePx(*tf), tf->getBounds(nullptr)});
            return;
        }
        if (const auto* c = dynamic_cast<const rt::DisplayObjectContainer*>(&o))
            for (const auto& child : c->children()) collect(*child, stop, language);
    }

    // Every language in turn on every string set, each measured where the game shows it now.
    void measureEveryLanguage(const std::string& stop) {
        const auto all = sets();
        const std::size_t rows = all.front()->languages().size();
        for (std::size_t i = 0; i < rows; ++i) {
            for (LocalizationBase* set : all) LocalizationTestAccess::changeLang(*set, set->languages()[i]);
            const std::string language = LOC_LANGUAGE_TABLE[i].suffix;
            const std::size_t before = measures.size();
            collect(runtime.stage(), stop, language);
            EXPECT_GT(measures.size(), before) << stop << " " << language << ": no label on the stage";
            if (!shots.empty()) {
                std::filesystem::create_directories(shots);
                render::Renderer renderer(rt::Stage::WIDTH, rt::Stage::HEIGHT);
                renderer.render(runtime.stage());
                (void)renderer.writePng((std::filesystem::path(shots) / (stop + "-" + language + ".png")).string());
            }
        }
        for (LocalizationBase* set : all) LocalizationTestAccess::changeLang(*set, set->languages().front());
    }

    // The smallest type of each language, and the tightest labels, each label (field and text)
    // once, at its smallest; fails for every label drawn below the readable size.
    void report() {
        std::map<std::string, double> smallestPerLanguage;
        for (const auto& m : measures) {
            auto [it, fresh] = smallestPerLanguage.try_emplace(m.language, m.px);
            if (!fresh) it->second = std::min(it->second, m.px);
        }
        std::vector<Measure> tightest;
        for (const auto& m : measures) {
            auto same = std::find_if(tightest.begin(), tightest.end(),
                                     [&](const Measure& t) { return t.label == m.label && t.text == m.text; });
            if (same == tightest.end())
                tightest.push_back(m);
            else if (m.px < same->px)
                *same = m;
        }
        std::stable_sort(tightest.begin(), tightest.end(), [](const Measure& a, const Measure& b) { return a.px < b.px; });
        std::ostringstream report;
        report << std::fixed << std::setprecision(1) << "smallest type per language (stage px):";
        for (const auto& row : LOC_LANGUAGE_TABLE) report << " " << row.suffix << " " << smallestPerLanguage[row.suffix];
        report << "\ntightest labels:\n";
        const std::size_t shown = std::getenv("PURRWICK_LABEL_LIST") ? tightest.size() : std::min<std::size_t>(10, tightest.size());
        for (std::size_t i = 0; i < shown; ++i) {
            const auto& m = tightest[i];
            report << "  " << m.px << " px  " << m.language << "  " << m.stop << "  " << m.label << "  \""
                   << oneLine(m.text) << "\"  at " << m.bounds.x << "," << m.bounds.y << "," << m.bounds.width << ","
                   << m.bounds.height << "\n";
        }
        std::cout << report.str();

        std::vector<std::string> tooSmall;
        for (const auto& m : tightest)
            if (m.px < MIN_STAGE_PX)
                tooSmall.push_back(m.language + " " + m.stop + " " + m.label + " \"" + oneLine(m.text) + "\" " +
                                   std::to_string(m.px) + " px");
        EXPECT_TRUE(tooSmall.empty()) << tooSmall.size() << " labels below " << MIN_STAGE_PX << " stage px:" << join(tooSmall);
    }

    std::vector<Measure> measures;
    std::string shots;
};

TEST_F(LabelSizesTest, NoLabelOfAnyScreenIsDrawnBelowTheReadableSizeInAnyLanguage) {
    // The promotion service has a strip of games, which the leave panel shows.
    const std::string promo = "http://127.0.0.1:47100/promo/";
    nlohmann::json strip = nlohmann::json::array();
    for (int id = 10; id < 13; ++id)
        strip.push_back({{"game_id", std::to_string(id)},
                         {"campaign_id", std::to_string(100 + id)},
                         {"icon", "icon_" + std::to_string(id) + ".png"},
                         {"market_url", "https://store.test/g" + std::to_string(id)},
                         {"name", "Game " + std::to_string(id)}});
    auto& http = platform::fakeHttp(*services);
    http.respond(promo + "index.php?r=getAuth/index*",
                 nlohmann::json{{"success", true},
                                {"master_id", 77},
                                {"banners", {{"total", 3}, {"games", strip}}},
                                {"moreapps", {{"total", 0}, {"games", nlohmann::json::array()}}},
                                {"banner_version", 2},
                                {"image_h", "bg_h.jpg"},
                                {"image_v", "bg_v.jpg"}}
                     .dump());
    http.respond(promo + "index.php?r=campaign/view&*", nlohmann::json{{"total", 3}, {"games", strip}}.dump());
    const platform::Image icon{16, 16, std::vector<std::uint32_t>(256, 0xFFFF8800u)};
    const auto png = platform::encodePng(icon);
    http.respond(promo + "images/uploads/*", std::string(png->begin(), png->end()));

    // The preloader's labels stand on the stage until the menu comes.
    root = std::make_shared<AppRoot>();
    runtime.stage().addChild(root);
    ticks(3);
    measureEveryLanguage("preloader");

    ASSERT_TRUE(tickUntil([this] { return menu() != nullptr; }, 2000)) << "the main menu never showed";
    ticks(2);
    // The pointer rests on the picker: its grid of every language opens.
    auto picker = LocPWK::INS().mcComboBox();
    ASSERT_TRUE(picker);
    const rt::Rect pb = picker->getBounds(nullptr);
    runtime.queuePointerMove(pb.x + pb.width / 2, pb.y + pb.height / 2);
    ticks(4);
    ASSERT_TRUE(picker->selectPopUp()->visible());
    measureEveryLanguage("menu");
    runtime.queuePointerMove(2, 2);
    ticks(4);

    // The back key asks whether to leave; going to the background offers to resume. The panel's
    // first showing fetches the strip of games that its next showing carries.
    auto leave = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(root->leaveui->getChildByName("leave_ui"));
    ASSERT_TRUE(leave);
    for (int showing = 1; showing <= 2; ++showing) {
        runtime.queueKeyDown(rt::Keys::BACK);
        runtime.queueKeyUp(rt::Keys::BACK);
        ticks(showing == 1 ? 10 : 6);
        if (showing == 2) measureEveryLanguage("leave");
        tap(*leave->getChildByName("leaveui_no"));
        ticks(3);
    }
    runtime.queueDeactivate();
    ticks(3);
    measureEveryLanguage("resume");
    runtime.queueActivate();
    ticks(3);
    auto resume = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(root->leaveui->getChildByName("resume_ui"));
    ASSERT_TRUE(resume);
    tap(*resume->getChildByName("leaveui_yes"));
    ticks(3);

    // Play shows an interstitial behind the loading cover.
    tap(*child(*menu(), "plyBtn"));
    ticks(2);
    measureEveryLanguage("adCover");
    while (closeAdCard()) ticks(2);
    ASSERT_TRUE(tickUntil([this] { return game() != nullptr; }, 600));
    // Measured once the cover is gone and the buttons take presses.
    ASSERT_TRUE(tickUntil([&] { return takesPointer(*child(*osvLoading(), "b1")); }, 200));
    measureEveryLanguage("levelSelect");
    tap(*child(*osvLoading(), "b1"));
    ASSERT_TRUE(tickUntil([this] { return !osvLoading()->visible(); }, 120));
    measureEveryLanguage("level");

    // The final room, as the controller shows it after the last level, its buttons in.
    auto room = std::make_shared<WinRoom>();
    game()->addChild(room);
    room->gotoAndStop(10);
    measureEveryLanguage("winRoom");
    game()->removeChild(room);

    // The win screen where it waits for Next, and the game-over screen while it shows.
    auto win = std::make_shared<OsvWin>();
    game()->addChild(win);
    win->gotoAndStop(16);
    measureEveryLanguage("win");
    game()->removeChild(win);
    auto fail = std::make_shared<OsvFaild>();
    game()->addChild(fail);
    fail->gotoAndStop(40);
    measureEveryLanguage("fail");
    game()->removeChild(fail);

    report();
}

TEST_F(LabelSizesTest, TheMoreGamesListIsReadableInEveryLanguage) {
    platform::fakeHttp(*services).respond("http://icons.test/*", "", 404);
    MoreGamesApp app("5f0c2a9e7d41b38c6a2e90f14d7b3c58", [](const GameInfo&) {});
    nlohmann::json games = nlohmann::json::array();
    for (int id = 1; id <= 3; ++id)
        games.push_back({{"campaign_id", 1},
                         {"id_game", std::to_string(id)},
                         {"title", "Game " + std::to_string(id)},
                         {"icon_url", "http://icons.test/" + std::to_string(id) + ".png"},
                         {"icon_last_update", "2"},
                         {"market_url", "https://store.test/" + std::to_string(id)},
                         {"featured", id == 1 ? 1 : 0},
                         {"priority", 1}});
    app.newGamesListFromServer({{"total", games.size()}, {"games", games}});
    auto root = std::make_shared<rt::Sprite>();
    runtime.stage().addChild(root);
    app.show(root);
    ticks(30);
    measureEveryLanguage("moreGames");
    report();
}

}  // namespace
