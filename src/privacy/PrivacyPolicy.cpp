#include "privacy/PrivacyPolicy.h"

#include <sstream>

#include "runtime/Log.h"

std::string globalValueText(const GlobalValue& v) {
    struct {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            std::ostringstream s;
            s << d;
            return s.str();
        }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return s; }
    } visit;
    return std::visit(visit, v);
}

namespace {
std::unique_ptr<PrivacyPolicy>& slot() {
    static std::unique_ptr<PrivacyPolicy> ins;
    return ins;
}
}  // namespace

PrivacyPolicy& PrivacyPolicy::INS() {
    auto& s = slot();
    if (!s) s.reset(new PrivacyPolicy());
    return *s;
}

void PrivacyPolicy::resetForTests() { slot().reset(); }

void PrivacyPolicy::init(const std::shared_ptr<rt::DisplayObjectContainer>& container, int, int) {
    _container = container;
    // No consent server yet: the offline defaults settle the flow at once.
    loadDefaultGlobVar();
}

void PrivacyPolicy::loadDefaultGlobVar() {
    rt::log("[PrivacyPolicy] loadDefaultGlobVar()");
    _globalValues["int_callback"] = std::int32_t{0};
    _globalValues["int_iba"] = std::int32_t{1};
    _globalValues["int_age"] = std::monostate{};
    _globalValues["str_country"] = std::monostate{};
    _globalValues["int_agree"] = std::monostate{};
    _globalValues["int_coppa"] = std::int32_t{0};
    _globalValues["int_coppa_eu"] = std::int32_t{0};
    _globalValues["int_parental_check"] = std::int32_t{0};
    if (allFormsClosedFun) allFormsClosedFun();
}

GlobalValue PrivacyPolicy::getGlobalValue(const std::string& name) const {
    auto it = _globalValues.find(name);
    return it == _globalValues.end() ? GlobalValue{} : it->second;
}

void PrivacyPolicy::setGlobalValue(const std::string& name, const GlobalValue& value) { _globalValues[name] = value; }

void PrivacyPolicy::makeCallbackToServer(bool checkCallBackVar) {
    auto cb = getGlobalValue("int_callback");
    if (checkCallBackVar && !(std::holds_alternative<std::int32_t>(cb) && std::get<std::int32_t>(cb) == 1)) return;
    // Reporting to the consent server comes with the consent client.
}
