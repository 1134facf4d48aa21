/*
 * Describes a text field to the page as JSON, has it laid out there, and keeps the returned id
 * with its width, height and line count. Measuring, character queries and drawing all start from
 * the same cache lookup, which runs build when a layout has to be made. Changing the language
 * empties that cache.
 */
#include "backend/web/CanvasTextEngine.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

#include "backend/web/PageCalls.h"
#include "runtime/TextLayoutCache.h"

namespace backend {

namespace {

constexpr double DEFAULT_SIZE = 12.0;
constexpr std::size_t MAX_LAYOUTS = 2048;

// Valid UTF-8 without NULs: the page reads the description as JSON text.
std::string cleanUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xC3 shifted right by 5 is 6, so two bytes. A stray
        // continuation byte such as 0x80 matches no case and gives 0.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = n > 0 && i + n <= s.size();
        for (int k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!ok) {
            // U+FFFD stands in for one bad byte only, so the scan resumes at the very next one: E2
            // 41 becomes the replacement mark followed by "A".
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        // A NUL is dropped, not replaced, so a run of nothing but NULs comes out empty and build
        // skips it.
        if (c != 0) out.append(s, i, static_cast<std::size_t>(n));
        i += static_cast<std::size_t>(n);
    }
    return out;
}

nlohmann::json formatJson(const rt::TextFormat& f) {
    nlohmann::json j;
    j["f"] = f.font.value_or("");
    // An unset size is 12; a size of 0 is raised to 1.
    j["s"] = std::clamp(f.size.value_or(DEFAULT_SIZE), 1.0, 1000.0);
    j["b"] = f.bold.value_or(false) ? 1 : 0;
    j["i"] = f.italic.value_or(false) ? 1 : 0;
    j["u"] = f.underline.value_or(false) ? 1 : 0;
    // Only the low 24 bits are sent: 0xFF112233 goes out as 0x112233.
    j["c"] = f.color.value_or(0) & 0xFFFFFF;
    const rt::TextAlign a = f.align.value_or(rt::TextAlign::Left);
    j["a"] = a == rt::TextAlign::Center ? 1 : a == rt::TextAlign::Right ? 2 : a == rt::TextAlign::Justify ? 3 : 0;
    return j;
}

// A layout the page keeps, freed with its owner.
struct PageLayout {
    int id = 0;
    PageLayout() = default;
    // The source is left with 0, which its destructor ignores, so each id is freed once.
    PageLayout(PageLayout&& o) noexcept : id(std::exchange(o.id, 0)) {}
    PageLayout& operator=(PageLayout&& o) noexcept {
        // The old id moves to the other object and is freed when that one is destroyed.
        std::swap(id, o.id);
        return *this;
    }
    ~PageLayout() {
        if (id) pw_text_free(id);
    }
};

struct Layout : rt::TextLayoutInputs {
    PageLayout handle;
    rt::TextMetrics metrics;
};

}  // namespace

struct CanvasTextEngine::Impl {
    rt::TextLayoutCache<Layout> layouts{MAX_LAYOUTS};

    // Unwrapped text is placed in its box at draw time: a new width needs nothing here.
    Layout& get(const rt::TextField& field) {
        return layouts.get(field, [](Layout& l) { build(l); }, [](Layout&) {});
    }

    static void build(Layout& l) {
        nlohmann::json spec;
        nlohmann::json runs = nlohmann::json::array();
        for (const rt::TextRun& run : l.runs) {
            std::string text = cleanUtf8(run.text);
            if (text.empty()) continue;
            nlohmann::json r = formatJson(l.defaults.merged(run.format));
            r["t"] = std::move(text);
            runs.push_back(std::move(r));
        }
        spec["r"] = std::move(runs);
        // Sent even when every run was empty, so the page still has a format to go by.
        spec["d"] = formatJson(l.defaults);
        spec["w"] = l.boxWidth;
        spec["wrap"] = l.wordWrap;
        spec["lead"] = l.leading();
        // Font names are not cleaned above, and cleanUtf8 lets encoded surrogates through; the
        // default handler would throw on either.
        const std::string text = spec.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        double out[3] = {0, 0, 1};
        l.handle.id = pw_text_layout(text.c_str(), out);
        l.metrics.textWidth = out[0];
        l.metrics.textHeight = out[1];
        l.metrics.numLines = static_cast<int>(out[2]);
    }
};

CanvasTextEngine::CanvasTextEngine() : impl_(std::make_unique<Impl>()) {}

CanvasTextEngine::~CanvasTextEngine() {
    // Another engine may have been installed since; that one must stay.
    if (&rt::textEngine() == this) rt::setTextEngine(nullptr);
}

CanvasTextEngine& CanvasTextEngine::shared() {
    static auto* engine = new CanvasTextEngine();  // lives as long as the page
    return *engine;
}

rt::TextMetrics CanvasTextEngine::measure(const rt::TextField& field) { return impl_->get(field).metrics; }

std::optional<rt::Rect> CanvasTextEngine::charBoundaries(const rt::TextField& field, int index) {
    const Layout& l = impl_->get(field);
    double out[4] = {0, 0, 0, 0};
    if (!pw_text_char_box(l.handle.id, index, field.boxWidth(), out)) return std::nullopt;
    return rt::Rect{out[0], out[1], out[2], out[3]};
}

int CanvasTextEngine::charIndexAtPoint(const rt::TextField& field, rt::Point local) {
    const Layout& l = impl_->get(field);
    return pw_text_char_at(l.handle.id, local.x, local.y, field.boxWidth());
}

void CanvasTextEngine::setLanguage(const std::string& tag) {
    // The tag goes first, so that layouts made after the clearing use the new language.
    pw_text_language(tag.c_str());
    // Line breaks depend on the language: every layout is out of date.
    impl_->layouts.clear();
}

// The cache still owns this id: ask again for each use rather than storing it.
int CanvasTextEngine::layoutOf(const rt::TextField& field) { return impl_->get(field).handle.id; }

}  // namespace backend
