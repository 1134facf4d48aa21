/*
 * Lays out the notice, sizes its texts to the bar and reacts to its two buttons. show puts the bar
 * on the stage, records the stage height and scale, and then calls setHeight, which depends on
 * both for its layout. setHeight uses writeInArea to find a font size, rewrites the text as markup
 * with a link in it, and lays a separate clickable clip over that link. Presses end in pressLink
 * or pressOk, which pass the work to the PrivacyPolicy singleton.
 */
#include "privacy/PrivacyBottomBar.h"

#include <cmath>

#include "platform/Services.h"
#include "privacy/PrivacyPolicy.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "runtime/TextUtf.h"

namespace {

// Server wording is placed inside markup, so characters with a meaning there are replaced. A
// single pass keeps the new ampersands from being escaped again: "A<B & C" becomes "A&lt;B &amp;
// C".
std::string escapeMarkup(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

}  // namespace

PrivacyBottomBar::PrivacyBottomBar() {
    rt::ArtLibrary::instance().apply(*this, "McPrivacyBottomBar");
    stop();
    if (auto tf = getChild<rt::TextField>("txt"))
        tf->addEventListener(rt::TextEvent::LINK, this, &PrivacyBottomBar::hndLink);
    if (auto link = getChildByName("link"))
        link->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &PrivacyBottomBar::hndLinkDown);
    if (auto ok = getChildByName("btnOk"))
        ok->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &PrivacyBottomBar::hndOk);
}

// The children hold listeners bound to this object, so they are removed in case a child outlives
// it.
PrivacyBottomBar::~PrivacyBottomBar() {
    for (const char* n : {"txt", "link", "btnOk"})
        if (auto c = getChildByName(n)) c->removeListenersOf(this);
}

// The label sits two levels down: btnOk holds a container "txt", which holds the field "txt". A
// missing level gives null.
std::shared_ptr<rt::TextField> PrivacyBottomBar::okLabel() const {
    auto ok = getChild<rt::DisplayObjectContainer>("btnOk");
    auto inner = ok ? ok->getChild<rt::DisplayObjectContainer>("txt") : nullptr;
    return inner ? inner->getChild<rt::TextField>("txt") : nullptr;
}

void PrivacyBottomBar::show(rt::DisplayObject* dsp, int height, const std::string& message,
                            const std::string& learnMore, const std::string& learnMoreLink,
                            const std::string& btnOkText) {
    // Without a stage there is nothing to measure against, and the call leaves the bar unchanged.
    rt::Stage* st = dsp ? dsp->stage() : nullptr;
    if (!st) return;
    _container = dsp->shared_from_this();
    _learnMoreLink = learnMoreLink;
    _stageHeight = st->stageHeight();
    st->addChild(shared_from_this());
    setScale(_stageHeight / 768.0);
    setX(st->stageWidth() / 2.0);
    _height = height;
    alignBottom();
    // Empty wording keeps what the bar already has, at first the built-in English text.
    if (!message.empty()) _message = message;
    if (!learnMore.empty()) _learnMore = learnMore;
    setHeight(height);
    if (auto label = okLabel()) {
        label->setText(btnOkText);
        writeInArea(label, btnOkText, 1, 28);
    }
}

// The height is in the bar's own units and must be scaled first. On a stage 1536 high the scale is
// 2, so a bar of 150 starts at 1536 - 300 = 1236.
void PrivacyBottomBar::alignBottom() { setY(_stageHeight - _height * scaleY()); }

void PrivacyBottomBar::setHeight(int h) {
    _height = h;
    if (auto bg = getChildByName("bg")) bg->setHeight(h);
    if (auto ok = getChildByName("btnOk")) {
        ok->setScale(1.5);
        // A button taller than the bar is shrunk to ten units more than the bar's height. At 200
        // units and h = 150 the ratio is 160 / 200 = 0.8, giving a scale of 1.2.
        if (ok->height() > h) {
            const double ratio = (h + 10) / ok->height();
            ok->setScale(1.5 * ratio);
        }
        ok->setY(h / 2.0);
    }
    auto tf = getChild<rt::TextField>("txt");
    if (tf) {
        tf->setBoxSize(tf->boxWidth(), h);
        writeInArea(tf, _message + " " + _learnMore, 3, 48);
        std::string fitted = tf->text();
        // The fitted text may have gained line breaks; the link text is its tail.
        const std::string tail = " " + _learnMore;
        // Cuts off the link text and the one space or line break before it, leaving the plain
        // message. The markup below puts a space back between the two.
        std::string part = fitted;
        if (part.size() >= _learnMore.size()) part = part.substr(0, part.size() - _learnMore.size());
        if (!part.empty() && (part.back() == ' ' || part.back() == '\n')) part.pop_back();
        // The markup names its own font size, so the size found by writeInArea is read back and
        // carried over.
        const double size = tf->getTextFormat(0, 1).size.value_or(48);
        const std::string html = "<font size=\"" + std::to_string(static_cast<int>(size)) + "\">" + escapeMarkup(part) +
                                 " <a href=\"event:hndShowPrivacy\"><font color=\"#FF9715\"><b>" +
                                 escapeMarkup(_learnMore) + "</b></font></a></font>";
        tf->setHtmlText(html);
        if (auto link = getChildByName("link")) {
            // The field counts characters in UTF-16 units while the string holds UTF-8 bytes, so
            // byte length would point too far right after accented letters. The index is that of
            // the space before the link.
            const int space = rt::text::utf16Length(part);
            if (auto box = tf->getCharBoundaries(space)) {
                link->setX(tf->x() + box->x);
                link->setY(box->y + 5);
                auto last = tf->getCharBoundaries(tf->length() - 1);
                // The width is taken from the text only when the link stays on one line; if it
                // wraps, the clip keeps its present width.
                if (last && last->y == box->y) link->setWidth(std::max(10.0, last->x + last->width - box->x));
                link->setHeight(std::max(10.0, box->height));
            }
        }
    }
    // Still zero before show has run, when there is no stage edge to align to.
    if (_stageHeight > 0) {
        alignBottom();
        if (auto ok = getChildByName("btnOk")) {
            // Treats the button's y as its centre. The 160-unit button in a 150-unit bar, centred
            // at 75, reaches 155, so it is moved up by 5 to end at the stage edge.
            const double lower = y() + (ok->y() + ok->height() / 2) * scaleY();
            if (lower > _stageHeight) ok->setY(ok->y() - (lower - _stageHeight) / scaleY());
        }
    }
}

void PrivacyBottomBar::writeInArea(const std::shared_ptr<rt::TextField>& tf, const std::string& str, int maxLine,
                                   int size) {
    if (!tf) return;
    rt::TextFormat fmt = tf->getTextFormat();
    fmt.bold = true;
    const double w = tf->boxWidth();
    const double h = tf->boxHeight();
    // At scales that round to 75 or 80 per cent the measured width counts as a tenth more, which
    // leads to a smaller font. A stage 576 high gives 576 / 768, exactly 75.
    const long pct = std::lround(scaleY() * 100);
    const double factor = (pct == 75 || pct == 80) ? 1.1 : 1.0;
    tf->setMultiline(maxLine > 1);
    tf->setWordWrap(maxLine > 1);
    int cur = size;
    // Tries one size after another, going down by one, and stops at the first that fits with 5
    // units to spare. The text is set before the format in each round, since the format applies to
    // the text present.
    for (int attempt = 0; attempt < 100 && cur > 1; ++attempt, --cur) {
        fmt.size = cur;
        tf->setText(str);
        tf->setTextFormat(fmt);
        if (tf->numLines() <= maxLine && tf->textHeight() + 5 <= h && tf->textWidth() * factor + 5 <= w) break;
    }
    auto def = tf->defaultTextFormat();
    def.size = cur;
    tf->setDefaultTextFormat(def);
    // Centred on half the field's height from the parent's origin.
    tf->setY(h / 2 - tf->textHeight() / 2 - 2);
}

void PrivacyBottomBar::pressLink() {
    auto container = _container.lock();
    // The policy opens whether or not the address below can be fetched. If the container is gone,
    // the bar itself supplies the stage.
    PrivacyPolicy::INS().show(container ? container.get() : this);
    auto* s = platform::services();
    if (!s || !s->http || !_learnMoreLink) return;
    const std::string address = *_learnMoreLink;
    // The address comes from the server: only web addresses are fetched.
    if (!platform::isHttpUrl(address)) {
        rt::log("[errorLEAR_MORE_CLICK]:" + address + " (not a web address)");
        return;
    }
    // The callback holds a copy of the address and not the bar, so the reply may arrive after the
    // bar is gone.
    s->http->get(address, [address](const platform::HttpResult& r) {
        if (r.ok)
            rt::log("[LEAR_MORE_CLICK]:" + address);
        else
            rt::log("[errorLEAR_MORE_CLICK]:" + address + " (" + r.error + ")");
    });
}

void PrivacyBottomBar::pressOk() {
    // Keeps the bar alive until this handler returns, since hideBar takes it off its parent.
    auto self = shared_from_this();
    PrivacyPolicy::INS().saveAgree();
    PrivacyPolicy::INS().hideBar();
}

void PrivacyBottomBar::hndLink(rt::TextEvent& e) {
    // The name must match the "event:" address that setHeight writes into the markup.
    if (e.text == "hndShowPrivacy") pressLink();
}

void PrivacyBottomBar::hndLinkDown(rt::MouseEvent&) { pressLink(); }

void PrivacyBottomBar::hndOk(rt::MouseEvent&) { pressOk(); }
