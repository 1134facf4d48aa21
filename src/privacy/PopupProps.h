#pragma once
// Named properties that popup descriptions set and command lists read, and the dotted paths
// that reach them. A path only ever goes down: into an object's declared parts and its
// children, never to a parent, the stage or anything else.
#include <optional>
#include <string>
#include <string_view>

#include "privacy/GlobalValue.h"
#include "runtime/DisplayObject.h"

// Implemented by the interpreter, the popup container and every element.
class PopupProps {
public:
    virtual ~PopupProps() = default;
    // False when the object has no property of that name (the display properties are
    // handled by the path layer when this returns false).
    virtual bool setProperty(const std::string& /*name*/, const GlobalValue& /*value*/) { return false; }
    [[nodiscard]] virtual std::optional<GlobalValue> getProperty(const std::string& /*name*/) { return std::nullopt; }
    // A named part for paths such as "bg.defPic"; null when there is none.
    [[nodiscard]] virtual rt::DisplayObject* part(const std::string& /*name*/) { return nullptr; }
};

namespace popupprops {

// Sets a property path on a target (see the grammar of descriptions); false on a failure.
bool setPath(rt::DisplayObject& target, std::string_view path, const GlobalValue& value);
// Reads a property path, through any objects; none when the path breaks.
[[nodiscard]] std::optional<GlobalValue> getPath(rt::DisplayObject& target, std::string_view path);

// The display properties every object offers: x, y, width, height, scaleX, scaleY, alpha,
// visible, rotation (and text, textColor on text fields; currentFrame on clips).
bool setDisplayProperty(rt::DisplayObject& obj, const std::string& name, const GlobalValue& value);
[[nodiscard]] std::optional<GlobalValue> getDisplayProperty(rt::DisplayObject& obj, const std::string& name);

// Conversions of a description's text (or a command's value) to a property's type.
[[nodiscard]] double asNumber(const GlobalValue& v);  // NaN when it is no number
[[nodiscard]] std::string asText(const GlobalValue& v);
[[nodiscard]] bool asBool(const GlobalValue& v);

}  // namespace popupprops
