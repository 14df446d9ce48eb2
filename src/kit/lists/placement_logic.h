#pragma once

#include "kit/lists/layout_entry.h"

namespace dv::kit {

/// The room that a layout has for its entries.
struct PlacementSpace {
    /// The axis that the layout scrolls along.
    Axis along = AXIS_Y;
    /// The viewport's size less the paddings.
    Vector2 available;
    Vector2 spacing;
    /// Left and top.
    Vector2 paddingBefore;
    /// Right and bottom.
    Vector2 paddingAfter;

    Axis across() const { return along == AXIS_X ? AXIS_Y : AXIS_X; }
};

/// Decides where the entries of a `DynamicLayout` go.
class IPlacementLogic : public Object {
public:
    /// Writes the rectangle of each item that it places and appends that item to `placed`; only those get views.
    /// Gives the content's length along the scroll axis, with the paddings.
    virtual float Place(const PlacementSpace& space, std::span<const DynamicLayoutItem> items,
                        std::vector<const DynamicLayoutItem*>& placed) const = 0;
};

/// Fills one line after another, in order. A stretched entry has a line to itself.
class SimplePlacement final : public IPlacementLogic {
public:
    float Place(const PlacementSpace& space, std::span<const DynamicLayoutItem> items,
                std::vector<const DynamicLayoutItem*>& placed) const override;
};

/// Rows whose spare width is shared out. It is for vertical scrolling only.
class PackRects final : public IPlacementLogic {
public:
    enum class CenteringType {
        UseEqualSpacingBetweenBeforeAndAfterAllItems,
        UseEqualSpacingBetweenItemsOnly,
        UseActualSpacingXForItemsBetweenButUseEqualSpacingForFirstAndLastItemToEdges,
    };

    static void describe(TypeBuilder<PackRects>& type);

    float Place(const PlacementSpace& space, std::span<const DynamicLayoutItem> items,
                std::vector<const DynamicLayoutItem*>& placed) const override;

private:
    struct Row;
    struct Gaps {
        float before;
        float between;
    };

    std::vector<Row> formRows(const PlacementSpace& space, std::span<const DynamicLayoutItem> items) const;
    Gaps gapsOf(const Row& row, const PlacementSpace& space) const;

    /// Lets an entry go back to the row that it makes grow least.
    bool _changeOrderToBestFitItems = false;
    CenteringType _centeringType = CenteringType::UseEqualSpacingBetweenBeforeAndAfterAllItems;
};

/// Lanes as wide as the narrowest entry. Each entry goes where the lanes that it spans are least filled; one without a
/// proper width is left out.
class Masonry final : public IPlacementLogic {
public:
    float Place(const PlacementSpace& space, std::span<const DynamicLayoutItem> items,
                std::vector<const DynamicLayoutItem*>& placed) const override;
};

} // namespace dv::kit
