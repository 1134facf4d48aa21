/*
 * Runs the consent start-up and serves as the scrolling privacy-text view, one instance per run
 * context. init either restores the kept settings or requests a popup description, and the reply
 * races a frame counter; whichever finishes first fills _popupDataFromServer, which CtrlEU then
 * parses. The privacy text takes its own path: the cache is shown at construction, INS requests
 * the server page, and updText both displays a text and writes it back to the cache. Replies reach
 * the controller through weak pointers. init must come before the consent steps, because they use
 * _ctrl without a test.
 */
#include "privacy/PrivacyPolicy.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Services.h"
#include "privacy/CtrlEU.h"
#include "privacy/LengthPrefixedText.h"
#include "privacy/PlatformPrivacy.h"
#include "privacy/PrivacyBottomBar.h"
#include "privacy/PrivacyHtml.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Context.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "runtime/TextUtf.h"

namespace {

// The controller of this run; it takes itself and its popups off the stage when the run ends.
struct ControllerSlot {
    std::shared_ptr<PrivacyPolicy> ins;
    // leave() runs while ins still owns the controller, so taking it off the stage cannot destroy
    // it in the middle of the call.
    ~ControllerSlot() {
        if (ins) ins->leave();
    }
};
std::shared_ptr<PrivacyPolicy>& slot() { return rt::contextual<ControllerSlot>().ins; }

platform::Services* services() { return platform::services(); }

std::string filePath(const char* name) { return std::string(PrivacyPolicy::DIRECTORY) + "/" + name; }

// Prefers the transport's error text; with none it gives the status, so a 404 reads "url (status
// 404)".
std::string describe(const std::string& url, const platform::HttpResult& r) {
    return url + " (" + (r.error.empty() ? "status " + std::to_string(r.status) : r.error) + ")";
}

}  // namespace

// The first call in a run builds the controller and starts loading the page; later calls return
// the same object until the context's slot goes.
PrivacyPolicy& PrivacyPolicy::INS() {
    auto& s = slot();
    if (!s) {
        s = std::make_shared<PrivacyPolicy>(Token{});
        // Requested once the controller is owned: the reply finds it through a weak pointer.
        s->getTextFromHtml();
    }
    return *s;
}

void PrivacyPolicy::leave() {
    disposeLoading();
    disposeScrolling();
    // Drops what this object registered on itself, efPopup included; the listeners on the stage
    // and the close button went with disposeScrolling.
    removeListenersOf(this);
    if (auto* http = services() ? services()->http.get() : nullptr) {
        if (_popupRequest) http->cancel(_popupRequest);
        if (_textRequest) http->cancel(_textRequest);
    }
    // Zero means that no request is open, so a second leave() cancels nothing.
    _popupRequest = _textRequest = 0;
    if (parent()) parent()->removeChild(this);
    // _ctrl hangs under the root given to init, not under this view, so it has to be removed
    // separately.
    if (_ctrl && _ctrl->parent()) _ctrl->parent()->removeChild(_ctrl.get());
}

PrivacyPolicy::PrivacyPolicy(Token) {
    rt::ArtLibrary::instance().apply(*this, "PrivacyPolicyMc");
    stop();
    _platform = std::make_unique<PlatformPrivacy>();
    _bar = std::make_shared<PrivacyBottomBar>();
    _loadingRunning = true;
    // The retry watch starts with the object and runs until a page arrives, the zone clip changes
    // frame or leave() is called.
    addEventListener(rt::Event::ENTER_FRAME, this, &PrivacyPolicy::efLoadingTextFromServer);
    if (auto tf = txt()) {
        tf->setMultiline(true);
        tf->setWordWrap(true);
        // Long reading for grown-ups: plain weight, only the page's own bold stands out.
        auto f = tf->defaultTextFormat();
        f.bold = false;
        tf->setDefaultTextFormat(f);
        // The height the art gives the field is the upper end of scrolling. It must be read before
        // updText below, which moves the field.
        _txtYs = tf->y();
    }
    std::optional<std::string> cached;
    if (auto* s = services(); s && s->files) cached = ptx::readPrivate(*s->files, filePath("privacypolicy.ptx"));
    // A missing cache becomes an empty text, which updText turns into the connect message. The
    // false keeps cached markup out of the page converter.
    updText(cached.value_or(""), false);
}

PrivacyPolicy::~PrivacyPolicy() {
    // The stage can outlive this view or be gone already, hence the weak pointer; a listener left
    // there would point at a destroyed object.
    if (auto up = _upListened.lock()) up->removeListenersOf(this);
    if (auto close = getChildByName("btnClose")) close->removeListenersOf(this);
}

// Joins base and path with one slash, whether or not the base ends in one. Without services or a
// base the bare path comes back.
std::string PrivacyPolicy::url(const std::string& path) const {
    auto* s = services();
    std::string base = s ? s->settings.consentBaseUrl : std::string();
    if (!base.empty() && base.back() != '/') base += '/';
    return base + path;
}

// Looked up by name at each call and null when the art has no such field, so callers test it.
std::shared_ptr<rt::TextField> PrivacyPolicy::txt() const { return getChild<rt::TextField>("txt"); }

// ---- consent flow ---------------------------------------------------------------------------

void PrivacyPolicy::init(const std::shared_ptr<rt::DisplayObjectContainer>& root, int stgW, int stgH) {
    _root = root;
    // A second init reuses the controller and only places it again.
    if (!_ctrl) _ctrl = std::make_shared<CtrlEU>(DEBUG_POPUP_ALWAYS_ASK_AGE != 1);
    if (root) root->addChild(_ctrl);
    // A stage 768 high is scale 1, so 1536 gives 2. Width plays no part in the scale; it goes into
    // the centre position and the aspect.
    _ctrl->setScale(static_cast<double>(stgH) / 768);
    _ctrl->setPosition(stgW / 2.0, stgH / 2.0);
    _ctrl->aspectStageWH = stgH != 0 ? static_cast<double>(stgW) / stgH : 1;
    GlobalValue agree = _ctrl->getVal("int_agree");
    // Only an int32 of 1 skips the request; an empty value, another number or another type goes on
    // to loadPopupData. The type test comes first because std::get throws on the wrong
    // alternative.
    if (std::holds_alternative<std::int32_t>(agree) && std::get<std::int32_t>(agree) == 1) {
        loadPopupSettings();
        return;
    }
    loadPopupData();
}

void PrivacyPolicy::loadPopupSettings() {
    rt::log("[ccccccccccccccccccccc LOADPOPUPSETTINGS]:");
    _ctrl->parse(_ctrl->defaultSettingsData);
    // Read after the parse, so a value set by the settings counts. Without a value the button gets
    // scale 0 and has no width.
    GlobalValue scale = _ctrl->getVal("int_btn_consent");
    _ctrl->btnMainConsent->setScaleX(hasValue(scale) ? toNumber(scale) : 0);
}

void PrivacyPolicy::loadPopupData() {
    auto* s = services();
    if (!s || !s->http) {
        // Without a network service there is nothing to wait for, so the defaults apply at once
        // and no frame watch is started.
        loadDefaultGlobVar();
        return;
    }
    const std::string request =
        url("consent.php?&application_id=" + _platform->applicationID + "&os=" + _platform->platformOS);
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    _popupRequest = s->http->get(request, [weak, request](const platform::HttpResult& r) {
        auto self = std::static_pointer_cast<PrivacyPolicy>(weak.lock());
        if (!self) return;
        // The request is finished, so its id must not be left for leave() or efPopup to cancel.
        self->_popupRequest = 0;
        if (!r.ok) {
            rt::log("\t!!!!\tERROR [PrivacyPolice] loadPopupData: " + describe(request, r));
            self->failedLoad();
            return;
        }
        if (self->_popupDataFromServer) return;  // the time-out came first
        // The debug description replaces the body only here, so a successful reply is needed even
        // then.
        std::string description = self->DEBUG_POPUPS_DATA ? *self->DEBUG_POPUPS_DATA : std::string(r.body);
        if (!CtrlEU::keepable(description)) {
            // It could not be kept for the later starts, which would then lose the answers.
            rt::log("\t!!!!\tERROR [PrivacyPolice] loadPopupData: a description of " +
                    std::to_string(description.size()) + " bytes is refused");
            self->failedLoad();
            return;
        }
        // Called before the parse and only for an accepted server description; the offline
        // defaults do not trigger it.
        if (self->severStringLoaded) self->severStringLoaded();
        self->_popupDataFromServer = std::move(description);
        // The parse may end the flow without showing a popup, and that is a valid outcome.
        // Comparing the count before and after tells it from a description that did nothing.
        const int endsBefore = self->_ctrl->flowEnds();
        self->_ctrl->parse(*self->_popupDataFromServer);
        // Neither a popup nor the end of the flow (an empty or cut reply): nothing would ever
        // hand the game back.
        if (!self->_ctrl->showing() && self->_ctrl->flowEnds() == endsBefore) {
            rt::log("\t!!!!\tERROR [PrivacyPolice] loadPopupData: the description shows no popup and ends no flow");
            self->failedLoad();
        }
    });
    _popupDelay = 0;
    _efPopupRunning = true;
    addEventListener(rt::Event::ENTER_FRAME, this, &PrivacyPolicy::efPopup);
}

void PrivacyPolicy::efPopup(rt::Event&) {
    // Set by the reply, by failedLoad or by the defaults: the wait is over and the watch removes
    // itself.
    if (_popupDataFromServer) {
        _efPopupRunning = false;
        removeEventListener(rt::Event::ENTER_FRAME, this, &PrivacyPolicy::efPopup);
        return;
    }
    // The count is in frames: with a limit of 150 the defaults come on the 151st frame without a
    // description. The request is cancelled first, so that its reply does not compete with them.
    if (++_popupDelay > POPUP_REQUST_DELAY) {
        if (_popupRequest)
            if (auto* s = services(); s && s->http) s->http->cancel(_popupRequest);
        _popupRequest = 0;
        _efPopupRunning = false;
        removeEventListener(rt::Event::ENTER_FRAME, this, &PrivacyPolicy::efPopup);
        loadDefaultGlobVar();
    }
}

void PrivacyPolicy::failedLoad() {
    loadDefaultGlobVar();
    _efPopupRunning = false;
    removeEventListener(rt::Event::ENTER_FRAME, this, &PrivacyPolicy::efPopup);
    // Tested after the defaults are parsed: the server is told only while int_agree has no value.
    // The time-out in efPopup sends no such report.
    if (!hasValue(_ctrl->getVal("int_agree"))) _ctrl->makeCallbackToServer(false);
}

void PrivacyPolicy::loadDefaultGlobVar() {
    rt::log("[PrivacyPolicy] loadDefaultGlobVar()");
    auto* s = services();
    // Filling this also marks the wait as over: efPopup stops and a later reply is ignored. The
    // child-directed list needs services with classic off; without services the classic list is
    // used.
    _popupDataFromServer = s && !s->settings.classic ? OFFLINE_SETTINGS_CHILD : OFFLINE_SETTINGS;
    _ctrl->parse(*_popupDataFromServer);
    GlobalValue agree = _ctrl->getVal("int_agree");
    _ctrl->btnMainConsent->setScaleX(hasValue(agree) ? toNumber(agree) : 0);
}

// Before init there is no _ctrl: reading gives an empty value, and setGlobalValue drops what it is
// given.
GlobalValue PrivacyPolicy::getGlobalValue(const std::string& name) const {
    return _ctrl ? _ctrl->getVal(name) : GlobalValue{};
}

void PrivacyPolicy::setGlobalValue(const std::string& name, const GlobalValue& val) {
    if (_ctrl) _ctrl->setVal(name, val);
}

void PrivacyPolicy::makeCallbackToServer(bool checkCallBackVar) {
    if (_ctrl) _ctrl->makeCallbackToServer(checkCallBackVar);
}

std::shared_ptr<rt::MovieClip> PrivacyPolicy::btnMainPrivacy() const { return _ctrl ? _ctrl->btnMainPrivacy : nullptr; }

std::shared_ptr<rt::MovieClip> PrivacyPolicy::btnMainConsent() const { return _ctrl ? _ctrl->btnMainConsent : nullptr; }

// ---- privacy text ---------------------------------------------------------------------------

void PrivacyPolicy::getTextFromHtml() {
    auto* s = services();
    if (!s || !s->http) return;
    // At most one page request is open; a retry replaces the one still waiting.
    if (_textRequest) s->http->cancel(_textRequest);
    const std::string request = url("privacy.mobile.html");
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    _textRequest = s->http->get(request, [weak, request](const platform::HttpResult& r) {
        auto self = std::static_pointer_cast<PrivacyPolicy>(weak.lock());
        if (!self) return;
        self->_textRequest = 0;
        if (!r.ok) {
            // The retry watch is left running here, so efLoadingTextFromServer can ask again.
            rt::log("[errorPrivacyLoad]:" + describe(request, r));
            return;
        }
        self->disposeLoading();
        self->updText(privacyhtml::clean(std::string(r.body)));
    });
}

void PrivacyPolicy::efLoadingTextFromServer(rt::Event&) {
    // EUzone noted the clip and its frame; once the clip has moved on to another frame, the
    // retries end.
    if (auto zone = _zone.lock(); zone && zone->currentFrame() != _zoneFrame) {
        disposeLoading();
        return;
    }
    auto tf = txt();
    // Retries happen only while the connect message itself is displayed, so a readable cached text
    // stops them.
    if (!tf || tf->text() != TXT_PLEASE_CONNECT || _callTry >= CALL_TRY_MAX) return;
    // Counts frames, not seconds: with 240 and 5 tries, requests go out on the 240th, 480th and so
    // on up to the 1200th frame that shows the message.
    if (--_callCountdown <= 0) {
        _callCountdown = CALL_TRY_EVERY_SEC;
        ++_callTry;
        getTextFromHtml();
    }
}

std::string_view PrivacyPolicy::shownPart(std::string_view page) {
    if (page.size() <= MAX_PAGE_BYTES) return page;
    std::string_view head = page.substr(0, MAX_PAGE_BYTES);
    // Never half a tag (the converter closes what stays open) nor half a character.
    auto lt = head.rfind('<');
    // A last "<" with no ">" after it is an unfinished tag: "text<a hre" is cut to "text".
    if (lt != std::string_view::npos && head.find('>', lt) == std::string_view::npos) return head.substr(0, lt);
    // page[end] is the first byte left out, and it exists because the page is longer than the
    // limit. If it continues a UTF-8 character, end steps back to the lead byte: a three-byte
    // character starting at 262143 is dropped whole.
    std::size_t end = head.size();
    while (end > 0 && (static_cast<unsigned char>(page[end]) & 0xC0) == 0x80) --end;
    return head.substr(0, end);
}

void PrivacyPolicy::updText(const std::string& text, bool fromServer) {
    auto tf = txt();
    if (!tf) return;
    // Length is counted in UTF-16 units, not bytes, and the limit applies to cached and server
    // texts alike.
    if (rt::text::utf16Length(text) < MIN_TEXT_LEN) {
        tf->setBoxSize(tf->boxWidth(), 100);
        auto f = tf->defaultTextFormat();
        f.size = 35;
        tf->setDefaultTextFormat(f);
        // efLoadingTextFromServer compares the field with this exact text to decide whether to
        // retry, so any other wording here would end the retries.
        tf->setText(TXT_PLEASE_CONNECT);
        tf->setY(_txtYm);
        placeThumb();
        return;
    }
    tf->setY(-340);
    placeThumb();
    // A very tall box for laying out the text; it is cut to the measured height below.
    tf->setBoxSize(tf->boxWidth(), 15000);
    // The server's page goes through our own converter into the field's subset; the cached
    // text was written by the field itself.
    tf->setHtmlText(fromServer ? privacyhtml::toRichText(shownPart(text), LINK_COLOR) : text);
    // The field's own markup is cached, not the input, so the next start can set it without
    // converting. Markup over the size limit is not written, and an earlier cache file stays as it
    // is.
    const std::string markup = tf->htmlText();
    if (auto* s = services(); s && s->files) {
        if (markup.size() > ptx::MAX_BYTES)
            rt::log("[PrivacyPolicy] privacy text of " + std::to_string(markup.size()) + " bytes is too long to cache");
        else if (!ptx::writePrivate(*s->files, filePath("privacypolicy.ptx"), markup))
            rt::log("[PrivacyPolicy] could not cache the privacy text");
    }
    tf->setBoxSize(tf->boxWidth(), tf->textHeight() + 100);
    // The field's y at which its lower edge sits at 400, the far end of scrolling. A text 2900
    // high gives a box of 3000 and -2600 here.
    _txtYm = 400 - tf->boxHeight();
}

void PrivacyPolicy::placeThumb() {
    auto tf = txt();
    auto thumb = getChildByName("scroll");
    if (!tf || !thumb) return;
    const double span = _txtYm - _txtYs;
    // Maps the field's way from _txtYs to _txtYm onto -260 to 295. With -340 and -2600, a field at
    // -1470 is halfway and the thumb stands at 17.5. An empty span keeps it at the top.
    thumb->setY(-260 + (span == 0 ? 0 : 555 * (tf->y() - _txtYs) / span));
}

void PrivacyPolicy::show(rt::DisplayObject* container) {
    rt::Stage* st = container ? container->stage() : nullptr;
    if (!st) return;
    // The container only leads to the stage; the view is added to the stage itself, above what is
    // already there.
    st->addChild(shared_from_this());
    setScale(st->stageHeight() / 768.0);
    setPosition(st->stageWidth() / 2.0, st->stageHeight() / 2.0);
    // A repeated show places the view again but must not add the listeners twice.
    if (_scrolling) return;
    _scrolling = true;
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &PrivacyPolicy::hndDown);
    addEventListener(rt::Event::ENTER_FRAME, this, &PrivacyPolicy::efTextScrolling);
    // The release is heard on the stage, so a drag also ends when the pointer has left the view.
    // The weak pointer lets disposeScrolling find that stage again later.
    st->addEventListener(rt::MouseEvent::MOUSE_UP, this, &PrivacyPolicy::hndUp);
    _upListened = st->shared_from_this();
    if (auto close = getChildByName("btnClose"))
        close->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &PrivacyPolicy::hndClose);
}

void PrivacyPolicy::hide() {
    disposeScrolling();
    if (parent()) parent()->removeChild(this);
}

void PrivacyPolicy::disposeScrolling() {
    _scrolling = false;
    _pressed = false;
    removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &PrivacyPolicy::hndDown);
    removeEventListener(rt::Event::ENTER_FRAME, this, &PrivacyPolicy::efTextScrolling);
    if (auto up = _upListened.lock()) up->removeListenersOf(this);
    _upListened.reset();
    if (auto close = getChildByName("btnClose")) close->removeListenersOf(this);
}

void PrivacyPolicy::disposeLoading() {
    _loadingRunning = false;
    removeEventListener(rt::Event::ENTER_FRAME, this, &PrivacyPolicy::efLoadingTextFromServer);
}

void PrivacyPolicy::hndClose(rt::MouseEvent& e) {
    e.stopPropagation();
    // Holds the object while its own handler takes it off the stage.
    auto self = shared_from_this();
    hide();
}

void PrivacyPolicy::hndDown(rt::MouseEvent& e) {
    e.stopPropagation();
    if (!_scrolling) return;
    _pressed = true;
    // Kept in local coordinates, so the drag distance matches the field's units at any view scale.
    _lastY = globalToLocal({e.stageX, e.stageY}).y;
}

void PrivacyPolicy::hndUp(rt::MouseEvent&) { _pressed = false; }

void PrivacyPolicy::efTextScrolling(rt::Event&) {
    auto tf = txt();
    auto* st = stage();
    if (!_pressed || !tf || !st) return;
    const double y = globalToLocal({st->mouseX(), st->mouseY()}).y;
    // std::clamp needs its low bound no higher than its high one, hence the min. A text too short
    // to scroll, say _txtYm 100 and _txtYs -340, gets both bounds at -340 and stays put.
    const double top = std::clamp(tf->y() + (y - _lastY), std::min(_txtYm, _txtYs), _txtYs);
    _lastY = y;
    tf->setY(top);
    placeThumb();
}

// ---- cookie bar -----------------------------------------------------------------------------

void PrivacyPolicy::EUzone(const std::shared_ptr<rt::DisplayObjectContainer>& root, int barHeight) {
    show_EUbar = true;
    // Zero keeps the height in force, 150 at first.
    if (barHeight != 0) _barHeight = barHeight;
    if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(root)) {
        _zone = clip;
        _zoneFrame = clip->currentFrame();
    }
    auto* s = services();
    if (!s || !s->http) return;
    const std::string request = url("cookie.privacy.php");
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    std::weak_ptr<rt::DisplayObjectContainer> weakRoot = root;
    s->http->get(request, [weak, weakRoot, request](const platform::HttpResult& r) {
        auto self = std::static_pointer_cast<PrivacyPolicy>(weak.lock());
        if (!self) return;
        if (!r.ok) {
            rt::log("[errorPrivacyEUzone]:" + describe(request, r));
            return;
        }
        if (auto* sv = services(); sv && sv->files) {
            auto agreed = ptx::readPrivate(*sv->files, filePath("agree.ptx"));
            double n = agreed ? parseNumber(*agreed).value_or(0) : 0;
            // A stored non-zero number, such as the "1" from saveAgree, keeps the bar away; a
            // missing or unreadable file counts as 0. DEBUG shows the bar regardless.
            if (n != 0 && !std::isnan(n) && self->DEBUG == 0) return;
        }
        // With exceptions off, a malformed body yields a discarded value instead of a throw.
        auto json = nlohmann::json::parse(r.body, nullptr, false);
        if (json.is_discarded() || !json.is_object()) return;
        // A missing key or a value that is not a string gives an empty text, since get would throw
        // on the wrong type.
        auto text = [&](const char* key) {
            auto it = json.find(key);
            return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        auto ans = json.find("ans");
        // Only a JSON true counts; 1 or "true" does not show the bar.
        bool show = ans != json.end() && ans->is_boolean() && ans->get<bool>();
        if (!show && self->DEBUG == 0) return;
        auto root = weakRoot.lock();
        if (self->show_EUbar && root)
            self->_bar->show(root.get(), self->_barHeight, text("text_msg"), text("learn_more_msg"),
                             text("learn_more_link"),
                             text("okay_button_msg").empty() ? "Okay" : text("okay_button_msg"));
    });
}

void PrivacyPolicy::hideBar() {
    // Also stops a reply still on its way, which tests this flag before showing the bar.
    show_EUbar = false;
    if (_bar && _bar->parent()) _bar->parent()->removeChild(_bar.get());
}

void PrivacyPolicy::saveAgree() {
    if (auto* s = services(); s && s->files)
        if (!ptx::writePrivate(*s->files, filePath("agree.ptx"), "1"))
            rt::log("[PrivacyPolicy] could not save agree.ptx");
}
