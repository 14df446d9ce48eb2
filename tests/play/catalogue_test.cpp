// The room editor's catalogue as a child goes through it: each tab, each room of a tab and the whole of its list,
// scrolled to its end, on a 4:3, a 16:9 and a 21:9 screen. Every item button is wide enough for a finger and lies
// within the list, however small or thin the thing it shows, and the biggest thing of each room shows big.

#include "drive/touchables.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/panel_in_sight.h"
#include "game/objects/interactable_object_holder.h"
#include "game/room_editor/item_data.h"
#include "game/room_editor/item_ui.h"
#include "game/room_editor/room_editor_ui.h"
#include "kit/buttons/ui_button.h"
#include "support/game/play_test.h"

#include <algorithm>

namespace dv::game {
namespace {

/// A button is a picture at least this wide, in pixels of a screen 720 high, to which the editor's canvas is scaled.
constexpr float FINGER_WIDE = 80;
/// A thin thing's button, such as a rug's, may be lower than it is wide, but never lower than this.
constexpr float THINNEST = 40;
/// The thing of a room that covers the most of the world, its sofa or its bed, shows on a button at least this many
/// times a finger's square: as small as a cup's, a sofa reads as a cup.
constexpr float BIGGEST_IN_FINGER_SQUARES = 2;

/// What a list showed of the biggest thing of its room, by the area of its visual bounds in the world.
struct Biggest {
    std::string address;
    float area = 0;
    Vector2 button;
};

class CataloguePlayTest : public test::PlayTest, public testing::WithParamInterface<Vector2Int> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        PlayTest::configure(options);
        options.screenSize = GetParam();
    }

    /// Pixels of this screen as pixels of a screen 720 high.
    static float inLines(float pixels) { return pixels * 720.f / static_cast<float>(GetParam().y); }

    static RoomEditorUI& editor() {
        const auto screens = engine::app().scenes().components<RoomEditorUI>();
        if (screens.empty()) {
            throw std::runtime_error("The room editor is not open.");
        }
        return *screens.front();
    }
    static engine::SceneObject& part(std::string_view path) {
        engine::SceneObject* found = editor().sceneObject().find(path);
        if (!found) {
            throw std::runtime_error(format("The room editor has no `{}`.", path));
        }
        return *found;
    }
    /// Where a finger reaches each active button among those, left to right.
    static std::vector<Vector2> reachable(const std::vector<engine::SceneObject*>& buttons) {
        std::vector<Vector2> points;
        for (engine::SceneObject* button : buttons) {
            if (!button->isActiveInHierarchy()) {
                continue;
            }
            for (const drive::Touchable& touchable : drive::findTouchables(*button, drive::gameThingOf)) {
                if (touchable.object.get() == button && touchable.point) {
                    points.push_back(*touchable.point);
                }
            }
        }
        std::ranges::sort(points, {}, [](Vector2 point) { return point.x; });
        return points;
    }
    static std::vector<Vector2> tabs() {
        std::vector<engine::SceneObject*> buttons;
        for (engine::UiRect* rect : engine::app().scenes().components<engine::UiRect>()) {
            if (rect->sceneObject().name() == "CategoryButton") {
                buttons.push_back(&rect->sceneObject());
            }
        }
        return reachable(buttons);
    }
    /// The buttons of the rooms of the tab that is open.
    static std::vector<Vector2> rooms() {
        std::vector<engine::SceneObject*> buttons;
        for (const RoomEditorCategoryUI* panel : engine::app().scenes().components<RoomEditorCategoryUI>()) {
            if (!panel->sceneObject().isActiveInHierarchy()) {
                continue;
            }
            for (const auto& [link, button] : panel->subCategoryButtons()) {
                if (button) {
                    buttons.push_back(&button->sceneObject());
                }
            }
        }
        return reachable(buttons);
    }

    /// Adds to `faults` what is wrong with each item button that the list shows now, and gives how many it shows.
    static int checkShownButtons(std::vector<std::string>& faults, Biggest& biggest) {
        const Rect list = screenRectOf(part("Catalogue/Items").requireComponent<engine::UiRect>());
        int shown = 0;
        for (engine::UiRect* rect : engine::app().scenes().components<engine::UiRect>()) {
            engine::SceneObject& button = rect->sceneObject();
            if (button.name() != "Item" || !button.isActiveInHierarchy() || !button.parent() ||
                button.parent()->name() != "Content") {
                continue;
            }
            const Rect shape = screenRectOf(*rect);
            if (!shape.overlaps(list)) {
                continue;
            }
            ++shown;
            const Vector2 size(inLines(shape.width), inLines(shape.height));
            const auto* item = button.component<RoomEditorItemUI>();
            if (const auto thing =
                    item ? std::dynamic_pointer_cast<const SpawnableItemEntry>(item->shownItem()) : nullptr) {
                const Vector2 visual = thing->holderTemplate->GetDefaultSortingData().visualBoundsSize();
                if (visual.x * visual.y > biggest.area) {
                    biggest = {thing->templateAddress.addressStr(), visual.x * visual.y, size};
                }
            }
            if (size.x < FINGER_WIDE - 0.5f || std::min(size.x, size.y) < THINNEST - 0.5f ||
                shape.xMin() < list.xMin() - 0.5f || shape.xMax() > list.xMax() + 0.5f) {
                faults.push_back(
                    format("{} by {} at {} in the list at {}", size.x, size.y, shape.ToString(), list.ToString()));
            }
        }
        return shown;
    }

    /// Checks the list from its top to its end, scrolling it up with a finger a page at a time.
    void checkTheWholeList(const std::string& where) {
        const Rect list = screenRectOf(part("Catalogue/Items").requireComponent<engine::UiRect>());
        const engine::UiRect& content = part("Catalogue/Items/Content").requireComponent<engine::UiRect>();
        std::vector<std::string> faults;
        Biggest biggest;
        int shown = checkShownButtons(faults, biggest);
        for (int page = 0; page < 20; ++page) {
            const float before = screenRectOf(content).yMax();
            player.drag(Vector2(list.center().x, list.yMin() + 0.2f * list.height),
                        Vector2(list.center().x, list.yMax() - 0.2f * list.height));
            step(40);
            shown += checkShownButtons(faults, biggest);
            if (std::abs(screenRectOf(content).yMax() - before) < 1) {
                break;
            }
        }
        EXPECT_GT(shown, 0) << where << ": the list showed no item";
        EXPECT_TRUE(faults.empty()) << where << ": " << faults.size() << " of the " << shown
                                    << " buttons shown while it scrolled are too small or stick out, such as one of "
                                    << (faults.empty() ? std::string() : faults.front());
        if (biggest.area > 0) {
            EXPECT_GE(biggest.button.x * biggest.button.y, BIGGEST_IN_FINGER_SQUARES * FINGER_WIDE * FINGER_WIDE)
                << where << ": the biggest thing, " << biggest.address << ", shows on a button of only "
                << biggest.button.x << " by " << biggest.button.y;
        }
    }
};

TEST_P(CataloguePlayTest, EveryItemButtonIsWideEnoughForAFingerWithinTheListAndTheBiggestThingOfARoomShowsBig) {
    showMap();
    visit("HomeGroundFloor");
    step(60);
    player.tap("RoomEditor");
    step(90);
    const std::size_t tabCount = tabs().size();
    ASSERT_EQ(tabCount, 4u) << "Home, the Clinic, the rooms' parts and the paints";
    int lists = 0;
    for (std::size_t tab = 0; tab < tabCount; ++tab) {
        player.tap(tabs().at(tab));
        step(60);
        const std::size_t roomCount = rooms().size();
        if (roomCount == 0) {
            checkTheWholeList(format("tab {}", tab + 1));
            ++lists;
        }
        for (std::size_t room = 0; room < roomCount; ++room) {
            player.tap(rooms().at(room));
            step(60);
            // The floor's presets come as a popup over the catalogue, not as a list.
            if (player.reach("Panel/Close")) {
                player.tap("Panel/Close");
                step(60);
                continue;
            }
            // The walls' tab folds the catalogue away for the walls' own panel.
            const Rect list = screenRectOf(part("Catalogue/Items").requireComponent<engine::UiRect>());
            if (list.xMax() > static_cast<float>(GetParam().x) + 0.5f) {
                continue;
            }
            checkTheWholeList(format("tab {}, room {}", tab + 1, room + 1));
            ++lists;
        }
    }
    // The five rooms of Home alone.
    EXPECT_GE(lists, 5);
}

INSTANTIATE_TEST_SUITE_P(Screens, CataloguePlayTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(2560, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

} // namespace
} // namespace dv::game
