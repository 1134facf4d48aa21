#pragma once
// The consent controller: typed global values and the consent flow that hands back to the game.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "privacy/GlobalValue.h"
#include "runtime/DisplayObjectContainer.h"

class PrivacyPolicy {
public:
    static PrivacyPolicy& INS();

    // Called when the popup description arrives from the consent server.
    std::function<void()> severStringLoaded;
    // Called each time the consent flow hands control back to the game.
    std::function<void()> allFormsClosedFun;
    bool btnConfigMagnetCorner = false;
    double popupSize = 1;
    double btnConfigSize = 1;
    int btnConfigBorder = 0;
    bool show_EUbar = true;

    void init(const std::shared_ptr<rt::DisplayObjectContainer>& container, int width, int height);
    [[nodiscard]] GlobalValue getGlobalValue(const std::string& name) const;
    void setGlobalValue(const std::string& name, const GlobalValue& value);
    void makeCallbackToServer(bool checkCallBackVar = true);

    // Tests start from a fresh controller.
    static void resetForTests();

private:
    PrivacyPolicy() = default;
    void loadDefaultGlobVar();
    std::map<std::string, GlobalValue> _globalValues;
    std::weak_ptr<rt::DisplayObjectContainer> _container;
};
