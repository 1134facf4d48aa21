#pragma once
// Presses a point of the stage as a finger would and tells what answered: the lines of the dump
// that changed beyond what the same screen changes by itself, and the log lines written.
#include <cstddef>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "backend/Dump.h"
#include "runtime/Geometry.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace testsupport {

// The dump's lines, each keyed by its object's place (names and child indices from the stage),
// so that an object keeps its key while it moves, fades or turns its frame.
inline std::map<std::string, std::string> keyedDump(const rt::DisplayObjectContainer& root) {
    std::map<std::string, std::string> out;
    auto walk = [&out](auto& self, const rt::DisplayObjectContainer& parent, const std::string& at) -> void {
        std::size_t i = 0;
        for (const auto& child : parent.children()) {
            const std::string key = at + "/" + child->name() + "#" + std::to_string(i++);
            out[key] = backend::describe(*child);
            if (auto* c = dynamic_cast<const rt::DisplayObjectContainer*>(child.get())) self(self, *c, key);
        }
    };
    walk(walk, root, "");
    return out;
}

struct Answer {
    std::vector<std::string> changed;  // "key: line" of the dump lines the press changed
    std::vector<std::string> logged;   // the log lines it wrote
    bool ended = false;                // the press ended the run (the app leaves)
    [[nodiscard]] bool any() const { return !changed.empty() || !logged.empty() || ended; }
    [[nodiscard]] std::string describe() const {
        std::ostringstream s;
        for (const auto& c : changed) s << "  dump " << c << "\n";
        for (const auto& l : logged) s << "  log  " << l << "\n";
        if (ended) s << "  the run ends\n";
        return s.str();
    }
};

struct PressOptions {
    int watch = 45;                    // ticks watched first, to learn what changes by itself
    int after = 3;                     // ticks after the press before looking
    std::set<std::string> everyPress;  // log lines any press of the screen writes, wherever it lands
};

// Watches the screen, then presses and releases at `at` in one tick and looks again. `log` is the
// list the log is written into.
inline Answer pressAndSee(rt::Runtime& run, rt::Point at, const std::vector<std::string>& log,
                          const PressOptions& o = {}) {
    auto before = keyedDump(run.stage());
    std::set<std::string> restless;
    for (int i = 0; i < o.watch; ++i) {
        run.tick();
        auto now = keyedDump(run.stage());
        for (const auto& [k, v] : now)
            if (auto it = before.find(k); it == before.end() || it->second != v) restless.insert(k);
        for (const auto& [k, v] : before)
            if (!now.count(k)) restless.insert(k);
        before = std::move(now);
    }
    const std::size_t logStart = log.size();
    const bool endedBefore = run.exitRequested();
    run.queuePointerMove(at.x, at.y);
    run.queuePointerDown(at.x, at.y);
    run.queuePointerUp(at.x, at.y);
    for (int i = 0; i < o.after; ++i) run.tick();
    const auto after = keyedDump(run.stage());
    Answer a;
    a.ended = !endedBefore && run.exitRequested();
    for (const auto& [k, v] : after) {
        if (restless.count(k)) continue;
        auto it = before.find(k);
        if (it == before.end() || it->second != v) a.changed.push_back(k + ": " + v);
    }
    for (const auto& [k, v] : before)
        if (!after.count(k) && !restless.count(k)) a.changed.push_back(k + ": gone");
    for (std::size_t i = logStart; i < log.size(); ++i)
        if (!o.everyPress.count(log[i])) a.logged.push_back(log[i]);
    return a;
}

}  // namespace testsupport
