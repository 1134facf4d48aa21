/*
 * Interprets a textual popup description and the command language inside it. parse() splits the
 * text into parameters and a group of popups, and makePopup() builds one popup, choosing element
 * types by name prefix. Commands from start items, popup elements and frame handlers run through
 * parseCmdList(), parseCmd() and doResult(); they change the typed values in dicVal, set element
 * properties or switch popups. storeLevel() keeps the values between runs and
 * makeCallbackToServer() reports them as a query. toGame() ends the flow: it saves, announces that
 * the forms are closed, then clears the popup.
 */
#include "privacy/CtrlEU.h"

#include <cmath>
#include <utility>
#include <nlohmann/json.hpp>

#include "platform/Services.h"
#include "platform/Store.h"
#include "privacy/PrivacyPolicy.h"
#include "privacy/TavAgeBtns.h"
#include "privacy/TavButton.h"
#include "privacy/TavParentsTask.h"
#include "privacy/TavPicture.h"
#include "privacy/TavScroll.h"
#include "privacy/TavText.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Context.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace {

// The last interpreter constructed in this run.
rt::ContextPointer<CtrlEU> latest;

const char* const TAG = "\t!!!\t[CtrlEU]:";

// The part before the first underscore: "int_agree" gives "int". A name without an underscore
// gives an empty prefix, which is neither a value type nor an element kind.
std::string prefixOf(const std::string& name) {
    auto us = name.find('_');
    return us == std::string::npos ? std::string() : name.substr(0, us);
}

bool isTypedName(const std::string& name) {
    auto p = prefixOf(name);
    return p == "bol" || p == "str" || p == "num" || p == "int";
}

// A value converted to the type its name's prefix gives.
GlobalValue typed(const std::string& prefix, const GlobalValue& v) {
    // Empty stays empty for every prefix, so an unset value is never mistaken for 0, false or "".
    if (!hasValue(v)) return {};
    if (prefix == "bol") return toBool(v);
    if (prefix == "str") return globalValueText(v);
    if (prefix == "num") return toNumber(v);
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    // What is left is an int name holding another type: it goes through a double, and text that is
    // no number becomes 0.
    double d = toNumber(v);
    return std::isnan(d) ? std::int32_t{0} : toInt32(d);
}

nlohmann::json toJson(const GlobalValue& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    // JSON has no NaN or infinity, so such a number is written as null and comes back as an empty
    // value.
    if (auto* d = std::get_if<double>(&v)) return std::isfinite(*d) ? nlohmann::json(*d) : nlohmann::json();
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return nullptr;
}

GlobalValue fromJson(const nlohmann::json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) {
        auto n = j.get<std::int64_t>();
        // Integers outside the 32-bit range become doubles: 3000000000 is read as 3000000000.0
        // rather than wrapped.
        if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<std::int32_t>(n);
        return static_cast<double>(n);
    }
    if (j.is_number()) return j.get<double>();
    if (j.is_string()) return j.get<std::string>();
    return {};
}

// Blanks and ";" end a word; line breaks do too, through the extra tests in the loops below. A
// value therefore cannot contain a blank: "str_hello world" yields only "str_hello".
bool isWordBreak(char c) { return c == ' ' || c == '\t' || c == ';'; }
bool isGap(char c) { return c == ' ' || c == '\t' || c == ';' || c == '\n' || c == '\r'; }

// The word ending just before `end` (gaps skipped), and the word starting at `begin`.
std::string wordBefore(const std::string& s, std::size_t end) {
    // In "int_age >= 18" with end at the ">" (8), the blank is skipped back to 7 and the word runs
    // from 0 to 7: "int_age".
    std::size_t e = end;
    while (e > 0 && isGap(s[e - 1])) --e;
    std::size_t b = e;
    while (b > 0 && !isWordBreak(s[b - 1]) && s[b - 1] != '\n' && s[b - 1] != '\r') --b;
    return s.substr(b, e - b);
}

std::string wordAfter(const std::string& s, std::size_t begin) {
    std::size_t b = begin;
    while (b < s.size() && isGap(s[b])) ++b;
    // At the end of the text both loops stop and the result is an empty word, which callers have
    // to expect.
    std::size_t e = b;
    while (e < s.size() && !isWordBreak(s[e]) && s[e] != '\n' && s[e] != '\r') ++e;
    return s.substr(b, e - b);
}

// [open, close] of the first balanced pair at or after `from`; none when unbalanced.
std::optional<std::pair<std::size_t, std::size_t>> balanced(const std::string& s, char open, char close,
                                                            std::size_t from = 0) {
    auto start = s.find(open, from);
    if (start == std::string::npos) return std::nullopt;
    int depth = 0;
    for (std::size_t i = start; i < s.size(); ++i) {
        if (s[i] == open) ++depth;
        // Depth returns to 0 only at the partner of the first opening character: in "[a[b]]" the
        // pair is 0 and 5, not 0 and 4.
        if (s[i] == close && --depth == 0) return std::make_pair(start, i);
    }
    return std::nullopt;
}

platform::Store* store() {
    auto* s = platform::services();
    return s ? s->store.get() : nullptr;
}

// Never returns null: when the library has no such art, an empty clip carrying the class name
// takes its place, so the constructor can use the result directly.
std::shared_ptr<rt::MovieClip> artClip(const char* name) {
    auto clip = rt::ArtLibrary::instance().create(name);
    if (!clip) {
        clip = std::make_shared<rt::MovieClip>();
        clip->setArtClass(name);
    }
    clip->stop();
    return clip;
}

}  // namespace

// Null before the first interpreter of the run, and again once the latest one is destroyed, even
// if an older one is still alive.
CtrlEU* CtrlEU::INS() { return latest; }

CtrlEU::CtrlEU(bool loadPrev) {
    latest = this;
    // Elements run their commands through this shared hook, which holds a bare pointer to this
    // object; the destructor clears it.
    TavEf::commandRunner() = [this](const std::string& list) { return parseCmdList(list); };
    if (loadPrev) {
        if (auto* st = store()) {
            // Earlier versions kept the description beside the answers.
            auto data = st->get(DESCRIPTION_RECORD, "defaultSettingsData");
            if (!data) data = st->get(_saveName, "defaultSettingsData");
            if (data && data->is_string()) defaultSettingsData = data->get<std::string>();
            if (auto level = st->get(_saveName, "level")) {
                // Kept as [name, value] pairs so the values keep their order between runs.
                if (level->is_array()) {
                    // Cleared only when a stored level of a usable shape was found, so otherwise
                    // the values dicVal already has stay.
                    dicVal.clear();
                    for (const auto& pair : *level)
                        if (pair.is_array() && pair.size() == 2 && pair[0].is_string())
                            dicVal.set(pair[0].get<std::string>(), fromJson(pair[1]));
                } else if (level->is_object()) {
                    // An object is accepted as well, but its values arrive sorted by key instead
                    // of in the order they were set.
                    dicVal.clear();
                    for (const auto& [k, v] : level->items()) dicVal.set(k, fromJson(v));
                }
            }
        }
    }
    btnMainPrivacy = artClip("BtnMainPrivacy");
    btnMainPrivacy->setName("btnMainPrivacy");
    btnMainPrivacy->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &CtrlEU::hndPrivacyDown);
    btnMainConsent = artClip("BtnMainConsent");
    btnMainConsent->setName("btnMainConsent");
    btnMainConsent->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &CtrlEU::hndConsentDown);
    // Zero width keeps the button out of sight until a btnMainConsent command gives it a scale.
    btnMainConsent->setScaleX(0);
    _bgShadow = artClip("McBgCover");
    _bgShadow->setName("_bgShadow");
    curPopUp = std::make_shared<TavPopup>();
    curPopUp->setName("curPopUp");
    addChild(curPopUp);
    // Commands reach the popup container under the name "this". removeCurPopup() keeps this entry,
    // so it lasts through every popup change.
    _dicElements.emplace_back("this", curPopUp);
    if (auto* runtime = rt::Runtime::currentOrNull()) {
        // A save waiting for the end of the tick is not lost when the app goes away.
        _app = &runtime->application();
        _app->addEventListener(rt::Event::DEACTIVATE, this, &CtrlEU::hndAppLeaving);
        _app->addEventListener(rt::Event::EXITING, this, &CtrlEU::hndAppLeaving);
    }
}

CtrlEU::~CtrlEU() {
    // Goes first: the write scheduled for the next tick holds only a weak reference and would find
    // nothing to save.
    flushSave();
    btnMainPrivacy->removeListenersOf(this);
    btnMainConsent->removeListenersOf(this);
    removeListenersOf(this);
    if (_app && rt::Runtime::currentOrNull() && &rt::Runtime::current().application() == _app)
        _app->removeListenersOf(this);
    // If a newer interpreter has taken over, the pointer and the command hook belong to it and
    // must stay.
    if (latest.get() == this) {
        latest = nullptr;
        TavEf::commandRunner() = nullptr;
    }
}

// Writes at once, because the tick the save was waiting for may not come any more.
void CtrlEU::hndAppLeaving(rt::Event&) { flushSave(); }

void CtrlEU::hndPrivacyDown(rt::MouseEvent&) { toPrivacy(); }

void CtrlEU::hndConsentDown(rt::MouseEvent&) { showSettings(); }

// ---- global values --------------------------------------------------------------------------

GlobalValue CtrlEU::getVal(const std::string& name) const {
    const GlobalValue* entry = dicVal.find(name);
    if (isTypedName(name)) {
        if (!entry || !hasValue(*entry)) return {};
        // Converted again on reading, because loading and the btnMainConsent command write to
        // dicVal directly, without the conversion in setVal().
        return typed(prefixOf(name), *entry);
    }
    if (!entry) return {};
    if (!hasValue(*entry) || (std::holds_alternative<std::string>(*entry) && std::get<std::string>(*entry) == "null")) {
        rt::log("\t[GET NULL]: 1111111");
        return {};
    }
    return *entry;
}

// The text "null" and an empty value both unset a name: the entry stays in dicVal, but getVal()
// then returns an empty value.
void CtrlEU::setVal(const std::string& name, const GlobalValue& value) {
    GlobalValue v = value;
    if (auto* s = std::get_if<std::string>(&v); s && *s == "null") {
        rt::log("\t[SET NULL]: 2222222");
        v = {};
    }
    // A name without one of the four prefixes is dropped silently, so a misspelt prefix in a
    // command sets nothing.
    if (!isTypedName(name)) return;
    dicVal.set(name, typed(prefixOf(name), v));
}

std::string CtrlEU::callbackPath() const {
    std::string query;
    for (const auto& [name, value] : dicVal.entries()) {
        // Tells only that the settings were opened from the menu, so it is not reported. With
        // int_agree 1 and str_country "DE" the result is "consent.php?int_agree=1&str_country=DE".
        if (name == "int_from_menu") continue;
        if (!query.empty()) query += '&';
        // Percent-encoded where a value would break the query (spaces, "&", "#"...): plain
        // values such as "1", "null" or "DE" go as they are.
        query += platform::urlEncode(name) + "=" + platform::urlEncode(globalValueText(value));
    }
    return query.empty() ? "consent.php" : "consent.php?" + query;
}

void CtrlEU::makeCallbackToServer(bool checkCallBackVar) {
    if (checkCallBackVar) {
        // With the check on, a report goes out only while int_callback is exactly 1. toGame() sets
        // it to 1 when it has no value, and a successful report sets it to 0.
        GlobalValue cb = getVal("int_callback");
        if (!(std::holds_alternative<std::int32_t>(cb) && std::get<std::int32_t>(cb) == 1)) return;
    }
    // One report at a time: a later call only makes sure the values it sees get sent.
    if (_callbackInFlight) {
        _callbackAgain = true;
        return;
    }
    sendCallback();
}

void CtrlEU::sendCallback() {
    auto* s = platform::services();
    if (!s || !s->http) return;
    std::string base = s->settings.consentBaseUrl;
    if (!base.empty() && base.back() != '/') base += '/';
    const std::string path = callbackPath();
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    // Set before the request, so that an answer delivered inside get() still finds the flag to
    // clear.
    _callbackInFlight = true;
    s->http->get(base + path, [weak, path](const platform::HttpResult& result) {
        // The answer may arrive after the interpreter is gone; the weak reference then yields null
        // and nothing is touched.
        auto self = std::dynamic_pointer_cast<CtrlEU>(weak.lock());
        if (!self) return;
        self->_callbackInFlight = false;
        // Taken and cleared in one step, so one waiting call leads to at most one further request,
        // even when requests keep failing.
        const bool again = std::exchange(self->_callbackAgain, false);
        // Values changed while it was on its way (or it failed): the latest are sent now.
        if (again && (!result.ok || self->callbackPath() != path)) {
            self->sendCallback();
            return;
        }
        if (!result.ok) return;  // a failed report is tried again at the next settlement
        // Must come after the path comparison above: int_callback is part of the path, so changing
        // it earlier would make every answer look outdated.
        self->dicVal.set("int_callback", std::int32_t{0});
        self->storeLevel();
    });
}

void CtrlEU::storeLevel() {
    auto* st = store();
    if (!st) return;
    // An array of pairs rather than an object, because the JSON library sorts object keys and the
    // order of the values would be lost.
    nlohmann::json level = nlohmann::json::array();
    for (const auto& [name, value] : dicVal.entries()) level.push_back(nlohmann::json::array({name, toJson(value)}));
    st->set(_saveName, "level", std::move(level));
    // Written before the next tick: the agreement must survive a crash or a killed app, but a
    // description that saves on every statement costs one write a tick, not one each.
    auto* runtime = rt::Runtime::currentOrNull();
    // Without a runtime there is no tick to wait for, so the record is written at once.
    if (!runtime) {
        st->flush(_saveName);
        return;
    }
    // The new values are already in the store, so the write that is waiting will include them.
    if (_savePending) return;
    _savePending = true;
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    runtime->schedule(
        0, false,
        [weak] {
            if (auto self = std::dynamic_pointer_cast<CtrlEU>(weak.lock())) self->flushSave();
        },
        this);
}

// Reached from the scheduled tick, from the app going away and from the destructor; whichever
// comes first writes, and the others find nothing pending.
void CtrlEU::flushSave() {
    if (!_savePending) return;
    _savePending = false;
    if (auto* st = store()) st->flush(_saveName);
}

void CtrlEU::save() { storeLevel(); }

// ---- descriptions ---------------------------------------------------------------------------

void CtrlEU::parse(const std::string& text) {
    // Once the user has agreed, the stored description is left as it is and the new text is only
    // interpreted.
    if (!hasValue(getVal("int_agree"))) {
        defaultSettingsData = text;
        if (auto* st = store()) {
            if (!keepable(text)) {
                rt::log(std::string(TAG) + "description of " + std::to_string(text.size()) + " bytes is too large to keep");
            } else {
                st->set(DESCRIPTION_RECORD, "defaultSettingsData", text);
                if (!st->flush(DESCRIPTION_RECORD)) rt::log(std::string(TAG) + "could not keep the description");
            }
            // The answers' record no longer carries a copy of the description.
            if (auto* answers = st->record(_saveName); answers && answers->is_object() &&
                                                      answers->contains("defaultSettingsData")) {
                answers->erase("defaultSettingsData");
                st->flush(_saveName);
            }
        }
    }
    _parsed = true;
    // toGame() raises this counter, so a difference further down shows that a start command has
    // ended the flow.
    const int endsBefore = _flowEnds;
    auto [params, group] = description::splitSections(text);
    for (const auto& [name, value] : description::quotedItems(params)) {
        // Its value is a command list and is run; every other parameter sets a property of the
        // interpreter. Items take effect in their written order, so onStart sees only the
        // parameters before it.
        if (name == "onStart") {
            parseCmdList(value);
        } else if (!popupprops::setPath(*this, name, GlobalValue{value})) {
            rt::log(std::string(TAG) + "mainParse: " + "no parameter in element '" + "'->" + group + " " + name);
        }
    }
    screenSizeStretch();
    if (group.size() < 2) return;
    auto top = description::blocks(group);
    // The popups sit one level down, inside the body of the first outer block.
    _dicPpGroupZip = top.empty() ? std::vector<description::Item>{} : description::blocks(top.front().second);
    // The popups are already loaded at this point, so showSettings() can open one later although
    // none is shown now.
    if (hasValue(getVal("int_agree"))) return;
    // Start commands that ended the flow leave the game on screen, not a popup over it.
    if (_flowEnds != endsBefore) return;
    if (!_dicPpGroupZip.empty()) makePopup(_dicPpGroupZip.front().first);
}

bool CtrlEU::keepable(const std::string& description) {
    // The cheap test comes first and spares building a record from a huge text. The second test is
    // still needed, because the record adds its key and escaping to the text.
    if (description.size() > MAX_DESCRIPTION_BYTES) return false;
    return platform::serializeRecord({{"defaultSettingsData", description}}).size() <= platform::MAX_RECORD_BYTES;
}

// After dispose() the empty container is still a child, so its presence alone says nothing; both
// the frame handler and the contents count.
bool CtrlEU::showing() const { return _efInited && curPopUp && curPopUp->numChildren() > 0; }

void CtrlEU::screenSizeStretch() {
    if (!stage()) return;
    auto* s = platform::services();
    if (!s || !s->device) return;
    auto screen = s->device->screen();
    if (screen.widthPixels <= 0 || screen.heightPixels <= 0) return;
    double aspect = static_cast<double>(screen.widthPixels) / screen.heightPixels;
    curPopUp->setScaleY(curPopUp->scaleY() * PrivacyPolicy::INS().popupSize);
    // Offsets the stretch from stage to screen: with aspectStageWH at 1.6 on a 2000 by 1000 screen
    // the aspect is 2, so the width scale is 0.8 of the height scale.
    curPopUp->setScaleX(curPopUp->scaleY() * aspectStageWH / aspect);
    curPopUp->setX(curPopUp->x() * curPopUp->scaleX());
}

void CtrlEU::popupXY(int x, double y) { curPopUp->setPosition(x, y); }

// The name "this" gives the popup container. Null means no such element, which doResult() and
// evaluate() take as a sign to use the global values instead.
std::shared_ptr<rt::DisplayObject> CtrlEU::element(const std::string& name) const {
    for (const auto& [key, el] : _dicElements)
        if (key == name) return el;
    return nullptr;
}

void CtrlEU::makePopup(const std::string& name) {
    if (!_parsed) return;
    const description::Item* found = nullptr;
    for (const auto& item : _dicPpGroupZip) {
        if (item.first == name) {
            found = &item;
            break;
        }
    }
    if (!found) {
        // Keeping what shows beats leaving the user on an empty cover.
        rt::log(std::string(TAG) + "findBody >> no key in arr " + name + " (the current popup stays)");
        return;
    }
    const std::string body = found->second;  // the group may change while the popup builds
    // Brings the interpreter in front of its siblings, so nothing of the host covers the popup.
    if (auto p = parentShared()) p->setChildIndex(this, p->numChildren() - 1);
    // The cover is added before the popup container, so that it lies beneath it.
    addChild(_bgShadow);
    addChild(curPopUp);
    // Needed on each opening because dispose() stops the frame handler; a second start does
    // nothing.
    startEf();
    // The old elements leave before the new ones are made, so equal names in both popups do not
    // collide.
    removeCurPopup();
    for (const auto& [elName, elBody] : description::blocks(body)) makeElement(elName, elBody);
}

// Creates the element for the name's prefix, registers it and then applies its items. An unknown
// prefix skips this element only; the rest of the popup is still built.
void CtrlEU::makeElement(const std::string& name, const std::string& body) {
    auto items = description::quotedItems(body);
    const std::string prefix = prefixOf(name);
    std::shared_ptr<TavEf> el;
    if (prefix == "ctrl")
        el = std::make_shared<TavEf>();
    else if (prefix == "pic")
        el = std::make_shared<TavPicture>();
    else if (prefix == "vec")
        el = std::make_shared<TavVector>();
    else if (prefix == "txt")
        el = std::make_shared<TavText>();
    else if (prefix == "btn")
        el = std::make_shared<TavButton>();
    else if (prefix == "scroll")
        el = std::make_shared<TavScroll>();
    else if (prefix == "prtask")
        el = std::make_shared<TavParentsTask>();
    else if (prefix == "agebtns9")
        el = std::make_shared<TavAge9Btn>();
    else if (prefix == "agebtns20")
        el = std::make_shared<TavAge20Btn>();
    if (!el) {
        rt::log(std::string(TAG) + "makeElement >> unknown element kind '" + name + "', element skipped");
        return;
    }
    el->setName(name);
    curPopUp->addChild(el);
    bool replaced = false;
    // A name used twice within a popup refers to the newest element from here on.
    for (auto& [key, existing] : _dicElements) {
        if (key == name) {
            existing = el;
            replaced = true;
        }
    }
    if (!replaced) _dicElements.emplace_back(name, el);
    // Properties come after registration, so a command triggered by one of them can already find
    // the element by name.
    for (const auto& [path, value] : items)
        if (!popupprops::setPath(*el, path, GlobalValue{value}))
            rt::log(std::string(TAG) + "no parameter in element '" + name + "'->" + path);
}

void CtrlEU::startEf() {
    if (_efInited) return;
    _efInited = true;
    addEventListener(rt::Event::ENTER_FRAME, this, &CtrlEU::ef);
}

void CtrlEU::stopEf() {
    _efInited = false;
    removeEventListener(rt::Event::ENTER_FRAME, this, &CtrlEU::ef);
}

void CtrlEU::ef(rt::Event&) {
    // Elements added during this tick wait for the next one; removed ones are not visited.
    auto snapshot = _dicElements;
    for (const auto& [name, el] : snapshot) {
        auto* framable = dynamic_cast<IPopupEnterFramable*>(el.get());
        if (!framable || framable->onEf().empty()) continue;
        if (element(name) != el) continue;
        // A list that returns false ends this tick for the remaining elements; the next frame
        // starts again from the first.
        if (!parseCmdList(framable->onEf())) break;
    }
}

void CtrlEU::doFun(IPopupElement*, const std::string& list) { parseCmdList(list); }

void CtrlEU::removeCurPopup() {
    auto keep = _dicElements;  // disposing may run code that looks elements up
    std::vector<std::pair<std::string, std::shared_ptr<rt::DisplayObject>>> rest;
    for (const auto& [name, el] : keep) {
        if (name == "this") {
            rest.emplace_back(name, el);
            continue;
        }
        if (auto* e = dynamic_cast<IPopupElement*>(el.get())) e->dispose();
    }
    // Assigned after all disposals, so an entry added by code that ran during them is dropped too.
    _dicElements = std::move(rest);
    curPopUp->removeChildren();
}

// Leaves the interpreter reusable: its values, the loaded popups and the "this" entry remain, and
// makePopup() can open a popup again.
void CtrlEU::dispose() {
    stopEf();
    removeCurPopup();
    if (_bgShadow->parent()) _bgShadow->parent()->removeChild(_bgShadow.get());
}

void CtrlEU::gotoPopup(const std::string& argument) {
    if (argument == "game")
        toGame();
    else if (argument == "privacy")
        toPrivacy();
    else
        makePopup(argument);
}

void CtrlEU::toPrivacy() { PrivacyPolicy::INS().show(this); }

// Marks the visit as coming from the menu, so commands can tell it from the first run. If the
// loaded group lacks this popup, makePopup() leaves the screen as it is.
void CtrlEU::showSettings() {
    setVal("int_from_menu", std::int32_t{1});
    makePopup("popup_parents_flag");
}

// The order matters: the counter tells parse() that the flow ended, int_callback is due before the
// handler that may send the report, and the values are saved before foreign code runs. The popup
// goes last.
void CtrlEU::toGame() {
    ++_flowEnds;
    if (!hasValue(getVal("int_callback"))) setVal("int_callback", std::int32_t{1});
    save();
    allFormsClosed();
    dispose();
}

void CtrlEU::allFormsClosed() {
    auto& fun = PrivacyPolicy::INS().allFormsClosedFun;
    if (fun) {
        auto copy = fun;  // the callback may replace itself
        copy();
    }
}

// ---- command language -----------------------------------------------------------------------

void CtrlEU::reject(const std::string& statement, const std::string& why) const {
    // The cut may fall inside a UTF-8 character. If the first byte left out is a continuation byte
    // (10xxxxxx), bytes are removed until the cut lies before the character's lead byte.
    std::string shown = statement.substr(0, LOGGED_STATEMENT_BYTES);
    // Whole UTF-8 characters only.
    while (!shown.empty() && shown.size() < statement.size() && (static_cast<unsigned char>(statement[shown.size()]) & 0xC0) == 0x80)
        shown.pop_back();
    if (shown.size() < statement.size()) shown += "... (" + std::to_string(statement.size()) + " bytes)";
    rt::log(std::string(TAG) + "parseCmd >> " + why + ", statement rejected: " + shown);
}

// Splits a list into statements and runs them in order. A statement ends at ";" or at the "]" of
// its block plus one more character, so text with neither runs nothing. False means the rest of
// the list must not run; a merely rejected statement is logged and returns true.
bool CtrlEU::parseCmdList(const std::string& text) {
    // Blocks, and commands that trigger other commands, all come back through here. The limit
    // turns endless recursion into a logged rejection.
    if (_depth >= MAX_DEPTH) {
        reject(text.substr(0, 80), "commands nested too deep");
        return false;
    }
    ++_depth;
    // Lowers the depth again on every way out, including the early returns below.
    struct DepthGuard {
        int& d;
        ~DepthGuard() { --d; }
    } guard{_depth};
    std::vector<std::string> statements;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '[') {
            auto block = balanced(text, '[', ']', start);
            if (!block) {
                reject(text.substr(start), "unclosed \"[\"");
                break;
            }
            std::size_t close = block->second;
            // The block is taken whole, so a ";" inside it does not split.
            // "int_a=1;if(int_a==1)[int_b=2;];int_c=3;" gives three statements, the second being
            // "if(int_a==1)[int_b=2;];".
            statements.push_back(text.substr(start, std::min(text.size(), close + 2) - start));
            start = close + 2;
            i = close + 3;
            continue;
        }
        if (c == ';') {
            statements.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
            i += 2;
            continue;
        }
        ++i;
    }
    // A single statement goes to parseCmd(), which ends the recursion; otherwise each piece comes
    // back through this method and is recognised as single there.
    if (statements.size() == 1) return parseCmd(text);
    for (const auto& s : statements)
        if (!parseCmdList(s)) return false;
    return true;
}

// Runs a plain assignment, or a block guarded by "if". Malformed statements are logged and skipped
// with true, so the statements after them still run.
bool CtrlEU::parseCmd(const std::string& statement) {
    if (statement.empty()) return true;
    if (statement.find_first_not_of(" \t\r\n;") == std::string::npos) {
        reject(statement, "empty statement");
        return true;
    }
    auto block = balanced(statement, '[', ']');
    if (!block) {
        if (statement.find('[') != std::string::npos || statement.find(']') != std::string::npos) {
            reject(statement, "unbalanced brackets");
            return true;
        }
        return doResult(statement);
    }
    // For "if(int_a==1)[int_b=2;];" the head is "if(int_a==1)", the content "int_b=2;" and the
    // text handed to compare() "int_a==1".
    const std::string head = statement.substr(0, block->first);
    const std::string content = statement.substr(block->first + 1, block->second - block->first - 1);
    auto group = balanced(head, '(', ')');
    auto ifAt = head.find("if");
    // "if" has to be the first word and stand before the bracketed comparison; anything else in
    // front of it rejects the block.
    if (!group || ifAt == std::string::npos || ifAt > group->first ||
        head.substr(0, ifAt).find_first_not_of(" \t\r\n") != std::string::npos) {
        reject(statement, "a block without \"if\" and a comparison");
        return true;
    }
    if (content.find_first_not_of(" \t\r\n") == std::string::npos) {
        reject(statement, "empty block");
        return true;
    }
    switch (compare(head.substr(group->first + 1, group->second - group->first - 1))) {
    case Comparison::Holds: return parseCmdList(content);
    // An unmet condition is a normal outcome: the block is skipped and the list goes on. Only a
    // comparison that cannot be evaluated stops it.
    case Comparison::Fails: return true;
    case Comparison::Broken: return false;
    case Comparison::NoOperator: reject(statement, "no comparison operator"); return true;
    }
    return true;
}

bool CtrlEU::doResult(const std::string& statement) {
    // The first "=" divides the statement, so the right side may contain another one, as in
    // "x.y=cmd_goto=game;".
    auto eq = statement.find('=');
    if (eq == std::string::npos) {
        reject(statement, "no \"=\"");
        return true;
    }
    const std::string left = wordBefore(statement, eq);
    const std::string right = wordAfter(statement, eq + 1);
    if (left.empty()) {
        reject(statement, "nothing to set");
        return true;
    }
    // Checked before evaluation, because the argument of goto is a popup name and not a value.
    // Each command still needs its "=", or it is rejected above.
    if (left == "save" || left == "goto" || left == "tr" || left == "btnMainConsent") return runCommand(left, right);
    auto value = evaluate(right);
    // No value at all, as opposed to an empty one, means that the property named on the right does
    // not exist; the rest of the list is given up.
    if (!value) return false;
    auto dot = left.find('.');
    if (dot == std::string::npos) {
        setVal(left, *value);
        return true;
    }
    const std::string name = left.substr(0, dot);
    const std::string path = left.substr(dot + 1);
    if (auto el = element(name)) return popupprops::setPath(*el, path, *value);
    // When no element has that name, the part before the dot is ignored and the rest is taken as a
    // global value: "x.int_age=5" sets int_age.
    setVal(path, *value);
    return true;
}

bool CtrlEU::runCommand(const std::string& command, const std::string& argument) {
    if (command == "save") {
        save();
    } else if (command == "goto") {
        // The forms-closed handler may release the last outside reference; this one keeps the
        // interpreter alive until the popup switch is done.
        auto self = shared_from_this();
        gotoPopup(argument);
    } else if (command == "tr") {
        auto value = evaluate(argument);
        rt::log("\t" + argument + " = " + (value ? globalValueText(*value) : std::string("null")));
    } else {
        double scale = toNumber(evaluate(argument).value_or(GlobalValue{}));
        if (std::isnan(scale)) scale = 0;
        btnMainConsent->setScaleX(scale);
        // Written to dicVal directly: setVal() would convert the value to an integer because of
        // the prefix, and a scale such as 0.6 would lose its fraction.
        dicVal.set("int_btn_consent", scale);
    }
    return true;
}

// Turns one word into a value, trying literals before names. An empty value means that the name is
// unset; nullopt comes only from a property lookup on an existing element.
std::optional<GlobalValue> CtrlEU::evaluate(const std::string& word) const {
    if (word == "true") return someValue(true);
    if (word == "false") return someValue(false);
    if (!word.empty() && (word[0] == '.' || (word[0] >= '0' && word[0] <= '9'))) {
        auto n = parseNumber(word);
        // A malformed number such as "1x2" becomes NaN if it cannot be parsed; it is not looked up
        // as a name.
        return someValue(n.value_or(std::nan("")));
    }
    // Always a text literal: "str_DE" gives "DE", and "str_country" gives "country" rather than
    // that global value. To read the value, put a dotted name that is no element in front, as in
    // "x.str_country".
    if (word.rfind("str_", 0) == 0) return someValue(word.substr(4));
    // The ";" ending the statement is not part of the word, so it is put back; without it
    // parseCmdList() would find no statement to run.
    if (word.rfind("cmd_", 0) == 0) return someValue(word.substr(4) + ";");
    auto dot = word.find('.');
    if (dot != std::string::npos) {
        if (auto el = element(word.substr(0, dot))) return popupprops::getPath(*el, word.substr(dot + 1));
        return getVal(word.substr(dot + 1));
    }
    return getVal(word);
}

CtrlEU::Comparison CtrlEU::compare(const std::string& comparison) const {
    // Two-character operators come first: if ">" were tried before ">=", "int_age>=18" would be
    // split with "=18" as its right side.
    static const char* const ops[] = {"==", "!=", ">=", "<=", ">", "<"};
    for (const char* op : ops) {
        auto at = comparison.find(op);
        if (at == std::string::npos) continue;
        const std::string opText = op;
        auto left = evaluate(wordBefore(comparison, at));
        auto right = evaluate(wordAfter(comparison, at + opText.size()));
        if (!left || !right) return Comparison::Broken;
        // Unset values compare as the text "null". As the word null itself evaluates to an empty
        // value, "int_agree==null" holds while int_agree is unset.
        GlobalValue lhs = hasValue(*left) ? *left : GlobalValue{std::string("null")};
        GlobalValue rhs = hasValue(*right) ? *right : GlobalValue{std::string("null")};
        bool holds;
        if (opText == "==") {
            // Equality compares text, so the number 1 equals the text "1" whatever types the two
            // sides have.
            holds = globalValueText(lhs) == globalValueText(rhs);
        } else if (opText == "!=") {
            holds = globalValueText(lhs) != globalValueText(rhs);
        } else {
            // Ordering compares numbers. If either side is NaN, all four tests are false, so the
            // block is skipped.
            double a = toNumber(lhs), b = toNumber(rhs);
            holds = opText == ">=" ? a >= b : opText == "<=" ? a <= b : opText == ">" ? a > b : a < b;
        }
        return holds ? Comparison::Holds : Comparison::Fails;
    }
    return Comparison::NoOperator;
}

// ---- properties -----------------------------------------------------------------------------

bool CtrlEU::setProperty(const std::string& name, const GlobalValue& value) {
    if (name == "aspectStageWH") {
        double d = toNumber(value);
        // A value that is no number leaves the old ratio in place, yet the name still counts as
        // known; false is kept for unknown names.
        if (!std::isnan(d)) aspectStageWH = d;
        return true;
    }
    if (name == "defaultSettingsData") {
        defaultSettingsData = globalValueText(value);
        return true;
    }
    return false;
}

std::optional<GlobalValue> CtrlEU::getProperty(const std::string& name) {
    if (name == "aspectStageWH") return someValue(aspectStageWH);
    if (name == "defaultSettingsData") return someValue(defaultSettingsData);
    return std::nullopt;
}

// The pointers are borrowed: the interpreter keeps ownership, and null means that there is no part
// of that name.
rt::DisplayObject* CtrlEU::part(const std::string& name) {
    if (name == "btnMainPrivacy") return btnMainPrivacy.get();
    if (name == "btnMainConsent") return btnMainConsent.get();
    if (name == "curPopUp") return curPopUp.get();
    return nullptr;
}
