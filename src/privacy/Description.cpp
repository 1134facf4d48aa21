#include "privacy/Description.h"

namespace description {
namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

// Finds names by scanning back from an opening quote or brace. The scan is answered from
// tables built once, so a long hostile text costs linear time, not a scan per item.
class NameScanner {
public:
    explicit NameScanner(std::string_view text) : text_(text), lastColon_(text.size()), segStart_(text.size()) {
        long colon = -1;
        std::size_t seg = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ':') colon = static_cast<long>(i);
            if (isSeparator(text[i])) seg = i + 1;
            lastColon_[i] = colon;
            segStart_[i] = seg;
        }
        nextColon_.assign(text.size() + 1, text.size());
        for (std::size_t i = text.size(); i-- > 0;) nextColon_[i] = text[i] == ':' ? i : nextColon_[i + 1];
    }

    // The name of the item whose opening quote or brace stands at `open`.
    [[nodiscard]] std::string nameBefore(std::size_t open) const {
        if (open == 0) return "";
        long colon = lastColon_[open - 1];
        if (colon < 0) return "";
        std::size_t start = segStart_[static_cast<std::size_t>(colon)];
        // The leftmost ':' between the separator and the colon found.
        std::size_t leftmost = nextColon_[start];
        return std::string(text_.substr(start, leftmost - start));
    }

private:
    std::string_view text_;
    std::vector<long> lastColon_;
    std::vector<std::size_t> segStart_;
    std::vector<std::size_t> nextColon_;
};

}  // namespace

std::pair<std::string, std::string> splitSections(std::string_view text) {
    auto at = text.find("popup_group");
    if (at == std::string_view::npos) return {std::string(text), ""};
    return {std::string(text.substr(0, at)), std::string(text.substr(at))};
}

std::vector<Item> quotedItems(std::string_view text) {
    std::vector<Item> items;
    NameScanner names(text);
    std::size_t at = 0;
    while (true) {
        auto open = text.find('\'', at);
        if (open == std::string_view::npos) break;
        auto close = text.find('\'', open + 1);
        if (close == std::string_view::npos) break;
        items.emplace_back(names.nameBefore(open), std::string(text.substr(open + 1, close - open - 1)));
        at = close + 1;
    }
    return items;
}

std::vector<Item> blocks(std::string_view text) {
    std::vector<Item> items;
    NameScanner names(text);
    int depth = 0;
    std::size_t open = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            if (depth == 0) open = i;
            ++depth;
        } else if (text[i] == '}' && depth > 0) {
            if (--depth == 0)
                items.emplace_back(names.nameBefore(open), std::string(text.substr(open + 1, i - open - 1)));
        }
    }
    return items;
}

}  // namespace description
