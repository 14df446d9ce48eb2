#pragma once

#include "core/collections/ordered_map.h"
#include "kit/lists/placement_logic.h"

namespace dv::engine {
class ScrollView;
}

namespace dv::kit {

/// A scrolling list that has views only for the entries in sight, however many it holds.
///
///     for (const Toy& toy : toys) {
///         _layout->Add(WrappedItem::A(toy, _toyButton, showToy));
///     }
///
/// The content's pivot must be its top left corner, and each view's pivot its centre. Changes show after the frame's
/// update, or on `UpdateEntries`. Making or disposing a view may itself change the layout.
class DynamicLayout final : public UiComponent, public SizeListener {
    struct SameEntry {
        std::size_t operator()(const IDynamicLayoutEntry::Ref& entry) const { return entry->hash(); }
        bool operator()(const IDynamicLayoutEntry::Ref& a, const IDynamicLayoutEntry::Ref& b) const {
            return a == b || (a->hash() == b->hash() && a->equals(*b));
        }
    };

public:
    using IEntry = IDynamicLayoutEntry;
    using Entry = DynamicLayoutEntry;
    using Spacing = DynamicLayoutSpacing;
    using Filter = std::function<bool(const IEntry&)>;
    /// In the order of adding, where a new entry takes the place of the one that was removed last.
    using Table = OrderedMap<IEntry::Ref, std::shared_ptr<Entry>, SameEntry, SameEntry>;

    /// Four corners in the world.
    struct Outline {
        std::array<Vector3, 4> corners;
        Color color;
    };

    static void describe(TypeBuilder<DynamicLayout>& type);

    /// If an equal entry is there, that one stays in its place and starts afresh. Waking empties the layout.
    void Add(IEntry::Ref entry);
    void Remove(const IEntry::Ref& entry);
    void Clear();
    const Table& Entries() const { return _entries; }

    void SetDirty() { _isDirty = true; }
    /// Places the entries, and makes and drops their views, now.
    void UpdateEntries();

    /// The scroll position, from 1 at the top to 0, that centres the first entry that passes. With the flag, an entry
    /// that lies wholly on the first screen gives the top.
    Option<float> FindNormalizedVerticalPosition(const Filter& filter, bool considerRectFullyVisibleIfItsTopIsVisible);
    float FindNormalizedVerticalPosition(const Rect& rect, bool considerRectFullyVisibleIfItsTopIsVisible);
    /// From 0 at the left to 1.
    Option<float> FindNormalizedHorizontalPosition(const Filter& filter);

    float spacingX() const { return _spacingX; }
    float spacingY() const { return _spacingY; }
    void setSpacingX(float spacing);
    void setSpacingY(float spacing);
    float paddingLeft() const { return _paddingLeft; }
    float paddingRight() const { return _paddingRight; }
    float paddingTop() const { return _paddingTop; }
    float paddingBottom() const { return _paddingBottom; }

    const Handle<ScrollView>& scrollView() const { return _scrollView; }
    Vector2 normalizedPosition() const;
    /// Owns the views, and ends with the layout's object.
    ITracker tracker();

    // For whoever lays a list out.

    /// The content's width, and each entry's rectangle.
    std::string editor_preview() const;
    /// The viewport in blue, the content in magenta, and each entry in green if it is shown and in red if not.
    std::vector<Outline> editor_outlines() const;

    void onSizeChanged() override { SetDirty(); }
    void onFieldsChanged() override { SetDirty(); }

    /// When set, says whether the first entry comes before the second. Those that tie keep the table's order.
    std::function<bool(const IEntry&, const IEntry&)> maybeSorting;

private:
    void onWake() override;
    void onAfterUpdate() override { updateIfDirty(); }

    void updateIfDirty();
    PlacementSpace placementSpace() const;
    Option<Rect> findRect(const Filter& filter);
    bool holds(const DynamicLayoutItem& item) const;
    void makeView(const DynamicLayoutItem& item);
    void dropView(Entry& record);

    Handle<ScrollView> _scrollView;
    Owned<IPlacementLogic> _placementLogic = makeOwned<SimplePlacement>();
    float _spacingX = 0;
    float _spacingY = 0;
    float _paddingLeft = 0;
    float _paddingRight = 0;
    float _paddingTop = 0;
    float _paddingBottom = 0;

    Table _entries;
    Option<ITracker> _tracker;
    bool _isDirty = false;
    std::uint64_t _updateCount = 0;
};

} // namespace dv::kit
