#pragma once
// Base of everything on the display list: transform, visibility, bounds and hit tests.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/EventDispatcher.h"
#include "runtime/Filters.h"
#include "runtime/Geometry.h"

namespace rt {

class DisplayObjectContainer;
class InteractiveObject;
class Stage;

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    // Transform, relative to the parent. Rotation is in degrees.
    [[nodiscard]] double x() const { return x_; }
    [[nodiscard]] double y() const { return y_; }
    [[nodiscard]] double scaleX() const { return scaleX_; }
    [[nodiscard]] double scaleY() const { return scaleY_; }
    [[nodiscard]] double rotation() const { return rotation_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v) {
        setScaleX(v);
        setScaleY(v);
    }
    void setRotation(double degrees);  // normalised to (-180, 180]

    [[nodiscard]] double alpha() const { return alpha_; }
    void setAlpha(double v);  // clamped to 0..1
    [[nodiscard]] bool visible() const { return visible_; }
    void setVisible(bool v);
    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    [[nodiscard]] DisplayObjectContainer* parent() const { return parent_; }
    [[nodiscard]] std::shared_ptr<DisplayObjectContainer> parentShared() const;
    // The stage when this object is on the display list, else null.
    [[nodiscard]] Stage* stage() const { return stage_; }
    // The root of this object's tree (the stage when on it).
    [[nodiscard]] DisplayObject* root();

    // Local transform (cached behind a dirty flag) and the product up to the stage.
    [[nodiscard]] const Matrix& transform() const;
    void setTransform(const Matrix& m);  // decomposes into x, y, scale, rotation
    [[nodiscard]] Matrix concatenatedMatrix() const;
    // Inverse of transform(), cached behind the same dirty flag; all zero when it has none.
    [[nodiscard]] const Matrix& inverseTransform() const;
    // True when the transform scales to nothing (it has no inverse).
    [[nodiscard]] bool degenerate() const;
    // Inverse of concatenatedMatrix() (stage to local), from the cached inverses: no inversion
    // per pointer event. All zero when some object of the chain is scaled to nothing.
    [[nodiscard]] Matrix concatenatedInverse() const;
    [[nodiscard]] double concatenatedAlpha() const;

    // Bounds of this object and its subtree in the coordinates of `space` (null: stage/global).
    [[nodiscard]] Rect getBounds(const DisplayObject* space) const;
    // Bounds in the parent's coordinates (what width/height measure).
    [[nodiscard]] Rect boundsInParent() const;
    [[nodiscard]] double width() const;
    [[nodiscard]] double height() const;
    // Sets the size in the parent's coordinates: through the scale, except that a text field
    // changes its box instead.
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    [[nodiscard]] Point localToGlobal(Point p) const;
    [[nodiscard]] Point globalToLocal(Point p) const;

    // Stage point test. With shapeFlag the drawn shapes are tested, otherwise the bounding box.
    // Hidden objects answer too (drop areas are often invisible).
    [[nodiscard]] bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
    [[nodiscard]] bool hitTestObject(const DisplayObject& other) const;

    [[nodiscard]] const FilterList& filters() const { return filters_; }
    void setFilters(FilterList f);

    // Names for the display-tree dump: the code class ("Sprite", "Kitn") and the art class
    // this object was built from ("CatMc"), empty when made in code.
    [[nodiscard]] virtual std::string typeName() const { return "DisplayObject"; }
    [[nodiscard]] virtual bool isRuntimeType() const { return true; }
    [[nodiscard]] const std::string& artClass() const { return artClass_; }
    void setArtClass(std::string c) { artClass_ = std::move(c); }

    // Own content (not children) in local coordinates; empty for none.
    [[nodiscard]] virtual Rect contentBounds() const { return {}; }
    // Local point against own content only; shape true tests drawn shapes.
    [[nodiscard]] virtual bool hitTestContent(Point local, bool shape) const;

    // Raised whenever what this object itself draws changes (not its transform): the renderer
    // re-rasterises only when it moves.
    [[nodiscard]] std::uint64_t contentVersion() const { return contentVersion_; }
    // Monotonic id, stable for the object's life; renderer cache key.
    [[nodiscard]] std::uint64_t id() const { return id_; }

    // Cheap type tests for the walks of every tick (no dynamic_cast per object).
    [[nodiscard]] virtual DisplayObjectContainer* asContainer() { return nullptr; }
    [[nodiscard]] virtual const DisplayObjectContainer* asContainer() const { return nullptr; }
    [[nodiscard]] virtual InteractiveObject* asInteractive() { return nullptr; }
    // Clips in this subtree, this object included; kept as children come and go.
    [[nodiscard]] std::uint32_t clipsInSubtree() const { return clipsInSubtree_; }

    bool dispatchEvent(Event& event) override;
    [[nodiscard]] bool willTrigger(const std::string& type) const override;

protected:
    // Subclasses call this when their drawn content changes.
    void contentChanged();
    // Any change that may alter the picture: tells the stage a frame must be recomposed.
    void invalidate();
    void onListenerAdded(const std::string& type) override;
    void onListenerRemoved(const std::string& type) override;

private:
    friend class DisplayObjectContainer;
    friend class Stage;
    void setParentInternal(DisplayObjectContainer* p);
    virtual void setStageInternal(Stage* s);  // containers recurse
    void transformChanged();

protected:
    // Set by MovieClip for itself.
    std::uint32_t clipsInSubtree_ = 0;

private:
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    std::string name_;
    std::string artClass_;
    DisplayObjectContainer* parent_ = nullptr;
    Stage* stage_ = nullptr;
    FilterList filters_;
    mutable Matrix transform_;
    mutable Matrix inverse_;
    mutable bool transformDirty_ = false;
    mutable bool inverseDirty_ = false;
    std::uint64_t contentVersion_ = 1;
    std::uint64_t id_ = 0;
};

// A display object that takes the pointer.
class InteractiveObject : public DisplayObject {
public:
    [[nodiscard]] bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    [[nodiscard]] std::string typeName() const override { return "InteractiveObject"; }
    [[nodiscard]] InteractiveObject* asInteractive() override { return this; }

private:
    bool mouseEnabled_ = true;
};

}  // namespace rt
