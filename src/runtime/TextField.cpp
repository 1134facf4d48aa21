/*
 * Keeps a field's text as formatted runs and works out its size on demand through the text engine
 * of the current context. Edits that alter text or layout end in changed(), which drops the cached
 * metrics, reports the change and then fits the box if auto-sizing is on. The cache carries a
 * generation number, so a new engine or language makes it stale without a visit to the fields.
 * Positions are counted in UTF-16 units while the runs hold UTF-8, so the range code converts
 * between the two. When the context has no engine, a fallback lays the text out afresh for each
 * question.
 */
#include "runtime/TextField.h"

#include <algorithm>
#include <cmath>

#include "runtime/Context.h"
#include "runtime/TextHtml.h"
#include "runtime/TextUtf.h"

namespace rt {

// An unset field in over can't clear one here: merging into a format with a url keeps that link
// unless over brings its own.
TextFormat TextFormat::merged(const TextFormat& over) const {
    TextFormat r = *this;
    if (over.font) r.font = over.font;
    if (over.size) r.size = over.size;
    if (over.bold) r.bold = over.bold;
    if (over.italic) r.italic = over.italic;
    if (over.underline) r.underline = over.underline;
    if (over.color) r.color = over.color;
    if (over.align) r.align = over.align;
    if (over.leading) r.leading = over.leading;
    if (over.url) r.url = over.url;
    return r;
}

namespace {

// Without the real engine: a fixed advance per character, enough for runtime-only tests.
class FallbackTextEngine : public TextEngine {
public:
    // index is the UTF-16 position in the whole text, units the 1 or 2 code units taken, and x is
    // relative to the line's start before alignment.
    struct Glyph {
        int index, units;
        double x, w;
        bool space;
    };
    struct Line {
        double y = 0, h = 0, width = 0;
        TextAlign align = TextAlign::Left;
        std::vector<Glyph> glyphs;
    };

    // Places characters one by one on the last line and gives the lines their y at the end, when
    // their heights are final. There is at least one line even for empty text, which measure()
    // relies on when it reads lines.back().
    static std::vector<Line> layout(const TextField& f) {
        const TextFormat& def = f.defaultTextFormat();
        double avail = f.boxWidth() - 2 * TextField::GUTTER;
        std::vector<Line> lines(1);
        int index = 0;
        double lastHeight = 1.2 * def.size.value_or(12);
        for (const auto& run : f.runs()) {
            TextFormat fmt = def.merged(run.format);
            double size = std::max(fmt.size.value_or(12), 1.0);
            double height = 1.2 * size + fmt.leading.value_or(0);
            TextAlign align = fmt.align.value_or(TextAlign::Left);
            lastHeight = height;
            std::string_view s = run.text;
            for (std::size_t i = 0; i < s.size();) {
                char32_t cp = text::next(s, i);
                int units = cp >= 0x10000 ? 2 : 1;
                double adv = cp == '\n' ? 0 : 0.6 * size;
                // The test for an existing glyph leaves at least one on each line, so a box
                // narrower than a character still makes progress. A line break has no advance and
                // so can't wrap.
                if (f.wordWrap() && adv > 0 && !lines.back().glyphs.empty() && lines.back().width + adv > avail)
                    wrap(lines);
                Line& line = lines.back();
                // The first glyph decides the alignment of the line; later runs on it can't change
                // it.
                if (line.glyphs.empty()) line.align = align;
                line.h = std::max(line.h, height);
                line.glyphs.push_back({index, units, line.width, adv, cp == ' '});
                line.width += adv;
                index += units;
                // The break stays as the last glyph of the line it ends, so its index still has a
                // box. Text ending in a break gets one more, empty line.
                if (cp == '\n') lines.emplace_back();
            }
        }
        double y = 0;
        for (auto& l : lines) {
            // A line without glyphs takes the height of the last run, or of the default format
            // when there are no runs. At size 12 without leading, "a\n" gives two lines of 14.4,
            // 28.8 in all.
            if (l.h == 0) l.h = lastHeight;
            l.y = y;
            y += l.h;
        }
        return lines;
    }

    // Breaks the last line after its last space (or before the next glyph when there is none).
    static void wrap(std::vector<Line>& lines) {
        Line& line = lines.back();
        Line next;
        next.align = line.align;
        auto sp = std::find_if(line.glyphs.rbegin(), line.glyphs.rend(), [](const Glyph& g) { return g.space; });
        // With size 10 each character is 6 wide, so a box of 40 has room for 36. In "ab cdefg" the
        // f doesn't fit: "cde" moves down from x 18 to x 0, the old line keeps width 18 and f
        // follows at x 18. A space at the very end leaves nothing to move, and the new line starts
        // empty.
        if (sp != line.glyphs.rend() && sp != line.glyphs.rbegin()) {
            auto cut = sp.base();  // first glyph after the space
            double x0 = cut->x;
            for (auto it = cut; it != line.glyphs.end(); ++it) {
                Glyph g = *it;
                g.x -= x0;
                next.glyphs.push_back(g);
                next.width += g.w;
            }
            line.glyphs.erase(cut, line.glyphs.end());
            line.width = x0;
            next.h = line.h;
        }
        lines.push_back(std::move(next));
    }

    static double offset(const TextField& f, const Line& l) {
        double free = f.boxWidth() - 2 * TextField::GUTTER - l.width;
        // A line wider than the box starts at the left gutter whatever its alignment, so its
        // beginning stays in view. Justify falls through to the left position as well.
        if (free <= 0) return 0;
        if (l.align == TextAlign::Center) return free / 2;
        if (l.align == TextAlign::Right) return free;
        return 0;
    }

    TextMetrics measure(const TextField& f) override {
        auto lines = layout(f);
        TextMetrics m;
        for (const auto& l : lines) m.textWidth = std::max(m.textWidth, l.width);
        m.textHeight = lines.back().y + lines.back().h;
        m.numLines = static_cast<int>(lines.size());
        return m;
    }

    // Both halves of a surrogate pair give the box of the same glyph, because the index is tested
    // against the range of units it covers.
    std::optional<Rect> charBoundaries(const TextField& f, int index) override {
        for (const auto& l : layout(f))
            for (const auto& g : l.glyphs)
                if (index >= g.index && index < g.index + g.units)
                    return Rect{TextField::GUTTER + offset(f, l) + g.x, TextField::GUTTER + l.y, g.w, l.h};
        return std::nullopt;
    }

    int charIndexAtPoint(const TextField& f, Point p) override {
        for (const auto& l : layout(f)) {
            double y = p.y - TextField::GUTTER;
            // The ranges are half open, so a point on the border of two lines belongs to the lower
            // one.
            if (y < l.y || y >= l.y + l.h) continue;
            double x = p.x - TextField::GUTTER - offset(f, l);
            for (const auto& g : l.glyphs)
                if (x >= g.x && x < g.x + g.w) return g.index;
            return -1;
        }
        return -1;
    }
};

// The engine a context measures with and the language of its texts. A generation names one
// engine and language in one context: metrics measured under another are stale.
std::uint64_t lastGeneration = 1;
// The first state made gets generation 2, which leaves 1 to contexts without a state and 0 to
// fields not yet measured.
struct TextState {
    TextEngine* engine = nullptr;
    std::string language;
    std::uint64_t generation = ++lastGeneration;
};
const TextState* textState() { return Context::current().find<TextState>(); }

// Sets everything but url, so runs made from it carry resolved values and only a link can be
// missing.
TextFormat defaultFormat() {
    TextFormat f;
    f.font = "Noto Sans";
    f.size = 12;
    f.bold = false;
    f.italic = false;
    f.underline = false;
    f.color = 0;
    f.align = TextAlign::Left;
    f.leading = 0;
    return f;
}

}  // namespace

// Null goes back to the fallback. The remembered language is handed to the new engine here, since
// it may have been set before the engine was.
void setTextEngine(TextEngine* engine) {
    auto& state = contextual<TextState>();
    state.engine = engine;
    if (engine && !state.language.empty()) engine->setLanguage(state.language);
    state.generation = ++lastGeneration;
}

void setTextLanguage(const std::string& tag) {
    auto& state = contextual<TextState>();
    // Setting the same language again keeps the generation, and with it the cached metrics of the
    // fields.
    if (tag == state.language) return;
    state.language = tag;
    if (state.engine) state.engine->setLanguage(tag);
    state.generation = ++lastGeneration;
}

const std::string& textLanguage() {
    // Static because the function returns a reference, which must outlive the call when there is
    // no state.
    static const std::string none;
    const TextState* state = textState();
    return state ? state->language : none;
}

TextEngine& textEngine() {
    static FallbackTextEngine fallback;  // keeps nothing between measurements
    const TextState* state = textState();
    return state && state->engine ? *state->engine : fallback;
}

namespace {
// Metrics of a context without a text state come from the fallback: generation 1.
std::uint64_t engineGeneration() {
    const TextState* state = textState();
    return state ? state->generation : 1;
}
}  // namespace

TextField::TextField() : defaultFormat_(defaultFormat()) {}

std::string TextField::text() const {
    std::string out;
    for (const auto& r : runs_) out += r.text;
    return out;
}

// Replaces all formatting with the default. Text that is empty after sanitizing leaves no run at
// all, not an empty one.
void TextField::setText(const std::string& t) {
    std::vector<TextRun> runs;
    if (std::string clean = text::sanitize(t); !clean.empty()) runs.push_back({std::move(clean), defaultFormat_});
    setRuns(std::move(runs));
}

void TextField::setRuns(std::vector<TextRun> runs) {
    // Fields are often rewritten with the same text every frame; that must not cost a new layout.
    if (runs == runs_) return;
    runs_ = std::move(runs);
    changed();
}

// New text continues in the format of the last run; the default format counts only when the field
// is empty.
void TextField::appendText(const std::string& t) {
    std::string clean = text::sanitize(t);
    if (clean.empty()) return;
    if (runs_.empty())
        runs_.push_back({std::move(clean), defaultFormat_});
    else
        runs_.back().text += clean;
    changed();
}

std::string TextField::htmlText() const { return text::writeHtml(runs_, defaultFormat_); }

void TextField::setHtmlText(const std::string& html) { setRuns(text::parseHtml(html, defaultFormat_)); }

// Existing runs keep the formats stored in them; text set from now on starts from the new default.
void TextField::setDefaultTextFormat(const TextFormat& f) { defaultFormat_ = defaultFormat_.merged(f); }

// Cuts the runs at the ends of the range and merges f into the middle pieces: range [2, 4) of
// "abcdef" gives "ab", "cd" and "ef", with f on "cd". Out-of-range ends are clamped and an empty
// range does nothing.
void TextField::setTextFormat(const TextFormat& f, int begin, int end) {
    int len = length();
    int b = begin < 0 ? 0 : std::min(begin, len);
    int e = end < 0 ? len : std::clamp(end, b, len);
    if (b >= e) return;
    std::vector<TextRun> out;
    int pos = 0;
    for (auto& r : runs_) {
        int rl = text::utf16Length(r.text);
        // The range in this run's own units: for [3, 7) and a run of 4 units starting at 5, s is 0
        // and t is 2.
        int s = std::clamp(b - pos, 0, rl), t = std::clamp(e - pos, 0, rl);
        if (s >= t) {
            // From here until setRuns() stores the result, runs_ has moved-from entries, so there
            // must be no early return in between.
            out.push_back(std::move(r));
        } else {
            std::size_t bs = text::byteOffset(r.text, s), bt = text::byteOffset(r.text, t);
            out.push_back({r.text.substr(0, bs), r.format});
            out.push_back({r.text.substr(bs, bt - bs), r.format.merged(f)});
            out.push_back({r.text.substr(bt), r.format});
        }
        pos += rl;
    }
    // Drops the empty pieces left when the range meets the edge of a run, and joins neighbours
    // that now have equal formats.
    text::mergeRuns(out);
    setRuns(std::move(out));
}

TextFormat TextField::getTextFormat(int begin, int end) const {
    int len = length();
    int b = begin < 0 ? 0 : std::min(begin, len);
    int e = end < 0 ? len : std::clamp(end, b, len);
    // An empty range asks about the character at b. At the end of the text no run matches, and the
    // default format is the answer.
    if (e == b) e = b + 1;
    std::optional<TextFormat> common;
    int pos = 0;
    for (const auto& r : runs_) {
        int rl = text::utf16Length(r.text);
        if (pos < e && pos + rl > b) {
            if (!common) {
                common = r.format;
            } else {
                // Keeps only what all the runs in the range agree on. A field once reset stays
                // unset: sizes 12, 14, 12 give no size, as the last 12 differs from the empty
                // value.
                TextFormat& c = *common;
                if (c.font != r.format.font) c.font.reset();
                if (c.size != r.format.size) c.size.reset();
                if (c.bold != r.format.bold) c.bold.reset();
                if (c.italic != r.format.italic) c.italic.reset();
                if (c.underline != r.format.underline) c.underline.reset();
                if (c.color != r.format.color) c.color.reset();
                if (c.align != r.format.align) c.align.reset();
                if (c.leading != r.format.leading) c.leading.reset();
                if (c.url != r.format.url) c.url.reset();
            }
        }
        pos += rl;
    }
    return common.value_or(defaultFormat_);
}

// NaN, infinite and negative sizes become 0. With auto-sizing on, changed() then replaces the
// height, and the width too unless the text wraps.
void TextField::setBoxSize(double w, double h) {
    w = std::isfinite(w) ? std::max(w, 0.0) : 0.0;
    h = std::isfinite(h) ? std::max(h, 0.0) : 0.0;
    if (w == boxWidth_ && h == boxHeight_) return;
    boxWidth_ = w;
    boxHeight_ = h;
    changed();
}

void TextField::setMultiline(bool v) {
    if (v == multiline_) return;
    multiline_ = v;
    changed();
}

void TextField::setWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    changed();
}

void TextField::setAutoSize(TextFieldAutoSize a) {
    if (a == autoSize_) return;
    autoSize_ = a;
    changed();
}

const TextMetrics& TextField::metrics() const {
    if (const std::uint64_t generation = engineGeneration(); !metrics_ || metricsEngine_ != generation) {
        // The cache is still empty or stale during this call, so an engine that asks the field for
        // textWidth() or numLines() while measuring would recurse without end.
        metrics_ = textEngine().measure(*this);
        metricsEngine_ = generation;
    }
    return *metrics_;
}

double TextField::textWidth() const { return metrics().textWidth; }
double TextField::textHeight() const { return metrics().textHeight; }
int TextField::numLines() const { return metrics().numLines; }

int TextField::length() const {
    int n = 0;
    for (const auto& r : runs_) n += text::utf16Length(r.text);
    return n;
}

std::optional<Rect> TextField::getCharBoundaries(int index) const {
    if (index < 0 || index >= length()) return std::nullopt;
    return textEngine().charBoundaries(*this, index);
}

int TextField::getCharIndexAtPoint(double x, double y) const { return textEngine().charIndexAtPoint(*this, {x, y}); }

std::string TextField::linkAt(Point local) const {
    int idx = getCharIndexAtPoint(local.x, local.y);
    if (idx < 0) return {};
    int pos = 0;
    for (const auto& r : runs_) {
        int rl = text::utf16Length(r.text);
        // Runs are walked in order, so the first one ending beyond idx contains it.
        if (idx < pos + rl) return r.format.url.value_or("");
        pos += rl;
    }
    return {};
}

void TextField::setWidth(double w) {
    double s = std::abs(scaleX());
    // The width asked for is the scaled one: 200 at scale 2 makes a box of 100. The sign of a
    // mirrored scale is ignored, and at scale 0 the value is taken as it is to avoid dividing by
    // zero.
    setBoxSize(s > 0 ? w / s : w, boxHeight_);
}

void TextField::setHeight(double h) {
    double s = std::abs(scaleY());
    setBoxSize(boxWidth_, s > 0 ? h / s : h);
}

// The whole box counts as hit, between the letters too; the shape flag makes no difference.
bool TextField::hitTestContent(Point local, bool) const { return contentBounds().contains(local.x, local.y); }

void TextField::changed() {
    // Must come before applyAutoSize(), which would otherwise fit the box to the old text.
    metrics_.reset();
    contentChanged();
    applyAutoSize();
}

void TextField::applyAutoSize() {
    if (autoSize_ == TextFieldAutoSize::None) return;
    // The measured size does not depend on the box width unless the text wraps, and then the
    // width stays: the cached metrics remain valid.
    const TextMetrics& m = metrics();
    double w = wordWrap_ ? boxWidth_ : m.textWidth + 2 * GUTTER;
    double h = m.textHeight + 2 * GUTTER;
    if (!wordWrap_) {
        // Keeps the right edge or the centre in place: when a box of 100 shrinks to 60, x moves by
        // 40 for Right and 20 for Center, times the scale because x lies outside the field's own
        // scaling.
        double dx = autoSize_ == TextFieldAutoSize::Center  ? (boxWidth_ - w) / 2
                    : autoSize_ == TextFieldAutoSize::Right ? boxWidth_ - w
                                                            : 0;
        if (dx != 0) setX(x() + dx * scaleX());
    }
    if (w == boxWidth_ && h == boxHeight_) return;
    // Written directly, since setBoxSize() would call changed() and so come back here and throw
    // away the metrics just measured.
    boxWidth_ = w;
    boxHeight_ = h;
    contentChanged();
}

}  // namespace rt
