/*
 * Covers the scrolling list, which gives views just to entries near its window, and the pools that
 * turn a reactive vector into rows. Entries record when a view is bound and when it is released,
 * and this record is what most list tests compare. DynamicLayout tests add entries first and then
 * step a frame or call UpdateEntries, as views and places don't exist until then. The pool tests
 * instead name each view after its data and read those names back from the parent's active
 * children.
 */
#include "core/reactive/rx_ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"
#include "kit/lists/dynamic_layout.h"
#include "kit/lists/pooled_items_controller.h"
#include "kit/lists/wrapped_item.h"
#include "support/kit/kit_test.h"

namespace dv::kit {
namespace {

using test::partOf;
using testing::ElementsAre;

// Tests must call makeList before item, because it fills in the tile that items are built from.
// The bookkeeping below is shared by the entries of a test.
struct Lists : test::KitUiTest {
    /// A vertical list, 100 by 100, in the middle of the screen.
    DynamicLayout& makeList(std::string_view logic = R"("Simple")") {
        SceneObject& list = makeOnCanvas(format(R"({{
            "UiRect": {{"size": 100}}, "TouchArea": {{}},
            "ScrollView": {{"content": "Content", "horizontal": false, "movement": "Clamped", "inertia": false}},
            "DynamicLayout": {{"scrollView": ".", "spacingX": 10, "spacingY": 10, "placementLogic": {}}},
            "children": {{"Content": {{"UiRect": {{"anchor": "TopLeft", "size": 100}}}}}}}})",
                                                logic));
        content = list.find("Content");
        // Two tiles fill a row exactly: 45 + 10 + 45 = 100.
        tile = partOf<UiRect>(test::makeTemplate(R"({"UiRect": {"size": [45, 40]}})"));
        return partOf<DynamicLayout>(list);
    }

    // Builds a new entry on each call, yet entries with the same number count as equal, so a fresh
    // one can be used to remove an earlier one.
    IDynamicLayoutEntry::Ref item(int number) {
        return WrappedItem::A(number, tile, [this](int shownNumber, UiRect&, const ITracker& tracker) {
            ++setups[shownNumber];
            shown.insert(shownNumber);
            // Runs when the entry gives up its view, which keeps the shown set equal to the
            // numbers that have a view right now.
            tracker.Track([this, shownNumber] { shown.erase(shownNumber); });
        });
    }

    Handle<SceneObject> content;
    Handle<UiRect> tile;
    std::set<int> shown;
    // Counts bindings per number and is never lowered, so a second binding of the same entry
    // becomes visible.
    std::map<int, int> setups;
};

TEST_F(Lists, TenThousandEntriesHaveViewsOnlyWhereAFingerScrolls) {
    DynamicLayout& list = makeList();
    for (int number = 0; number < 10'000; ++number) {
        list.Add(item(number));
    }
    step();
    // Rows start at 0, 50 and 100. The third just touches the lower edge of the 100 high window
    // and already gets its views.
    EXPECT_THAT(shown, ElementsAre(0, 1, 2, 3, 4, 5));
    // Entry 3 is the right tile of the second row: x is 55 + 22.5 and y is 50 + 20, negative
    // because the content hangs from its top.
    EXPECT_EQ(content->child(3).transform().localPosition(), Vector3(77.5f, -70, 0));

    player.down(0, Vector2(100, 55));
    player.move(0, Vector2(100, 75));
    // The first move starts the drag and this one scrolls by 120. The window then covers 120 to
    // 220, which meets the rows at 100, 150 and 200, so entries 4 to 9.
    player.move(0, Vector2(100, 195));
    player.up(0);
    step(2);
    EXPECT_THAT(shown, ElementsAre(4, 5, 6, 7, 8, 9));
    // Views that scrolled out are used again for the new entries, so the number of children
    // doesn't grow.
    EXPECT_EQ(content->childCount(), 6);

    // Jumps far down and back, where a list that built views for the entries in between would show
    // it in the child count.
    for (const int wanted : {9000, 0}) {
        const auto isWanted = [&](const IDynamicLayoutEntry& entry) { return *entry.valueAs<int>() == wanted; };
        list.scrollView()->setNormalizedPosition(AXIS_Y, *list.FindNormalizedVerticalPosition(isWanted, true));
        step(2);
        EXPECT_TRUE(shown.contains(wanted));
        EXPECT_EQ(content->childCount(), 6);
    }
    // Bound once at the start and once on the return, since its view was given away in between.
    EXPECT_EQ(setups[0], 2);
}

TEST_F(Lists, EntriesAreKeyedByValueAndReuseFreedPlaces) {
    DynamicLayout& list = makeList();
    // The second 2 equals the first and adds no entry.
    for (const int number : {1, 2, 3, 4, 2}) {
        list.Add(item(number));
    }
    // Freeing the first place and then the third makes 5 take the third and 6 the first: the place
    // freed last is filled first.
    list.Remove(item(1));
    list.Remove(item(3));
    list.Add(item(5));
    list.Add(item(6));
    for (int spacer = 0; spacer < 2; ++spacer) {
        // Spacers of equal size are still separate entries, so both stay. They hold no int and
        // show up as 0 in the order.
        list.Add(std::make_shared<DynamicLayout::Spacing>(Vector2(5)));
    }
    std::vector<int> order;
    for (const auto& [entry, record] : list.Entries()) {
        order.push_back(entry->valueAs<int>() ? *entry->valueAs<int>() : 0);
    }
    EXPECT_THAT(order, ElementsAre(6, 2, 5, 4, 0, 0));
}

TEST_F(Lists, ASetupMayFailOrChangeTheListAndPooledViewsGoBack) {
    DynamicLayout& list = makeList();
    int made = 0;
    const ObjectPool<UiRect> pool([&] {
        ++made;
        return Handle(instantiate(*tile, {.parent = content.get()}));
    });
    // The exception from this setup is logged, and the update carries on with the next entry.
    list.Add(
        WrappedItem::A(1, tile, pool, [](int, UiRect&, const ITracker&) { throw std::runtime_error("no picture"); }));
    // This setup empties the list, its own entry included, and starts another update while the
    // first is still running. Entry 3 must then never appear, and 7 is the sole survivor.
    list.Add(WrappedItem::A(2, tile, pool, [&](int, UiRect&, const ITracker&) {
        list.Clear();
        list.Add(item(7));
        list.UpdateEntries();
    }));
    list.Add(item(3));
    step();
    EXPECT_TRUE(log.take("no picture"));
    EXPECT_THAT(shown, ElementsAre(7));
    // Takes two views out again. Had the failed setup or the cleared entry kept its view, the pool
    // would have to make a third one here.
    pool.get();
    pool.get();
    EXPECT_EQ(made, 2);
}

TEST_F(Lists, EachPlacementLogicFormsItsOwnRows) {
    // One run of a placement logic: the sizes go in as spacers, and the corners are the expected
    // minimum corners in the same order, with y growing downwards.
    struct Case {
        std::string_view logic;
        std::vector<Vector2> sizes;
        std::vector<Vector2> corners;
    };
    // In order, 60 + 10 + 50 is too wide, so 60 is alone and centred at 20. The others leave 25
    // free, split into three gaps of 25 / 3. With the other settings 25 moves up beside 60, and
    // the 15 left over goes between them, which puts it at 75.
    const std::vector<Vector2> three{{60, 10}, {50, 10}, {25, 10}};
    // In Simple the 120 wide entry doesn't fit and starts a new row even though the first is
    // empty, so it lands at y = 10. In Masonry the fifth entry goes under the shortest column, at
    // 10 + 10 = 20, and the 45 wide one starts at the left below the tallest, at 30 + 10 = 40.
    for (const Case& each : std::vector<Case>{
             {R"("Simple")", {{120, 10}, {45, 20}, {45, 10}, {1, 1}}, {{0, 10}, {0, 30}, {55, 30}, {0, 60}}},
             {R"("PackRects")", three, {{20, 0}, {25 / 3.f, 20}, {50 + 50 / 3.f, 20}}},
             {R"({"PackRects": [true, "UseEqualSpacingBetweenItemsOnly"]})", three, {{0, 0}, {0, 20}, {75, 0}}},
             {R"("Masonry")",
              {{20, 30}, {20, 10}, {20, 20}, {0, 5}, {20, 5}, {45, 5}},
              {{0, 0}, {30, 0}, {60, 0}, {0, 0}, {30, 20}, {0, 40}}}}) {
        DynamicLayout& list = makeList(each.logic);
        for (const Vector2& size : each.sizes) {
            list.Add(std::make_shared<DynamicLayout::Spacing>(size));
        }
        list.UpdateEntries();
        auto expected = each.corners.begin();
        for (const auto& [entry, record] : list.Entries()) {
            // The expected corners advance together with the entries, so a case needs as many
            // corners as sizes.
            EXPECT_LT(glm::distance(record->rect.min(), *expected++), 1e-3f) << each.logic << list.editor_preview();
        }
    }
}

TEST_F(Lists, AReactiveListIsShownAnewByKind) {
    using namespace PooledItemsController;
    SceneObject& row = test::makeObject(R"({"children": {"Even": {}, "Small": {}}})");
    // The named child serves as the template, and its copies are placed under the same row.
    const auto entry = [&](std::string kind) {
        return TemplateEntrySameParent<int>(Handle(partOf<Transform>(row, kind)),
                                            [kind](int number, Transform& view, const ITracker&) {
                                                view.sceneObject().setName(kind + std::to_string(number));
                                            });
    };
    // Views that aren't in use stay behind as inactive children, so they are left out of the text.
    const auto names = [&] {
        step();
        std::string text;
        for (const SceneObject* child : row.children()) {
            text += child->isActiveSelf() ? child->name() + " " : "";
        }
        return text;
    };
    const RxRef<std::vector<int>> numbers(std::vector{2, 11, 3});
    const DisposableTracker tracker;
    // The kinds are asked in order and the first match wins: 2 passes both tests but is shown as
    // Even. 11 passes neither, so it is logged and skipped without disturbing the 3 after it.
    SetupSimpleItemsPoolOf(numbers, tracker, Kind{[](int n) { return n % 2 == 0 ? Some(n) : None; }, entry("Even")},
                           Kind{[](int n) { return n < 10 ? Some(n) : None; }, entry("Small")});
    EXPECT_EQ(names(), "Even2 Small3 ");
    EXPECT_TRUE(log.take("Unexpected data type: `11`, should be: `int` or `int`"));
    numbers.setValue({5});
    EXPECT_EQ(names(), "Small5 ");
    // Disposing the tracker ends the binding and hides the views that were still shown.
    tracker.Dispose();
    EXPECT_EQ(names(), "");
}

// These four wrap the same int in different types, because the template is picked by type and the
// type names appear in the log message.
struct Big {
    int n;
};
struct Even {
    int n;
};
struct Odd {
    int n;
};
struct Zero {
    int n;
};

TEST_F(Lists, AListOfFourKindsShowsEachWithTheFirstTemplateThatTakesIt) {
    using namespace PooledItemsController;
    SceneObject& row = test::makeObject(R"({"children": {"Big": {}, "Even": {}, "Odd": {}, "Zero": {}}})");
    // The first argument carries no data. It lets the call name the type, which a lambda can't
    // otherwise be given conveniently.
    const auto entry = [&]<class Kind>(std::type_identity<Kind>, std::string kind) {
        return TemplateEntrySameParent<Kind>(Handle(partOf<Transform>(row, kind)),
                                             [kind](const Kind& data, Transform& view, const ITracker&) {
                                                 view.sceneObject().setName(kind + std::to_string(data.n));
                                             });
    };
    // Turns a yes or no test into a selector that wraps the number on a match and returns None
    // otherwise. The first argument is used for its type alone.
    const auto taking = [](auto kind, auto takes) {
        return [takes](int n) { return takes(n) ? Some(decltype(kind){n}) : None; };
    };
    const RxRef<std::vector<int>> numbers(std::vector{0, 12, 4, 7, -3});
    const DisposableTracker tracker;
    SetupSimpleItemsPoolOf4(
        numbers, taking(Big{}, [](int n) { return n > 10; }), taking(Even{}, [](int n) { return n > 0 && n % 2 == 0; }),
        taking(Odd{}, [](int n) { return n > 0 && n % 2 == 1; }), taking(Zero{}, [](int n) { return n == 0; }),
        entry(std::type_identity<Big>(), "Big"), entry(std::type_identity<Even>(), "Even"),
        entry(std::type_identity<Odd>(), "Odd"), entry(std::type_identity<Zero>(), "Zero"), tracker);
    step();
    std::string shown;
    for (const SceneObject* child : row.children()) {
        shown += child->isActiveSelf() ? child->name() + " " : "";
    }
    // Twelve is even too, but the first kind that takes it shows it.
    EXPECT_EQ(shown, "Zero0 Big12 Even4 Odd7 ");
    EXPECT_TRUE(log.take("Unexpected data type: `-3`, should be: `Big` or `Even` or `Odd` or `Zero`"));

    const RxRef<std::vector<int>> pair(std::vector{1, 2});
    // The second selector never matches, so 1 finds no template. The message is expected without a
    // step in between, as the first fill happens during this call.
    SetupSimpleItemsPoolOf2(
        pair, taking(Even{}, [](int n) { return n % 2 == 0; }), [](int) { return Option<Odd>(); },
        entry(std::type_identity<Even>(), "Even"), entry(std::type_identity<Odd>(), "Odd"), tracker);
    EXPECT_TRUE(log.take("Unexpected data type: `1`, should be: `Even` or `Odd`"));
    tracker.Dispose();
}

} // namespace
} // namespace dv::kit
