/*
 * Runs the start-up sequence that ends with CONSENT_ACQUIRE. init() subscribes to the AdId probe
 * and starts it; receivedAdId() keeps the identifier and arms a frame listener; initRoot() then
 * configures and starts PrivacyPolicy. hndFormsClosed() settles the outcome, either when the forms
 * close or directly when an agreement is already on record. The gate lives in a per-run slot, and
 * leave() takes it off the probe and its own frames.
 */
#include "privacy/BootUp.h"

#include <stdexcept>

#include "privacy/AdId.h"
#include "privacy/BtnConfig.h"
#include "privacy/PrivacyPolicy.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Context.h"
#include "runtime/Log.h"

namespace {
// The gate of this run. It leaves the probe and its own frame listener when the run ends, so
// that a gate kept on a stage past its run answers nothing there.
struct GateSlot {
    std::shared_ptr<BootUp> ins;
    ~GateSlot() {
        if (ins) ins->leave();
    }
};
std::shared_ptr<BootUp>& slot() { return rt::contextual<GateSlot>().ins; }

// An empty, boolean or text value counts as zero, so a flag that was never set reads as off.
bool nonZeroInt(const GlobalValue& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i != 0;
    if (auto* d = std::get_if<double>(&v)) return *d != 0;
    return false;
}

bool isOne(const GlobalValue& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i == 1;
    if (auto* d = std::get_if<double>(&v)) return *d == 1;
    return false;
}
}  // namespace

BootUp::BootUp(const Token* token) {
    if (!token) throw std::logic_error("Instantiate with init() first");
}

BootUp::~BootUp() { leave(); }

std::shared_ptr<BootUp> BootUp::init() {
    // The probe's dispatcher is made first so that it outlives the gate at exit.
    (void)AdId::hasEventListener(AdId::IDFA_RECEIVED);
    auto& s = slot();
    if (!s) {
        static const Token token;
        s = std::make_shared<BootUp>(&token);
        // Subscribe first: a platform without an identifier answers during init itself.
        AdId::addEventListener(AdId::IDFA_RECEIVED, s.get(), &BootUp::receivedAdId);
        // This may call receivedAdId() before it returns; the slot already holds the gate by then.
        AdId::init();
    }
    return s;
}

BootUp& BootUp::instance() {
    if (!slot()) throw std::logic_error("Call init method first");
    return *slot();
}

bool BootUp::initialised() { return slot() != nullptr; }

// May run twice, from the end of the run and again from the destructor. _waitingForId makes sure
// the probe's dispatcher is touched only while the subscription still exists.
void BootUp::leave() {
    if (_waitingForId) AdId::removeEventListener(AdId::IDFA_RECEIVED, this, &BootUp::receivedAdId);
    _waitingForId = false;
    removeListenersOf(this);
}

void BootUp::receivedAdId(rt::Event&) {
    // The probe answers once.
    AdId::removeEventListener(AdId::IDFA_RECEIVED, this, &BootUp::receivedAdId);
    _waitingForId = false;
    auto& probe = AdId::instance();
    rt::log("advertiserId: " + probe.id().value_or("null"));
    rt::log(std::string("trackingEnabled: ") + (probe.trackingEnabled() ? "true" : "false"));
    _advertiserId = probe.id();
    // The consent controller starts on a frame, not inside the probe's dispatch: that dispatch can
    // happen within init(), before the caller has received the gate and could give it a parent,
    // which initRoot() hands to the controller.
    addEventListener(rt::Event::ENTER_FRAME, this, &BootUp::initRoot);
}

void BootUp::initRoot(rt::Event&) {
    rt::log("initRoot");
    removeEventListener(rt::Event::ENTER_FRAME, this, &BootUp::initRoot);
    auto& consent = PrivacyPolicy::INS();
    // Both handlers are in place before consent.init(), so a notification raised during that call
    // already finds them.
    consent.severStringLoaded = [this] { hndSeverStringLoaded(); };
    consent.allFormsClosedFun = [this] { hndFormsClosed(); };
    consent.btnConfigMagnetCorner = true;
    // CtrlEU::screenSizeStretch() reads this factor when a description is parsed, so it has to be
    // set before then.
    consent.popupSize = 1.19;
    consent.btnConfigSize = 0.6;
    consent.btnConfigBorder = 8;
    auto host = parentShared();
    consent.init(host, STAGE_WIDTH, STAGE_HEIGHT);
    consent.show_EUbar = false;
    auto agree = consent.getGlobalValue("int_agree");
    rt::log("\t\t\t[int_agree]:" + globalValueText(agree));
    // An answer from an earlier run means no form will close, so the settlement is started here.
    if (hasValue(agree)) hndFormsClosed();
    logConsentDump();
}

void BootUp::hndSeverStringLoaded() {
    rt::log(" -------[SEVER_STRING_LOADED]:!!!!");
    if (auto* host = parent())
        if (auto panel = host->getChildByName("bar_content")) panel->setVisible(false);
}

// Can run again whenever the forms close later; the values are then read anew and CONSENT_ACQUIRE
// is dispatched again.
void BootUp::hndFormsClosed() {
    // True for the first settlement only, so the panel is brought back once.
    if (_bootStarted) {
        if (auto* host = parent()) {
            if (auto panel = std::dynamic_pointer_cast<rt::MovieClip>(host->getChildByName("bar_content"))) {
                panel->setVisible(true);
                panel->gotoAndStop(1);
            }
        }
        _bootStarted = false;
    }
    auto& consent = PrivacyPolicy::INS();
    rt::log("checking value of iba before check : " + globalValueText(consent.getGlobalValue("int_iba")));
    if (AdId::instance().trackingEnabled()) {
        rt::log("force int_iba to 0 values because trackingEnable is false in BootUp");
        consent.setGlobalValue("int_iba", std::int32_t{0});
    }
    // Read after the override above: with the flag set, an int_iba of 1 has become 0 and _isIBA
    // ends up false. The report below then sends the same value.
    _isIBA = isOne(consent.getGlobalValue("int_iba"));
    consent.makeCallbackToServer();
    rt::Event acquired(CONSENT_ACQUIRE);
    dispatchEvent(acquired);
    // Set after the dispatch, so during the first CONSENT_ACQUIRE a listener still reads isInit()
    // as false.
    _isInit = true;
    rt::log(" +++[CONSENT_ACQUIRE]:!!!!");
    logConsentDump();
}

void BootUp::logConsentDump() const {
    auto& consent = PrivacyPolicy::INS();
    rt::log(std::string(54, '='));
    for (const char* name : {"int_iba", "int_age", "str_country", "int_agree", "int_coppa", "int_coppa_eu",
                             "int_parental_check", "int_callback", "int_btn_consent", "str_content_rating"})
        rt::log(std::string(name) + ": " + globalValueText(consent.getGlobalValue(name)));
}

bool BootUp::isCoppa() const { return nonZeroInt(PrivacyPolicy::INS().getGlobalValue("int_coppa")); }

bool BootUp::isCoppaEU() const { return nonZeroInt(PrivacyPolicy::INS().getGlobalValue("int_coppa_eu")); }

std::string BootUp::getContentRating() const {
    auto v = PrivacyPolicy::INS().getGlobalValue("str_content_rating");
    // Gives an empty string while no rating is set or the value is not text.
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return "";
}

void BootUp::addConfigBtn(rt::MovieClip& container) { container.addChild(std::make_shared<BtnConfig>()); }
