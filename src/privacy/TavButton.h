/*
 * Combines two elements into one that takes presses and commands through TavEf, with part() giving
 * access to each half by name.
 */
#pragma once
// A popup button: a background picture and a label on top.
#include <memory>

#include "privacy/TavEf.h"
#include "privacy/TavPicture.h"
#include "privacy/TavText.h"

class TavButton : public TavEf {
public:
    static constexpr int DFL_SIZE = 36;

    TavButton();

    std::shared_ptr<TavPicture> bg;
    std::shared_ptr<TavText> txt;
    // Extra height of the label box over the text size; call layoutLabel() after changing it
    // directly.
    int adt = 10;

    void setDefaultSetting();
    void setTextSize(int size);
    void layoutLabel();

    void dispose() override;
    bool setProperty(const std::string& name, const GlobalValue& value) override;
    [[nodiscard]] std::optional<GlobalValue> getProperty(const std::string& name) override;
    [[nodiscard]] rt::DisplayObject* part(const std::string& name) override;
    [[nodiscard]] std::string typeName() const override { return "TavButton"; }

private:
    int _size = DFL_SIZE;
};
