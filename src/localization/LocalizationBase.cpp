/*
 * Keeps the list of languages, fills the dictionary from the chosen one and writes texts into
 * fields, shrinking the font until they fit. Keyed fields go through locText, which looks the text
 * up and hands it to writeInArea; free texts enter writeInArea directly. Both remember a field by
 * weak pointer along with the settings of its first write, so that changeLang can refill the
 * dictionary and replay the writes. writeInArea asks claclLen for the line count at a given size,
 * and the two share _dSclX. Rows have to be added before a language is chosen.
 */
#include "localization/LocalizationBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "assets/Assets.h"
#include "localization/LocCase.h"
#include "localization/Utf8.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "runtime/Context.h"
#include "runtime/Event.h"
#include "runtime/Log.h"
#include "runtime/MovieClip.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"

namespace {

constexpr double FALLBACK_FONT_SIZE = 12;
constexpr const char* STORE_RECORD = "localization";
constexpr const char* STORE_KEY = "loc";
constexpr int MAX_FIT_ATTEMPTS = 100;

struct ButtonClips {
    std::vector<std::weak_ptr<rt::MovieClip>> clips;
};

// Compares control blocks, not addresses, so a handle still matches its own entries after the
// field is gone, when lock() would give null.
bool sameField(const std::weak_ptr<rt::TextField>& a, const std::weak_ptr<rt::TextField>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

bool listed(const std::vector<std::weak_ptr<rt::TextField>>& list, const TextFieldPtr& tf) {
    const std::weak_ptr<rt::TextField> key = tf;
    return std::any_of(list.begin(), list.end(), [&](const auto& e) { return sameField(e, key); });
}

// Fractions are cut off: 12.8 counts as 12. A format without a size counts as the fallback.
int fontSize(const rt::TextFormat& f) { return static_cast<int>(f.size.value_or(FALLBACK_FONT_SIZE)); }

// Horizontal over vertical scale of the field's transform to the stage.
double scaleRatio(const rt::TextField& tf) {
    // The lengths of the matrix's two axis vectors are its scales, whatever the rotation. A field
    // at double width and normal height gives 2; a zero vertical scale gives 1 instead of a
    // division by zero.
    const rt::Matrix m = tf.concatenatedMatrix();
    const double sx = std::hypot(m.a, m.b);
    const double sy = std::hypot(m.c, m.d);
    return sy > 0 ? sx / sy : 1.0;
}

// A font size below 1 has no glyphs to measure; the fitting arithmetic keeps its own count.
void applySize(rt::TextField& tf, rt::TextFormat& f, int size) {
    f.size = std::max(size, 1);
    tf.setTextFormat(f);
}

// Every string set shares one saved choice. Without installed services nothing is saved.
std::string savedLanguage() {
    platform::Services* s = platform::services();
    if (!s || !s->store) return {};
    const auto v = s->store->get(STORE_RECORD, STORE_KEY);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

void saveLanguage(const std::string& code) {
    platform::Services* s = platform::services();
    if (!s || !s->store) return;
    s->store->set(STORE_RECORD, STORE_KEY, code);
    s->store->flush(STORE_RECORD);
}

std::string deviceLanguage() {
    platform::Services* s = platform::services();
    return s && s->device ? s->device->languageCode() : std::string();
}

// True when appending a character can never make the laid-out text narrower: alphabetic scripts
// (combining marks included), punctuation and symbols, CJK and Hangul syllables. Joining and
// reordering scripts (Arabic, Indic, Thai), emoji sequences and invisible controls are excluded.
bool widthGrowsWithEveryChar(const std::vector<char32_t>& cps) {
    return std::all_of(cps.begin(), cps.end(), [](char32_t c) {
        return c < 0x0590 || (c >= 0x1E00 && c <= 0x1FFF) || (c >= 0x2010 && c <= 0x2027) ||
               (c >= 0x2030 && c <= 0x205F) || (c >= 0x2070 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x9FFF) ||
               (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFFEF);
    });
}

}  // namespace

LocalizationBase::LocalizationBase(const char* versionLine) {
    rt::log(versionLine);
    createLangSizeDic();
    _evtDsp = std::make_shared<rt::Shape>();
    _evtDsp->addEventListener(rt::Event::ENTER_FRAME, this, &LocalizationBase::upd);
}

LocalizationBase::~LocalizationBase() { _evtDsp->removeListenersOf(this); }

// Corrections by short code, added after the fitting: a text fitted at 20 is shown at 18 for SV
// and at 19 for FR. Codes not listed get 0.
void LocalizationBase::createLangSizeDic() { _langSizeAdditive = {{"SV", -2}, {"FR", -1}, {"PL", -1}}; }

int LocalizationBase::sizeAdditive() const {
    if (!_langNow) return 0;
    const auto it = _langSizeAdditive.find(_langNow->short_);
    return it == _langSizeAdditive.end() ? 0 : it->second;
}

void LocalizationBase::addLanguage(std::string_view file, const std::string& iconLabel, const std::string& short_,
                                   const std::string& long_) {
    auto lang = std::make_shared<const LocLanguage>(textOfFile(file), iconLabel, short_, long_);
    // The position in this list is the row number that followLanguageOf carries over between
    // string sets.
    _arrLang.push_back(lang);
    // A virtual call, so languages are added from a derived constructor's body: by then the
    // overrides of the finished base classes apply, and Localization's picker receives its button.
    onLanguageAdded(lang);
}

void LocalizationBase::addLanguageTable(const std::string& setName) {
    for (const auto& row : LOC_LANGUAGE_TABLE) {
        const auto file = assets::find("dictionaries/" + setName + "_" + row.suffix + ".txt");
        // A missing file still takes its row, with an empty text, so the rows of two sets built
        // from the same table stay aligned.
        addLanguage(file.value_or(std::string_view{}), row.iconLabel, row.shortCode, row.longName);
    }
}

void LocalizationBase::loadCookiesOrUseOSlangOrSetDefault() {
    if (_arrLang.empty()) return;
    // The row a language code names (its first two letters, in capitals), if any.
    const auto rowFor = [this](const std::string& given) -> LocLanguagePtr {
        std::vector<char32_t> cps = locutf8::decode(given);
        if (cps.size() > 2) cps.resize(2);
        const std::string code = loccase::upper(locutf8::encode(cps), false);
        // Searched from the end, so the later row wins where two rows share a short code. A device
        // code such as "fr-FR" is cut to "fr" and compared as "FR".
        for (auto it = _arrLang.rbegin(); it != _arrLang.rend(); ++it) {
            if ((*it)->short_ == code) return *it;
        }
        return nullptr;
    };
    // The saved value is the row's flag label, which no two rows share; a record from before holds
    // a short code and reads as it always has. A value that names no row counts as nothing saved.
    const std::string saved = savedLanguage();
    const auto labelled = std::find_if(_arrLang.begin(), _arrLang.end(),
                                       [&](const LocLanguagePtr& l) { return l->iconLabel == saved; });
    LocLanguagePtr pick = labelled != _arrLang.end() ? *labelled : rowFor(saved);
    if (!pick) pick = rowFor(deviceLanguage());
    if (!pick) pick = _arrLang.front();
    // changeLang also saves the pick, so with a store present a language taken from the device
    // counts as the saved choice at the next start.
    changeLang(pick);
}

namespace {
// The row's language as a text-engine tag: the flag label names it, but for the rows whose
// label is a country ("br") or a bare macro-language ("zh": Simplified Chinese here).
std::string languageTag(const LocLanguage& lang) {
    if (lang.iconLabel == "br") return "pt-br";
    if (lang.iconLabel == "zh") return "zh-cn";
    if (lang.iconLabel == "en_uk") return "en-gb";
    std::string tag = lang.iconLabel;
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}
}  // namespace

// Each set owns its own row objects, so the choice is carried over by position and not by pointer.
// If the other set has no language yet, nothing is found and nothing changes. Skipping a row that
// is already current also ends the exchange when two sets follow each other through
// changeLangEvent.
void LocalizationBase::followLanguageOf(const LocalizationBase& other) {
    const auto& rows = other._arrLang;
    const auto it = std::find(rows.begin(), rows.end(), other._langNow);
    if (it == rows.end()) return;
    const auto row = static_cast<std::size_t>(it - rows.begin());
    if (row < _arrLang.size() && _arrLang[row] != _langNow) changeLang(_arrLang[row]);
}

void LocalizationBase::changeLang(const LocLanguagePtr& lang) {
    if (!lang) return;
    // The order matters. The case rules and the size correction read _langNow, and the redraw
    // reads the dictionary, so both are in place before the fields are rewritten; the hook and the
    // event come last and find the new texts already shown.
    _langNow = lang;
    rt::setTextLanguage(languageTag(*lang));
    saveLanguage(lang->iconLabel);
    parseAndFillDic(lang->strFile);
    redrawTextFieldsText();
    onLanguageChanged(lang);
    if (changeLangEvent) changeLangEvent();
}

std::string LocalizationBase::applyCase(const std::string& text, const std::string& toCase) const {
    // Turkish needs its own case rules because its i pairs with İ and its ı with I. CASE_NO and
    // unknown modes fall through to the unchanged text.
    const bool turkish = _langNow && _langNow->short_ == "TR";
    if (toCase == CASE_UP) return loccase::upper(text, turkish);
    if (toCase == CASE_LOW) return loccase::lower(text, turkish);
    if (toCase == CASE_UP_FIRST) return loccase::upperFirst(text, false, turkish);
    if (toCase == CASE_UP_FIRST_ALL) return loccase::upperFirst(text, true, turkish);
    return text;
}

void LocalizationBase::locText(const TextFieldPtr& tf, const std::string& dicKey, int maxLine, bool setY,
                               const std::string& toCase, bool toCenter) {
    if (!_langNow || !tf) return;
    // One above the field's own size: a 20 point field records 21, writeInArea adds one more and
    // its loop first tries 21.
    const int size = fontSize(tf->getTextFormat()) + 1;
    // A field already listed keeps the record of its first write, and the key, limit and case mode
    // passed now are ignored. redrawTextFieldsText depends on this when it passes an empty key.
    if (!listed(_redrawList, tf))
        _redrawList.push_back(tf);
    else
        setY = false;

    KeyedTextRecord rec{dicKey, 0, maxLine, toCase, size, toCenter};
    if (setY) {
        // Taken before the text changes and then kept, so repeated rewrites centre on the same
        // point and the field does not drift.
        rec.centerY = static_cast<int>(tf->y() + tf->height() / 2);
        rec.maxLine = std::clamp(maxLine, 1, 999);
        _redrawListParam.insert_or_assign(tf, rec);
    } else if (const auto it = _redrawListParam.find(tf); it != _redrawListParam.end()) {
        rec = it->second;
    }

    const std::optional<std::string> found = getTxt(rec.dicKey);
    // An absent or empty text shows its key instead, as in "!!!IDS_TR_NEW!!!". The case mode
    // applies to this marker too.
    const std::string text = applyCase(found && !found->empty() ? *found : "!!!" + rec.dicKey + "!!!", rec.toCase);
    writeInArea(tf, text, rec.maxLine, rec.size, false, false, true);
    // writeInArea is asked not to centre, so it is done here from the keyed record. With a centre
    // of 100, a text height of 40 and a ratio of 1, the field's y becomes 78.
    if (rec.toCenter) tf->setY(rec.centerY - 2 - tf->textHeight() * scaleRatio(*tf) / 2);
}

void LocalizationBase::lcTxt(const TextFieldPtr& tf, const std::string& dicKey, int maxLine,
                             const std::string& toCase) {
    locText(tf, dicKey, maxLine, true, toCase, true);
}

LocalizationBase::LocTextFn LocalizationBase::locTextFn() {
    return [this](const TextFieldPtr& tf, const std::string& key, int maxLine, bool setY, const std::string& toCase) {
        // The callable has no centring argument, so locText's default of true applies.
        locText(tf, key, maxLine, setY, toCase);
    };
}

void LocalizationBase::writeInArea(const TextFieldPtr& tf, const std::string& str, int maxLine, int size, bool toCenter,
                                   bool setY, bool fromLoc) {
    if (!tf) return;
    rt::TextFormat fmt = tf->getTextFormat();
    // Set before any measuring, because bold glyphs change the widths that the fitting relies on.
    fmt.bold = true;
    const int w = static_cast<int>(tf->boxWidth());
    const int h = static_cast<int>(tf->boxHeight());
    double centerY = tf->y() + tf->height() / 2;

    // Only the first free write of a field can store a record. Keyed writes and repeated ones
    // clear setY and, where a record exists, take its centre, line limit, starting size and
    // centring in place of the arguments.
    if (!listed(_redrawListAreas, tf) && !fromLoc)
        _redrawListAreas.push_back(tf);
    else
        setY = false;

    // One more than wanted, because the loop lowers the size before using it: size 12 starts at 13
    // and first tries 12. A size of -1 means the field's current size.
    int startSize = size == -1 ? fontSize(fmt) + 1 : size + 1;
    // The record keeps the starting size, not the fitted one, so a text that shrank for a long
    // language can grow back for a shorter one.
    const int recordSize = startSize;
    if (!setY) {
        if (const auto it = _redrawListParamAreas.find(tf); it != _redrawListParamAreas.end()) {
            centerY = it->second.centerY;
            maxLine = it->second.maxLine;
            startSize = it->second.size;
            toCenter = it->second.toCenter;
        }
    }
    if (startSize < 0) startSize = 30;
    // A limit below one line could never be met and would only shrink the text to nothing.
    maxLine = std::clamp(maxLine, 1, 999);

    const double r = scaleRatio(*tf);
    const long pct = std::lround(r * 100);
    // At a ratio of 75 or 80 percent the measured width counts for a tenth more, so 100 becomes
    // 110. Rounding lets 0.7504 match as well. claclLen reads the same factor, so it is set before
    // the loop.
    _dSclX = (pct == 75 || pct == 80) ? 1.1 : 1.0;

    // Above the highest possible limit of 999, so the loop runs at least once and the field is
    // measured with the new text.
    int lines = 10000;
    int attempts = 0;
    int cur = startSize;
    while (lines > maxLine || tf->textHeight() + 5 > h || tf->textWidth() * _dSclX + 5 > w) {
        // claclLen leaves its own broken text in the field, so each pass puts the full string back
        // before trying a smaller size.
        tf->setText(str);
        // At most 100 sizes are tried. The pass after that only restores the unbroken string and
        // leaves; cur may be below 1 by then, but applySize holds the font at 1.
        if (++attempts > MAX_FIT_ATTEMPTS) break;
        --cur;
        applySize(*tf, fmt, cur);
        lines = claclLen(tf, fmt, maxLine);
    }

    // Read back from the field because claclLen may have put line breaks into it.
    const std::string fitted = tf->text();
    applySize(*tf, fmt, cur + sizeAdditive());

    if (setY)
        _redrawListParamAreas.insert_or_assign(tf, FreeTextRecord{fitted, centerY, maxLine, recordSize, toCenter});
    if (toCenter) tf->setY(centerY - 2 - tf->textHeight() * r / 2);
}

int LocalizationBase::claclLen(const TextFieldPtr& tf, const rt::TextFormat& format, int limit) {
    const std::string str = tf->text();
    tf->setText("");
    const int w = static_cast<int>(tf->boxWidth());
    tf->setText(str);
    tf->setTextFormat(format);

    const auto overflows = [&](const std::vector<char32_t>& text) {
        tf->setText(locutf8::encode(text));
        tf->setTextFormat(format);
        return static_cast<int>(tf->textWidth() * _dSclX) + WIDTH_MARGIN > w;
    };
    int count = 1;
    // The usual short text ends here after one measurement.
    if (static_cast<int>(tf->textWidth() * _dSclX) + WIDTH_MARGIN <= w) return count;
    // The whole text is the last prefix measured below, so it overflows there at the latest.
    if (limit < 2) return 2;

    // A line ends where the built text first gets too wide: it is broken at its last space, or
    // its last character gives way to the break.
    const auto breakLine = [&](std::vector<char32_t>& built) {
        ++count;
        const auto space = std::find(built.rbegin(), built.rend(), U' ');
        if (space != built.rend()) {
            *space = U'\n';
        } else {
            built.back() = U'\n';
            // Splitting a word is made to exceed any limit writeInArea can pass: the first such
            // break gives 1 + 1 + 1000 = 1002 against at most 999, so the caller tries a smaller
            // font instead.
            count += 1000;
        }
    };

    const std::vector<char32_t> cps = locutf8::decode(str);
    std::vector<char32_t> built;
    built.reserve(cps.size() + 1);
    // Here a further character may make the text narrower, so a bisection could miss the first
    // overflow and every prefix is measured.
    if (!widthGrowsWithEveryChar(cps)) {
        for (const char32_t c : cps) {
            built.push_back(c);
            if (overflows(built)) {
                breakLine(built);
                if (count > limit) return count;
            }
        }
        return count;
    }

    // Widths only grow as characters are appended, so the first prefix that overflows can be
    // found by bisection; the outcome equals measuring every prefix in turn.
    std::vector<char32_t> lastSet;  // the text a character-by-character scan would leave
    std::size_t next = 0;
    // The lines built so far plus the characters from next up to and including j.
    const auto withUpTo = [&](std::size_t j) {
        std::vector<char32_t> t = built;
        t.insert(t.end(), cps.begin() + static_cast<std::ptrdiff_t>(next),
                 cps.begin() + static_cast<std::ptrdiff_t>(j) + 1);
        return t;
    };
    while (next < cps.size()) {
        std::size_t hi = cps.size() - 1;
        if (!overflows(withUpTo(hi))) {
            built = withUpTo(hi);
            lastSet = built;
            break;
        }
        // The prefix ending at hi is known to overflow, and the search narrows to the first that
        // does. With ten characters and the first overflow at index 6, it probes 4 (fits), 7 and 6
        // (too wide) and 5 (fits), and stops at 6.
        std::size_t lo = next;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (overflows(withUpTo(mid)))
                hi = mid;
            else
                lo = mid + 1;
        }
        built = withUpTo(hi);
        lastSet = built;
        // Character hi is already in built, where it either stays after a break at a space or
        // gives way to the break itself.
        next = hi + 1;
        breakLine(built);
        if (count > limit) return count;
    }
    // The field still holds the last probe, and writeInArea measures and reads the field next, so
    // the real result is put back.
    tf->setText(locutf8::encode(lastSet));
    tf->setTextFormat(format);
    return count;
}

void LocalizationBase::redrawTextFieldsText() {
    // Runs from the end so that erasing an entry does not shift those still to be visited.
    for (std::size_t i = _redrawList.size(); i-- > 0;) {
        if (const TextFieldPtr tf = _redrawList[i].lock()) {
            locText(tf, "", 0, false);
        } else {
            // An expired handle still finds its record by control block. The record goes first,
            // while the list still holds the key.
            _redrawListParam.erase(_redrawList[i]);
            _redrawList.erase(_redrawList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    redrawAreas();
}

void LocalizationBase::redrawAreas() {
    for (std::size_t i = _redrawListAreas.size(); i-- > 0;) {
        if (const TextFieldPtr tf = _redrawListAreas[i].lock()) {
            // A free text has no key, so the field's present text is the source. The 0 and -1 give
            // way to the limit and starting size of the stored record, if there is one.
            writeInArea(tf, tf->text(), 0, -1);
        } else {
            _redrawListParamAreas.erase(_redrawListAreas[i]);
            _redrawListAreas.erase(_redrawListAreas.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void LocalizationBase::redrawEveryNseconds(double n, int fps) {
    const double ticks = n * fps;
    const double limit = std::numeric_limits<int>::max();
    // The period is in frames: 2 seconds at 30 per second give 60. Converting a double outside the
    // int range is undefined, hence the clamp, and NaN, which a clamp would let through, becomes
    // 0.
    addToUpdStack("RedrawEveryNSec", std::isnan(ticks) ? 0 : static_cast<int>(std::clamp(ticks, -limit, limit)),
                  999999999);
}

void LocalizationBase::addToUpdStack(const std::string& name, int period, int repeatCount) {
    // A second request under the same name replaces the first and starts its counter at 0 again.
    _redrawStack.insert_or_assign(name, RedrawStackEntry{0, period, repeatCount});
}

void LocalizationBase::upd(rt::Event& /*e*/) {}

void LocalizationBase::mcToBtn(const std::shared_ptr<rt::MovieClip>& clip) {
    if (!clip) return;
    // The clips of this run that carry the locBtnMode flag.
    auto& btnModeClips = rt::contextual<ButtonClips>().clips;
    // Dropping dead clips first keeps the list from growing with clips that no longer exist.
    std::erase_if(btnModeClips, [](const auto& w) { return w.expired(); });
    const std::weak_ptr<rt::MovieClip> key = clip;
    // A clip already listed returns here, before a second pair of listeners is added.
    for (const auto& w : btnModeClips)
        if (!w.owner_before(key) && !key.owner_before(w)) return;
    clip->setButtonMode(true);
    clip->setUseHandCursor(true);
    // With its children out of mouse handling, the clip reacts as one surface and moving between
    // its parts does not flicker the frames.
    clip->setMouseChildren(false);
    clip->addEventListener(rt::MouseEvent::MOUSE_OVER, rt::ListenerKey::named(clip.get(), "hndBtnOver"), &hndBtnOver);
    clip->addEventListener(rt::MouseEvent::MOUSE_OUT, rt::ListenerKey::named(clip.get(), "hndBtnOut"), &hndBtnOut);
    btnModeClips.push_back(key);
}

void LocalizationBase::hndBtnOver(rt::Event& e) {
    if (auto* mc = dynamic_cast<rt::MovieClip*>(e.currentTarget())) mc->gotoAndStop(2);
}

void LocalizationBase::hndBtnOut(rt::Event& e) {
    if (auto* mc = dynamic_cast<rt::MovieClip*>(e.currentTarget())) mc->gotoAndStop(1);
}

std::string LocalizationBase::intToString(int number, int length) {
    std::string s = std::to_string(number);
    // Pads on the left: 7 at length 3 gives "007", while 1234 is already longer and stays whole.
    if (static_cast<int>(s.size()) < length) s.insert(0, static_cast<std::size_t>(length) - s.size(), '0');
    return s;
}
