/*
 * Shows a formatted text in which one "<a ...>...</a>" may become a styled, pressable link.
 * setText strips the tag and records the link's range, style and press action; applyFormat then
 * paints the base format and the link format over it, and placeLinkButton lays an invisible button
 * on top. The style setters change the base format and run applyFormat again, so the link keeps
 * its own look and the button follows the new layout.
 */
#include "privacy/TavText.h"

#include <cmath>

#include "privacy/TavButton.h"
#include "runtime/TextUtf.h"

namespace {

std::optional<rt::TextAlign> alignOf(const std::string& a) {
    if (a == "left") return rt::TextAlign::Left;
    if (a == "center") return rt::TextAlign::Center;
    if (a == "right") return rt::TextAlign::Right;
    if (a == "justify") return rt::TextAlign::Justify;
    // No value for an unknown word, which makes setAlign keep the current alignment.
    return std::nullopt;
}

std::string alignName(rt::TextAlign a) {
    switch (a) {
    case rt::TextAlign::Left: return "left";
    case rt::TextAlign::Center: return "center";
    case rt::TextAlign::Right: return "right";
    case rt::TextAlign::Justify: return "justify";
    }
    return "left";
}

}  // namespace

TavText::TavText() : tf(std::make_shared<rt::TextField>()) {
    _format.font = "_sans";
    _format.bold = true;
    _format.size = DEFAULT_SIZE;
    _format.color = DEFAULT_COLOR;
    tf->setName("tf");
    tf->setSelectable(false);
    tf->setMouseEnabled(false);
    tf->setMultiline(true);
    tf->setWordWrap(true);
    tf->setBoxSize(500, 60);
    tf->setDefaultTextFormat(_format);
    addChild(tf);
}

TavText::~TavText() = default;

void TavText::setText(const std::string& input) {
    const std::string text = rt::text::sanitize(input);
    _raw = text;
    // The previous link is forgotten first, so a text without a tag does not inherit its range or
    // action.
    _link.reset();
    _linkPress.clear();
    std::string shown = text;
    auto open = text.find("<a");
    auto gt = open == std::string::npos ? std::string::npos : text.find('>', open);
    auto close = text.find("</a>");
    // Without a complete, well-ordered tag the text is shown as it is. "Read <a
    // color=0x3366CC>this</a> now" becomes "Read this now" with the link at 5 to 9.
    if (open != std::string::npos && gt != std::string::npos && close != std::string::npos && close > gt) {
        const std::string before = text.substr(0, open);
        const std::string linkText = text.substr(gt + 1, close - gt - 1);
        shown = before + linkText + text.substr(close + 4);
        // The searches above count bytes, but the text field counts UTF-16 units, so the range is
        // converted. An accented letter taking two bytes is one unit.
        _link = std::make_pair(rt::text::utf16Length(before), rt::text::utf16Length(before + linkText));
        _linkFormat = {};
        // Eight characters are read, the length of a value such as 0x3366CC. If they do not parse,
        // the link format has no colour of its own.
        if (auto at = text.find("color="); at != std::string::npos)
            if (auto n = parseNumber(text.substr(at + 6, 8)))
                _linkFormat.color = static_cast<std::uint32_t>(*n) & 0xFFFFFF;
        if (auto at = text.find("underline="); at != std::string::npos)
            _linkFormat.underline = at + 10 < text.size() && text[at + 10] == '1';
        if (auto at = text.find("textSize="); at != std::string::npos) {
            std::size_t e = at + 9;
            while (e < text.size() && ((text[e] >= '0' && text[e] <= '9') || text[e] == '.')) ++e;
            // Sizes outside 0 to 1000, or not readable as a number, leave the link's size unset.
            if (auto n = parseNumber(text.substr(at + 9, e - at - 9)); n && *n > 0 && *n < 1000)
                _linkFormat.size = toInt32(*n);
        }
        if (auto at = text.find("onPress=["); at != std::string::npos) {
            // The action is what stands between the brackets; with no closing bracket it runs to
            // the end of the text.
            auto end = text.find(']', at + 9);
            _linkPress = text.substr(at + 9, end == std::string::npos ? std::string::npos : end - at - 9);
        }
    }
    // The text goes in before the formats, because the link range refers to the text as shown.
    tf->setText(shown);
    applyFormat();
}

void TavText::applyFormat() {
    tf->setDefaultTextFormat(_format);
    // The base format covers the whole text, so it must come before the link's, which it would
    // otherwise overwrite.
    tf->setTextFormat(_format);
    if (_link) {
        tf->setTextFormat(_linkFormat, _link->first, _link->second);
        if (!_linkPress.empty()) {
            // Made once, for the first link with an action, and reused afterwards. Its label is
            // emptied and shrunk so that the background alone sets the pressable area, and alpha 0
            // hides it.
            if (!btn) {
                btn = std::make_shared<TavButton>();
                btn->setName("btn");
                btn->txt->setText("");
                btn->txt->tf->setBoxSize(2, 2);
                btn->bg->setDefPic("BmpBgDark");
                btn->setAlpha(0);
                addChild(btn);
            }
            btn->onPress = _linkPress;
            placeLinkButton();
        }
    }
}

void TavText::placeLinkButton() {
    if (!btn || !_link) return;
    auto first = tf->getCharBoundaries(_link->first);
    // Without a measured first character there is nowhere to put the button, so it stays where it
    // was.
    if (!first) return;
    double right;
    // The end of the range is exclusive, so the character there starts where the link stops: a
    // link from x = 50 followed by a character at 90 is 40 wide.
    if (auto next = tf->getCharBoundaries(_link->second); next && _link->second < tf->length()) {
        right = next->x;
    } else {
        // The link ends the text: measure to the end of its last character.
        auto last = tf->getCharBoundaries(std::max(_link->first, _link->second - 1));
        right = last ? last->x + last->width : first->x + first->width;
    }
    // Character bounds are relative to the text field, so its own position is added.
    btn->setPosition(tf->x() + first->x, tf->y() + first->y);
    // Kept at 1 or more, also when the following character starts a new line further left.
    btn->bg->setProperty("width", std::max(1.0, right - first->x));
    btn->bg->setProperty("height", std::max(1.0, first->height));
}

void TavText::setTextSize(int size) {
    _format.size = size;
    applyFormat();
}

void TavText::setColor(std::uint32_t rgb) {
    _format.color = rgb & 0xFFFFFF;
    applyFormat();
}

void TavText::setFont(const std::string& font) {
    _format.font = font;
    applyFormat();
}

void TavText::setAlign(const std::string& align) {
    if (auto a = alignOf(align)) {
        _format.align = *a;
        applyFormat();
    }
}

void TavText::dispose() {
    TavEf::dispose();
    // Once the format is cleared, getProperty answers from its fallbacks: size 30, colour 0 and
    // left alignment.
    _format = {};
    if (btn) btn->dispose();
}

bool TavText::setProperty(const std::string& name, const GlobalValue& value) {
    using namespace popupprops;
    if (name == "text") {
        setText(asText(value));
        return true;
    }
    if (name == "textSize") {
        double d = asNumber(value);
        if (!std::isnan(d) && d > 0 && d < 1000) setTextSize(toInt32(d));
        return true;
    }
    if (name == "font") {
        setFont(asText(value));
        return true;
    }
    if (name == "align") {
        setAlign(asText(value));
        return true;
    }
    if (name == "color" || name == "textColor") {
        double d = asNumber(value);
        if (!std::isnan(d)) setColor(static_cast<std::uint32_t>(toInt32(d)));
        return true;
    }
    if (name == "width" || name == "height") {
        double d = asNumber(value);
        // This changes the box the text wraps in, not its scale. The characters may move, so the
        // button is placed again afterwards.
        if (!std::isnan(d) && d >= 0)
            name == "width" ? tf->setBoxSize(d, tf->boxHeight()) : tf->setBoxSize(tf->boxWidth(), d);
        placeLinkButton();
        return true;
    }
    return TavEf::setProperty(name, value);
}

std::optional<GlobalValue> TavText::getProperty(const std::string& name) {
    // Gives the text as shown, without the link tag.
    if (name == "text") return someValue(tf->text());
    if (name == "textSize") return someValue(static_cast<std::int32_t>(_format.size.value_or(DEFAULT_SIZE)));
    if (name == "color" || name == "textColor") return someValue(static_cast<double>(_format.color.value_or(0)));
    if (name == "align") return someValue(alignName(_format.align.value_or(rt::TextAlign::Left)));
    if (name == "width") return someValue(tf->boxWidth());
    if (name == "height") return someValue(tf->boxHeight());
    return TavEf::getProperty(name);
}

rt::DisplayObject* TavText::part(const std::string& name) {
    if (name == "tf") return tf.get();
    if (name == "btn") return btn.get();
    return nullptr;
}
