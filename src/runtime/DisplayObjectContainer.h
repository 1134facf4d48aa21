#pragma once
// A display object with ordered children (index 0 is drawn first, at the back).
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/DisplayObject.h"

namespace rt {

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

class DisplayObjectContainer : public InteractiveObject {
public:
    ~DisplayObjectContainer() override;

    // Adding a child that has a parent first takes it off that parent.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);  // index clamped to 0..numChildren
    // Returns null when child is not a child of this container.
    DisplayObjectPtr removeChild(const DisplayObject* child);
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child) { return removeChild(child.get()); }
    DisplayObjectPtr removeChildAt(int index);  // null when out of range
    void removeChildren();

    [[nodiscard]] int numChildren() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] DisplayObjectPtr getChildAt(int index) const;                  // null when out of range
    [[nodiscard]] DisplayObjectPtr getChildByName(std::string_view name) const;  // first match
    [[nodiscard]] int getChildIndex(const DisplayObject* child) const;           // -1 when absent
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    [[nodiscard]] bool contains(const DisplayObject* obj) const;  // self or a descendant
    [[nodiscard]] const std::vector<DisplayObjectPtr>& children() const { return children_; }

    // Typed lookup: getChild<TextField>("label").
    template <class T>
    [[nodiscard]] std::shared_ptr<T> getChild(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }

    [[nodiscard]] bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    [[nodiscard]] std::string typeName() const override { return "DisplayObjectContainer"; }
    [[nodiscard]] DisplayObjectContainer* asContainer() override { return this; }
    [[nodiscard]] const DisplayObjectContainer* asContainer() const override { return this; }

private:
    void setStageInternal(Stage* s) override;
    // A child's clips join or leave this subtree (n may be negative).
    void countClips(const DisplayObject& child, int sign);
    // The order of clips on the stage may have changed.
    void clipOrderChanged();
    std::vector<DisplayObjectPtr> children_;
    bool mouseChildren_ = true;
};

}  // namespace rt
