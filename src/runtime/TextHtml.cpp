/*
 * Turns a small HTML subset into formatted runs and writes runs back as such HTML. Reading is one
 * pass over sanitized text: characters and decoded entities gather in a buffer, which is handed to
 * the parser state before each tag, so the text gets the format in force where it stood. That
 * state keeps a stack of open tags and decides where paragraphs need line breaks. Writing goes
 * line by line and places its breaks and paragraph ends so that reading them back doesn't double a
 * break. Malformed markup is not an error: it is dropped or kept as text.
 */
#include "runtime/TextHtml.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "runtime/NumberText.h"
#include "runtime/TextUtf.h"

namespace rt::text {

namespace {

// Limits for sizes read from markup; parseSize() clamps to them.
constexpr double MIN_SIZE = 1, MAX_SIZE = 500;
constexpr std::size_t MAX_FACE = 128;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Decodes the entity starting at s[i] == '&'; on success appends it and moves i past ';'.
bool decodeEntity(std::string_view s, std::size_t& i, std::string& out) {
    // Entities are short; looking further would make a text full of '&' quadratic.
    std::size_t semi = s.substr(i + 1, 12).find(';');
    // On failure i and out are unchanged, so the callers copy the '&' as plain text and "AT&T"
    // survives.
    if (semi == std::string_view::npos) return false;
    // The search ran on a substring starting after the '&', so its result is turned back into a
    // position in s.
    semi += i + 1;
    std::string_view name = s.substr(i + 1, semi - i - 1);
    char32_t cp = 0;
    if (name == "amp")
        cp = '&';
    else if (name == "lt")
        cp = '<';
    else if (name == "gt")
        cp = '>';
    else if (name == "quot")
        cp = '"';
    else if (name == "apos")
        cp = '\'';
    else if (name == "nbsp")
        cp = 0xA0;
    else if (name.size() >= 2 && name[0] == '#') {
        bool hex = name[1] == 'x' || name[1] == 'X';
        std::string_view digits = name.substr(hex ? 2 : 1);
        std::uint32_t v = 0;
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, hex ? 16 : 10);
        // The whole of the digits must be used: "#12z", a bare "#x" and a number too large for 32
        // bits are all refused and stay text.
        if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size()) return false;
        // Zero, surrogates and values past the last code point have no valid UTF-8 form here and
        // become U+FFFD, the replacement character.
        cp = (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) ? 0xFFFD : v;
        // Runs know only "\n" as a line break, and this character arrives after the input was
        // sanitized.
        if (cp == '\r') cp = '\n';
    } else {
        return false;
    }
    append(out, cp);
    i = semi + 1;
    return true;
}

std::string decodeText(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        // decodeEntity() has already moved i past the ';', hence no step here.
        if (s[i] == '&' && decodeEntity(s, i, out)) continue;
        out += s[i++];
    }
    return out;
}

// Needs a "#" or "0x" prefix, then exactly 3 or 6 hex digits; colour names give nothing, and the
// caller keeps the inherited colour.
std::optional<std::uint32_t> parseColor(std::string_view v) {
    if (!v.empty() && v[0] == '#')
        v.remove_prefix(1);
    else if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X'))
        v.remove_prefix(2);
    else
        return std::nullopt;
    std::uint32_t c = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), c, 16);
    if (ec != std::errc() || p != v.data() + v.size()) return std::nullopt;
    // Each digit is doubled: "#F80" is 0xF80, giving 0xFF0000 + 0x8800 + 0 = 0xFF8800.
    if (v.size() == 3) return ((c >> 8) & 0xF) * 0x110000 + ((c >> 4) & 0xF) * 0x1100 + (c & 0xF) * 0x11;
    if (v.size() == 6) return c;
    return std::nullopt;
}

// A sign makes the size relative to the current one: with 12, "+2" gives 14 and "-4" gives 8. Only
// the plus is cut off, as the minus has to stay part of the number. A plain "900" is clamped to
// 500.
std::optional<double> parseSize(std::string_view v, double current) {
    bool relative = !v.empty() && (v[0] == '+' || v[0] == '-');
    std::string_view num = v.substr(!v.empty() && v[0] == '+' ? 1 : 0);
    const std::optional<double> d = parseNumber(num);
    if (!d) return std::nullopt;
    return std::clamp(relative ? current + *d : *d, MIN_SIZE, MAX_SIZE);
}

struct Tag {
    std::string name;
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attrs;
    // Keys are stored in lower case, so n must be too. The first of several equal attributes wins,
    // and the pointer is good as long as the tag lives.
    [[nodiscard]] const std::string* attr(std::string_view n) const {
        for (const auto& [k, v] : attrs)
            if (k == n) return &v;
        return nullptr;
    }
};

// Takes what stands between '<' and '>'. The name may come out empty, which the caller treats as
// nothing to open or close.
Tag parseTag(std::string_view body) {
    Tag t;
    std::size_t i = 0, n = body.size();
    if (i < n && body[i] == '/') {
        t.closing = true;
        ++i;
    }
    std::size_t s = i;
    while (i < n && (isAlpha(body[i]) || std::isdigit(static_cast<unsigned char>(body[i])))) ++i;
    t.name = lower(body.substr(s, i - s));
    while (i < n) {
        while (i < n && (isSpace(body[i]) || body[i] == '/')) ++i;
        s = i;
        while (i < n && !isSpace(body[i]) && body[i] != '=' && body[i] != '/') ++i;
        // No key was read, as at a stray '='. Stepping over it keeps the loop from standing still.
        if (i == s) {
            ++i;
            continue;
        }
        std::string key = lower(body.substr(s, i - s));
        while (i < n && isSpace(body[i])) ++i;
        // Stays empty for an attribute without '='.
        std::string value;
        if (i < n && body[i] == '=') {
            ++i;
            while (i < n && isSpace(body[i])) ++i;
            if (i < n && (body[i] == '"' || body[i] == '\'')) {
                char q = body[i++];
                s = i;
                while (i < n && body[i] != q) ++i;
                value = decodeText(body.substr(s, i - s));
                // Skips the closing quote; a value without one has taken the rest of the tag.
                if (i < n) ++i;
            } else {
                // An unquoted value ends at white space only, so the slashes of a link stay in it.
                s = i;
                while (i < n && !isSpace(body[i])) ++i;
                value = decodeText(body.substr(s, i - s));
            }
        }
        t.attrs.emplace_back(std::move(key), std::move(value));
    }
    return t;
}

// Each frame holds the complete format inside its tag, not just what the tag changed, so closing a
// tag is simply cutting the stack.
struct Parser {
    std::vector<TextRun> runs;
    struct Frame {
        std::string tag;
        TextFormat format;
    };
    std::vector<Frame> stack;
    TextFormat base;
    // A closed paragraph owes a break, paid only when more text follows; the last paragraph so
    // leaves no empty line behind.
    bool pendingBreak = false;
    bool endsWithBreak = true;  // at the start, as after a break
    bool empty = true;

    [[nodiscard]] const TextFormat& format() const { return stack.empty() ? base : stack.back().format; }

    void emitRaw(const std::string& s) {
        if (s.empty()) return;
        if (!runs.empty() && runs.back().format == format())
            runs.back().text += s;
        else
            runs.push_back({s, format()});
        endsWithBreak = s.back() == '\n';
        empty = false;
    }
    void text(const std::string& s) {
        if (s.empty()) return;
        // The owed break goes first: "<p>a</p>b" becomes "a\nb".
        if (pendingBreak) {
            pendingBreak = false;
            emitRaw("\n");
        }
        emitRaw(s);
    }
    void open(const Tag& t) {
        // A copy, because the new format builds on the enclosing one and push_back may move the
        // frame it came from.
        TextFormat f = format();
        const std::string& n = t.name;
        if (n == "b" || n == "strong") {
            f.bold = true;
        } else if (n == "i" || n == "em") {
            f.italic = true;
        } else if (n == "u") {
            f.underline = true;
        } else if (n == "font") {
            if (auto* v = t.attr("color"))
                if (auto c = parseColor(*v)) f.color = *c;
            if (auto* v = t.attr("size"))
                if (auto sz = parseSize(*v, f.size.value_or(12))) f.size = *sz;
            if (auto* v = t.attr("face"); v && !v->empty()) f.font = v->substr(0, MAX_FACE);
        } else if (n == "a") {
            if (auto* v = t.attr("href"); v && !v->empty()) f.url = *v;
        } else if (n == "p") {
            // A paragraph starts on a new line unless it already stands on one. The break written
            // here replaces the owed one, so "<p>a</p><p>b</p>" has a single break between a and
            // b.
            if (!empty && !endsWithBreak) {
                pendingBreak = false;
                emitRaw("\n");
            }
            if (auto* v = t.attr("align")) {
                std::string a = lower(*v);
                if (a == "left")
                    f.align = TextAlign::Left;
                else if (a == "center")
                    f.align = TextAlign::Center;
                else if (a == "right")
                    f.align = TextAlign::Right;
                else if (a == "justify")
                    f.align = TextAlign::Justify;
            }
        } else if (n == "br") {
            // Goes through text() so that a break owed by a paragraph comes out before this one.
            // No frame is pushed, as there is nothing to close.
            text("\n");
            return;
        } else {
            return;  // not part of the subset: dropped
        }
        stack.push_back({n, std::move(f)});
    }
    void close(const Tag& t) {
        // Looks from the innermost tag outwards and closes everything opened inside the match: in
        // "<b><i>x</b>y" the y is neither bold nor italic. Names must match as written, so </b>
        // doesn't close <strong>; a closing tag without a match is ignored.
        for (std::size_t k = stack.size(); k-- > 0;) {
            if (stack[k].tag != t.name) continue;
            stack.resize(k);
            if (t.name == "p") pendingBreak = !endsWithBreak;
            return;
        }
    }
};

// Used for attributes as well as text: a raw quote would end the value, and a raw '>' would end
// the tag, because parseHtml() doesn't look at quotes when it searches for one.
std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

const char* alignName(TextAlign a) {
    switch (a) {
    case TextAlign::Center: return "center";
    case TextAlign::Right: return "right";
    case TextAlign::Justify: return "justify";
    case TextAlign::Left: break;
    }
    return "left";
}

// Writes at most six significant digits without trailing zeros: 12 gives "12", 12.5 gives "12.5".
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

std::vector<TextRun> parseHtml(std::string_view htmlIn, const TextFormat& base) {
    std::string html = sanitize(htmlIn);
    Parser p;
    p.base = base;
    std::string pending;
    auto flush = [&] {
        p.text(pending);
        pending.clear();
    };
    std::size_t i = 0, n = html.size();
    std::size_t nextGt = 0;  // next '>' at or after i + 1, found once per stretch (npos: none left)
    while (i < n) {
        char c = html[i];
        if (c == '<') {
            if (html.compare(i, 4, "<!--") == 0) {
                std::size_t end = html.find("-->", i + 4);
                // A comment that isn't closed swallows the rest. Text before it isn't flushed, so
                // both sides join up.
                i = end == std::string::npos ? n : end + 3;
                continue;
            }
            char d = i + 1 < n ? html[i + 1] : '\0';
            if (nextGt != std::string::npos && nextGt <= i) nextGt = html.find('>', i + 1);
            std::size_t close = nextGt;
            // Only a '<' followed by a letter, '/', '!' or '?', with a '>' somewhere after it, is
            // a tag; "a < b" stays text.
            if ((isAlpha(d) || d == '/' || d == '!' || d == '?') && close != std::string::npos) {
                // Must come before the tag is applied, or the text before it would take the new
                // format.
                flush();
                Tag t = parseTag(std::string_view(html).substr(i + 1, close - i - 1));
                if (!t.name.empty() && d != '!' && d != '?') {
                    if (t.closing)
                        p.close(t);
                    else
                        p.open(t);
                }
                i = close + 1;
                continue;
            }
            pending += c;  // a stray '<' is text
            ++i;
            continue;
        }
        // The decoded character goes straight to the buffer and isn't scanned again, so
        // "&lt;b&gt;" shows as "<b>" and opens no tag.
        if (c == '&' && decodeEntity(html, i, pending)) continue;
        pending += c;
        ++i;
    }
    flush();
    mergeRuns(p.runs);
    // The runs are a member of p, which return alone would copy.
    return std::move(p.runs);
}

// Afterwards no run is empty and neighbours differ in format, so equal content compares equal in
// TextField's check for unchanged runs.
void mergeRuns(std::vector<TextRun>& runs) {
    std::vector<TextRun> out;
    out.reserve(runs.size());
    for (auto& r : runs) {
        if (r.text.empty()) continue;
        if (!out.empty() && out.back().format == r.format)
            out.back().text += r.text;
        else
            out.push_back(std::move(r));
    }
    runs = std::move(out);
}

std::string writeHtml(const std::vector<TextRun>& runs, const TextFormat& base) {
    // Each stretch is wrapped in its full format and line breaks are <br> inside it, so that
    // parsing gives the same runs back; a <p> starts where the alignment changes.
    std::string out;
    // Empty until the first paragraph is open, so it differs from any alignment and the first line
    // always gets its <p>.
    std::optional<TextAlign> blockAlign;
    bool lineStart = true;
    auto piece = [&](std::string_view text, const TextFormat& f) {
        out += "<font face=\"" + escape(f.font.value_or(base.font.value_or(""))) + "\" size=\"" +
               number(f.size.value_or(base.size.value_or(12))) + "\" color=\"";
        // Exactly room for '#', six digits and the end mark; the mask below keeps the number to
        // six digits.
        char col[8];
        std::snprintf(col, sizeof col, "#%06X",
                      static_cast<unsigned>(f.color.value_or(base.color.value_or(0)) & 0xFFFFFF));
        out += col;
        out += "\">";
        if (f.bold.value_or(false)) out += "<b>";
        if (f.italic.value_or(false)) out += "<i>";
        if (f.underline.value_or(false)) out += "<u>";
        if (f.url) out += "<a href=\"" + escape(*f.url) + "\">";
        for (std::size_t i = 0; i < text.size();) {
            std::size_t nl = text.find('\n', i);
            out += escape(text.substr(i, nl == std::string_view::npos ? std::string_view::npos : nl - i));
            if (nl == std::string_view::npos) break;
            out += "<br>";
            i = nl + 1;
        }
        if (f.url) out += "</a>";
        if (f.underline.value_or(false)) out += "</u>";
        if (f.italic.value_or(false)) out += "</i>";
        if (f.bold.value_or(false)) out += "</b>";
        out += "</font>";
    };
    for (const auto& r : runs) {
        std::string_view t = r.text;
        while (!t.empty()) {
            // Alignment is looked at only where a line begins, so a change in the middle of a line
            // doesn't split it.
            if (lineStart) {
                TextAlign a = r.format.align.value_or(base.align.value_or(TextAlign::Left));
                if (blockAlign != a) {
                    // The line before ended in <br>, so the parser adds no further break for this
                    // end or the <p> after it.
                    if (blockAlign) out += "</p>";
                    out += "<p align=\"";
                    out += alignName(a);
                    out += "\">";
                    blockAlign = a;
                }
            }
            std::size_t nl = t.find('\n');
            // The break is kept with its line, which puts the <br> inside the format of the text
            // it ends.
            std::size_t len = nl == std::string_view::npos ? t.size() : nl + 1;
            piece(t.substr(0, len), r.format);
            lineStart = nl != std::string_view::npos;
            t.remove_prefix(len);
        }
    }
    if (blockAlign) out += "</p>";
    return out;
}

}  // namespace rt::text
