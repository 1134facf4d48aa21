#include "render/PangoTextEngine.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Context.h"
#include "runtime/NumericCast.h"
#include "runtime/TextLayoutCache.h"

namespace render {

namespace {

// Set as an absolute size, in the field's own units rather than points, so font resolution does
// not enter into it.
constexpr double DEFAULT_SIZE = 12.0;
constexpr const char* DEFAULT_FONT = "Noto Sans";

// Drops the reference that pango_layout_new handed over.
struct LayoutDeleter {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Device-font names the authoring tools use for "whatever sans the system has".
std::string familyFor(const std::string& font) {
    // An unset name is treated like the generic sans; names not listed here go to Pango unchanged.
    if (font.empty() || font == "_sans") return DEFAULT_FONT;
    if (font == "_serif") return "Noto Serif";
    if (font == "_typewriter") return "Noto Sans Mono";
    return font;
}

// Pango rejects invalid UTF-8 and stops at NUL; runs come from outside text, so clean them.
std::string cleanUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    // NULs go first, because validation with an explicit length would report them as invalid.
    for (char ch : s)
        if (ch != '\0') out.push_back(ch);
    if (g_utf8_validate(out.data(), static_cast<gssize>(out.size()), nullptr)) return out;
    // Each invalid byte is replaced by a three-byte U+FFFD, so the length can change. Byte offsets
    // must therefore be taken from the cleaned text, never from the run.
    gchar* valid = g_utf8_make_valid(out.data(), static_cast<gssize>(out.size()));
    std::string fixed(valid);
    g_free(valid);
    return fixed;
}

// A run of consecutive paragraphs that share one alignment: Pango aligns a whole layout, so
// a field whose paragraphs differ is laid out as a stack of these.
struct Block {
    // Holds just this block's slice of the text, so its byte indices start at 0 and need begin
    // added to become field offsets.
    LayoutPtr layout;
    int begin = 0, end = 0;  // byte range of the field's text (a separating line break is between blocks)
    PangoAlignment alignment = PANGO_ALIGN_LEFT;
    double top = 0;  // below the first block's top
    // Logical size in field units, converted from Pango units.
    double width = 0, height = 0;
    double originX = 0;  // where the block's origin sits in the field
};

struct Layout : rt::TextLayoutInputs {
    std::vector<Block> blocks;    // never empty
    std::vector<int> byteOfUnit;  // UTF-16 index -> byte offset, one extra entry for the end
    rt::TextMetrics metrics;

    [[nodiscard]] int unitOfByte(int byte) const {
        // Offsets never decrease, so a binary search works. Where a surrogate pair repeats an
        // offset, the lower bound gives its first half.
        auto it = std::lower_bound(byteOfUnit.begin(), byteOfUnit.end(), byte);
        return static_cast<int>(it - byteOfUnit.begin());
    }
    // The block holding a byte; a separating line break counts as the end of the block before it.
    [[nodiscard]] const Block& blockOfByte(int byte) const {
        auto it = std::lower_bound(blocks.begin(), blocks.end(), byte,
                                   [](const Block& b, int at) { return b.end < at; });
        if (it == blocks.end()) return blocks.back();
        // A paragraph laid out in pieces: the first byte of one is not the end of the one before.
        if (it->end == byte && it + 1 != blocks.end() && (it + 1)->begin == byte) ++it;
        return *it;
    }
};

// Needs valid UTF-8, which cleanUtf8 provides, since g_utf8_get_char does not check. For a
// two-byte letter, an emoji and "a", with base 0, it appends 0, 2, 2, 6; the caller adds the
// closing 7 once all runs are in.
void appendUnits(std::vector<int>& map, const std::string& text, int base) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        gunichar c = g_utf8_get_char(p);
        int at = base + static_cast<int>(p - text.data());
        map.push_back(at);
        if (c > 0xFFFF) map.push_back(at);  // surrogate pair: both halves name the same character
        p = g_utf8_next_char(p);
    }
}

// Pango's line breaker takes time that grows with the square of a word's length, so a word
// thousands of characters long (only broken or hostile text has one) would stall a frame. Such
// a word is cut by characters, with a hyphen, anyway: a soft hyphen at each character boundary
// inside it lays it out the same in linear time.
constexpr int LONGEST_WORD = 1024;  // characters between two places a line may break

// Pango adds up a paragraph's width in 32-bit units and loses the text of one wider than about
// two million pixels, so a wrapped paragraph past `pieceChars` characters (far beyond any real
// one) goes on in a layout of its own from its last place to break.
struct Cuts {
    std::vector<int> hyphens;  // byte offsets of `text`: a soft hyphen goes before the character there
    std::vector<int> pieces;   // byte offsets where a layout of its own begins
};

Cuts cutsOf(const std::string& text, PangoLanguage* language, int pieceChars) {
    Cuts cuts;
    const auto chars = g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
    if (chars <= LONGEST_WORD) return cuts;
    std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(chars) + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, language, attrs.data(),
                        static_cast<int>(attrs.size()));
    std::vector<int> byteAt;  // byte offset of each character
    byteAt.reserve(attrs.size());
    for (const char* p = text.data(); p < text.data() + text.size(); p = g_utf8_next_char(p))
        byteAt.push_back(static_cast<int>(p - text.data()));
    const auto n = static_cast<int>(byteAt.size());
    auto at = [&](int i) -> const PangoLogAttr& { return attrs[static_cast<std::size_t>(i)]; };
    std::vector<bool> hyphenBefore(static_cast<std::size_t>(n) + 1, false);
    int from = 0;  // the character after the last break
    for (int i = 1; i <= n; ++i) {
        if (i < n && !at(i).is_line_break) continue;
        if (i - from > LONGEST_WORD)
            for (int k = from + 1; k < i; ++k)
                if (at(k).is_cursor_position) {
                    hyphenBefore[static_cast<std::size_t>(k)] = true;
                    cuts.hyphens.push_back(byteAt[static_cast<std::size_t>(k)]);
                }
        from = i;
    }
    if (pieceChars <= 0) return cuts;
    int pieceStart = 0, lastBreak = 0;
    for (int i = 1; i < n; ++i) {
        if (at(i).is_mandatory_break) {
            pieceStart = lastBreak = i;
            continue;
        }
        if (at(i).is_line_break || hyphenBefore[static_cast<std::size_t>(i)]) lastBreak = i;
        if (i - pieceStart < pieceChars) continue;
        const int cut = lastBreak > pieceStart ? lastBreak : i;
        if (cut == i && !at(i).is_cursor_position) continue;
        cuts.pieces.push_back(byteAt[static_cast<std::size_t>(cut)]);
        pieceStart = lastBreak = cut;
    }
    return cuts;
}

}  // namespace

struct PangoTextEngine::Impl {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    rt::TextLayoutCache<Layout> layouts;

    Impl() {
        fontMap = pango_cairo_font_map_new();
        context = pango_font_map_create_context(fontMap);
        // Unhinted metrics keep a layout's size independent of the scale it is drawn at, so one
        // layout serves measurement and every raster.
        cairo_font_options_t* opts = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, opts);
        cairo_font_options_destroy(opts);
        // Glyphs keep fractional positions, for the same independence from scale.
        pango_context_set_round_glyph_positions(context, FALSE);
    }
    ~Impl() {
        layouts.clear();
        g_object_unref(context);
        g_object_unref(fontMap);
    }

    Layout& get(const rt::TextField& field) {
        return layouts.get(field, [this](Layout& l) { build(l); }, [](Layout& l) { place(l); });
    }

    // A stretch of the joined text with its format already merged over the defaults.
    struct Span {
        int begin, end;
        rt::TextFormat format;
    };

    static constexpr int BLOCK_BYTES = 2048;

    void build(Layout& l) {
        std::string text;
        std::vector<Span> spans;
        const double leading = l.leading();
        for (const rt::TextRun& run : l.runs) {
            rt::TextFormat f = l.defaults.merged(run.format);
            std::string piece = cleanUtf8(run.text);
            if (piece.empty()) continue;
            appendUnits(l.byteOfUnit, piece, static_cast<int>(text.size()));
            int begin = static_cast<int>(text.size());
            text += piece;
            spans.push_back({begin, static_cast<int>(text.size()), std::move(f)});
        }
        l.byteOfUnit.push_back(static_cast<int>(text.size()));
        const std::vector<int> pieces = breakOverlongText(l, text, spans);

        // A paragraph takes the alignment of its first character. Paragraphs are visited in
        // order, so the span that holds one is searched from the previous one's on.
        std::size_t spanAt = 0;
        auto alignAt = [&](int byte) {
            while (spanAt < spans.size() && byte >= spans[spanAt].end) ++spanAt;
            if (spanAt < spans.size()) return spans[spanAt].format.align.value_or(rt::TextAlign::Left);
            return spans.empty() ? l.defaults.align.value_or(rt::TextAlign::Left)
                                 : spans.back().format.align.value_or(rt::TextAlign::Left);
        };
        int blockStart = 0;
        rt::TextAlign blockAlign = alignAt(0);
        const int size = static_cast<int>(text.size());
        std::size_t piece = 0;
        for (int i = 0; i < size; ++i) {
            if (piece < pieces.size() && pieces[piece] == i) {
                addBlock(l, text, spans, blockStart, i, blockAlign, leading);
                blockStart = i;
                ++piece;
            }
            char ch = text[static_cast<std::size_t>(i)];
            if (ch != '\n' && ch != '\r') continue;
            int after = ch == '\r' && i + 1 < size && text[static_cast<std::size_t>(i) + 1] == '\n' ? i + 2 : i + 1;
            if (after >= size) break;
            rt::TextAlign next = alignAt(after);
            // Long texts are laid out a few paragraphs per layout: a single layout's cost grows
            // faster than its length.
            if (next != blockAlign || i - blockStart >= BLOCK_BYTES) {
                addBlock(l, text, spans, blockStart, i, blockAlign, leading);
                blockStart = after;
                blockAlign = next;
            }
            i = after - 1;
        }
        addBlock(l, text, spans, blockStart, size, blockAlign, leading);

        l.metrics = {};
        l.metrics.numLines = 0;
        double top = 0;
        for (Block& b : l.blocks) {
            if (&b != &l.blocks.front()) top += leading;
            b.top = top;
            top += b.height;
            l.metrics.textWidth = std::max(l.metrics.textWidth, b.width);
            l.metrics.numLines += pango_layout_get_line_count(b.layout.get());
        }
        l.metrics.textHeight = top;
        place(l);
    }

    // Adds the soft hyphens of `cutsOf` and returns where its layouts begin; the maps and spans
    // keep naming the field's own characters.
    std::vector<int> breakOverlongText(Layout& l, std::string& text, std::vector<Span>& spans) const {
        int pieceChars = 0;
        if (l.wordWrap) {
            double size = l.defaults.size.value_or(DEFAULT_SIZE);
            for (const Span& sp : spans) size = std::max(size, sp.format.size.value_or(DEFAULT_SIZE));
            pieceChars = std::clamp(static_cast<int>(1e6 / std::clamp(size, 1.0, 1000.0)), LONGEST_WORD, 32768);
        }
        Cuts cuts = cutsOf(text, pango_context_get_language(context), pieceChars);
        if (cuts.hyphens.empty()) return std::move(cuts.pieces);
        static constexpr std::string_view SOFT_HYPHEN = "\u00AD";
        const auto added = static_cast<int>(SOFT_HYPHEN.size());
        std::string hyphened;
        hyphened.reserve(text.size() + cuts.hyphens.size() * SOFT_HYPHEN.size());
        std::size_t from = 0;
        for (int cut : cuts.hyphens) {
            hyphened.append(text, from, static_cast<std::size_t>(cut) - from);
            hyphened += SOFT_HYPHEN;
            from = static_cast<std::size_t>(cut);
        }
        hyphened.append(text, from, std::string::npos);
        text = std::move(hyphened);
        // A hyphen before an offset moves it on; one at a span's start belongs to the span before.
        auto moved = [&](int at) {
            return at + added * static_cast<int>(std::upper_bound(cuts.hyphens.begin(), cuts.hyphens.end(), at) -
                                                 cuts.hyphens.begin());
        };
        for (int& at : l.byteOfUnit) at = moved(at);
        for (Span& sp : spans) {
            sp.begin = moved(sp.begin);
            sp.end = moved(sp.end);
        }
        for (int& at : cuts.pieces) at = moved(at);
        return std::move(cuts.pieces);
    }

    void addBlock(Layout& l, const std::string& text, const std::vector<Span>& spans, int begin, int end,
                  rt::TextAlign align, double leading) {
        Block& b = l.blocks.emplace_back();
        b.begin = begin;
        b.end = end;
        b.layout.reset(pango_layout_new(context));
        PangoLayout* layout = b.layout.get();

        PangoAttrList* attrs = pango_attr_list_new();
        // Spans are in text order: only those from the first that ends inside the block on.
        auto first = std::upper_bound(spans.begin(), spans.end(), begin,
                                      [](int at, const Span& sp) { return at < sp.end; });
        for (auto sp = first; sp != spans.end() && sp->begin < end; ++sp) {
            int from = std::max(sp->begin, begin), to = std::min(sp->end, end);
            if (from >= to) continue;
            const rt::TextFormat& f = sp->format;
            auto add = [&](PangoAttribute* a) {
                a->start_index = static_cast<guint>(from - begin);
                a->end_index = static_cast<guint>(to - begin);
                pango_attr_list_insert(attrs, a);
            };
            add(pango_attr_family_new(familyFor(f.font.value_or(DEFAULT_FONT)).c_str()));
            double size = std::clamp(f.size.value_or(DEFAULT_SIZE), 1.0, 1000.0);
            add(pango_attr_size_new_absolute(static_cast<int>(size * PANGO_SCALE)));
            add(pango_attr_weight_new(f.bold.value_or(false) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL));
            add(pango_attr_style_new(f.italic.value_or(false) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL));
            if (f.underline.value_or(false)) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            std::uint32_t c = f.color.value_or(0);
            add(pango_attr_foreground_new(static_cast<guint16>(((c >> 16) & 0xFF) * 257),
                                          static_cast<guint16>(((c >> 8) & 0xFF) * 257),
                                          static_cast<guint16>((c & 0xFF) * 257)));
        }

        // An empty block still has the height of one line in the default format.
        PangoFontDescription* desc = pango_font_description_new();
        pango_font_description_set_family(desc, familyFor(l.defaults.font.value_or(DEFAULT_FONT)).c_str());
        pango_font_description_set_absolute_size(
            desc, std::clamp(l.defaults.size.value_or(DEFAULT_SIZE), 1.0, 1000.0) * PANGO_SCALE);
        if (l.defaults.bold.value_or(false)) pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
        pango_layout_set_font_description(layout, desc);
        pango_font_description_free(desc);

        pango_layout_set_text(layout, text.data() + begin, end - begin);
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
        pango_layout_set_spacing(layout, static_cast<int>(leading * PANGO_SCALE));

        b.alignment = align == rt::TextAlign::Center  ? PANGO_ALIGN_CENTER
                      : align == rt::TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                      : PANGO_ALIGN_LEFT;
        pango_layout_set_alignment(layout, b.alignment);
        pango_layout_set_justify(layout, align == rt::TextAlign::Justify && l.wordWrap);
        if (l.wordWrap) {
            double avail = std::max(0.0, l.boxWidth - 2 * rt::TextField::GUTTER);
            pango_layout_set_width(layout, static_cast<int>(avail * PANGO_SCALE));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        } else {
            pango_layout_set_width(layout, -1);
        }
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        b.width = static_cast<double>(logical.width) / PANGO_SCALE;
        b.height = static_cast<double>(logical.height) / PANGO_SCALE;
    }

    // Without wrapping Pango aligns lines against the widest one; place each block in the box.
    static void place(Layout& l) {
        double avail = std::max(0.0, l.boxWidth - 2 * rt::TextField::GUTTER);
        for (Block& b : l.blocks) {
            b.originX = rt::TextField::GUTTER;
            // Wrapped layouts were given the box's inner width, so Pango has already aligned their
            // lines within it.
            if (l.wordWrap) continue;
            // With 96 available and a block 40 wide, centring adds 28 and right alignment 56. Text
            // wider than the box gives a negative shift, so centred text sticks out equally on
            // both sides.
            if (b.alignment == PANGO_ALIGN_CENTER) b.originX += (avail - b.width) / 2;
            if (b.alignment == PANGO_ALIGN_RIGHT) b.originX += avail - b.width;
        }
    }
};

PangoTextEngine::PangoTextEngine() : impl_(std::make_unique<Impl>()) {}

PangoTextEngine::~PangoTextEngine() {
    // Another engine may have been installed since; that one is left in place.
    if (&rt::textEngine() == this) rt::setTextEngine(nullptr);
    // Fontconfig is left to the process's end: releasing it while Pango's loader thread may
    // still hold its caches aborts the program.
    impl_.reset();
}

PangoTextEngine& PangoTextEngine::current() { return rt::contextual<PangoTextEngine>(); }

PangoTextEngine& PangoTextEngine::measureWith() {
    PangoTextEngine& engine = current();
    rt::setTextEngine(&engine);
    return engine;
}

rt::TextMetrics PangoTextEngine::measure(const rt::TextField& field) { return impl_->get(field).metrics; }

// The index counts UTF-16 units, and both halves of a surrogate pair give the same rectangle. The
// result is in field coordinates, with the gutter and the block's position added.
std::optional<rt::Rect> PangoTextEngine::charBoundaries(const rt::TextField& field, int index) {
    Layout& l = impl_->get(field);
    // The last table entry marks the end, not a character: "ab" has three entries, so 0 and 1 are
    // accepted and 2 is not.
    if (index < 0 || index + 1 >= static_cast<int>(l.byteOfUnit.size())) return std::nullopt;
    int byte = l.byteOfUnit[static_cast<std::size_t>(index)];
    const Block& b = l.blockOfByte(byte);
    PangoRectangle pos;
    pango_layout_index_to_pos(b.layout.get(), byte - b.begin, &pos);
    double x = pos.x, w = pos.width;
    if (w < 0) {  // right-to-left characters report a negative advance
        x += w;
        w = -w;
    }
    return rt::Rect{x / PANGO_SCALE + b.originX,
                    static_cast<double>(pos.y) / PANGO_SCALE + b.top + rt::TextField::GUTTER, w / PANGO_SCALE,
                    static_cast<double>(pos.height) / PANGO_SCALE};
}

// The language is not among the inputs that matches compares, so without the clearing, fields
// would keep their old fonts.
void PangoTextEngine::setLanguage(const std::string& tag) {
    pango_context_set_language(impl_->context, pango_language_from_string(tag.c_str()));
    // Fonts are chosen at layout time, so every cached layout is out of date.
    impl_->layouts.clear();
}

int PangoTextEngine::charIndexAtPoint(const rt::TextField& field, rt::Point local) {
    Layout& l = impl_->get(field);
    double y = local.y - rt::TextField::GUTTER;
    for (const Block& b : l.blocks) {
        if (y < b.top || y >= b.top + b.height) continue;
        int byte = 0, trailing = 0;
        // The point may be a pointer far off the field.
        bool inside = pango_layout_xy_to_index(b.layout.get(), rt::saturatingCast<int>((local.x - b.originX) * PANGO_SCALE),
                                               rt::saturatingCast<int>((y - b.top) * PANGO_SCALE), &byte, &trailing);
        if (!inside) return -1;
        int unit = l.unitOfByte(byte + b.begin);
        return unit + 1 < static_cast<int>(l.byteOfUnit.size()) ? unit : -1;
    }
    return -1;
}

int PangoTextEngine::unknownGlyphs(const rt::TextField& field) {
    int n = 0;
    for (const Block& b : impl_->get(field).blocks) n += pango_layout_get_unknown_glyphs_count(b.layout.get());
    return n;
}

void PangoTextEngine::draw(_cairo* cr, const rt::TextField& field) {
    Layout& l = impl_->get(field);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, field.boxWidth(), field.boxHeight());
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    for (const Block& b : l.blocks) {
        // A long text is mostly outside the visible part.
        const double top = rt::TextField::GUTTER + b.top;
        if (top > y2 || top + b.height < y1) continue;
        cairo_move_to(cr, b.originX, rt::TextField::GUTTER + b.top);
        pango_cairo_show_layout(cr, b.layout.get());
    }
    cairo_restore(cr);
}

}  // namespace render
