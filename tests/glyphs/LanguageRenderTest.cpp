// Every shipped text of the languages with their own scripts, written into a button the way the
// game writes its labels: the fonts must cover each glyph, each text must fit through the text
// service's shrinking, and a contact sheet per language shows the result for a human eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "art/Draw.h"
#include "localization/LocPWK.h"
#include "localization/LocTAVIMO.h"
#include "localization/LocalizationGAMETITLE.h"
#include "platform/FakeServices.h"
#include "render/PangoTextEngine.h"
#include "render/Renderer.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

namespace {

// Screens are laid out in 800 x 480 design units under a container scaled by 1.6. The button is
// built in design units inside such a container, so the service fits at the font sizes the game
// really uses and the sheet shows it at stage resolution (320 x 80).
constexpr double DESIGN_SCALE = 1.6;
constexpr double BUTTON_W = 200;
constexpr double BUTTON_H = 50;
constexpr double BUTTON_FONT = 22;
constexpr int MAX_LINES = 2;  // the most any keyed label of the game allows

constexpr int COLUMNS = 4;
constexpr int ROWS = 7;
constexpr double LABEL_H = 16;
constexpr double CELL_W = BUTTON_W * DESIGN_SCALE;
constexpr double ROW_PITCH = LABEL_H + BUTTON_H * DESIGN_SCALE + 8;

struct LanguageCase {
    const char* suffix;     // dictionary file suffix, names the sheets
    const char* savedCode;  // saved choice that selects the row
    const char* iconLabel;  // the row it must select
};

struct Entry {
    std::string text;
    std::string key;   // first key with this text
    std::string sets;  // every string set and extra key that shows it
    LocalizationBase* owner = nullptr;
};

int newlines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// The fitted text is the shipped one with some spaces turned into line breaks, nothing dropped.
bool onlyBrokenAtSpaces(const std::string& fitted, const std::string& source) {
    if (fitted.size() != source.size()) return false;
    for (std::size_t i = 0; i < fitted.size(); ++i)
        if (fitted[i] != source[i] && !(fitted[i] == '\n' && source[i] == ' ')) return false;
    return true;
}

std::string shortKey(const std::string& key) { return key.rfind("IDS_TR_", 0) == 0 ? key.substr(7) : key; }

std::filesystem::path sheetFolder() {
    const char* env = std::getenv("PURRWICK_CONTACT_SHEETS");
    return std::filesystem::absolute(env && *env ? std::filesystem::path(env)
                                                 : std::filesystem::path("contact-sheets"));
}

std::shared_ptr<rt::TextField> plainLabel(const std::string& text, double x, double y) {
    auto tf = std::make_shared<rt::TextField>();
    rt::TextFormat f;
    f.font = "Noto Sans";
    f.size = 11;
    f.color = 0x555555;
    tf->setDefaultTextFormat(f);
    tf->setBoxSize(CELL_W - 8, LABEL_H);
    tf->setText(text);
    tf->setPosition(x, y);
    return tf;
}

class LanguageRenderTest : public ::testing::TestWithParam<LanguageCase> {
protected:
    void SetUp() override { render::PangoTextEngine::measureWith(); }

    std::unique_ptr<platform::Services> services = platform::makeFakeServices();
    platform::ScopedServices scope{*services};
    rt::Runtime runtime;
};

TEST_P(LanguageRenderTest, EveryTextFitsAButtonWithKnownGlyphs) {
    const LanguageCase& c = GetParam();
    platform::fakeStore(*services).set("localization", "loc", std::string(c.savedCode));

    LocalizationGAMETITLE gameTitle;
    LocPWK& pwk = LocPWK::INS();
    LocTAVIMO& tav = LocTAVIMO::INS();
    // The singletons were made by an earlier language; they read the saved choice again.
    pwk.loadCookiesOrUseOSlangOrSetDefault();
    tav.loadCookiesOrUseOSlangOrSetDefault();
    for (const LocalizationBase* set : std::initializer_list<const LocalizationBase*>{&gameTitle, &pwk, &tav}) {
        ASSERT_NE(set->langNow(), nullptr);
        ASSERT_EQ(set->langNow()->iconLabel, c.iconLabel);
    }

    // Identical texts fit identically; each is written once and labelled with all its keys.
    std::vector<Entry> entries;
    const auto collect = [&](const char* setName, LocalizationBase& set, const auto& keys, LocalizationBase* owner) {
        for (const char* key : keys) {
            const std::string text = set.getTxt(key).value_or("");
            ASSERT_FALSE(text.empty()) << c.suffix << " " << setName << " " << key;
            auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.text == text; });
            if (it == entries.end()) {
                entries.push_back({text, key, setName, owner});
            } else if (it->key == key) {
                it->sets += std::string(" ") + setName;
            } else {
                it->sets += std::string(" ") + setName + ":" + shortKey(key);
            }
        }
    };
    collect("GT", gameTitle, LocalizationGAMETITLE::KEYS, &gameTitle);
    collect("PWK", pwk, LocPWK::KEYS, &pwk);
    collect("TAV", tav, LocTAVIMO::KEYS, &tav);

    const std::filesystem::path folder = sheetFolder() / c.suffix;
    std::filesystem::create_directories(folder);
    render::Renderer renderer(rt::Stage::WIDTH, rt::Stage::HEIGHT);
    render::PangoTextEngine& pango = render::PangoTextEngine::current();
    int smallest = 1000;
    std::string smallestKey;
    int pages = 0;

    for (std::size_t first = 0; first < entries.size(); first += COLUMNS * ROWS) {
        auto page = std::make_shared<rt::Sprite>();
        page->graphics().beginFill(0xFFFFFF);
        page->graphics().drawRect(0, 0, rt::Stage::WIDTH, rt::Stage::HEIGHT);
        page->graphics().endFill();
        runtime.stage().removeChildren();
        runtime.stage().addChild(page);

        const std::size_t last = std::min(entries.size(), first + COLUMNS * ROWS);
        for (std::size_t i = first; i < last; ++i) {
            const Entry& e = entries[i];
            const double x = static_cast<double>((i - first) % COLUMNS) * CELL_W;
            const double y = static_cast<double>((i - first) / COLUMNS) * ROW_PITCH;
            page->addChild(plainLabel(shortKey(e.key) + "  [" + e.sets + "]", x + 4, y));

            auto frame = std::make_shared<rt::Shape>();
            frame->graphics().lineStyle(1, 0xB0B0B0);
            frame->graphics().beginFill(art::color::cream);
            frame->graphics().drawRect(x + 1, y + LABEL_H, CELL_W - 2, BUTTON_H * DESIGN_SCALE);
            frame->graphics().endFill();
            page->addChild(frame);

            auto button = std::make_shared<rt::Sprite>();
            button->setPosition(x, y + LABEL_H);
            button->setScaleX(DESIGN_SCALE);
            button->setScaleY(DESIGN_SCALE);
            auto tf = std::dynamic_pointer_cast<rt::TextField>(
                art::label(BUTTON_W, BUTTON_H, BUTTON_FONT, art::color::cocoa)());
            ASSERT_NE(tf, nullptr);
            button->addChild(tf);
            page->addChild(button);

            // Keyed labels go through locText, which fits through writeInArea starting at the
            // field's size plus 2; each attempt is one point smaller.
            e.owner->locText(tf, e.key, MAX_LINES);

            const std::string where = std::string(c.suffix) + " " + e.key + " [" + e.sets + "] \"" + e.text + "\"";
            const int size = static_cast<int>(tf->getTextFormat().size.value_or(0));
            EXPECT_EQ(pango.unknownGlyphs(*tf), 0) << where;
            // The loop's own exit condition, read back from the field (a 1:1 scale, so no width
            // factor): lines added by wrapping, laid-out height and width against the box.
            EXPECT_LE(newlines(tf->text()) - newlines(e.text) + 1, MAX_LINES) << where;
            EXPECT_LE(tf->textHeight() + 5, BUTTON_H) << where << " size " << size;
            EXPECT_LE(tf->textWidth() + 5, BUTTON_W) << where << " size " << size;
            // Running out of the 100 attempts leaves the size at the floor of 1 (a start of 24
            // minus 100); any real fit stays above it.
            EXPECT_GT(size, 1) << where;
            EXPECT_TRUE(onlyBrokenAtSpaces(tf->text(), e.text)) << where << " fitted \"" << tf->text() << "\"";
            if (size < smallest) {
                smallest = size;
                smallestKey = e.key;
            }
        }

        renderer.render(runtime.stage());
        const std::filesystem::path png = folder / (std::string(c.suffix) + "-" + std::to_string(++pages) + ".png");
        EXPECT_TRUE(renderer.writePng(png.string())) << png;
    }
    runtime.stage().removeChildren();

    std::cout << c.suffix << ": " << entries.size() << " texts, " << pages << " sheets in " << folder.string()
              << "; smallest size " << smallest << " (" << smallestKey << ")\n";
}

INSTANTIATE_TEST_SUITE_P(Scripts, LanguageRenderTest,
                         ::testing::Values(LanguageCase{"RU", "RU", "ru"}, LanguageCase{"ZH", "ZH", "zh"},
                                           LanguageCase{"JA", "JA", "ja"}, LanguageCase{"KO", "KO", "ko"},
                                           LanguageCase{"ARA", "AR", "ar"}, LanguageCase{"TH", "TH", "th"},
                                           LanguageCase{"HI", "HI", "hi"}),
                         [](const auto& info) { return std::string(info.param.suffix); });

}  // namespace
