/*
 * Reduces an HTML page to the small set of tags a rich text field shows. clean works on the raw
 * markup: it thins out tabs, spaces and repeated breaks and cuts the text down to the body.
 * toRichText then walks markup from left to right, sending text runs through appendText and tags
 * through readTag, and writes its own tags in place of the page's. A stack of open tags decides
 * what each closing tag writes, and other tags are dropped while their text stays.
 */
#include "privacy/PrivacyHtml.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace privacyhtml {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// readTag only ever sets closing to true, so each tag needs a fresh object.
struct Tag {
    std::string name;  // lower case, without '/'
    bool closing = false;
    std::string attrs;  // raw attribute text
};

// Reads the tag starting at html[at] == '<'; returns the index after '>' or npos.
std::size_t readTag(std::string_view html, std::size_t at, Tag& tag) {
    std::size_t end = html.find('>', at);
    if (end == std::string_view::npos) return end;
    std::string_view inner = html.substr(at + 1, end - at - 1);
    std::size_t i = 0;
    if (i < inner.size() && inner[i] == '/') {
        tag.closing = true;
        ++i;
    }
    // Accepting '!' gives a declaration such as "<!DOCTYPE html>" a name, so toRichText drops it
    // as an unknown tag. With an empty name, its '<' would be shown as text.
    std::size_t nameStart = i;
    while (i < inner.size() && (std::isalnum(static_cast<unsigned char>(inner[i])) || inner[i] == '!')) ++i;
    tag.name = lower(inner.substr(nameStart, i - nameStart));
    tag.attrs = std::string(inner.substr(i));
    return end + 1;
}

// The value of an attribute (quoted or bare), or "".
std::string attribute(const std::string& attrs, std::string_view name) {
    // Lowering keeps the length, so positions found in the lowered copy also hold in attrs, from
    // which the value is taken with its case intact.
    std::string low = lower(attrs);
    std::size_t at = 0;
    while ((at = low.find(name, at)) != std::string::npos) {
        // The name must stand at the start or after white space; otherwise "href" would also match
        // inside "data-href".
        bool startOk = at == 0 || std::isspace(static_cast<unsigned char>(low[at - 1]));
        std::size_t i = at + name.size();
        while (i < low.size() && low[i] == ' ') ++i;
        if (startOk && i < low.size() && low[i] == '=') {
            ++i;
            while (i < low.size() && low[i] == ' ') ++i;
            if (i >= attrs.size()) return "";
            char q = attrs[i];
            if (q == '"' || q == '\'') {
                auto close = attrs.find(q, i + 1);
                // Without a closing quote, the value runs to the end of the attribute text.
                return attrs.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            }
            std::size_t e = i;
            while (e < attrs.size() && !std::isspace(static_cast<unsigned char>(attrs[e]))) ++e;
            return attrs.substr(i, e - i);
        }
        at += name.size();
    }
    return "";
}

// toRichText writes the address unescaped between double quotes, so quotes, angle brackets and
// control characters are refused here, as is any scheme other than http and https. A refused link
// loses its tag but keeps its text.
bool safeHref(const std::string& href) {
    std::string low = lower(href);
    if (low.rfind("http://", 0) != 0 && low.rfind("https://", 0) != 0) return false;
    return std::none_of(href.begin(), href.end(), [](char c) {
        return c == '"' || c == '<' || c == '>' || c == '\'' || static_cast<unsigned char>(c) < 0x20;
    });
}

// Text between tags: entities the field knows pass, others become their character or go.
void appendText(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n' || c == '\r') {
            out += ' ';
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '&') {
            auto semi = text.find(';', i);
            // An ampersand with no semicolon within the next 10 characters is not taken as an
            // entity. The empty view fails the comparisons below, so "Q&A" comes out as "Q&amp;A".
            std::string_view ent =
                semi == std::string_view::npos || semi - i > 10 ? std::string_view{} : text.substr(i, semi - i + 1);
            if (ent == "&nbsp;") {
                out += ' ';
                // Stopping on the semicolon is enough, as the loop's own increment steps past it.
                i = semi;
            } else if (ent == "&amp;" || ent == "&lt;" || ent == "&gt;" || ent == "&quot;" || ent == "&apos;" ||
                       (ent.size() > 3 && ent[1] == '#' && std::all_of(ent.begin() + 2, ent.end() - 1, [](char d) {
                            return std::isdigit(static_cast<unsigned char>(d));
                        }))) {
                out += ent;
                i = semi;
            } else if (ent == "&copy;") {
                out += "\xC2\xA9";
                i = semi;
            } else {
                out += "&amp;";
            }
        } else {
            out += c;
        }
    }
}

}  // namespace

std::string clean(std::string text) {
    // The page is cleaned in passes over the text, so a large page costs its size, not its
    // size times the rounds. Each kind of removal stops after ROUNDS, as the view always has.
    constexpr int ROUNDS = 500;
    int budget = ROUNDS;
    // The budget is tested only for tabs, so the first 500 tabs go and later ones stay. It may end
    // below zero, which is why it is set again before the next pass.
    std::erase_if(text, [&](char c) { return c == '\t' && budget-- > 0; });
    // A run of n spaces loses pairs: an odd run keeps one space, an even one none.
    budget = ROUNDS;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != ' ') {
            out += text[i++];
            continue;
        }
        std::size_t run = text.find_first_not_of(' ', i);
        if (run == std::string::npos) run = text.size();
        std::size_t n = run - i;
        // A run of 5 spaces holds 2 pairs and keeps 1 space; a run of 4 keeps none. When the
        // budget is smaller than the number of pairs, the rest of the run stays, and the budget
        // cannot fall below zero.
        const std::size_t pairs = std::min<std::size_t>(n / 2, static_cast<std::size_t>(budget));
        budget -= static_cast<int>(pairs);
        out.append(n - 2 * pairs, ' ');
        i = run;
    }
    // Doubled line breaks become one; a single break stays, so that a heading keeps its line.
    constexpr std::string_view br = "<br />";
    budget = ROUNDS;
    text.clear();
    text.reserve(out.size());
    for (std::size_t i = 0; i < out.size();) {
        std::size_t at = out.find(br, i);
        if (at == std::string::npos) {
            text.append(out, i, std::string::npos);
            break;
        }
        text.append(out, i, at + br.size() - i);
        i = at + br.size();
        // Only breaks that follow one another directly are merged; a character between them, even
        // a space, keeps both. The first break has already been copied, so three in a row leave
        // one.
        while (budget > 0 && out.compare(i, br.size(), br) == 0) {
            i += br.size();
            --budget;
        }
    }
    // Only the exact lower-case tag without attributes is found; otherwise the text stays whole.
    // The body tags themselves are kept, the 7 being the length of "</body>".
    auto begin = text.find("<body>");
    if (begin != std::string::npos) {
        auto end = text.find("</body>", begin);
        text = end == std::string::npos ? text.substr(begin) : text.substr(begin, end + 7 - begin);
    }
    return text;
}

std::string toRichText(std::string_view html, std::string_view linkColor) {
    std::string out;
    std::vector<std::string> open;  // tags written and not yet closed, for a balanced result
    int linkDepth = 0;
    std::size_t i = 0;
    auto close = [&](const std::string& name) {
        // The search runs from the innermost tag outward, and a closing tag with no open partner
        // writes nothing. For "<b><i>x</b></i>" the result is "<b><i>x</i></b>": the "</b>" closes
        // both, and the later "</i>" finds nothing.
        auto it = std::find(open.rbegin(), open.rend(), name);
        if (it == open.rend()) return;
        // Close inner tags first so the result stays nested.
        while (!open.empty()) {
            std::string top = open.back();
            open.pop_back();
            if (top == "a") {
                // A link is a single entry on the stack although it writes three tags, so they are
                // closed together here. A "</b>" inside the link cannot close the link's own bold
                // tag.
                out += "</font></b></a>";
                --linkDepth;
            } else {
                out += "</" + top + ">";
            }
            if (top == name) break;
        }
    };
    while (i < html.size()) {
        if (html[i] != '<') {
            std::size_t next = html.find('<', i);
            if (next == std::string_view::npos) next = html.size();
            appendText(out, html.substr(i, next - i));
            i = next;
            continue;
        }
        // Comments are tested before tags because they may contain '>', where readTag would stop.
        // An unfinished comment drops the rest of the page.
        if (html.substr(i, 4) == "<!--") {
            auto end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        Tag tag;
        std::size_t after = readTag(html, i, tag);
        if (after == std::string_view::npos || tag.name.empty()) {
            // A '<' that starts no tag, as in "a < b", is shown as a character. Moving on by one
            // lets the text after it be read normally.
            out += "&lt;";
            ++i;
            continue;
        }
        i = after;
        const std::string& n = tag.name;
        if (!tag.closing && (n == "script" || n == "style" || n == "head" || n == "title")) {
            // Their content is not text to show.
            auto low = lower(html.substr(i));
            auto end = low.find("</" + n);
            if (end == std::string::npos) {
                i = html.size();
            } else {
                i += end;
                auto gt = html.find('>', i);
                i = gt == std::string_view::npos ? html.size() : gt + 1;
            }
            continue;
        }
        // Stays empty for tags with no counterpart, which are then dropped. The value "h" is only
        // a marker for h1 to h6 and is never written or put on the stack; the digit test keeps
        // "hr" out.
        std::string mapped;
        if (n == "b" || n == "strong")
            mapped = "b";
        else if (n == "i" || n == "em")
            mapped = "i";
        else if (n == "u")
            mapped = "u";
        else if (n == "p" || n == "div" || n == "ul" || n == "ol" || n == "tr")
            mapped = "p";
        else if (n.size() == 2 && n[0] == 'h' && n[1] >= '1' && n[1] <= '6')
            mapped = "h";
        if (n == "br") {
            out += "<br>";
        } else if (n == "li") {
            // Each list item becomes a line break and a bullet, so its closing tag has nothing to
            // close.
            if (!tag.closing) out += "<br>\xE2\x80\xA2 ";
        } else if (n == "a") {
            if (tag.closing) {
                close("a");
            } else if (linkDepth == 0) {
                std::string href = attribute(tag.attrs, "href");
                if (safeHref(href)) {
                    out += "<a href=\"" + href + "\"><b><font color=\"" + std::string(linkColor) + "\">";
                    open.push_back("a");
                    ++linkDepth;
                }
            }
        } else if (mapped == "h") {
            if (tag.closing) {
                close("b");
                close("p");
            } else {
                // A heading becomes a bold paragraph with two stack entries, closed above in
                // reverse order: "<h2>T</h2>" gives "<p><b>T</b></p>".
                out += "<p><b>";
                open.push_back("p");
                open.push_back("b");
            }
        } else if (!mapped.empty()) {
            if (tag.closing) {
                close(mapped);
            } else {
                out += "<" + mapped + ">";
                open.push_back(mapped);
            }
        }
    }
    while (!open.empty()) close(open.back());
    return out;
}

}  // namespace privacyhtml
