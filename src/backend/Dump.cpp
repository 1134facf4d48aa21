/*
 * Writes the live display tree as text and finds objects in it by dotted path. Both jobs walk the
 * children recursively, in list order: dumpTree prints one describe line per object, while
 * findByPath carries the number of path steps matched so far down the tree. A walk goes deeper
 * only where a child is itself a container.
 */
#include "backend/Dump.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "runtime/MovieClip.h"
#include "runtime/TextField.h"

namespace backend {

std::string dumpClassName(const rt::DisplayObject& obj) {
    const std::string& art = obj.artClass();
    if (art.empty()) return obj.typeName();
    if (obj.isRuntimeType()) return art;
    return obj.typeName() + ":" + art;
}

// Prints three decimals, then strips zeros and a bare point: 0.5 goes from "0.500" to "0.5", and 1
// from "1.000" through "1." to "1".
std::string formatAlpha(double alpha) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", alpha);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.0001 prints as "-0.000" and is stripped to "-0".
    if (s == "-0") s = "0";
    return s;
}

std::string escapeQuoted(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        // The backslash is escaped too, so a name holding a backslash and an n stays distinct from
        // one holding a line break.
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

namespace {

// std::lround has no defined result for infinities and NaN, so those print as 0.
long whole(double v) { return std::isfinite(v) ? std::lround(v) : 0; }

void dumpChildren(const rt::DisplayObjectContainer& parent, int depth, std::ostream& out) {
    for (const auto& child : parent.children()) {
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << describe(*child) << '\n';
        if (auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(child.get()))
            dumpChildren(*container, depth + 1, out);
    }
}

// The steps are views into `path`, which must outlive them. "a.b" gives two steps; an empty path
// would give one empty step.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> steps;
    while (true) {
        auto dot = path.find('.');
        steps.push_back(path.substr(0, dot));
        if (dot == std::string_view::npos) return steps;
        path.remove_prefix(dot + 1);
    }
}

// Greedy matching of the earlier steps along the ancestor chain is enough: if any chain of
// ancestors matches them in order, the earliest-matching one does.
void search(const rt::DisplayObjectContainer& parent, const std::vector<std::string_view>& steps, std::size_t matched,
            bool visible, std::shared_ptr<rt::DisplayObject>& best) {
    for (const auto& child : parent.children()) {
        const bool shown = visible && child->visible();
        if (matched + 1 == steps.size() && child->name() == steps.back() && shown) best = child;  // later is on top
        // The child's own name counts only for what lies below it, so one object cannot serve as
        // two steps: "a.a" needs an a beneath another a.
        std::size_t next = matched;
        if (matched + 1 < steps.size() && child->name() == steps[matched]) ++next;
        if (auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(child.get()))
            search(*container, steps, next, shown, best);
    }
}

}  // namespace

std::string describe(const rt::DisplayObject& obj) {
    std::string line = dumpClassName(obj) + " \"" + escapeQuoted(obj.name()) + "\"";
    if (auto* clip = dynamic_cast<const rt::MovieClip*>(&obj))
        line += " frame=" + std::to_string(clip->currentFrame()) + "/" + std::to_string(clip->totalFrames());
    line += std::string(" visible=") + (obj.visible() ? "1" : "0");
    line += " alpha=" + formatAlpha(obj.alpha());
    const rt::Rect b = obj.getBounds(nullptr);
    line += " bounds=" + std::to_string(whole(b.x)) + "," + std::to_string(whole(b.y)) + "," +
            std::to_string(whole(b.width)) + "," + std::to_string(whole(b.height));
    if (auto* field = dynamic_cast<const rt::TextField*>(&obj)) line += " text=\"" + escapeQuoted(field->text()) + "\"";
    return line;
}

void dumpTree(const rt::DisplayObjectContainer& root, std::ostream& out) { dumpChildren(root, 0, out); }

std::shared_ptr<rt::DisplayObject> findByPath(const rt::DisplayObjectContainer& root, std::string_view path) {
    if (path.empty()) return nullptr;
    std::shared_ptr<rt::DisplayObject> best;
    search(root, splitPath(path), 0, true, best);
    return best;
}

}  // namespace backend
