#pragma once
// The laid-out text of each field, kept by a text engine between calls: a field whose content
// and inputs are unchanged gets its layout back without laying it out again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/TextField.h"

namespace rt {

// What a layout was built from. An engine's layout derives from it.
struct TextLayoutInputs {
    std::vector<TextRun> runs;
    TextFormat defaults;
    double boxWidth = 0;
    bool wordWrap = false;

    // Unwrapped text does not depend on the box: a box that grows to fit it (auto-size) only
    // moves the aligned lines.
    [[nodiscard]] bool matches(const TextField& f) const {
        return wordWrap == f.wordWrap() && (!wordWrap || boxWidth == f.boxWidth()) &&
               defaults == f.defaultTextFormat() && runs == f.runs();
    }
    // The largest leading of the field's formats: one spacing for all its lines.
    [[nodiscard]] double leading() const {
        double lead = defaults.leading.value_or(0);
        for (const TextRun& run : runs) lead = std::max(lead, defaults.merged(run.format).leading.value_or(0));
        return lead;
    }
};

template <class Layout>
class TextLayoutCache {
public:
    explicit TextLayoutCache(std::size_t capacity = 2048) : capacity_(capacity) {}

    // The field's layout. `build(layout)` lays out a fresh one whose inputs are set; `rewidth(layout)`
    // is told when a kept layout's box width changed.
    template <class Build, class Rewidth>
    Layout& get(const TextField& field, Build&& build, Rewidth&& rewidth) {
        ++clock_;
        auto it = entries_.find(field.id());
        if (it != entries_.end() &&
            (it->second.version == field.contentVersion() || it->second.layout.matches(field))) {
            Entry& e = it->second;
            e.lastUse = clock_;
            e.version = field.contentVersion();
            if (e.layout.boxWidth != field.boxWidth()) {
                e.layout.boxWidth = field.boxWidth();
                rewidth(e.layout);
            }
            return e.layout;
        }
        if (it == entries_.end() && entries_.size() >= capacity_) evictOldest();
        Entry& e = entries_[field.id()];
        e.layout = Layout{};
        e.layout.runs = field.runs();
        e.layout.defaults = field.defaultTextFormat();
        e.layout.boxWidth = field.boxWidth();
        e.layout.wordWrap = field.wordWrap();
        build(e.layout);
        e.version = field.contentVersion();
        e.lastUse = clock_;
        return e.layout;
    }

    void clear() { entries_.clear(); }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Layout layout;
        std::uint64_t version = 0;  // the field's content version when last checked
        std::uint64_t lastUse = 0;
    };

    // Drops the older half.
    void evictOldest() {
        std::vector<std::uint64_t> uses;
        uses.reserve(entries_.size());
        for (auto& [id, e] : entries_) uses.push_back(e.lastUse);
        auto mid = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 2);
        std::nth_element(uses.begin(), mid, uses.end());
        const std::uint64_t cut = *mid;
        std::erase_if(entries_, [cut](const auto& kv) { return kv.second.lastUse < cut; });
    }

    std::unordered_map<std::uint64_t, Entry> entries_;
    std::size_t capacity_;
    std::uint64_t clock_ = 0;
};

}  // namespace rt
