/*
 * Checks how rows, columns and grids size and place their children. The fixture adds a group to
 * the canvas and, where needed, children that ask for given widths through a LayoutElement. Layout
 * runs either in the next step() or at once through rebuildLayout(), and the tests then read the
 * children's world rectangles. Groups fill from the top left unless told otherwise, while y grows
 * upwards, so later lines have smaller y.
 */
#include "engine/ui/grid_layout.h"
#include "engine/ui/label.h"
#include "engine/ui/line_layout.h"
#include "support/engine/ui_test.h"

namespace dv::engine {
namespace {

using test::IsRect;
using test::worldRect;

class LayoutTest : public test::UiTest {
protected:
    template <class Group>
    Group& addGroup(const Rect& area) {
        return addRect(*canvas, "Group", area).sceneObject().addComponent<Group>();
    }

    // The child's own width of 10 is only a start; a group that controls widths replaces it with a
    // share based on these three numbers.
    UiRect& addAsking(const Component& group, LayoutSizes width) {
        UiRect& rect = addRect(group, "Child", {0, 0, 10, 10});
        auto& element = rect.sceneObject().addComponent<LayoutElement>();
        element.setMin(AXIS_X, width.min);
        element.setPreferred(AXIS_X, width.preferred);
        element.setFlexible(AXIS_X, width.flexible);
        return rect;
    }
};

TEST_F(LayoutTest, ARowGrantsMinimumThenPreferredThenFlexibleSizes) {
    auto& row = addGroup<RowLayout>({});
    row.setChildSize(AXIS_X, ChildSize::Preferred);
    row.setSpacing(10);
    const UiRect& first = addAsking(row, {10, 30, 1});
    const UiRect& second = addAsking(row, {20, 60, 3});

    // The spacing of 10 comes off the room first. With 20 even the minimums do not fit, so both
    // keep them and overflow. With 70, the 60 left lie halfway between the minimums (30) and the
    // preferred widths (90), giving 20 and 40. With 140, the 40 to spare are split 1 to 3: 30 + 10
    // and 60 + 30.
    for (const auto& [room, widths] :
         {std::pair(20.f, Vector2(10, 20)), {70.f, Vector2(20, 40)}, {140.f, Vector2(40, 90)}}) {
        row.uiRect().setSize(AXIS_X, room);
        step();
        EXPECT_EQ(Vector2(first.width(), second.width()), widths) << room;
        EXPECT_FLOAT_EQ(worldRect(second).xMin() - worldRect(first).xMax(), 10);
    }
}

TEST_F(LayoutTest, AColumnAlignsWhatIsActiveAndNotIgnored) {
    auto& column = addGroup<ColumnLayout>({0, 0, 100, 200});
    column.setAlignment(Alignment::BottomRight);
    // The order is left, top, right, bottom: the right edges below end at 100 - 3 = 97 and the
    // last child starts at y = 4.
    column.setPadding({1, 2, 3, 4});
    const UiRect& first = addRect(column, "First", {0, 0, 20, 30});
    addRect(column, "Inactive", {0, 0, 50, 50}).sceneObject().setActive(false);
    const UiRect& ignored = addRect(column, "Ignored", {0, 0, 50, 50});
    ignored.sceneObject().addComponent<LayoutElement>().setIgnored(true);
    const UiRect& last = addRect(column, "Last", {0, 0, 40, 10});

    rebuildLayout(column.uiRect());
    // First sits directly on Last, at 4 + 10 = 14, so the inactive and the ignored child take no
    // room.
    EXPECT_THAT(worldRect(first), IsRect(77, 14, 20, 30));
    EXPECT_THAT(worldRect(last), IsRect(57, 4, 40, 10));
    EXPECT_THAT(worldRect(ignored), IsRect(0, 0, 50, 50));
}

TEST_F(LayoutTest, LeavesAMovedChildAloneUntilSomethingChangesOrItIsMarked) {
    auto& row = addGroup<RowLayout>({0, 0, 100, 10});
    UiRect& child = addRect(row, "Child", {0, 0, 10, 10});
    step();
    // The row has anchored the child to its top left corner and the pivot is in the middle, so
    // (55, -5) puts the left edge at 50.
    child.setAnchoredPosition({55, -5});
    step();
    EXPECT_THAT(worldRect(child), IsRect(50, 0, 10, 10));

    markLayoutForRebuild(child);
    step();
    EXPECT_THAT(worldRect(child), IsRect(0, 0, 10, 10));
    // Placed first among the siblings, the newcomer pushes the child to x = 30 without any
    // explicit mark.
    addRect(row, "Newcomer", {0, 0, 30, 10}).sceneObject().setSiblingIndex(0);
    step();
    EXPECT_THAT(worldRect(child), IsRect(30, 0, 10, 10));
}

TEST_F(LayoutTest, AFittedColumnIsAsHighAsItsWrappedTextInOnePass) {
    auto& column = addGroup<ColumnLayout>({0, 0, 150, 0});
    column.setChildSize(AXIS_X, ChildSize::Fill);
    column.setChildSize(AXIS_Y, ChildSize::Preferred);
    column.sceneObject().addComponent<SizeFitter>().setFit(AXIS_Y, SizeFit::Preferred);
    auto& label = addRect(column, "Text", {0, 0, 5000, 0}).sceneObject().addComponent<Label>();
    label.setText("One");
    rebuildLayout(column.uiRect());
    const float oneLine = column.uiRect().height();

    label.setText("Teddy bears picnic");
    // The stale width would let the text fit on one line. The single rebuild must therefore settle
    // widths before it asks for heights, or the column would come out too low.
    label.uiRect().setSize(AXIS_X, 5000);
    rebuildLayout(column.uiRect());
    EXPECT_EQ(label.layout().lineCount(), 3);
    EXPECT_GT(oneLine, 30);
    EXPECT_NEAR(column.uiRect().height(), label.layout().size().y, 1);
    EXPECT_GT(column.uiRect().height(), 2.9f * oneLine);
}

TEST_F(LayoutTest, AGridFillsItsLinesFromTheStartCorner) {
    auto& grid = addGroup<GridLayout>({0, 0, 100, 100});
    // Three cells and two gaps take 3 * 30 + 2 * 5 = 100, exactly the grid's width, so the fourth
    // cell opens a second row at y = 100 - 20 - 10 - 20 = 50.
    grid.setCellSize({30, 20});
    grid.setSpacing({5, 10});
    for (int cell = 0; cell < 4; ++cell) {
        addRect(grid, "Cell", {});
    }
    const UiRect& last = UiRect::of(grid.sceneObject().child(3));

    step();
    EXPECT_THAT(worldRect(last), IsRect(0, 50, 30, 20));
    EXPECT_EQ(layoutSizesOf(grid.uiRect(), AXIS_Y).preferred, 50);

    grid.setStart(GridCorner::BottomRight, GridFlow::Rows);
    step();
    // The start corner is that of the block of cells, not of the grid. The block is 50 high and
    // stays at the top, so the second row up from its bottom lies at y = 80.
    EXPECT_THAT(worldRect(last), IsRect(70, 80, 30, 20));

    grid.setStart(GridCorner::TopLeft, GridFlow::Columns);
    // A count of 0 acts as one row, so the fourth cell lands at 3 * (30 + 5) = 105, past the
    // grid's edge.
    grid.setConstraint(GridConstraint::Rows, 0);
    step();
    EXPECT_THAT(worldRect(last), IsRect(105, 80, 30, 20));
}

} // namespace
} // namespace dv::engine
