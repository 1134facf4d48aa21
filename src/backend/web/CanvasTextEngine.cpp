#include "backend/web/CanvasTextEngine.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "backend/web/PageCalls.h"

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
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = n > 0 && i + n <= s.size();
        for (int k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!ok) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (c != 0) out.append(s, i, static_cast<std::size_t>(n));
        i += static_cast<std::size_t>(n);
    }
    return out;
}

nlohmann::json formatJson(const rt::TextFormat& f) {
    nlohmann::json j;
    j["f"] = f.font.value_or("");
    j["s"] = std::clamp(f.size.value_or(DEFAULT_SIZE), 1.0, 1000.0);
    j["b"] = f.bold.value_or(false) ? 1 : 0;
    j["i"] = f.italic.value_or(false) ? 1 : 0;
    j["u"] = f.underline.value_or(false) ? 1 : 0;
    j["c"] = f.color.value_or(0) & 0xFFFFFF;
    const rt::TextAlign a = f.align.value_or(rt::TextAlign::Left);
    j["a"] = a == rt::TextAlign::Center ? 1 : a == rt::TextAlign::Right ? 2 : a == rt::TextAlign::Justify ? 3 : 0;
    return j;
}

struct Layout {
    std::vector<rt::TextRun> runs;
    rt::TextFormat defaults;
    double boxWidth = 0;
    bool wordWrap = false;
    std::uint64_t version = 0;
    int handle = 0;
    rt::TextMetrics metrics;
    std::uint64_t lastUse = 0;

    // Unwrapped text does not depend on the box: the page places its lines at draw time.
    [[nodiscard]] bool matches(const rt::TextField& f) const {
        return wordWrap == f.wordWrap() && (!wordWrap || boxWidth == f.boxWidth()) &&
               defaults == f.defaultTextFormat() && runs == f.runs();
    }
};

}  // namespace

struct CanvasTextEngine::Impl {
    std::unordered_map<std::uint64_t, Layout> layouts;
    std::uint64_t clock = 0;

    ~Impl() {
        for (auto& [id, l] : layouts) pw_text_free(l.handle);
    }

    Layout& get(const rt::TextField& field) {
        ++clock;
        auto it = layouts.find(field.id());
        if (it != layouts.end() && (it->second.version == field.contentVersion() || it->second.matches(field))) {
            it->second.lastUse = clock;
            it->second.version = field.contentVersion();
            it->second.boxWidth = field.boxWidth();
            return it->second;
        }
        if (it == layouts.end() && layouts.size() >= MAX_LAYOUTS) evictOldest();
        Layout& l = layouts[field.id()];
        build(l, field);
        l.version = field.contentVersion();
        l.lastUse = clock;
        return l;
    }

    void evictOldest() {
        std::vector<std::uint64_t> uses;
        uses.reserve(layouts.size());
        for (auto& [id, l] : layouts) uses.push_back(l.lastUse);
        auto mid = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 2);
        std::nth_element(uses.begin(), mid, uses.end());
        const std::uint64_t cut = *mid;
        std::erase_if(layouts, [cut](auto& kv) {
            if (kv.second.lastUse >= cut) return false;
            pw_text_free(kv.second.handle);
            return true;
        });
    }

    void build(Layout& l, const rt::TextField& field) {
        if (l.handle) pw_text_free(l.handle);
        l.runs = field.runs();
        l.defaults = field.defaultTextFormat();
        l.boxWidth = field.boxWidth();
        l.wordWrap = field.wordWrap();
        nlohmann::json spec;
        nlohmann::json runs = nlohmann::json::array();
        double leading = l.defaults.leading.value_or(0);
        for (const rt::TextRun& run : l.runs) {
            const rt::TextFormat f = l.defaults.merged(run.format);
            leading = std::max(leading, f.leading.value_or(0));
            std::string text = cleanUtf8(run.text);
            if (text.empty()) continue;
            nlohmann::json r = formatJson(f);
            r["t"] = std::move(text);
            runs.push_back(std::move(r));
        }
        spec["r"] = std::move(runs);
        spec["d"] = formatJson(l.defaults);
        spec["w"] = l.boxWidth;
        spec["wrap"] = l.wordWrap;
        spec["lead"] = leading;
        const std::string text = spec.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        double out[3] = {0, 0, 1};
        l.handle = pw_text_layout(text.c_str(), out);
        l.metrics.textWidth = out[0];
        l.metrics.textHeight = out[1];
        l.metrics.numLines = static_cast<int>(out[2]);
    }
};

CanvasTextEngine::CanvasTextEngine() : impl_(std::make_unique<Impl>()) {}

CanvasTextEngine::~CanvasTextEngine() {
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
    if (!pw_text_char_box(l.handle, index, field.boxWidth(), out)) return std::nullopt;
    return rt::Rect{out[0], out[1], out[2], out[3]};
}

int CanvasTextEngine::charIndexAtPoint(const rt::TextField& field, rt::Point local) {
    const Layout& l = impl_->get(field);
    return pw_text_char_at(l.handle, local.x, local.y, field.boxWidth());
}

void CanvasTextEngine::setLanguage(const std::string& tag) {
    pw_text_language(tag.c_str());
    // Line breaks depend on the language: every layout is out of date.
    for (auto& [id, l] : impl_->layouts) pw_text_free(l.handle);
    impl_->layouts.clear();
}

int CanvasTextEngine::layoutOf(const rt::TextField& field) { return impl_->get(field).handle; }

}  // namespace backend
