// Every popup the local server describes, laid out as the game shows it (the popup scale of the
// start-up, a 1280 x 768 stage): inside the stage, no two parts over each other, and every text
// inside its box; with the game in English and in German.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "PrivacyFixture.h"
#include "backend/Dump.h"
#include "render/PangoTextEngine.h"
#include "runtime/TextField.h"
#include "support/FreshRun.h"

namespace {

struct Part {
    std::string line;
    std::string name;
    double x = 0, y = 0, w = 0, h = 0;
};

// The popup's own elements (the dump's top level) as the dump gives them.
std::vector<Part> partsOf(const rt::DisplayObjectContainer& popup) {
    std::ostringstream out;
    backend::dumpTree(popup, out);
    std::vector<Part> parts;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == ' ' || line.find(" visible=1") == std::string::npos) continue;
        Part p;
        p.line = line;
        auto q = line.find('"');
        p.name = line.substr(q + 1, line.find('"', q + 1) - q - 1);
        auto b = line.find("bounds=");
        if (std::sscanf(line.c_str() + b, "bounds=%lf,%lf,%lf,%lf", &p.x, &p.y, &p.w, &p.h) != 4) continue;
        if (p.w <= 0 || p.h <= 0) continue;
        parts.push_back(p);
    }
    return parts;
}

bool overlap(const Part& a, const Part& b) {
    return a.x < b.x + b.w - 1 && b.x < a.x + a.w - 1 && a.y < b.y + b.h - 1 && b.y < a.y + a.h - 1;
}

void forEachField(const rt::DisplayObjectContainer& c, const std::function<void(const rt::TextField&)>& fn) {
    for (const auto& child : c.children()) {
        if (!child->visible()) continue;
        if (auto* tf = dynamic_cast<const rt::TextField*>(child.get())) fn(*tf);
        if (auto* inner = dynamic_cast<const rt::DisplayObjectContainer*>(child.get())) forEachField(*inner, fn);
    }
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using PopupLayout = PrivacyFixture;

TEST_F(PopupLayout, EveryPopupOfEveryScenarioFitsTheStage) {
    const std::filesystem::path folder = PURRWICK_SOURCE_DIR "/tools/devserver/data/consent";
    int popups = 0;
    for (const char* language : {"en", "de"}) {
        render::PangoTextEngine::current().setLanguage(language);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string description = readText(entry.path());
            testsupport::FreshRun run{*services};
            PrivacyPolicy::INS().popupSize = 1.19;  // as the start-up sets it
            auto ctrl = interpreter();
            ctrl->setVal("int_agree", std::int32_t{1});  // no first popup, no start of the flow
            ctrl->parse(description);
            for (const auto& [name, body] : ctrl->popupGroup()) {
                SCOPED_TRACE(entry.path().filename().string() + " " + name + " " + language);
                ctrl->gotoPopup(name);
                ++popups;
                const auto parts = partsOf(*ctrl->curPopUp);
                for (const auto& p : parts) {
                    EXPECT_GE(p.x, -0.5) << p.line;
                    EXPECT_GE(p.y, -0.5) << p.line;
                    EXPECT_LE(p.x + p.w, 1280.5) << p.line;
                    EXPECT_LE(p.y + p.h, 768.5) << p.line;
                }
                // The panel lies under everything and holds it; the rest side by side.
                for (const auto& panel : parts) {
                    if (!panel.name.ends_with("_bg")) continue;
                    for (const auto& p : parts) {
                        EXPECT_GE(p.x, panel.x - 0.5) << p.line;
                        EXPECT_GE(p.y, panel.y - 0.5) << p.line;
                        EXPECT_LE(p.x + p.w, panel.x + panel.w + 0.5) << p.line;
                        EXPECT_LE(p.y + p.h, panel.y + panel.h + 0.5) << p.line;
                    }
                }
                for (std::size_t i = 0; i < parts.size(); ++i)
                    for (std::size_t j = i + 1; j < parts.size(); ++j) {
                        if (parts[i].name.ends_with("_bg") || parts[j].name.ends_with("_bg")) continue;
                        EXPECT_FALSE(overlap(parts[i], parts[j])) << parts[i].line << "\n" << parts[j].line;
                    }
                forEachField(*ctrl->curPopUp, [&](const rt::TextField& tf) {
                    if (tf.text().empty()) return;
                    EXPECT_LE(tf.textWidth(), tf.boxWidth() + 1) << tf.text();
                });
            }
        }
    }
    render::PangoTextEngine::current().setLanguage("en");
    EXPECT_GE(popups, 2 * 15);
}

}  // namespace
