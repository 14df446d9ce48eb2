#pragma once

#include "core/reactive/tracker.h"
#include "engine/ui/ui_rect.h"

#include <any>

namespace dv::kit {

/// One item of a `DynamicLayout`: an immutable description that can make its own view. The usual kinds are in
/// wrapped_item.h.
class IDynamicLayoutEntry {
public:
    using Ref = std::shared_ptr<const IDynamicLayoutEntry>;

    virtual ~IDynamicLayoutEntry() = default;

    /// Makes the view, if it has one. `tracker` is disposed when the view goes.
    virtual Handle<UiRect> InstantiateVisual(UiRect& parent, const ITracker& tracker) const = 0;
    virtual void DestroyVisual(Handle<UiRect> /*view*/) const {}

    virtual Anchors anchors() const = 0;
    virtual Vector2 rectSize() const = 0;
    /// Whether its view is stretched over the whole width or height.
    bool extendsAlong(Axis axis) const;

    /// The payload, for filters and comparers.
    virtual const std::any& valueUntyped() const = 0;
    /// The payload if it is an `A`, else null.
    template <class A>
    const A* valueAs() const {
        return std::any_cast<A>(&valueUntyped());
    }

    /// A layout holds only one of the entries that are equal and have the same hash.
    virtual bool equals(const IDynamicLayoutEntry& other) const = 0;
    virtual std::size_t hash() const = 0;
};

/// What a layout knows about one of its entries.
struct DynamicLayoutEntry {
    struct Visible {
        /// Empty for an entry that has no view to show.
        Handle<UiRect> view;
        IDisposableTracker tracker;
    };

    /// Some while the entry is in the window.
    Option<Visible> maybeVisible;
    /// From the content's top left corner, with y growing downwards.
    Rect rect;
};

/// An entry with its record. Records are shared, so that a group's header can follow them from frame to frame.
using DynamicLayoutItem = std::pair<IDynamicLayoutEntry::Ref, std::shared_ptr<DynamicLayoutEntry>>;

/// An empty place in a layout. Spacers of one size are equal, yet a layout keeps every one of them.
class DynamicLayoutSpacing final : public IDynamicLayoutEntry {
public:
    explicit DynamicLayoutSpacing(Vector2 size) : _size(size) {}

    Handle<UiRect> InstantiateVisual(UiRect&, const ITracker&) const override { return {}; }
    Anchors anchors() const override { return {}; }
    Vector2 rectSize() const override { return *valueAs<Vector2>(); }
    const std::any& valueUntyped() const override { return _size; }
    bool equals(const IDynamicLayoutEntry& other) const override;
    std::size_t hash() const override { return std::hash<const void*>()(this); }

private:
    std::any _size;
};

} // namespace dv::kit
