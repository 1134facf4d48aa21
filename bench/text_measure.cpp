// Text measurement as label fitting uses it: the text grows one character at a time and is
// measured after each step, so every measurement is a fresh layout.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "render/PangoTextEngine.h"
#include "runtime/Runtime.h"
#include "runtime/TextField.h"

namespace {

void growAndMeasure(benchmark::State& state, const std::string& text) {
    (void)render::PangoTextEngine::measureWith();
    rt::Runtime runtime;
    auto field = std::make_shared<rt::TextField>();
    rt::TextFormat f;
    f.size = 24;
    f.bold = true;
    field->setDefaultTextFormat(f);
    field->setBoxSize(300, 60);
    double total = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        // Whole UTF-8 characters only.
        for (std::size_t n = 1; n <= text.size(); ++n) {
            if (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) continue;
            field->setText(text.substr(0, n));
            total += field->textWidth();
            ++steps;
        }
    }
    benchmark::DoNotOptimize(total);
    state.counters["measures"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void BM_FitLatin(benchmark::State& state) { growAndMeasure(state, "Tap the kitten to give her some milk"); }
void BM_FitChinese(benchmark::State& state) { growAndMeasure(state, "点击小猫给她喝一些牛奶吧"); }
void BM_FitArabic(benchmark::State& state) { growAndMeasure(state, "انقر على القطة لتعطيها بعض الحليب"); }

// The same text measured again: answered from the cached layout.
void BM_MeasureUnchanged(benchmark::State& state) {
    render::PangoTextEngine& engine = render::PangoTextEngine::measureWith();
    rt::Runtime runtime;
    rt::TextField field;
    field.setText("Tap the kitten to give her some milk");
    for (auto _ : state) benchmark::DoNotOptimize(engine.measure(field));
}

}  // namespace

BENCHMARK(BM_FitLatin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitChinese)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitArabic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeasureUnchanged)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
