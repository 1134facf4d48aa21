// The privacy page as it arrives from the consent server: cleaned, converted and laid out in
// the privacy view, for pages of a usual size and for ones far past it (the whole step runs
// inside one tick at every start).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Registration.h"
#include "platform/FakeServices.h"
#include "platform/Services.h"
#include "privacy/PrivacyHtml.h"
#include "privacy/PrivacyPolicy.h"
#include "render/PangoTextEngine.h"
#include "runtime/Context.h"
#include "runtime/Runtime.h"
#include "runtime/TextField.h"

namespace {

// Numbered sections with a bold heading, a line break and a paragraph with a link, as a
// real page has them, repeated up to about `bytes`.
std::string page(std::size_t bytes) {
    std::string html = "<html><head><title>Privacy</title></head><body>\n";
    for (int n = 1; html.size() < bytes; ++n) {
        html += "<p><b>" + std::to_string(n) + ". What we keep</b><br />\n";
        html += "Our games remember the highest level reached, the chosen language and the answers given in the "
                "consent questions. <a href=\"https://purrwick.example/privacy\">Read more</a> about what they "
                "send, and <i>what you can change</i> at any time.</p>\n";
    }
    return html + "</body></html>";
}

// A fresh run for each size, with the services the view needs, outliving the view.
struct PrivacyView {
    rt::Context context;
    bool measured = (render::PangoTextEngine::measureWith(), true);
    std::unique_ptr<platform::Services> services = platform::makeFakeServices();
    platform::ScopedServices scope{*services};
    rt::Runtime runtime;
    bool registered = (app::registerAll(), true);
    PrivacyPolicy& view = PrivacyPolicy::INS();
};

void showPage(benchmark::State& state) {
    PrivacyView run;
    PrivacyPolicy& view = run.view;
    const std::string html = page(static_cast<std::size_t>(state.range(0)) * 1024);
    for (auto _ : state) {
        view.updText(privacyhtml::clean(html));
        benchmark::DoNotOptimize(view.txt()->textHeight());
        state.PauseTiming();
        view.updText("");  // the next round lays out afresh
        state.ResumeTiming();
    }
    state.counters["page_kb"] = static_cast<double>(html.size()) / 1024;
}

// The layout alone, of the whole page (the view shows a capped part): grows with the size.
void layoutWholePage(benchmark::State& state) {
    (void)render::PangoTextEngine::measureWith();
    const std::string rich = privacyhtml::toRichText(privacyhtml::clean(page(static_cast<std::size_t>(state.range(0)) * 1024)),
                                                     PrivacyPolicy::LINK_COLOR);
    for (auto _ : state) {
        rt::TextField field;
        field.setWordWrap(true);
        field.setBoxSize(520, 15000);
        field.setHtmlText(rich);
        benchmark::DoNotOptimize(field.textHeight());
    }
    state.counters["page_kb"] = static_cast<double>(rich.size()) / 1024;
}

// A page that is one paragraph, of one word without a place to break or of sentences, as a
// broken or hostile server may send.
void showLongParagraph(benchmark::State& state) {
    PrivacyView run;
    PrivacyPolicy& view = run.view;
    const auto bytes = static_cast<std::size_t>(state.range(1)) * 1024;
    std::string html = "<p>";
    while (html.size() < bytes) html += state.range(0) == 0 ? "aaaaaaaa" : "Our games remember the level reached. ";
    html += "</p>";
    for (auto _ : state) {
        view.updText(privacyhtml::clean(html));
        benchmark::DoNotOptimize(view.txt()->textHeight());
        state.PauseTiming();
        state.counters["lines"] = view.txt()->numLines();
        view.updText("");
        state.ResumeTiming();
    }
}

// One paragraph of about `bytes` without a line break, in a wrapped field: one endless word,
// sentences, or Japanese (no spaces, a break between most characters).
void layoutParagraph(benchmark::State& state) {
    (void)render::PangoTextEngine::measureWith();
    const std::size_t bytes = static_cast<std::size_t>(state.range(1)) * 1024;
    const std::string unit = state.range(0) == 0   ? std::string("a")
                             : state.range(0) == 1 ? std::string("Our games remember the level reached. ")
                                                   : std::string("\u79c1\u305f\u3061\u306f\u30c7\u30fc\u30bf\u3092\u5b88\u308a\u307e\u3059\u3002");
    std::string text;
    while (text.size() < bytes) text += unit;
    for (auto _ : state) {
        rt::TextField field;
        field.setWordWrap(true);
        field.setBoxSize(520, 15000);
        field.setText(text);
        benchmark::DoNotOptimize(field.textHeight());
        state.counters["lines"] = field.numLines();
    }
}

}  // namespace

BENCHMARK(showLongParagraph)->ArgsProduct({{0, 1}, {64, 512, 1024}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(layoutParagraph)->ArgsProduct({{0, 1, 2}, {16, 64, 256}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(layoutWholePage)->Arg(57)->Arg(900)->Arg(7400)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(showPage)->Arg(57)->Arg(900)->Arg(7400)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
