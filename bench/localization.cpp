// Cost of the text service with the real text engine: writing one label (fitting included) and
// rewriting every registered label after a change of language, which must fit in one frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "localization/LocalizationGAMETITLE.h"
#include "platform/FakeServices.h"
#include "render/PangoTextEngine.h"
#include "runtime/TextField.h"

namespace {

class BenchLoc : public LocalizationGAMETITLE {
public:
    using LocalizationBase::changeLang;
    [[nodiscard]] LocLanguagePtr row(const std::string& iconLabel) const {
        for (const auto& l : languages())
            if (l->iconLabel == iconLabel) return l;
        return nullptr;
    }
};

struct Env {
    Env() : services(platform::makeFakeServices()), scope(*services) {
        (void)render::PangoTextEngine::measureWith();
        platform::fakeDevice(*services).language = "en";
    }
    std::unique_ptr<platform::Services> services;
    platform::ScopedServices scope;
};

TextFieldPtr makeField(double w, double h, double size) {
    auto tf = std::make_shared<rt::TextField>();
    tf->setBoxSize(w, h);
    rt::TextFormat f;
    f.font = "Noto Sans";
    f.size = size;
    tf->setDefaultTextFormat(f);
    return tf;
}

// A fresh label written by key: registration, lookup, case mode and fitting.
void BM_LocTextOneLabel(benchmark::State& state) {
    Env env;
    BenchLoc loc;
    loc.changeLang(loc.row(state.range(0) == 0 ? "en_us" : "de"));
    int n = 0;
    for (auto _ : state) {
        auto tf = makeField(260, 60, 24);
        loc.locText(tf, LocalizationGAMETITLE::IDS_TR_PLEASE_WAIT, 1, true, LocalizationBase::CASE_UP);
        benchmark::DoNotOptimize(tf->text());
        if (++n % 500 == 0) {
            // Drops the expired entries so the list scan does not grow with the iterations.
            state.PauseTiming();
            loc.redrawTextFieldsText();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_LocTextOneLabel)->Arg(0)->Arg(1)->ArgName("german")->Unit(benchmark::kMicrosecond);

// A label whose text needs breaking and several size steps.
void BM_LocTextLongLabel(benchmark::State& state) {
    Env env;
    BenchLoc loc;
    loc.changeLang(loc.row("de"));
    auto tf = makeField(260, 90, 28);
    loc.locText(tf, LocalizationGAMETITLE::IDS_TR_RATE_US_IF_YOU_LIKE_THIS_GAME, 3);
    for (auto _ : state) {
        loc.locText(tf, "", 0, false);
        benchmark::DoNotOptimize(tf->text());
    }
}
BENCHMARK(BM_LocTextLongLabel)->Unit(benchmark::kMicrosecond);

// 60 registered labels of the shared keys, rewritten on every change between English and another
// language. Boxes are laid out the way art is: sized to the English text at the art's font size
// with some slack (arg 1 = 0), or one cramped box for every label as a worst case (arg 1 = 1).
void BM_ChangeLanguage60Fields(benchmark::State& state) {
    Env env;
    BenchLoc loc;
    static const char* const OTHERS[] = {"de", "ru", "fr", "ar"};
    const char* other = OTHERS[state.range(0)];
    const bool cramped = state.range(1) == 1;
    const LocLanguagePtr en = loc.row("en_us");
    const LocLanguagePtr to = loc.row(other);
    loc.changeLang(en);
    std::vector<TextFieldPtr> fields;
    for (int i = 0; i < 60; ++i) {
        const char* key = LocalizationGAMETITLE::KEYS[static_cast<std::size_t>(i)];
        const std::string english = loc.getTxt(key).value_or("");
        const int maxLine = english.size() > 20 ? 2 : 1;
        TextFieldPtr tf;
        if (cramped) {
            tf = makeField(260, 60, 24);
        } else {
            auto probe = makeField(4000, 400, 24);
            rt::TextFormat bold = probe->defaultTextFormat();
            bold.bold = true;
            probe->setText(english);
            probe->setTextFormat(bold);
            const double width = english.size() > 20 ? probe->textWidth() * 0.6 : probe->textWidth();
            tf = makeField(width * 1.15 + 10, maxLine * 24 * 1.4 + 10, 24);
        }
        tf->setY(10.0 * i);
        loc.locText(tf, key, maxLine, true, i % 3 == 0 ? LocalizationBase::CASE_UP : LocalizationBase::CASE_NO);
        fields.push_back(tf);
    }
    bool toOther = true;
    for (auto _ : state) {
        loc.changeLang(toOther ? to : en);
        toOther = !toOther;
    }
    state.SetLabel(std::string("en<->") + other + (cramped ? " cramped" : " sized"));
}
BENCHMARK(BM_ChangeLanguage60Fields)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"lang", "cramped"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
