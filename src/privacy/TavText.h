/*
 * Joins a text field with a button that is laid over the link when the text has one. The base
 * format and the link's format are kept apart, so restyling the text can repaint both.
 */
#pragma once
// A popup text, with at most one pressable link.
#include <memory>
#include <string>

#include "privacy/TavEf.h"
#include "runtime/TextField.h"

// Declaring the name is enough for the pointer below; the source file includes the full type where
// it uses it.
class TavButton;

class TavText : public TavEf {
public:
    static constexpr double DEFAULT_SIZE = 30;
    static constexpr std::uint32_t DEFAULT_COLOR = 0x5A3C2E;

    TavText();
    ~TavText() override;

    std::shared_ptr<rt::TextField> tf;
    // Null until a text with a link and a press action has been set.
    std::shared_ptr<TavButton> btn;

    void setText(const std::string& text);
    void setTextSize(int size);
    void setColor(std::uint32_t rgb);
    void setFont(const std::string& font);
    void setAlign(const std::string& align);
    [[nodiscard]] const rt::TextFormat& format() const { return _format; }
    // The link's text range in the shown text (UTF-16), when the text has a link.
    [[nodiscard]] std::optional<std::pair<int, int>> linkRange() const { return _link; }

    void dispose() override;
    bool setProperty(const std::string& name, const GlobalValue& value) override;
    [[nodiscard]] std::optional<GlobalValue> getProperty(const std::string& name) override;
    [[nodiscard]] rt::DisplayObject* part(const std::string& name) override;
    [[nodiscard]] std::string typeName() const override { return "TavText"; }

private:
    void applyFormat();
    void placeLinkButton();

    rt::TextFormat _format;
    std::string _raw;
    // Start and exclusive end.
    std::optional<std::pair<int, int>> _link;
    // Holds just the settings the tag gives; the others stay unset.
    rt::TextFormat _linkFormat;
    // Empty when the link has no action, and then no button is made for it.
    std::string _linkPress;
};
