// The order, the cell sizes and the background edge of the character editor's editing screen.

#include "game/character_editor/editing_parts.h"
#include "game/character_editor/item_groups.h"
#include "game/character_editor/window.h"
#include "kit/lists/layout_entry.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>

namespace dv::game {
namespace {

/// An entry of a layout that is only its value.
class ValueEntry final : public kit::IDynamicLayoutEntry {
public:
    explicit ValueEntry(std::any value) : _value(std::move(value)) {}

    Handle<UiRect> InstantiateVisual(UiRect&, const ITracker&) const override { return {}; }
    Anchors anchors() const override { return {}; }
    Vector2 rectSize() const override { return {}; }
    const std::any& valueUntyped() const override { return _value; }
    // Equality is identity, so two entries made from the same value still differ. The constant
    // hash agrees with that, since an entry that equals another is the same object.
    bool equals(const IDynamicLayoutEntry& other) const override { return &other == this; }
    std::size_t hash() const override { return 0; }

private:
    std::any _value;
};

// The sorting index is the one thing that varies between items. The id wraps a null asset handle,
// so a test built on this must not depend on the id.
std::shared_ptr<const ItemButtonData> item(double sortingIndex) {
    return std::make_shared<const ItemButtonData>(
        ItemButtonData{.sortingIndex = sortingIndex, .id = CharacterEditorItemId(Handle<TovoSpineBoolAsset>())});
}

TEST(CharacterEditorLayoutOrderTest, SkinsFarDownTheGridKeepEveryAuthoredOrderAndColoursGoByTheirPlace) {
    // Near 112000 a float steps by 1/128, so that some eighty orders in a row would get one key.
    std::vector<std::shared_ptr<const ValueEntry>> entries;
    // Two hundred orders span more than two such runs of eighty, so a key narrowed to float would
    // leave many entries tied.
    for (int order = 0; order < 200; ++order) {
        entries.push_back(std::make_shared<ValueEntry>(
            std::any(ItemButtonDataPtr(item(CharacterEditorSortingIndex::Skin(order, 40, false))))));
    }
    std::vector<std::shared_ptr<const ValueEntry>> shuffled = entries;
    // The fixed seed gives the same shuffle on each run. The sort below is stable, so tied entries
    // would stay in shuffled order and show up as a mismatch instead of passing by luck.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::ranges::stable_sort(shuffled, [](const auto& a, const auto& b) { return CharacterEditorLayoutOrder(*a, *b); });
    // The vectors hold shared pointers, so this compares which entry stands where, not the values
    // inside.
    EXPECT_EQ(shuffled, entries);

    // The later row is built first, and the comparison is checked both ways round: a comparator
    // that returned true for both would not be a valid strict order for sorting.
    const ValueEntry second(std::any(CharacterEditorColorRowEntry{{.indexInList = 1}}));
    const ValueEntry first(std::any(CharacterEditorColorRowEntry{{.indexInList = 0}}));
    EXPECT_TRUE(CharacterEditorLayoutOrder(first, second));
    EXPECT_FALSE(CharacterEditorLayoutOrder(second, first));
}

TEST(CharacterEditorItemCellSideTest, TheCellsShareTheViewportsWidthLessPaddingsAndSpacing) {
    // Spacing counts between cells only, and one unit is taken off the share: (1000 - 20 - 20 - 3
    // * 10) / 4 = 232.5, less 1 is 231.5. With one column there is no spacing at all, so 1000
    // becomes 999.
    EXPECT_FLOAT_EQ(CharacterEditorItemCellSide(1000, 20, 20, 10, 4), 231.5f);
    EXPECT_FLOAT_EQ(CharacterEditorItemCellSide(1000, 0, 0, 0, 1), 999);
    EXPECT_FLOAT_EQ(CharacterEditorItemCellSide(530, 10, 10, 14, 3), 159.66667f);
}

TEST(CharacterEditorBackgroundTest, TheWallEndsAtTheMarkerBetweenTheScreensEdges) {
    struct Case {
        float marker;
        float expected;
    };
    // The offset runs from -12.8 at the left edge to 0 at the right one. Marker 0 is halfway
    // between -100 and 100, hence -6.4; markers beyond an edge, such as 300 and -300, give the
    // value of that edge.
    for (const auto& [marker, expected] :
         {Case{100, 0}, Case{-100, -12.8f}, Case{0, -6.4f}, Case{300, 0}, Case{-300, -12.8f}}) {
        EXPECT_FLOAT_EQ(CharacterEditorUI::BackgroundRightOffset(marker, -100, 100, 12.8f), expected) << marker;
    }
    // Equal edges leave a width of zero, which cannot be divided by, so the expected result is a
    // plain 0.
    EXPECT_EQ(CharacterEditorUI::BackgroundRightOffset(5, 50, 50, 12.8f), 0) << "no screen to map from";
}

} // namespace
} // namespace dv::game
