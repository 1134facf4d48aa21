/*
 * Assembles a button from a picture and a text, and keeps the label centred from the picture's
 * size and the text size. Popup properties arrive in setProperty(), which handles the label
 * itself, forwards colours to the two parts and leaves the rest to TavEf.
 */
#include "privacy/TavButton.h"

#include <cmath>

TavButton::TavButton() : bg(std::make_shared<TavPicture>()), txt(std::make_shared<TavText>()) {
    bg->setName("bg");
    txt->setName("txt");
    addChild(bg);
    addChild(txt);
    setDefaultSetting();
}

void TavButton::setDefaultSetting() {
    // The picture is set before setTextSize(), because the layout that call triggers reads the
    // bitmap's size.
    bg->setDefPic("BmpBtnHoney");
    txt->setText("Accept");
    txt->setColor(0x000000);
    txt->setAlign("center");
    setTextSize(DFL_SIZE);
}

void TavButton::setTextSize(int size) {
    _size = size;
    txt->setTextSize(size);
    layoutLabel();
}

void TavButton::layoutLabel() {
    const double bw = bg->bmp->width();
    const double bh = bg->bmp->height();
    // With size 36 and adt 10 the box is 46 high. On a 300 by 100 picture it is 270 wide, and y is
    // 3 + (100 - 46 - 10) / 2 = 25.
    const double lh = _size + adt;
    txt->tf->setBoxSize(0.9 * bw, lh);
    txt->setX((bw - txt->tf->boxWidth()) / 2);
    txt->setY(3 + (bh - lh - 10) / 2);
}

void TavButton::dispose() {
    TavEf::dispose();
    bg->dispose();
    txt->dispose();
}

bool TavButton::setProperty(const std::string& name, const GlobalValue& value) {
    using namespace popupprops;
    if (name == "text") {
        txt->setText(asText(value));
        return true;
    }
    if (name == "textSize") {
        double d = asNumber(value);
        // A value that is not a number or is out of range keeps the old size, yet the property
        // still counts as handled.
        if (!std::isnan(d) && d > 0 && d < 1000) setTextSize(toInt32(d));
        return true;
    }
    if (name == "textColor") return txt->setProperty("color", GlobalValue{asText(value)});
    if (name == "color") return bg->setProperty("color", value);
    if (name == "adt") {
        double d = asNumber(value);
        if (!std::isnan(d)) {
            adt = toInt32(d);
            layoutLabel();
        }
        return true;
    }
    return TavEf::setProperty(name, value);
}

std::optional<GlobalValue> TavButton::getProperty(const std::string& name) {
    if (name == "text") return someValue(txt->tf->text());
    if (name == "textSize") return someValue(static_cast<std::int32_t>(_size));
    if (name == "adt") return someValue(static_cast<std::int32_t>(adt));
    return TavEf::getProperty(name);
}

rt::DisplayObject* TavButton::part(const std::string& name) {
    if (name == "bg") return bg.get();
    if (name == "txt") return txt.get();
    return nullptr;
}
