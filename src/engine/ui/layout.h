#pragma once

#include "engine/ui/ui_rect.h"

// Layout runs after each frame's after-update, over every active canvas: first all widths, then all heights, so that a
// height may depend on a width. Nothing has to be marked as changed.

namespace dv::engine {

/// The room that something asks for along one axis. A negative value means that it has no opinion.
struct LayoutSizes {
    float min = -1;
    float preferred = -1;
    /// Its share of the room that is left once everything has its preferred size.
    float flexible = -1;
};

/// Implemented by components that have a say in the size of their object.
class LayoutSource {
public:
    /// Asked often, in every frame.
    virtual LayoutSizes layoutSizes(Axis axis) = 0;
    /// Of an object's sources, the highest priority with an opinion decides; among equals, the largest value.
    virtual int layoutPriority() const { return 0; }

protected:
    ~LayoutSource() = default;
};

/// Implemented by components that size or place their own rectangle or those of their children.
class LayoutController {
public:
    /// Called in every frame, parents before children.
    virtual void arrange(Axis axis) = 0;
    /// On one object, those that size it run before those that arrange its children.
    virtual bool sizesItself() const { return false; }
    /// The next `arrange` must do its work even if nothing seems to have changed.
    virtual void forgetArrangement() {}

protected:
    ~LayoutController() = default;
};

/// What the object's enabled sources ask for together. No value is negative, and preferred is at least the minimum.
LayoutSizes layoutSizesOf(const UiRect& rect, Axis axis);

/// What each frame does: lays out the rectangle and all that is active below it, where anything has changed.
void updateLayout(UiRect& rect);
/// Lays out the rectangle and everything below it now, and afresh.
void rebuildLayout(UiRect& rect);
/// Makes this frame's layout put the rectangle and its children back, even if they were only moved or resized by hand.
void markLayoutForRebuild(UiRect& rect);

/// Overrides what its object asks for in a layout, or keeps the object out of it.
class LayoutElement final : public UiComponent, public LayoutSource {
public:
    static void describe(TypeBuilder<LayoutElement>& type);

    bool isIgnored() const { return _ignored; }
    void setIgnored(bool ignored) { _ignored = ignored; }
    /// A negative value gives the opinion up.
    void setMin(Axis axis, float size) { _min[axis] = size; }
    void setPreferred(Axis axis, float size) { _preferred[axis] = size; }
    void setFlexible(Axis axis, float share) { _flexible[axis] = share; }

    LayoutSizes layoutSizes(Axis axis) override { return {_min[axis], _preferred[axis], _flexible[axis]}; }
    int layoutPriority() const override { return 1; }

protected:
    void onWake() override { uiRect(); }

private:
    Vector2 _min{-1, -1};
    Vector2 _preferred{-1, -1};
    Vector2 _flexible{-1, -1};
    bool _ignored = false;
};

enum class SizeFit { Unchanged, Min, Preferred };

/// Gives its rectangle the size that its object asks for: a label grows with its text, a list with its rows.
class SizeFitter final : public UiComponent, public LayoutController {
public:
    static void describe(TypeBuilder<SizeFitter>& type);

    void setFit(Axis axis, SizeFit fit) { (axis == AXIS_X ? _width : _height) = fit; }

    void arrange(Axis axis) override;
    bool sizesItself() const override { return true; }

private:
    SizeFit _width = SizeFit::Unchanged;
    SizeFit _height = SizeFit::Unchanged;
};

} // namespace dv::engine
