/*
 * Keeps the wording, height and stage measures of the bar between calls. A caller shows it with
 * show, may resize it later with setHeight, and can trigger the buttons directly through pressLink
 * and pressOk.
 */
#pragma once
// The cookie-notice strip at the bottom of the screen: message, learn-more link, OK button.
#include <memory>
#include <optional>
#include <string>

#include "runtime/Event.h"
#include "runtime/MovieClip.h"
#include "runtime/TextField.h"

class PrivacyBottomBar : public rt::MovieClip {
public:
    static constexpr std::uint32_t LINK_COLOR = 0xFF9715;
    static constexpr int WIDTH_MARGIN = 0;

    PrivacyBottomBar();
    ~PrivacyBottomBar() override;

    void show(rt::DisplayObject* dsp, int height = 150, const std::string& message = "",
              const std::string& learnMore = "", const std::string& learnMoreLink = "",
              const std::string& btnOkText = "Okay");
    // In the bar's own units, before the stage scale is applied.
    [[nodiscard]] int height() const { return _height; }
    void setHeight(int h);
    // Fits a text into the field: shrinks from size until it fits maxLine lines and the box.
    void writeInArea(const std::shared_ptr<rt::TextField>& tf, const std::string& str, int maxLine, int size);

    [[nodiscard]] const std::string& message() const { return _message; }
    [[nodiscard]] const std::string& learnMore() const { return _learnMore; }
    // Holds nothing until show has run; after that it holds a string, even if an empty one was
    // passed.
    [[nodiscard]] const std::optional<std::string>& learnMoreLink() const { return _learnMoreLink; }
    void pressLink();
    void pressOk();

    [[nodiscard]] std::string typeName() const override { return "PrivacyBottomBar"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void hndLink(rt::TextEvent& e);
    void hndLinkDown(rt::MouseEvent& e);
    void hndOk(rt::MouseEvent& e);
    void alignBottom();
    [[nodiscard]] std::shared_ptr<rt::TextField> okLabel() const;

    int _height = 200;
    std::string _message = "Privacy Policy and Terms of Service. Click on Learn More to know your options.";
    std::string _learnMore = "Learn More";
    std::optional<std::string> _learnMoreLink;
    // Set by show; while it is zero, setHeight skips the alignment to the bottom edge.
    double _stageHeight = 0;
    // Weak, so the bar does not keep the object it was shown for alive; pressLink has to allow for
    // its absence.
    std::weak_ptr<rt::DisplayObject> _container;
};
