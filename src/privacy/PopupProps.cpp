/*
 * Turns a dotted path such as "bg.x" into a walk down the display tree followed by one read or
 * write at the last name. setPath and getPath split the path, move along it with step, and hand
 * the final name to setOn or getOn. Those ask the object's own PopupProps first and fall back to
 * the display properties, so an object can override a name such as "width". Nothing is cached
 * between calls: a path is resolved afresh against the tree as it stands.
 */
#include "privacy/PopupProps.h"

#include <cmath>
#include <vector>

#include "runtime/MovieClip.h"
#include "runtime/TextField.h"

namespace popupprops {
namespace {

// Cuts at every dot and keeps empty pieces, so the result has at least one entry even for an empty
// path. The callers rely on that when they take names.back(). "bg.defPic.x" gives "bg", "defPic",
// "x".
std::vector<std::string> splitPath(std::string_view path) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (true) {
        auto dot = path.find('.', at);
        names.emplace_back(path.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at));
        if (dot == std::string_view::npos) break;
        at = dot + 1;
    }
    return names;
}

// One step down a path: a declared part first, else a child of that name.
rt::DisplayObject* step(rt::DisplayObject& obj, const std::string& name) {
    // A declared part wins over a child of the same name; the children are searched when the
    // object declares no such part.
    if (auto* props = dynamic_cast<PopupProps*>(&obj))
        if (auto* p = props->part(name)) return p;
    if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(&obj))
        if (auto child = container->getChildByName(name)) return child.get();
    return nullptr;
}

bool setOn(rt::DisplayObject& obj, const std::string& name, const GlobalValue& value) {
    // A false from setProperty means the object does not know the name, and the display properties
    // get their turn.
    if (auto* props = dynamic_cast<PopupProps*>(&obj))
        if (props->setProperty(name, value)) return true;
    return setDisplayProperty(obj, name, value);
}

std::optional<GlobalValue> getOn(rt::DisplayObject& obj, const std::string& name) {
    if (auto* props = dynamic_cast<PopupProps*>(&obj))
        if (auto v = props->getProperty(name)) return v;
    if (auto v = getDisplayProperty(obj, name)) return v;
    // A part read as a value is the part's name: paths compare parts, never hand them out.
    if (auto* p = step(obj, name)) return someValue(p->name());
    return std::nullopt;
}

}  // namespace

double asNumber(const GlobalValue& v) { return toNumber(v); }

std::string asText(const GlobalValue& v) { return globalValueText(v); }

bool asBool(const GlobalValue& v) { return toBool(v); }

bool setDisplayProperty(rt::DisplayObject& obj, const std::string& name, const GlobalValue& value) {
    // Returns true even when the value is not a number: the result says that the property exists,
    // not that it changed.
    auto number = [&](auto set) {
        double d = asNumber(value);
        // A value that is no number leaves the object where it was.
        if (!std::isnan(d)) set(d);
        return true;
    };
    if (name == "x") return number([&](double d) { obj.setX(d); });
    if (name == "y") return number([&](double d) { obj.setY(d); });
    if (name == "width") return number([&](double d) { obj.setWidth(d); });
    if (name == "height") return number([&](double d) { obj.setHeight(d); });
    if (name == "scaleX") return number([&](double d) { obj.setScaleX(d); });
    if (name == "scaleY") return number([&](double d) { obj.setScaleY(d); });
    if (name == "alpha") return number([&](double d) { obj.setAlpha(d); });
    if (name == "rotation") return number([&](double d) { obj.setRotation(d); });
    if (name == "visible") {
        obj.setVisible(asBool(value));
        return true;
    }
    if (auto* tf = dynamic_cast<rt::TextField*>(&obj)) {
        if (name == "text") {
            tf->setText(asText(value));
            return true;
        }
        if (name == "textColor") {
            return number([&](double d) {
                // This format carries nothing but a colour and is applied to the text already in
                // the field. The default format is changed as well, so that text set later gets
                // the same colour. The mask keeps 24 bits: -1 becomes 0xFFFFFF.
                rt::TextFormat f;
                f.color = static_cast<std::uint32_t>(toInt32(d)) & 0xFFFFFF;
                tf->setTextFormat(f);
                auto def = tf->defaultTextFormat();
                def.color = f.color;
                tf->setDefaultTextFormat(def);
            });
        }
    }
    return false;
}

std::optional<GlobalValue> getDisplayProperty(rt::DisplayObject& obj, const std::string& name) {
    if (name == "x") return someValue(obj.x());
    if (name == "y") return someValue(obj.y());
    if (name == "width") return someValue(obj.width());
    if (name == "height") return someValue(obj.height());
    if (name == "scaleX") return someValue(obj.scaleX());
    if (name == "scaleY") return someValue(obj.scaleY());
    if (name == "alpha") return someValue(obj.alpha());
    if (name == "rotation") return someValue(obj.rotation());
    if (name == "visible") return someValue(obj.visible());
    if (name == "name") return someValue(obj.name());
    if (auto* tf = dynamic_cast<rt::TextField*>(&obj)) {
        if (name == "text") return someValue(tf->text());
        // Read from the default format, which the setter keeps in step with the visible text; a
        // format without a colour reads as 0.
        if (name == "textColor") return someValue(static_cast<double>(tf->defaultTextFormat().color.value_or(0)));
    }
    // The frame numbers have no counterpart in setDisplayProperty. Frames are moved through
    // "frameS" and "frameP" in setPath.
    if (auto* clip = dynamic_cast<rt::MovieClip*>(&obj)) {
        if (name == "currentFrame") return someValue(static_cast<std::int32_t>(clip->currentFrame()));
        if (name == "totalFrames") return someValue(static_cast<std::int32_t>(clip->totalFrames()));
    }
    return std::nullopt;
}

bool setPath(rt::DisplayObject& target, std::string_view path, const GlobalValue& value) {
    auto names = splitPath(path);
    rt::DisplayObject* obj = &target;
    // Stops one name short of the end, leaving obj at the owner of the last name. A path of one
    // name skips the loop, so the target itself need not be a clip.
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        obj = step(*obj, names[i]);
        // Only clips may be passed through when setting.
        if (!obj || !dynamic_cast<rt::MovieClip*>(obj)) return false;
    }
    const std::string& last = names.back();
    // These two names move the playhead instead of storing a value: "frameS" stops at the frame,
    // "frameP" plays from it. They need a name before them, so on the target itself they are
    // ordinary property names.
    if (names.size() > 1 && (last == "frameS" || last == "frameP")) {
        auto* clip = dynamic_cast<rt::MovieClip*>(obj);
        if (clip && clip->totalFrames() >= 1) {
            bool play = last == "frameP";
            // Numbers and numeric text select a frame by number, and whatever else is left is used
            // as a label. "bg.frameP" with the text "3" plays bg from frame 3; with "open" it
            // plays from the label "open".
            std::optional<double> n;
            if (std::holds_alternative<std::int32_t>(value) || std::holds_alternative<double>(value))
                n = toNumber(value);
            else if (auto* s = std::get_if<std::string>(&value))
                n = parseNumber(*s);
            if (n && !std::isnan(*n)) {
                int frame = toInt32(*n);
                play ? clip->gotoAndPlay(frame) : clip->gotoAndStop(frame);
            } else {
                const std::string label = asText(value);
                play ? clip->gotoAndPlay(label) : clip->gotoAndStop(label);
            }
            return true;
        }
    }
    return setOn(*obj, last, value);
}

std::optional<GlobalValue> getPath(rt::DisplayObject& target, std::string_view path) {
    auto names = splitPath(path);
    rt::DisplayObject* obj = &target;
    // Unlike setPath, reading may pass through objects that are not clips.
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        obj = step(*obj, names[i]);
        if (!obj) return std::nullopt;
    }
    return getOn(*obj, names.back());
}

}  // namespace popupprops
