// The room editor played by fingers alone on screens of three shapes: Home's ground floor rebuilt, repainted and its
// walls edited, a light put out, then the new house's floor emptied and furnished by its presets with a grown-up
// standing on it, and all of it found again after the game was closed with the editor open.

#include "core/types/names.h"
#include "drive/touchables.h"
#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/input/input.h"
#include "engine/particles/particle_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/data_folder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "game/books/button_scroll.h"
#include "game/camera/camera_controller.h"
#include "game/camera/panel_in_sight.h"
#include "game/characters/character.h"
#include "game/clickables/clickable_part.h"
#include "game/clickables/toggle_clickable.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_item.h"
#include "game/clothing/clothing_support.h"
#include "game/consumers/destruction_buffer.h"
#include "game/consumers/object_consumer.h"
#include "game/dirt/dirt.h"
#include "game/dragging/draggable_interface.h"
#include "game/drawer/character_selection.h"
#include "game/drawer/drawer_parts.h"
#include "game/floors/elevator.h"
#include "game/floors/floor.h"
#include "game/floors/floor_manager.h"
#include "game/house/placed_parts.h"
#include "game/house/room_items.h"
#include "game/house/side_wall.h"
#include "game/house/wall.h"
#include "game/house/whole_floor.h"
#include "game/house/whole_floor_sorting.h"
#include "game/hud/ui_manager.h"
#include "game/keypads/password_input.h"
#include "game/laundry/washing_machine.h"
#include "game/location/game_controller.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/polygons/polygon_builder.h"
#include "game/props/door.h"
#include "game/room_editor/group_header.h"
#include "game/room_editor/item_data.h"
#include "game/room_editor/item_ui.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/room_editor_state.h"
#include "game/room_editor/room_editor_ui.h"
#include "game/room_editor/room_parts.h"
#include "game/room_editor/scene_data.h"
#include "game/room_editor/selected_item_buttons.h"
#include "game/room_editor/wall_parts.h"
#include "game/saving/object_resolver.h"
#include "game/saving/save_file.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/object_group.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/snapping.h"
#include "game/snapping/visit.h"
#include "game/sorting/sorting_manager.h"
#include "game/surfaces/surface.h"
#include "game/surfaces/surface_interface.h"
#include "game/transporter/transporter.h"
#include "kit/buttons/button_with_text.h"
#include "kit/buttons/ui_button.h"
#include "kit/transforms/hierarchy.h"
#include "kit/tweening/flow_tween_manager.h"
#include "services/popups/popup_manager.h"
#include "support/game/play_test.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <set>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

class RoomEditorPlayTest : public test::PlayTest, public testing::WithParamInterface<Vector2Int> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        PlayTest::configure(options);
        options.screenSize = GetParam();
    }

    Vector2 screenSize() const { return Vector2(GetParam()); }
    /// Shows one of the floors that the room editor opens on and opens it there.
    void openTheEditorOn(const std::string& floor) {
        visit(floor);
        step(60);
        tapNamed("RoomEditor", 60);
        ASSERT_TRUE(isEditorOpen()) << floor;
    }
    /// Opens the editor in Home's attic with the catalogue folded and chooses the safe with a tap.
    void chooseTheAtticsSafe(Handle<Init>& safe, const RoomEditorSelectedItemButtons*& buttons) {
        showMap();
        openTheEditorOn("HomeAttic");
        tapNamed("Fold", 60);
        safe = spawned("keypads/safe", "Safe");
        ASSERT_TRUE(safe);
        bringIntoReach("safe");
        const Option<Vector2> safeAt = reachOf(safe->sceneObject());
        ASSERT_TRUE(safeAt);
        player.tap(*safeAt);
        step(60);
        buttons = engine::app().scenes().components<RoomEditorSelectedItemButtons>().front();
    }
    /// The point of the world at that part of the screen's width and height, from its bottom left.
    Vector2 worldAt(float across, float up) const {
        const Vector3 world = commonArgs().cameraController().MainCamera().screenToWorld(
            Vector2(across * screenSize().x, up * screenSize().y));
        return {world.x, world.y};
    }
    /// Pans along the ceiling, where nothing is in the way, until a finger reaches the named thing.
    void bringIntoReach(const std::string& name) {
        for (int pans = 0; pans < 4 && !player.reach(name); ++pans) {
            const float top = screenSize().y - 10;
            player.drag(Vector2(0.7f * screenSize().x, top), Vector2(0.45f * screenSize().x, top));
            step(30);
        }
    }

    /// The spawned things of a template, by their instance ids.
    static std::map<std::string, Handle<Init>> spawnedOf(std::string_view templateAddress) {
        std::map<std::string, Handle<Init>> found;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            const auto spawned = object->objectId().AsSpawnableObjectId();
            if (spawned && spawned->v.starts_with(std::string(templateAddress) + "%")) {
                found.emplace(spawned->instanceId.v, object);
            }
        }
        return found;
    }
    static Handle<Init> spawned(std::string_view templateAddress, std::string_view instanceId) {
        const auto all = spawnedOf(templateAddress);
        const auto found = all.find(std::string(instanceId));
        return found == all.end() ? Handle<Init>() : found->second;
    }
    static bool isEditorOpen() {
        return commonArgs().initParameters->roomEditorStateForThisLocation &&
               commonArgs().initParameters->roomEditorStateForThisLocation->isOpen().value();
    }

    void tapNamed(const std::string& name, int frames = 40) {
        player.tap(name);
        step(frames);
    }
    /// Where a finger reaches the object on the screen (y up), if it can. What stands for it lies within it, where it
    /// is looked for first rather than among all that a finger can reach on the screen.
    Option<Vector2> reachOf(const engine::SceneObject& object) const {
        for (const drive::Touchable& touchable :
             drive::findTouchables(const_cast<engine::SceneObject&>(object), drive::gameThingOf)) {
            if (touchable.object.get() == &object && touchable.point) {
                return touchable.point;
            }
        }
        for (const drive::Touchable& touchable : player.touchables()) {
            if (touchable.object.get() == &object) {
                return touchable.point;
            }
        }
        return None;
    }
    /// Where a finger reaches each of the buttons of that name, left to right. Each is looked for within itself, which
    /// finds it as all that a finger reaches on the screen would, in a fraction of the time.
    static std::vector<Vector2> buttonsNamed(std::string_view name) {
        std::vector<Vector2> buttons;
        for (engine::UiRect* rect : app().scenes().components<engine::UiRect>()) {
            engine::SceneObject& object = rect->sceneObject();
            if (object.name() != name || !object.isActiveInHierarchy()) {
                continue;
            }
            for (const drive::Touchable& touchable : drive::findTouchables(object, drive::gameThingOf)) {
                if (touchable.object.get() == &object && touchable.point) {
                    buttons.push_back(*touchable.point);
                }
            }
        }
        std::ranges::sort(buttons, {}, [](Vector2 p) { return p.x; });
        return buttons;
    }
    /// The editor's category buttons, left to right: Home, the Clinic, the rooms' parts and paint.
    static std::vector<Vector2> categoryButtons() { return buttonsNamed("CategoryButton"); }
    void tapCategory(std::size_t index) {
        const auto buttons = categoryButtons();
        ASSERT_GT(buttons.size(), index);
        player.tap(buttons[index]);
        step(60);
    }
    /// Opens the room editor on the walls of the floor in view.
    void editTheWalls() {
        tapNamed("RoomEditor", 60);
        ASSERT_TRUE(isEditorOpen());
        tapCategory(3);
        tapNamed("Walls", 60);
    }

    /// Where a finger reaches the catalogue's item of the template `address` on the page `page` of the house's parts;
    /// none when that page does not show it.
    Option<Vector2> partOnPage(const std::string& page, std::string_view address) {
        tapCategory(2);
        tapNamed(page, 60);
        RoomEditorItemUI* item = itemShowing(address);
        return item ? reachOf(item->sceneObject()) : None;
    }

    /// The catalogue's button that shows the template of `address`, or the paint of that name, while the list shows it.
    static RoomEditorItemUI* itemShowing(std::string_view address) {
        for (RoomEditorItemUI* item : app().scenes().components<RoomEditorItemUI>()) {
            if (!item->sceneObject().isActiveInHierarchy()) {
                continue;
            }
            const ItemDataPtr& shown = item->shownItem();
            if (const auto* spawnable = dynamic_cast<const SpawnableItemEntry*>(shown.get())) {
                if (spawnable->templateAddress.addressStr() == address) {
                    return item;
                }
            } else if (const auto* clickable = dynamic_cast<const ClickableTemplateEntry*>(shown.get())) {
                if (const auto* shownTemplate = clickable->holderTemplateOrLabel.ifLeft();
                    shownTemplate && shownTemplate->second.addressStr() == address) {
                    return item;
                }
            } else if (const auto* paint = dynamic_cast<const RoomEditorPaintAssetTemplateEntry*>(shown.get())) {
                if (paint->asset && paint->asset->name() == address) {
                    return item;
                }
            }
        }
        return nullptr;
    }
    /// Scrolls the list by finger until a finger reaches the button of `address`.
    Vector2 scrollTo(std::string_view address) {
        for (int scrolls = 0; scrolls < 12; ++scrolls) {
            step(20);
            RoomEditorItemUI* item = itemShowing(address);
            const Option<Vector2> at = item ? reachOf(item->sceneObject()) : None;
            if (at && at->y > 0.15f * screenSize().y && at->y < 0.7f * screenSize().y) {
                return *at;
            }
            // Up the screen brings the lower rows into sight.
            const Vector2 from(0.9f * screenSize().x, 0.3f * screenSize().y);
            player.drag(from, from + Vector2(0, 0.25f * screenSize().y));
        }
        throw std::runtime_error(format("The catalogue shows no {}.", address));
    }
    /// Pulls the button sideways out of the list and lets go at a point of the room.
    void pullOut(Vector2 from, Vector2 world, int finger = 0) {
        const Vector2 to = screen(world);
        player.down(finger, from);
        step(5);
        for (int frame = 1; frame <= 40; ++frame) {
            player.move(finger, glm::mix(from, to, frame / 40.f));
        }
        step(20);
        player.up(finger);
        step(60);
    }
    /// Pulls another of a template out of the catalogue, scrolled to, and says which instance is new (empty if none).
    std::string pullOutAnother(std::string_view address, Vector2 world) {
        const auto before = spawnedOf(address);
        pullOut(scrollTo(address), world);
        for (const auto& [id, object] : spawnedOf(address)) {
            if (!before.contains(id)) {
                return id;
            }
        }
        return {};
    }
    /// Taps one of the colour bar's colours for the chosen thing.
    void tapColour(std::size_t index) {
        const std::vector<Vector2> colours = colourButtons();
        ASSERT_GT(colours.size(), index);
        player.tap(colours[index]);
        step(40);
    }
    /// Shuts the editor, restarts the game and opens Home's ground floor again.
    void shutRestartAndComeBackHome() {
        tapNamed("Exit", 60);
        ASSERT_FALSE(isEditorOpen());
        leave();
        restart();
        showMap();
        visit("HomeGroundFloor");
        step(60);
    }
    void letGoInTheKitchensBottomLeftCorner(bool byLifting);
    /// Carries a thing of the room, held where a finger reaches it clear of what stands in front, to a point of the
    /// floor.
    void carry(Init& thing, const std::string& name, Vector2 world) {
        const Option<Vector2> reached = player.reach(name);
        ASSERT_TRUE(reached) << name;
        carryFrom(*reached, thing, world);
    }
    /// The same, held where a finger reaches the thing itself rather than the first of its name.
    void carry(Init& thing, Vector2 world) {
        const Option<Vector2> reached = reachOf(thing.getTransform().sceneObject());
        ASSERT_TRUE(reached) << thing.name();
        carryFrom(*reached, thing, world);
    }
    void carryFrom(Vector2 at, Init& thing, Vector2 world) {
        const Vector2 offset = at - screen(thing.position2D());
        player.down(0, at);
        step(15);
        for (int frame = 1; frame <= 40; ++frame) {
            player.move(0, glm::mix(at, screen(world) + offset, frame / 40.f));
        }
        step(15);
        player.up(0);
        step(60);
    }
    /// No button or bar of the interface hides any of the trash can that is offered: its middle and the corners of
    /// where it takes what is let go all show, so that a child sees where to take a thing. On a narrow screen the gift
    /// bar at the top of Home's HUD reaches far to the left.
    void expectWholeTrashCanInSight() const {
        const auto cans = spawnedOf("room_editor/trash_can");
        ASSERT_EQ(cans.size(), 1U);
        const auto* collider = cans.begin()->second->sceneObject().component<engine::Collider>();
        ASSERT_TRUE(collider);
        const Bounds bounds = collider->bounds();
        const Vector2 middle(bounds.center);
        const Vector2 half = Vector2(bounds.extents) * 0.9f;
        for (const Vector2& corner : {Vector2(0, 0), Vector2(-1, -1), Vector2(1, -1), Vector2(-1, 1), Vector2(1, 1)}) {
            const Vector2 point = screen(middle + corner * half);
            EXPECT_FALSE(drive::isBehindInterface(point, bounds.center.z))
                << "The trash can is hidden at " << point.x << "," << screenSize().y - point.y << " from the top left.";
        }
    }
    /// Holds a thing of the room and lets go of it where its foot, which is what goes into the trash can, is over the
    /// trash can. The trash can comes out where the top-left buttons are while a thing is held.
    void throwAway(Init& thing, const std::string& name) {
        const Option<Vector2> reached = player.reach(name);
        ASSERT_TRUE(reached) << name;
        const Vector2 at = *reached;
        const Vector2 offset = at - screen(thing.position2D());
        const Vector2 midway(0.3f * screenSize().x, 0.6f * screenSize().y);
        player.down(0, at);
        step(15);
        for (int frame = 1; frame <= 30; ++frame) {
            player.move(0, glm::mix(at, midway, frame / 30.f));
        }
        step(20);
        expectWholeTrashCanInSight();
        const Vector2 foot = player.locate(std::string("trash_can")) - Vector2(0, 0.02f * screenSize().y);
        const Vector2 to(foot.x + offset.x, std::min(foot.y + offset.y, screenSize().y - 4));
        for (int frame = 1; frame <= 30; ++frame) {
            player.move(0, glm::mix(midway, to, frame / 30.f));
        }
        step(30);
        player.up(0);
        step(60);
    }
    /// The switch shows its off picture.
    static bool isSwitchedOff(const std::string& id) {
        const auto* picture =
            spawned("room_editor/parts/room_switch", id)->getTransform().sceneObject().find("Picture");
        const auto* renderer = picture ? picture->component<engine::SpriteRenderer>() : nullptr;
        return renderer && renderer->sprite() && renderer->sprite()->name().ends_with("switch_off");
    }
    static engine::DrawOrder drawOrderOf(const engine::Renderer& renderer) {
        return {renderer.sortingLayer(), renderer.sortingOrder(), renderer.bounds().center.z, renderer.serial()};
    }
    /// The wall that a thing hangs on: the nearest of its parents that is a straight wall.
    static Init* wallUnder(Init& thing) {
        for (const engine::Transform* at = thing.getTransform().parent(); at; at = at->parent()) {
            for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
                if (object->getTransform().unsafeGetTransform().get() == at && object->GetProperty<RoomEditorWall>()) {
                    return object.get();
                }
            }
        }
        return nullptr;
    }
    /// The names of what the wall draws in front of the thing that hangs on it: its paint, its band lines, its
    /// wainscot and rails all belong behind.
    static std::vector<std::string> drawnOverBy(Init& thing, Init& wall) {
        const engine::SceneObject& own = thing.getTransform().sceneObject();
        std::vector<std::string> over;
        for (const engine::Renderer* mine : own.componentsInChildren<engine::Renderer>()) {
            if (!mine->isActiveAndEnabled()) {
                continue;
            }
            for (const engine::Renderer* other :
                 wall.getTransform().sceneObject().componentsInChildren<engine::Renderer>()) {
                bool isOwn = false;
                for (const engine::Transform* at = &other->transform(); at && !isOwn; at = at->parent()) {
                    isOwn = &at->sceneObject() == &own;
                }
                // Only what meets it on the screen: another thing hung on the same wall, apart from it, may well
                // be drawn after it.
                if (!isOwn && other->isActiveAndEnabled() && mine->bounds().rect().overlaps(other->bounds().rect()) &&
                    drawOrderOf(*mine).isBehind(drawOrderOf(*other))) {
                    over.push_back(other->sceneObject().name());
                }
            }
        }
        return over;
    }
    /// The pictures of what stands on the floor areas and on the storey's ground, which are drawn in front of the
    /// walls and behind the darkness.
    static std::vector<const engine::Renderer*> renderersOfWhatStands(const RoomEditorWholeFloor& floor) {
        LyingObjects standing;
        floor.collectStanding(standing);
        const engine::SceneObject* ground = floor.owner().sceneObject().parent()->find("Ground");
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (&object->sceneObject() == ground) {
                if (const auto surface = object->GetProperty<Surface>()) {
                    const LyingObjects onTheGround = surface->snappedObjects();
                    standing.insert(standing.end(), onTheGround.begin(), onTheGround.end());
                }
            }
        }
        std::vector<const engine::Renderer*> renderers;
        for (const Handle<Init>& thing : standing) {
            if (!thing) {
                continue;
            }
            for (const engine::Renderer* renderer :
                 thing->getTransform().sceneObject().componentsInChildren<engine::Renderer>()) {
                if (renderer->isActiveAndEnabled()) {
                    renderers.push_back(renderer);
                }
            }
        }
        return renderers;
    }
    /// How far two colours lie apart, and how bright one is.
    static int change(Color32 a, Color32 b) {
        return std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) + std::abs(int(a.b) - int(b.b));
    }
    static int brightness(Color32 c) { return int(c.r) + int(c.g) + int(c.b); }
    /// How many of Home's rooms lie in the dark: the darkness overlays that show.
    static int darkRooms() {
        int dark = 0;
        for (const auto& [id, overlay] : spawnedOf("new_house/darkness")) {
            if (overlay->getTransform().sceneObject().isActiveInHierarchy()) {
                ++dark;
            }
        }
        return dark;
    }
    /// The colour that the thing's first painted set wears; "none" when nothing paints it.
    static std::string colourOf(Init& thing) {
        const auto paintable = thing.GetProperty<PaintableUsingSpinePalette>();
        if (!paintable) {
            return "none";
        }
        const auto state = paintable->GetCurrentState(thing.bundleCache(), false, thing.sceneObjectTracker());
        if (state->states.empty() || !state->states.begin()->second.index) {
            return "none";
        }
        return state->states.begin()->second.index->paletteId();
    }
    /// The buttons of the colour bar beside the selected thing, left to right.
    static std::vector<Vector2> colourButtons() { return buttonsNamed("Color"); }
    static std::string paintOf(Init& wall) {
        const auto paintable = wall.GetProperty<PaintableUsingSpinePalette>();
        if (!paintable) {
            return "none";
        }
        const auto state = paintable->GetCurrentState(wall.bundleCache(), false, wall.sceneObjectTracker());
        return state->states.empty() ? "none" : state->states.begin()->second.asset->name();
    }
    /// Screen pixels to a unit of the world.
    static float pixelsPerUnit() { return screen(Vector2(1, 0)).x - screen(Vector2(0, 0)).x; }
    /// Pans along the ceiling until a finger reaches the object well inside the screen.
    Vector2 panTo(const engine::SceneObject& object) {
        for (int pans = 0; pans < 10; ++pans) {
            const Option<Vector2> at = reachOf(object);
            if (at && at->x > 0.15f * screenSize().x && at->x < 0.85f * screenSize().x) {
                return *at;
            }
            const Vector3 world = const_cast<engine::SceneObject&>(object).transform().position();
            const float towards = screen(Vector2(world.x, world.y)).x > 0.5f * screenSize().x ? 1.f : -1.f;
            const float top = screenSize().y - 10;
            player.drag(Vector2((0.5f + 0.2f * towards) * screenSize().x, top),
                        Vector2((0.5f - 0.2f * towards) * screenSize().x, top));
            step(30);
        }
        throw std::runtime_error(format("No finger reaches {}.", object.name()));
    }
    /// Drags the view along the screen from one point to another. The finger moves as it does in `player.drag`, in as
    /// many steps, so that the view goes the same way, but without the hold before it moves; it rests long enough
    /// before it lifts that the view glides no further.
    void panAlong(Vector2 from, Vector2 to) {
        constexpr int MOVES = 24;
        constexpr int REST = 8;
        player.down(0, from);
        for (int frame = 1; frame <= MOVES; ++frame) {
            player.move(0, frame == MOVES ? to : glm::mix(from, to, static_cast<float>(frame) / MOVES));
        }
        step(REST);
        player.up(0);
    }
    /// Steps until the view is at rest and has stood still for a frame, with what covers the sides of the screen, and
    /// what `shown` gives, unchanged since the frame before; or for that many frames, when it does not come to rest.
    void stepUntilTheViewRests(int mostFrames, const std::function<std::vector<Rect>()>& shown = {}) {
        CameraControllerInit& view = commonArgs().cameraController();
        const auto now = [&] {
            const Vector2 covered = view.coveredSidesInWorld();
            std::vector<Rect> state{Rect{cameraX(), 0, covered.x, covered.y}};
            if (shown) {
                std::ranges::copy(shown(), std::back_inserter(state));
            }
            return state;
        };
        std::vector<Rect> before = now();
        for (int frame = 0; frame < mostFrames; ++frame) {
            step();
            std::vector<Rect> after = now();
            if (view.isAtRest() && after == before) {
                return;
            }
            before = std::move(after);
        }
    }
    /// Holds a button of a wall's edit panel and moves the finger by so many pixels.
    void holdAndMove(const engine::SceneObject& button, Vector2 by) {
        const Vector2 at = panTo(button);
        player.down(0, at);
        step(10);
        for (int frame = 1; frame <= 30; ++frame) {
            player.move(0, at + by * (frame / 30.f));
        }
        step(10);
        player.up(0);
        step(40);
    }
    static engine::SceneObject& panelButton(Init& wall, std::string_view name) {
        const auto canvas = wall.GetProperty<RoomEditorWall>()->uiFuture().value();
        if (!canvas || !*canvas) {
            throw std::runtime_error("The wall has no edit panel.");
        }
        engine::SceneObject* button = (*canvas)->sceneObject().find(name);
        if (!button) {
            throw std::runtime_error(format("The wall's edit panel has no {}.", name));
        }
        return *button;
    }
};

TEST_P(RoomEditorPlayTest,
       HomesGroundFloorIsRebuiltAndTheNewHousesFloorTakesItsPresetsAndAllIsFoundAgainAfterARestart) {
    showMap();
    visit("HomeGroundFloor");
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());

    // The kitchen's chair, movable furniture now, goes into the trash can; the folded catalogue leaves it in reach.
    ASSERT_TRUE(spawned("kitchen/chair", "KitchenChair"));
    tapNamed("Fold");
    // It stands behind the kitchen's table, which is moved aside first, with what stands on it. A narrow screen opens
    // at the fridge, with the table under the catalogue's edge.
    bringIntoReach("dining_table");
    const float here = commonArgs().cameraController().transform().position().x;
    const Handle<Init> table = spawned("kitchen/dining_table", "dining_table");
    ASSERT_TRUE(table);
    const float tableWas = table->position2D().x;
    carry(*table, "dining_table", Vector2(here - 3, -2.9f));
    ASSERT_LT(table->position2D().x, tableWas - 2);
    bringIntoReach("chair");
    throwAway(*spawned("kitchen/chair", "KitchenChair"), "chair");
    EXPECT_FALSE(spawned("kitchen/chair", "KitchenChair"));
    tapNamed("Fold");

    // A sofa comes out of the living room's page, and is turned the other way by its flip button.
    tapCategory(0);
    tapNamed("LivingRoom", 120);
    // Its packed things stand under their pack's name.
    std::vector<std::string> headers;
    for (const RoomEditorLayoutGroupUI* header : app().scenes().components<RoomEditorLayoutGroupUI>()) {
        if (header->sceneObject().isActiveInHierarchy()) {
            headers.push_back(header->sceneObject().find("Title")->requireComponent<engine::Label>().text());
        }
    }
    EXPECT_THAT(headers, testing::Contains("Cosy Home"));
    const auto sofasBefore = spawnedOf("living_room/sofa");
    const Vector2 floor(worldAt(0.3f, 0.5f).x, -2.6f);
    pullOut(scrollTo("living_room/sofa"), floor);
    auto sofas = spawnedOf("living_room/sofa");
    ASSERT_EQ(sofas.size(), sofasBefore.size() + 1);
    std::string sofa;
    for (const auto& [id, object] : sofas) {
        if (!sofasBefore.contains(id)) {
            sofa = id;
        }
    }
    const Vector2 sofaAt = spawned("living_room/sofa", sofa)->position2D();
    EXPECT_NEAR(sofaAt.x, floor.x, 1.5f);
    tapNamed("Flip");
    EXPECT_TRUE(spawned("living_room/sofa", sofa)->GetProperty<IDraggable>()->isFlipped());

    // Its cloth starts lilac; the second colour of the bar above it makes it coral, and the next sofa out of the
    // catalogue comes coral too.
    EXPECT_EQ(colourOf(*spawned("living_room/sofa", sofa)), "lilac");
    const std::vector<Vector2> colours = colourButtons();
    // The rest of them are scrolled to on a 4:3 screen, where the bar narrows to the room beside the catalogue.
    ASSERT_GE(colours.size(), 4u);
    // None of them lies under the catalogue's fold button, which would take a tap on it.
    {
        const RoomEditorUI* screen = engine::app().scenes().components<RoomEditorUI>().front();
        const Rect fold = screenRectOf(screen->sceneObject().find("Catalogue/Fold")->requireComponent<UiRect>());
        for (const engine::ScrollView* strip : app().scenes().components<engine::ScrollView>()) {
            if (strip->sceneObject().name() == "Strip" && strip->sceneObject().isActiveInHierarchy() &&
                strip->sceneObject().componentInParents<RoomEditorSelectedItemButtons>()) {
                const Rect shown = screenRectOf(strip->sceneObject().requireComponent<UiRect>());
                EXPECT_FALSE(shown.overlaps(fold)) << shown.ToString() << " under " << fold.ToString();
            }
        }
    }
    player.tap(colours[1]);
    step(40);
    EXPECT_EQ(colourOf(*spawned("living_room/sofa", sofa)), "coral");
    // Beside the first, and left of the catalogue, which covers half of a narrow screen.
    const std::string secondSofa =
        pullOutAnother("living_room/sofa", Vector2(std::min(floor.x + 4, worldAt(0.5f, 0.5f).x), -2.6f));
    ASSERT_FALSE(secondSofa.empty());
    EXPECT_EQ(colourOf(*spawned("living_room/sofa", secondSofa)), "coral");

    // The kitchen's wall takes the banded paint.
    tapCategory(3);
    tapNamed("WallPaint", 60);
    const auto kitchen = spawnedOf("home/walls/kitchen");
    ASSERT_EQ(kitchen.size(), 1u);
    Init& wall = *kitchen.begin()->second;
    ASSERT_LT(worldAt(0.2f, 0.75f).x, -2.5f) << "The kitchen is out of sight.";
    pullOut(scrollTo("banded_wall"), Vector2(worldAt(0.2f, 0.75f).x, 2.2f));
    EXPECT_EQ(paintOf(wall), "banded_wall");

    // Its floor, the kitchen's own tiles until now, takes the tiles of the floor paints.
    const Handle<Init> kitchenFloor = spawned("home/floor_visual", "ground-kitchen-floor");
    ASSERT_TRUE(kitchenFloor);
    EXPECT_EQ(paintOf(*kitchenFloor), "kitchen_floor");
    tapNamed("FloorPaint", 60);
    pullOut(scrollTo("tiles"), Vector2(worldAt(0.2f, 0.5f).x, -3.1f));
    EXPECT_EQ(paintOf(*kitchenFloor), "tiles");
    EXPECT_EQ(paintOf(*spawned("home/floor_visual", "ground-living-room-floor")), "living_room_floor");

    // A door goes onto the kitchen's wall.
    tapCategory(2);
    tapNamed("Doors", 60);
    const std::size_t doorsBefore = spawnedOf("room_editor/parts/door").size();
    RoomEditorItemUI* door = itemShowing("room_editor/parts/door");
    ASSERT_NE(door, nullptr);
    const Option<Vector2> doorAt = reachOf(door->sceneObject());
    ASSERT_TRUE(doorAt);
    pullOut(*doorAt, Vector2(worldAt(0.15f, 0.5f).x, -1));
    EXPECT_EQ(spawnedOf("room_editor/parts/door").size(), doorsBefore + 1);
    const auto doors = spawnedOf("room_editor/parts/door");

    // A light switch goes onto the wall; out of the editor, a tap on it puts the room's light out.
    tapNamed("Lights", 60);
    RoomEditorItemUI* lights = itemShowing("room_editor/parts/room_switch");
    ASSERT_NE(lights, nullptr);
    const Option<Vector2> lightsAt = reachOf(lights->sceneObject());
    ASSERT_TRUE(lightsAt);
    const auto switchesBefore = spawnedOf("room_editor/parts/room_switch");
    // On the bare wall above the kitchen's units, clear of them and of what stands on them, in sight and in reach
    // at every size.
    pullOut(*lightsAt, Vector2(-9.0f, 1.55f));
    std::string lightSwitch;
    for (const auto& [id, object] : spawnedOf("room_editor/parts/room_switch")) {
        if (!switchesBefore.contains(id)) {
            lightSwitch = id;
        }
    }
    ASSERT_FALSE(lightSwitch.empty());
    // It hangs on the banded kitchen wall, in front of the paint and of the band's lines.
    Init* hungOn = wallUnder(*spawned("room_editor/parts/room_switch", lightSwitch));
    EXPECT_EQ(hungOn, &wall);
    if (hungOn) {
        EXPECT_THAT(drawnOverBy(*spawned("room_editor/parts/room_switch", lightSwitch), *hungOn), testing::IsEmpty());
    }

    // A background from its page goes behind the floor, and its move button shows before the whole room.
    tapNamed("Backgrounds", 60);
    RoomEditorItemUI* city = itemShowing("room_editor/parts/background_city");
    ASSERT_NE(city, nullptr);
    const Option<Vector2> cityAt = reachOf(city->sceneObject());
    ASSERT_TRUE(cityAt);
    player.tap(*cityAt);
    step(30);
    const auto backgrounds = spawnedOf("room_editor/parts/background_city");
    ASSERT_EQ(backgrounds.size(), 1u);
    Init& background = *backgrounds.begin()->second;
    EXPECT_TRUE(background.GetProperty<ICustomSnapper>()->IsSnapped());
    const auto* move = background.sceneObject().componentInChildren<RoomEditorInGameGizmoButton>();
    ASSERT_NE(move, nullptr);
    ASSERT_TRUE(reachOf(move->button()->sceneObject()));
    const engine::Camera& camera = commonArgs().cameraController().MainCamera();
    const float moveDepth = camera.worldToViewport(move->transform().position()).z;
    EXPECT_LT(moveDepth, camera.worldToViewport(wall.position3D()).z);
    EXPECT_GE(moveDepth, camera.nearClip());
    // Tapped again, it goes.
    player.tap(*cityAt);
    step(30);
    EXPECT_TRUE(spawnedOf("room_editor/parts/background_city").empty());

    tapNamed("Exit", 60);
    ASSERT_FALSE(isEditorOpen());
    const Option<Vector2> switchAt =
        reachOf(spawned("room_editor/parts/room_switch", lightSwitch)->getTransform().sceneObject());
    ASSERT_TRUE(switchAt);
    // Every floor of Home is a room of its own, each lit.
    EXPECT_EQ(spawnedOf("new_house/darkness").size(), 3u);
    EXPECT_EQ(darkRooms(), 0);
    player.tap(*switchAt);
    step(30);
    EXPECT_TRUE(isSwitchedOff(lightSwitch));
    EXPECT_EQ(darkRooms(), 1);
    // Switched on again, the room is lit; then out again for the rest of the round.
    player.tap(*switchAt);
    step(30);
    EXPECT_FALSE(isSwitchedOff(lightSwitch));
    EXPECT_EQ(darkRooms(), 0);
    player.tap(*switchAt);
    step(30);
    EXPECT_TRUE(isSwitchedOff(lightSwitch));
    EXPECT_EQ(darkRooms(), 1);
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    // While the editor is open no room is dark.
    EXPECT_EQ(darkRooms(), 0);

    // Wall edit: the living room's wall is widened by its panel's width button, and the kitchen's lowered by its
    // height button.
    tapCategory(3);
    tapNamed("Walls", 60);
    ASSERT_TRUE(commonArgs().initParameters->roomEditorStateForThisLocation->wallEditMode().value());
    Init& livingRoomWall = *spawnedOf("home/walls/living_room").begin()->second;
    Init& kitchenWall = *spawnedOf("home/walls/kitchen").begin()->second;
    const float livingRoomWidth = livingRoomWall.GetProperty<RoomEditorWall>()->width();
    const float kitchenHeight = kitchenWall.GetProperty<RoomEditorWall>()->height();
    // The walls' panels are the editor's, drawn in front of all that stands in the room: the sofa hides none of them.
    for (Init* panelled : {&livingRoomWall, &kitchenWall}) {
        const auto canvas = panelled->GetProperty<RoomEditorWall>()->uiFuture().value();
        ASSERT_TRUE(canvas && *canvas);
        const engine::Canvas* drawn = engine::Canvas::around((*canvas)->sceneObject());
        ASSERT_NE(drawn, nullptr);
        for (const auto* renderer :
             spawned("living_room/sofa", sofa)->getTransform().sceneObject().componentsInChildren<engine::Renderer>()) {
            EXPECT_TRUE(drawOrderOf(*renderer).isBehind(drawn->drawOrder())) << renderer->sceneObject().name();
        }
    }
    holdAndMove(panelButton(livingRoomWall, "Width"), Vector2(0.6f * pixelsPerUnit(), 0));
    const float widened = livingRoomWall.GetProperty<RoomEditorWall>()->width();
    EXPECT_GT(widened, livingRoomWidth + 0.3f);
    EXPECT_LT(widened, livingRoomWidth + 0.9f);
    holdAndMove(panelButton(kitchenWall, "Height"), Vector2(0, 0.5f * pixelsPerUnit()));
    const float lowered = kitchenWall.GetProperty<RoomEditorWall>()->height();
    EXPECT_LT(lowered, kitchenHeight - 0.2f);
    EXPECT_GT(lowered, kitchenHeight - 0.8f);
    EXPECT_NEAR(livingRoomWall.GetProperty<RoomEditorWall>()->width(), widened, 1e-4f);
    // The kitchen's floor is laid out afresh under its lowered wall, and the sofa on it fitted to it again, near where
    // it was put.
    const Vector2 sofaOnTheNewFloor = spawned("living_room/sofa", sofa)->position2D();
    EXPECT_LT(glm::distance(sofaOnTheNewFloor, sofaAt), 0.5f);
    tapNamed("Exit", 60);
    ASSERT_FALSE(isEditorOpen());
    // The lowered wall steps down at the floor's end, and the room is dark again now that the editor is closed.
    EXPECT_EQ(darkRooms(), 1);
    leave();

    // On the new house's floor, a grown-up comes out of the drawer and stands in the left room, beside the moving
    // things that stand along its wall rather than before them.
    visit("NewHouseGroundFloor");
    tapNamed("DrawerButton", 60);
    const Vector2 dropped = worldAt(0.35f, 0.62f);
    player.drag(std::string("grown_up"), Vector2(0.35f * screenSize().x, 0.62f * screenSize().y));
    step(60);
    tapNamed("DrawerButton", 60);
    Handle<Init> grownUp;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        if (object->HasProperty<SpineCharacter>() && object->sceneObject().isActiveInHierarchy() &&
            std::abs(object->position2D().x - dropped.x) < 2.5f) {
            grownUp = object;
        }
    }
    ASSERT_TRUE(grownUp);
    ASSERT_TRUE(grownUp->IsSnappedToSurface());
    const std::string grownUpId = grownUp->objectId().ToString();
    ASSERT_TRUE(spawned("new_house/wall", "ground-left-room"));

    // Each preset rebuilds the floor behind the loading screen, and the presets stay on offer for the next one.
    const auto bunniesBefore = spawnedOf("playroom/bunny");
    const std::size_t sofasBeforePresets = spawnedOf("living_room/sofa").size();
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    for (const char* choice : {"Panel/Empty", "Panel/Furnished"}) {
        SCOPED_TRACE(choice);
        tapNamed("TopLeft/Presets", 60);
        tapNamed(choice, 90);
        EXPECT_FALSE(spawned("new_house/wall", "ground-left-room"))
            << "The walls are the preset's, with ids of their own.";
        EXPECT_FALSE(spawnedOf("new_house/wall").empty());
        ASSERT_TRUE(grownUp) << "The grown-up is not thrown away with the floor.";
        EXPECT_TRUE(grownUp->IsSnappedToSurface()) << "The grown-up lands on the new floor.";
    }
    // The furnished floor brought its own bunny, beside any kept elsewhere in the house.
    std::string bunny;
    for (const auto& [id, object] : spawnedOf("playroom/bunny")) {
        if (!bunniesBefore.contains(id)) {
            bunny = id;
        }
    }
    ASSERT_FALSE(bunny.empty());
    EXPECT_TRUE(spawned("playroom/bunny", bunny)->IsSnappedToSurface()) << "What the preset lays down lands too.";
    // And it is furnished, with a sofa where the empty floor had none.
    EXPECT_EQ(spawnedOf("living_room/sofa").size(), sofasBeforePresets + 1);
    const Vector2 bunnyAt = spawned("playroom/bunny", bunny)->position2D();

    // Closed with the editor open: the next launch finds everything as it was left, on both floors.
    step(30);
    restart();
    showMap();
    visit("HomeGroundFloor");
    EXPECT_FALSE(spawned("kitchen/chair", "KitchenChair"));
    ASSERT_TRUE(spawned("living_room/sofa", sofa));
    EXPECT_LT(glm::distance(spawned("living_room/sofa", sofa)->position2D(), sofaOnTheNewFloor), 0.05f);
    EXPECT_TRUE(spawned("living_room/sofa", sofa)->GetProperty<IDraggable>()->isFlipped());
    EXPECT_EQ(colourOf(*spawned("living_room/sofa", sofa)), "coral");
    EXPECT_EQ(paintOf(*spawnedOf("home/walls/kitchen").begin()->second), "banded_wall");
    EXPECT_EQ(paintOf(*spawned("home/floor_visual", "ground-kitchen-floor")), "tiles");
    EXPECT_EQ(paintOf(*spawned("home/floor_visual", "ground-living-room-floor")), "living_room_floor");
    EXPECT_NEAR(spawnedOf("home/walls/living_room").begin()->second->GetProperty<RoomEditorWall>()->width(), widened,
                0.01f);
    EXPECT_NEAR(spawnedOf("home/walls/kitchen").begin()->second->GetProperty<RoomEditorWall>()->height(), lowered,
                0.01f);
    EXPECT_EQ(spawnedOf("room_editor/parts/door").size(), doors.size());
    for (const auto& [id, object] : doors) {
        EXPECT_TRUE(spawned("room_editor/parts/door", id)) << id;
    }
    ASSERT_TRUE(spawned("room_editor/parts/room_switch", lightSwitch));
    EXPECT_TRUE(isSwitchedOff(lightSwitch));
    ASSERT_FALSE(isEditorOpen());
    EXPECT_EQ(darkRooms(), 1);

    leave();
    visit("NewHouseGroundFloor");
    ASSERT_TRUE(spawned("playroom/bunny", bunny));
    EXPECT_LT(glm::distance(spawned("playroom/bunny", bunny)->position2D(), bunnyAt), 0.05f);
    EXPECT_FALSE(spawned("new_house/wall", "ground-left-room"));
    bool grownUpFound = false;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        grownUpFound = grownUpFound || object->objectId().ToString() == grownUpId;
    }
    EXPECT_TRUE(grownUpFound);
    // The floor that the presets made offers them again.
    tapNamed("RoomEditor", 60);
    EXPECT_TRUE(player.reach("TopLeft/Presets"));
}

// A child taps the presets question away while it still grows, on its close button or on the dimmed screen around
// it: the question goes, and the editor and then the location give their ways out back.
class RoomEditorPresetsPlayTest : public test::PlayTest {};

TEST_F(RoomEditorPresetsPlayTest, ThePresetsQuestionTappedAwayWhileItStillGrowsGoesAndTheWaysOutComeBack) {
    showMap();
    visit("NewHouseGroundFloor");
    player.tap("RoomEditor");
    player.until("TopLeft/Presets", 300);
    const auto closedAtOnce = [&](const std::function<void()>& tapAway) {
        player.tap("TopLeft/Presets");
        player.until("Panel/Close", 300);
        tapAway();
        for (int frame = 0; frame < 120 && !player.reach("TopLeft/Exit"); ++frame) {
            player.wait(1);
        }
        return player.reach("TopLeft/Exit").isSome() && !player.reach("Panel/Close");
    };
    // The close button grows out from the middle with the panel, so the first taps may slip off it.
    ASSERT_TRUE(closedAtOnce([&] {
        for (int frame = 0; frame < 20 && player.reach("Panel/Close") && !player.reach("TopLeft/Exit"); frame += 4) {
            player.tap("Panel/Close");
        }
    })) << "closed with its button";
    // The dimmed screen takes a finger from the first frame on; a corner lies far from the panel.
    ASSERT_TRUE(closedAtOnce([&] { player.tap(Vector2(20, 20)); })) << "closed by the dimmed screen";
    player.tap("TopLeft/Exit");
    player.until("BackToMap", 300);
    leave();
}

// Two fingers let go of the presets button and the exit in the same frame, in either order: the editor closes, the
// question that began to grow goes with it, and the location gives its way back to the map again.
TEST_F(RoomEditorPresetsPlayTest, ThePresetsAndTheExitLetGoTogetherLeaveNoQuestionOverTheLocation) {
    showMap();
    visit("NewHouseGroundFloor");
    for (const bool presetsFirst : {true, false}) {
        SCOPED_TRACE(presetsFirst ? "the presets first" : "the exit first");
        player.until("RoomEditor", 300);
        player.tap("RoomEditor");
        player.until("TopLeft/Presets", 300);
        player.until("TopLeft/Exit", 300);
        player.down(0, "TopLeft/Presets");
        player.down(1, "TopLeft/Exit");
        engine::input().release(presetsFirst ? 0 : 1);
        engine::input().release(presetsFirst ? 1 : 0);
        player.wait(1);
        for (int frame = 0; frame < 300 && !player.reach("BackToMap"); ++frame) {
            player.wait(1);
        }
        ASSERT_TRUE(player.reach("BackToMap"));
        EXPECT_FALSE(services::PopupManager::Instance()->maybeCurrentPopup());
        EXPECT_TRUE(player.reach("RoomEditor"));
    }
    leave();
}

// Home's pictures, clocks, bathroom shelf and rugs are the room editor's to move: each stands where Home has always had
// it, a picture goes from one wall to another and a rug across the floor, and both are found there after a restart.
class HomesWallThingsPlayTest : public RoomEditorPlayTest {
protected:
    /// Opens the attic and gives the playroom's wall, which holds the swing and the rainbow picture beside it.
    Handle<InteractableObjectBaseInit> openTheAtticsPlayroomWall() {
        showMap();
        visit("HomeAttic");
        step(60);
        const Handle<InteractableObjectBaseInit> wall = wallOf(*spawned("playroom/swing", "Swing"));
        EXPECT_EQ(wallOf(*spawned("home/movable/picture_rainbow", "RainbowPicture")), wall);
        return wall;
    }
    struct Placed {
        std::string templateAddress;
        std::string id;
        Vector2 at;
        bool onAWall;
    };
    /// Where Home has them in the world: the first floor lies 7.8 above the ground floor, the attic 15.6.
    static std::vector<Placed> shipped() {
        return {{"home/picture_boat", "BoatPicture", {3.4f, 1.73f}, true},
                {"home/picture_flower", "FlowerPicture", {9.95f, 1.65f}, true},
                {"home/movable/wall_clock", "LivingRoomClock", {11.2f, 2.15f}, true},
                {"clocks/digital_clock", "KitchenClock", {-6.65f, 1.55f}, true},
                {"living_room/rug_pink", "LivingRoomRug", {7.3f, -2.95f}, false},
                {"home/picture_cat", "CatPicture", {-8.45f, 9.3f}, true},
                {"home/picture_rocket", "RocketPicture", {-2.76f, 8.3f}, true},
                {"home/movable/wall_shelf", "BathroomShelf", {12.9f, 8.27f}, true},
                {"bedroom/rug_lilac", "BedroomRug", {-10.65f, 4.85f}, false},
                {"bedroom/rug_sky", "ChildRug", {-5.f, 4.85f}, false},
                {"bathroom/bath_mat", "BathMat", {12.1f, 4.95f}, false},
                {"home/movable/picture_rainbow", "RainbowPicture", {-9.3f, 17.3f}, true},
                {"home/movable/wall_clock", "AtticClock", {4.6f, 17.2f}, true},
                {"home/movable/rug_rainbow", "RainbowRug", {-6.6f, 12.65f}, false},
                {"timed_toggle/photo_frame", "PhotoFrame", {4.95f, 1.78f}, true},
                {"living_room/coat_hooks", "CoatHooks", {3.28f, 0.25f}, true},
                {"bathroom/mirror", "BathroomMirror", {8.55f, 8.46f}, true},
                {"bathroom/towel_rail", "TowelRail", {9.9f, 9.75f}, true},
                {"laundry/washing_machine", "WashingMachine", {1.95f, 5.7f}, false},
                {"playroom/swing", "Swing", {-4.75f, 18.9f}, true},
                {"locks/cabinet", "TreasureCabinet", {3.55f, 16.4f}, true},
                {"keypads/safe", "Safe", {-9.15f, 12.3f}, false},
                {"playroom/balloon_pump", "BalloonPump", {6.68f, 13.5f}, false},
                {"snail_race/track", "SnailTrack", {9.4f, 12.3f}, false}};
    }
    /// Pans along the ceiling until the thing, at the right of the view, is well in sight.
    void bringWellIntoSight(const Init& thing) {
        for (int pans = 0; pans < 6 && screen(thing.position2D()).x > 0.6f * screenSize().x; ++pans) {
            const float top = screenSize().y - 10;
            player.drag(Vector2(0.7f * screenSize().x, top), Vector2(0.45f * screenSize().x, top));
            step(30);
        }
    }
    /// Takes a wall of the new house's upper floor away, after moving the moving-in shelf that far sideways unless it
    /// is zero, and follows the wellies that fall onto it meanwhile.
    void fallOntoTheMovingInShelf(float shelfMovedBy);
    /// What the thing is snapped onto; empty when it is on none.
    static Handle<Init> holderOf(Init& thing) {
        const auto snapper = thing.GetProperty<ICustomSnapper>();
        const Option<SnapperData> snapped = snapper ? snapper->IsSnapped() : None;
        return snapped ? snapped->holderObject() : Handle<Init>();
    }
    /// Closes the editor, leaves, restarts the game and goes to the floor again.
    void closeAndComeBackTo(const std::string& floor) {
        tapNamed("Exit", 60);
        leave();
        restart();
        showMap();
        visit(floor);
        step(60);
    }
    /// Carries a thing that stands on the floor so far along it, and gives where it stands then, on the floor.
    Vector2 moveAlongTheFloor(Init& thing, const std::string& name, float by) {
        const Vector2 to(thing.position2D().x + by, thing.position2D().y);
        carry(thing, name, to);
        EXPECT_TRUE(thing.IsSnappedToSurface()) << name;
        EXPECT_LT(std::abs(thing.position2D().x - to.x), 0.3f) << name << " stands at " << thing.position2D().x;
        return thing.position2D();
    }
    /// What the thing hangs on: a wall of the room editor's, or nothing.
    static Handle<Init> wallOf(Init& thing) {
        const auto snapper = thing.GetProperty<ICustomSnapper>();
        const Option<SnapperData> snapped = snapper ? snapper->IsSnapped() : None;
        const Handle<Init> holder = snapped ? snapped->holderObject() : Handle<Init>();
        return holder && holder->HasProperty<RoomEditorWall>() ? holder : Handle<Init>();
    }
    /// Each is there once, on its wall or lying on the floor, at its place unless `moved` gives it another.
    static void expectInPlace(const std::map<std::string, Vector2>& moved = {}) {
        for (const Placed& placed : shipped()) {
            SCOPED_TRACE(placed.id);
            int found = 0;
            for (const auto& [id, object] : spawnedOf(placed.templateAddress)) {
                found += id == placed.id;
            }
            ASSERT_EQ(found, 1);
            Init& thing = *spawned(placed.templateAddress, placed.id);
            const auto to = moved.find(placed.id);
            const Vector2 at = to == moved.end() ? placed.at : to->second;
            EXPECT_LT(glm::distance(thing.position2D(), at), 0.05f)
                << thing.position2D().x << ", " << thing.position2D().y;
            if (placed.onAWall) {
                EXPECT_TRUE(wallOf(thing));
            } else if (placed.at.y < 0) {
                // The floors above land what stands on them when they are played, as their furniture does.
                EXPECT_TRUE(thing.IsSnappedToSurface());
            }
        }
    }
};

// In the first save no two things hung on one of Home's walls, on any floor, are drawn over each other, nor touch.
TEST_P(HomesWallThingsPlayTest, NoTwoThingsOnAWallOfTheFirstSaveMeet) {
    showMap();
    visit("HomeGroundFloor");
    step(60);
    std::map<Handle<Init>, std::vector<std::pair<std::string, Rect>>> onWalls;
    for (const Handle<Init>& object : commonArgs().resolver->initToHolder() | std::views::keys) {
        if (const Handle<Init> wall = object ? wallOf(*object) : Handle<Init>()) {
            // The size that it is sorted by, which is what it draws: its picture's file may have a margin around that.
            onWalls[wall].emplace_back(object->name(),
                                       object->currentSortingData().ToBounds(object->transform()).rect());
        }
    }
    EXPECT_GE(onWalls.size(), 6U) << "the walls with something on them, on every floor";
    for (const auto& [wall, things] : onWalls) {
        for (std::size_t i = 0; i < things.size(); ++i) {
            for (std::size_t j = i + 1; j < things.size(); ++j) {
                const Rect& a = things[i].second;
                const Rect& b = things[j].second;
                const Vector2 apart = glm::max(a.min() - b.max(), b.min() - a.max());
                EXPECT_GT(std::max(apart.x, apart.y), 0.02f)
                    << things[i].first << " at " << a.ToString() << " and " << things[j].first << " at " << b.ToString()
                    << " on " << wall->name();
            }
        }
    }
}

TEST_P(HomesWallThingsPlayTest, APictureIsHungOnAnotherWallAndARugLaidElsewhereAndBothAreFoundThereAfterARestart) {
    showMap();
    visit("HomeGroundFloor");
    step(60);
    expectInPlace();
    // What stands on the bathroom's shelf stands on it still.
    EXPECT_LT(glm::distance(thing("bathroom/shampoo%shampoo").position2D(), Vector2(12.9f, 8.27f)), 1.f);

    // A tap answers as it always has, and moves nothing.
    bringIntoReach("picture_boat");
    Init& boat = *spawned("home/picture_boat", "BoatPicture");
    tapNamed("picture_boat");
    EXPECT_LT(glm::distance(boat.position2D(), Vector2(3.4f, 1.73f)), 0.01f);

    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapNamed("Fold");
    // The boat comes off the living room's wall and goes onto the kitchen's, by the lift.
    const Handle<Init> livingRoomWall = wallOf(boat);
    ASSERT_TRUE(livingRoomWall);
    const Vector2 kitchen(-3.6f, 1.7f);
    carry(boat, "picture_boat", kitchen);
    EXPECT_LT(glm::distance(boat.position2D(), kitchen), 0.3f) << boat.position2D().x << ", " << boat.position2D().y;
    ASSERT_TRUE(wallOf(boat));
    EXPECT_NE(wallOf(boat), livingRoomWall);
    const Vector2 boatAt = boat.position2D();
    // The living room's rug is laid nearer the lift.
    Init& rug = *spawned("living_room/rug_pink", "LivingRoomRug");
    panTo(rug.getTransform().sceneObject());
    const Vector2 floor(rug.position2D().x - 2.5f, -3.1f);
    ASSERT_GT(screen(floor).x, 0.05f * screenSize().x);
    carry(rug, "rug_pink", floor);
    EXPECT_TRUE(rug.IsSnappedToSurface());
    EXPECT_GT(glm::distance(rug.position2D(), Vector2(7.3f, -2.95f)), 1.f);
    const Vector2 rugAt = rug.position2D();
    // Chosen once it is laid, the rug, which the save has kept no colour of, wears its own pink; the bar's third
    // colour makes it yellow.
    EXPECT_EQ(colourOf(rug), "pink");
    tapColour(2);
    EXPECT_EQ(colourOf(rug), "sun");
    shutRestartAndComeBackHome();
    expectInPlace({{"BoatPicture", boatAt}, {"LivingRoomRug", rugAt}});
    EXPECT_EQ(colourOf(*spawned("living_room/rug_pink", "LivingRoomRug")), "sun");
    // The pouffe beside it, never coloured, is in the colour it was drawn in.
    EXPECT_EQ(colourOf(*spawned("bedroom/pouffe", "Pouffe")), "coral");

    // The furnished preset hangs the floor's pictures and clocks on its own walls, and lays its rug, where Home has
    // them.
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapNamed("TopLeft/Presets", 60);
    tapNamed("Panel/Furnished", 90);
    for (const Placed& placed : shipped()) {
        if (placed.at.y > 3) {
            continue;
        }
        SCOPED_TRACE(placed.id);
        // The floor's own pictures, clocks and rugs go, the rug the child laid too: the preset's take their places.
        EXPECT_FALSE(spawned(placed.templateAddress, placed.id));
        int found = 0;
        for (const auto& [id, object] : spawnedOf(placed.templateAddress)) {
            if (glm::distance(object->position2D(), placed.at) < 0.05f) {
                ++found;
                EXPECT_EQ(bool(wallOf(*object)), placed.onAWall);
            }
        }
        EXPECT_EQ(found, 1);
    }
}

// A picture let go high on its wall, most of it above the wall's top, comes down until all of it hangs on the wall
// rather than past the ceiling and off the top of the screen, and hangs there after a restart.
TEST_P(HomesWallThingsPlayTest, APictureLetGoAtTheTopOfItsWallHangsWhollyOnIt) {
    showMap();
    visit("HomeGroundFloor");
    step(60);
    bringIntoReach("picture_flower");
    Init& flower = *spawned("home/picture_flower", "FlowerPicture");
    bringWellIntoSight(flower);
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapNamed("Fold");
    const Vector2 high(flower.position2D().x - 1.f, 3.3f);
    const auto expectOnItsWall = [&](Init& picture) {
        const Handle<Init> wall = wallOf(picture);
        ASSERT_TRUE(wall);
        const Rect drawn = picture.currentSortingData().ToBounds(picture.transform()).rect();
        // A wall hangs from its top.
        EXPECT_LE(drawn.max().y, wall->position2D().y + 0.01f)
            << "its top is at " << drawn.max().y << ", the wall's at " << wall->position2D().y;
        EXPECT_LT(std::abs(picture.position2D().x - high.x), 0.3f) << picture.position2D().x;
    };
    carry(flower, "picture_flower", high);
    expectOnItsWall(flower);
    const Vector2 hungAt = flower.position2D();
    EXPECT_LT(hungAt.y, high.y);
    shutRestartAndComeBackHome();
    Init& again = *spawned("home/picture_flower", "FlowerPicture");
    expectOnItsWall(again);
    EXPECT_LT(glm::distance(again.position2D(), hungAt), 0.05f) << again.position2D().x << ", " << again.position2D().y;
}

// A clock let go at the very top of a wall, in Home and in the new house, hangs wholly below the ceiling's trim, which
// is drawn in front of what hangs on the walls, so that none of it is hidden; one let go over the cord of the new
// house's lamp hangs clear of the lamp. The swing, which hangs from the ceiling, reaches up behind the trim still.
TEST_P(HomesWallThingsPlayTest, AClockLetGoAtTheTopOfAWallHangsBelowTheCeilingsTrimAndClearOfTheLamps) {
    // The bottom of the trim drawn along the top of the wall over that point.
    const auto trimBottomOver = [](Vector2 at) -> Option<float> {
        for (const engine::SpriteRenderer* trim : app().scenes().components<engine::SpriteRenderer>()) {
            const engine::Transform* parent = trim->transform().parent();
            if (trim->sceneObject().name() != "Ceiling" || !parent || parent->sceneObject().name() != "Fixtures" ||
                !trim->sceneObject().isActiveInHierarchy()) {
                continue;
            }
            const Bounds drawn = trim->localBounds();
            const Vector2 a = XY(trim->transform().transformPoint(drawn.min()));
            const Vector2 b = XY(trim->transform().transformPoint(drawn.max()));
            const Vector2 low = glm::min(a, b);
            const Vector2 high = glm::max(a, b);
            if (at.x >= low.x && at.x <= high.x && at.y <= high.y && at.y > high.y - 3) {
                return low.y;
            }
        }
        return None;
    };
    const auto boxOf = [](Init& thing) { return thing.currentSortingData().ToBounds(thing.transform()).rect(); };
    showMap();
    for (const char* floor : {"NewHouseGroundFloor", "HomeGroundFloor"}) {
        SCOPED_TRACE(floor);
        visit(floor);
        step(60);
        Handle<Init> lamp;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (object && object->sceneObject().name() == "NewHouseGroundLeftLamp") {
                lamp = object;
            }
        }
        ASSERT_EQ(bool(lamp), std::string_view(floor) == "NewHouseGroundFloor");
        tapNamed("RoomEditor", 60);
        ASSERT_TRUE(isEditorOpen());
        tapCategory(0);
        tapNamed("LivingRoom", 120);
        const Vector2 high(worldAt(0.4f, 0.5f).x, 3.5f);
        const Option<float> trim = trimBottomOver(high);
        ASSERT_TRUE(trim);
        ASSERT_LT(*trim, 3.5f);
        const std::string clock = pullOutAnother("home/movable/wall_clock", high);
        ASSERT_FALSE(clock.empty());
        Init& hung = *spawned("home/movable/wall_clock", clock);
        ASSERT_TRUE(wallOf(hung));
        EXPECT_LE(boxOf(hung).max().y, *trim + 0.01f) << "its top is hidden behind the trim, down to " << *trim;
        EXPECT_LT(std::abs(hung.position2D().x - high.x), 0.3f) << hung.position2D().x;
        if (lamp) {
            const std::string another =
                pullOutAnother("home/movable/wall_clock", lamp->position2D() + Vector2(0, -0.6f));
            ASSERT_FALSE(another.empty());
            Init& byTheLamp = *spawned("home/movable/wall_clock", another);
            ASSERT_TRUE(wallOf(byTheLamp));
            EXPECT_FALSE(boxOf(byTheLamp).overlaps(boxOf(*lamp)))
                << "it hangs over the lamp, at " << byTheLamp.position2D().x << ", " << byTheLamp.position2D().y;
            EXPECT_LE(boxOf(byTheLamp).max().y, *trim + 0.01f);
        }
        tapNamed("Exit", 60);
        leave();
    }
    visit("HomeAttic");
    step(60);
    Init& swing = *spawned("playroom/swing", "Swing");
    const Option<float> trim = trimBottomOver(Vector2(swing.position2D().x, boxOf(swing).max().y - 0.01f));
    ASSERT_TRUE(trim);
    EXPECT_GT(boxOf(swing).max().y, *trim) << "the swing's ropes reach up behind the trim";
}

// The Clinic's wheelchair, pulled out of the Clinic's page of the catalogue, wears its own coral until the colour bar
// makes it yellow, and is yellow after a restart; the Clinic's own wheelchair and palm, which its save has kept no
// colour of, are in the colours they were drawn in.
// A picture let go over the kitchen's cupboard at the height of the clock beside it is kept clear of the cupboard, and
// of the clock too: it hangs where it covers neither, and is found there after a restart.
TEST_P(HomesWallThingsPlayTest, APictureLetGoOverTheKitchensCupboardHangsClearOfTheClockBesideIt) {
    const auto boxOf = [](Init& thing) { return thing.currentSortingData().ToBounds(thing.transform()).rect(); };
    showMap();
    visit("HomeGroundFloor");
    step(60);
    const Vector2 over(thing("Cupboard").position2D().x,
                       spawned("clocks/digital_clock", "KitchenClock")->position2D().y);
    lookAt(over.x + 1);
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapCategory(0);
    tapNamed("LivingRoom", 120);
    ASSERT_LT(screen(over).x, 0.6f * screenSize().x) << "the cupboard is in sight beside the catalogue";
    const std::string id = pullOutAnother("home/picture_boat", over);
    ASSERT_FALSE(id.empty());
    Init& picture = *spawned("home/picture_boat", id);
    ASSERT_TRUE(wallOf(picture));
    // Found anew each time, since a restart builds the floor anew.
    const auto clear = [&](Init& hung) {
        Init& clock = *spawned("clocks/digital_clock", "KitchenClock");
        Init& cupboard = thing("Cupboard");
        EXPECT_FALSE(boxOf(hung).overlaps(boxOf(clock)))
            << "the picture hangs over the clock, at " << hung.position2D().x << ", " << hung.position2D().y;
        EXPECT_FALSE(boxOf(hung).overlaps(boxOf(cupboard)))
            << "the picture hangs over the cupboard, at " << hung.position2D().x << ", " << hung.position2D().y;
    };
    clear(picture);
    const Vector2 hungAt = picture.position2D();
    shutRestartAndComeBackHome();
    Init& again = *spawned("home/picture_boat", id);
    ASSERT_TRUE(wallOf(again));
    EXPECT_LT(glm::distance(again.position2D(), hungAt), 0.05f) << again.position2D().x << ", " << again.position2D().y;
    clear(again);
}

TEST_P(HomesWallThingsPlayTest, AWheelchairFromTheClinicsPageIsColouredAndFoundInItsColourAfterARestart) {
    showMap();
    visit("HomeGroundFloor");
    step(60);
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapCategory(1);
    const std::string wheelchair = pullOutAnother("clinic/wheelchair", Vector2(worldAt(0.3f, 0.5f).x, -2.8f));
    ASSERT_FALSE(wheelchair.empty());
    EXPECT_EQ(colourOf(*spawned("clinic/wheelchair", wheelchair)), "coral");
    tapColour(2);
    EXPECT_EQ(colourOf(*spawned("clinic/wheelchair", wheelchair)), "sun");
    shutRestartAndComeBackHome();
    const Handle<Init> found = spawned("clinic/wheelchair", wheelchair);
    ASSERT_TRUE(found);
    EXPECT_EQ(colourOf(*found), "sun");
    leave();
    visit("ClinicGroundFloor");
    step(60);
    const Handle<Init> palm = spawned("clinic/potted_palm", "potted_palm");
    ASSERT_TRUE(palm);
    EXPECT_EQ(colourOf(*palm), "pink");
    const Handle<Init> clinics = spawned("clinic/wheelchair", "wheelchair");
    ASSERT_TRUE(clinics);
    EXPECT_EQ(colourOf(*clinics), "coral");
}

// The sun hat of the living room's page is the one that people wear: pulled out of the catalogue, it is the yellow sun
// hat, found so after a restart, and let go over Theo's head it is on it. The page offered a thing to look at in its
// place, which fell off every head to the floor.
TEST_P(HomesWallThingsPlayTest, TheSunHatOfTheLivingRoomsPageIsWornOnAHead) {
    showMap();
    visit("HomeGroundFloor");
    step(60);
    lookAt(thing("theo").position2D().x);
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapCategory(0);
    tapNamed("LivingRoom", 120);
    const std::string hat = pullOutAnother("living_room/sun_hat", Vector2(worldAt(0.3f, 0.5f).x, -2.8f));
    ASSERT_FALSE(hat.empty());
    const auto garmentOf = [&] {
        const Handle<Init> found = spawned("living_room/sun_hat", hat);
        const auto item = found ? found->GetProperty<SpineCharacterClothingItem>() : nullptr;
        std::string shown = item && item->skinAsset() ? item->skinAsset()->name() : "";
        for (const auto& [palette, entry] : item ? item->palettes() : PaletteChoices()) {
            shown += format(" in {} {}", palette->name(), entry.paletteId());
        }
        return shown;
    };
    EXPECT_EQ(garmentOf(), "sun_hat in cloth sun");
    shutRestartAndComeBackHome();
    EXPECT_EQ(garmentOf(), "sun_hat in cloth sun");

    lookAt(thing("theo").position2D().x);
    foldEmotionsMenu();
    pickUpAndCarry(*spawned("living_room/sun_hat", hat), partOf("theo", "Figure/Head/Hat"));
    player.up(0);
    stepSeconds(1.5f);
    const auto worn = TovoSpineBodyPartTag("hat")
                          .GetBodyPart(*thing("theo").GetProperty<SpineCharacter>())
                          ->clothing()
                          ->equippedClothing();
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->clothingAsset->name(), "sun_hat");
    EXPECT_FALSE(spawned("living_room/sun_hat", hat)) << "It is still lying about.";
}

// The swing and the snail race in the attic and the washing machine upstairs move like the rest, and still play as they
// did: the swing swings at a tap, and the machine opens at a tap wherever it was put.
TEST_P(HomesWallThingsPlayTest, TheSwingTheSnailRaceAndTheWashingMachineAreMovedAndFoundThereAfterARestart) {
    showMap();
    visit("HomeAttic");
    step(60);
    Init& swing = *spawned("playroom/swing", "Swing");
    Init& track = *spawned("snail_race/track", "SnailTrack");
    panTo(swing.getTransform().sceneObject());
    const engine::Transform& rope = swing.getTransform().sceneObject().find("Picture")->transform();
    tapNamed("swing", 20);
    EXPECT_GT(std::abs(rope.localEulerAngles().z), 0.5f) << "a tap sets it swinging";
    stepSeconds(3);

    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapNamed("Fold");
    const Handle<Init> wallBefore = wallOf(swing);
    ASSERT_TRUE(wallBefore);
    const Vector2 swingTo = swing.position2D() + Vector2(-3, 0);
    carry(swing, "swing", swingTo);
    ASSERT_TRUE(wallOf(swing));
    EXPECT_LT(std::abs(swing.position2D().x - swingTo.x), 0.3f) << swing.position2D().x;
    const Vector2 swingAt = swing.position2D();
    panTo(track.getTransform().sceneObject());
    const Vector2 trackAt = moveAlongTheFloor(track, "track", -3);
    tapNamed("Exit", 60);
    ASSERT_FALSE(isEditorOpen());
    leave();

    visit("HomeFirstFloor");
    step(60);
    Init& cabinet = *spawned("laundry/washing_machine", "WashingMachine");
    panTo(cabinet.getTransform().sceneObject());
    tapNamed("RoomEditor", 60);
    tapNamed("Fold");
    const Vector2 machineAt = moveAlongTheFloor(cabinet, "washing_machine", -1.5f);
    closeAndComeBackTo("HomeGroundFloor");
    expectInPlace({{"Swing", swingAt}, {"SnailTrack", trackAt}, {"WashingMachine", machineAt}});
    leave();
    // The door is the machine's still, and opens at a tap where the machine stands now.
    visit("HomeFirstFloor");
    step(60);
    panTo(spawned("laundry/washing_machine", "WashingMachine")->getTransform().sceneObject());
    WashingMachineInit* machine = nullptr;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        machine = machine ? machine : dynamic_cast<WashingMachineInit*>(object.get());
    }
    ASSERT_TRUE(machine);
    EXPECT_LT(glm::distance(machine->position2D(), machineAt), 0.01f);
    player.tap(screen(machine->position2D() + Vector2(0, 0.5f)));
    step(30);
    EXPECT_TRUE(machine->door().IsOpened().value());
}

// The attic's playroom wall is taken away in wall editing. Its picture falls to the floor, and the swing, which may not
// lie there, hangs on the nearest other wall at its height, rather than on nothing where the wall was; it is found
// there after a restart.
TEST_P(HomesWallThingsPlayTest, TheSwingOfAWallThatIsTakenAwayHangsOnTheNearestOtherWallAndIsFoundThereAfterARestart) {
    const Handle<Init> playroomWall = openTheAtticsPlayroomWall();
    ASSERT_TRUE(playroomWall);
    Init& swing = *spawned("playroom/swing", "Swing");
    Init& picture = *spawned("home/movable/picture_rainbow", "RainbowPicture");
    const float swingHeight = swing.position2D().y;

    ASSERT_NO_FATAL_FAILURE(editTheWalls());
    ASSERT_TRUE(commonArgs().initParameters->roomEditorStateForThisLocation->wallEditMode().value());
    player.tap(panTo(panelButton(*playroomWall, "Delete")));
    step(60);
    ASSERT_FALSE(playroomWall);
    const Handle<Init> hungOn = wallOf(swing);
    ASSERT_TRUE(hungOn);
    EXPECT_NEAR(swing.position2D().y, swingHeight, 0.05f);
    const float halfWidth = swing.currentSortingData().collisionSize2D().x / 2;
    const auto& wall = *hungOn->GetProperty<RoomEditorWall>();
    EXPECT_LE(std::abs(swing.position2D().x - hungOn->position2D().x), wall.width() / 2 - halfWidth + 0.01f)
        << "It hangs within the wall's width.";
    EXPECT_FALSE(wallOf(picture));
    EXPECT_TRUE(picture.IsSnappedToSurface());
    const Vector2 swingAt = swing.position2D();

    closeAndComeBackTo("HomeAttic");
    Init& again = *spawned("playroom/swing", "Swing");
    EXPECT_TRUE(wallOf(again));
    EXPECT_LT(glm::distance(again.position2D(), swingAt), 0.05f)
        << again.position2D().x << ", " << again.position2D().y;
}

// The attic's playroom wall is made lower than the swing by its edit panel, and the swing goes on hanging on it from
// the ceiling, its ropes up behind the trim, rather than being drawn down as the wall's area shrinks. Taken down and
// let go further along that wall, which has no room for it now anywhere, the swing, which may not lie on the floor,
// hangs again where it was taken from rather than being left loose in the air; it is found there after a restart.
TEST_P(HomesWallThingsPlayTest, TheSwingOfAWallMadeLowerThanItGoesBackWhereItHungWhenLetGoThere) {
    const Handle<Init> playroomWall = openTheAtticsPlayroomWall();
    ASSERT_TRUE(playroomWall);
    Init& swing = *spawned("playroom/swing", "Swing");
    const float ceiling = swing.position2D().y;

    ASSERT_NO_FATAL_FAILURE(editTheWalls());
    const RoomEditorWall& wall = *playroomWall->GetProperty<RoomEditorWall>();
    holdAndMove(panelButton(*playroomWall, "Height"), Vector2(0, 2 * pixelsPerUnit()));
    ASSERT_LT(wall.height(), swing.currentSortingData().collisionSize2D().y - 0.5f)
        << "The wall is lower than the swing.";
    ASSERT_EQ(wallOf(swing), playroomWall);
    ASSERT_NEAR(swing.position2D().y, ceiling, 0.01f) << "It still hangs from the ceiling.";
    const Vector2 hungAt = swing.position2D();
    tapCategory(0);
    ASSERT_FALSE(commonArgs().initParameters->roomEditorStateForThisLocation->wallEditMode().value());
    tapNamed("Fold");
    panTo(swing.getTransform().sceneObject());
    carry(swing, "swing", hungAt + Vector2(-0.6f, -0.4f));
    EXPECT_EQ(wallOf(swing), playroomWall);
    EXPECT_LT(glm::distance(swing.position2D(), hungAt), 0.01f) << swing.position2D().x << ", " << swing.position2D().y;

    closeAndComeBackTo("HomeAttic");
    Init& again = *spawned("playroom/swing", "Swing");
    EXPECT_TRUE(wallOf(again));
    EXPECT_LT(glm::distance(again.position2D(), hungAt), 0.01f) << again.position2D().x << ", " << again.position2D().y;
}

// Every stretch of Home's floors, the narrow ones at its ends, in front of its lift and under the thin walls between
// two rooms upstairs, belongs to the floor paint group of a room beside it, so that its picture runs on from the
// room's own and the room's paint covers it too: the stretch in front of the lift and those under the thin walls had
// no group, and their pictures started afresh beside the room's.
TEST_P(HomesWallThingsPlayTest, EveryStretchOfHomesFloorsBelongsToTheFloorGroupOfARoomBesideIt) {
    showMap();
    for (const auto& [floorButton, groups] :
         std::vector<std::pair<std::string, std::vector<int>>>{{"HomeGroundFloor", {1, 1, 2, 2, 2}},
                                                               {"HomeFirstFloor", {1, 1, 1, 2, 3, 3, 4, 4, 4}},
                                                               {"HomeAttic", {1, 1, 2, 2, 2}}}) {
        SCOPED_TRACE(floorButton);
        visit(floorButton);
        step(60);
        const Handle<RoomEditorWholeFloor> floor = commonArgs().currentWholeFloorRx().value();
        ASSERT_TRUE(floor);
        std::vector<std::pair<float, Option<int>>> stretches;
        for (const Handle<RoomEditorFloorVisual>& visual : floor->currentFloorVisuals) {
            if (visual && visual->init()) {
                stretches.emplace_back(visual->init()->position2D().x, visual->floorPaintId);
            }
        }
        std::ranges::sort(stretches, {}, &std::pair<float, Option<int>>::first);
        // From left to right; -1 for none.
        std::vector<int> seen;
        for (const auto& stretch : stretches) {
            seen.push_back(stretch.second.GetOrElse(-1));
        }
        EXPECT_EQ(seen, groups);
        leave();
    }
}

// The attic's playroom wall is taken away after the attic's other walls have been made too narrow for the swing. The
// swing, which may not lie on the floor and for which no wall has room, goes with the wall, shrinking away as it would
// in the trash can, rather than being asked to fall, which it cannot; the picture beside it falls to the floor, and the
// swing is not found after a restart.
TEST_P(HomesWallThingsPlayTest, TheSwingOfAWallThatIsTakenAwayGoesWithItWhenNoOtherWallHasRoomForIt) {
    const Handle<Init> playroomWall = openTheAtticsPlayroomWall();
    ASSERT_TRUE(playroomWall);
    Init& swing = *spawned("playroom/swing", "Swing");
    Init& picture = *spawned("home/movable/picture_rainbow", "RainbowPicture");

    ASSERT_NO_FATAL_FAILURE(editTheWalls());
    const Handle<RoomEditorWholeFloor> floor = commonArgs().currentWholeFloorRx().value();
    ASSERT_TRUE(floor);
    const float narrow = swing.currentSortingData().collisionSize2D().x / 2;
    int narrowed = 0;
    for (const SnappedState& state : floor->currentlySnapped().value()) {
        const Handle<Init>& piece = state.holderData.snapperObject;
        if (const auto wall = piece && piece != playroomWall ? piece->GetProperty<RoomEditorWall>() : nullptr) {
            wall->setWidth(std::min(wall->width(), narrow));
            ++narrowed;
        }
    }
    ASSERT_GT(narrowed, 0);
    floor->SetDirty();
    step(30);
    ASSERT_EQ(wallOf(swing), playroomWall);

    player.tap(panTo(panelButton(*playroomWall, "Delete")));
    step(60);
    ASSERT_FALSE(playroomWall);
    EXPECT_TRUE(spawnedOf("playroom/swing").empty());
    EXPECT_FALSE(wallOf(picture));
    EXPECT_TRUE(picture.IsSnappedToSurface());

    closeAndComeBackTo("HomeAttic");
    EXPECT_TRUE(spawnedOf("playroom/swing").empty());
}

// The new house's left room's wall taken away by a child: the walls close up, and its window, which would stand where
// the right room's wall comes to, over that wall's own window with the curtains crossing, goes with the wall that it
// is given, wholly on it and beside what it carries, and is found so after a restart; upstairs, with two windows on
// the wall taken away, both go, and keep apart.
class NewHousesWallWindowsPlayTest : public HomesWallThingsPlayTest {
protected:
    struct Span {
        float left = 0;
        float right = 0;
    };
    static const engine::SceneObject& windowsOf(int storey) {
        const engine::SceneObject* windows =
            commonArgs().floorManager->floors().at(storey)->backing().sceneObject().find("Walls/Windows");
        return windows ? *windows : throw std::runtime_error("The storey has no windows.");
    }
    /// How many of the storey's windows are shown.
    static std::size_t shownWindows(int storey) {
        return std::ranges::count_if(windowsOf(storey).children(),
                                     [](const engine::SceneObject* window) { return window->isActiveInHierarchy(); });
    }
    /// Each window shown is wholly on one wall, clear of the others and of the storey's lift openings.
    static void windowsApart(int storey) {
        const engine::SceneObject& windows = windowsOf(storey);
        std::vector<std::pair<std::string, Span>> drawn;
        for (const engine::SceneObject* window : windows.children()) {
            if (window->isActiveInHierarchy()) {
                const Rect box = window->component<engine::SpriteRenderer>()->bounds().rect();
                drawn.emplace_back(window->name(), Span{box.xMin(), box.xMax()});
            }
        }
        // The walls of that storey: those that reach from their top down past the windows' middle.
        const float middleY = windows.children().front()->transform().position().y;
        std::vector<Span> walls;
        for (const auto& [id, wall] : spawnedOf("new_house/wall")) {
            const auto& piece = *wall->GetProperty<RoomEditorWall>();
            const float top = wall->position2D().y;
            if (middleY <= top && middleY >= top - piece.height()) {
                walls.push_back(
                    {wall->position2D().x - 0.5f * piece.width(), wall->position2D().x + 0.5f * piece.width()});
            }
        }
        ASSERT_GE(walls.size(), 3u);
        // The storey's lift openings, on its walls or standing in front of them.
        std::vector<Span> openings;
        for (const auto& [id, opening] : spawnedOf("room_editor/parts/elevator_opening")) {
            if (commonArgs().floorManager->GetFloorByPosition(opening->sortingPosition().worldPos().y).thisFloorIdx ==
                storey) {
                const float middle =
                    opening->position2D().x + opening->currentSortingData().localCollisionCenterOffset2D().x;
                const float half = 0.5f * opening->currentSortingData().collisionSize2D().x;
                openings.push_back({middle - half, middle + half});
            }
        }
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const auto& [name, span] = drawn[i];
            for (const Span& opening : openings) {
                EXPECT_TRUE(span.right <= opening.left + 0.02f || span.left >= opening.right - 0.02f)
                    << name << " from " << span.left << " to " << span.right << " hangs behind the lift opening from "
                    << opening.left << " to " << opening.right;
            }
            EXPECT_TRUE(std::ranges::any_of(
                walls,
                [&](const Span& wall) { return span.left >= wall.left - 0.01f && span.right <= wall.right + 0.01f; }))
                << name << " from " << span.left << " to " << span.right << " is wholly on one wall";
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_TRUE(span.right <= drawn[j].second.left || span.left >= drawn[j].second.right)
                    << name << " from " << span.left << " to " << span.right << " and " << drawn[j].first << " from "
                    << drawn[j].second.left << " to " << drawn[j].second.right;
            }
        }
    }
    /// Deletes the wall; `everyWindowFits` where the walls left have room for every window beside the storey's lift
    /// opening, which falls in front of the walls with the wall that held it.
    void takeAWallAway(const std::string& floor, int storey, std::string_view wallId, bool everyWindowFits) {
        showMap();
        visit(floor);
        step(60);
        const std::size_t all = windowsOf(storey).children().size();
        ASSERT_GE(all, 2u);
        ASSERT_EQ(shownWindows(storey), all);
        ASSERT_NO_FATAL_FAILURE(windowsApart(storey));
        ASSERT_NO_FATAL_FAILURE(editTheWalls());
        const Handle<Init> wall = spawned("new_house/wall", wallId);
        ASSERT_TRUE(wall);
        player.tap(panTo(panelButton(*wall, "Delete")));
        step(120);
        ASSERT_FALSE(wall);
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / format("{}_wall_deleted.png", floor));
        }
        ASSERT_NO_FATAL_FAILURE(windowsApart(storey));
        const std::size_t shown = shownWindows(storey);
        if (everyWindowFits) {
            EXPECT_EQ(shown, all) << "the walls left have room for every window";
        } else {
            EXPECT_GE(shown, 2u) << "the walls left have room for some of the windows";
        }
        closeAndComeBackTo(floor);
        ASSERT_NO_FATAL_FAILURE(windowsApart(storey));
        EXPECT_EQ(shownWindows(storey), shown);
    }
};

TEST_P(NewHousesWallWindowsPlayTest, TheWindowOfTheGroundFloorsWallTakenAwayHangsClearOfTheNextWindow) {
    takeAWallAway("NewHouseGroundFloor", 0, "ground-left-room", true);
}

// The upper floor's left room holds the lift opening, which falls in front of the right room's wall with the wall
// deleted: the windows keep clear of it too, and those that find no room beside it are put away.
TEST_P(NewHousesWallWindowsPlayTest, TheTwoWindowsOfTheUpperFloorsWallTakenAwayHangClearOfTheNextWindows) {
    takeAWallAway("NewHouseUpstairs", 1, "upstairs-left-room", false);
}

// A lift opening that a child has put between the windows of the upper floor's right room is kept clear as the walls
// close up: when the left room's wall is deleted, its windows are given the right room's wall, and none of them comes
// to hang in front of the opening, nor after a restart.
INSTANTIATE_TEST_SUITE_P(Screens, NewHousesWallWindowsPlayTest,
                         ::testing::Values(Vector2Int(1280, 720), Vector2Int(800, 600)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

/// The same on the upper floor, where a child puts up a lift opening between the right room's windows or deletes both
/// rooms' walls, on every shape of screen.
class NewHousesUpstairsWindowsPlayTest : public NewHousesWallWindowsPlayTest {
protected:
    static constexpr const char* UPSTAIRS = "NewHouseUpstairs";

    /// The upper floor's windows that are shown.
    static std::vector<const engine::SceneObject*> windowsShown() {
        std::vector<const engine::SceneObject*> found;
        for (const engine::SceneObject* window : windowsOf(1).children()) {
            if (window->isActiveInHierarchy()) {
                found.push_back(window);
            }
        }
        return found;
    }
    /// Opens the upper floor, and the editor on it, and pulls a lift opening out between the right room's two windows,
    /// where it has room; gives its id, or none.
    std::string putUpAnOpeningBetweenTheRightRoomsWindows() {
        showMap();
        visit(UPSTAIRS);
        step(60);
        const Handle<Init> rightRoom = spawned("new_house/wall", "upstairs-right-room");
        if (!rightRoom) {
            ADD_FAILURE() << "The upper floor has no right room.";
            return {};
        }
        std::vector<Rect> onTheRight;
        for (const engine::SceneObject* window : windowsShown()) {
            const Rect box = window->component<engine::SpriteRenderer>()->bounds().rect();
            if (box.xMin() > rightRoom->position2D().x - 0.5f * rightRoom->GetProperty<RoomEditorWall>()->width()) {
                onTheRight.push_back(box);
            }
        }
        if (onTheRight.size() != 2) {
            ADD_FAILURE() << "The right room has " << onTheRight.size() << " windows.";
            return {};
        }
        std::ranges::sort(onTheRight, {}, &Rect::xMin);
        const float between = 0.5f * (onTheRight[0].xMax() + onTheRight[1].xMin());
        lookAt(between);
        tapNamed("RoomEditor", 60);
        tapCategory(2);
        tapNamed("Elevators", 60);
        RoomEditorItemUI* item = itemShowing("room_editor/parts/elevator_opening");
        const Option<Vector2> itemAt = item ? reachOf(item->sceneObject()) : None;
        if (!itemAt) {
            ADD_FAILURE() << "No finger reaches the opening in the catalogue.";
            return {};
        }
        const float foot = rightRoom->GetProperty<RoomEditorWall>()->leftSideBottomTr().position().y;
        const auto before = spawnedOf("room_editor/parts/elevator_opening");
        pullOut(*itemAt, Vector2(between, foot + 0.5f));
        for (const auto& [id, object] : spawnedOf("room_editor/parts/elevator_opening")) {
            if (!before.contains(id)) {
                return id;
            }
        }
        ADD_FAILURE() << "No opening came out.";
        return {};
    }
    /// No window shown hangs in front of the opening.
    static void clearOfTheOpening(const std::string& id) {
        const Handle<Init> found = spawned("room_editor/parts/elevator_opening", id);
        ASSERT_TRUE(found);
        const float middle = found->position2D().x + found->currentSortingData().localCollisionCenterOffset2D().x;
        const float half = 0.5f * found->currentSortingData().collisionSize2D().x;
        ASSERT_GT(half, 0.5f);
        for (const engine::SceneObject* window : windowsShown()) {
            const Rect box = window->component<engine::SpriteRenderer>()->bounds().rect();
            EXPECT_TRUE(box.xMax() <= middle - half + 0.02f || box.xMin() >= middle + half - 0.02f)
                << window->name() << " from " << box.xMin() << " to " << box.xMax()
                << " hangs in front of the opening from " << middle - half << " to " << middle + half;
        }
    }
};

// A lift opening that a child has put between the windows of the upper floor's right room is kept clear as the walls
// close up: when the left room's wall is deleted, its windows are given the right room's wall, and none of them comes
// to hang in front of the opening, nor after a restart.
TEST_P(NewHousesUpstairsWindowsPlayTest, TheWindowsOfAWallTakenAwayHangClearOfAnOpeningOnTheNextWall) {
    const std::string id = putUpAnOpeningBetweenTheRightRoomsWindows();
    ASSERT_FALSE(id.empty());
    {
        SCOPED_TRACE("with the opening put up");
        ASSERT_NO_FATAL_FAILURE(clearOfTheOpening(id));
    }
    tapCategory(3);
    tapNamed("Walls", 60);
    const Handle<Init> leftRoom = spawned("new_house/wall", "upstairs-left-room");
    ASSERT_TRUE(leftRoom);
    player.tap(panTo(panelButton(*leftRoom, "Delete")));
    step(120);
    ASSERT_FALSE(leftRoom);
    if (const char* folder = std::getenv("DV_PICTURES")) {
        lookAt(spawned("room_editor/parts/elevator_opening", id)->position2D().x);
        player.shot(std::filesystem::path(folder) /
                    format("opening_wall_deleted_{}x{}.png", screenSize().x, screenSize().y));
    }
    {
        SCOPED_TRACE("with the wall deleted");
        ASSERT_NO_FATAL_FAILURE(clearOfTheOpening(id));
    }
    closeAndComeBackTo(UPSTAIRS);
    SCOPED_TRACE("after a restart");
    ASSERT_NO_FATAL_FAILURE(clearOfTheOpening(id));
}

// The right room's wall narrowed with the opening between its windows: the window on the far side of the opening keeps
// to the wall's end as it comes closer, but not in front of the opening, which it stood clear of, nor after a restart.
TEST_P(NewHousesUpstairsWindowsPlayTest, AWindowOfAWallNarrowedKeepsClearOfAnOpeningBesideIt) {
    const std::string id = putUpAnOpeningBetweenTheRightRoomsWindows();
    ASSERT_FALSE(id.empty());
    tapCategory(3);
    tapNamed("Walls", 60);
    const Handle<Init> rightRoom = spawned("new_house/wall", "upstairs-right-room");
    ASSERT_TRUE(rightRoom);
    const float wide = rightRoom->GetProperty<RoomEditorWall>()->width();
    const engine::SceneObject& button = panelButton(*rightRoom, "Width");
    const Option<Vector2> reached = reachOf(button);
    const Vector2 at = reached ? *reached : panTo(button);
    player.down(0, at);
    step(10);
    for (int frame = 1; frame <= 30; ++frame) {
        player.move(0, at + Vector2(-5.f * pixelsPerUnit() * (frame / 30.f), 0));
    }
    step(10);
    player.up(0);
    step(120);
    ASSERT_LT(rightRoom->GetProperty<RoomEditorWall>()->width(), wide - 4.f);
    {
        SCOPED_TRACE("with the wall narrowed");
        EXPECT_EQ(windowsShown().size(), 4u);
        ASSERT_NO_FATAL_FAILURE(clearOfTheOpening(id));
    }
    closeAndComeBackTo(UPSTAIRS);
    SCOPED_TRACE("after a restart");
    ASSERT_NO_FATAL_FAILURE(clearOfTheOpening(id));
}

// With the walls of both the upper floor's rooms deleted, no wall is left that a window fits on: rather than hang over
// one another or off the walls, the windows are put away, and so they are after a restart. The divider widened makes
// room again, and windows come back onto it, also after a restart.
TEST_P(NewHousesUpstairsWindowsPlayTest, TheWindowsThatNoWallLeftHasRoomForArePutAwayRatherThanHungOverEachOther) {
    const std::string floor = UPSTAIRS;
    showMap();
    visit(floor);
    step(60);
    ASSERT_EQ(shownWindows(1), 4u);
    ASSERT_NO_FATAL_FAILURE(editTheWalls());
    for (const char* id : {"upstairs-left-room", "upstairs-right-room"}) {
        SCOPED_TRACE(id);
        const Handle<Init> wall = spawned("new_house/wall", id);
        ASSERT_TRUE(wall);
        player.tap(panTo(panelButton(*wall, "Delete")));
        step(120);
        ASSERT_FALSE(wall);
        ASSERT_NO_FATAL_FAILURE(windowsApart(1));
    }
    if (const char* folder = std::getenv("DV_PICTURES")) {
        player.shot(std::filesystem::path(folder) /
                    format("both_rooms_deleted_{}x{}.png", screenSize().x, screenSize().y));
    }
    EXPECT_EQ(shownWindows(1), 0u) << "no wall left has room for a window";
    closeAndComeBackTo(floor);
    ASSERT_NO_FATAL_FAILURE(windowsApart(1));
    EXPECT_EQ(shownWindows(1), 0u) << "after a restart";

    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    if (!commonArgs().initParameters->roomEditorStateForThisLocation->wallEditMode().value()) {
        tapCategory(3);
        tapNamed("Walls", 60);
    }
    // The walls left are narrow and stand close together, so their panels overlap: the one whose width button a
    // finger reaches is widened.
    lookAt(spawned("new_house/wall", "upstairs-divider")->position2D().x);
    Handle<Init> widened;
    Option<Vector2> at;
    for (const auto& [id, wall] : spawnedOf("new_house/wall")) {
        if (id.starts_with("upstairs") && !at) {
            at = reachOf(panelButton(*wall, "Width"));
            widened = wall;
        }
    }
    ASSERT_TRUE(at) << "no wall's width button is in reach";
    // Wide enough for a window beside the lift's stop and the opening that fell in front of the walls with the left
    // room's wall.
    const float narrow = widened->GetProperty<RoomEditorWall>()->width();
    for (int drag = 0; drag < 3 && widened; ++drag) {
        const Option<Vector2> button = drag == 0 ? at : reachOf(panelButton(*widened, "Width"));
        ASSERT_TRUE(button);
        player.down(0, *button);
        step(10);
        for (int frame = 1; frame <= 30; ++frame) {
            player.move(0, *button + Vector2(3.f * pixelsPerUnit() * (frame / 30.f), 0));
        }
        step(10);
        player.up(0);
        step(120);
    }
    ASSERT_TRUE(widened);
    ASSERT_GT(widened->GetProperty<RoomEditorWall>()->width(), narrow + 8.f);
    ASSERT_NO_FATAL_FAILURE(windowsApart(1));
    const std::size_t back = shownWindows(1);
    EXPECT_GE(back, 1u) << "the widened wall has room for a window";
    closeAndComeBackTo(floor);
    ASSERT_NO_FATAL_FAILURE(windowsApart(1));
    EXPECT_EQ(shownWindows(1), back) << "after a restart";
}

// 4:3 and 16:9 at two sizes each, and 21:9.
INSTANTIATE_TEST_SUITE_P(Screens, NewHousesUpstairsWindowsPlayTest,
                         ::testing::Values(Vector2Int(800, 600), Vector2Int(1024, 768), Vector2Int(1280, 720),
                                           Vector2Int(1920, 1080), Vector2Int(1680, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

// A child on Home's first floor picks a background from the catalogue: it stands behind that floor, in the middle of
// the view, and not at the ground floor's height behind the ground floor's walls; it is found there after a restart.
class HomesBackgroundPlayTest : public RoomEditorPlayTest {
protected:
    /// Home's first floor, with the editor open on a page of the room parts' category.
    void openPartsPage(const char* page) {
        showMap();
        visit("HomeFirstFloor");
        step(60);
        tapNamed("RoomEditor", 60);
        ASSERT_TRUE(isEditorOpen());
        tapCategory(2);
        tapNamed(page, 60);
    }

    /// Closes the editor, leaves, restarts the game and comes back to Home's first floor, or another.
    void againAfterARestart(const char* floor = "HomeFirstFloor") {
        tapNamed("Exit", 60);
        leave();
        restart();
        showMap();
        visit(floor);
        step(60);
    }

    /// Taps the page's button of the item at the address.
    void tapItem(const char* address) {
        RoomEditorItemUI* item = itemShowing(address);
        ASSERT_NE(item, nullptr) << address;
        const Option<Vector2> at = reachOf(item->sceneObject());
        ASSERT_TRUE(at) << address;
        player.tap(*at);
        step(30);
    }
    /// Opens the editor on the shown floor, and in it the page of lifts.
    void openLiftsPage() {
        tapNamed("RoomEditor", 60);
        ASSERT_TRUE(isEditorOpen());
        tapCategory(2);
        tapNamed("Elevators", 60);
    }
    /// Opens the page of lifts, and finds where a finger takes the lift opening out of it.
    void openLiftsPageAtItsOpening(Vector2& itemAt) {
        ASSERT_NO_FATAL_FAILURE(openLiftsPage());
        RoomEditorItemUI* item = itemShowing("room_editor/parts/elevator_opening");
        ASSERT_NE(item, nullptr);
        const Option<Vector2> at = reachOf(item->sceneObject());
        ASSERT_TRUE(at);
        itemAt = *at;
    }
    /// The one lift opening that has come since `before`; empty unless exactly one has.
    static Handle<Init> pulledOutOpening(const std::map<std::string, Handle<Init>>& before) {
        Handle<Init> pulled;
        int count = 0;
        for (const auto& [id, object] : spawnedOf("room_editor/parts/elevator_opening")) {
            if (!before.contains(id)) {
                pulled = object;
                ++count;
            }
        }
        return count == 1 ? pulled : Handle<Init>();
    }
    /// Opens the new house's ground floor and its page of lifts, and pulls the opening out onto the wall at height 0,
    /// `across` the screen from its left; gives the new opening, or none.
    Handle<Init> pullOutAnOpeningInTheNewHouse(float across) {
        showMap();
        visit("NewHouseGroundFloor");
        step(60);
        Vector2 itemAt;
        openLiftsPageAtItsOpening(itemAt);
        if (testing::Test::HasFatalFailure()) {
            return {};
        }
        const Vector2 world(worldAt(across, 0.5f).x, 0);
        const auto before = spawnedOf("room_editor/parts/elevator_opening");
        pullOut(itemAt, world);
        return pulledOutOpening(before);
    }
    /// Pulls an opening out on the new house's ground floor, has the picker place the wooden lift at it, closes the
    /// editor and goes up to the floor above.
    void placeALiftInTheNewHouseAndGoUp() {
        const Handle<Init> pulled = pullOutAnOpeningInTheNewHouse(0.3f);
        ASSERT_TRUE(pulled);
        ASSERT_NO_FATAL_FAILURE(tapItem("room_editor/parts/elevator_wood"));
        tapNamed("Exit", 90);
        ASSERT_FALSE(isEditorOpen());
        tapNamed("FloorUp", 400);
        ASSERT_EQ(commonArgs().floorManager->currentFloorIndex().value(), 1);
    }
    /// The wooden lift that the picker placed, the only one.
    static Handle<Init> lift() {
        const auto lifts = spawnedOf("room_editor/parts/elevator_wood");
        if (lifts.size() != 1) {
            throw std::runtime_error(format("The house has {} lifts.", lifts.size()));
        }
        return lifts.begin()->second;
    }
    /// Carries the thing by its middle there, and lets it go.
    void letGoInto(Init& what, Vector2 at) {
        lookAt(at.x);
        pickUpAndCarry(what, at);
        step(10);
        player.up(0);
        step(90);
    }
    /// Places the lift of that address from the page of lifts, and closes the editor.
    void placeLift(const char* address) {
        ASSERT_NO_FATAL_FAILURE(openLiftsPage());
        ASSERT_NO_FATAL_FAILURE(tapItem(address));
        tapNamed("Exit", 90);
        ASSERT_FALSE(isEditorOpen());
    }
    /// Opens the new house's ground floor and places the wooden lift there from the page of lifts.
    void placeAWoodenLiftInTheNewHouse() {
        showMap();
        visit("NewHouseGroundFloor");
        step(60);
        ASSERT_NO_FATAL_FAILURE(placeLift("room_editor/parts/elevator_wood"));
    }
    static constexpr const char* liftsBook = "living_room/book_sun%moving_book_sun";
    /// Places a lift in the new house, at the ground floor's stop, and lets a book go into its cabin.
    void placeLiftWithABookInIt() {
        showMap();
        visit("NewHouseGroundFloor");
        step(60);
        ASSERT_NO_FATAL_FAILURE(placeLift("room_editor/parts/elevator_wood"));
        letGoInto(thing(liftsBook), lift()->position2D() + Vector2(0, 1));
        ASSERT_TRUE(thing(liftsBook).IsSnappedToSurface());
        ASSERT_EQ(Handle<Init>(&thing(liftsBook).IsSnappedToSurface()->GetInit()), lift());
    }
};

TEST_P(HomesBackgroundPlayTest, ABackgroundPickedOnTheFirstFloorStandsBehindItInTheMiddleOfTheView) {
    ASSERT_NO_FATAL_FAILURE(openPartsPage("Backgrounds"));
    const Vector2 middle = worldAt(0.5f, 0.5f);
    ASSERT_NO_FATAL_FAILURE(tapItem("room_editor/parts/background_garden"));
    const auto backgrounds = spawnedOf("room_editor/parts/background_garden");
    ASSERT_EQ(backgrounds.size(), 1u);
    Init& background = *backgrounds.begin()->second;
    const Handle<RoomEditorWholeFloor> floor = commonArgs().currentWholeFloorRx().value();
    ASSERT_TRUE(floor);
    const Option<SnapperData> snapped = background.GetProperty<ICustomSnapper>()->IsSnapped();
    ASSERT_TRUE(snapped);
    EXPECT_EQ(snapped->holderObject(), Handle<Init>(floor->GetInit()));
    // The first floor lies 7.8 above the ground floor, whose background stands at the world's origin.
    const Vector2 at = background.position2D();
    EXPECT_NEAR(at.x, middle.x, 0.01f);
    EXPECT_NEAR(at.y, floor->GetInit().position2D().y, 0.01f);
    EXPECT_NEAR(at.y, 7.8f, 0.01f);
    ASSERT_NO_FATAL_FAILURE(againAfterARestart());
    const auto again = spawnedOf("room_editor/parts/background_garden");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_LT(glm::distance(again.begin()->second->position2D(), at), 0.01f);
}

// A background taken off the floor that it stands behind falls by its own picture, as anything else does, and not by
// the floor's width, which the floor gives it while it stands there: it lands on what lies under the picture, not on a
// table in the middle of the floor, and is found there when the floor opens again.
TEST_P(HomesBackgroundPlayTest, ABackgroundTakenOffItsFloorLandsUnderItsPictureAndIsFoundThereAgain) {
    showMap();
    visit("NewHouseUpstairs");
    step(60);
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapCategory(2);
    tapNamed("Backgrounds", 60);
    ASSERT_NO_FATAL_FAILURE(tapItem("room_editor/parts/background_city"));
    tapNamed("Exit", 90);
    ASSERT_FALSE(isEditorOpen());
    const auto backgrounds = spawnedOf("room_editor/parts/background_city");
    ASSERT_EQ(backgrounds.size(), 1u);
    Init& background = *backgrounds.begin()->second;
    ASSERT_TRUE(background.GetProperty<ICustomSnapper>()->IsSnapped());
    // Standing behind the floor, its footprint covers the floor, and its middle is the floor's.
    const float floorsMiddle = middleOf(background).x;
    ASSERT_GT(std::abs(floorsMiddle - background.position2D().x), 3) << "The picture stands aside.";

    // A table in the middle of the floor.
    const Handle<Init> table = spawned("kitchen/dining_table", "moving_table_right");
    ASSERT_TRUE(table);
    lookAt(floorsMiddle);
    const Option<Vector2> tableAt = reachOf(table->sceneObject());
    ASSERT_TRUE(tableAt);
    player.drag(*tableAt, *tableAt + screen({floorsMiddle, 0}) - screen({table->position2D().x, 0}));
    step(90);
    const Handle<Surface> top = table->GetProperty<Surface>();
    ASSERT_TRUE(top);
    const auto spans = [](const Surface& surface, float x) {
        const Bounds area = surface.cachedCollider().bounds();
        return x >= area.min().x && x <= area.max().x;
    };
    ASSERT_TRUE(spans(*top, floorsMiddle));

    // Taken off the floor, it falls from where it stood, as when a finger lets it go there.
    lookAt(background.position2D().x);
    SnappingExts::UnsnapThisFromEverythingAndFall(background, false, true);
    step(120);
    const Handle<ISurface> under = background.IsSnappedToSurface();
    ASSERT_TRUE(under);
    const Handle<Surface> lyingOn = under.as<Surface>();
    ASSERT_TRUE(lyingOn);
    EXPECT_TRUE(spans(*lyingOn, background.position2D().x))
        << "It lies on " << under->GetInit().name() << ", its picture at " << background.position2D().x;
    const Vector2 lying = background.position2D();
    const std::string surface = under->GetInit().objectId().ToString();

    leave();
    visit("NewHouseUpstairs");
    step(60);
    const auto again = spawnedOf("room_editor/parts/background_city");
    ASSERT_EQ(again.size(), 1u);
    Init& loaded = *again.begin()->second;
    const Handle<ISurface> loadedOn = loaded.IsSnappedToSurface();
    ASSERT_TRUE(loadedOn);
    EXPECT_EQ(loadedOn->GetInit().objectId().ToString(), surface);
    EXPECT_LT(glm::distance(loaded.position2D(), lying), 0.01f)
        << "It was at " << lying.x << ", and is at " << loaded.position2D().x;
}

INSTANTIATE_TEST_SUITE_P(Wide, HomesBackgroundPlayTest, ::testing::Values(Vector2Int(1280, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

// Home is built with its lift, which no lift of the page could take the place of: its page of lifts offers none, and
// begins with the opening, so that the first thing a child pulls out of it comes out where she lets it go. Home's
// lift stays, working, and is there after a restart.
TEST_P(HomesBackgroundPlayTest, HomesPageOfLiftsOffersNoLiftAndItsFirstItemIsPlacedWhereItIsLetGo) {
    ASSERT_NO_FATAL_FAILURE(openPartsPage("Elevators"));
    const Handle<Elevator> lift = commonArgs().floorManager->elevatorOptRx.value();
    ASSERT_TRUE(lift);
    step(30);
    EXPECT_EQ(itemShowing("room_editor/parts/elevator_wood"), nullptr);
    EXPECT_EQ(itemShowing("room_editor/parts/elevator_sky"), nullptr);
    // The page's buttons in reading order: the top row first (the screen's y runs up), each from the left.
    std::vector<std::pair<Vector2, RoomEditorItemUI*>> items;
    for (RoomEditorItemUI* item : app().scenes().components<RoomEditorItemUI>()) {
        if (const Option<Vector2> at =
                item->sceneObject().isActiveInHierarchy() ? reachOf(item->sceneObject()) : None) {
            items.emplace_back(*at, item);
        }
    }
    ASSERT_FALSE(items.empty());
    std::ranges::sort(items, [](const auto& a, const auto& b) {
        return std::abs(a.first.y - b.first.y) > 5 ? a.first.y > b.first.y : a.first.x < b.first.x;
    });
    ASSERT_EQ(items.front().second, itemShowing("room_editor/parts/elevator_opening")) << "It comes first.";
    const Vector2 letGo = worldAt(0.3f, 0.5f);
    pullOut(items.front().first, letGo);
    const auto openings = spawnedOf("room_editor/parts/elevator_opening");
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_NEAR(openings.begin()->second->position2D().x, letGo.x, 0.3f) << "Where it was let go along the wall.";
    EXPECT_TRUE(spawnedOf("room_editor/parts/elevator_wood").empty());
    EXPECT_TRUE(spawnedOf("room_editor/parts/elevator_sky").empty());
    ASSERT_EQ(commonArgs().floorManager->elevatorOptRx.value(), lift);
    EXPECT_TRUE(lift->holder().sceneObject().isActiveInHierarchy());
    ASSERT_NO_FATAL_FAILURE(againAfterARestart());
    const Handle<Elevator> again = commonArgs().floorManager->elevatorOptRx.value();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->holder().sceneObject().isActiveInHierarchy());
    EXPECT_TRUE(spawnedOf("room_editor/parts/elevator_wood").empty());
}

// In the new house, a lift opening pulled out of the page of lifts onto the ground floor's wall hangs there, and the
// lift picked after it comes to its stop rather than hanging in the middle of the view, also on that floor's return.
TEST_P(HomesBackgroundPlayTest, ALiftPickedInTheNewHouseStopsAtTheOpeningOnItsWall) {
    const Handle<Init> pulled = pullOutAnOpeningInTheNewHouse(0.3f);
    ASSERT_TRUE(pulled);
    Init& opening = *pulled;
    EXPECT_NE(wallUnder(opening), nullptr) << "It hangs on a wall.";
    ASSERT_NO_FATAL_FAILURE(tapItem("room_editor/parts/elevator_wood"));
    tapNamed("Exit", 90);
    const auto stopOf = [&] { return Vector2(opening.sceneObject().find("Stop")->transform().position()); };
    const auto liftAt = [&] { return commonArgs().floorManager->elevatorOptRx.value()->position(); };
    ASSERT_TRUE(commonArgs().floorManager->elevatorOptRx.value());
    EXPECT_LT(glm::distance(liftAt(), stopOf()), 0.01f);
    tapNamed("FloorUp", 400);
    tapNamed("FloorDown", 400);
    EXPECT_LT(glm::distance(liftAt(), stopOf()), 0.01f);
}

// Two lift openings pulled out onto the new house's ground floor and thrown away again, the first one first, leave
// the floor its own stop, where the lift picked after them stands and where it is found when the house is opened
// again: the floor was left with no stop at all, and the lift stood by the floor's left end until the next load.
TEST_P(HomesBackgroundPlayTest, ALiftPickedAfterTwoOpeningsWereThrownAwayStandsWhereTheNextLoadFindsIt) {
    const Handle<Init> first = pullOutAnOpeningInTheNewHouse(0.3f);
    ASSERT_TRUE(first);
    // Another, beside it on the left room's wall, left of the catalogue.
    RoomEditorItemUI* item = itemShowing("room_editor/parts/elevator_opening");
    ASSERT_NE(item, nullptr);
    const Option<Vector2> itemAt = reachOf(item->sceneObject());
    ASSERT_TRUE(itemAt);
    const auto before = spawnedOf("room_editor/parts/elevator_opening");
    pullOut(*itemAt, Vector2(worldAt(0.6f, 0.5f).x, 0));
    const Handle<Init> second = pulledOutOpening(before);
    ASSERT_TRUE(second);
    for (const Handle<Init>& opening : {first, second}) {
        const Option<Vector2> at = reachOf(opening->getTransform().sceneObject());
        ASSERT_TRUE(at);
        player.tap(*at);
        step(40);
        tapNamed("Delete", 60);
        ASSERT_FALSE(opening);
    }
    tapCategory(2);
    tapNamed("Elevators", 60);
    ASSERT_NO_FATAL_FAILURE(tapItem("room_editor/parts/elevator_sky"));
    tapNamed("Exit", 90);
    ASSERT_FALSE(isEditorOpen());
    const FloorInit& floor = commonArgs().floorManager->currentFloor();
    EXPECT_TRUE(floor.elevatorDataRx.value()) << "The floor has its own stop again.";
    const Handle<Elevator> lift = commonArgs().floorManager->elevatorOptRx.value();
    ASSERT_TRUE(lift);
    const Vector2 placed = lift->position();
    EXPECT_LT(glm::distance(placed, floor.elevatorPosition().value()), 0.01f);

    leave();
    visit("NewHouseGroundFloor");
    step(60);
    const Handle<Elevator> again = commonArgs().floorManager->elevatorOptRx.value();
    ASSERT_TRUE(again);
    EXPECT_LT(glm::distance(again->position(), placed), 0.01f)
        << format("placed at {}, loaded at {}", placed, again->position());
}

// The new house's lift, with no opening on its walls, stands at each floor's own stop, where no window is behind it;
// with the left room's wall deleted on each floor, the right room's wall and its windows close up under the place
// where it stood, and the lift goes with the walls, still in front of no window, and is found so after a restart.
TEST_P(HomesBackgroundPlayTest, TheNewHousesLiftStandsInFrontOfNoWindowWhenALeftRoomsWallIsDeleted) {
    const auto expectClearOfTheWindows = [&](int storey) {
        const FloorInit& floor = *commonArgs().floorManager->floors().at(storey);
        ASSERT_EQ(commonArgs().floorManager->currentFloorIndex().value(), storey);
        ASSERT_TRUE(commonArgs().floorManager->elevatorOptRx.value());
        EXPECT_LT(glm::distance(lift()->position2D(), floor.elevatorPosition().value()), 0.01f)
            << "It is at " << format("{}", lift()->position2D());
        const Rect cabin = lift()->sceneObject().find("Picture")->requireComponent<engine::Renderer>().bounds().rect();
        for (const engine::SceneObject* window : floor.backing().sceneObject().find("Walls/Windows")->children()) {
            const Rect box = window->requireComponent<engine::Renderer>().bounds().rect();
            EXPECT_TRUE(box.xMax() <= cabin.xMin() || box.xMin() >= cabin.xMax())
                << window->name() << " from " << box.xMin() << " to " << box.xMax() << " is behind the lift from "
                << cabin.xMin() << " to " << cabin.xMax();
        }
    };
    ASSERT_NO_FATAL_FAILURE(placeAWoodenLiftInTheNewHouse());
    const std::pair<const char*, const char*> floors[] = {{"NewHouseGroundFloor", "ground-left-room"},
                                                          {"NewHouseUpstairs", "upstairs-left-room"}};
    for (int storey = 0; storey < 2; ++storey) {
        const auto& [name, wallId] = floors[storey];
        SCOPED_TRACE(name);
        if (storey > 0) {
            leave();
            visit(name);
        }
        step(120);
        {
            SCOPED_TRACE("as the floor is first opened");
            ASSERT_NO_FATAL_FAILURE(expectClearOfTheWindows(storey));
        }
        tapNamed("RoomEditor", 60);
        ASSERT_TRUE(isEditorOpen());
        // The editor opens again as it was left, in wall editing on the floor above.
        if (!commonArgs().initParameters->roomEditorStateForThisLocation->wallEditMode().value()) {
            tapCategory(3);
            tapNamed("Walls", 60);
        }
        const Handle<Init> wall = spawned("new_house/wall", wallId);
        ASSERT_TRUE(wall);
        player.tap(panTo(panelButton(*wall, "Delete")));
        step(120);
        ASSERT_FALSE(wall);
        tapNamed("Exit", 120);
        ASSERT_FALSE(isEditorOpen());
        step(60);
        if (const char* folder = std::getenv("DV_PICTURES")) {
            lookAt(lift()->position2D().x);
            step(30);
            player.shot(std::filesystem::path(folder) / format("{}_lift_wall_deleted.png", name));
        }
        SCOPED_TRACE("with the wall deleted");
        ASSERT_NO_FATAL_FAILURE(expectClearOfTheWindows(storey));
    }
    leave();
    restart();
    showMap();
    for (int storey = 0; storey < 2; ++storey) {
        SCOPED_TRACE(format("{} after a restart", floors[storey].first));
        if (storey > 0) {
            leave();
        }
        visit(floors[storey].first);
        step(120);
        ASSERT_NO_FATAL_FAILURE(expectClearOfTheWindows(storey));
    }
}

// A lift outside its opening on the new house's wall, as an earlier build let a child leave it beside one, is taken in
// the editor and let go on the floor, or high by the ceiling: it goes into the opening rather than waiting there for
// its next ride. Left outside it when the house is left, it is in the opening when the house is opened again.
TEST_P(HomesBackgroundPlayTest, ALiftLetGoAwayFromItsOpeningGoesIntoItAndIsFoundInItAgain) {
    const Handle<Init> pulled = pullOutAnOpeningInTheNewHouse(0.3f);
    ASSERT_TRUE(pulled);
    const Handle<Init> opening = pulled;
    ASSERT_NO_FATAL_FAILURE(tapItem("room_editor/parts/elevator_wood"));
    tapNamed("Exit", 90);
    ASSERT_FALSE(isEditorOpen());
    const Vector2 stop(opening->sceneObject().find("Stop")->transform().position());
    const Handle<Elevator> cabin = commonArgs().floorManager->elevatorOptRx.value();
    ASSERT_TRUE(cabin);
    ASSERT_LT(glm::distance(cabin->position(), stop), 0.01f);
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    for (const Vector2& away : {Vector2(1.5f, -1), Vector2(-1.5f, 2)}) {
        SCOPED_TRACE(format("{}", away));
        cabin->setPosition(stop + Vector2(3.5f, 0));
        step(10);
        // Low on its doors, where the finger takes it.
        const Rect doors = lift()->sceneObject().find("Picture")->requireComponent<engine::Renderer>().bounds().rect();
        Vector2 finger(doors.center().x, doors.min().y + 0.5f);
        const Vector2 to = finger + away;
        player.down(0, screen(finger));
        step(15);
        ASSERT_TRUE(lift()->GetProperty<IDraggable>()->IsDragged());
        for (int frame = 0; frame < 30; ++frame) {
            finger += (to - finger) * 0.2f;
            player.move(0, screen(finger));
        }
        step(10);
        player.up(0);
        step(90);
        EXPECT_LT(glm::distance(lift()->position2D(), stop), 0.01f)
            << "It is at " << format("{}", lift()->position2D());
        EXPECT_FALSE(lift()->IsSnappedToSurface());
    }
    tapNamed("Exit", 90);
    cabin->setPosition(stop + Vector2(3.5f, 0));
    step(10);
    leave();
    restart();
    showMap();
    visit("NewHouseGroundFloor");
    step(60);
    EXPECT_LT(glm::distance(commonArgs().floorManager->currentFloor().elevatorPosition().value(), stop), 0.01f)
        << "The opening is where it was.";
    EXPECT_LT(glm::distance(lift()->position2D(), stop), 0.01f) << "It is at " << format("{}", lift()->position2D());
    EXPECT_LT(glm::distance(commonArgs().floorManager->elevatorOptRx.value()->position(), stop), 0.01f);
}

// The upper floor's lift opening, taken in the editor and let go over the moving-in shelf, lies on the shelf and is no
// stop of the floor's any longer: the lift stays at the place that the floor keeps for it rather than going to the
// opening on the shelf, and is found there again when the floor is opened after a restart.
TEST_P(HomesBackgroundPlayTest, AnOpeningLetGoOnAShelfLeavesTheLiftWhereTheFloorKeepsIt) {
    ASSERT_NO_FATAL_FAILURE(placeALiftInTheNewHouseAndGoUp());
    const Handle<FloorManagerInit> floors = commonArgs().floorManager;
    Init& opening = thing("room_editor/parts/elevator_opening%upstairs-lift");
    const Handle<Init> shelf = spawned("playroom/toy_shelf", "moving_shelf_family");
    ASSERT_TRUE(shelf);
    const auto levels = shelf->GetProperty<ObjectGroup>()->GetAllObjectsWithProperty<Surface>(false);
    const auto top = std::ranges::max_element(
        levels, {}, [](const Handle<Surface>& level) { return level->cachedCollider().bounds().max().y; });
    ASSERT_NE(top, levels.end());
    const Bounds board = (*top)->cachedCollider().bounds();

    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    lookAt(0.5f * (board.center.x + middleOf(opening).x));
    // Where a finger takes the opening rather than the cabin that stands in front of it.
    const Option<Vector2> reached = player.reach(opening.sceneObject().name());
    ASSERT_TRUE(reached);
    const Vector2 to = screen(Vector2(board.center.x, board.max().y + 0.5f)) + (*reached - screen(middleOf(opening)));
    player.down(0, *reached);
    step(15);
    ASSERT_TRUE(opening.GetProperty<IDraggable>()->IsDragged()) << "The finger took something else.";
    for (int frame = 1; frame <= 40; ++frame) {
        player.move(0, glm::mix(*reached, to, frame / 40.f));
    }
    step(10);
    player.up(0);
    step(120);
    ASSERT_TRUE(std::ranges::any_of(levels, [&](const Handle<Surface>& level) {
        return opening.IsSnappedToSurface() == Handle<ISurface>(level);
    })) << "It lies on the shelf.";
    ASSERT_EQ(wallUnder(opening), nullptr);
    const Vector2 kept = floors->currentFloor().elevatorPosition().value();
    EXPECT_LT(glm::distance(lift()->position2D(), kept), 0.01f) << "It is at " << format("{}", lift()->position2D());
    tapNamed("Exit", 90);
    ASSERT_FALSE(isEditorOpen());
    const Vector2 left = lift()->position2D();
    leave();
    restart();
    showMap();
    visit("NewHouseUpstairs");
    step(60);
    EXPECT_LT(glm::distance(lift()->position2D(), left), 0.01f) << "It is at " << format("{}", lift()->position2D());
}

// An opening can still be settling as its floor is first sorted, as one that a load puts back on a shelf: its stop
// moves after the lift was put at it and before the lift follows. The lift, on nothing where the floors put it, is
// not let fall onto what stands below that place, and goes with the stop.
TEST_P(HomesBackgroundPlayTest, ALiftWhoseStopMovesAsItsFloorIsSortedFollowsItAndLiesOnNothing) {
    ASSERT_NO_FATAL_FAILURE(placeALiftInTheNewHouseAndGoUp());
    FloorManagerInit& floors = *commonArgs().floorManager;
    const Vector2 stop = floors.currentFloor().elevatorPosition().value();
    ASSERT_LT(glm::distance(lift()->position2D(), stop), 0.01f);
    ASSERT_FALSE(lift()->IsSnappedToSurface());

    // Where a load puts what it reads, the lift's place for the depth order is where it stands.
    lift()->RecalculateLocalSortingPosition();
    Init& opening = thing("room_editor/parts/elevator_opening%upstairs-lift");
    opening.transform().setPosition(opening.transform().position() + Vector3(2.5f, 0, 0));
    const Vector2 moved = floors.currentFloor().elevatorPosition().value();
    ASSERT_GT(glm::distance(moved, stop), 2.f) << "The stop goes with its opening.";
    commonArgs().sortingManager->HandleObjectsInGivenFloorAndRegisterSorting(floors.currentFloor(), false, true);
    EXPECT_FALSE(lift()->IsSnappedToSurface()) << "It stands where the floors put it, on nothing.";
    step(30);
    EXPECT_LT(glm::distance(lift()->position2D(), moved), 0.01f) << "It is at " << format("{}", lift()->position2D());
    EXPECT_FALSE(lift()->IsSnappedToSurface());
}

// The placed lift's place among what a floor draws rides with it, with the book in its cabin: on the floor that it
// comes to, where a restart finds both.
TEST_P(HomesBackgroundPlayTest, APlacedLiftsPlaceInTheDrawOrderRidesWithItAsARestartFindsIt) {
    ASSERT_NO_FATAL_FAILURE(placeLiftWithABookInIt());
    const FloorManagerInit& floors = *commonArgs().floorManager;
    const auto sortedAt = [](Init& thing) { return thing.sortingPosition().worldPos(); };
    const Vector2 offset = sortedAt(*lift()) - lift()->position2D();
    for (const char* arrow : {"FloorUp", "FloorDown", "FloorUp"}) {
        SCOPED_TRACE(arrow);
        tapNamed(arrow, 400);
        EXPECT_LT(glm::distance(sortedAt(*lift()) - lift()->position2D(), offset), 0.01f)
            << "It is at " << format("{}", lift()->position2D()) << ", its place at "
            << format("{}", sortedAt(*lift()));
        EXPECT_EQ(&floors.GetFloorByPosition(sortedAt(*lift()).y), &floors.currentFloor());
        EXPECT_EQ(&floors.GetFloorByPosition(sortedAt(thing(liftsBook)).y), &floors.currentFloor());
    }
    ASSERT_EQ(floors.currentFloorIndex().value(), 1);
    const Vector2 rode = sortedAt(*lift());
    const Vector2 book = sortedAt(thing(liftsBook));
    leave();
    restart();
    showMap();
    visit("NewHouseUpstairs");
    step(60);
    EXPECT_LT(glm::distance(sortedAt(*lift()), rode), 0.01f)
        << "A restart finds it at " << format("{}", sortedAt(*lift()));
    EXPECT_LT(glm::distance(sortedAt(thing(liftsBook)), book), 0.01f);
    ASSERT_TRUE(thing(liftsBook).IsSnappedToSurface());
    EXPECT_EQ(Handle<Init>(&thing(liftsBook).IsSnappedToSurface()->GetInit()), lift());
}

// The new house's upper floor has an opening for the lift at the foot of a wall, as each of Home's floors has its
// lift's doors, so that a lift placed at an opening on the ground floor's wall stands on the upper floor too when it
// comes up, in sight, rather than in the middle of the view with its floor on the wainscot; the floor's presets bring
// their opening along.
TEST_P(HomesBackgroundPlayTest, ALiftPlacedOnTheNewHousesGroundFloorStandsOnTheUpperFloorAlsoAfterAPreset) {
    showMap();
    visit("NewHouseGroundFloor");
    step(60);
    // The walls that a preset brings stand on the same floor line.
    const float upstairs =
        thing("new_house/wall%upstairs-left-room").GetProperty<RoomEditorWall>()->leftSideBottomTr().position().y;
    const auto expectStanding = [&] {
        const Handle<Elevator> lift = commonArgs().floorManager->elevatorOptRx.value();
        ASSERT_TRUE(lift);
        EXPECT_NEAR(lift->position().y, upstairs, 0.05f) << "its floor on the floor line";
        EXPECT_GT(screen(lift->position()).x, 0);
        EXPECT_LT(screen(lift->position()).x, screenSize().x);
    };
    Vector2 itemAt;
    ASSERT_NO_FATAL_FAILURE(openLiftsPageAtItsOpening(itemAt));
    pullOut(itemAt, Vector2(worldAt(0.3f, 0.5f).x, 0));
    ASSERT_NO_FATAL_FAILURE(tapItem("room_editor/parts/elevator_wood"));
    tapNamed("Exit", 90);
    ASSERT_FALSE(isEditorOpen());
    tapNamed("FloorUp", 400);
    ASSERT_EQ(commonArgs().floorManager->currentFloorIndex().value(), 1);
    {
        SCOPED_TRACE("gone up");
        expectStanding();
    }
    for (const char* preset : {"Panel/Furnished", "Panel/Empty"}) {
        SCOPED_TRACE(preset);
        tapNamed("RoomEditor", 60);
        ASSERT_TRUE(isEditorOpen());
        tapNamed("TopLeft/Presets", 60);
        tapNamed(preset, 90);
        tapNamed("Exit", 90);
        ASSERT_FALSE(isEditorOpen());
        ASSERT_EQ(spawnedOf("room_editor/parts/elevator_opening").size(), 2u);
        tapNamed("FloorDown", 400);
        tapNamed("FloorUp", 400);
        ASSERT_EQ(commonArgs().floorManager->currentFloorIndex().value(), 1);
        expectStanding();
    }
}

// A lift opening let go high on the new house's wall, up by the ceiling lamp, and then across the wall's left end,
// stands on the floor at the wall's foot where it was let go along it, within the wall, and the lift picked after it
// stands on the floor in it.
TEST_P(HomesBackgroundPlayTest, ALiftOpeningLetGoHighOnAWallStandsAtItsFootAndTheLiftOnTheFloor) {
    showMap();
    visit("NewHouseGroundFloor");
    step(60);
    Vector2 itemAt;
    ASSERT_NO_FATAL_FAILURE(openLiftsPageAtItsOpening(itemAt));
    const Vector2 high = worldAt(0.3f, 0.8f);
    const auto before = spawnedOf("room_editor/parts/elevator_opening");
    pullOut(itemAt, high);
    const Handle<Init> pulled = pulledOutOpening(before);
    ASSERT_TRUE(pulled);
    Init& opening = *pulled;
    Init* wall = wallUnder(opening);
    ASSERT_NE(wall, nullptr) << "It stands against a wall.";
    const RoomEditorWall& walls = *wall->GetProperty<RoomEditorWall>();
    // Its bottom stands on the floor line as a thing's bottom stands on a floor, with the line through the thin
    // strip at its foot.
    const float foot = walls.leftSideBottomTr().position().y;
    EXPECT_NEAR(opening.position2D().y, foot, 0.05f);
    EXPECT_NEAR(opening.position2D().x, high.x, 0.3f) << "It stays where it was let go along the wall.";

    // Let go across the wall's left end, it comes back within the wall, still at its foot.
    const float halfWidth = 0.5f * opening.currentSortingData().collisionSize().x;
    const float leftEnd = walls.leftSideBottomTr().position().x;
    lookAt(0.5f * (leftEnd + opening.position2D().x));
    const Option<Vector2> reached = player.reach(opening.sceneObject().name());
    ASSERT_TRUE(reached);
    const Vector2 offset = *reached - screen(opening.position2D());
    player.down(0, *reached);
    step(15);
    const Vector2 to = screen(Vector2(leftEnd, foot + 2)) + offset;
    for (int frame = 1; frame <= 40; ++frame) {
        player.move(0, glm::mix(*reached, to, frame / 40.f));
    }
    step(15);
    player.up(0);
    step(60);
    ASSERT_EQ(wallUnder(opening), wall);
    EXPECT_NEAR(opening.position2D().y, foot, 0.05f);
    EXPECT_GE(opening.position2D().x - halfWidth, leftEnd - 0.01f);
    EXPECT_LT(opening.position2D().x, leftEnd + halfWidth + 1) << "It stays near where it was let go.";

    ASSERT_NO_FATAL_FAILURE(tapItem("room_editor/parts/elevator_wood"));
    tapNamed("Exit", 90);
    const Handle<Elevator> lift = commonArgs().floorManager->elevatorOptRx.value();
    ASSERT_TRUE(lift);
    const Vector2 stop(opening.sceneObject().find("Stop")->transform().position());
    EXPECT_LT(glm::distance(lift->position(), stop), 0.01f);
    EXPECT_NEAR(lift->position().y, foot, 0.05f) << "The lift's floor is the floor's.";
    // The doors stand open, and nothing of them shows across the cabin.
    step(120);
    const engine::Renderer* doors = opening.sceneObject().find("Doors")->component<engine::Renderer>();
    ASSERT_NE(doors, nullptr);
    EXPECT_LT(doors->bounds().size().x, 0.01f);
}

// A lift opening pulled out onto the wall of Home's kitchen, over the sink, stands at the wall's foot, drawn with the
// lift that comes to it over the counters, the sink and the shelf of drinks that stand against the wall there, where
// they would hide it; Home's own lift comes to it, stops at it again when it comes back from the floor above, and is
// there after a restart.
TEST_P(HomesBackgroundPlayTest, HomesOwnLiftGoesToAnOpeningOnTheKitchensWall) {
    showMap();
    visit("HomeGroundFloor");
    step(60);
    Vector2 itemAt;
    ASSERT_NO_FATAL_FAILURE(openLiftsPageAtItsOpening(itemAt));
    pullOut(itemAt, worldAt(0.4f, 0.6f));
    ASSERT_EQ(spawnedOf("room_editor/parts/elevator_opening").size(), 1u);
    const auto opening = [] { return spawnedOf("room_editor/parts/elevator_opening").begin()->second; };
    Init* wall = wallUnder(*opening());
    ASSERT_NE(wall, nullptr) << "It stands against a wall.";
    EXPECT_NEAR(opening()->position2D().y, wall->GetProperty<RoomEditorWall>()->leftSideBottomTr().position().y, 0.05f);
    tapNamed("Exit", 90);
    ASSERT_FALSE(isEditorOpen());

    const Handle<Elevator> lift = commonArgs().floorManager->elevatorOptRx.value();
    ASSERT_TRUE(lift);
    const auto expectAtTheOpening = [&] {
        const Handle<Elevator> now = commonArgs().floorManager->elevatorOptRx.value();
        ASSERT_TRUE(now);
        const Vector2 stop(opening()->sceneObject().find("Stop")->transform().position());
        EXPECT_LT(glm::distance(now->position(), stop), 0.01f)
            << now->position().x << ", " << now->position().y << " against " << stop.x << ", " << stop.y;
        EXPECT_LT(glm::distance(commonArgs().floorManager->currentFloor().elevatorPosition().value(), stop), 0.01f);
        EXPECT_TRUE(now->holder().sceneObject().isActiveInHierarchy());
    };
    {
        SCOPED_TRACE("let go");
        expectAtTheOpening();
    }
    // The cabin, which was there before the opening, is drawn in front of the shade of the opening's shaft, and the
    // opening's doors in front of the cabin.
    engine::SceneObject& openingObject = opening()->getTransform().sceneObject();
    const engine::Renderer* shade = openingObject.find("Picture")->component<engine::Renderer>();
    const engine::Renderer* doors = openingObject.find("Doors")->component<engine::Renderer>();
    ASSERT_TRUE(shade && doors);
    int cabinParts = 0;
    for (const engine::Renderer* part : lift->holder().sceneObject().componentsInChildren<engine::Renderer>()) {
        if (part->isActiveAndEnabled() && part->bounds().rect().overlaps(shade->bounds().rect())) {
            ++cabinParts;
            EXPECT_TRUE(drawOrderOf(*shade).isBehind(drawOrderOf(*part))) << part->sceneObject().name();
            EXPECT_TRUE(drawOrderOf(*part).isBehind(drawOrderOf(*doors))) << part->sceneObject().name();
        }
    }
    EXPECT_GT(cabinParts, 0);
    // Nothing of the kitchen drawn over the opening or the cabin in it.
    const auto expectNothingOfTheKitchenOver = [&](const engine::SceneObject& part) {
        for (const char* fixture :
             {"LeftCounter", "Sink", "SinkTop", "DrinksShelf", "Fixtures", "tomato", "apple", "sponge"}) {
            bool found = false;
            for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
                if (!object || object->name() != fixture) {
                    continue;
                }
                found = true;
                for (const engine::Renderer* mine : part.componentsInChildren<engine::Renderer>()) {
                    for (const engine::Renderer* other :
                         object->sceneObject().componentsInChildren<engine::Renderer>()) {
                        if (mine->isActiveAndEnabled() && other->isActiveAndEnabled() &&
                            mine->bounds().rect().overlaps(other->bounds().rect())) {
                            EXPECT_TRUE(drawOrderOf(*other).isBehind(drawOrderOf(*mine)))
                                << fixture << "/" << other->sceneObject().name() << " over "
                                << mine->sceneObject().name();
                        }
                    }
                }
            }
            EXPECT_TRUE(found) << fixture;
        }
    };
    expectNothingOfTheKitchenOver(openingObject);
    expectNothingOfTheKitchenOver(lift->holder().sceneObject());
    tapNamed("FloorUp", 400);
    ASSERT_EQ(commonArgs().floorManager->currentFloorIndex().value(), 1);
    tapNamed("FloorDown", 400);
    ASSERT_EQ(commonArgs().floorManager->currentFloorIndex().value(), 0);
    {
        SCOPED_TRACE("back from the floor above");
        expectAtTheOpening();
    }
    leave();
    restart();
    showMap();
    visit("HomeGroundFloor");
    step(120);
    {
        SCOPED_TRACE("after a restart");
        expectAtTheOpening();
    }
}

// While a lift opening on the kitchen's wall holds Home's lift, the lift's own frame, doors and dial are put away and
// the plain wall stands where they stood, also after a restart; once the opening is thrown away, they are back, with
// the lift in them, and again after a restart.
TEST_P(HomesBackgroundPlayTest, HomesOwnLiftGivesWayToAnOpeningOnAWallAndComesBackWhenItIsThrownAway) {
    showMap();
    visit("HomeGroundFloor");
    step(60);
    const auto part = [](const char* name) -> engine::SceneObject& {
        engine::SceneObject* found =
            commonArgs().floorManager->currentFloor().backing().sceneObject().find(format("Backdrop/Lift/{}", name));
        if (!found) {
            throw std::runtime_error(format("The floor has no `{}` in its lift.", name));
        }
        return *found;
    };
    const auto rectOf = [](const engine::SceneObject& object) {
        return object.component<engine::Renderer>()->bounds().rect();
    };
    const Rect frame = rectOf(part("Frame"));
    const auto expectOwnLift = [&](bool isShown) {
        for (const char* name : {"Frame", "LeftDoor", "RightDoor", "Needle"}) {
            EXPECT_EQ(part(name).isActiveInHierarchy(), isShown) << name;
        }
        engine::SceneObject& plain = part("Plain");
        EXPECT_EQ(plain.isActiveInHierarchy(), !isShown);
        if (!isShown) {
            const Rect wall = rectOf(plain);
            EXPECT_NEAR(wall.xMin(), frame.xMin(), 0.01f);
            EXPECT_NEAR(wall.xMax(), frame.xMax(), 0.01f);
            EXPECT_NEAR(wall.yMin(), frame.yMin(), 0.01f);
        }
    };
    const auto expectTheLiftAtItsOwnStop = [&] {
        const Handle<Elevator> lift = commonArgs().floorManager->elevatorOptRx.value();
        ASSERT_TRUE(lift);
        const Vector2 stop(commonArgs()
                               .floorManager->currentFloor()
                               .backing()
                               .sceneObject()
                               .find("Marks/LiftStop")
                               ->transform()
                               .position());
        EXPECT_LT(glm::distance(lift->position(), stop), 0.01f);
    };
    {
        SCOPED_TRACE("as the house is first opened");
        expectOwnLift(true);
    }

    Vector2 itemAt;
    ASSERT_NO_FATAL_FAILURE(openLiftsPageAtItsOpening(itemAt));
    pullOut(itemAt, worldAt(0.4f, 0.6f));
    ASSERT_EQ(spawnedOf("room_editor/parts/elevator_opening").size(), 1u);
    {
        SCOPED_TRACE("with the opening on the wall");
        expectOwnLift(false);
    }
    tapNamed("Exit", 90);
    ASSERT_FALSE(isEditorOpen());
    {
        SCOPED_TRACE("with the editor closed");
        expectOwnLift(false);
    }
    leave();
    restart();
    showMap();
    visit("HomeGroundFloor");
    step(120);
    {
        SCOPED_TRACE("after a restart");
        expectOwnLift(false);
    }

    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    const auto openings = spawnedOf("room_editor/parts/elevator_opening");
    ASSERT_EQ(openings.size(), 1u);
    const Option<Vector2> openingAt = reachOf(openings.begin()->second->getTransform().sceneObject());
    ASSERT_TRUE(openingAt);
    player.tap(*openingAt);
    step(40);
    tapNamed("Delete", 60);
    ASSERT_TRUE(spawnedOf("room_editor/parts/elevator_opening").empty());
    {
        SCOPED_TRACE("with the opening thrown away");
        expectOwnLift(true);
    }
    tapNamed("Exit", 120);
    ASSERT_FALSE(isEditorOpen());
    {
        SCOPED_TRACE("with the editor closed again");
        expectOwnLift(true);
        expectTheLiftAtItsOwnStop();
    }
    leave();
    restart();
    showMap();
    visit("HomeGroundFloor");
    step(120);
    {
        SCOPED_TRACE("after another restart");
        expectOwnLift(true);
        expectTheLiftAtItsOwnStop();
    }
}

// A wall of the new house with a lift opening at its foot and the lift in it is made lower, and then higher, by its
// edit panel: the opening keeps to the foot, which the floor follows, and the lift stays in it.
TEST_P(HomesBackgroundPlayTest, ALiftOpeningKeepsToTheFootOfItsWallWhenTheWallsHeightChanges) {
    showMap();
    visit("NewHouseGroundFloor");
    step(60);
    Vector2 itemAt;
    ASSERT_NO_FATAL_FAILURE(openLiftsPageAtItsOpening(itemAt));
    const auto before = spawnedOf("room_editor/parts/elevator_opening");
    pullOut(itemAt, worldAt(0.3f, 0.6f));
    ASSERT_NO_FATAL_FAILURE(tapItem("room_editor/parts/elevator_wood"));
    const Handle<Init> pulled = pulledOutOpening(before);
    ASSERT_TRUE(pulled);
    Init& opening = *pulled;
    Init* wall = wallUnder(opening);
    ASSERT_NE(wall, nullptr);
    const RoomEditorWall& walls = *wall->GetProperty<RoomEditorWall>();
    tapCategory(3);
    tapNamed("Walls", 60);
    for (const float by : {0.8f, -0.5f}) {
        SCOPED_TRACE(by);
        const float before = walls.leftSideBottomTr().position().y;
        holdAndMove(panelButton(*wall, "Height"), Vector2(0, by * pixelsPerUnit()));
        step(30);
        const float foot = walls.leftSideBottomTr().position().y;
        ASSERT_GT(std::abs(foot - before), 0.2f) << "The wall's height changed.";
        ASSERT_EQ(wallUnder(opening), wall);
        EXPECT_NEAR(opening.position2D().y, foot, 0.05f);
        const Handle<Elevator> lift = commonArgs().floorManager->elevatorOptRx.value();
        ASSERT_TRUE(lift);
        EXPECT_LT(glm::distance(lift->position(), Vector2(opening.sceneObject().find("Stop")->transform().position())),
                  0.01f);
    }
    tapNamed("Exit", 90);
    EXPECT_LT(glm::distance(commonArgs().floorManager->elevatorOptRx.value()->position(),
                            Vector2(opening.sceneObject().find("Stop")->transform().position())),
              0.01f);
}

// A lift pulled out of the page of lifts into the new house is placed as a tap places it, at the floor's stop, and the
// list stays open; pulled out again, the same lift stays, and the other one pulled out takes its place.
TEST_P(HomesBackgroundPlayTest, ALiftPulledOutOfThePageOfLiftsIsPlacedAsATapPlacesIt) {
    showMap();
    visit("NewHouseGroundFloor");
    step(60);
    ASSERT_NO_FATAL_FAILURE(openLiftsPage());
    const auto pullOutLift = [&](const char* address) {
        RoomEditorItemUI* item = itemShowing(address);
        ASSERT_NE(item, nullptr) << address;
        const Option<Vector2> at = reachOf(item->sceneObject());
        ASSERT_TRUE(at) << address;
        pullOut(*at, worldAt(0.3f, 0.5f));
    };
    const auto expectPlaced = [&](const char* address) {
        const auto placed = spawnedOf(address);
        ASSERT_EQ(placed.size(), 1u) << address;
        const Handle<Elevator> registered = commonArgs().floorManager->elevatorOptRx.value();
        ASSERT_TRUE(registered);
        EXPECT_EQ(&registered->holder(), &placed.begin()->second->holder());
        EXPECT_LT(glm::distance(placed.begin()->second->position2D(),
                                commonArgs().floorManager->currentFloor().elevatorPosition().value()),
                  0.01f);
        EXPECT_TRUE(placed.begin()->second->sceneObject().isActiveInHierarchy());
    };
    ASSERT_NO_FATAL_FAILURE(pullOutLift("room_editor/parts/elevator_wood"));
    ASSERT_NO_FATAL_FAILURE(expectPlaced("room_editor/parts/elevator_wood"));
    const Handle<Init> first = spawnedOf("room_editor/parts/elevator_wood").begin()->second;
    EXPECT_NE(itemShowing("room_editor/parts/elevator_wood"), nullptr) << "The list stays open, as after a tap.";

    ASSERT_NO_FATAL_FAILURE(pullOutLift("room_editor/parts/elevator_wood"));
    step(30);
    ASSERT_NO_FATAL_FAILURE(expectPlaced("room_editor/parts/elevator_wood"));
    EXPECT_EQ(spawnedOf("room_editor/parts/elevator_wood").begin()->second, first);

    ASSERT_NO_FATAL_FAILURE(pullOutLift("room_editor/parts/elevator_sky"));
    step(30);
    EXPECT_TRUE(spawnedOf("room_editor/parts/elevator_wood").empty());
    ASSERT_NO_FATAL_FAILURE(expectPlaced("room_editor/parts/elevator_sky"));
}

// A lift placed in the new house from the picker and then replaced by the other one: what was in the first lift's
// cabin falls out before it goes, and is in the house once, where it fell, also after a restart.
TEST_P(HomesBackgroundPlayTest, WhatIsInAPlacedLiftStaysInTheHouseOnceWhenTheLiftIsReplaced) {
    showMap();
    visit("NewHouseGroundFloor");
    step(60);
    ASSERT_NO_FATAL_FAILURE(placeLift("room_editor/parts/elevator_wood"));
    ASSERT_EQ(spawnedOf("room_editor/parts/elevator_wood").size(), 1u);
    Init& first = *spawnedOf("room_editor/parts/elevator_wood").begin()->second;

    const char* book = "living_room/book_sun%moving_book_sun";
    const Vector2 cabin = first.position2D();
    lookAt(cabin.x);
    // Over the cabin's left side, which no moving box stands in front of.
    pickUpAndCarry(thing(book), cabin + Vector2(-0.7f, 1));
    step(10);
    player.up(0);
    step(90);
    const Handle<ISurface> inCabin = thing(book).IsSnappedToSurface();
    ASSERT_TRUE(inCabin);
    ASSERT_EQ(Handle<Init>(&inCabin->GetInit()), Handle<Init>(&first));
    const float bookX = thing(book).position2D().x;

    ASSERT_NO_FATAL_FAILURE(openLiftsPage());
    ASSERT_NO_FATAL_FAILURE(tapItem("room_editor/parts/elevator_sky"));
    step(120);
    EXPECT_TRUE(spawnedOf("room_editor/parts/elevator_wood").empty());
    ASSERT_EQ(spawnedOf("room_editor/parts/elevator_sky").size(), 1u);
    ASSERT_EQ(spawnedOf("living_room/book_sun").size(), 1u);
    const Handle<ISurface> lies = thing(book).IsSnappedToSurface();
    ASSERT_TRUE(lies);
    const Vector2 at = thing(book).position2D();
    // Down out of the cabin, onto the floor below it, where the floor's area fits it in clear of what stands there.
    EXPECT_NEAR(at.x, bookX, 0.3f);
    EXPECT_LE(at.y, cabin.y + 0.3f);
    EXPECT_EQ(lies->GetInit().holder().sceneObjectId().v, "floor_area");

    tapNamed("Exit", 60);
    leave();
    restart();
    showMap();
    visit("NewHouseGroundFloor");
    step(60);
    ASSERT_EQ(spawnedOf("living_room/book_sun").size(), 1u);
    EXPECT_TRUE(thing(book).IsSnappedToSurface());
    EXPECT_LT(glm::distance(thing(book).position2D(), at), 0.05f);
}

// A lift placed in the new house at the opening on its ground floor's wall stands at the opening's stop, which the
// floors ride it to: with the editor closed a finger moves it not, also towards the open drawer, which would take it
// to Home, which has its own lift. It stays at its stop, the house's lift, and is there after a ride up and down; Home
// opens with nothing logged and the new house with its lift after it.
TEST_P(HomesBackgroundPlayTest, APlacedLiftStaysAtItsOpeningWhenAFingerPullsItWithTheEditorClosed) {
    const Handle<Init> opening = pullOutAnOpeningInTheNewHouse(0.3f);
    ASSERT_TRUE(opening);
    ASSERT_NO_FATAL_FAILURE(tapItem("room_editor/parts/elevator_wood"));
    tapNamed("Exit", 90);
    ASSERT_FALSE(isEditorOpen());
    const Vector2 stop(opening->sceneObject().find("Stop")->transform().position());
    const Vector2 openingAt = opening->position2D();
    ASSERT_LT(glm::distance(lift()->position2D(), stop), 0.01f);
    const auto isTheHousesLift = [] {
        const Handle<Elevator> registered = commonArgs().floorManager->elevatorOptRx.value();
        return registered && &registered->holder() == &lift()->holder();
    };

    tapNamed("DrawerButton", 60);
    const auto isOverTheDrawer = [](Vector2 point) {
        return std::ranges::any_of(collisionWorld().overlapPoint(point), [](const Handle<Collider>& collider) {
            return collider->sceneObject().component<CharacterSelectionSurfaceCollider>() != nullptr;
        });
    };
    const Vector2 overTheDrawer = worldAt(0.3f, 0.12f);
    ASSERT_TRUE(isOverTheDrawer(overTheDrawer));
    for (const Vector2& to : {overTheDrawer, middleOf(*lift()) + Vector2(4, 0.5f)}) {
        const Vector2 from = screen(middleOf(*lift()));
        player.down(0, from);
        step(15);
        for (int frame = 1; frame <= 40; ++frame) {
            player.move(0, glm::mix(from, screen(to), frame / 40.f));
        }
        EXPECT_FALSE(lift()->GetProperty<IDraggable>()->IsDragged());
        player.up(0);
        step(90);
        EXPECT_LT(glm::distance(lift()->position2D(), stop), 0.01f) << "It is where the floor stops it.";
        EXPECT_FALSE(lift()->hasSpecialLocation()) << "in the drawer";
        EXPECT_TRUE(isTheHousesLift());
        EXPECT_LT(glm::distance(opening->position2D(), openingAt), 0.01f);
    }
    tapNamed("FloorUp", 400);
    tapNamed("FloorDown", 400);
    EXPECT_LT(glm::distance(lift()->position2D(), stop), 0.01f);

    leave();
    visit("HomeGroundFloor");
    step(60);
    EXPECT_TRUE(spawnedOf("room_editor/parts/elevator_wood").empty());
    leave();
    visit("NewHouseGroundFloor");
    step(60);
    ASSERT_NO_THROW(lift());
    EXPECT_TRUE(isTheHousesLift());
    EXPECT_LT(glm::distance(lift()->position2D(), stop), 0.01f);
}

// A lift placed in the new house goes up with the player: it is seen at the upper floor's stop with what stands in its
// cabin, what is let go into the cabin there stays in it, and after a restart on either floor it is at that floor's
// stop with both things in its cabin.
TEST_P(HomesBackgroundPlayTest, ALiftPlacedOnTheGroundFloorIsSeenUpstairsWithWhatIsInItAlsoAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(placeLiftWithABookInIt());
    const char* book = liftsBook;
    const char* egg = "playroom/surprise_egg%moving_surprise_egg";

    const auto expectAtTheStopWith = [&](const std::vector<const char*>& inside) {
        const FloorManagerInit& floors = *commonArgs().floorManager;
        EXPECT_LT(glm::distance(lift()->position2D(), floors.currentFloor().elevatorPosition().value()), 0.01f);
        EXPECT_TRUE(lift()->sceneObject().isActiveInHierarchy());
        EXPECT_TRUE(lift()->sceneObject().find("Picture")->component<engine::Renderer>()->isActiveAndEnabled());
        for (const char* id : inside) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(thing(id).IsSnappedToSurface());
            EXPECT_EQ(Handle<Init>(&thing(id).IsSnappedToSurface()->GetInit()), lift());
            EXPECT_TRUE(thing(id).sceneObject().isActiveInHierarchy());
        }
    };
    player.tap("FloorUp");
    step(400);
    ASSERT_EQ(commonArgs().floorManager->currentFloorIndex().value(), 1);
    {
        SCOPED_TRACE("gone up");
        expectAtTheStopWith({book});
    }
    letGoInto(thing(egg), lift()->position2D() + Vector2(0.5f, 1));
    {
        SCOPED_TRACE("an egg let go into it upstairs");
        expectAtTheStopWith({book, egg});
    }

    leave();
    restart();
    showMap();
    visit("NewHouseUpstairs");
    step(120);
    {
        SCOPED_TRACE("upstairs after a restart");
        expectAtTheStopWith({book, egg});
    }
    player.tap("FloorDown");
    step(400);
    {
        SCOPED_TRACE("gone down");
        expectAtTheStopWith({book, egg});
    }
    leave();
    restart();
    showMap();
    visit("NewHouseGroundFloor");
    step(120);
    {
        SCOPED_TRACE("downstairs after a restart");
        expectAtTheStopWith({book, egg});
    }
}

// A lift placed in the new house from the picker and never let go waits at the ground floor's stop, on nothing, since
// no opening stands on that floor's walls; after a restart it is still there, not on the floor's area below, and it
// still goes up and down with the player.
TEST_P(HomesBackgroundPlayTest, APlacedLiftNeverLetGoIsAtTheStopAfterARestartAndStillWorks) {
    showMap();
    visit("NewHouseGroundFloor");
    step(60);
    ASSERT_NO_FATAL_FAILURE(placeLift("room_editor/parts/elevator_wood"));
    const Vector2 stop = commonArgs().floorManager->currentFloor().elevatorPosition().value();
    ASSERT_LT(glm::distance(lift()->position2D(), stop), 0.01f);
    ASSERT_FALSE(lift()->IsSnappedToSurface());

    leave();
    restart();
    showMap();
    visit("NewHouseGroundFloor");
    step(120);
    const FloorManagerInit& floors = *commonArgs().floorManager;
    ASSERT_TRUE(floors.elevatorOptRx.value());
    EXPECT_EQ(&floors.elevatorOptRx.value()->holder(), &lift()->holder());
    EXPECT_LT(glm::distance(lift()->position2D(), stop), 0.01f);
    EXPECT_FALSE(lift()->IsSnappedToSurface());
    for (const char* button : {"FloorUp", "FloorDown"}) {
        SCOPED_TRACE(button);
        player.tap(button);
        step(400);
        EXPECT_LT(glm::distance(lift()->position2D(), floors.currentFloor().elevatorPosition().value()), 0.01f);
        EXPECT_TRUE(lift()->sceneObject().isActiveInHierarchy());
        EXPECT_FALSE(lift()->IsSnappedToSurface()) << "It waits at the stop, on nothing.";
    }
    EXPECT_EQ(floors.currentFloorIndex().value(), 0);
}

// A lift picked in the new house, where no opening stands on the ground floor's walls, stands on the floor line in
// front of the wall behind it, rather than in the middle of the view with its floor on the wainscot; so it does
// upstairs once the opening there has been thrown away, also after a ride and after a restart.
TEST_P(HomesBackgroundPlayTest, ALiftWithNoOpeningOnItsFloorStandsOnTheFloorInFrontOfTheWall) {
    showMap();
    visit("NewHouseGroundFloor");
    step(60);
    ASSERT_NO_FATAL_FAILURE(placeLift("room_editor/parts/elevator_wood"));
    const auto expectStandingBefore = [&](const char* wallId) {
        Init& wall = thing(wallId);
        const Handle<Elevator> now = commonArgs().floorManager->elevatorOptRx.value();
        ASSERT_TRUE(now);
        EXPECT_NEAR(now->position().y, wall.GetProperty<RoomEditorWall>()->leftSideBottomTr().position().y, 0.05f)
            << "its floor on the floor line";
        // Where the opening stood, the cabin stays until it next rides: that stop is the same to a hair.
        EXPECT_LT(glm::distance(now->position(), commonArgs().floorManager->currentFloor().elevatorPosition().value()),
                  0.05f);
        EXPECT_GT(screen(now->position()).x, 0);
        EXPECT_LT(screen(now->position()).x, screenSize().x);
        EXPECT_EQ(drawnOverBy(*lift(), wall), std::vector<std::string>()) << "The wall hides none of it.";
    };
    {
        SCOPED_TRACE("placed");
        expectStandingBefore("new_house/wall%ground-left-room");
    }
    tapNamed("FloorUp", 400);
    ASSERT_EQ(commonArgs().floorManager->currentFloorIndex().value(), 1);
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    const auto openings = spawnedOf("room_editor/parts/elevator_opening");
    ASSERT_EQ(openings.size(), 1u);
    Init& opening = *openings.begin()->second;
    // Chosen by a tap, it goes by the button above it.
    const Option<Vector2> openingAt = reachOf(opening.getTransform().sceneObject());
    ASSERT_TRUE(openingAt);
    player.tap(*openingAt);
    step(40);
    tapNamed("Delete", 60);
    ASSERT_TRUE(spawnedOf("room_editor/parts/elevator_opening").empty());
    tapNamed("Exit", 120);
    ASSERT_FALSE(isEditorOpen());
    {
        SCOPED_TRACE("upstairs with its opening thrown away");
        expectStandingBefore("new_house/wall%upstairs-left-room");
    }
    tapNamed("FloorDown", 400);
    {
        SCOPED_TRACE("down again");
        expectStandingBefore("new_house/wall%ground-left-room");
    }
    tapNamed("FloorUp", 400);
    {
        SCOPED_TRACE("up again");
        expectStandingBefore("new_house/wall%upstairs-left-room");
    }
    leave();
    restart();
    showMap();
    visit("NewHouseUpstairs");
    step(120);
    {
        SCOPED_TRACE("after a restart");
        expectStandingBefore("new_house/wall%upstairs-left-room");
    }
}

// Home's own lift, which stands where no opening is, stays behind the doors that its floor draws for it: shut for a
// ride, they hide the cabin.
TEST_P(HomesBackgroundPlayTest, HomesOwnLiftIsDrawnBehindItsFloorsDoors) {
    showMap();
    visit("HomeGroundFloor");
    step(60);
    const Handle<Elevator> lift = commonArgs().floorManager->elevatorOptRx.value();
    ASSERT_TRUE(lift);
    engine::SceneObject* doors =
        commonArgs().floorManager->currentFloor().backing().sceneObject().find("Backdrop/Lift");
    ASSERT_NE(doors, nullptr);
    int overlapping = 0;
    for (const engine::Renderer* door : doors->componentsInChildren<engine::Renderer>()) {
        for (const engine::Renderer* part : lift->holder().sceneObject().componentsInChildren<engine::Renderer>()) {
            if (door->isActiveAndEnabled() && part->isActiveAndEnabled() &&
                part->bounds().rect().overlaps(door->bounds().rect())) {
                ++overlapping;
                EXPECT_TRUE(drawOrderOf(*part).isBehind(drawOrderOf(*door)))
                    << part->sceneObject().name() << " before " << door->sceneObject().name();
            }
        }
    }
    EXPECT_GT(overlapping, 0);
}

// A door let go in the middle of the left room's wall, far from any side wall, opens at a tap once the editor is shut,
// and shuts at the next.
TEST_P(HomesBackgroundPlayTest, ADoorInTheMiddleOfAWallOpensAndShutsAtATap) {
    showMap();
    visit("NewHouseGroundFloor");
    step(60);
    lookAt(-7);
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    const Option<Vector2> itemAt = partOnPage("Doors", "room_editor/parts/door");
    ASSERT_TRUE(itemAt);
    pullOut(*itemAt, Vector2(worldAt(0.5f, 0.5f).x, -1));
    const auto doors = spawnedOf("room_editor/parts/door");
    ASSERT_EQ(doors.size(), 1u);
    Init& door = *doors.begin()->second;
    tapNamed("Exit", 90);
    ASSERT_FALSE(isEditorOpen());

    const auto picture = [&] {
        const Handle<SpriteRenderer>& renderer = door.GetProperty<RoomEditorDoor>()->renderer();
        return renderer && renderer->sprite() ? renderer->sprite()->name() : std::string();
    };
    EXPECT_EQ(picture(), "door");
    for (const char* shown : {"door_open", "door"}) {
        const Option<Vector2> at = player.reach(door.sceneObject().name());
        ASSERT_TRUE(at);
        player.tap(*at);
        step(60);
        EXPECT_EQ(picture(), shown);
    }
}

// A floor's preset taken where a placed lift stands on that floor leaves the lift, which is the house's and no floor's,
// with what is in its cabin, and a restart finds both once, the lift still working between the floors.
TEST_P(HomesBackgroundPlayTest, APresetTakenWhereAPlacedLiftStandsKeepsTheLiftAndWhatIsInIt) {
    ASSERT_NO_FATAL_FAILURE(placeLiftWithABookInIt());
    const char* book = liftsBook;

    // It is the house's lift, at its place, working, and the book is in its cabin.
    const auto expectTheLiftWithTheBook = [&](Vector2 at) {
        const FloorManagerInit& floors = *commonArgs().floorManager;
        ASSERT_TRUE(floors.elevatorOptRx.value());
        EXPECT_EQ(&floors.elevatorOptRx.value()->holder(), &lift()->holder());
        EXPECT_LT(glm::distance(lift()->position2D(), at), 0.05f);
        EXPECT_TRUE(lift()->sceneObject().isActiveInHierarchy());
        ASSERT_EQ(spawnedOf("living_room/book_sun").size(), 1u);
        ASSERT_TRUE(thing(book).IsSnappedToSurface());
        EXPECT_EQ(Handle<Init>(&thing(book).IsSnappedToSurface()->GetInit()), lift());
    };
    const Vector2 standing = lift()->position2D();
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapNamed("TopLeft/Presets", 60);
    tapNamed("Panel/Furnished", 90);
    step(30);
    {
        SCOPED_TRACE("the preset taken");
        expectTheLiftWithTheBook(standing);
    }
    tapNamed("Exit", 60);
    leave();
    restart();
    showMap();
    visit("NewHouseGroundFloor");
    step(120);
    {
        SCOPED_TRACE("after a restart");
        ASSERT_EQ(spawnedOf("room_editor/parts/elevator_wood").size(), 1u);
        expectTheLiftWithTheBook(standing);
    }
    player.tap("FloorUp");
    step(400);
    {
        SCOPED_TRACE("gone up");
        expectTheLiftWithTheBook(commonArgs().floorManager->currentFloor().elevatorPosition().value());
    }
}

// A transporter spot let go on Home's ground floor keeps the wagon's road at its offsets from itself when the house is
// opened again: the load puts the spot on its floor before the road is put there, so that the road, and the wagon that
// drives in along it, are where they were left rather than thousands of units away.
TEST_P(HomesBackgroundPlayTest, ATransporterSpotKeepsTheWagonsRoadWhereItWasLeftAfterARestart) {
    showMap();
    visit("HomeGroundFloor");
    step(60);
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    const Vector2 at = worldAt(0.3f, 0.25f);
    ASSERT_TRUE(
        Spawning::Spawn(Vector3(at + Vector2(0, 1), 0), {"room_editor/parts/transporter_spot"}, commonArgs(), {}));
    step(2);
    // Out of the transporter mode it takes no finger: it falls onto the floor as a thing let go there.
    auto spots = spawnedOf("room_editor/parts/transporter_spot");
    ASSERT_EQ(spots.size(), 1u);
    spots.begin()->second->GetProperty<IDraggable>()->Fall({.immediately = true});
    step(30);
    const auto spot = [] {
        const auto all = spawnedOf("room_editor/parts/transporter_spot");
        return all.size() == 1 ? all.begin()->second->GetProperty<RoomEditorTransporterProperty>()
                               : Handle<RoomEditorTransporterProperty>();
    };
    ASSERT_TRUE(spot());
    const Vector3 start = spot()->worldStartPos();
    const Vector3 end = spot()->worldEndPos();
    const Vector2 spotAt = spot()->owner().position2D();
    ASSERT_TRUE(spot()->owner().IsSnappedToSurface());
    ASSERT_NO_FATAL_FAILURE(againAfterARestart("HomeGroundFloor"));
    stepSeconds(spot() ? spot()->transporter().moveData().duration + 0.5f : 0);
    ASSERT_TRUE(spot());
    EXPECT_LT(glm::distance(spot()->owner().position2D(), spotAt), 0.01f);
    EXPECT_NEAR(spot()->worldStartPos().x, start.x, 0.01f);
    EXPECT_NEAR(spot()->worldStartPos().y, start.y, 0.01f);
    EXPECT_NEAR(spot()->worldEndPos().x, end.x, 0.01f);
    const Handle<TransportVehicleInit> wagon = spot()->transporter().cachedTransportVehicleInit();
    ASSERT_TRUE(wagon);
    EXPECT_GT(wagon->position2D().x, std::min(start.x, end.x));
    EXPECT_LT(wagon->position2D().x, std::max(start.x, end.x));
}

// A placed lift carried towards the transporter's wagon and let go over the floor on its way, or high over it, goes
// back into its opening by the left corner, rather than onto the wagon, which would take the house's lift to another
// house, or onto the floor, where it would wait for its next ride.
TEST_P(HomesBackgroundPlayTest, APlacedLiftLetGoOnItsWayToTheTransportersWagonGoesBackIntoItsOpening) {
    showMap();
    visit("NewHouseGroundFloor");
    step(60);
    ASSERT_NO_FATAL_FAILURE(placeLift("room_editor/parts/elevator_wood"));
    // The only bed of the new house's ground floor, where nothing else stands yet.
    Handle<Init> wagonBed;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        const auto* part = object->objectId().as<NestedObjectId>();
        if (part && part->nestedId.v == "Bed" && object->HasProperty<ISurface>()) {
            wagonBed = object;
        }
    }
    ASSERT_TRUE(wagonBed);
    const Vector2 stop = commonArgs().floorManager->currentFloor().elevatorPosition().value();
    ASSERT_LT(glm::distance(lift()->position2D(), stop), 0.01f);
    // In steps that each keep it in sight, in the editor, where alone a finger moves it.
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    for (const Vector2& to : {stop + Vector2(4, 1), stop + Vector2(6, 4)}) {
        SCOPED_TRACE(format("{}", to));
        letGoInto(*lift(), to);
        EXPECT_LT(glm::distance(lift()->position2D(), stop), 0.01f)
            << "It is at " << format("{}", lift()->position2D());
        EXPECT_FALSE(lift()->IsSnappedToSurface());
        EXPECT_TRUE(wagonBed->GetProperty<ISurface>()->snappedObjects().empty());
    }
    tapNamed("Exit", 90);
    ASSERT_FALSE(isEditorOpen());
    EXPECT_LT(glm::distance(lift()->position2D(), stop), 0.01f);
}

// A placed lift let go low, below the floor's area, or over it, goes back into its opening by the left corner: it
// does not stand on the area, and the fall finds no want of ground on the way.
TEST_P(HomesBackgroundPlayTest, APlacedLiftLetGoBelowOrOverTheFloorsAreaGoesBackIntoItsOpening) {
    ASSERT_NO_FATAL_FAILURE(placeAWoodenLiftInTheNewHouse());
    Init& placed = *lift();
    const Vector2 stop = commonArgs().floorManager->currentFloor().elevatorPosition().value();
    ASSERT_LT(glm::distance(placed.position2D(), stop), 0.01f);
    // In the editor, where alone a finger moves it.
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    for (const Vector2& to : {Vector2(2, -3.8f), Vector2(2, 1.9f)}) {
        SCOPED_TRACE(to.y);
        // Taken high on its doors; the foot goes where the finger takes it.
        Vector2 finger = placed.position2D() + Vector2(0, 2.5f);
        const Vector2 foot(placed.position2D().x + to.x, to.y);
        player.down(0, screen(finger));
        player.wait(15);
        for (int frame = 0; frame < 40; ++frame) {
            finger += (foot - placed.position2D()) * 0.2f;
            player.move(0, screen(finger));
        }
        step(10);
        ASSERT_LT(glm::distance(placed.position2D(), foot), 0.05f);
        player.up(0);
        step(90);
        EXPECT_FALSE(placed.IsSnappedToSurface());
        EXPECT_LT(glm::distance(placed.position2D(), stop), 0.01f) << "It is at " << format("{}", placed.position2D());
        EXPECT_EQ(log.take("Failed to find valid hit"), 0);
    }
    tapNamed("Exit", 90);
}

// A placed lift rides from the opening on the ground floor's wall to the upper floor's with a box in its cabin: the
// doors shut over the cabin and the box, as they wait to set off and as they arrive, and they go up behind the shut
// doors of both floors and what stands or hangs there, and behind the walls, their paper and rail too, rather than
// drawn at the next floor's depth over the floor that they leave, or over the wall above the opening; at the top they
// are drawn in the opening again, before the shade of the shaft.
class PlacedLiftRidePlayTest : public HomesBackgroundPlayTest {};

TEST_P(PlacedLiftRidePlayTest,
       APlacedLiftRidesBehindTheShutDoorsAndWhatStandsOnTheFloorsAndStandsInItsOpeningAtTheTop) {
    // Left of the boxes at every shape of the screen.
    const Handle<Init> pulled = pullOutAnOpeningInTheNewHouse(0.22f);
    ASSERT_TRUE(pulled);
    ASSERT_NO_FATAL_FAILURE(tapItem("room_editor/parts/elevator_wood"));
    tapNamed("Exit", 90);
    ASSERT_FALSE(isEditorOpen());
    // What stands beside the lift at each shape of the screen.
    const char* rider = "packing/box_small%moving_box_small";
    letGoInto(thing(rider), lift()->position2D() + Vector2(0, 1));
    ASSERT_TRUE(thing(rider).IsSnappedToSurface());
    ASSERT_EQ(Handle<Init>(&thing(rider).IsSnappedToSurface()->GetInit()), lift());
    const auto shown = [](const engine::Renderer& renderer) {
        return renderer.isActiveAndEnabled() && renderer.bounds().size().x > 0.01f;
    };
    // What the cabin alone is drawn with, or with what rides in it.
    const auto drawnWith = [&](bool withTheRider) {
        std::vector<const engine::Renderer*> parts;
        for (const engine::Renderer* part : lift()->sceneObject().componentsInChildren<engine::Renderer>()) {
            if (shown(*part) && (withTheRider || !part->sceneObject().isWithin(thing(rider).sceneObject()))) {
                parts.push_back(part);
            }
        }
        return parts;
    };
    std::vector<const engine::Renderer*> doors;
    for (const auto& [id, opening] : spawnedOf("room_editor/parts/elevator_opening")) {
        doors.push_back(opening->sceneObject().find("Doors")->component<engine::Renderer>());
    }
    ASSERT_EQ(doors.size(), 2u);
    // The lamp that hangs from the ceiling over the ground floor's opening, and what else stands on the floors; the
    // walls of both floors.
    std::vector<const engine::Renderer*> floors = doors;
    for (const char* standing : {"NewHouseGroundLeftLamp", liftsBook}) {
        for (const engine::Renderer* part : thing(standing).sceneObject().componentsInChildren<engine::Renderer>()) {
            floors.push_back(part);
        }
    }
    for (const Owned<FloorInit>& floor : commonArgs().floorManager->floors()) {
        for (const engine::Renderer* part :
             floor->backing().sceneObject().find("Walls")->componentsInChildren<engine::Renderer>()) {
            if (!part->sceneObject().isWithin(lift()->sceneObject())) {
                floors.push_back(part);
            }
        }
    }
    const auto coveredBy = [&](const std::vector<const engine::Renderer*>& covers, bool withTheRider, const char* what,
                               int frame) {
        for (const engine::Renderer* part : drawnWith(withTheRider)) {
            for (const engine::Renderer* cover : covers) {
                if (cover && shown(*cover) && cover->bounds().rect().overlaps(part->bounds().rect())) {
                    EXPECT_TRUE(drawOrderOf(*part).isBehind(drawOrderOf(*cover)))
                        << part->sceneObject().path() << " over " << what << " " << cover->sceneObject().path()
                        << " on frame " << frame;
                }
            }
        }
    };
    const float from = lift()->position2D().y;
    const float to = thing("room_editor/parts/elevator_opening%upstairs-lift").position2D().y;
    player.tap("FloorUp");
    int travelled = 0;
    for (int frame = 0; frame < 400 && !HasFailure(); ++frame) {
        step(1);
        coveredBy(doors, true, "the doors", frame);
        if (const float at = lift()->position2D().y; at > from + 0.05f && at < to - 0.05f) {
            ++travelled;
            coveredBy(floors, true, "the floor's", frame);
        }
    }
    EXPECT_GT(travelled, 30);
    ASSERT_EQ(commonArgs().floorManager->currentFloorIndex().value(), 1);
    Init& top = thing("room_editor/parts/elevator_opening%upstairs-lift");
    EXPECT_LT(glm::distance(lift()->position2D(), Vector2(top.sceneObject().find("Stop")->transform().position())),
              0.01f);
    const engine::Renderer* shade = top.sceneObject().find("Picture")->component<engine::Renderer>();
    for (const engine::Renderer* part : drawnWith(true)) {
        EXPECT_TRUE(drawOrderOf(*shade).isBehind(drawOrderOf(*part))) << part->sceneObject().path();
    }
}

// At 4:3, 16:9 and 21:9 the ride shows other parts of the floors, and it is the first ride of the game at each.
INSTANTIATE_TEST_SUITE_P(Screens, PlacedLiftRidePlayTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(1680, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

// The game ends as the placed lift sets off down from the upper floor: the launch after it opens on the upper floor
// with the lift standing in its opening, and the opening's doors, which had shut on the lift as it left, open for it.
TEST_P(HomesBackgroundPlayTest, APlacedLiftStandsOpenInItsOpeningAfterTheGameEndsAsItSetsOff) {
    ASSERT_NO_FATAL_FAILURE(placeALiftInTheNewHouseAndGoUp());
    tapNamed("FloorDown", 400);
    ASSERT_EQ(commonArgs().floorManager->currentFloorIndex().value(), 0);
    player.tap("FloorUp");
    step(25);
    restart();
    showMap();
    visit("NewHouseUpstairs");
    step(120);
    Init& top = thing("room_editor/parts/elevator_opening%upstairs-lift");
    EXPECT_LT(glm::distance(lift()->position2D(), Vector2(top.sceneObject().find("Stop")->transform().position())),
              0.01f);
    const engine::Renderer* doors = top.sceneObject().find("Doors")->component<engine::Renderer>();
    ASSERT_NE(doors, nullptr);
    EXPECT_LT(doors->bounds().size().x, 0.01f) << "The doors stand shut in front of the lift.";
}

// An opening pulled onto the ground floor's wall under its lamp stands behind the lamp, as whatever is on the wall
// does: the lamp hangs from the ceiling in front of the opening, and of the lift that stops in it with what rides in
// it.
TEST_P(HomesBackgroundPlayTest, TheLampHangsInFrontOfAnOpeningUnderItAndOfTheLiftThatStopsThere) {
    const Handle<Init> opening = pullOutAnOpeningInTheNewHouse(0.25f);
    ASSERT_TRUE(opening);
    ASSERT_NO_FATAL_FAILURE(tapItem("room_editor/parts/elevator_wood"));
    tapNamed("Exit", 90);
    ASSERT_FALSE(isEditorOpen());
    letGoInto(thing(liftsBook), lift()->position2D() + Vector2(0, 1));
    ASSERT_EQ(Handle<Init>(&thing(liftsBook).IsSnappedToSurface()->GetInit()), lift());
    step(60);
    const auto shown = [](const engine::Renderer& renderer) {
        return renderer.isActiveAndEnabled() && renderer.bounds().size().x > 0.01f;
    };
    std::vector<const engine::Renderer*> behind;
    for (const Handle<Init>& standing : {opening, lift()}) {
        for (const engine::Renderer* part : standing->sceneObject().componentsInChildren<engine::Renderer>()) {
            if (shown(*part)) {
                behind.push_back(part);
            }
        }
    }
    int covering = 0;
    for (const engine::Renderer* lamp :
         thing("NewHouseGroundLeftLamp").sceneObject().componentsInChildren<engine::Renderer>()) {
        for (const engine::Renderer* part : behind) {
            if (shown(*lamp) && lamp->bounds().rect().overlaps(part->bounds().rect())) {
                ++covering;
                EXPECT_TRUE(drawOrderOf(*part).isBehind(drawOrderOf(*lamp)))
                    << part->sceneObject().path() << " over " << lamp->sceneObject().path();
            }
        }
    }
    // The shade hangs over the top of the opening, its doors and the cabin.
    EXPECT_GE(covering, 3);
}

// The game can end just as an opening is let go high on its wall, before it has slid down to the wall's foot, or on
// its way there: it is saved where it comes to rest, and a restart finds it at the foot, with the lift at its stop on
// the floor rather than up in the air where the opening was.
TEST_P(HomesBackgroundPlayTest, AnOpeningLetGoHighOnItsWallAsTheGameEndsIsFoundAtItsFootWithTheLift) {
    ASSERT_NO_FATAL_FAILURE(placeALiftInTheNewHouseAndGoUp());
    const auto opening = [] { return &thing("room_editor/parts/elevator_opening%upstairs-lift"); };
    const float foot = opening()->position2D().y;
    const float floorLine = lift()->position2D().y;
    for (const int frames : {1, 6}) {
        SCOPED_TRACE(frames);
        tapNamed("RoomEditor", 60);
        ASSERT_TRUE(isEditorOpen());
        const Vector2 from = middleOf(*opening());
        lookAt(from.x + 1);
        const Option<Vector2> reached = player.reach(opening()->sceneObject().name());
        ASSERT_TRUE(reached);
        const Vector2 to = screen(from + Vector2(frames == 1 ? 2.f : -1.5f, 2.5f)) + (*reached - screen(from));
        player.down(0, *reached);
        step(15);
        ASSERT_TRUE(opening()->GetProperty<IDraggable>()->IsDragged());
        for (int frame = 1; frame <= 40; ++frame) {
            player.move(0, glm::mix(*reached, to, frame / 40.f));
        }
        step(10);
        player.up(0);
        step(frames);
        ASSERT_GT(opening()->position2D().y, foot + 0.5f) << "It has yet to come down.";
        const float along = opening()->position2D().x;
        restart();
        showMap();
        visit("NewHouseUpstairs");
        step(60);
        ASSERT_NE(wallUnder(*opening()), nullptr);
        EXPECT_NEAR(opening()->position2D().y, foot, 0.01f) << "It stands at the wall's foot.";
        EXPECT_NEAR(opening()->position2D().x, along, 0.3f) << "Where it was let go along the wall.";
        const Vector2 stop = commonArgs().floorManager->currentFloor().elevatorPosition().value();
        EXPECT_LT(glm::distance(lift()->position2D(), stop), 0.01f)
            << "It is at " << format("{}", lift()->position2D());
        EXPECT_NEAR(lift()->position2D().y, floorLine, 0.01f) << "The lift's floor is the floor's.";
        EXPECT_FALSE(lift()->IsSnappedToSurface());
    }
}

// The new house is moved into with boxes and bags on its ground floor. A lift placed from the catalogue stands by the
// left wall there, and on a screen of each shape they stand clear of its doors: none is drawn over them, and in the
// editor a finger put low on them, where a child reaches, takes the lift and not what stands in front of it.
class NewHousesLiftPlayTest : public HomesBackgroundPlayTest {};

TEST_P(NewHousesLiftPlayTest, TheMovingInThingsStandClearOfAPlacedLiftsDoors) {
    ASSERT_NO_FATAL_FAILURE(placeAWoodenLiftInTheNewHouse());
    Init& placed = *lift();
    const engine::Renderer* doors = placed.sceneObject().find("Picture")->component<engine::Renderer>();
    ASSERT_NE(doors, nullptr);
    const Rect doorsRect = doors->bounds().rect();
    EXPECT_GT(screen(doorsRect.min()).x, 0) << "The lift is in sight.";
    EXPECT_LT(screen(doorsRect.max()).x, screenSize().x);
    for (const char* id : {"packing/box_big%moving_box_big", "packing/box_small%moving_box_small",
                           "visitors/suitcase%moving_suitcase", "visitors/hatbox%moving_hatbox",
                           "visitors/backpack%moving_backpack", "living_room/book_sun%moving_book_sun"}) {
        for (const engine::Renderer* renderer :
             thing(id).getTransform().sceneObject().componentsInChildren<engine::Renderer>()) {
            EXPECT_FALSE(renderer->isVisible() && renderer->bounds().rect().overlaps(doorsRect))
                << id << "/" << renderer->sceneObject().name() << " over the lift's doors";
        }
    }
    // In the editor, where alone a finger moves it.
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    for (const float across : {-0.35f, 0.f, 0.35f}) {
        SCOPED_TRACE(across);
        const Rect now = doors->bounds().rect();
        player.down(0, screen(Vector2(now.center().x + across * now.width, now.min().y + 0.5f)));
        step(20);
        EXPECT_TRUE(placed.GetProperty<IDraggable>()->IsDragged());
        player.up(0);
        step(90);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, NewHousesLiftPlayTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(1680, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

// The kitchen's bin and the picture book in the child's bedroom move like the rest, and still play as they did: the
// bin takes in what is held over it and gives it back at a tap on its lid, and the book turns its pages and opens where
// it was left.
TEST_P(HomesWallThingsPlayTest, TheBinAndThePictureBookAreMovedAndStillPlayWhereTheyWerePutAfterARestart) {
    showMap();
    visit("HomeGroundFloor");
    step(60);
    Init& bin = *spawned("home/movable/bin", "KitchenBin");
    panTo(bin.getTransform().sceneObject());
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapNamed("Fold");
    EXPECT_LT(glm::distance(bin.position2D(), Vector2(-5.75f, -3.f)), 0.05f) << "where the kitchen has always had it";
    const Vector2 binAt = moveAlongTheFloor(bin, "bin", -2.5f);
    tapNamed("Exit", 60);
    ASSERT_FALSE(isEditorOpen());
    const auto inTheBin = [&bin] {
        std::vector<std::string> names;
        for (const auto& kept : bin.GetProperty<ObjectConsumerV2>()->destructionBuffer()->bufferedObjects()) {
            names.push_back(kept->name());
        }
        return names;
    };
    player.down(0, "tomato");
    step(15);
    player.move(0, *player.reach("bin") - Vector2(0, 60));
    step(45);
    player.up(0);
    step(60);
    ASSERT_EQ(inTheBin(), std::vector<std::string>{"tomato"});
    leave();

    visit("HomeFirstFloor");
    step(60);
    Init& book = *spawned("books/picture_book", "PictureBook");
    panTo(book.getTransform().sceneObject());
    ASSERT_TRUE(player.reach("Next"));
    tapNamed("RoomEditor", 60);
    tapNamed("Fold");
    EXPECT_FALSE(player.reach("Next")) << "The editor places the book and does not read it: its arrows are gone";
    EXPECT_FALSE(player.reach("Previous"));
    EXPECT_LT(glm::distance(book.position2D(), Vector2(-3.65f, 4.5f)), 0.05f) << "at the foot of the child's bed";
    const Vector2 bookAt = moveAlongTheFloor(book, "picture_book", -2);
    tapNamed("Exit", 60);
    tapNamed("Next", 60);
    EXPECT_EQ(book.GetProperty<ButtonScroll>()->index(), 1);
    leave();

    restart();
    showMap();
    visit("HomeGroundFloor");
    step(60);
    // Each is there once, standing on its floor where it was put.
    for (const auto& [templateAddress, at] : {std::pair<std::string, Vector2>{"home/movable/bin", binAt},
                                              std::pair<std::string, Vector2>{"books/picture_book", bookAt}}) {
        SCOPED_TRACE(templateAddress);
        const auto all = spawnedOf(templateAddress);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_LT(glm::distance(all.begin()->second->position2D(), at), 0.05f);
        EXPECT_TRUE(all.begin()->second->IsSnappedToSurface());
    }
    Init& binAgain = *spawned("home/movable/bin", "KitchenBin");
    panTo(binAgain.getTransform().sceneObject());
    tapNamed("Lid/Knob", 60);
    const Init& tomato = thing("food/tomato%tomato");
    EXPECT_TRUE(tomato.sceneObject().isActiveInHierarchy()) << "The lid gives it back";
    EXPECT_LE(std::abs(tomato.position2D().x - binAt.x), 0.51f);
    leave();
    visit("HomeFirstFloor");
    step(60);
    Init& bookAgain = *spawned("books/picture_book", "PictureBook");
    EXPECT_EQ(bookAgain.GetProperty<ButtonScroll>()->index(), 1);
    panTo(bookAgain.getTransform().sceneObject());
    tapNamed("Next", 60);
    EXPECT_EQ(bookAgain.GetProperty<ButtonScroll>()->index(), 2);
}

// Each of Home's floors takes its presets in the room editor, from a fresh Home: the furnished floor puts its furniture
// where the floor's own stood, once, however often it is taken, and the empty one takes it all away again. The
// family stays, and what lay on and in the furniture is kept and lands on the new floor. A restart finds it all.
class HomesPresetsPlayTest : public RoomEditorPlayTest {
protected:
    using Counts = std::map<std::string, int>;
    struct Storey {
        std::string button;
        float floorY;
        /// Whether some of the family stand there on a fresh Home.
        bool lived;
    };
    /// The first floor lies 7.8 above the ground floor, the attic 15.6.
    static std::vector<Storey> storeys() {
        return {{"HomeGroundFloor", 0.f, true}, {"HomeFirstFloor", 7.8f, true}, {"HomeAttic", 15.6f, false}};
    }
    /// How many spawned things of each template are on the storey whose middle is at that height.
    static Counts countOn(float floorY) {
        Counts counts;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            const auto id = object->objectId().AsSpawnableObjectId();
            const float y = object->position2D().y;
            if (id && y >= floorY - 3.6f && y < floorY + 4.2f) {
                ++counts[id->v.substr(0, id->v.find('%'))];
            }
        }
        return counts;
    }
    static std::vector<Handle<Init>> family(float floorY) {
        std::vector<Handle<Init>> found;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (object->HasProperty<SpineCharacter>() && std::abs(object->position2D().y - floorY) < 3.6f) {
                found.push_back(object);
            }
        }
        return found;
    }
    void choose(const char* preset) {
        tapNamed("TopLeft/Presets", 60);
        tapNamed(preset, 90);
    }
    /// The templates whose count differs between the two, with both counts.
    static std::vector<std::string> differences(const Counts& a, const Counts& b, const std::set<std::string>& of) {
        std::vector<std::string> differ;
        for (const std::string& address : of) {
            const int inA = a.contains(address) ? a.at(address) : 0;
            const int inB = b.contains(address) ? b.at(address) : 0;
            if (inA != inB) {
                differ.push_back(format("{} {} {}", address, inA, inB));
            }
        }
        return differ;
    }
    static std::set<std::string> templatesOf(const Counts& counts) {
        std::set<std::string> addresses;
        for (const auto& [address, count] : counts) {
            addresses.insert(address);
        }
        return addresses;
    }
};

TEST_P(HomesPresetsPlayTest, EachFloorTakesEachPresetWithNothingDoubledAndTheFamilyAndTheirThingsKept) {
    // What Home has on each floor and the furnished preset has too, one of each: the snail race with its snails.
    const std::map<std::string, std::vector<std::string>> furniture{
        {"HomeGroundFloor",
         {"living_room/sofa", "kitchen/chair", "living_room/rug_pink", "home/movable/bin", "living_room/bookcase",
          "living_room/coffee_table", "home/picture_boat", "timed_toggle/photo_frame"}},
        {"HomeFirstFloor",
         {"bedroom/bed", "bedroom/wardrobe", "bedroom/rug_lilac", "laundry/washing_machine", "books/picture_book",
          "home/movable/wall_shelf", "bathroom/towel_rail"}},
        {"HomeAttic",
         {"playroom/toy_shelf", "playroom/swing", "playroom/toy_box", "snail_race/track", "snail_race/snail_pink",
          "snail_race/snail_mint", "keypads/safe", "home/movable/rug_rainbow", "locks/cabinet"}}};
    // What lies on or in a piece of the floor's furniture on a fresh Home, which is a child's to keep, and the piece
    // that the furnished floor stands in the same place, on or in which it is found again: the cushions on the sofa
    // and on the bed that a girl stands in front of, the books and the vase on the bookcase far out of sight, the
    // cardigan on the wardrobe's rail and the jeans on its shelf, shut in, the robot on the toy shelf, and the teddy
    // and the wand in the toy box.
    struct Kept {
        std::string templateAddress;
        std::string instanceId;
        std::string piece;
    };
    const std::map<std::string, std::vector<Kept>> kept{
        {"HomeGroundFloor",
         {{"living_room/cushion_sun", "cushion_sun", "living_room/sofa"},
          {"living_room/book_coral", "book_coral", "living_room/bookcase"},
          {"living_room/vase", "vase", "living_room/bookcase"}}},
        {"HomeFirstFloor",
         {{"clothes/garment", "w_cardigan", "bedroom/wardrobe"},
          {"clothes/garment", "w_jeans", "bedroom/wardrobe"},
          {"living_room/cushion_coral", "cushion_coral2", "bedroom/bed"}}},
        {"HomeAttic",
         {{"playroom/robot", "robot", "playroom/toy_shelf"},
          {"playroom/teddy", "teddy2", "playroom/toy_box"},
          {"playroom/magic_wand", "magic_wand", "playroom/toy_box"}}}};
    // The piece of that template on or in a part of which the thing lies, or hangs, if any.
    const auto pieceUnder = [](const Init& thing, const std::string& piece) {
        const Handle<ISurface> surface = thing.IsSnappedToSurface();
        const Handle<Init> on = surface ? Handle<Init>(surface->GetInit()) : holderObjectOf(thing);
        for (const auto& [id, standing] : spawnedOf(piece)) {
            const NestedObjectId* part = on ? on->objectId().as<NestedObjectId>() : nullptr;
            if (on == standing || (part && part->parentInstanceId.v == id)) {
                return standing;
            }
        }
        return Handle<Init>();
    };
    // Pieces of furniture that the furnished floor stands where Home's own stood, on each storey at its own height,
    // also where one stands behind another, as the toy shelf behind the safe and a bedside table behind its lamp.
    const std::map<std::string, std::vector<std::string>> inPlace{
        {"HomeGroundFloor", {"living_room/sofa", "living_room/rug_pink", "living_room/bookcase"}},
        {"HomeFirstFloor",
         {"bedroom/bed", "bedroom/child_bed", "bedroom/wardrobe", "laundry/washing_machine", "bedroom/bedside_table",
          "bedroom/chest_of_drawers"}},
        {"HomeAttic",
         {"playroom/toy_box", "playroom/rocking_horse", "home/movable/rug_rainbow", "snail_race/track",
          "playroom/toy_shelf", "keypads/safe"}}};
    // The tower of blocks that a fresh Home has on the attic's floor, bottom first: a child's, which each preset leaves
    // whole, standing on the floor, however often it is taken.
    const std::map<std::string, std::vector<Kept>> towers{{"HomeAttic",
                                                           {{"playroom/block_coral", "block_coral", ""},
                                                            {"playroom/block_sun", "block_sun", ""},
                                                            {"playroom/block_roof", "block_roof", ""}}}};
    const auto expectTowerWhole = [&towers](const Storey& storey) {
        if (!towers.contains(storey.button)) {
            return;
        }
        const std::vector<Kept>& tower = towers.at(storey.button);
        Handle<Init> below;
        for (const Kept& block : tower) {
            const Handle<Init> standing = spawned(block.templateAddress, block.instanceId);
            ASSERT_TRUE(standing) << block.instanceId;
            if (below) {
                EXPECT_EQ(holderObjectOf(*standing), below) << block.instanceId << " lies on the block below";
            } else {
                EXPECT_TRUE(standing->IsSnappedToSurface()) << block.instanceId << " stands on the floor";
                EXPECT_LT(std::abs(standing->position2D().y - storey.floorY), 3.6f) << block.instanceId;
            }
            below = standing;
        }
    };
    // Loose things of the furnished floor that a child sees whole, clear of what stands beside them: the ground
    // floor's ball beside the bin, and the attic's drum beside the tower of blocks that a fresh Home has.
    const std::map<std::string, std::vector<std::pair<std::string, std::string>>> apart{
        {"HomeGroundFloor", {{"playroom/ball", "home/movable/bin"}}},
        {"HomeAttic", {{"playroom/drum", "playroom/block_coral"}}}};
    const auto pictureOf = [](const Init& thing) {
        Option<Bounds> drawn;
        if (const engine::SceneObject* picture = thing.getTransform().sceneObject().find("Picture")) {
            for (const engine::Renderer* renderer : picture->componentsInChildren<engine::Renderer>()) {
                if (renderer->isActiveAndEnabled()) {
                    drawn ? drawn->enclose(renderer->bounds()) : void(drawn = renderer->bounds());
                }
            }
        }
        return drawn ? drawn->rect() : Rect();
    };
    const auto expectApart = [&](const Storey& storey) {
        if (!apart.contains(storey.button)) {
            return;
        }
        for (const auto& [loose, beside] : apart.at(storey.button)) {
            int met = 0;
            for (const auto& [looseId, looseThing] : spawnedOf(loose)) {
                for (const auto& [besideId, besideThing] : spawnedOf(beside)) {
                    if (std::abs(looseThing->position2D().y - storey.floorY) < 3.6f &&
                        std::abs(besideThing->position2D().y - storey.floorY) < 3.6f) {
                        ++met;
                        EXPECT_FALSE(pictureOf(*looseThing).overlaps(pictureOf(*besideThing)))
                            << looseId << " at " << pictureOf(*looseThing).ToString() << " over " << besideId << " at "
                            << pictureOf(*besideThing).ToString();
                    }
                }
            }
            EXPECT_GT(met, 0) << loose << " and " << beside;
        }
    };
    // Where the pieces of a template stand, left to right.
    const auto placesOf = [](const std::string& address) {
        std::vector<Vector2> places;
        for (const auto& [id, standing] : spawnedOf(address)) {
            places.push_back(standing->position2D());
        }
        std::ranges::sort(places, {}, [](Vector2 at) { return at.x; });
        return places;
    };
    std::map<std::string, Counts> furnished;
    std::map<std::string, Counts> emptied;
    showMap();
    for (const Storey& storey : storeys()) {
        SCOPED_TRACE(storey.button);
        visit(storey.button);
        step(60);
        std::map<std::string, std::vector<Vector2>> homesOwn;
        for (const std::string& address : inPlace.at(storey.button)) {
            homesOwn[address] = placesOf(address);
            ASSERT_FALSE(homesOwn[address].empty()) << address;
        }
        const Counts fresh = countOn(storey.floorY);
        const std::vector<Handle<Init>> people = family(storey.floorY);
        ASSERT_EQ(!people.empty(), storey.lived);
        std::map<std::string, std::string> homesOwnIds;
        for (const Kept& thing : kept.at(storey.button)) {
            const Handle<Init> keptThing = spawned(thing.templateAddress, thing.instanceId);
            ASSERT_TRUE(keptThing) << thing.instanceId;
            const Handle<Init> piece = pieceUnder(*keptThing, thing.piece);
            ASSERT_TRUE(piece) << thing.instanceId;
            homesOwnIds[thing.instanceId] = piece->objectId().AsSpawnableObjectId()->instanceId.v;
        }
        tapNamed("RoomEditor", 60);
        ASSERT_TRUE(isEditorOpen());

        expectTowerWhole(storey);
        choose("Panel/Furnished");
        expectTowerWhole(storey);
        expectApart(storey);
        const Counts first = countOn(storey.floorY);
        for (const auto& [address, own] : homesOwn) {
            const std::vector<Vector2> at = placesOf(address);
            ASSERT_EQ(at.size(), own.size()) << address;
            for (std::size_t each = 0; each < at.size(); ++each) {
                EXPECT_NEAR(at[each].x, own[each].x, 0.05f) << address;
                EXPECT_NEAR(at[each].y, own[each].y, 0.05f) << address;
            }
        }
        for (const std::string& address : furniture.at(storey.button)) {
            EXPECT_EQ(fresh.at(address), 1) << address;
            EXPECT_EQ(first.contains(address) ? first.at(address) : 0, 1) << address;
        }
        for (const Kept& thing : kept.at(storey.button)) {
            SCOPED_TRACE(thing.instanceId);
            const Handle<Init> keptThing = spawned(thing.templateAddress, thing.instanceId);
            ASSERT_TRUE(keptThing) << "What lay on the furniture is kept";
            const Handle<Init> piece = pieceUnder(*keptThing, thing.piece);
            ASSERT_TRUE(piece) << "and is found on or in the new piece that stands where the old one stood";
            EXPECT_NE(piece->objectId().AsSpawnableObjectId()->instanceId.v, homesOwnIds.at(thing.instanceId));
            EXPECT_LT(std::abs(keptThing->position2D().y - storey.floorY), 3.6f);
        }
        for (const Handle<Init>& person : people) {
            ASSERT_TRUE(person);
            EXPECT_TRUE(person->IsSnappedToSurface());
        }

        // Taken again, and again after the empty floor, the furnished floor is the same: nothing piles up, and no
        // pile of a child's shrinks. What the empty floor left lying loose on the floor by itself, as a garment of the
        // wardrobe that it took away, goes with the floor's own loose things when the furnished floor comes; what came
        // down in a heap, as the jeans with the clothes on them, stays a heap.
        choose("Panel/Furnished");
        const Counts second = countOn(storey.floorY);
        EXPECT_THAT(differences(first, second, templatesOf(first)), testing::IsEmpty());
        EXPECT_THAT(differences(first, second, templatesOf(second)), testing::IsEmpty());
        choose("Panel/Empty");
        emptied[storey.button] = countOn(storey.floorY);
        for (const std::string& address : furniture.at(storey.button)) {
            EXPECT_FALSE(emptied[storey.button].contains(address)) << address;
        }
        choose("Panel/Furnished");
        furnished[storey.button] = countOn(storey.floorY);
        choose("Panel/Furnished");
        const Counts again = countOn(storey.floorY);
        expectTowerWhole(storey);
        EXPECT_THAT(differences(furnished[storey.button], again, templatesOf(again)), testing::IsEmpty());
        EXPECT_THAT(differences(furnished[storey.button], again, templatesOf(furnished[storey.button])),
                    testing::IsEmpty());
        for (const std::string& address : furniture.at(storey.button)) {
            EXPECT_EQ(second.at(address), 1) << address;
            EXPECT_EQ(again.at(address), 1) << address;
        }
        EXPECT_EQ(family(storey.floorY).size(), people.size());
        for (const Handle<Init>& person : people) {
            ASSERT_TRUE(person);
            EXPECT_TRUE(person->IsSnappedToSurface());
        }
        tapNamed("Exit", 60);
        ASSERT_FALSE(isEditorOpen());
        furnished[storey.button] = countOn(storey.floorY);
        leave();
    }

    restart();
    showMap();
    for (const Storey& storey : storeys()) {
        SCOPED_TRACE(storey.button);
        visit(storey.button);
        step(60);
        const Counts now = countOn(storey.floorY);
        expectTowerWhole(storey);
        EXPECT_THAT(differences(furnished[storey.button], now, templatesOf(now)), testing::IsEmpty());
        EXPECT_THAT(differences(furnished[storey.button], now, templatesOf(furnished[storey.button])),
                    testing::IsEmpty());
        for (const std::string& address : furniture.at(storey.button)) {
            const auto standing = spawnedOf(address);
            ASSERT_EQ(standing.size(), 1u) << address;
            EXPECT_TRUE(IsSnappedToSomething(*standing.begin()->second)) << address;
        }
        leave();
    }
}

// Whichever floor a floor of Home or of the new house takes, furnished or empty, nothing of it that a finger takes
// lies wholly, or all but wholly, under other things, wherever the view is along it, as when each place begins. What
// the floor brings is told by its new ids; what a child had there before is kept wherever the floor puts it.
TEST_P(HomesPresetsPlayTest, WithEachFloorNothingLiesAllButWhollyUnderOtherThings) {
    showMap();
    for (const char* floor :
         {"HomeGroundFloor", "HomeFirstFloor", "HomeAttic", "NewHouseGroundFloor", "NewHouseUpstairs"}) {
        for (const char* preset : {"Panel/Furnished", "Panel/Empty"}) {
            SCOPED_TRACE(format("{} {}", floor, preset));
            visit(floor);
            step(60);
            std::set<std::string> before;
            for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
                if (const auto spawned = object->objectId().AsSpawnableObjectId()) {
                    before.insert(spawned->v);
                }
            }
            tapNamed("RoomEditor", 60);
            ASSERT_TRUE(isEditorOpen());
            choose(preset);
            tapNamed("Exit", 60);
            ASSERT_FALSE(isEditorOpen());
            for (const auto& [id, reach] : sharesAFingerReachesAlong(-12, 12)) {
                EXPECT_TRUE(before.contains(id) || reach.share >= 0.1f)
                    << id << " is reached by a finger on " << reach.share * 100 << "% of it, under "
                    << format("{}", fmt::join(reach.under, ", "));
            }
            leave();
        }
    }
}

// The furnished attic stands its clothes rail a little to the left of where Home's own stood. What lay on the old
// rail's rack lies on the new one's where it lay along the rack, also at its very end, where a finger lets a balloon
// go the furthest out, rather than where it was in the room, which is past the new rack's end; a restart finds it
// there.
TEST_P(HomesPresetsPlayTest, WhatLayAtTheEndOfTheRailsRackLiesThereOnTheNewRackAlsoAfterARestart) {
    const auto rackOf = [](const std::string& rail) {
        const Handle<Init> rack =
            commonArgs().resolver->TryGetObjectById(NestedObjectId{NestedId{"Rack"}, SpawnableInstanceId{rail}});
        return rack ? rack->GetProperty<Surface>() : Handle<Surface>();
    };
    // Where the balloon lies along its rack, from the rack's middle, and how far its foot is from the rack's end.
    struct Along {
        Vector2 fromTheRack;
        float inFromTheEnd;
    };
    const auto along = [](const Init& balloon, const Surface& rack) {
        const float foot = balloon.currentSortingData().WorldPosForBottomAreaCenter(balloon.transform()).x;
        return Along{balloon.position2D() - rack.GetInit().position2D(), rack.cachedCollider().bounds().max().x - foot};
    };
    showMap();
    visit("HomeAttic");
    step(60);
    Init& balloon = *spawned("playroom/party_balloon", "party_balloon");
    const Handle<Surface> homesRack = rackOf("ClothesRail");
    ASSERT_TRUE(homesRack);
    const Bounds reach = homesRack->cachedCollider().bounds();
    lookAt(reach.max().x);
    step(30);
    pickUpAndCarry(balloon, Vector2(reach.max().x - 0.05f, reach.max().y + 1.2f));
    player.up(0);
    step(90);
    ASSERT_EQ(balloon.IsSnappedToSurface(), Handle<ISurface>(homesRack));
    const Along before = along(balloon, *homesRack);
    ASSERT_LT(before.inFromTheEnd, 0.2f) << "It lies at the rack's end.";

    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    choose("Panel/Furnished");
    const auto rails = spawnedOf("bedroom/clothes_rail");
    ASSERT_EQ(rails.size(), 1U);
    const std::string rail = rails.begin()->first;
    const Handle<Surface> newRack = rackOf(rail);
    ASSERT_TRUE(newRack);
    ASSERT_GT(std::abs(newRack->GetInit().position2D().x - reach.center.x), 0.1f)
        << "The furnished floor's rail stands elsewhere than Home's own.";
    const auto expectWhereItLay = [&](const char* when) {
        SCOPED_TRACE(when);
        const Handle<Init> found = spawned("playroom/party_balloon", "party_balloon");
        ASSERT_TRUE(found);
        const Handle<Surface> rack = rackOf(rail);
        ASSERT_TRUE(rack);
        ASSERT_EQ(found->IsSnappedToSurface(), Handle<ISurface>(rack));
        const Along now = along(*found, *rack);
        EXPECT_NEAR(now.fromTheRack.x, before.fromTheRack.x, 0.01f);
        EXPECT_NEAR(now.fromTheRack.y, before.fromTheRack.y, 0.01f);
        EXPECT_GE(now.inFromTheEnd, 0.f) << "Its foot is past the rack's end.";
    };
    expectWhereItLay("on the new rack");
    tapNamed("Exit", 60);
    ASSERT_FALSE(isEditorOpen());
    expectWhereItLay("with the editor shut");
    leave();
    restart();
    showMap();
    visit("HomeAttic");
    step(60);
    expectWhereItLay("after a restart");
}

// The attic's own robot duster, which a child has put on the toy shelf's lower shelf, stays when the empty floor takes
// the shelf away: it falls onto the floor, a save made then holds it, and a restart finds it on the floor.
TEST_P(HomesPresetsPlayTest, TheAtticsDusterOnTheToyShelfStaysWhenTheEmptyFloorTakesTheShelf) {
    showMap();
    visit("HomeAttic");
    step(60);
    const auto shelves = spawnedOf("playroom/toy_shelf");
    ASSERT_EQ(shelves.size(), 1U);
    const Handle<Init> lower = commonArgs().resolver->TryGetObjectById(
        NestedObjectId{NestedId{"Lower"}, SpawnableInstanceId{shelves.begin()->first}});
    const Handle<Surface> shelf = lower ? lower->GetProperty<Surface>() : Handle<Surface>();
    ASSERT_TRUE(shelf);
    Handle<Init> duster = find("RobotDuster");
    ASSERT_TRUE(duster);
    const Bounds reach = shelf->cachedCollider().bounds();
    lookAt(reach.center.x);
    step(30);
    pickUpAndCarry(*duster, Vector2(reach.center.x, reach.max().y + 0.5f));
    player.up(0);
    step(90);
    ASSERT_EQ(duster->IsSnappedToSurface(), Handle<ISurface>(shelf)) << "It lies on the toy shelf's lower shelf.";

    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    choose("Panel/Empty");
    ASSERT_TRUE(spawnedOf("playroom/toy_shelf").empty()) << "The empty floor has no toy shelf.";
    const auto expectOnTheFloor = [&](const char* when) {
        SCOPED_TRACE(when);
        duster = find("RobotDuster");
        ASSERT_TRUE(duster) << "The duster is the attic's own and stays.";
        EXPECT_TRUE(duster->IsSnappedToSurface());
        EXPECT_LT(std::abs(duster->position2D().y - 15.6f), 3.6f);
    };
    expectOnTheFloor("with the shelf gone");
    tapNamed("Exit", 60);
    ASSERT_FALSE(isEditorOpen());
    const SaveFiles files = commonArgs().resolver->CreateSaveFiles();
    EXPECT_TRUE(std::ranges::any_of(files.mainSave.saveDatas, [](const SaveDataPtr& record) {
        const auto* scene = record->GetLocation().GetObjectId().as<SceneObjectId>();
        return scene && scene->v == "RobotDuster";
    })) << "A save holds the duster.";
    leave();
    restart();
    showMap();
    visit("HomeAttic");
    step(60);
    expectOnTheFloor("after a restart");
}

// A child has put the attic's snails at the race's start, and the toy shelf holds the attic's robot and dinosaur, which
// the furnished floor lays about the floor too. Taken once or twice, the furnished floor leaves one of each: the
// child's, the snails waiting at the start of the new track and the toys on the new shelf, also after a restart.
TEST_P(HomesPresetsPlayTest, TheSnailsAtTheRacesStartAndTheToysOnTheShelfAreTheAtticsOnlyOnesOnceFurnished) {
    constexpr float ATTIC = 15.6f;
    const std::vector<std::pair<std::string, std::string>> starts{{"snail_pink", "StartFront"},
                                                                  {"snail_mint", "StartBack"}};
    const auto startOf = [](const std::string& part) {
        const auto tracks = spawnedOf("snail_race/track");
        if (tracks.size() != 1) {
            return Handle<Init>();
        }
        return commonArgs().resolver->TryGetObjectById(
            NestedObjectId{NestedId{part}, SpawnableInstanceId{tracks.begin()->first}});
    };
    const auto expectOnce = [&](const char* when) {
        SCOPED_TRACE(when);
        const Counts counts = countOn(ATTIC);
        for (const char* address : {"snail_race/track", "snail_race/snail_pink", "snail_race/snail_mint",
                                    "playroom/robot", "playroom/dinosaur", "playroom/toy_shelf"}) {
            EXPECT_EQ(counts.contains(address) ? counts.at(address) : 0, 1) << address;
        }
        for (const auto& [snail, part] : starts) {
            const Handle<Init> child = spawned(format("snail_race/{}", snail), snail);
            ASSERT_TRUE(child) << snail << " is the child's";
            const Handle<Init> start = startOf(part);
            ASSERT_TRUE(start) << part;
            EXPECT_EQ(holderObjectOf(*child), start) << snail << " waits at " << part;
        }
        const auto shelves = spawnedOf("playroom/toy_shelf");
        ASSERT_EQ(shelves.size(), 1U);
        for (const auto& [address, id] :
             {std::pair("playroom/robot", "robot"), std::pair("playroom/dinosaur", "dinosaur")}) {
            const Handle<Init> toy = spawned(address, id);
            ASSERT_TRUE(toy) << id << " is the child's";
            const Handle<ISurface> on = toy->IsSnappedToSurface();
            const NestedObjectId* part = on ? on->GetInit().objectId().as<NestedObjectId>() : nullptr;
            EXPECT_TRUE(part && part->parentInstanceId.v == shelves.begin()->first) << id << " lies on the shelf";
        }
    };
    showMap();
    visit("HomeAttic");
    step(60);
    lookAt(9.4f);
    step(30);
    for (const auto& [snail, part] : starts) {
        const Handle<Init> child = spawned(format("snail_race/{}", snail), snail);
        const Handle<Init> start = startOf(part);
        ASSERT_TRUE(child && start) << snail;
        pickUpAndCarry(*child, XY(start->transform().position()) + Vector2(0, 0.25f));
        player.up(0);
        step(60);
        ASSERT_EQ(holderObjectOf(*child), start) << snail << " waits at " << part;
    }
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    choose("Panel/Furnished");
    expectOnce("furnished");
    choose("Panel/Furnished");
    expectOnce("furnished again");
    tapNamed("Exit", 60);
    ASSERT_FALSE(isEditorOpen());
    leave();
    restart();
    showMap();
    visit("HomeAttic");
    step(60);
    expectOnce("after a restart");
}

// The new house's upper floor, furnished, stands its chest of drawers where the moving family's left dining table
// stood: the tables, laid with food, are the child's and stay whole, and the one that lands over the chest of drawers
// moves along the floor, with its food, to stand beside it, also after a restart.
TEST_P(HomesPresetsPlayTest, TheNewHousesFurnishedUpperFloorStandsTheDiningTablesBesideItsChestOfDrawers) {
    const std::map<std::string, std::vector<std::pair<std::string, std::string>>> food{
        {"moving_table_left",
         {{"food/pizza", "moving_pizza"},
          {"food/cake", "moving_cake"},
          {"food/ice_cream", "moving_ice_cream"},
          {"food/chocolate", "moving_chocolate"}}},
        {"moving_table_right",
         {{"food/pancakes", "moving_pancakes"},
          {"food/toast_jam", "moving_toast_jam"},
          {"food/toast_banana", "moving_toast_banana"},
          {"food/toast_egg", "moving_toast_egg"}}}};
    const auto breadth = [](const Init& piece) {
        const Bounds box = piece.sceneObject().component<Collider>()->bounds();
        return std::pair(box.min().x, box.max().x);
    };
    const auto expectFurnished = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto chests = spawnedOf("bedroom/chest_of_drawers");
        ASSERT_EQ(chests.size(), 1U);
        const auto [chestLeft, chestRight] = breadth(*chests.begin()->second);
        for (const auto& [tableId, laid] : food) {
            const Handle<Init> table = spawned("kitchen/dining_table", tableId);
            ASSERT_TRUE(table) << tableId << " is the child's with its food.";
            EXPECT_TRUE(table->IsSnappedToSurface()) << tableId;
            // It is drawn by its front edge, as one that lands there, and not by the middle of its footprint, which
            // drew it in front of what stands just behind that edge until a restart.
            EXPECT_NEAR(table->sortingPosition().localPos.y,
                        table->localPosition().y + table->localOffsetForSorting().y, 0.001f)
                << tableId;
            const auto [left, right] = breadth(*table);
            EXPECT_TRUE(right <= chestLeft + 0.01f || left >= chestRight - 0.01f)
                << tableId << " at " << left << ".." << right << " over the chest of drawers at " << chestLeft << ".."
                << chestRight;
            const Handle<Surface> top = table->GetProperty<Surface>();
            ASSERT_TRUE(top);
            for (const auto& [address, id] : laid) {
                const Handle<Init> thing = spawned(address, id);
                ASSERT_TRUE(thing) << id;
                EXPECT_EQ(thing->IsSnappedToSurface(), Handle<ISurface>(top)) << id << " stays on " << tableId;
            }
        }
    };
    showMap();
    visit("NewHouseUpstairs");
    step(60);
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    choose("Panel/Furnished");
    expectFurnished("with the preset taken");
    tapNamed("Exit", 60);
    ASSERT_FALSE(isEditorOpen());
    leave();
    restart();
    showMap();
    visit("NewHouseUpstairs");
    step(60);
    expectFurnished("after a restart");
}

INSTANTIATE_TEST_SUITE_P(Wide, HomesPresetsPlayTest, ::testing::Values(Vector2Int(1280, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

// Home's furnished ground floor gives what lay on the living room's furniture back to the pieces that it stands where
// Home's own stood, and leaves each where a finger finds it, on every shape of screen: its tall plant stood before the
// bookcase's lower shelves, where it hid the story book. It stands where Home's own plant stands now, beside the
// bookcase.
class FurnishedLivingRoomPlayTest : public RoomEditorPlayTest {};

TEST_P(FurnishedLivingRoomPlayTest, WhatItGivesBackToItsFurnitureIsInSight) {
    const std::vector<std::string> givenBack = {"living_room/story_book%story_book",
                                                "living_room/telephone%telephone",
                                                "living_room/cushion_sun%cushion_sun",
                                                "living_room/cushion_coral%cushion_coral",
                                                "living_room/book_coral%book_coral",
                                                "living_room/book_sun%book_sun",
                                                "living_room/radio%radio",
                                                "living_room/vase%vase",
                                                "living_room/cactus%cactus",
                                                "living_room/cup_sun%cup_sun",
                                                "living_room/plate_sun%plate_sun",
                                                "living_room/lying_book_leaf%lying_book_leaf"};
    showMap();
    openTheEditorOn("HomeGroundFloor");
    tapNamed("TopLeft/Presets", 60);
    tapNamed("Panel/Furnished", 90);
    step(60);
    tapNamed("TopLeft/Exit", 90);
    ASSERT_FALSE(isEditorOpen());
    for (const std::string& id : givenBack) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(find(id));
        lookAt(middleOf(thing(id)).x);
        EXPECT_TRUE(drive::clearPointOf(thing(id).sceneObject(), drive::gameThingOf))
            << "at " << middleOf(thing(id)).x << ", " << middleOf(thing(id)).y;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FurnishedLivingRoomPlayTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(2560, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

// The colour bar of a chosen sofa, beside the open catalogue. On a screen narrower than 4:3, as one of 5:4, the
// editor's buttons and its catalogue have the layout of 4:3 across its width, and so has the bar, which shows as many
// whole colours as it does at 4:3, three, with the next one scrolled to, where it showed two.
class ColourBarBesideTheCataloguePlayTest : public RoomEditorPlayTest {};

TEST_P(ColourBarBesideTheCataloguePlayTest, ShowsAsManyWholeColoursOnEveryScreenAsAt4To3) {
    showMap();
    openTheEditorOn("HomeGroundFloor");
    tapNamed("Fold");
    const auto sofas = spawnedOf("living_room/sofa");
    ASSERT_FALSE(sofas.empty());
    player.tap(panTo(sofas.begin()->second->getTransform().sceneObject()));
    step(60);
    tapNamed("Fold", 60);
    const engine::ScrollView* shown = nullptr;
    for (const engine::ScrollView* strip : app().scenes().components<engine::ScrollView>()) {
        if (strip->sceneObject().name() == "Strip" && strip->sceneObject().isActiveInHierarchy() &&
            strip->sceneObject().componentInParents<RoomEditorSelectedItemButtons>()) {
            shown = strip;
        }
    }
    ASSERT_TRUE(shown);
    const Rect strip = screenRectOf(shown->sceneObject().requireComponent<UiRect>());
    int whole = 0;
    for (engine::UiRect* rect : app().scenes().components<engine::UiRect>()) {
        if (rect->sceneObject().name() == "Color" && rect->sceneObject().isActiveInHierarchy() &&
            rect->sceneObject().componentInParents<RoomEditorSelectedItemButtons>()) {
            const Rect colour = screenRectOf(*rect);
            const Vector2 inset(1, 1);
            whole += strip.contains(colour.min() + inset) && strip.contains(colour.max() - inset) ? 1 : 0;
        }
    }
    EXPECT_EQ(whole, 3) << strip.ToString();
    const RoomEditorUI* editor = engine::app().scenes().components<RoomEditorUI>().front();
    const Rect fold = screenRectOf(editor->sceneObject().find("Catalogue/Fold")->requireComponent<UiRect>());
    EXPECT_FALSE(strip.overlaps(fold)) << strip.ToString() << " under " << fold.ToString();
}

INSTANTIATE_TEST_SUITE_P(Screens, ColourBarBesideTheCataloguePlayTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 1024)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

// Somebody who stands where a preset stands a piece of furniture, as at the back of the empty floor where the
// furnished one stands a bed, steps out from behind it. On each floor of Home and of the new house, whoever is there,
// or a grown-up from the drawer where nobody is, stands at the back of the floor where each piece of the furnished
// floor comes in turn, and once it has come her eyes, her mouth and her middle show on the screen.
class PresetsOverPeoplePlayTest : public RoomEditorPlayTest {
protected:
    /// Those who stand on the floor that the view shows.
    std::vector<Handle<Init>> peopleHere() const {
        const float floorY = worldAt(0.5f, 0.5f).y;
        std::vector<Handle<Init>> found;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (object->HasProperty<SpineCharacter>() && object->sceneObject().isActiveInHierarchy() &&
                object->IsSnappedToSurface() && std::abs(object->position2D().y - floorY) < 3.9f) {
                found.push_back(object);
            }
        }
        std::ranges::sort(found, {}, [](const Handle<Init>& person) { return person->objectId().ToString(); });
        return found;
    }
    /// Where the pieces of furniture of the floor that the view shows stand, left to right, one for each place.
    std::vector<float> piecesHere() const {
        const float floorY = worldAt(0.5f, 0.5f).y;
        std::vector<float> places;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (object->objectId().AsSpawnableObjectId() && object->sceneObject().isActiveInHierarchy() &&
                object->backing().surfaceCutoutsBehavior() == SurfaceCutoutsBehavior::ItemsLikeBigFurniture &&
                object->IsSnappedToSurface() && std::abs(object->position2D().y - floorY) < 3.9f) {
                places.push_back(middleOf(*object).x);
            }
        }
        std::ranges::sort(places);
        const auto same = std::ranges::unique(places, [](float a, float b) { return b - a < 0.5f; });
        places.erase(same.begin(), same.end());
        return places;
    }
    /// She stands at the back of her floor at `x`, where she falls to from there, as she would let go there.
    static void standAtTheBack(Init& person, float x) {
        const Handle<ISurface> floor = person.IsSnappedToSurface();
        ASSERT_TRUE(floor);
        const float back = floor->cachedCollider().bounds().max().y;
        SnappingExts::UnsnapThisFromItsPlace(person, true, true);
        person.getTransform().SetPosition2D(Vector2(x, back - 0.05f));
        person.TryFalling({.fallIfNoDraggable = true, .immediately = true, .ignoreCharacterSelection = true});
    }
    /// Whether her figure changes the screen about that point of the world: at least a third of the pixels of a patch
    /// nine pixels wide, as some of her colours may match what stands behind her.
    static bool isSeenAt(const engine::Image& with, const engine::Image& without, Vector2 world) {
        const Vector2 at = screen(world);
        int changed = 0;
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx) {
                changed += with.at(int(at.x) + dx, int(at.y) + dy) != without.at(int(at.x) + dx, int(at.y) + dy);
            }
        }
        return changed * 3 >= 81;
    }
    void expectInSight(Init& person, const std::string& shotName) {
        lookAt(person.position2D().x);
        step(30);
        engine::SceneObject* figure = person.sceneObject().find("Figure");
        ASSERT_TRUE(figure);
        const engine::Image with = engine::renderSystem().capture();
        figure->setActive(false);
        const engine::Image without = engine::renderSystem().capture();
        figure->setActive(true);
        std::vector<std::pair<std::string, Vector2>> parts;
        for (const char* part : {"Figure/Eyes/RestLeft", "Figure/Eyes/RestRight", "Figure/Mouth", "Figure/Body/Top"}) {
            const engine::SceneObject* found = person.sceneObject().find(part);
            ASSERT_TRUE(found) << part;
            parts.emplace_back(part, XY(const_cast<engine::SceneObject*>(found)->transform().position()));
        }
        bool seen = true;
        for (const auto& [part, at] : parts) {
            const bool shows = isSeenAt(with, without, at);
            EXPECT_TRUE(shows) << person.name() << "'s " << part << " is hidden, standing at " << person.position2D().x
                               << ", " << person.position2D().y;
            seen = seen && shows;
        }
        if (const char* folder = std::getenv("DV_PICTURES"); folder && !seen) {
            player.shot(std::filesystem::path(folder) / format("{}_hidden.png", shotName));
        }
    }
    void choose(const char* preset) {
        tapNamed("TopLeft/Presets", 60);
        tapNamed(preset, 90);
    }
};

TEST_P(PresetsOverPeoplePlayTest, SomebodyWhereAPresetStandsAPieceOfFurnitureStepsOutWhereSheIsSeen) {
    // Who comes out of the drawer onto each floor where nobody is, in turn.
    std::vector<std::string> fromTheDrawer{"grown_up", "elder", "baby"};
    showMap();
    for (const char* floor :
         {"HomeGroundFloor", "HomeFirstFloor", "HomeAttic", "NewHouseGroundFloor", "NewHouseUpstairs"}) {
        SCOPED_TRACE(floor);
        visit(floor);
        step(60);
        if (peopleHere().empty()) {
            ASSERT_FALSE(fromTheDrawer.empty());
            tapNamed("DrawerButton", 60);
            player.drag(fromTheDrawer.front(), Vector2(0.35f * screenSize().x, 0.62f * screenSize().y));
            fromTheDrawer.erase(fromTheDrawer.begin());
            step(60);
            tapNamed("DrawerButton", 60);
        }
        const std::vector<Handle<Init>> people = peopleHere();
        ASSERT_FALSE(people.empty());
        tapNamed("RoomEditor", 60);
        ASSERT_TRUE(isEditorOpen());
        tapNamed("Fold", 40);
        choose("Panel/Furnished");
        const std::vector<float> pieces = piecesHere();
        ASSERT_FALSE(pieces.empty());
        // The first time on the empty floor, then on the furnished floor again, from behind the piece that stands
        // there, each in turn at the next piece.
        choose("Panel/Empty");
        for (std::size_t first = 0; first < pieces.size(); first += people.size()) {
            for (std::size_t each = 0; each < people.size(); ++each) {
                ASSERT_TRUE(people[each]);
                standAtTheBack(*people[each], pieces[(first + each) % pieces.size()]);
            }
            step(30);
            choose("Panel/Furnished");
            // Seen as a child plays, with the editor's own buttons gone.
            tapNamed("Exit", 60);
            ASSERT_FALSE(isEditorOpen());
            for (std::size_t each = 0; each < people.size(); ++each) {
                ASSERT_TRUE(people[each]);
                const std::size_t piece = (first + each) % pieces.size();
                SCOPED_TRACE(format("at the piece at {}", pieces[piece]));
                expectInSight(*people[each], format("{}_{}_{}", floor, piece, each));
            }
            tapNamed("RoomEditor", 60);
            ASSERT_TRUE(isEditorOpen());
        }
        tapNamed("Exit", 60);
        ASSERT_FALSE(isEditorOpen());
        leave();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PresetsOverPeoplePlayTest,
                         ::testing::Values(Vector2Int(1280, 720), Vector2Int(800, 600)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

TEST_P(HomesWallThingsPlayTest, APictureLetGoBeforeItLiftsStaysOnItsWall) {
    showMap();
    visit("HomeFirstFloor");
    step(60);
    bringIntoReach("picture_rocket");
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapNamed("Fold");
    Init& rocket = *spawned("home/picture_rocket", "RocketPicture");
    const Handle<Init> wall = wallOf(rocket);
    ASSERT_TRUE(wall);
    // A quick flick down towards the floor: the editor's wait for a drag is over before the finger lifts, the
    // picture's own wait for a tap is not.
    const Option<Vector2> at = player.reach("picture_rocket");
    ASSERT_TRUE(at);
    const Vector2 to = screen(Vector2(rocket.position2D().x - 1.5f, 5.4f));
    player.down(0, *at);
    step(2);
    for (int frame = 1; frame <= 6; ++frame) {
        player.move(0, glm::mix(*at, to, frame / 6.f));
    }
    step(4);
    player.up(0);
    step(60);
    EXPECT_EQ(wallOf(rocket), wall);
    EXPECT_LT(glm::distance(rocket.position2D(), Vector2(-2.76f, 8.3f)), 0.01f);
    tapNamed("Exit", 60);
    leave();
}

// The catalogue is the editor's alone: while the closed editor still leaves the screen after Exit, a finger that pulls
// a paint out of it and on over a wall takes nothing and paints nothing.
TEST_P(HomesWallThingsPlayTest, NoPaintComesOutOfTheCatalogueOnceExitIsTapped) {
    showMap();
    visit("HomeGroundFloor");
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapCategory(3);
    tapNamed("WallPaint", 60);
    Init& wall = *spawnedOf("home/walls/kitchen").begin()->second;
    const std::string paintBefore = paintOf(wall);
    const Vector2 from = scrollTo("banded_wall");
    const Vector2 over = screen(Vector2(worldAt(0.2f, 0.75f).x, 2.2f));
    player.tap("Exit");
    EXPECT_FALSE(isEditorOpen());
    ASSERT_NE(itemShowing("banded_wall"), nullptr) << "the catalogue has already gone";
    player.down(0, from);
    step(2);
    for (int frame = 1; frame <= 20; ++frame) {
        player.move(0, glm::mix(from, over, frame / 20.f));
    }
    step(10);
    EXPECT_TRUE(spawnedOf("room_editor/paint_item").empty());
    player.up(0);
    step(60);
    EXPECT_TRUE(spawnedOf("room_editor/paint_item").empty());
    EXPECT_EQ(paintOf(wall), paintBefore);
    leave();
}

// What hangs on a wall as a group, a swing by its seat or a rail with its hooks, cannot lie on a floor: held off its
// wall when the game goes to the background, which lets go of everything held, it goes back to its wall, and a
// restart finds it there.
TEST_P(HomesWallThingsPlayTest, ASwingLetGoAwayFromItsWallGoesBackToItAndIsFoundThereAfterARestart) {
    showMap();
    visit("HomeAttic");
    step(60);
    Init& swing = *spawned("playroom/swing", "Swing");
    panTo(swing.getTransform().sceneObject());
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapNamed("Fold");
    const Handle<Init> wall = wallOf(swing);
    ASSERT_TRUE(wall);
    const Vector2 hung = swing.position2D();
    const Option<Vector2> at = player.reach("swing");
    ASSERT_TRUE(at);
    player.down(0, *at);
    step(15);
    for (int frame = 1; frame <= 20; ++frame) {
        player.move(0, *at + Vector2(0, -4.f * static_cast<float>(frame)));
    }
    step(15);
    ASSERT_FALSE(wallOf(swing)) << "the swing is held off its wall";
    player.pause();
    player.resume();
    step(60);
    EXPECT_FALSE(swing.IsSnappedToSurface());
    EXPECT_EQ(wallOf(swing), wall);
    EXPECT_LT(glm::distance(swing.position2D(), hung), 1.f) << swing.position2D().x << ", " << swing.position2D().y;
    const Vector2 back = swing.position2D();
    tapNamed("Exit", 60);
    leave();

    restart();
    showMap();
    visit("HomeAttic");
    step(60);
    Init& loaded = *spawned("playroom/swing", "Swing");
    EXPECT_TRUE(wallOf(loaded));
    EXPECT_LT(glm::distance(loaded.position2D(), back), 0.05f)
        << loaded.position2D().x << ", " << loaded.position2D().y;
    leave();
}

// A book pressed in the open editor is lifted only after a moment. Pressed on the book that it lies on and not yet
// lifted when the game goes to the background, which lets go of everything held, it stays on that book, and a restart
// finds it there: it used to fall onto the shelf below as well, and lay on both.
TEST_P(HomesWallThingsPlayTest, ABookPressedOnAnotherWhenTheGameGoesToTheBackgroundStaysOnIt) {
    showMap();
    visit("HomeGroundFloor");
    step(60);
    Init& sky = *spawned("living_room/lying_book_sky", "lying_book_sky");
    // The bookcase stands at the right of the living room.
    bringWellIntoSight(sky);
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapNamed("Fold");
    const Handle<Init> coral = spawned("living_room/lying_book_coral", "lying_book_coral");
    ASSERT_EQ(holderOf(sky), coral);
    const Vector2 before = sky.position2D();
    const Option<Vector2> at = player.reach("lying_book_sky");
    ASSERT_TRUE(at);
    player.down(0, *at);
    step(2);
    player.pause();
    player.resume();
    step(60);
    EXPECT_EQ(holderOf(sky), coral);
    EXPECT_FALSE(sky.IsSnappedToSurface());
    EXPECT_LT(glm::distance(sky.position2D(), before), 0.01f) << sky.position2D().x << ", " << sky.position2D().y;
    closeAndComeBackTo("HomeGroundFloor");
    Init& loaded = *spawned("living_room/lying_book_sky", "lying_book_sky");
    EXPECT_EQ(holderOf(loaded), spawned("living_room/lying_book_coral", "lying_book_coral"));
    EXPECT_FALSE(loaded.IsSnappedToSurface());
    leave();
}

// While one finger presses the sofa in the open editor, what stands on it is blocked, and a cup tapped with another
// finger in the cup that it stands in there is neither lifted nor selected: it stays in that cup, and a restart finds
// it there. It used to fall onto the floor below as well, and belonged to both.
TEST_P(HomesWallThingsPlayTest, ACupTappedOnTheSofaThatAnotherFingerPressesStaysInTheCupBelow) {
    showMap();
    visit("HomeGroundFloor");
    step(60);
    Init& pink = *spawned("living_room/cup_pink", "cup_pink");
    bringWellIntoSight(pink);
    const Handle<Init> sky = spawned("living_room/cup_sky", "living_room_cup_sky");
    ASSERT_EQ(holderOf(pink), sky);
    player.drag("cup_sky", player.locate("cushion_sun"));
    step(60);
    ASSERT_EQ(holderOf(pink), sky);
    ASSERT_TRUE(sky->IsSnappedToSurface());
    ASSERT_EQ(sky->IsSnappedToSurface()->GetInit().name(), "Cushions");
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapNamed("Fold");
    const Option<Vector2> sofa = player.reach("sofa");
    const Option<Vector2> cup = player.reach("cup_pink");
    ASSERT_TRUE(sofa && cup);
    player.down(0, *sofa);
    step(2);
    ASSERT_TRUE(pink.shouldBlockInteractions()) << "What stands on the pressed sofa is blocked.";
    player.down(1, *cup);
    step(1);
    player.up(1);
    step(30);
    EXPECT_EQ(holderOf(pink), sky);
    EXPECT_FALSE(pink.IsSnappedToSurface());
    player.up(0);
    step(60);
    EXPECT_EQ(holderOf(pink), sky);
    EXPECT_FALSE(pink.IsSnappedToSurface());
    closeAndComeBackTo("HomeGroundFloor");
    Init& loaded = *spawned("living_room/cup_pink", "cup_pink");
    EXPECT_EQ(holderOf(loaded), spawned("living_room/cup_sky", "living_room_cup_sky"));
    EXPECT_FALSE(loaded.IsSnappedToSurface());
    leave();
}

// A finger that presses a book on the bookcase in the open editor just before another taps Exit, and lets go before
// the editor's lift, leaves the book on its shelf, whether it lets go with the finger on Exit or a frame after: let go
// with it, the book fell onto the shelf that it lay on, and either way the lift still came after, and took the book up
// with no finger on it.
TEST_P(HomesWallThingsPlayTest, ABookPressedAsExitIsTappedAndLetGoBeforeItLiftsStaysOnItsShelf) {
    showMap();
    visit("HomeGroundFloor");
    step(60);
    Init& book = *spawnedOf("living_room/book_sun").begin()->second;
    bringWellIntoSight(book);
    const Handle<ISurface> shelf = book.IsSnappedToSurface();
    ASSERT_TRUE(shelf);
    const Vector2 before = book.position2D();
    const auto draggable = book.GetProperty<IDraggable>();
    ASSERT_TRUE(draggable);
    constexpr int BOOK_FINGER = 0;
    constexpr int EXIT_FINGER = 1;
    for (const bool together : {false, true}) {
        SCOPED_TRACE(together ? "let go with Exit" : "let go a frame after Exit");
        tapNamed("RoomEditor", 60);
        ASSERT_TRUE(isEditorOpen());
        tapNamed("Fold");
        const Option<Vector2> at = player.reach("book_sun");
        ASSERT_TRUE(at);
        player.down(EXIT_FINGER, player.locate("Exit"));
        player.down(BOOK_FINGER, *at);
        engine::input().release(EXIT_FINGER);
        if (!together) {
            step(1);
            ASSERT_FALSE(isEditorOpen());
        }
        engine::input().release(BOOK_FINGER);
        step(60);
        ASSERT_FALSE(isEditorOpen());
        EXPECT_FALSE(draggable->IsDragged());
        EXPECT_EQ(book.IsSnappedToSurface(), shelf);
        EXPECT_LT(glm::distance(book.position2D(), before), 0.01f)
            << book.position2D().x << ", " << book.position2D().y;
    }
    leave();
}

// A wall of the new house's upper floor is taken away in the editor, and the floor is laid out afresh: what stood on it
// falls again, each thing on its own, in the order in which the floor was given them. The shelf came with the floor and
// falls before the wellies put on the floor by it, unless it was moved in the editor, which gives it to the floor last.
// The wellies find no floor under them yet and fall onto the shelf's lowest level, whether the shelf is already falling
// to the new floor under them or still waits to. They come to rest on that level, within its ends and below the next
// one up, wherever the shelf has gone, and are found there after a restart, as is all that lies on the shelf.
void HomesWallThingsPlayTest::fallOntoTheMovingInShelf(float shelfMovedBy) {
    showMap();
    visit("NewHouseUpstairs");
    step(60);
    Handle<Init> shelf = spawned("playroom/toy_shelf", "moving_shelf_family");
    ASSERT_TRUE(shelf);
    const auto levels = [&] { return shelf->GetProperty<ObjectGroup>()->GetAllObjectsWithProperty<Surface>(false); };
    const auto lyingOnTheShelf = [&] {
        std::map<std::string, std::pair<std::string, Vector2>> lying;
        for (const Handle<Surface>& level : levels()) {
            const Bounds area = level->cachedCollider().bounds();
            for (const Handle<Init>& garment : level->snappedObjects()) {
                if (!garment) {
                    continue;
                }
                // Its foot within the level's ends, and it stands on the level: not below it, nor up at the next.
                const Vector2 foot = garment->currentSortingData().WorldPosForBottomAreaCenter(garment->transform());
                const float y = garment->position2D().y;
                float nextUp = std::numeric_limits<float>::max();
                for (const Handle<Surface>& other : levels()) {
                    if (const float bottom = other->cachedCollider().bounds().min().y; bottom > area.max().y) {
                        nextUp = std::min(nextUp, bottom);
                    }
                }
                EXPECT_TRUE(foot.x >= area.min().x && foot.x <= area.max().x && y >= area.min().y - 0.05f && y < nextUp)
                    << format("{} at {}, off {} from {} to {}, the next level up at {}", garment->name(),
                              Vector2(foot.x, y), level->owner().sceneObject().name(), XY(area.min()), XY(area.max()),
                              nextUp);
                const auto spawnedAs = garment->objectId().AsSpawnableObjectId();
                lying[spawnedAs ? spawnedAs->v : garment->name()] = {level->owner().sceneObject().name(),
                                                                     garment->position2D()};
            }
        }
        return lying;
    };
    const std::string wellies = "clothes/garment%moving_wellies";
    ASSERT_TRUE(lyingOnTheShelf().contains(wellies));
    lookAt(shelf->position2D().x);
    for (const auto& [id, by] :
         {std::pair{"clothes/garment%moving_sun_hat", -2.2f}, std::pair{wellies.c_str(), 1.4f}}) {
        pickUpAndCarry(thing(id), shelf->position2D() + Vector2(by, 0.4f));
        player.up(0);
        step(60);
        ASSERT_FALSE(lyingOnTheShelf().contains(id)) << id << " is on the floor";
    }

    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    const bool shelfFallsLast = shelfMovedBy != 0;
    if (shelfFallsLast) {
        const Vector2 before = shelf->position2D();
        pickUpAndCarry(*shelf, middleOf(*shelf) + Vector2(shelfMovedBy, 0));
        player.up(0);
        step(60);
        ASSERT_NEAR(shelf->position2D().x - before.x, shelfMovedBy, 0.1f) << "The finger took something else.";
    }
    // The floor lets what lies on it fall in the order in which it was given them.
    const auto fallsBefore = [&](const Init& first, const Init& then) {
        const Handle<ISurface> floor = first.IsSnappedToSurface();
        const LyingObjects order = floor ? floor->snappedObjects() : LyingObjects();
        const auto at = [&](const Init& thing) {
            return std::ranges::find_if(order, [&](const Handle<Init>& lying) { return lying.get() == &thing; });
        };
        return floor && then.IsSnappedToSurface() == floor && at(first) < at(then) && at(then) != order.end();
    };
    ASSERT_TRUE(shelfFallsLast ? fallsBefore(thing(wellies), *shelf) : fallsBefore(*shelf, thing(wellies)));
    tapCategory(3);
    tapNamed("Walls", 60);
    ASSERT_TRUE(commonArgs().initParameters->roomEditorStateForThisLocation->wallEditMode().value());
    const Vector2 shelfWas = shelf->position2D();
    player.tap(panTo(panelButton(*spawned("new_house/wall", "upstairs-left-room"), "Delete")));
    step(120);
    ASSERT_TRUE(shelf);
    EXPECT_GT(glm::distance(shelf->position2D(), shelfWas), 0.5f) << "The shelf stands on the new floor.";
    const auto lying = lyingOnTheShelf();
    EXPECT_TRUE(lying.contains(wellies));

    tapNamed("Exit", 60);
    ASSERT_FALSE(isEditorOpen());
    restart();
    showMap();
    visit("NewHouseUpstairs");
    step(60);
    shelf = spawned("playroom/toy_shelf", "moving_shelf_family");
    ASSERT_TRUE(shelf);
    EXPECT_EQ(lyingOnTheShelf().size(), lying.size());
    for (const auto& [id, was] : lying) {
        const Handle<Init> garment = find(id);
        ASSERT_TRUE(garment) << id;
        const Handle<ISurface> level = garment->IsSnappedToSurface();
        ASSERT_TRUE(level) << id;
        EXPECT_EQ(level->GetInit().sceneObject().name(), was.first) << id;
        EXPECT_LT(glm::distance(garment->position2D(), was.second), 0.01f) << id;
    }
}

// The shelf falls first, and the wellies, just beside the end of its lowest level, go to the nearest place, on it.
TEST_P(HomesWallThingsPlayTest, WhatFallsOntoTheMovingInShelfWhileItFallsToANewFloorLiesOnItAlsoAfterARestart) {
    fallOntoTheMovingInShelf(0);
}

// The wellies fall straight onto the shelf's lowest level.
TEST_P(HomesWallThingsPlayTest, WhatFallsOntoTheMovingInShelfBeforeItFallsToANewFloorLiesOnItAlsoAfterARestart) {
    fallOntoTheMovingInShelf(0.3f);
}

// The wellies fall beside the end of the shelf's lowest level, where no surface meets them, and go to the nearest.
TEST_P(HomesWallThingsPlayTest, WhatFallsBesideTheMovingInShelfBeforeItFallsToANewFloorLiesOnItAlsoAfterARestart) {
    fallOntoTheMovingInShelf(-0.3f);
}

// The sofa let go high over the television's stand and the bookcase, with the editor open, lands where it was let go
// and in sight of all that stands in front of it: the fall met the floor at its back first, and the sofa came down
// there wholly behind the stand, the bookcase and the plant.
TEST_P(HomesWallThingsPlayTest, TheSofaLetGoHighOverTheTelevisionsStandLandsInSightWhereItWasLetGo) {
    showMap();
    visit("HomeGroundFloor");
    step(60);
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapNamed("Fold");
    const auto named = std::ranges::find_if(commonArgs().resolver->initToHolder(), [](const auto& entry) {
        return entry.first && !entry.first->wasDestroyed() && entry.first->sceneObject().name() == "TelevisionStand";
    });
    ASSERT_NE(named, commonArgs().resolver->initToHolder().end());
    Init& stand = *named->first;
    bringWellIntoSight(stand);
    Init& sofa = *spawnedOf("living_room/sofa").begin()->second;
    const float x = stand.position2D().x + 0.5f;
    carry(sofa, "sofa", {x, worldAt(0.5f, 0.9f).y});
    step(60);
    ASSERT_TRUE(sofa.IsSnappedToSurface());
    EXPECT_LT(std::abs(sofa.position2D().x - x), 1.f) << sofa.position2D().x;
    // What is drawn in front of it, as the television on its stand, but nobody, no rug and nothing that lies on it.
    std::vector<Bounds> before;
    for (const auto& [other, holder] : commonArgs().resolver->initToHolder()) {
        const Handle<ISurface> on = other ? other->IsSnappedToSurface() : Handle<ISurface>();
        if (other && other.get() != &sofa && !other->wasDestroyed() && other->sceneObject().isActiveInHierarchy() &&
            !other->isCharacter() && !(on && &on->GetInit() == &sofa) &&
            !kit::IsParentOf(&other->transform(), &sofa.transform()) &&
            other->backing().surfaceCutoutsBehavior() != SurfaceCutoutsBehavior::ItemsLikeCharacter &&
            other->backing().surfaceCutoutsBehavior() != SurfaceCutoutsBehavior::ItemsLikeCarpet &&
            other->transform().position().z < sofa.transform().position().z) {
            before.push_back(other->currentSortingData().ToBounds(other->transform()));
        }
    }
    EXPECT_GE(shownOf(sofa.currentSortingData().ToBounds(sofa.transform()), before), 0.45f)
        << "the sofa at " << format("{}", sofa.position2D()) << " shows this much of itself";
    tapNamed("Exit", 60);
    leave();
}

// A paint pulled out of the catalogue in the new house and held while another finger taps Exit goes with the editor,
// whether it was already over the left room's wall, spreading its paint there, or was carried over it after: it is not
// left in the finger, nor in the room, and letting go over the wall at once or a while later paints nothing and logs
// nothing.
TEST_P(HomesWallThingsPlayTest, APaintHeldWhenExitIsTappedGoesWithTheEditorAndPaintsNothing) {
    showMap();
    visit("NewHouseGroundFloor");
    step(60);
    const Handle<Init> wall = spawned("new_house/wall", "ground-left-room");
    ASSERT_TRUE(wall);
    const std::string paintBefore = paintOf(*wall);
    constexpr int PAINT_FINGER = 0;
    constexpr int EXIT_FINGER = 1;
    for (const bool overTheWallFirst : {true, false}) {
        SCOPED_TRACE(overTheWallFirst ? "over the wall as Exit is tapped" : "carried over the wall after Exit");
        tapNamed("RoomEditor", 60);
        ASSERT_TRUE(isEditorOpen());
        tapCategory(3);
        tapNamed("WallPaint", 60);
        const Vector2 from = scrollTo("banded_wall");
        const Vector2 over(0.25f * screenSize().x, 0.6f * screenSize().y);
        // The way out slides away while something is held, and a second finger taps it as it goes.
        const Vector2 exit = player.locate("Exit");
        player.down(PAINT_FINGER, from);
        step(5);
        int frame = 1;
        for (; frame <= 40 && spawnedOf("room_editor/paint_item").empty(); ++frame) {
            player.move(PAINT_FINGER, glm::mix(from, over, frame / 40.f));
        }
        ASSERT_EQ(spawnedOf("room_editor/paint_item").size(), 1u) << "no paint came out of the catalogue";
        if (overTheWallFirst) {
            player.move(PAINT_FINGER, over);
            step(3);
            frame = 41;
        }
        player.down(EXIT_FINGER, exit);
        player.up(EXIT_FINGER);
        for (; frame <= 40; ++frame) {
            player.move(PAINT_FINGER, glm::mix(from, over, frame / 40.f));
        }
        step(overTheWallFirst ? 5 : 120);
        ASSERT_FALSE(isEditorOpen()) << "Exit was not tapped";
        EXPECT_TRUE(spawnedOf("room_editor/paint_item").empty());
        player.up(PAINT_FINGER);
        step(60);
        EXPECT_TRUE(spawnedOf("room_editor/paint_item").empty());
        EXPECT_EQ(paintOf(*wall), paintBefore);
    }
    leave();
}

// Two paints pulled out of the catalogue by two fingers and let go over the kitchen's floor in the same frame both go,
// each once, and the floor takes the one let go last; an earlier one is not knocked out of the floor by the later,
// which would throw it away before it could go and log it as lost.
TEST_P(HomesWallThingsPlayTest, TwoFloorPaintsLetGoTogetherOverOneFloorBothGoAndTheLastPaintsIt) {
    showMap();
    visit("HomeGroundFloor");
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapCategory(3);
    tapNamed("FloorPaint", 60);
    const Handle<Init> kitchenFloor = spawned("home/floor_visual", "ground-kitchen-floor");
    ASSERT_TRUE(kitchenFloor);
    ASSERT_EQ(paintOf(*kitchenFloor), "kitchen_floor");
    const Vector2 tiles = scrollTo("tiles");
    const float x = worldAt(0.2f, 0.5f).x;
    // The first paint that comes out folds the list away to its edge, where a second finger still finds a paint.
    const Vector2 edge(screenSize().x - 10, tiles.y);
    std::vector<std::string> paints;
    for (const auto& [finger, from, to] : {std::tuple(0, tiles, screen(Vector2(x - 0.4f, -3.1f))),
                                           std::tuple(1, edge, screen(Vector2(x + 0.4f, -3.1f)))}) {
        const auto before = spawnedOf("room_editor/paint_item_floor");
        player.down(finger, from);
        step(5);
        for (int frame = 1; frame <= 40; ++frame) {
            player.move(finger, glm::mix(from, to, frame / 40.f));
        }
        step(20);
        for (const auto& [id, item] : spawnedOf("room_editor/paint_item_floor")) {
            if (!before.contains(id)) {
                paints.push_back(paintOf(*item));
            }
        }
        ASSERT_EQ(paints.size(), static_cast<std::size_t>(finger + 1)) << "no paint came out for finger " << finger;
    }
    EXPECT_EQ(paints.front(), "tiles");
    ASSERT_NE(paints.back(), paints.front()) << "both fingers took the same paint";
    engine::input().release(0);
    engine::input().release(1);
    step(60);
    EXPECT_TRUE(spawnedOf("room_editor/paint_item_floor").empty());
    EXPECT_EQ(paintOf(*kitchenFloor), paints.back());
    tapNamed("Exit", 60);
    leave();
}

// A paint let go on a wall that already holds as many things as a wall can hang paints it all the same, and nothing
// that hangs there is pushed off to make room for it: the paint only passes through the wall on its way to going.
TEST_P(HomesWallThingsPlayTest, APaintLetGoOnAFullWallPaintsItAndKnocksNothingOff) {
    showMap();
    visit("NewHouseGroundFloor");
    step(60);
    const Handle<Init> wall = spawned("new_house/wall", "ground-left-room");
    ASSERT_TRUE(wall);
    const auto holder = wall->GetProperty<ICustomSnapperHolder>();
    ASSERT_TRUE(holder);
    const float width = wall->GetProperty<RoomEditorWall>()->width();
    const Vector2 top = wall->position2D();
    for (int i = 0; holder->currentlySnapped().value().size() < 20; ++i) {
        ASSERT_LT(i, 40) << "the wall takes no more switches";
        const Vector2 at(top.x - width / 2 + 0.8f + static_cast<float>(i % 7) * (width - 1.6f) / 6,
                         top.y - 1.2f - static_cast<float>(i / 7) * 0.9f);
        const auto made = Spawning::Spawn(Vector3(at, 0), {"room_editor/parts/room_switch"}, commonArgs(), {});
        ASSERT_TRUE(made);
        SnappingExts::TrySnappingSomethingOnIt(*holder, made->interactableInit(), commonArgs(), {.isImmediate = true});
        step(2);
    }
    std::vector<Handle<Init>> hung;
    for (const SnappedState& state : holder->currentlySnapped().value()) {
        hung.push_back(state.holderData.snapperObject);
    }
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapCategory(3);
    tapNamed("WallPaint", 60);
    ASSERT_NE(paintOf(*wall), "banded_wall");
    pullOut(scrollTo("banded_wall"), Vector2(worldAt(0.25f, 0.5f).x, top.y - 3.1f));
    EXPECT_EQ(paintOf(*wall), "banded_wall");
    EXPECT_TRUE(spawnedOf("room_editor/paint_item").empty());
    for (const Handle<Init>& thing : hung) {
        ASSERT_TRUE(thing);
        EXPECT_EQ(wallOf(*thing), wall) << thing->sceneObject().name() << " was pushed off";
    }
    tapNamed("Exit", 60);
    leave();
}

// While a paint held over a wall spreads over its paper, the new paint stays behind the wainscot, the rail and the
// skirting, as the paper does, rather than covering them down to the floor until it is let go.
TEST_P(HomesWallThingsPlayTest, APaintSpreadingOverAWallStaysBehindItsWainscotRailAndSkirting) {
    showMap();
    visit("NewHouseGroundFloor");
    step(60);
    const Handle<Init> wall = spawned("new_house/wall", "ground-left-room");
    ASSERT_TRUE(wall);
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapCategory(3);
    tapNamed("WallPaint", 60);
    const Vector2 from = scrollTo("banded_wall");
    const Vector2 over(0.25f * screenSize().x, 0.6f * screenSize().y);
    player.down(0, from);
    step(5);
    for (int frame = 1; frame <= 40; ++frame) {
        player.move(0, glm::mix(from, over, frame / 40.f));
    }
    step(90);
    const auto order = [](const Renderer& renderer) {
        return engine::DrawOrder{renderer.sortingLayer(), renderer.sortingOrder(), renderer.bounds().center.z,
                                 renderer.serial()};
    };
    SceneObject& walls = wall->sceneObject();
    SceneObject* spread = walls.find("Paper/PaintEffect");
    ASSERT_TRUE(spread) << "the paint does not spread over the wall";
    const Renderer& paint = spread->requireComponent<Renderer>();
    for (const char* part : {"Wainscot", "Rail", "Skirting", "SkirtingTop"}) {
        SCOPED_TRACE(part);
        const Renderer& cover = walls.find(part)->requireComponent<Renderer>();
        EXPECT_TRUE(order(paint).isBehind(order(cover)));
        EXPECT_TRUE(order(walls.find("Paper")->requireComponent<Renderer>()).isBehind(order(cover)));
    }
    player.up(0);
    step(60);
    EXPECT_EQ(paintOf(*wall), "banded_wall");
    EXPECT_FALSE(walls.find("Paper/PaintEffect"));

    // Held over the banded wall again, the lines around the spreading paint's bands show in front of it, and the lower
    // band's, whose sides run down the wall's ends to its foot, behind the wainscot, the rail and the skirting that
    // they cross, as the lines of the paint under it do.
    player.down(0, from);
    step(5);
    for (int frame = 1; frame <= 40; ++frame) {
        player.move(0, glm::mix(from, over, frame / 40.f));
    }
    step(90);
    ASSERT_TRUE(walls.find("Paper/PaintEffect")) << "the paint does not spread over the wall";
    const Renderer& again = walls.find("Paper/PaintEffect")->requireComponent<Renderer>();
    int bands = 0;
    for (const SceneObject* child : walls.find("Paper")->children()) {
        const engine::LineRenderer* line = child->component<engine::LineRenderer>();
        if (!line || !line->isActiveAndEnabled() || line->startColor().a == 0) {
            continue;
        }
        ++bands;
        EXPECT_TRUE(order(again).isBehind(order(*line))) << child->name();
        for (const char* part : {"Wainscot", "Rail", "Skirting", "SkirtingTop"}) {
            const Renderer& cover = walls.find(part)->requireComponent<Renderer>();
            if (line->bounds().rect().overlaps(cover.bounds().rect())) {
                EXPECT_TRUE(order(*line).isBehind(order(cover))) << child->name() << " over the " << part;
            }
        }
        // And behind the window in the wall, which they crossed as well.
        for (const Renderer* pane : engine::app().scenes().components<Renderer>()) {
            const SceneObject* up = &pane->sceneObject();
            while (up && up->name().find("Window") == std::string::npos) {
                up = up->parent();
            }
            if (up && pane->isActiveAndEnabled() && line->bounds().rect().overlaps(pane->bounds().rect())) {
                EXPECT_TRUE(order(*line).isBehind(order(*pane))) << child->name() << " over " << up->name();
            }
        }
    }
    EXPECT_EQ(bands, 2) << "the lines of the spreading paint's two bands";
    player.up(0);
    step(60);
    tapNamed("Exit", 60);
    leave();
}

INSTANTIATE_TEST_SUITE_P(Wide, HomesWallThingsPlayTest, ::testing::Values(Vector2Int(1280, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

TEST_P(RoomEditorPlayTest, EveryPageOfTheCatalogueKeepsItsButtonsInsideTheList) {
    showMap();
    visit("HomeGroundFloor");
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    // Each category's pages, but the presets, which ask first.
    const std::vector<std::vector<std::string>> pages{{"Kitchen", "LivingRoom", "Bedroom", "Bathroom", "Playroom"},
                                                      {"Care"},
                                                      {"Doors", "Lights", "Elevators", "Backgrounds"},
                                                      {"WallPaint", "Colours", "FloorPaint"}};
    // Whether it lies within the list across, if it is shown in one: each button, and the header of each pack with its
    // title behind them, also where the page shows only one of the pack's things.
    const auto isInsideTheList = [](const engine::SceneObject& shown, const std::string& page) {
        const auto* list = shown.componentInParents<engine::ScrollView>();
        if (!shown.isActiveInHierarchy() || !list) {
            return false;
        }
        const auto inside = list->viewport().worldCorners();
        const auto corners = shown.requireComponent<engine::UiRect>().worldCorners();
        const float slack = 0.01f * (inside[2].x - inside[0].x);
        EXPECT_GE(corners[0].x, inside[0].x - slack) << page << " " << shown.path();
        EXPECT_LE(corners[2].x, inside[2].x + slack) << page << " " << shown.path();
        return true;
    };
    int checked = 0;
    int headers = 0;
    for (std::size_t category = 0; category < pages.size(); ++category) {
        tapCategory(category);
        for (const std::string& page : pages[category]) {
            tapNamed(page, 60);
            for (RoomEditorItemUI* item : app().scenes().components<RoomEditorItemUI>()) {
                checked += isInsideTheList(item->sceneObject(), page) ? 1 : 0;
            }
            for (RoomEditorLayoutGroupUI* header : app().scenes().components<RoomEditorLayoutGroupUI>()) {
                headers += isInsideTheList(header->sceneObject(), page) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(checked, 40);
    EXPECT_GT(headers, 4);
}

TEST_P(RoomEditorPlayTest, ADoorAndALightSwitchPulledJustPastTheListsEdgeComeOutWhereTheFingerLetsGo) {
    showMap();
    visit("NewHouseGroundFloor");
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapCategory(2);
    // The picture of what is pulled out stands under the finger, so that it leaves the list where the finger does, on
    // every shape of screen, however wide the list is there.
    for (const auto& [page, address] :
         {std::pair("Doors", "room_editor/parts/door"), std::pair("Lights", "room_editor/parts/room_switch")}) {
        tapNamed(page, 60);
        RoomEditorItemUI* item = itemShowing(address);
        ASSERT_NE(item, nullptr) << page;
        const Option<Vector2> from = reachOf(item->sceneObject());
        ASSERT_TRUE(from) << page;
        const auto* list = item->sceneObject().componentInParents<engine::ScrollView>();
        const auto* canvas = item->sceneObject().componentInParents<engine::Canvas>();
        ASSERT_TRUE(list && canvas) << page;
        const engine::UiRect& viewport = list->viewport();
        const float listLeft = viewport.localToScreen(viewport.rect().min(), canvas->camera().get()).x;
        ASSERT_LT(listLeft, from->x) << page;
        const auto before = spawnedOf(address);
        const Vector2 to(listLeft - 0.05f * screenSize().x, 0.6f * screenSize().y);
        pullOut(*from, Vector2(commonArgs().cameraController().MainCamera().screenToWorld(to)));
        const auto after = spawnedOf(address);
        ASSERT_EQ(after.size(), before.size() + 1)
            << page << " let go at " << to.x << " beside the list at " << listLeft;
        for (const auto& [id, object] : after) {
            if (!before.contains(id)) {
                EXPECT_NEAR(screen(object->position2D()).x, to.x, 0.1f * screenSize().x) << page;
            }
        }
    }
}

// A hand resting on the catalogue's panel does not keep another finger from pulling a thing out of the list: the
// thing comes out under the finger that pulls it, whichever finger that is, and lies where that finger lets go.
TEST_P(RoomEditorPlayTest, AThingPulledOutOfTheListWhileAnotherFingerRestsOnThePanelComesOutUnderThePullingFinger) {
    showMap();
    openTheEditorOn("HomeGroundFloor");
    tapNamed("LivingRoom", 60);
    const Vector2 from = scrollTo("living_room/bag");
    RoomEditorItemUI* item = itemShowing("living_room/bag");
    ASSERT_NE(item, nullptr);
    const auto* list = item->sceneObject().componentInParents<engine::ScrollView>();
    const auto* canvas = item->sceneObject().componentInParents<engine::Canvas>();
    ASSERT_TRUE(list && canvas);
    const engine::UiRect& viewport = list->viewport();
    const float listLeft = viewport.localToScreen(viewport.rect().min(), canvas->camera().get()).x;
    // On the panel's title, above the category buttons, where a finger presses nothing.
    const Vector2 resting((listLeft + screenSize().x) / 2, 0.93f * screenSize().y);
    // The resting finger came down first, and then last, so that neither the first finger down nor the newest one is
    // taken for the one that pulls.
    for (const auto& [rests, pulls] : {std::pair(0, 2), std::pair(3, 1)}) {
        SCOPED_TRACE(testing::Message() << "resting " << rests << ", pulling " << pulls);
        const auto before = spawnedOf("living_room/bag");
        player.down(rests, resting);
        step(10);
        const Vector2 to = worldAt(0.35f, 0.2f);
        pullOut(from, to, pulls);
        const auto after = spawnedOf("living_room/bag");
        ASSERT_EQ(after.size(), before.size() + 1);
        for (const auto& [id, bag] : after) {
            if (!before.contains(id)) {
                EXPECT_NEAR(screen(bag->position2D()).x, screen(to).x, 0.1f * screenSize().x);
                EXPECT_FALSE(bag->GetProperty<IDraggable>()->IsDragged());
                EXPECT_TRUE(bag->IsSnappedToSurface());
            }
        }
        player.up(rests);
        step(60);
        EXPECT_EQ(spawnedOf("living_room/bag").size(), after.size());
    }
}

// While one finger presses a thing of the room and drags it away, another pulls a thing out of the list: each finger
// carries its own, and each thing lies where its finger lets go.
TEST_P(RoomEditorPlayTest, AThingPulledOutOfTheListWhileAnotherFingerDragsAThingOfTheRoomGoesToThePullingFinger) {
    showMap();
    openTheEditorOn("HomeGroundFloor");
    tapNamed("LivingRoom", 60);
    const std::string first = pullOutAnother("living_room/bag", worldAt(0.3f, 0.2f));
    ASSERT_FALSE(first.empty());
    const Handle<Init> pressed = spawned("living_room/bag", first);
    ASSERT_TRUE(pressed);
    const Vector2 from = scrollTo("living_room/bag");
    const Option<Vector2> pressedAt = reachOf(pressed->getTransform().sceneObject());
    ASSERT_TRUE(pressedAt);
    const auto before = spawnedOf("living_room/bag");
    const Vector2 pressedTo = screen(worldAt(0.2f, 0.2f));
    const Vector2 pulledTo = screen(worldAt(0.42f, 0.2f));
    // The thing of the room is pressed first; the list is pressed while it is still only pressed, and both move
    // together, so that the pulled thing comes out while the other is being dragged.
    player.down(1, *pressedAt);
    step(2);
    player.down(0, from);
    step(5);
    for (int frame = 1; frame <= 40; ++frame) {
        player.move(1, glm::mix(*pressedAt, pressedTo, frame / 40.f));
        player.move(0, glm::mix(from, pulledTo, frame / 40.f));
    }
    step(20);
    EXPECT_TRUE(pressed->GetProperty<IDraggable>()->IsDragged());
    player.up(0);
    player.up(1);
    step(60);
    const auto after = spawnedOf("living_room/bag");
    ASSERT_EQ(after.size(), before.size() + 1);
    for (const auto& [id, bag] : after) {
        EXPECT_FALSE(bag->GetProperty<IDraggable>()->IsDragged()) << id;
        if (!before.contains(id)) {
            EXPECT_NEAR(screen(bag->position2D()).x, pulledTo.x, 0.1f * screenSize().x);
            EXPECT_TRUE(bag->IsSnappedToSurface());
        }
    }
    EXPECT_NEAR(screen(pressed->position2D()).x, pressedTo.x, 0.1f * screenSize().x);
}

// A light switch pulled out of the catalogue and let go on the wall beside the house's brick, where the wall steps
// back and nothing hangs, drops to the floor at the wall's foot; the editor closed, the house left for the map and
// visited again, a tap on it puts the room's light out there as on the wall, and another brings it back. It clicked
// off and the room stayed lit, before and after the visit: only what hung on the walls was taken for a room's switch.
TEST_P(RoomEditorPlayTest, ASwitchLetGoBesideTheWallsLiesAtTheirFootAndPutsOutItsRoomAfterAVisitToTheMap) {
    showMap();
    openTheEditorOn("NewHouseGroundFloor");
    const std::string address = "room_editor/parts/room_switch";
    const Option<Vector2> lightsAt = partOnPage("Lights", address);
    ASSERT_TRUE(lightsAt);
    // The view slid left along the ceiling, so that the wall's end stands clear of the buttons down the left side.
    const float top = screenSize().y - 10;
    player.drag(Vector2(0.3f * screenSize().x, top), Vector2(0.5f * screenSize().x, top));
    step(30);
    // Where the floor's left side wall steps back, between the hit areas of the walls beside it, at a switch's height.
    std::vector<std::pair<float, float>> hits;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        if (object->GetProperty<RoomEditorWall>() && object->sceneObject().isActiveInHierarchy()) {
            for (const engine::Collider* hit : object->sceneObject().componentsInChildren<engine::Collider>()) {
                if (hit->sceneObject().name() == "Hit") {
                    hits.emplace_back(hit->bounds().min().x, hit->bounds().max().x);
                }
            }
        }
    }
    std::ranges::sort(hits);
    Option<Vector2> besideTheWalls;
    for (std::size_t i = 1; i < hits.size() && !besideTheWalls; ++i) {
        if (hits[i].first - hits[i - 1].second > 0.9f && hits[i].first < worldAt(0.5f, 0.5f).x) {
            besideTheWalls = Vector2((hits[i - 1].second + hits[i].first) / 2, 2);
        }
    }
    ASSERT_TRUE(besideTheWalls) << "No gap between the walls in sight.";
    ASSERT_FALSE(drive::isBehindInterface(screen(*besideTheWalls), std::numeric_limits<float>::lowest()));
    const auto before = spawnedOf(address);
    pullOut(*lightsAt, *besideTheWalls);
    std::string id;
    for (const auto& [instance, object] : spawnedOf(address)) {
        if (!before.contains(instance)) {
            id = instance;
        }
    }
    ASSERT_FALSE(id.empty());
    const auto dropped = spawned(address, id);
    EXPECT_TRUE(dropped->IsSnappedToSurface()) << "It hangs in the air, or on something that is not a wall.";
    EXPECT_LT(dropped->position2D().y, 0);
    tapNamed("Exit", 60);
    ASSERT_FALSE(isEditorOpen());
    leave();
    visit("NewHouseGroundFloor");
    step(60);

    const Handle<Init> lightSwitch = spawned(address, id);
    ASSERT_TRUE(lightSwitch);
    EXPECT_TRUE(lightSwitch->IsSnappedToSurface());
    const Handle<RoomEditorWholeFloor> floor = commonArgs().currentWholeFloorRx().value();
    ASSERT_TRUE(floor);
    ASSERT_FALSE(floor->currentDarknessOverlays.empty());
    // The darkness of the room that the switch stands in.
    const auto darkOver = [&](float x) {
        return std::ranges::any_of(
            floor->currentDarknessOverlays, [x](const Handle<RoomEditorDarknessOverlay>& overlay) {
                return overlay && overlay->owner().sceneObject().isActiveInHierarchy() &&
                       overlay->topLeft().position().x <= x && x <= overlay->topRight().position().x;
            });
    };
    const bool anyDark = std::ranges::any_of(floor->currentDarknessOverlays, [](const auto& overlay) {
        return overlay && overlay->owner().sceneObject().isActiveInHierarchy();
    });
    EXPECT_FALSE(anyDark);
    const auto toggle = lightSwitch->GetProperty<ToggleClickable>();
    ASSERT_TRUE(toggle);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "switched on again" : "switched off");
        const Option<Vector2> switchAt = reachOf(lightSwitch->getTransform().sceneObject());
        ASSERT_TRUE(switchAt);
        player.tap(*switchAt);
        step(40);
        ASSERT_TRUE(toggle->maybeToggleState().value());
        EXPECT_EQ(toggle->maybeToggleState().value()->enabled, on);
        EXPECT_EQ(darkOver(lightSwitch->position2D().x), !on);
        // Wired anew, the floor settles: it does not rebuild itself frame after frame.
        EXPECT_FALSE(floor->isDirty);
    }
    leave();
}

// A wall of the new house's upper floor switched off while the editor is open on the ground floor leaves its room
// without lights or darkness once the editor closes: the floor out of view, which gets no updates, rebuilds all the
// same, and what the leave saves is what the next visit finds.
TEST_P(RoomEditorPlayTest, AWallSwitchedOffUpstairsTakesItsRoomsDarknessAwayAsTheEditorClosesOnTheGroundFloor) {
    showMap();
    openTheEditorOn("NewHouseGroundFloor");
    const Handle<Init> walls = commonArgs().resolver->TryGetObjectById(SceneObjectId{"NewHouseUpstairsWalls"});
    ASSERT_TRUE(walls);
    const Handle<RoomEditorWholeFloor> upstairs = walls->GetProperty<RoomEditorWholeFloor>();
    ASSERT_TRUE(upstairs);
    ASSERT_EQ(upstairs->currentDarknessOverlays.size(), 1u);
    // As the switch on the wall's panel does.
    spawned("new_house/wall", "upstairs-left-room")->GetProperty<RoomEditorWall>()->enabledRx.setValue(false);
    step(30);
    tapNamed("Exit", 60);
    ASSERT_FALSE(isEditorOpen());
    EXPECT_FALSE(upstairs->isDirty);
    EXPECT_TRUE(upstairs->currentDarknessOverlays.empty());
    std::vector<std::string> darkness;
    for (const auto& [id, overlay] : spawnedOf("new_house/darkness")) {
        darkness.push_back(id);
    }
    leave();
    visit("NewHouseGroundFloor");
    std::vector<std::string> found;
    for (const auto& [id, overlay] : spawnedOf("new_house/darkness")) {
        found.push_back(id);
    }
    EXPECT_EQ(found, darkness);
    leave();
}

// A light switch put out darkens its room as it is drawn, from the ceiling to the front of the floor, and all that is
// in it: the paper, the bands along the foot of each wall, the floor before them, a door just put on the wall, what
// stands on the floor and what stands on that, and a thing carried over after the light went out, in Home as in the
// new house; the floor's switch darkens every room of its floor, without a switch of their own. What stood
// in the room was drawn in front of the darkness and kept its colours, so that a dark kitchen held a bright door,
// pot and bin, and a dark living room a bright sofa with its cushions. Home's walls are many pieces, with pictures on
// them, and the far end of the darkness once came to lie behind the lower bands and the floor of the rooms drawn last.
TEST_P(RoomEditorPlayTest, ASwitchPutOutDarkensItsWholeRoomAndAllThatIsInItInHomeAsInTheNewHouse) {
    showMap();
    for (const auto& [floorButton, switchAddress] : {std::pair("HomeFirstFloor", "room_editor/parts/room_switch"),
                                                     std::pair("NewHouseGroundFloor", "room_editor/parts/room_switch"),
                                                     std::pair("NewHouseUpstairs", "room_editor/parts/floor_switch")}) {
        SCOPED_TRACE(std::string(floorButton) + " " + switchAddress);
        visit(floorButton);
        step(60);
        tapNamed("RoomEditor", 60);
        ASSERT_TRUE(isEditorOpen());
        const Option<Vector2> lightsAt = partOnPage("Lights", switchAddress);
        ASSERT_TRUE(lightsAt);
        const auto switchesBefore = spawnedOf(switchAddress);
        pullOut(*lightsAt, worldAt(0.48f, 0.68f));
        Handle<Init> lightSwitch;
        for (const auto& [id, object] : spawnedOf(switchAddress)) {
            if (!switchesBefore.contains(id)) {
                lightSwitch = object;
            }
        }
        ASSERT_TRUE(lightSwitch);
        const Option<Vector2> doorAt = partOnPage("Doors", "room_editor/parts/door");
        ASSERT_TRUE(doorAt);
        const auto doorsBefore = spawnedOf("room_editor/parts/door");
        pullOut(*doorAt, worldAt(0.3f, 0.45f));
        Handle<Init> door;
        for (const auto& [id, object] : spawnedOf("room_editor/parts/door")) {
            if (!doorsBefore.contains(id)) {
                door = object;
            }
        }
        ASSERT_TRUE(door);
        tapNamed("Exit", 60);
        ASSERT_FALSE(isEditorOpen());
        const Option<Vector2> switchAt = reachOf(lightSwitch->getTransform().sceneObject());
        ASSERT_TRUE(switchAt);
        const engine::Image lit = engine::renderSystem().capture();
        player.tap(*switchAt);
        step(30);
        const engine::Image dark = engine::renderSystem().capture();

        const Handle<RoomEditorWholeFloor> floor = commonArgs().currentWholeFloorRx().value();
        ASSERT_TRUE(floor && floor->dataForSorting);
        // Each dark room, where its darkness lies whole: between its sides, from the front of the floor to the
        // ceiling, clear of the house's brick where a room ends.
        std::vector<std::pair<const engine::Renderer*, Rect>> shades;
        for (const Handle<RoomEditorDarknessOverlay>& overlay : floor->currentDarknessOverlays) {
            if (overlay && overlay->owner().sceneObject().isActiveInHierarchy()) {
                const float left = std::max({overlay->topLeft().position().x, overlay->midLeft().position().x,
                                             overlay->bottomLeft().position().x});
                const float right = std::min({overlay->topRight().position().x, overlay->midRight().position().x,
                                              overlay->bottomRight().position().x});
                const float bottom = std::max(overlay->bottomLeft().position().y, overlay->bottomRight().position().y);
                shades.emplace_back(overlay->polygonBuilder().sceneObject().component<engine::Renderer>(),
                                    Rect::fromMinMax(Vector2(left + 0.25f, bottom),
                                                     Vector2(right - 0.25f, overlay->topLeft().position().y)));
            }
        }
        ASSERT_FALSE(shades.empty()) << "No room of the floor is dark.";
        if (std::string_view(switchAddress).ends_with("floor_switch")) {
            EXPECT_EQ(shades.size(), floor->currentDarknessOverlays.size()) << "A room of the floor is still lit.";
        }
        const auto inADarkRoom = [&](Vector2 world) {
            return std::ranges::any_of(shades, [&](const auto& shade) { return shade.second.contains(world); });
        };
        // Where a point of a dark room shows on the screen, clear of its edges and of the interface.
        const auto inSight = [&](Vector2 world) -> Option<Vector2> {
            const Vector2 point = screen(world);
            if (!inADarkRoom(world) || point.x < 2 || point.y < 2 || point.x > screenSize().x - 3 ||
                point.y > screenSize().y - 3 || drive::isBehindInterface(point, std::numeric_limits<float>::lowest())) {
                return None;
            }
            return point;
        };
        // Darker, however dark it was: an outline changes less than the paper.
        const auto darkened = [&](Vector2 point) {
            const Color32 before = lit.at(int(point.x), int(point.y));
            const Color32 after = dark.at(int(point.x), int(point.y));
            return brightness(after) < brightness(before) && change(before, after) >= 24;
        };
        // Whatever is in a dark room is drawn behind its darkness.
        const auto lyingInTheDark = [&](const engine::Renderer& renderer) {
            return std::ranges::all_of(shades, [&](const auto& shade) {
                return !renderer.bounds().rect().overlaps(shade.first->bounds().rect()) ||
                       drawOrderOf(renderer).isBehind(drawOrderOf(*shade.first));
            });
        };

        // The walls, their bands and the floor before them.
        int looked = 0;
        for (const RoomEditorWallSortedData& wall : floor->dataForSorting->wallsSorted) {
            if (wall.isSide || !wall.i) {
                continue;
            }
            for (float across = 0.1f; across < 0.95f; across += 0.16f) {
                const float x = glm::mix(wall.xMin, wall.xMax, across);
                // High on the paper, on the band along its foot, and on the floor before it.
                for (const float up : {3.5f, 0.9f, -0.6f}) {
                    const Vector2 world(x, wall.bottomY + up);
                    if (const Option<Vector2> point = inSight(world)) {
                        ++looked;
                        EXPECT_TRUE(darkened(*point))
                            << "Still lit at " << world.x << "," << world.y << " on " << wall.i->name() << ", "
                            << int(point->x) << "," << int(screenSize().y - point->y) << " from the top left";
                    }
                }
            }
        }
        EXPECT_GE(looked, 6);

        // What stands on the floor and on what stands there, and the door on the wall.
        std::vector<const engine::Renderer*> inTheRoom = renderersOfWhatStands(*floor);
        for (const engine::Renderer* renderer :
             door->getTransform().sceneObject().componentsInChildren<engine::Renderer>()) {
            inTheRoom.push_back(renderer);
        }
        int things = 0;
        int thingsDarkened = 0;
        for (const engine::Renderer* renderer : inTheRoom) {
            if (!renderer->isActiveAndEnabled()) {
                continue;
            }
            EXPECT_TRUE(lyingInTheDark(*renderer)) << renderer->sceneObject().path() << " is lit in a dark room.";
            for (const Vector2& world :
                 {renderer->bounds().rect().center(),
                  glm::mix(renderer->bounds().rect().min(), renderer->bounds().rect().max(), Vector2(0.3f, 0.6f))}) {
                if (const Option<Vector2> point = inSight(world)) {
                    ++things;
                    thingsDarkened += darkened(*point);
                }
            }
        }
        EXPECT_GE(things, 6);
        // A few may fall on a black outline, which the darkness hardly changes.
        EXPECT_GE(thingsDarkened, things * 9 / 10) << "What is in the room keeps its colours.";
        EXPECT_TRUE(door->sceneObject().componentInChildren<engine::Renderer>() &&
                    inSight(door->sceneObject().componentInChildren<engine::Renderer>()->bounds().rect().center()));

        // A thing carried across the dark room is let go there in the dark.
        Handle<Init> carried;
        LyingObjects standing;
        floor->collectStanding(standing);
        for (const Handle<Init>& thing : standing) {
            if (thing && !carried && inADarkRoom(thing->position2D()) && reachOf(thing->sceneObject()) &&
                thing->GetProperty<IDraggable>()) {
                carried = thing;
            }
        }
        ASSERT_TRUE(carried);
        const Rect& room = shades.front().second;
        const Vector2 from = *reachOf(carried->sceneObject());
        player.drag(from, screen(Vector2(glm::mix(room.min().x, room.max().x, 0.6f), room.min().y + 1.2f)));
        step(60);
        EXPECT_FALSE(carried->GetProperty<IDraggable>()->IsDragged());
        for (const engine::Renderer* renderer :
             carried->getTransform().sceneObject().componentsInChildren<engine::Renderer>()) {
            if (renderer->isActiveAndEnabled()) {
                EXPECT_TRUE(lyingInTheDark(*renderer))
                    << renderer->sceneObject().path() << " of what was carried is lit in a dark room.";
            }
        }
        // A finger finds the switch through the darkness, and the room is lit again.
        const Option<Vector2> switchInTheDark = reachOf(lightSwitch->getTransform().sceneObject());
        ASSERT_TRUE(switchInTheDark);
        player.tap(*switchInTheDark);
        step(30);
        EXPECT_TRUE(std::ranges::none_of(floor->currentDarknessOverlays, [](const auto& overlay) {
            return overlay && overlay->owner().sceneObject().isActiveInHierarchy();
        }));
        leave();
    }
}

// A picture and a light switch hung over a window are drawn in front of it, as a child expects of what she hangs
// there, on each floor of Home and of the new house: the windows are painted on the walls behind what hangs on them.
// A window still darkens with its room when that switch puts the light out. Home's windows were drawn after all that
// hangs on the walls, so that what was hung over one was hidden behind it while a finger still found it.
class WallWindowsPlayTest : public RoomEditorPlayTest {
protected:
    /// The painted windows of the floor that is shown.
    static std::vector<const engine::SpriteRenderer*> windows() {
        std::vector<const engine::SpriteRenderer*> found;
        for (const engine::SpriteRenderer* renderer : commonArgs()
                                                          .floorManager->currentFloor()
                                                          .backing()
                                                          .sceneObject()
                                                          .componentsInChildren<engine::SpriteRenderer>()) {
            if (renderer->isActiveAndEnabled() && renderer->sprite() &&
                renderer->sprite()->name().find("window_") != std::string::npos) {
                found.push_back(renderer);
            }
        }
        return found;
    }
    /// A lamp's glow and its motes, which are mostly clear, and may lie over what hangs near the lamp.
    static bool isLight(const engine::Renderer& renderer) {
        const std::string& name = renderer.sceneObject().name();
        return name == "Glow" || name == "Motes";
    }
    /// Pans along the ceiling until that x of the world is at that share of the screen's width from its left, or as
    /// near as the view goes.
    void panToX(float x, float across) {
        for (int pans = 0; pans < 6; ++pans) {
            const float shift = across * screenSize().x - screen(Vector2(x, 0)).x;
            if (std::abs(shift) < 0.05f * screenSize().x) {
                return;
            }
            const float was = cameraX();
            const float top = screenSize().y - 10;
            const float length = std::clamp(shift, -0.3f * screenSize().x, 0.3f * screenSize().x);
            const Vector2 from((shift < 0 ? 0.8f : 0.45f) * screenSize().x, top);
            panAlong(from, from + Vector2(length, 0));
            stepUntilTheViewRests(30);
            if (std::abs(cameraX() - was) < 0.01f) {
                return;
            }
        }
    }
    /// Pulls a thing out of the catalogue, from where a finger reaches its button, onto the wall at that point, or
    /// at its height further left when the list is in the way, and gives it.
    Handle<Init> pullOutOnTheWall(Option<Vector2> button, std::string_view address, Vector2 world, Vector2 size,
                                  const engine::Renderer& window) {
        RoomEditorItemUI* item = itemShowing(address);
        if (!button || !item) {
            return {};
        }
        const auto* list = item->sceneObject().componentInParents<engine::ScrollView>();
        const auto* canvas = item->sceneObject().componentInParents<engine::Canvas>();
        const engine::UiRect& viewport = list->viewport();
        const float listLeft = viewport.localToScreen(viewport.rect().min(), canvas->camera().get()).x;
        Vector2 spot = world;
        if (screen(world).x > listLeft - 0.05f * screenSize().x) {
            // Further left, as near its height as may be, clear of all that is drawn in front of the wall and of the
            // buttons along the screen's edges, so that a finger finds it again once the list is folded.
            std::vector<Rect> inFrontOfTheWall;
            for (const engine::Renderer* renderer : commonArgs()
                                                        .floorManager->currentFloor()
                                                        .backing()
                                                        .sceneObject()
                                                        .componentsInChildren<engine::Renderer>()) {
                if (renderer->isActiveAndEnabled() && !isLight(*renderer) &&
                    drawOrderOf(window).isBehind(drawOrderOf(*renderer))) {
                    inFrontOfTheWall.push_back(renderer->bounds().rect());
                }
            }
            const std::vector<Bounds> before = ToVector(inFrontOfTheWall, [](const Rect& other) {
                return Bounds::fromSize(Vector3(other.center(), 0), Vector3(other.size(), 1));
            });
            const float unit = pixelsPerUnit();
            // The nearest place where most of it shows or, where the wall left of the list is crowded, as by a
            // cubicle's sign on its post, the nearest where the least of it is hidden.
            bool found = false;
            Option<Vector2> leastHidden;
            float leastCovered = 2;
            for (float up = 0; up > -3.5f && !found; up -= 0.25f) {
                for (float x = listLeft - 0.05f * screenSize().x - size.x * unit; x > 0.12f * screenSize().x && !found;
                     x -= 8) {
                    const Vector3 at = commonArgs().cameraController().MainCamera().screenToWorld(
                        Vector2(x, screen(world + Vector2(0, up)).y));
                    const Rect box = Rect::fromCenter(Vector2(at.x, at.y), size + Vector2(0.1f));
                    // Clear of the strip along the top too, where a finger pans the view.
                    const bool inSightWhole =
                        screen(box.max()).y < 0.7f * screenSize().y &&
                        std::ranges::all_of(
                            std::array{box.min(), box.max()}, [&](Vector2 corner) { return bool(inSight(corner)); });
                    const float covered =
                        1 - shownOf(Bounds::fromSize(Vector3(box.center(), 0), Vector3(box.size(), 1)), before);
                    if (inSightWhole && covered <= 0.35f) {
                        spot = Vector2(at.x, at.y);
                        found = true;
                    } else if (inSightWhole && covered < leastCovered - 0.01f) {
                        leastHidden = Vector2(at.x, at.y);
                        leastCovered = covered;
                    }
                }
            }
            if (!found && !leastHidden) {
                return {};
            }
            if (!found) {
                spot = *leastHidden;
            }
        }
        const auto before = spawnedOf(address);
        pullOut(*button, spot);
        for (const auto& [id, object] : spawnedOf(address)) {
            if (!before.contains(id)) {
                return object;
            }
        }
        return {};
    }
    /// The points of a box, inset from its edges, in a grid.
    static std::vector<Vector2> pointsOf(const Rect& box, int columns, int rows) {
        std::vector<Vector2> points;
        for (int column = 0; column < columns; ++column) {
            for (int row = 0; row < rows; ++row) {
                points.emplace_back(box.x + box.width * (0.2f + 0.6f * static_cast<float>(column) / (columns - 1)),
                                    box.y + box.height * (0.2f + 0.6f * static_cast<float>(row) / (rows - 1)));
            }
        }
        return points;
    }
    /// Where that point of the world is on the screen, if it is there clear of the buttons and bars along its edges.
    Option<Vector2> inSight(Vector2 world) const {
        const Vector2 point = screen(world);
        if (point.x < 2 || point.y < 2 || point.x > screenSize().x - 3 || point.y > screenSize().y - 3 ||
            drive::isBehindInterface(point, std::numeric_limits<float>::lowest())) {
            return None;
        }
        return point;
    }
    /// The boxes of what may be drawn in front of a window: what stands on the floor, and the storey's other
    /// fixtures, such as a ceiling lamp. A lamp's glow is mostly clear, and hides nothing.
    static std::vector<Rect> inFront(const RoomEditorWholeFloor& floor) {
        std::vector<Rect> boxes;
        for (const engine::Renderer* renderer : renderersOfWhatStands(floor)) {
            if (!isLight(*renderer)) {
                boxes.push_back(renderer->bounds().rect());
            }
        }
        const std::vector<const engine::SpriteRenderer*> panes = windows();
        if (const engine::SceneObject* fixtures = floor.owner().sceneObject().parent()->find("Fixtures")) {
            for (const engine::Renderer* renderer : fixtures->componentsInChildren<engine::Renderer>()) {
                if (renderer->isActiveAndEnabled() && !isLight(*renderer) &&
                    std::ranges::find(panes, renderer) == panes.end()) {
                    boxes.push_back(renderer->bounds().rect());
                }
            }
        }
        return boxes;
    }
    /// The picture or the switch shows where it hangs over the window: taking its pictures away for one frame
    /// changes what is seen there.
    void expectShownOver(Init& hung, const engine::SpriteRenderer& window, const engine::Image& frame,
                         const std::vector<Rect>& covered) {
        std::vector<engine::Renderer*> own = hung.getTransform().sceneObject().componentsInChildren<engine::Renderer>();
        std::erase_if(own, [](const engine::Renderer* renderer) { return !renderer->isActiveAndEnabled(); });
        ASSERT_FALSE(own.empty()) << hung.name();
        for (const engine::Renderer* renderer : own) {
            if (renderer->bounds().rect().overlaps(window.bounds().rect())) {
                EXPECT_FALSE(drawOrderOf(*renderer).isBehind(drawOrderOf(window)))
                    << renderer->sceneObject().path() << " is drawn behind " << window.sceneObject().path();
            }
        }
        Rect box = own.front()->bounds().rect();
        for (engine::Renderer* renderer : own) {
            box = Rect::fromMinMax(glm::min(box.min(), renderer->bounds().rect().min()),
                                   glm::max(box.max(), renderer->bounds().rect().max()));
            renderer->setEnabled(false);
        }
        const engine::Image without = engine::renderSystem().capture();
        for (engine::Renderer* renderer : own) {
            renderer->setEnabled(true);
        }
        int looked = 0;
        int shown = 0;
        for (const Vector2& world : pointsOf(box, 7, 7)) {
            const Option<Vector2> point = inSight(world);
            if (!point || !window.bounds().rect().contains(world) ||
                std::ranges::any_of(covered, [&](const Rect& other) { return other.contains(world); })) {
                continue;
            }
            ++looked;
            shown += change(frame.at(int(point->x), int(point->y)), without.at(int(point->x), int(point->y))) >= 24;
        }
        EXPECT_GE(looked, 8) << hung.name() << " on the screen at " << screen(box.center()).x << ","
                             << screen(box.center()).y;
        // Where a colour of it is that of the window behind, it does not show.
        EXPECT_GE(shown, looked / 2) << hung.name() << " is hidden over " << window.sceneObject().path();
    }
};

TEST_P(WallWindowsPlayTest, APictureAndASwitchHungOverAWindowShowInFrontOfItAndTheWindowDarkensWithItsRoom) {
    showMap();
    int checked = 0;
    int switchesOver = 0;
    for (const std::string floorButton :
         {"HomeGroundFloor", "HomeFirstFloor", "HomeAttic", "NewHouseGroundFloor", "NewHouseUpstairs"}) {
        SCOPED_TRACE(floorButton);
        visit(floorButton);
        step(60);
        const std::vector<const engine::SpriteRenderer*> shownWindows = windows();
        ASSERT_FALSE(shownWindows.empty());
        for (const engine::SpriteRenderer* window : shownWindows) {
            SCOPED_TRACE(window->sceneObject().path());
            const Rect pane = window->bounds().rect();
            tapNamed("RoomEditor", 60);
            ASSERT_TRUE(isEditorOpen());
            tapNamed("Fold");
            panToX(pane.center().x, 0.3f);
            tapNamed("Fold");
            // The picture over the right of the window, the switch over its left, carried there if the list is in
            // the way.
            const Vector2 pictureAt = pane.center() + Vector2(0.25f * pane.width, 0.1f * pane.height);
            const Vector2 switchAt = pane.center() - Vector2(0.3f * pane.width, 0);
            tapCategory(0);
            tapNamed("Bedroom", 60);
            const Handle<Init> picture = pullOutOnTheWall(scrollTo("home/picture_cat"), "home/picture_cat", pictureAt,
                                                          Vector2(1, 1.12f), *window);
            ASSERT_TRUE(picture);
            const Handle<Init> lightSwitch =
                pullOutOnTheWall(partOnPage("Lights", "room_editor/parts/room_switch"), "room_editor/parts/room_switch",
                                 switchAt, Vector2(0.4f, 0.52f), *window);
            ASSERT_TRUE(lightSwitch);
            if (glm::distance(picture->position2D(), pictureAt) > 0.1f) {
                // What was pulled out last is chosen, and a finger on another thing then takes the view: the editor
                // is opened again, with nothing chosen, and the list folded.
                tapNamed("Exit", 60);
                tapNamed("RoomEditor", 60);
                tapNamed("Fold");
                // The closed editor has let the view go back within the floor's ends.
                panToX(pane.center().x, 0.3f);
                carry(*picture, pictureAt);
            }
            for (Init* hung : {picture.get(), lightSwitch.get()}) {
                ASSERT_TRUE(IsSnappedToSomething(*hung) && wallUnder(*hung)) << hung->name();
            }
            EXPECT_TRUE(pane.contains(picture->position2D()))
                << "The picture hangs at " << picture->position2D().x << "," << picture->position2D().y;
            // Where the list hides the window the switch hangs beside it, in the same room.
            const bool switchOver = pane.contains(lightSwitch->position2D());
            switchesOver += switchOver;
            tapNamed("Exit", 60);
            ASSERT_FALSE(isEditorOpen());
            panToX(pane.center().x, 0.5f);

            const Handle<RoomEditorWholeFloor> floor = commonArgs().currentWholeFloorRx().value();
            ASSERT_TRUE(floor);
            const std::vector<Rect> covered = inFront(*floor);
            const engine::Image lit = engine::renderSystem().capture();
            expectShownOver(*picture, *window, lit, covered);
            if (switchOver) {
                expectShownOver(*lightSwitch, *window, lit, covered);
            }

            // Put out, the switch darkens the window around what hangs over it.
            const Option<Vector2> switchReached = reachOf(lightSwitch->getTransform().sceneObject());
            ASSERT_TRUE(switchReached);
            player.tap(*switchReached);
            step(30);
            const engine::Image dark = engine::renderSystem().capture();
            std::vector<Rect> hidden = covered;
            for (const Init* hung : {picture.get(), lightSwitch.get()}) {
                for (const engine::Renderer* renderer :
                     hung->getTransform().sceneObject().componentsInChildren<engine::Renderer>()) {
                    const Rect box = renderer->bounds().rect();
                    hidden.push_back(Rect::fromCenter(box.center(), box.size() + Vector2(0.1f)));
                }
            }
            int looked = 0;
            int darkened = 0;
            for (const Vector2& world : pointsOf(pane, 7, 6)) {
                const Option<Vector2> point = inSight(world);
                if (!point || std::ranges::any_of(hidden, [&](const Rect& box) { return box.contains(world); })) {
                    continue;
                }
                ++looked;
                const Color32 before = lit.at(int(point->x), int(point->y));
                const Color32 after = dark.at(int(point->x), int(point->y));
                darkened += brightness(after) < brightness(before) && change(before, after) >= 24;
            }
            EXPECT_GE(looked, 6);
            EXPECT_GE(darkened, looked * 4 / 5) << "The window stays lit.";
            player.tap(*switchReached);
            step(30);
            ++checked;
        }
        leave();
    }
    EXPECT_EQ(checked, 13);
    EXPECT_GE(switchesOver, 9);
}

// 4:3, 16:9 and 21:9.
INSTANTIATE_TEST_SUITE_P(Screens, WallWindowsPlayTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(1680, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

// Home's kitchen offers the café's sugar bowl, whose picture stands among the things of every house: its button loads
// no page of the café's, a whole page for one picture.
TEST_P(RoomEditorPlayTest, HomesKitchenCatalogueLoadsNoPageOfTheCafes) {
    showMap();
    visit("HomeGroundFloor");
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapNamed("Kitchen", 60);
    scrollTo("cafe/sugar_bowl");
    engine::renderSystem().capture();
    for (const engine::Texture* page : engine::screen().device().reloadables()) {
        EXPECT_FALSE(page->name().starts_with("cafe-")) << page->name() << " is on the device.";
    }
}

/// Pulls a sugar bowl out of the catalogue into the bottom left corner at the kitchen's end, where the drawer's button
/// stands in play, and lets it go there: lifted, or with the finger still down, dropped with everything that fingers
/// hold, as a save does. It must be in reach once the editor is closed.
void RoomEditorPlayTest::letGoInTheKitchensBottomLeftCorner(bool byLifting) {
    showMap();
    visit("HomeGroundFloor");
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    // To the kitchen's left end, where the view goes no further.
    const float top = screenSize().y - 10;
    for (int pans = 0; pans < 4; ++pans) {
        player.drag(Vector2(0.3f * screenSize().x, top), Vector2(0.9f * screenSize().x, top));
        step(30);
    }
    tapNamed("Kitchen", 60);
    const Vector2 from = scrollTo("cafe/sugar_bowl");
    const auto before = spawnedOf("cafe/sugar_bowl");
    // The finger goes right to the side, as it may while the bin is shown, and lets go in the corner where the drawer's
    // button stands in play.
    const Vector2 corner(0.02f * screenSize().x, 0.03f * screenSize().y);
    if (byLifting) {
        pullOut(from, Vector2(commonArgs().cameraController().MainCamera().screenToWorld(corner)));
    } else {
        player.down(0, from);
        step(5);
        for (int frame = 1; frame <= 40; ++frame) {
            player.move(0, glm::mix(from, corner, frame / 40.f));
        }
        step(20);
        location().TrySave(GameControllerInit::SaveReason::RecurringSave).forget();
        step(5);
        player.up(0);
        step(60);
    }
    Handle<Init> bowl;
    for (const auto& [id, object] : spawnedOf("cafe/sugar_bowl")) {
        if (!before.contains(id)) {
            bowl = object;
        }
    }
    ASSERT_TRUE(bowl) << "the bowl is not in the room";
    const Vector2 lying = bowl->position2D();
    const float x = screen(lying).x;
    EXPECT_LT(x, 0.25f * screenSize().x) << "no further in than play lets a finger take it";
    tapNamed("Exit", 60);
    ASSERT_FALSE(isEditorOpen());
    ASSERT_TRUE(player.reach("DrawerButton"));
    EXPECT_LT(glm::distance(bowl->position2D(), lying), 0.01f) << "it stays where it was put";
    EXPECT_TRUE(player.reach("sugar_bowl")) << "the bowl lies at " << x << ", under the drawer's button";
}

TEST_P(RoomEditorPlayTest, AThingLetGoInTheBottomLeftCornerAtTheKitchensEndIsInReachOnceTheEditorIsClosed) {
    letGoInTheKitchensBottomLeftCorner(true);
}

TEST_P(RoomEditorPlayTest, AThingDroppedBySavingInTheBottomLeftCornerAtTheKitchensEndIsInReachOnceTheEditorIsClosed) {
    letGoInTheKitchensBottomLeftCorner(false);
}

// A tap at the screen's left side while another finger carries a piece about, and the bin shows, only switches on the
// blender that lies there on its counter: it was never carried, and stays where it lies, on the counter's top, rather
// than being moved in from that side over the counter's end, where the next opening of Home took it back.
TEST_P(RoomEditorPlayTest, ABlenderTappedAtTheScreensLeftSideStaysOnItsCounter) {
    showMap();
    visit("HomeGroundFloor");
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapNamed("Fold", 60);
    const Handle<Init> blender = spawned("kitchen/blender", "blender");
    ASSERT_TRUE(blender);
    const Handle<ISurface> counter = blender->IsSnappedToSurface();
    ASSERT_TRUE(counter) << "the blender lies on nothing";
    // Along the ceiling until the blender stands at the screen's left edge, in the strip that play keeps a finger out
    // of.
    const float top = screenSize().y - 10;
    const float wanted = 0.03f * screenSize().x;
    for (int pans = 0; pans < 12 && screen(blender->position2D()).x > wanted + 4; ++pans) {
        const float by = std::min(screen(blender->position2D()).x - wanted, 0.4f * screenSize().x);
        player.drag(Vector2(0.6f * screenSize().x, top), Vector2(0.6f * screenSize().x - by, top));
        step(40);
    }
    const Vector2 lying = blender->position2D();
    ASSERT_LT(screen(lying).x, 0.06f * screenSize().x) << "the view does not take the blender to the side";
    // Another finger carries the kitchen's table about, and the bin shows at the side.
    const Option<Vector2> table = player.reach("dining_table");
    ASSERT_TRUE(table);
    player.down(1, *table);
    step(5);
    for (int frame = 1; frame <= 20; ++frame) {
        player.move(1, *table + Vector2(frame * 0.005f * screenSize().x, 0));
    }
    step(10);
    // Low on its jug, below the corner buttons.
    player.tap(screen(lying + Vector2(0, 0.25f)));
    step(30);
    for (int frame = 19; frame >= 0; --frame) {
        player.move(1, *table + Vector2(frame * 0.005f * screenSize().x, 0));
    }
    player.up(1);
    step(90);
    EXPECT_EQ(blender->IsSnappedToSurface(), counter);
    EXPECT_LT(glm::distance(blender->position2D(), lying), 0.01f)
        << "the blender went from " << lying.x << " to " << blender->position2D().x;
}

TEST_P(RoomEditorPlayTest, TheOpenPacksMenuLiesWhollyOnTheScreenAndLeavesTheFoldButtonAndTheCornerButtonsInReach) {
    const Vector2 size = screenSize();
    showMap();
    visit("HomeGroundFloor");
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapNamed("Packs", 60);
    const RoomEditorUI* screen = engine::app().scenes().components<RoomEditorUI>().front();
    const engine::SceneObject* menu = screen->sceneObject().find("PacksBg");
    ASSERT_TRUE(menu && menu->isActiveInHierarchy());
    const Rect menuRect = screenRectOf(menu->requireComponent<UiRect>());
    const std::string where = format("the menu at {}", menuRect.ToString());
    EXPECT_GE(menuRect.xMin(), 0) << where;
    EXPECT_GE(menuRect.yMin(), 0) << where;
    EXPECT_LE(menuRect.xMax(), size.x) << where;
    EXPECT_LE(menuRect.yMax(), size.y) << where;
    // Clear of the menu's panel as a whole, with the margin that a finger's press has around each button.
    for (const std::string_view name : {"Catalogue/Fold", "TopLeft/Exit", "TopLeft/Presets", "TopLeft/Packs"}) {
        const engine::SceneObject* button = screen->sceneObject().find(name);
        ASSERT_TRUE(button) << name;
        const Rect rect = screenRectOf(button->requireComponent<UiRect>());
        EXPECT_FALSE(rect.overlaps(menuRect)) << name << " at " << rect.ToString() << " under " << where;
        bool reached = false;
        for (const drive::Touchable& touchable : player.touchables()) {
            if (touchable.object.get() == button) {
                reached = touchable.point && !touchable.isCovered;
            }
        }
        EXPECT_TRUE(reached) << name;
    }
    int packButtons = 0;
    for (const drive::Touchable& touchable : player.touchables()) {
        if (touchable.object && touchable.object->name() == "PackButton" && touchable.object->isActiveInHierarchy()) {
            ++packButtons;
            EXPECT_TRUE(touchable.point && !touchable.isCovered);
            const Rect rect = screenRectOf(touchable.object->requireComponent<UiRect>());
            EXPECT_GE(rect.xMin(), menuRect.xMin()) << rect.ToString() << " out of " << where;
            EXPECT_LE(rect.xMax(), menuRect.xMax()) << rect.ToString() << " out of " << where;
        }
    }
    // The button of all items and one of each pack.
    EXPECT_EQ(packButtons, 3);
    // The fold button folds the catalogue away with the menu still open.
    const engine::SceneObject* catalogue = screen->sceneObject().find("Catalogue");
    ASSERT_TRUE(catalogue);
    const float shownFrom = screenRectOf(catalogue->requireComponent<UiRect>()).xMin();
    tapNamed("Catalogue/Fold", 60);
    EXPECT_GT(screenRectOf(catalogue->requireComponent<UiRect>()).xMin(), shownFrom + 0.3f * size.y);
}

// With the new house's upstairs dining table chosen, its delete button covers none of the food on the table, and a tap
// on the cake cuts the cake and leaves the table: the button sat over the cake, and that tap threw the table away with
// all that was on it.
TEST_P(RoomEditorPlayTest, TheDeleteButtonOfAChosenTableCoversNoneOfTheFoodOnIt) {
    showMap();
    visit("NewHouseUpstairs");
    step(60);
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapNamed("Fold", 60);
    const Handle<Init> table = spawned("kitchen/dining_table", "moving_table_left");
    ASSERT_TRUE(table);
    const Option<Vector2> tableAt = reachOf(table->sceneObject());
    ASSERT_TRUE(tableAt);
    player.tap(*tableAt);
    step(60);
    const RoomEditorSelectedItemButtons* buttons =
        engine::app().scenes().components<RoomEditorSelectedItemButtons>().front();
    const engine::SceneObject* remove = buttons->sceneObject().find("Canvas/Buttons/Delete");
    ASSERT_TRUE(remove && remove->isActiveInHierarchy()) << "the table is chosen";
    const Rect button = screenRectOf(remove->requireComponent<UiRect>());
    for (const auto& [address, id] :
         {std::pair("food/pizza", "moving_pizza"), std::pair("food/cake", "moving_cake"),
          std::pair("food/ice_cream", "moving_ice_cream"), std::pair("food/chocolate", "moving_chocolate")}) {
        const Handle<Init> food = spawned(address, id);
        ASSERT_TRUE(food) << id;
        const Bounds bounds = food->currentSortingData().ToBounds(food->transform());
        const Rect shown = Rect::fromMinMax(screen(XY(bounds.min())), screen(XY(bounds.max())));
        EXPECT_FALSE(shown.overlaps(button)) << id << " at " << shown.ToString() << " under " << button.ToString();
    }
    const Handle<Init> cake = spawned("food/cake", "moving_cake");
    const Option<Vector2> cakeAt = reachOf(cake->sceneObject());
    ASSERT_TRUE(cakeAt);
    player.tap(*cakeAt);
    step(60);
    EXPECT_TRUE(table && !table->wasDestroyed()) << "the table is still there";
    // The tap went to the cake, which a tap cuts into slices.
    EXPECT_TRUE(!cake || cake->wasDestroyed()) << "the cake is whole";
    EXPECT_FALSE(spawnedOf("food/cake_slice").empty());
    tapNamed("Exit", 60);
    leave();
}

// With Home's safe chosen, its delete button leaves the button that shows its code uncovered, and a tap on the middle
// of that button opens the keypad to set a new code: the delete button lay over the code, where that tap threw the
// safe away.
TEST_P(RoomEditorPlayTest, TheDeleteButtonOfTheChosenSafeLeavesItsCodeInSightAndTheCodeTakesATap) {
    Handle<Init> safe;
    const RoomEditorSelectedItemButtons* buttons = nullptr;
    ASSERT_NO_FATAL_FAILURE(chooseTheAtticsSafe(safe, buttons));
    const engine::SceneObject* remove = buttons->sceneObject().find("Canvas/Buttons/Delete");
    ASSERT_TRUE(remove && remove->isActiveInHierarchy()) << "the safe is chosen";
    const engine::SceneObject* code = safe->sceneObject().find("CodeCanvas/Code");
    ASSERT_TRUE(code && code->isActiveInHierarchy());
    const Rect removeRect = screenRectOf(remove->requireComponent<UiRect>());
    const Rect codeRect = screenRectOf(code->requireComponent<UiRect>());
    EXPECT_FALSE(codeRect.overlaps(removeRect)) << codeRect.ToString() << " under " << removeRect.ToString();

    const Option<Vector2> codeAt = reachOf(*code);
    ASSERT_TRUE(codeAt) << "a finger reaches the code";
    EXPECT_TRUE(codeRect.contains(*codeAt)) << codeAt->x << "," << codeAt->y << " " << codeRect.ToString();
    player.tap(*codeAt);
    step(60);
    EXPECT_TRUE(safe && !safe->wasDestroyed()) << "the safe is still there";
    EXPECT_FALSE(engine::app().scenes().components<PasswordInputForwarder>().empty()) << "the keypad is open";
    tapNamed("Close", 60);
    tapNamed("Exit", 60);
    leave();
}

// The button that shows the safe's code in the room editor lies on the safe itself, chosen or not, so that it hides
// nothing that the safe does not: above the safe it stood over the chest of somebody behind it and over what lay on
// the shelf there. It still takes a tap, and it goes with the editor.
TEST_P(RoomEditorPlayTest, TheSafesCodeLiesWithinTheSafeWhereItHidesNobodyBehindIt) {
    showMap();
    openTheEditorOn("HomeAttic");
    tapNamed("Fold", 60);
    const Handle<Init> safe = spawned("keypads/safe", "Safe");
    ASSERT_TRUE(safe);
    bringIntoReach("safe");
    const engine::SceneObject* code = safe->sceneObject().find("CodeCanvas/Code");
    ASSERT_TRUE(code && code->isActiveInHierarchy()) << "the editor shows the code";
    const auto withinTheSafe = [&](const std::string& when) {
        const Rect body = safe->sceneObject().find("Picture")->requireComponent<engine::Renderer>().bounds().rect();
        Vector2 low(std::numeric_limits<float>::max());
        Vector2 high(std::numeric_limits<float>::lowest());
        for (const Vector3& corner : code->requireComponent<UiRect>().worldCorners()) {
            low = glm::min(low, Vector2(corner));
            high = glm::max(high, Vector2(corner));
        }
        const Rect button = Rect::fromMinMax(low, high);
        EXPECT_TRUE(body.contains(button.min()) && body.contains(button.max()))
            << when << ": " << button.ToString() << " out of " << body.ToString();
    };
    withinTheSafe("shown");
    const Option<Vector2> safeAt = reachOf(safe->sceneObject());
    ASSERT_TRUE(safeAt);
    player.tap(*safeAt);
    step(60);
    ASSERT_TRUE(engine::app()
                    .scenes()
                    .components<RoomEditorSelectedItemButtons>()
                    .front()
                    ->sceneObject()
                    .find("Canvas/Buttons/Delete")
                    ->isActiveInHierarchy())
        << "the safe is chosen";
    withinTheSafe("chosen");

    const Option<Vector2> codeAt = reachOf(*code);
    ASSERT_TRUE(codeAt) << "a finger reaches the code";
    player.tap(*codeAt);
    step(60);
    EXPECT_FALSE(engine::app().scenes().components<PasswordInputForwarder>().empty()) << "the keypad is open";
    tapNamed("Close", 60);
    tapNamed("Exit", 60);
    EXPECT_FALSE(code->isActiveInHierarchy()) << "the code goes with the editor";
    leave();
}

// With Home's safe chosen, which takes no colours, a tap on the shelf behind it, where the colour bar of a thing that
// takes colours shows over its buttons, chooses what is there: the bar that was not shown still took the tap.
TEST_P(RoomEditorPlayTest, WithTheSafeChosenATapAboveItsButtonsWhereNoColourBarShowsChoosesWhatIsThere) {
    Handle<Init> safe;
    const RoomEditorSelectedItemButtons* buttons = nullptr;
    ASSERT_NO_FATAL_FAILURE(chooseTheAtticsSafe(safe, buttons));
    ASSERT_TRUE(buttons->sceneObject().find("Canvas/Buttons/Delete")->isActiveInHierarchy()) << "the safe is chosen";
    const Vector3 chosenAt = buttons->transform().position();
    // Left of the button that shows the safe's code, which lies over the middle of the bar.
    const Rect bar = screenRectOf(buttons->sceneObject().find("Canvas/Colors")->requireComponent<UiRect>());
    const Rect code = screenRectOf(safe->sceneObject().find("CodeCanvas/Code")->requireComponent<UiRect>());
    const Vector2 tapAt(bar.xMin() + 0.15f * bar.width, bar.center().y);
    ASSERT_LT(tapAt.x, code.xMin());

    player.tap(tapAt);
    step(60);
    EXPECT_GT(glm::distance(buttons->transform().position(), chosenAt), 0.3f) << "something else is chosen";
    tapNamed("Exit", 60);
    leave();
}

class CatalogueBedsPlayTest : public RoomEditorPlayTest {
protected:
    /// The surface that it lies on, named as a part of a spawned thing is ("id/Cover"); "nothing" when it lies on none.
    static std::string surfaceOf(const Init& object) {
        const Handle<ISurface> surface = object.IsSnappedToSurface();
        if (!surface) {
            return "nothing";
        }
        const Init& owner = surface->GetInit();
        if (const auto* part = owner.objectId().as<NestedObjectId>()) {
            return part->parentInstanceId.v + "/" + part->nestedId.v;
        }
        return owner.holder().sceneObjectId().v;
    }
    /// Carries it by its middle until that is at `to`, and lets go.
    void letGo(Init& thing, Vector2 to) {
        pickUpAndCarry(thing, to);
        step(10);
        player.up(0);
        step(90);
    }
    /// Pulls a bed out of the Bedroom page onto the new house's floor and closes the editor. Gives its instance id.
    std::string putOutABed(std::string_view templateAddress) {
        showMap();
        visit("NewHouseGroundFloor");
        tapNamed("RoomEditor", 60);
        EXPECT_TRUE(isEditorOpen());
        tapCategory(0);
        tapNamed("Bedroom", 120);
        const auto before = spawnedOf(templateAddress);
        pullOut(scrollTo(templateAddress), Vector2(worldAt(0.3f, 0.5f).x, -2.6f));
        std::string bed;
        for (const auto& [id, object] : spawnedOf(templateAddress)) {
            if (!before.contains(id)) {
                bed = id;
            }
        }
        tapNamed("Exit", 60);
        EXPECT_FALSE(isEditorOpen());
        return bed;
    }
    /// A thing let go over the blanket lies on the bed where it was let go; one let go lower, in front of the bed,
    /// falls to the floor; and one let go over the top of the blanket lies along it. The last stays on the bed.
    void letGoOnAndInFrontOf(std::string_view templateAddress, const std::string& bed, Init& thing) {
        const Vector2 at = spawned(templateAddress, bed)->position2D();
        const std::string top = bed + "/Cover";
        struct Case {
            Vector2 middle;
            bool onTheBed;
        };
        for (const Case& let : {Case{{0.5f, 1.5f}, true}, Case{{0.5f, 0.4f}, false}, Case{{-0.1f, 1.3f}, true},
                                Case{{0.3f, 2.4f}, true}}) {
            SCOPED_TRACE(format("{} let go at {}, {} from the bed", templateAddress, let.middle.x, let.middle.y));
            letGo(thing, at + let.middle);
            const Vector2 lies = thing.position2D() - at;
            // On the floor it is fitted in clear of the bed's foot, which may move it a little to the side.
            EXPECT_NEAR(lies.x, let.middle.x, let.onTheBed ? 0.1f : 0.2f);
            if (let.onTheBed) {
                EXPECT_EQ(surfaceOf(thing), top);
                EXPECT_GT(lies.y, 0.9f);
                EXPECT_LT(lies.y, 1.8f);
            } else {
                EXPECT_NE(surfaceOf(thing), top);
                EXPECT_NE(surfaceOf(thing), "nothing");
                EXPECT_LT(lies.y, 0);
            }
        }
    }
};

TEST_P(CatalogueBedsPlayTest, AThingLetGoOnTheBlanketOfABedFromTheCatalogueLiesThereAlsoAfterARestart) {
    const std::string bed = putOutABed("bedroom/bed");
    ASSERT_FALSE(bed.empty());
    const char* book = "living_room/book_sun%moving_book_sun";
    letGoOnAndInFrontOf("bedroom/bed", bed, thing(book));
    // Over the blanket, lower than its top.
    const Vector2 at = spawned("bedroom/bed", bed)->position2D();
    letGo(thing(book), at + Vector2(0.2f, 1.4f));
    ASSERT_EQ(surfaceOf(thing(book)), bed + "/Cover");
    const Vector2 lies = thing(book).position2D();
    if (const char* folder = std::getenv("DV_PICTURES")) {
        player.shot(std::filesystem::path(folder) / "Bed_book_on_the_blanket.png");
    }

    leave();
    restart();
    showMap();
    visit("NewHouseGroundFloor");
    EXPECT_EQ(surfaceOf(thing(book)), bed + "/Cover");
    EXPECT_LT(glm::distance(thing(book).position2D(), lies), 0.05f)
        << thing(book).position2D().x << ", " << thing(book).position2D().y;
}

TEST_P(CatalogueBedsPlayTest, AThingLetGoOnTheBlanketOfAChildsBedFromTheCatalogueLiesThere) {
    const std::string bed = putOutABed("bedroom/child_bed");
    ASSERT_FALSE(bed.empty());
    letGoOnAndInFrontOf("bedroom/child_bed", bed, thing("living_room/book_sun%moving_book_sun"));
}

class HomesMudPlayTest : public RoomEditorPlayTest {
protected:
    /// Widens the kitchen's wall with its width button in the editor's wall mode and closes the editor, which lays
    /// out afresh the floor in front of it.
    void widenTheKitchensWall() {
        ASSERT_NO_FATAL_FAILURE(editTheWalls());
        Init& kitchenWall = *spawnedOf("home/walls/kitchen").begin()->second;
        holdAndMove(panelButton(kitchenWall, "Width"), Vector2(1.5f * pixelsPerUnit(), 0));
        tapNamed("Exit", 60);
        ASSERT_FALSE(isEditorOpen());
    }
};

TEST_P(HomesMudPlayTest, TheKitchensMudAndItsControllerCarriedOffByAWiderWallAreFoundWhereTheyWereCarried) {
    showMap();
    visit("HomeGroundFloor");
    const Vector2 mudWas = thing("KitchenDirt").position2D();
    ASSERT_NO_FATAL_FAILURE(widenTheKitchensWall());
    // The floor in front of the kitchen's wall is laid out afresh, and carries what lies on it.
    const Vector2 mudAt = thing("KitchenDirt").position2D();
    const Vector2 controllerAt = thing("DirtController").position2D();
    ASSERT_GT(std::abs(mudAt.x - mudWas.x), 0.3f);
    leave();

    visit("HomeGroundFloor");
    EXPECT_LT(glm::distance(thing("KitchenDirt").position2D(), mudAt), 0.05f);
    EXPECT_LT(glm::distance(thing("DirtController").position2D(), controllerAt), 0.05f);
    EXPECT_TRUE(dynamic_cast<DirtInit&>(thing("KitchenDirt")).isDirtEnabled());
    leave();
}

// Whatever the floor areas carry off when a wall is widened is found where it was carried at the next visit, whatever
// kind of record it keeps, and so is everything else that stands still.
TEST_P(HomesMudPlayTest, EverythingCarriedOffByAWiderWallIsFoundWhereItWasCarried) {
    const auto places = [] {
        std::map<std::string, Vector2> at;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (object && !object->wasDestroyed() && !object->hasSpecialLocation()) {
                at.emplace(object->objectId().ToString(), object->position2D());
            }
        }
        return at;
    };
    showMap();
    visit("HomeGroundFloor");
    const std::map<std::string, Vector2> before = places();
    ASSERT_NO_FATAL_FAILURE(widenTheKitchensWall());
    stepSeconds(1);
    const std::map<std::string, Vector2> carried = places();
    stepSeconds(1);
    // What moves by itself, as somebody who shifts her weight, is left out.
    std::map<std::string, Vector2> still;
    int carriedOff = 0;
    for (const auto& [id, at] : places()) {
        const auto was = carried.find(id);
        if (was != carried.end() && glm::distance(was->second, at) < 0.001f) {
            still.emplace(id, at);
            const auto first = before.find(id);
            carriedOff += first != before.end() && glm::distance(first->second, at) > 0.3f;
        }
    }
    ASSERT_GT(carriedOff, 10);
    leave();

    visit("HomeGroundFloor");
    // The wagon drives in again.
    stepSeconds(5);
    const std::map<std::string, Vector2> after = places();
    for (const auto& [id, at] : still) {
        const auto found = after.find(id);
        ASSERT_NE(found, after.end()) << id;
        EXPECT_LT(glm::distance(found->second, at), 0.05f)
            << id << " was at " << at.x << "," << at.y << " and is at " << found->second.x << "," << found->second.y;
    }
    leave();
}

/// Home's first floor, whose bathroom the room editor carries along as the wall beside it widens.
class HomesBathroomPlayTest : public RoomEditorPlayTest {};

// The toilet's door stands on the bathroom's floor before the toilet. When the room editor carries the bathroom
// elsewhere, the door goes along with the toilet, and after a restart both are found where they were carried: the door
// stood on that floor, and nothing sends it back to where the bathroom was first built.
TEST_P(HomesBathroomPlayTest, TheToiletsDoorCarriedOffWithTheBathroomIsFoundBeforeTheToiletAfterARestart) {
    showMap();
    visit("HomeFirstFloor");
    const Vector2 doorWas = thing("ToiletDoor").position2D();
    const Vector2 toiletWas = thing("Toilet").position2D();
    ASSERT_NO_FATAL_FAILURE(editTheWalls());
    Init& wardrobeWall = *spawnedOf("home/walls/wardrobe").begin()->second;
    // Far enough that the bathroom's floor no longer reaches where the door was first built.
    holdAndMove(panelButton(wardrobeWall, "Width"), Vector2(3 * pixelsPerUnit(), 0));
    tapNamed("Exit", 60);
    ASSERT_FALSE(isEditorOpen());
    stepSeconds(1);
    const Vector2 doorAt = thing("ToiletDoor").position2D();
    const Vector2 toiletAt = thing("Toilet").position2D();
    ASSERT_GT(std::abs(toiletAt.x - toiletWas.x), 2.5f);
    EXPECT_LT(glm::distance(doorAt - toiletAt, doorWas - toiletWas), 0.01f);
    leave();

    restart();
    showMap();
    visit("HomeFirstFloor");
    const Vector2 doorFound = thing("ToiletDoor").position2D();
    EXPECT_LT(glm::distance(doorFound, doorAt), 0.05f)
        << "The door was at " << doorAt.x << "," << doorAt.y << " and is at " << doorFound.x << "," << doorFound.y;
    EXPECT_LT(glm::distance(thing("Toilet").position2D(), toiletAt), 0.05f);
    leave();
}

/// A storey of Home, whose windows, switches, lamps, kitchen units and lift hang on or stand against the walls of its
/// chain, by the paths of those pieces below the storey.
struct HomeStorey {
    const char* button;
    int index;
    std::vector<const char*> pieces;
};

const HomeStorey HOME_STOREYS[] = {
    {"HomeGroundFloor",
     0,
     {"Walls/Windows/KitchenWindow", "Walls/Windows/Window", "Fixtures/Kitchen", "Fixtures/MasterSwitch",
      "Backdrop/Lift"}},
    {"HomeFirstFloor",
     1,
     {"Walls/Windows/Window", "Walls/Windows/ChildWindow", "Walls/Windows/BathroomWindow", "Fixtures/WardrobeLamp",
      "Fixtures/WardrobeSwitch", "Backdrop/Lift"}},
    {"HomeAttic",
     2,
     {"Walls/Windows/Window", "Walls/Windows/Window#2", "Fixtures/Bunting", "Fixtures/Bunting#2", "Fixtures/AtticLamp",
      "Fixtures/AtticSwitch", "Backdrop/Lift"}},
};

/// The walls of Home's storeys are narrowed and widened in turn by their panels' width buttons.
class HomesWallPiecesPlayTest : public RoomEditorPlayTest {
protected:
    /// The fridge, wherever its wall has put it, is within a finger's reach and its door answers a tap.
    void expectTheFridgeToAnswerATap() {
        const auto isOpen = [] { return thing("FridgeDoor").GetProperty<Door>()->initDoors()[0]->IsOpened().value(); };
        lookAt(thing("FridgeDoor").position2D().x);
        ASSERT_TRUE(player.reach("FridgeDoor")) << "the fridge is within reach";
        const bool wasOpen = isOpen();
        player.tap("FridgeDoor");
        stepSeconds(1);
        EXPECT_NE(isOpen(), wasOpen) << "the fridge's door answers a tap";
    }
    struct Span {
        float left = 0;
        float right = 0;
        float middle() const { return 0.5f * (left + right); }
    };
    /// A piece of the storey with the wall behind it, and how far it reached past that wall's ends as shipped.
    struct Piece {
        const char* path;
        engine::SceneObject* object;
        Init* wall = nullptr;
        float overLeft = 0;
        float overRight = 0;
        /// How far it reached past the ends of the storey's chain as shipped.
        float overStart = 0;
        float overEnd = 0;
        /// It stood clear of the lift as shipped.
        bool clearOfLift = false;
    };

    static engine::SceneObject& storeyOf(int index) {
        return commonArgs().floorManager->floors().at(index)->backing().sceneObject();
    }
    /// The storey's object at that path, where "Window#2" is the second of its children named "Window".
    static engine::SceneObject* pieceAt(const HomeStorey& storey, std::string_view path) {
        const std::size_t slash = path.rfind('/');
        engine::SceneObject* parent = storeyOf(storey.index).find(path.substr(0, slash));
        const NumberedName name = parseNumberedName(path.substr(slash + 1));
        std::size_t seen = 0;
        for (engine::SceneObject* child : parent ? parent->children() : std::vector<engine::SceneObject*>()) {
            if (child->name() == name.name && ++seen == std::max<std::size_t>(name.number, 1)) {
                return child;
            }
        }
        throw std::runtime_error(format("The storey has no {}.", path));
    }
    /// The stretch that it takes up: a lamp or a switch by its box, any other piece by its own pictures, without what
    /// a child has put on it or drifts about it, and a mark by its own x.
    static Span extentOf(engine::SceneObject& object) {
        if (const auto* holder = object.component<InteractableObjectHolder>()) {
            if (const Handle<Init>& init = holder->interactableObject().init()) {
                const float width = init->currentSortingData().collisionSize2D().x;
                const float middle = init->position2D().x + init->currentSortingData().localCollisionCenterOffset2D().x;
                if (width > 0) {
                    return {middle - 0.5f * width, middle + 0.5f * width};
                }
            }
        }
        Span span{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
        for (const engine::Renderer* renderer : object.componentsInChildren<engine::Renderer>()) {
            // Without a door's pictures, open or shut, which take no room on the wall.
            const auto* owner = renderer->sceneObject().componentInParents<InteractableObjectHolder>();
            const Handle<Init> ownerInit = owner ? owner->interactableObject().init() : Handle<Init>();
            if (dynamic_cast<const engine::ParticleRenderer*>(renderer) ||
                (ownerInit && (ownerInit->objectId().AsSpawnableObjectId() || ownerInit->GetProperty<Door>()))) {
                continue;
            }
            const Rect box = renderer->bounds().rect();
            if (renderer->isActiveAndEnabled() && box.width > 0) {
                span.left = std::min(span.left, box.xMin());
                span.right = std::max(span.right, box.xMax());
            }
        }
        if (span.left > span.right) {
            const float x = object.transform().position().x;
            return {x, x};
        }
        return span;
    }
    /// The pieces of the storey's chain, straight and slanted, left to right, with where each reaches.
    static std::vector<std::pair<Init*, Span>> chainOf(int index) {
        const auto floor = storeyOf(index)
                               .find("Walls")
                               ->component<InteractableObjectHolder>()
                               ->interactableObject()
                               .init()
                               ->GetProperty<RoomEditorWholeFloor>();
        std::vector<std::pair<Init*, Span>> chain;
        for (const SnappedState& state : floor->currentlySnapped().value()) {
            Init* object = state.holderData.snapperObject.get();
            const float x = object ? object->position2D().x : 0;
            if (const auto wall = object ? object->GetProperty<RoomEditorWall>() : nullptr) {
                chain.emplace_back(object, Span{x - 0.5f * wall->width(), x + 0.5f * wall->width()});
            } else if (const auto side = object ? object->GetProperty<RoomEditorWallSide>() : nullptr) {
                chain.emplace_back(object, Span{x - 0.5f * side->actualWidth(), x + 0.5f * side->actualWidth()});
            }
        }
        std::ranges::sort(chain, {}, [](const auto& element) { return element.second.left; });
        return chain;
    }
    /// Where the storey's chain starts and ends.
    static Span endsOf(int index) {
        const auto chain = chainOf(index);
        return chain.empty() ? Span{} : Span{chain.front().second.left, chain.back().second.right};
    }
    static Span spanOf(Init& wall) {
        const float half = 0.5f * wall.GetProperty<RoomEditorWall>()->width();
        return {wall.position2D().x - half, wall.position2D().x + half};
    }
    /// Each piece of the storey with the straight wall that shows the most of it.
    static std::vector<Piece> piecesOf(const HomeStorey& storey) {
        std::vector<Piece> pieces;
        for (const char* path : storey.pieces) {
            engine::SceneObject* object = pieceAt(storey, path);
            Piece piece{path, object};
            const Span drawn = extentOf(*object);
            float shown = 0;
            for (const auto& [wall, span] : chainOf(storey.index)) {
                const float overlap = std::min(drawn.right, span.right) - std::max(drawn.left, span.left);
                if (wall->GetProperty<RoomEditorWall>() && (overlap > shown || (!piece.wall && overlap >= 0))) {
                    piece.wall = wall;
                    shown = overlap;
                }
            }
            if (!piece.wall) {
                throw std::runtime_error(format("{} is over no wall.", path));
            }
            const Span wall = spanOf(*piece.wall);
            piece.overLeft = std::max(0.f, wall.left - drawn.left);
            piece.overRight = std::max(0.f, drawn.right - wall.right);
            const Span ends = endsOf(storey.index);
            piece.overStart = std::max(0.f, ends.left - drawn.left);
            piece.overEnd = std::max(0.f, drawn.right - ends.right);
            const Span lift = extentOf(*storeyOf(storey.index).find("Backdrop/Lift"));
            piece.clearOfLift = object != storeyOf(storey.index).find("Backdrop/Lift") && drawn.right > drawn.left &&
                                (drawn.right <= lift.left || drawn.left >= lift.right);
            pieces.push_back(piece);
        }
        return pieces;
    }
    /// Each piece is over its own wall, or centred on it where the wall has grown narrower than the piece, as far as
    /// it keeps inside the chain's ends as shipped and off the lift, where it was clear of it; the cabin's stop is in
    /// the lift's wall; the chain has no gap and the brick walls close it at its ends.
    static void expectEachOnItsWall(const HomeStorey& storey, const std::vector<Piece>& pieces) {
        constexpr float NEAR = 0.02f;
        const Span ends = endsOf(storey.index);
        for (const Piece& piece : pieces) {
            const Span wall = spanOf(*piece.wall);
            const Span drawn = extentOf(*piece.object);
            EXPECT_GE(drawn.left, ends.left - piece.overStart - NEAR) << piece.path;
            EXPECT_LE(drawn.right, ends.right + piece.overEnd + NEAR) << piece.path;
            if (drawn.right - drawn.left > wall.right - wall.left + piece.overLeft + piece.overRight + NEAR) {
                const float half = 0.5f * (drawn.right - drawn.left);
                const float lowest = ends.left - piece.overStart + half;
                const float highest = ends.right + piece.overEnd - half;
                float middle = std::clamp(wall.middle(), lowest, std::max(lowest, highest));
                const Span lift = extentOf(*storeyOf(storey.index).find("Backdrop/Lift"));
                if (piece.clearOfLift && middle + half > lift.left + NEAR && middle - half < lift.right - NEAR) {
                    // Off the lift, on its wall's side of it where it fits; else on that side as far from the lift as
                    // the chain's ends let it, where that leaves the cabin behind the doors in sight; else past it.
                    const float before = lift.left - half;
                    const float after = lift.right + half;
                    const bool beforeFits = before >= lowest - NEAR;
                    const bool afterFits = after <= highest + NEAR;
                    const Span cabin = extentOf(thing("Cabin").sceneObject());
                    if (wall.middle() < lift.middle()) {
                        middle = beforeFits                           ? before
                                 : lowest + half <= cabin.left + NEAR ? lowest
                                 : afterFits                          ? after
                                                                      : middle;
                    } else {
                        middle = afterFits                              ? after
                                 : highest - half >= cabin.right - NEAR ? highest
                                 : beforeFits                           ? before
                                                                        : middle;
                    }
                }
                EXPECT_NEAR(drawn.middle(), middle, NEAR) << piece.path;
            } else {
                EXPECT_GE(drawn.left, wall.left - piece.overLeft - NEAR) << piece.path;
                EXPECT_LE(drawn.right, wall.right + piece.overRight + NEAR) << piece.path;
            }
        }
        engine::SceneObject& home = storeyOf(storey.index);
        const Span lift = spanOf(*pieces.back().wall);
        const float stop = home.find("Marks/LiftStop")->transform().position().x;
        EXPECT_GT(stop, lift.left);
        EXPECT_LT(stop, lift.right);
        EXPECT_NEAR(stop, extentOf(*home.find("Backdrop/Lift")).middle(), NEAR);
        const auto chain = chainOf(storey.index);
        ASSERT_GE(chain.size(), 3u);
        for (std::size_t i = 1; i < chain.size(); ++i) {
            EXPECT_NEAR(chain[i - 1].second.right, chain[i].second.left, NEAR)
                << "between pieces " << i - 1 << " and " << i;
        }
        EXPECT_NEAR(extentOf(*home.find("Backdrop/Shell/LeftWall")).right, chain.front().second.left, NEAR);
        EXPECT_NEAR(extentOf(*home.find("Backdrop/Shell/RightWall")).left, chain.back().second.right, NEAR);
    }
    /// Where each piece and each wall of the storey is.
    static std::vector<float> placesOf(const HomeStorey& storey) {
        std::vector<float> places;
        for (const char* path : storey.pieces) {
            places.push_back(pieceAt(storey, path)->transform().position().x);
        }
        for (const auto& [wall, span] : chainOf(storey.index)) {
            places.push_back(span.left);
            places.push_back(span.right);
        }
        return places;
    }
    /// How far the view's borders lie inside the chain's ends, left and right.
    static std::pair<float, float> bordersInside(const HomeStorey& storey) {
        const FloorBorders& borders = commonArgs().floorManager->floors().at(storey.index)->backing().floorBorders();
        const auto chain = chainOf(storey.index);
        return {borders.leftBorder->position().x - chain.front().second.left,
                chain.back().second.right - borders.rightBorder->position().x};
    }
    static void expectSamePlaces(const std::vector<float>& found, const std::vector<float>& left) {
        ASSERT_EQ(found.size(), left.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(found[i], left[i], 0.02f) << "place " << i;
        }
    }
    /// Notes where the storey's pieces and walls are, leaves, and finds them there on the next launch, with the storey
    /// open again; gives where they were.
    std::vector<float> expectTheSamePlacesAfterARestart(const HomeStorey& storey) {
        const std::vector<float> left = placesOf(storey);
        leave();

        restart();
        showMap();
        visit(storey.button);
        expectSamePlaces(placesOf(storey), left);
        return left;
    }

    /// The kitchen's units that are shown stand in the kitchen, each by its own box, since the fridge's door, opened,
    /// swings out past the fridge: on the kitchen's side of the lift, clear of its doors and of the cabin behind them,
    /// inside the house and clear of the living room's furniture. Each unit put away would reach the cabin where it
    /// would stand, past those shown. Gives how many are shown.
    static std::size_t expectTheUnitsInTheKitchen(const HomeStorey& storey, float overStart) {
        const Span cabin = extentOf(thing("Cabin").sceneObject());
        const Span lift = extentOf(*storeyOf(storey.index).find("Backdrop/Lift"));
        const Span ends = endsOf(storey.index);
        std::size_t shown = 0;
        for (engine::SceneObject* unit : pieceAt(storey, "Fixtures/Kitchen")->children()) {
            const Span box = extentOf(*unit);
            if (!unit->isActiveInHierarchy()) {
                EXPECT_GT(box.right, cabin.left - 0.02f) << unit->name() << " is put away with room for it";
                continue;
            }
            ++shown;
            EXPECT_LE(box.right, cabin.left + 0.02f)
                << unit->name() << " leaves the lift's doors and the cabin behind them clear";
            EXPECT_LT(box.middle(), lift.left) << unit->name() << " stands on the kitchen's side of the lift";
            EXPECT_GE(box.left, ends.left - overStart - 0.02f) << unit->name() << " keeps inside the house";
            for (const char* name : {"Sofa", "TelevisionStand", "FloorLamp"}) {
                const Span there = extentOf(thing(name).sceneObject());
                EXPECT_TRUE(box.right <= there.left || box.left >= there.right)
                    << unit->name() << " from " << box.left << " to " << box.right << ", the " << name << " from "
                    << there.left << " to " << there.right;
            }
        }
        return shown;
    }
    /// Which of the kitchen's units are shown.
    static std::vector<bool> unitsShown(const HomeStorey& storey) {
        std::vector<bool> shown;
        for (engine::SceneObject* unit : pieceAt(storey, "Fixtures/Kitchen")->children()) {
            shown.push_back(unit->isActiveInHierarchy());
        }
        return shown;
    }

    /// Opens the storey and gives its kitchen units as they were shipped in `units`.
    void visitWithItsKitchenUnits(const HomeStorey& storey, Piece& units) {
        showMap();
        visit(storey.button);
        const std::vector<Piece> pieces = piecesOf(storey);
        const auto found = std::ranges::find(pieces, std::string_view("Fixtures/Kitchen"), &Piece::path);
        ASSERT_NE(found, pieces.end());
        units = *found;
    }

    /// Narrows the kitchen's wall a little below the width of its units, with the fridge left open or shut, and finds
    /// the units in the kitchen, clear of the lift's doors and of the living room's furniture, with the fridge in
    /// reach, before and after a restart, where the walls laid out again leave every piece where it was.
    void narrowTheKitchenALittle(bool fridgeOpen) {
        const HomeStorey& storey = HOME_STOREYS[0];
        Piece units{};
        ASSERT_NO_FATAL_FAILURE(visitWithItsKitchenUnits(storey, units));
        const float overStart = units.overStart;
        const auto inTheKitchen = [&] { expectTheUnitsInTheKitchen(storey, overStart); };
        const auto isOpen = [] { return thing("FridgeDoor").GetProperty<Door>()->initDoors()[0]->IsOpened().value(); };
        if (fridgeOpen) {
            lookAt(thing("FridgeDoor").position2D().x);
            player.tap("FridgeDoor");
            stepSeconds(1);
            ASSERT_TRUE(isOpen());
        }
        ASSERT_NO_FATAL_FAILURE(editTheWalls());
        const auto width = [&] { return units.wall->GetProperty<RoomEditorWall>()->width(); };
        const auto closed = [&] {
            Span shut{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
            for (engine::SceneObject* unit : units.object->children()) {
                shut.left = std::min(shut.left, extentOf(*unit).left);
                shut.right = std::max(shut.right, extentOf(*unit).right);
            }
            return shut.right - shut.left;
        }();
        ASSERT_NO_THROW(moveWidthButton(*units.wall, -2.88f * pixelsPerUnit()));
        ASSERT_LT(width(), closed) << "the wall is narrower than its units";
        ASSERT_GT(width(), closed - 1) << "but not by much";
        ASSERT_NO_FATAL_FAILURE(inTheKitchen());
        tapNamed("Exit", 60);
        ASSERT_FALSE(isEditorOpen());
        ASSERT_NO_FATAL_FAILURE(inTheKitchen());
        if (!fridgeOpen) {
            ASSERT_NO_FATAL_FAILURE(expectTheFridgeToAnswerATap());
        }
        const std::vector<float> left = expectTheSamePlacesAfterARestart(storey);
        ASSERT_NO_FATAL_FAILURE(inTheKitchen());
        // The walls laid out again, with the fridge as it was left and then as the tap leaves it.
        for (int twice = 0; twice < 2; ++twice) {
            SCOPED_TRACE(isOpen() ? "the fridge open" : "the fridge shut");
            tapNamed("RoomEditor", 60);
            ASSERT_TRUE(isEditorOpen());
            tapNamed("Exit", 60);
            ASSERT_FALSE(isEditorOpen());
            expectSamePlaces(placesOf(storey), left);
            ASSERT_NO_FATAL_FAILURE(expectTheFridgeToAnswerATap());
        }
        leave();
    }

    /// Holds the width button of the wall's panel and moves the finger sideways by so many pixels. At a floor's end,
    /// where the view goes no further, the button may stand nearer the screen's edge than a pan would bring it.
    void moveWidthButton(Init& wall, float by) {
        const engine::SceneObject& button = panelButton(wall, "Width");
        lookAt(wall.position2D().x);
        const Option<Vector2> reached = reachOf(button);
        const Vector2 at = reached ? *reached : panTo(button);
        player.down(0, at);
        step(10);
        for (int frame = 1; frame <= 30; ++frame) {
            player.move(0, at + Vector2(by * (frame / 30.f), 0));
        }
        step(10);
        player.up(0);
        step(40);
    }

    /// Narrows each wall of the storey that is wider than a unit, then widens it again by less, checking after each;
    /// then finds it all again after a restart, and rides the lift up from there and back down.
    void narrowAndWidenEachWall(const HomeStorey& storey) {
        showMap();
        visit(storey.button);
        const std::vector<Piece> pieces = piecesOf(storey);
        const std::pair<float, float> inside = bordersInside(storey);
        ASSERT_NO_FATAL_FAILURE(editTheWalls());
        expectEachOnItsWall(storey, pieces);
        std::vector<Init*> walls;
        for (const auto& [wall, span] : chainOf(storey.index)) {
            if (wall->GetProperty<RoomEditorWall>() && span.right - span.left > 1) {
                walls.push_back(wall);
            }
        }
        ASSERT_GE(walls.size(), 3u);
        for (Init* wall : walls) {
            for (const float by : {-1.5f, 1.0f}) {
                SCOPED_TRACE(format("{} by {}", wall->objectId().ToString(), by));
                const float was = wall->GetProperty<RoomEditorWall>()->width();
                ASSERT_NO_THROW(moveWidthButton(*wall, by * pixelsPerUnit()));
                const float now = wall->GetProperty<RoomEditorWall>()->width();
                EXPECT_GT(std::abs(now - was), 0.3f);
                EXPECT_EQ(now > was, by > 0);
                ASSERT_NO_FATAL_FAILURE(expectEachOnItsWall(storey, pieces));
            }
        }
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / format("{}_walls_moved.png", storey.button));
        }
        tapNamed("Exit", 60);
        ASSERT_FALSE(isEditorOpen());
        expectEachOnItsWall(storey, pieces);
        // The view goes as far past the house's ends as it did, and no further, where the sky is.
        const auto bordersLeft = bordersInside(storey);
        EXPECT_NEAR(bordersLeft.first, inside.first, 0.02f);
        EXPECT_NEAR(bordersLeft.second, inside.second, 0.02f);
        const std::vector<float> left = expectTheSamePlacesAfterARestart(storey);
        EXPECT_NEAR(bordersInside(storey).first, inside.first, 0.02f);
        EXPECT_NEAR(bordersInside(storey).second, inside.second, 0.02f);
        // The cabin rides to the next floor and back, and stands at each floor's stop, in the lift's wall.
        const auto cabinAtTheStop = [&](int index) {
            ASSERT_EQ(commonArgs().floorManager->currentFloorIndex().value(), index);
            const float stop = storeyOf(index).find("Marks/LiftStop")->transform().position().x;
            EXPECT_NEAR(thing("Cabin").position2D().x, stop, 0.02f);
        };
        ASSERT_NO_FATAL_FAILURE(cabinAtTheStop(storey.index));
        const bool up = storey.index < 2;
        tapNamed(up ? "FloorUp" : "FloorDown", 400);
        ASSERT_NO_FATAL_FAILURE(cabinAtTheStop(storey.index + (up ? 1 : -1)));
        tapNamed(up ? "FloorDown" : "FloorUp", 400);
        ASSERT_NO_FATAL_FAILURE(cabinAtTheStop(storey.index));
        expectSamePlaces(placesOf(storey), left);
        leave();
    }
};

// On each storey every wall is narrowed and widened in turn: every window, switch, lamp, kitchen unit and the lift's
// frame stays over its own wall, the walls meet, the brick walls close the chain, and it is all found so after a
// restart, with the lift riding from that floor and back and stopping in the lift's wall on each.
TEST_P(HomesWallPiecesPlayTest, TheGroundFloorsPiecesStayOnTheirWallsAsEachWallNarrowsAndWidens) {
    narrowAndWidenEachWall(HOME_STOREYS[0]);
}

TEST_P(HomesWallPiecesPlayTest, TheFirstFloorsPiecesStayOnTheirWallsAsEachWallNarrowsAndWidens) {
    narrowAndWidenEachWall(HOME_STOREYS[1]);
}

TEST_P(HomesWallPiecesPlayTest, TheAtticsPiecesStayOnTheirWallsAsEachWallNarrowsAndWidens) {
    narrowAndWidenEachWall(HOME_STOREYS[2]);
}

// The kitchen's wall narrowed by a child far past the width of its units: centred on the narrow wall, the units would
// reach past the house's end, with the fridge behind the brick wall and out of the view's reach, and where the kitchen
// has no room for them all before the lift, they went past it into the living room, before the sofa and the
// television. They stand in the kitchen from the house's end instead, those that it has no room for put away, the
// fridge at the end opens at a tap, and all of it is found so after a restart.
TEST_P(HomesWallPiecesPlayTest, TheKitchenUnitsOfAWallNarrowedPastThemKeepInsideTheHouseWithTheFridgeInReach) {
    const HomeStorey& storey = HOME_STOREYS[0];
    Piece units{};
    ASSERT_NO_FATAL_FAILURE(visitWithItsKitchenUnits(storey, units));
    const float overStart = units.overStart;
    const float unitsWidth = extentOf(*units.object).right - extentOf(*units.object).left;
    ASSERT_NO_FATAL_FAILURE(editTheWalls());
    const auto width = [&] { return units.wall->GetProperty<RoomEditorWall>()->width(); };
    for (int step = 0; step < 8 && width() > 0.4f * unitsWidth; ++step) {
        ASSERT_NO_THROW(moveWidthButton(*units.wall, -2.5f * pixelsPerUnit()));
        ASSERT_GT(expectTheUnitsInTheKitchen(storey, overStart), 0u) << "at " << width();
    }
    ASSERT_LT(width(), 0.5f * unitsWidth) << "the wall is much narrower than its units";
    const std::size_t shown = expectTheUnitsInTheKitchen(storey, overStart);
    EXPECT_LT(shown, pieceAt(storey, "Fixtures/Kitchen")->children().size()) << "some are put away";
    tapNamed("Exit", 60);
    ASSERT_FALSE(isEditorOpen());
    expectTheUnitsInTheKitchen(storey, overStart);
    ASSERT_NO_FATAL_FAILURE(expectTheFridgeToAnswerATap());
    const std::vector<bool> shownLeft = unitsShown(storey);
    expectTheSamePlacesAfterARestart(storey);
    EXPECT_EQ(unitsShown(storey), shownLeft);
    ASSERT_NO_FATAL_FAILURE(expectTheFridgeToAnswerATap());
    leave();
}

// The kitchen's wall narrowed by a child as far as it goes: the kitchen has room for none of its units beside the
// lift, and they are all put away, rather than spread over the hallway's wall or past the lift, so that the lift's
// doors still take the family up and back, also after a restart.
TEST_P(HomesWallPiecesPlayTest, TheKitchenUnitsOfAWallNarrowedAsFarAsItGoesLeaveTheLiftsDoorsClear) {
    const HomeStorey& storey = HOME_STOREYS[0];
    Piece units{};
    ASSERT_NO_FATAL_FAILURE(visitWithItsKitchenUnits(storey, units));
    const float overStart = units.overStart;
    // Found again each time, since a restart builds the storey anew.
    const auto lift = [&]() -> engine::SceneObject& { return *storeyOf(storey.index).find("Backdrop/Lift"); };
    ASSERT_NO_FATAL_FAILURE(editTheWalls());
    const auto width = [&] { return units.wall->GetProperty<RoomEditorWall>()->width(); };
    for (int step = 0; step < 10 && width() > 0.11f; ++step) {
        ASSERT_NO_THROW(moveWidthButton(*units.wall, -3.f * pixelsPerUnit()));
    }
    EXPECT_LT(width(), 0.11f) << "the wall narrows as far as it goes";
    if (const char* folder = std::getenv("DV_PICTURES")) {
        lookAt(extentOf(lift()).middle());
        player.shot(std::filesystem::path(folder) /
                    format("kitchen_wall_narrowest_{}x{}.png", screenSize().x, screenSize().y));
    }
    EXPECT_EQ(expectTheUnitsInTheKitchen(storey, overStart), 0u);
    tapNamed("Exit", 60);
    ASSERT_FALSE(isEditorOpen());
    EXPECT_EQ(expectTheUnitsInTheKitchen(storey, overStart), 0u);
    const auto ridesUpAndBack = [&] {
        tapNamed("FloorUp", 400);
        EXPECT_EQ(commonArgs().floorManager->currentFloorIndex().value(), storey.index + 1);
        tapNamed("FloorDown", 400);
        EXPECT_EQ(commonArgs().floorManager->currentFloorIndex().value(), storey.index);
    };
    ASSERT_NO_FATAL_FAILURE(ridesUpAndBack());
    expectTheSamePlacesAfterARestart(storey);
    EXPECT_EQ(expectTheUnitsInTheKitchen(storey, overStart), 0u);
    ASSERT_NO_FATAL_FAILURE(ridesUpAndBack());
    leave();
}

// The kitchen's wall narrowed by a child step by step: at every width the units that the kitchen has room for stand in
// it, from the house's end, and the others are put away with what stands on them and in them; after a restart they
// are as they were, and as the wall is widened again they come back one by one, the blender on its counter and the
// pan on its hob, until all of them stand in the kitchen as before, also after another restart.
TEST_P(HomesWallPiecesPlayTest, TheKitchenUnitsPutAwayOnANarrowedWallComeBackWithWhatStandsOnThemAsItWidens) {
    const HomeStorey& storey = HOME_STOREYS[0];
    Piece units{};
    ASSERT_NO_FATAL_FAILURE(visitWithItsKitchenUnits(storey, units));
    const float overStart = units.overStart;
    const std::size_t all = pieceAt(storey, "Fixtures/Kitchen")->children().size();
    const auto onItsPlace = [](const char* name, const char* place) {
        const auto surface = thing(name).IsSnappedToSurface();
        const auto holder = holderObjectOf(thing(name));
        const std::string found = surface  ? surface->GetInit().sceneObject().name()
                                  : holder ? holder->sceneObject().name()
                                           : "nothing";
        EXPECT_EQ(found, place) << name;
    };
    const auto editWalls = [&] {
        tapNamed("RoomEditor", 60);
        ASSERT_TRUE(isEditorOpen());
        // The editor opens as it was left, with the walls' panels out after a restart too.
        if (!commonArgs().initParameters->roomEditorStateForThisLocation->wallEditMode().value()) {
            tapCategory(3);
            tapNamed("Walls", 60);
        }
    };
    const auto wall = [&] { return spawnedOf("home/walls/kitchen").begin()->second; };
    const auto width = [&] { return wall()->GetProperty<RoomEditorWall>()->width(); };
    ASSERT_NO_FATAL_FAILURE(editWalls());
    std::size_t shown = all;
    for (int step = 0; step < 6; ++step) {
        ASSERT_NO_THROW(moveWidthButton(*wall(), -1.2f * pixelsPerUnit()));
        SCOPED_TRACE(format("at {}", width()));
        const std::size_t now = expectTheUnitsInTheKitchen(storey, overStart);
        EXPECT_LE(now, shown) << "a narrower kitchen shows no more of them";
        shown = now;
    }
    ASSERT_LT(shown, all - 1) << "the right counter and the stove are put away";
    EXPECT_FALSE(thing("blender").sceneObject().isActiveInHierarchy()) << "it is put away with its counter";
    tapNamed("Exit", 60);
    if (const char* folder = std::getenv("DV_PICTURES")) {
        lookAt(extentOf(*storeyOf(storey.index).find("Backdrop/Lift")).left);
        player.shot(std::filesystem::path(folder) /
                    format("kitchen_units_put_away_{}x{}.png", screenSize().x, screenSize().y));
    }
    const std::vector<bool> shownNarrowed = unitsShown(storey);
    expectTheSamePlacesAfterARestart(storey);
    EXPECT_EQ(unitsShown(storey), shownNarrowed);
    expectTheUnitsInTheKitchen(storey, overStart);
    ASSERT_NO_FATAL_FAILURE(editWalls());
    for (int step = 0; step < 8 && width() < 11.7f - 0.02f; ++step) {
        ASSERT_NO_THROW(moveWidthButton(*wall(), std::min(1.2f, 11.7f - width()) * pixelsPerUnit()));
        SCOPED_TRACE(format("at {}", width()));
        const std::size_t now = expectTheUnitsInTheKitchen(storey, overStart);
        EXPECT_GE(now, shown) << "a wider kitchen shows no fewer of them";
        shown = now;
    }
    EXPECT_EQ(shown, all) << "all of them are back";
    tapNamed("Exit", 60);
    EXPECT_TRUE(thing("blender").sceneObject().isActiveInHierarchy());
    onItsPlace("blender", "RightCounter");
    onItsPlace("frying_pan", "LeftHob");
    expectTheSamePlacesAfterARestart(storey);
    EXPECT_EQ(expectTheUnitsInTheKitchen(storey, overStart), all);
    onItsPlace("blender", "RightCounter");
    onItsPlace("frying_pan", "LeftHob");
    ASSERT_NO_FATAL_FAILURE(expectTheFridgeToAnswerATap());
    leave();
}

// The kitchen's wall narrowed by a child a little below the width of its units: the kitchen has room for them all but
// for a little of the lift's frame beside it. They stand in the kitchen, in front of the side of the frame and clear
// of the lift's doors, rather than past the lift in the living room in front of the sofa and the television, and so
// they are found after a restart, the fridge in reach.
TEST_P(HomesWallPiecesPlayTest, TheKitchenUnitsOfAWallNarrowedALittleStayInTheKitchenClearOfTheLivingRoom) {
    narrowTheKitchenALittle(false);
}

// The same with the fridge left open: its door swings out into the kitchen in front of the wall and takes no room on
// it, where the units, reckoned the door's width wider, went past the lift into the living room; after a restart
// with the door still open, and once it is shut, the walls laid out again leave every piece where it was.
TEST_P(HomesWallPiecesPlayTest, TheKitchenUnitsOfAWallNarrowedALittleWithTheFridgeOpenStayWhereTheyWouldShut) {
    narrowTheKitchenALittle(true);
}

INSTANTIATE_TEST_SUITE_P(Wide, HomesWallPiecesPlayTest, ::testing::Values(Vector2Int(1280, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

INSTANTIATE_TEST_SUITE_P(Wide, HomesBathroomPlayTest, ::testing::Values(Vector2Int(1280, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

INSTANTIATE_TEST_SUITE_P(Wide, HomesMudPlayTest, ::testing::Values(Vector2Int(1280, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

INSTANTIATE_TEST_SUITE_P(Wide, CatalogueBedsPlayTest, ::testing::Values(Vector2Int(1280, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

/// The screen sizes at which the floors' ends are looked at with the editor open.
class RoomEditorFloorEndsPlayTest : public RoomEditorPlayTest {};

// With the view panned to either end of every floor of Home and of the new house, the catalogue open and then folded,
// nothing that the editor's finger moves lies under the editor's buttons, its catalogue with its fold button or the
// HUD's buttons at that end of the screen: the view pans on past the floor's end by as much as they cover. The floor's
// right end lay under the open catalogue, and the cactus on Home's bookcase under the floor arrows beside the folded
// one. Once the catalogue folds, and once the editor closes, a view that rests beyond what is then covered glides back.
TEST_P(RoomEditorFloorEndsPlayTest, NothingThatTheEditorMovesStaysUnderItsPanelsOrTheArrowsAtEitherEndOfAFloor) {
    const Vector2 size = screenSize();
    const float top = size.y - 6;
    const auto cameraX = [] { return commonArgs().cameraController().transform().position().x; };
    const auto panToTheEnd = [&](bool right) {
        for (int pan = 0; pan < 30; ++pan) {
            const float before = cameraX();
            const Vector2 a(0.1f * size.x, top);
            const Vector2 b(0.45f * size.x, top);
            right ? panAlong(b, a) : panAlong(a, b);
            stepUntilTheViewRests(60);
            if (std::abs(cameraX() - before) < 1e-3f) {
                return;
            }
        }
        ADD_FAILURE() << "the view never stops";
    };
    // What stands at that end of the screen, by name.
    const auto coveringAt = [&](bool right) {
        std::vector<std::pair<std::string, Rect>> parts;
        const auto add = [&](const engine::SceneObject& part) {
            if (const auto rect = part.component<UiRect>(); rect && part.isActiveInHierarchy()) {
                const Rect place = screenRectOf(*rect);
                if (right ? place.center().x > size.x / 2 : place.center().x < size.x / 2) {
                    parts.emplace_back(part.name(), place);
                }
            }
        };
        for (const Handle<UiRect>& button : commonArgs().uiManager->shownButtons()) {
            add(button->sceneObject());
        }
        for (const RoomEditorUI* editor : engine::app().scenes().components<RoomEditorUI>()) {
            for (const std::string_view name :
                 {"TopLeft/Exit", "TopLeft/Presets", "TopLeft/Packs", "Catalogue", "Catalogue/Fold"}) {
                if (const engine::SceneObject* part = editor->sceneObject().find(name)) {
                    add(*part);
                }
            }
        }
        return parts;
    };
    std::size_t looked = 0;
    const auto expectNothingUnder = [&](const std::vector<std::pair<std::string, Rect>>& parts) {
        constexpr float SLACK = 4;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (!object || object->wasDestroyed() || !object->sceneObject().isActiveInHierarchy()) {
                continue;
            }
            const Handle<IDraggable> draggable = object->GetProperty<IDraggable>();
            const auto where = draggable ? draggable->roomEditorEnableDragOverride() : None;
            if (!draggable || (where && !hasFlag(*where, ObjectEnableDragFlags::RoomEditor))) {
                continue;
            }
            for (engine::Collider* collider : object->holder().sceneObject().components<engine::Collider>()) {
                const Rect world = collider->bounds().rect();
                const Vector2 low = glm::min(screen(world.min()), screen(world.max()));
                const Vector2 high = glm::max(screen(world.min()), screen(world.max()));
                if (!collider->isActiveAndEnabled() || high.x < 0 || low.x > size.x) {
                    continue;
                }
                ++looked;
                for (const auto& [name, part] : parts) {
                    EXPECT_FALSE(high.x > part.xMin() + SLACK && low.x < part.xMax() - SLACK &&
                                 high.y > part.yMin() + SLACK && low.y < part.yMax() - SLACK)
                        << object->holder().sceneObject().name() << " lies under " << name << ": from (" << low.x
                        << ", " << low.y << ") to (" << high.x << ", " << high.y << ")";
                }
            }
        }
    };
    // How far the floor's right border stands from the left edge of what covers the screen's right side, in pixels.
    const auto borderBesideTheRightSide = [&] {
        float coveredFrom = size.x;
        for (const auto& [name, part] : coveringAt(true)) {
            coveredFrom = std::min(coveredFrom, part.xMin());
        }
        const float border = commonArgs().floorManager->currentFloor().floorBorders().rightBorder->position().x;
        return screen(Vector2(border, 0)).x - coveredFrom;
    };
    showMap();
    for (const std::string floor :
         {"HomeGroundFloor", "HomeFirstFloor", "HomeAttic", "NewHouseGroundFloor", "NewHouseUpstairs"}) {
        ASSERT_NO_FATAL_FAILURE(openTheEditorOn(floor));
        looked = 0;
        for (const bool folded : {false, true}) {
            for (const bool right : {true, false}) {
                SCOPED_TRACE(format("{}, the catalogue {}, at the {} end", floor, folded ? "folded" : "open",
                                    right ? "right" : "left"));
                panToTheEnd(right);
                expectNothingUnder(coveringAt(right));
            }
            if (!folded) {
                panToTheEnd(true);
                tapNamed("Catalogue/Fold", 60);
                stepUntilTheViewRests(240);
                EXPECT_NEAR(borderBesideTheRightSide(), 0, 2) << floor << ": the view rests where the folded catalogue "
                                                              << "covers nothing of the floor and shows no more beyond";
            }
        }
        EXPECT_GE(looked, 1u) << floor;
        panToTheEnd(true);
        tapNamed("Exit", 60);
        stepUntilTheViewRests(240);
        CameraControllerInit& view = commonArgs().cameraController();
        const float border = commonArgs().floorManager->currentFloor().floorBorders().rightBorder->position().x;
        EXPECT_NEAR(view.ViewportTopRightWorldSpacePosition().x, border, 0.02f) << floor << ": closed, the view rests "
                                                                                << "at the floor's end";
        leave();
    }
}

// 4:3, 16:9 and 21:9.
INSTANTIATE_TEST_SUITE_P(Screens, RoomEditorFloorEndsPlayTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(1680, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

class RoomEditorStripBeyondTheEndPlayTest : public RoomEditorPlayTest {};

// With the room editor's view at either end of a floor of Home or of the new house and the catalogue folded, the view
// shows a strip of the world beyond the floor's border between the editor's buttons, or the floor arrows, and the
// screen's side, which the view in play never shows. What a finger carries there and lets go comes down between the
// borders: with the editor closed and the view at that end, all of it is on the screen and a finger reaches it. A
// picture let go there over the attic's brick end lay on the floor half beyond the left edge of the view in play.
TEST_P(RoomEditorStripBeyondTheEndPlayTest, WhatIsLetGoBeyondAFloorsEndIsWhollyOnTheScreenInPlayAtThatEnd) {
    const Vector2 size = screenSize();
    const auto boxOf = [](Init& thing) { return thing.currentSortingData().ToBounds(thing.transform()).rect(); };
    // The thing nearest that side of the screen that the editor moves, a finger reaches and that is no person.
    const auto nearestTo = [&](bool right) {
        Handle<Init> nearest;
        float best = std::numeric_limits<float>::max();
        for (const Handle<Init>& object : commonArgs().resolver->initToHolder() | std::views::keys) {
            if (!object || object->wasDestroyed() || !object->sceneObject().isActiveInHierarchy() ||
                object->isCharacter() ||
                object->backing().surfaceCutoutsBehavior() == SurfaceCutoutsBehavior::ItemsLikeCharacter ||
                !object->IsSnappedToSurface()) {
                continue;
            }
            const Handle<IDraggable> draggable = object->GetProperty<IDraggable>();
            const auto where = draggable ? draggable->roomEditorEnableDragOverride() : None;
            if (!draggable || (where && !hasFlag(*where, ObjectEnableDragFlags::RoomEditor))) {
                continue;
            }
            const float x = screen(object->position2D()).x;
            const float fromTheSide = right ? size.x - x : x;
            if (fromTheSide >= 0 && fromTheSide < best && reachOf(object->getTransform().sceneObject())) {
                best = fromTheSide;
                nearest = object;
            }
        }
        return nearest;
    };
    showMap();
    for (const std::string floor :
         {"HomeGroundFloor", "HomeFirstFloor", "HomeAttic", "NewHouseGroundFloor", "NewHouseUpstairs"}) {
        visit(floor);
        step(60);
        // Each end over the front of the floor, and in the attic the rainbow picture from its wall, let go higher up,
        // below the editor's buttons, where the floor's back meets the brick end.
        std::vector<std::tuple<bool, float, bool>> cases{{false, 0.3f, false}, {true, 0.3f, false}};
        if (floor == "HomeAttic") {
            cases.emplace_back(false, 0.55f, true);
        }
        for (const auto& [right, up, picture] : cases) {
            SCOPED_TRACE(
                format("{}, at the {} end, {}% up the screen", floor, right ? "right" : "left", RoundToInt(up * 100)));
            tapNamed("RoomEditor", 60);
            ASSERT_TRUE(isEditorOpen());
            if (commonArgs().initParameters->roomEditorStateForThisLocation->catalogueIsExpanded()) {
                tapNamed("Fold", 60);
            }
            player.slide(right ? 1 : -1, true);
            const FloorBorders& borders = commonArgs().floorManager->currentFloor().floorBorders();
            const float leftBorder = borders.leftBorder->position().x;
            const float rightBorder = borders.rightBorder->position().x;
            const float edge = worldAt(right ? 1 : 0, 0).x;
            const float border = right ? rightBorder : leftBorder;
            EXPECT_GT(right ? edge - border : border - edge, 0.3f) << "no strip beyond the border shows";
            const Handle<Init> thing =
                picture ? spawned("home/movable/picture_rainbow", "RainbowPicture") : nearestTo(right);
            ASSERT_TRUE(thing);
            const std::string name = thing->getTransform().sceneObject().name();
            // In the strip, below the editor's buttons and the arrows.
            carry(*thing, Vector2((edge + border) / 2, worldAt(0, up).y));
            step(60);
            EXPECT_GE(boxOf(*thing).xMin(), leftBorder - 0.01f) << name;
            EXPECT_LE(boxOf(*thing).xMax(), rightBorder + 0.01f) << name;
            tapNamed("Exit", 60);
            ASSERT_FALSE(isEditorOpen());
            player.slide(right ? 1 : -1, true);
            const Rect box = boxOf(*thing);
            const float low = std::min(screen(box.min()).x, screen(box.max()).x);
            const float high = std::max(screen(box.min()).x, screen(box.max()).x);
            EXPECT_GE(low, -1) << name << " reaches " << -low << " pixels past the screen's left side";
            EXPECT_LE(high, size.x + 1) << name << " reaches " << high - size.x << " pixels past its right side";
            EXPECT_TRUE(reachOf(thing->getTransform().sceneObject())) << name;
        }
        leave();
    }
}

// 4:3, 16:9 and 21:9.
INSTANTIATE_TEST_SUITE_P(Screens, RoomEditorStripBeyondTheEndPlayTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(2560, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

class RoomEditorWallEndsPlayTest : public HomesWallThingsPlayTest {
protected:
    // The roof's slopes that are shown, each drawn over the half of its picture above the diagonal from its top
    // corner nearer the floor's middle down to its bottom corner at the floor's end.
    static std::vector<Rect> slopes() {
        std::vector<Rect> found;
        for (const engine::SpriteRenderer* slope : app().scenes().components<engine::SpriteRenderer>()) {
            const std::string& name = slope->sceneObject().name();
            if ((name == "LeftSlope" || name == "RightSlope") && slope->sceneObject().isActiveInHierarchy()) {
                found.push_back(slope->bounds().rect());
            }
        }
        return found;
    }
    // How far above a slope's diagonal a point lies, where the slope is drawn over it; 0 where it is not.
    static float hiddenBy(const Rect& slope, float middle, Vector2 point) {
        if (point.x <= slope.xMin() || point.x >= slope.xMax() || point.y >= slope.yMax()) {
            return 0.f;
        }
        const float inner = slope.center().x < middle ? slope.xMax() : slope.xMin();
        const float diagonal = slope.yMax() - std::abs(point.x - inner) / slope.width * slope.height;
        return std::max(0.f, point.y - diagonal);
    }
    // Where the current floor's chain of walls ends at the right, and where its right border stands.
    static float rightEndOfTheWalls() {
        float end = std::numeric_limits<float>::lowest();
        for (const SnappedState& state : commonArgs().currentWholeFloorRx().value()->currentlySnapped().value()) {
            const Handle<Init>& piece = state.holderData.snapperObject;
            if (const auto wall = piece ? piece->GetProperty<RoomEditorWall>() : nullptr) {
                end = std::max(end, wall->rightSideBottomTr().position().x);
            }
        }
        return end;
    }
    static float rightBorderOfTheFloor() {
        return commonArgs().floorManager->currentFloor().floorBorders().rightBorder->position().x;
    }
};

// A picture and a clock carried in the room editor to a wall at either end of every floor of Home and of the new
// house, at the very end and a little way in, low and high up, come to rest wholly between the floor's borders and
// out from behind the attic's roof slopes, which are drawn in front of the walls: with the editor closed and the view
// at that end, each is wholly on the screen and a finger reaches it. A picture hung near the attic's left end stood
// partly behind the slope there.
TEST_P(RoomEditorWallEndsPlayTest, WhatHangsOnAWallAtAFloorsEndIsWhollyBetweenItsBordersAndInReachInPlay) {
    const Vector2 size = screenSize();
    const auto boxOf = [](Init& thing) { return thing.currentSortingData().ToBounds(thing.transform()).rect(); };
    const auto openAtTheEnd = [&](bool right) {
        if (!isEditorOpen()) {
            tapNamed("RoomEditor", 60);
        }
        ASSERT_TRUE(isEditorOpen());
        if (commonArgs().initParameters->roomEditorStateForThisLocation->catalogueIsExpanded()) {
            tapNamed("Fold", 60);
        }
        player.slide(right ? 1 : -1, true);
    };
    showMap();
    int underASlope = 0;
    for (const std::string floor :
         {"HomeGroundFloor", "HomeFirstFloor", "HomeAttic", "NewHouseGroundFloor", "NewHouseUpstairs"}) {
        visit(floor);
        step(60);
        for (const bool right : {false, true}) {
            // A picture and a clock out of the living room's page, by the middle of the view at that end.
            player.slide(right ? 1 : -1, true);
            tapNamed("RoomEditor", 60);
            ASSERT_TRUE(isEditorOpen());
            tapCategory(0);
            tapNamed("LivingRoom", 120);
            const std::vector<std::pair<std::string, std::string>> things{
                {"home/picture_boat", pullOutAnother("home/picture_boat", worldAt(0.3f, 0.5f))},
                {"home/movable/wall_clock", pullOutAnother("home/movable/wall_clock", worldAt(0.42f, 0.5f))}};
            // At the very end and a little way in, low and high on the wall, below the editor's buttons.
            for (const auto& [inset, up] : {std::pair{0.3f, 0.35f}, {0.3f, 0.6f}, {2.f, 0.6f}}) {
                SCOPED_TRACE(format("{}, at the {} end, {} in and {}% up the screen", floor, right ? "right" : "left",
                                    inset, RoundToInt(up * 100)));
                ASSERT_NO_FATAL_FAILURE(openAtTheEnd(right));
                const FloorBorders& borders = commonArgs().floorManager->currentFloor().floorBorders();
                const float leftBorder = borders.leftBorder->position().x;
                const float rightBorder = borders.rightBorder->position().x;
                const float middle = (leftBorder + rightBorder) / 2;
                const Vector2 to((right ? rightBorder - inset : leftBorder + inset), worldAt(0, up).y);
                for (const auto& [address, id] : things) {
                    const Handle<Init> thing = spawned(address, id);
                    ASSERT_TRUE(thing) << address;
                    // On a narrow screen the buttons beside the thing carried before may stand over this one: the
                    // editor opened again has nothing chosen.
                    if (!reachOf(thing->getTransform().sceneObject())) {
                        tapNamed("Exit", 60);
                        ASSERT_NO_FATAL_FAILURE(openAtTheEnd(right));
                    }
                    ASSERT_NO_FATAL_FAILURE(carry(*thing, to));
                    ASSERT_TRUE(thing && !thing->wasDestroyed()) << address;
                    const Rect box = boxOf(*thing);
                    EXPECT_GE(box.xMin(), leftBorder - 0.01f) << address << " at " << box.ToString();
                    EXPECT_LE(box.xMax(), rightBorder + 0.01f) << address << " at " << box.ToString();
                    for (const Rect& slope : slopes()) {
                        underASlope += box.overlaps(slope);
                        for (const Vector2& corner : {Vector2(box.xMin(), box.yMax()), box.max()}) {
                            EXPECT_LE(hiddenBy(slope, middle, corner), 0.02f)
                                << address << " at " << box.ToString() << " behind the slope at " << slope.ToString();
                        }
                    }
                    ASSERT_NO_FATAL_FAILURE(openAtTheEnd(right));
                }
                tapNamed("Exit", 60);
                ASSERT_FALSE(isEditorOpen());
                player.slide(right ? 1 : -1, true);
                for (const auto& [address, id] : things) {
                    Init& thing = *spawned(address, id);
                    const Rect box = boxOf(thing);
                    const float low = std::min(screen(box.min()).x, screen(box.max()).x);
                    const float high = std::max(screen(box.min()).x, screen(box.max()).x);
                    EXPECT_GE(low, -1) << address << " reaches " << -low << " pixels past the screen's left side";
                    EXPECT_LE(high, size.x + 1) << address << " reaches " << high - size.x << " pixels past its right";
                    EXPECT_TRUE(reachOf(thing.getTransform().sceneObject())) << address << " at " << box.ToString();
                }
            }
            if (isEditorOpen()) {
                tapNamed("Exit", 60);
            }
        }
        leave();
    }
    // The attic's pictures and clocks, let go by its slopes, hang beside them or below them.
    EXPECT_GT(underASlope, 0);
}

// What stands at the foot of the attic's wall, its furniture, keeps its top out from under the roof's slopes, which
// are drawn in front of the wall: as the attic is first found, and let go in the room editor at the back of the floor
// at either end, the tent at the left and the standing mirror at the right. The mirror reached up over the right
// slope's beam as the attic was first found, and either let go there stood with its top over the roof.
TEST_P(RoomEditorWallEndsPlayTest, WhatStandsAtTheFootOfTheAtticsWallKeepsItsTopOutFromUnderTheRoofsSlopes) {
    const auto boxOf = [](const Init& thing) { return thing.currentSortingData().ToBounds(thing.transform()).rect(); };
    const auto middleOfTheFloor = [] {
        const FloorBorders& borders = commonArgs().floorManager->currentFloor().floorBorders();
        return (borders.leftBorder->position().x + borders.rightBorder->position().x) / 2;
    };
    // What it draws, with the view on it, at points a little apart over its box: none is drawn over a slope, beyond a
    // graze of its edge.
    const auto expectClearOfTheSlopes = [&](const Init& thing) {
        const Rect box = boxOf(thing);
        if (std::ranges::none_of(slopes(), [&](const Rect& slope) { return box.overlaps(slope); })) {
            return;
        }
        lookAt(box.center().x);
        std::vector<const engine::SpriteRenderer*> own;
        for (const engine::SpriteRenderer* renderer : app().scenes().components<engine::SpriteRenderer>()) {
            if (renderer->isActiveAndEnabled() && renderer->sprite() &&
                kit::IsParentOf(&renderer->transform(), &thing.transform())) {
                own.push_back(renderer);
            }
        }
        ASSERT_FALSE(own.empty()) << thing.name();
        int over = 0;
        Vector2 highest;
        for (float x = box.xMin(); x <= box.xMax(); x += 0.05f) {
            for (float y = box.yMin(); y <= box.yMax(); y += 0.05f) {
                const bool drawn = std::ranges::any_of(
                    own, [&](const engine::SpriteRenderer* picture) { return picture->hidesAt(Vector2(x, y)); });
                for (const Rect& slope : slopes()) {
                    if (drawn && hiddenBy(slope, middleOfTheFloor(), Vector2(x, y)) > 0.06f) {
                        ++over;
                        highest = Vector2(x, y);
                    }
                }
            }
        }
        EXPECT_EQ(over, 0) << thing.name() << " at " << format("{}", thing.position2D())
                           << " is drawn over a slope, at " << format("{}", highest) << " among others";
    };
    showMap();
    visit("HomeAttic");
    step(60);
    ASSERT_EQ(slopes().size(), 2u);
    std::vector<Handle<Init>> furniture;
    for (const Handle<Init>& thing : commonArgs().resolver->initToHolder() | std::views::keys) {
        const SurfaceCutoutsBehavior behavior =
            thing ? thing->backing().surfaceCutoutsBehavior() : SurfaceCutoutsBehavior::RegularItem;
        if (thing && !thing->wasDestroyed() && thing->IsSnappedToSurface() &&
            (behavior == SurfaceCutoutsBehavior::ItemsLikeBigFurniture ||
             behavior == SurfaceCutoutsBehavior::ItemsLikeSmallAppliences)) {
            furniture.push_back(thing);
        }
    }
    EXPECT_GT(furniture.size(), 5u);
    for (const Handle<Init>& thing : furniture) {
        if (thing) {
            expectClearOfTheSlopes(*thing);
        }
    }
    for (const auto& [right, id] : {std::pair{false, "Tent"}, std::pair{true, "StandingMirror"}}) {
        SCOPED_TRACE(id);
        player.slide(right ? 1 : -1, true);
        tapNamed("RoomEditor", 60);
        ASSERT_TRUE(isEditorOpen());
        if (commonArgs().initParameters->roomEditorStateForThisLocation->catalogueIsExpanded()) {
            tapNamed("Fold", 60);
        }
        Init& piece = thing(id);
        const Handle<ISurface> floor = piece.IsSnappedToSurface();
        ASSERT_TRUE(floor);
        const FloorBorders& borders = commonArgs().floorManager->currentFloor().floorBorders();
        const float end = right ? borders.rightBorder->position().x - 0.4f : borders.leftBorder->position().x + 0.4f;
        ASSERT_NO_FATAL_FAILURE(carry(piece, Vector2(end, floor->cachedCollider().bounds().max().y - 0.05f)));
        ASSERT_TRUE(piece.IsSnappedToSurface());
        tapNamed("Exit", 60);
        ASSERT_FALSE(isEditorOpen());
        expectClearOfTheSlopes(piece);
    }
}

// The new house's upper floor is closed at its ends by brick walls, as Home's floors are: its right room's wall widened
// takes the brick wall at the right end and the floor's right border, where the view rests in play, along with the
// walls' end. With the editor closed and the view at that end, the walls' end is on the screen, and a clock carried
// to the room's end, low and high on its wall, hangs wholly left of the border, wholly on the screen and where a finger
// reaches it, and so again after a restart. The widened wall ran on past the border, which stayed where it was, over
// the brick wall and out of sight for good in play.

TEST_P(RoomEditorWallEndsPlayTest, AWallWidenedTakesTheFloorsEndAndBorderWithItAndStaysInSight) {
    const Vector2 size = screenSize();
    const auto boxOf = [](Init& thing) { return thing.currentSortingData().ToBounds(thing.transform()).rect(); };
    const auto chainEnd = rightEndOfTheWalls;
    const auto border = rightBorderOfTheFloor;
    const auto brickWall = []() -> Option<Rect> {
        const engine::SceneObject* piece =
            commonArgs().floorManager->currentFloor().backing().sceneObject().find("Backdrop/Shell/RightWall");
        const auto* picture = piece ? piece->component<engine::SpriteRenderer>() : nullptr;
        if (!picture) {
            return None;
        }
        return Some(picture->bounds().rect());
    };
    showMap();
    visit("NewHouseUpstairs");
    step(60);
    const float endBefore = chainEnd();
    const float borderBefore = border();
    const Option<Rect> brickBefore = brickWall();
    ASSERT_TRUE(brickBefore);
    ASSERT_NO_FATAL_FAILURE(editTheWalls());
    const Handle<Init> rightRoom = spawned("new_house/wall", "upstairs-right-room");
    ASSERT_TRUE(rightRoom);
    holdAndMove(panelButton(*rightRoom, "Width"), Vector2(4.f * pixelsPerUnit(), 0));
    step(60);
    tapNamed("Exit", 60);
    step(30);
    const float widenedBy = chainEnd() - endBefore;
    ASSERT_GT(widenedBy, 1) << "the wall was not widened";
    const auto followsTheWalls = [&] {
        EXPECT_NEAR(border() - borderBefore, widenedBy, 0.05f) << "the border stays at " << border();
        const Option<Rect> brick = brickWall();
        ASSERT_TRUE(brick);
        EXPECT_NEAR(brick->xMin() - brickBefore->xMin(), widenedBy, 0.05f) << brick->ToString();
        player.slide(1, true);
        EXPECT_LE(screen(Vector2(chainEnd(), 0)).x, size.x + 1) << "the walls' end is off the screen";
    };
    ASSERT_NO_FATAL_FAILURE(followsTheWalls());
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapCategory(0);
    tapNamed("LivingRoom", 120);
    const std::string id = pullOutAnother("home/movable/wall_clock", worldAt(0.3f, 0.5f));
    ASSERT_FALSE(id.empty());
    const auto inReach = [&] {
        Init& clock = *spawned("home/movable/wall_clock", id);
        const Rect box = boxOf(clock);
        EXPECT_LE(box.xMax(), border() + 0.01f) << box.ToString();
        EXPECT_LE(std::max(screen(box.min()).x, screen(box.max()).x), size.x + 1) << box.ToString();
        EXPECT_TRUE(reachOf(clock.getTransform().sceneObject())) << box.ToString();
    };
    for (const float up : {0.3f, 0.5f}) {
        SCOPED_TRACE(format("{}% up the screen", RoundToInt(up * 100)));
        if (!isEditorOpen()) {
            tapNamed("RoomEditor", 60);
        }
        if (commonArgs().initParameters->roomEditorStateForThisLocation->catalogueIsExpanded()) {
            tapNamed("Fold", 60);
        }
        player.slide(1, true);
        Init& clock = *spawned("home/movable/wall_clock", id);
        const float roomsEnd = rightRoom->GetProperty<RoomEditorWall>()->rightSideBottomTr().position().x;
        ASSERT_NO_FATAL_FAILURE(carry(clock, Vector2(roomsEnd - 0.2f, worldAt(0, up).y)));
        ASSERT_TRUE(wallOf(clock));
        tapNamed("Exit", 60);
        ASSERT_FALSE(isEditorOpen());
        player.slide(1, true);
        ASSERT_NO_FATAL_FAILURE(inReach());
    }
    leave();
    restart();
    showMap();
    visit("NewHouseUpstairs");
    step(60);
    SCOPED_TRACE("after a restart");
    ASSERT_NO_FATAL_FAILURE(followsTheWalls());
    ASSERT_NO_FATAL_FAILURE(inReach());
}

// A save of before the new house's floors were closed by their brick walls, in which a child had widened the upper
// floor's right room: its walls reach past where the floor's right limit was saved, and it says nothing of where they
// ended then. Loaded, the brick wall goes to the walls' end and the floor's border with it, as far past the end as on
// a floor never edited, so that with the view at that end the walls' end and the brick wall are on the screen and the
// view goes no farther; the border stayed where the save had it, and the widened room ran on under the brick wall and
// out of the view's reach. A save of a later game, whose limit had followed the walls already, loads with the border
// at the same place, and so does the next launch of either.
TEST_P(RoomEditorWallEndsPlayTest, AnOlderSaveOfAWidenedWallLoadsWithTheBorderAtTheWallsEnd) {
    constexpr float WIDER = 4;
    const Vector2 size = screenSize();
    const auto chainEnd = rightEndOfTheWalls;
    const auto border = rightBorderOfTheFloor;
    const auto brickWall = [] {
        const engine::SceneObject* piece =
            commonArgs().floorManager->currentFloor().backing().sceneObject().find("Backdrop/Shell/RightWall");
        return piece->requireComponent<engine::SpriteRenderer>().bounds().rect();
    };
    const auto viewsRightEdge = [] { return commonArgs().cameraController().ViewportTopRightWorldSpacePosition().x; };
    showMap();
    visit("NewHouseUpstairs");
    step(60);
    const float endAsBuilt = chainEnd();
    const float pastTheEnd = border() - endAsBuilt;
    const float brickAsBuilt = brickWall().xMin() - endAsBuilt;
    leave();
    const std::string asSaved = *engine::dataFolder().read("Save_new_house.dat");

    for (const bool limitFollowed : {false, true}) {
        SCOPED_TRACE(limitFollowed ? "a save whose limit followed the walls" : "a save whose limit stayed");
        // The room a little wider, and the floor's record as a game of before wrote it.
        Json save = Json::parse(asSaved);
        int changed = 0;
        for (Json& record : save["saveDatas"].elements()) {
            const Json* at = record.at("loc").find("id");
            const std::string id = at && at->isString() ? at->asString() : "";
            Json* properties = record.find("prs");
            Json::Array none;
            for (Json& property : properties ? properties->elements() : none) {
                if (id == "new_house/wall%upstairs-right-room" && property.at("t").asInt() == 30) {
                    property["w"] = Json(property.at("w").asFloat() + WIDER);
                    ++changed;
                } else if (id == "NewHouseUpstairsWalls" && property.at("t").asInt() == 32) {
                    property.erase("ce");
                    if (limitFollowed) {
                        property["crx"] = Json(property.at("crx").asFloat() + WIDER);
                    }
                    ++changed;
                }
            }
        }
        ASSERT_EQ(changed, 2);
        engine::dataFolder().write("Save_new_house.dat", save.write());
        for (const bool again : {false, true}) {
            SCOPED_TRACE(again ? "the next launch" : "the save as found");
            restart();
            showMap();
            visit("NewHouseUpstairs");
            step(60);
            ASSERT_NEAR(chainEnd() - endAsBuilt, WIDER, 0.05f) << "the room is not as wide as saved";
            EXPECT_NEAR(border() - chainEnd(), pastTheEnd, 0.02f) << "the border is at " << border();
            EXPECT_NEAR(brickWall().xMin() - chainEnd(), brickAsBuilt, 0.02f) << brickWall().ToString();
            player.slide(1, true);
            EXPECT_NEAR(viewsRightEdge(), border(), 0.02f) << "the view does not rest at the border";
            EXPECT_LE(screen(Vector2(chainEnd(), 0)).x, size.x + 1) << "the walls' end is off the screen";
            EXPECT_LE(screen(Vector2(brickWall().xMin(), 0)).x, size.x - 1) << "the brick wall is off the screen";
            leave();
        }
    }
}

// 4:3, 16:9 and 21:9.
INSTANTIATE_TEST_SUITE_P(Screens, RoomEditorWallEndsPlayTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(2560, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

class DrawerButtonCornerPlayTest : public RoomEditorPlayTest {};

// With the view at the left end of every floor of Home and of the new house, where it goes no further, the drawer's
// button stands at the bottom left of the screen over the floor's front. A sugar bowl let go there, in play and in the
// room editor, whose view pans on past the floor's end, at the button's middle, lower and at the screen's bottom, comes
// to rest where a finger takes it with the editor closed and the view at that end, rather than the button, with at
// least half of it on the screen beside the button: let go in the editor at the screen's bottom there, it came down on
// the storey's own ground in front of the floor, wholly under the button but for a sliver at the screen's bottom.
TEST_P(DrawerButtonCornerPlayTest, ASmallThingLetGoWhereTheDrawersButtonStandsIsInReachInPlay) {
    const auto drawerButton = [] {
        const Handle<UIButton>& drawer = commonArgs().uiManager->characterSelection().button();
        return screenRectOf(drawer->sceneObject().requireComponent<UiRect>());
    };
    const auto foldAndGoToTheEnd = [&] {
        if (commonArgs().initParameters->roomEditorStateForThisLocation->catalogueIsExpanded()) {
            tapNamed("Fold", 60);
        }
        player.slide(-1, true);
    };
    showMap();
    for (const std::string floor :
         {"HomeGroundFloor", "HomeFirstFloor", "HomeAttic", "NewHouseGroundFloor", "NewHouseUpstairs"}) {
        visit(floor);
        step(60);
        player.slide(-1, true);
        ASSERT_TRUE(player.reach("DrawerButton")) << floor;
        const Rect button = drawerButton();
        const Vector2 middle = worldAt(button.center().x / screenSize().x, button.center().y / screenSize().y);
        const Vector2 bottom = worldAt(button.center().x / screenSize().x, 0.02f);
        // In the editor first: in play Mia, at the first floor's end, takes the bowl into her hand and is chosen, and
        // the emotions menu then shows over the floor's corner.
        for (const bool inTheEditor : {true, false}) {
            tapNamed("RoomEditor", 60);
            ASSERT_TRUE(isEditorOpen());
            tapCategory(0);
            tapNamed("Kitchen", 60);
            const std::string id = pullOutAnother("cafe/sugar_bowl", worldAt(0.4f, 0.3f));
            ASSERT_FALSE(id.empty()) << floor;
            const Handle<Init> bowl = spawned("cafe/sugar_bowl", id);
            if (inTheEditor) {
                foldAndGoToTheEnd();
            } else {
                tapNamed("Exit", 60);
                player.slide(-1, true);
            }
            for (const Vector2& to : {middle, Vector2(middle.x, (middle.y + bottom.y) / 2), bottom}) {
                SCOPED_TRACE(
                    format("{}, {}, let go at {}, {}", floor, inTheEditor ? "in the editor" : "in play", to.x, to.y));
                ASSERT_NO_FATAL_FAILURE(carry(*bowl, to));
                ASSERT_TRUE(bowl && !bowl->wasDestroyed());
                if (inTheEditor) {
                    tapNamed("Exit", 60);
                    ASSERT_FALSE(isEditorOpen());
                    player.slide(-1, true);
                }
                // Mia takes what is let go by her hand.
                const bool inAHand = std::ranges::any_of(
                    commonArgs().resolver->initToHolder() | std::views::keys, [&](const Handle<Init>& object) {
                        return object && object->isCharacter() &&
                               kit::IsParentOf(&object->transform(), &bowl->transform());
                    });
                const Rect box = bowl->currentSortingData().ToBounds(bowl->transform()).rect();
                EXPECT_TRUE(inAHand || reachOf(bowl->getTransform().sceneObject()))
                    << "the bowl lies at " << box.ToString() << ", where a finger finds the drawer's button at "
                    << button.ToString() << " on the screen";
                // At least half of it shows on the screen beside the button, not a sliver under it.
                const Vector2 a = screen(box.min());
                const Vector2 b = screen(box.max());
                const Rect seen = Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
                const auto overlap = [](const Rect& one, const Rect& other) {
                    const Vector2 from = glm::max(one.min(), other.min());
                    const Vector2 until = glm::min(one.max(), other.max());
                    return std::max(0.f, until.x - from.x) * std::max(0.f, until.y - from.y);
                };
                const float shown =
                    overlap(seen, Rect{0, 0, screenSize().x, screenSize().y}) - overlap(seen, drawerButton());
                EXPECT_TRUE(inAHand || shown >= 0.5f * seen.width * seen.height)
                    << "the bowl at " << box.ToString() << " shows " << shown << " of " << seen.width * seen.height
                    << " square pixels beside the drawer's button";
                if (inTheEditor) {
                    tapNamed("RoomEditor", 60);
                    ASSERT_TRUE(isEditorOpen());
                    foldAndGoToTheEnd();
                }
            }
            if (isEditorOpen()) {
                tapNamed("Exit", 60);
            }
        }
        leave();
    }
}

// A wardrobe carried in the room editor to the right end of Home's first floor, where its top stands as high as
// the floor arrows do in play with the view at that end, and a sugar bowl let go on its top under each arrow: with the
// editor closed and the view at that end, the bowl lies where a finger finds it, with at least half of it on the screen
// beside the arrows. The editor counted only the drawer's button, and the bowl lay under an arrow, where a finger found
// the arrow.
TEST_P(DrawerButtonCornerPlayTest, ASmallThingLetGoInTheEditorOnAWardrobeUnderAFloorArrowIsInReachInPlay) {
    const auto arrows = [] {
        std::vector<std::pair<std::string, Rect>> found;
        for (const Handle<engine::UiRect>& button : commonArgs().uiManager->shownButtons()) {
            const std::string& name = button->sceneObject().name();
            if (name == "FloorUp" || name == "FloorDown") {
                found.emplace_back(name, screenRectOf(*button));
            }
        }
        return found;
    };
    const auto overlap = [](const Rect& one, const Rect& other) {
        const Vector2 from = glm::max(one.min(), other.min());
        const Vector2 until = glm::min(one.max(), other.max());
        return std::max(0.f, until.x - from.x) * std::max(0.f, until.y - from.y);
    };
    const auto openAtTheRightEnd = [&] {
        if (!isEditorOpen()) {
            tapNamed("RoomEditor", 60);
        }
        ASSERT_TRUE(isEditorOpen());
        if (commonArgs().initParameters->roomEditorStateForThisLocation->catalogueIsExpanded()) {
            tapNamed("Fold", 60);
        }
        player.slide(1, true);
    };
    showMap();
    visit("HomeFirstFloor");
    step(60);
    player.slide(1, true);
    const auto inPlay = arrows();
    ASSERT_EQ(inPlay.size(), 2u);
    const float border = commonArgs().floorManager->currentFloor().floorBorders().rightBorder->position().x;
    // A new one out of the bedroom's page, at this end.
    ASSERT_NO_FATAL_FAILURE(openAtTheRightEnd());
    tapCategory(0);
    tapNamed("Bedroom", 60);
    const std::string wardrobeId = pullOutAnother("bedroom/wardrobe", worldAt(0.45f, 0.3f));
    ASSERT_FALSE(wardrobeId.empty());
    const Handle<Init> wardrobe = spawned("bedroom/wardrobe", wardrobeId);
    ASSERT_NO_FATAL_FAILURE(openAtTheRightEnd());
    const auto boxOf = [](const Init& thing) { return thing.currentSortingData().ToBounds(thing.transform()).rect(); };
    const Rect before = boxOf(*wardrobe);
    ASSERT_NO_FATAL_FAILURE(carry(*wardrobe, Vector2(border - before.width / 2 - 0.4f, wardrobe->position2D().y)));
    const Rect standing = boxOf(*wardrobe);
    for (const auto& [name, arrow] : inPlay) {
        SCOPED_TRACE(name);
        if (isEditorOpen()) {
            tapNamed("Exit", 60);
        }
        player.slide(1, true);
        // Where the arrow stands in play, in the world; the wardrobe's top reaches it.
        const Vector2 under = worldAt(arrow.center().x / screenSize().x, arrow.center().y / screenSize().y);
        ASSERT_NO_FATAL_FAILURE(openAtTheRightEnd());
        tapCategory(0);
        tapNamed("Kitchen", 60);
        const std::string id = pullOutAnother("cafe/sugar_bowl", worldAt(0.4f, 0.3f));
        ASSERT_FALSE(id.empty());
        const Handle<Init> bowl = spawned("cafe/sugar_bowl", id);
        ASSERT_NO_FATAL_FAILURE(openAtTheRightEnd());
        ASSERT_NO_FATAL_FAILURE(carry(*bowl, Vector2(under.x, standing.yMax() + 0.3f)));
        ASSERT_TRUE(bowl && !bowl->wasDestroyed());
        tapNamed("Exit", 60);
        ASSERT_FALSE(isEditorOpen());
        player.slide(1, true);
        const Rect box = boxOf(*bowl);
        EXPECT_TRUE(reachOf(bowl->getTransform().sceneObject()))
            << "the bowl lies at " << box.ToString() << ", where a finger finds an arrow";
        const Vector2 a = screen(box.min());
        const Vector2 b = screen(box.max());
        const Rect seen = Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
        float shown = overlap(seen, Rect{0, 0, screenSize().x, screenSize().y});
        for (const auto& [other, place] : arrows()) {
            shown -= overlap(seen, place);
        }
        EXPECT_GE(shown, 0.5f * seen.width * seen.height)
            << "the bowl at " << box.ToString() << " shows " << shown << " of " << seen.width * seen.height
            << " square pixels beside the arrows, on the wardrobe at " << boxOf(*wardrobe).ToString();
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) /
                        format("bowl_on_the_wardrobe_{}_{}x{}.png", name, GetParam().x, GetParam().y));
        }
    }
}

// 4:3, 16:9 and 21:9.
INSTANTIATE_TEST_SUITE_P(Screens, DrawerButtonCornerPlayTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(2560, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

class HudPartsPlayTest : public HomesWallThingsPlayTest {};

// With the view at the left end of Home's ground floor, where it goes no further, the gift bar stands at the top of
// the screen over the kitchen's wall. A clock hung in the room editor, which hides the bar, where the bar's middle
// stands in play, hangs where a finger takes it with the editor closed and the view at that end, with at least half
// of it on the screen beside the bar: it hung wholly under the bar, where a finger found the bar. On a wider screen
// the bar stands in the screen's middle third, where the view brings out what lies under it by panning.
TEST_P(HudPartsPlayTest, AClockHungInTheEditorWhereTheGiftBarStandsIsInReachInPlay) {
    const auto giftBar = [] {
        for (const Handle<UiRect>& part : commonArgs().uiManager->shownParts()) {
            if (part->sceneObject().name() == "GiftBar") {
                return Some(screenRectOf(*part));
            }
        }
        return Option<Rect>(None);
    };
    const auto overlap = [](const Rect& one, const Rect& other) {
        const Vector2 from = glm::max(one.min(), other.min());
        const Vector2 until = glm::min(one.max(), other.max());
        return std::max(0.f, until.x - from.x) * std::max(0.f, until.y - from.y);
    };
    showMap();
    visit("HomeGroundFloor");
    step(60);
    player.slide(-1, true);
    const Option<Rect> bar = giftBar();
    ASSERT_TRUE(bar);
    ASSERT_LT(bar->center().x, screenSize().x * HUD_SIDE_SHARE) << "the bar stands in the screen's middle";
    const Vector2 under = worldAt(bar->center().x / screenSize().x, bar->center().y / screenSize().y);
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    ASSERT_FALSE(giftBar()) << "the editor shows the gift bar";
    tapCategory(0);
    tapNamed("LivingRoom", 120);
    const std::string id = pullOutAnother("home/movable/wall_clock", worldAt(0.5f, 0.5f));
    ASSERT_FALSE(id.empty());
    Init& clock = *spawned("home/movable/wall_clock", id);
    if (commonArgs().initParameters->roomEditorStateForThisLocation->catalogueIsExpanded()) {
        tapNamed("Fold", 60);
    }
    player.slide(-1, true);
    ASSERT_NO_FATAL_FAILURE(carry(clock, under));
    ASSERT_TRUE(wallOf(clock)) << "the clock does not hang on a wall";
    tapNamed("Exit", 60);
    ASSERT_FALSE(isEditorOpen());
    player.slide(-1, true);
    const Rect box = clock.currentSortingData().ToBounds(clock.transform()).rect();
    EXPECT_TRUE(reachOf(clock.getTransform().sceneObject()))
        << "the clock hangs at " << box.ToString() << ", where a finger finds the gift bar at " << bar->ToString();
    const Vector2 a = screen(box.min());
    const Vector2 b = screen(box.max());
    const Rect seen = Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
    const float shown = overlap(seen, Rect{0, 0, screenSize().x, screenSize().y}) - overlap(seen, *giftBar());
    EXPECT_GE(shown, 0.5f * seen.width * seen.height)
        << "the clock at " << box.ToString() << " shows " << shown << " of " << seen.width * seen.height
        << " square pixels beside the gift bar at " << bar->ToString();
    if (const char* folder = std::getenv("DV_PICTURES")) {
        player.shot(std::filesystem::path(folder) /
                    format("clock_by_the_gift_bar_{}x{}.png", GetParam().x, GetParam().y));
    }
    leave();
}

// 4:3 and 16:9, at 720 and 1080 lines.
INSTANTIATE_TEST_SUITE_P(Screens, HudPartsPlayTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(1920, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

// The walls' edit panels on every floor of Home and of the new house, with the view panned from the floor's left end to
// its right one: every panel that shows lies wholly on the screen, clear of the HUD's buttons and parts, of the
// editor's buttons and catalogue and of the other panels, and over its own wall; and each wall's panel shows somewhere
// along the floor, the walls at its ends too, where the view cannot bring them to the middle.
TEST_P(RoomEditorPlayTest, EveryWallsPanelShowsWhollyOnTheScreenClearOfTheButtonsSomewhereAlongEachFloor) {
    const Vector2 size = screenSize();
    const auto cameraX = [] { return commonArgs().cameraController().transform().position().x; };
    const auto wallsOfTheFloor = [] {
        std::vector<Handle<RoomEditorWall>> walls;
        const Handle<RoomEditorWholeFloor> floor = commonArgs().currentWholeFloorRx().value();
        for (const SnappedState& state : floor ? floor->currentlySnapped().value() : SnappedList()) {
            if (const auto& object = state.holderData.snapperObject) {
                if (const auto wall = object->GetProperty<RoomEditorWall>()) {
                    walls.push_back(wall);
                }
            }
        }
        return walls;
    };
    // What the HUD and the editor show, found by their own names.
    const auto inTheWay = [] {
        std::vector<std::pair<std::string, Rect>> parts;
        const auto add = [&parts](const engine::SceneObject& part) {
            if (part.isActiveInHierarchy()) {
                if (const auto rect = part.component<UiRect>()) {
                    parts.emplace_back(part.name(), screenRectOf(*rect));
                }
            }
        };
        for (const auto& list : {commonArgs().uiManager->shownButtons(), commonArgs().uiManager->shownParts()}) {
            for (const Handle<UiRect>& rect : list) {
                add(rect->sceneObject());
            }
        }
        for (const RoomEditorUI* screen : engine::app().scenes().components<RoomEditorUI>()) {
            for (const std::string_view name : {"TopLeft/Exit", "TopLeft/Presets", "TopLeft/Packs", "Catalogue"}) {
                if (const engine::SceneObject* part = screen->sceneObject().find(name)) {
                    add(*part);
                }
            }
        }
        return parts;
    };
    showMap();
    for (const std::string floor :
         {"HomeGroundFloor", "HomeFirstFloor", "HomeAttic", "NewHouseGroundFloor", "NewHouseUpstairs"}) {
        ASSERT_NO_FATAL_FAILURE(openTheEditorOn(floor));
        const auto& editor = *commonArgs().initParameters->roomEditorStateForThisLocation;
        if (!editor.wallEditMode().value()) {
            tapCategory(3);
            tapNamed("Walls", 60);
        }
        ASSERT_TRUE(editor.wallEditMode().value()) << floor;
        // Where the view comes to rest at the floor's ends.
        CameraControllerInit& view = commonArgs().cameraController();
        const float viewWidth =
            view.ViewportTopRightWorldSpacePosition().x - view.ViewportBottomLeftWorldSpacePosition().x;
        const FloorBorders& borders = commonArgs().floorManager->currentFloor().floorBorders();
        const float leftEnd = borders.leftBorder->position().x + viewWidth / 2;
        const float rightEnd = borders.rightBorder->position().x - viewWidth / 2;
        const float top = size.y - 10;
        const std::vector<Handle<RoomEditorWall>> walls = wallsOfTheFloor();
        ASSERT_FALSE(walls.empty()) << floor;
        const auto anyPanelShows = [&walls] {
            return std::ranges::any_of(walls, [](const Handle<RoomEditorWall>& wall) {
                const auto canvas = wall->uiFuture().value();
                return canvas && *canvas && (*canvas)->sceneObject().isActiveInHierarchy();
            });
        };
        // What the HUD and the editor show, and where the panels that show are, which come to rest with the view.
        const auto shownPanels = [&walls, &inTheWay] {
            std::vector<Rect> shown = ToVector(inTheWay(), [](const auto& part) { return part.second; });
            for (const Handle<RoomEditorWall>& wall : walls) {
                const auto canvas = wall->uiFuture().value();
                if (canvas && *canvas && (*canvas)->sceneObject().isActiveInHierarchy()) {
                    shown.push_back(screenRectOf(*(*canvas)->sceneObject().component<UiRect>()));
                }
            }
            return shown;
        };
        // While walls are edited the view reaches far past the walls, where no panel shows. There two pans' way goes
        // in one drag, which brings the view to the same places as two would, and the view stands still as the finger
        // lifts: only where it shows panels does it wait for them.
        constexpr int PANS_AT_ONCE = 2;
        const float leftPanWay = 0.2f * viewWidth;
        for (int pan = 0; pan < 40 && cameraX() > leftEnd + 1e-3f;) {
            if (pan + PANS_AT_ONCE <= 40 && cameraX() - PANS_AT_ONCE * leftPanWay > leftEnd + leftPanWay) {
                panAlong(Vector2(0.3f * size.x, top), Vector2(0.7f * size.x, top));
                pan += PANS_AT_ONCE;
            } else {
                panAlong(Vector2(0.4f * size.x, top), Vector2(0.6f * size.x, top));
                ++pan;
            }
        }
        stepUntilTheViewRests(30, shownPanels);
        float wallsFrom = std::numeric_limits<float>::max();
        for (const Handle<RoomEditorWall>& wall : walls) {
            wallsFrom = std::min(wallsFrom, wall->leftSideTopTr().position().x);
        }
        const float rightPanWay = 0.15f * viewWidth;
        std::set<const RoomEditorWall*> shown;
        // Every panel that shows at this view lies wholly on the screen, clear of what the HUD and the editor show
        // and of the other panels, and over its own wall.
        const auto expectPanelsInPlace = [&](const std::string& at) {
            const auto parts = inTheWay();
            std::vector<Rect> panels;
            for (const Handle<RoomEditorWall>& wall : walls) {
                const auto canvas = wall->uiFuture().value();
                ASSERT_TRUE(canvas && *canvas) << floor;
                if (!(*canvas)->sceneObject().isActiveInHierarchy()) {
                    continue;
                }
                shown.insert(wall.get());
                const Rect panel = screenRectOf(*(*canvas)->sceneObject().component<UiRect>());
                const std::string where = format("{} at {}, {}", floor, panel.ToString(), at);
                EXPECT_GE(panel.xMin(), 0) << where;
                EXPECT_GE(panel.yMin(), 0) << where;
                EXPECT_LE(panel.xMax(), size.x) << where;
                EXPECT_LE(panel.yMax(), size.y) << where;
                for (const auto& [name, part] : parts) {
                    EXPECT_FALSE(panel.overlaps(part)) << where << " lies on " << name;
                }
                for (const Rect& other : panels) {
                    EXPECT_FALSE(panel.overlaps(other)) << where << " lies on another panel";
                }
                panels.push_back(panel);
                // Its buttons lie within it, and it lies over its wall.
                for (const UiRect* button : (*canvas)->sceneObject().componentsInChildren<UiRect>()) {
                    if (button->sceneObject().component<kit::UIButton>()) {
                        const Rect place = screenRectOf(*button);
                        EXPECT_TRUE(place.xMin() >= panel.xMin() && place.xMax() <= panel.xMax() &&
                                    place.yMin() >= panel.yMin() && place.yMax() <= panel.yMax())
                            << where << ": " << button->sceneObject().name();
                    }
                }
                const Camera& camera = commonArgs().cameraController().MainCamera();
                const float wallLeft = camera.worldToScreen(wall->leftSideTopTr().position()).x;
                const float wallRight = camera.worldToScreen(wall->rightSideTopTr().position()).x;
                // A wall that what stands at a side covers, as the catalogue's edge covers the thin wall at the end
                // of a floor, has its panel against that instead. What shows of it between that and the screen's
                // edge beyond, no panel can stand over.
                const float from = std::max(wallLeft, 0.f);
                const float to = std::min(wallRight, size.x);
                const bool toTheRight = from >= panel.xMax();
                const bool covered = std::ranges::any_of(parts,
                                                         [&](const auto& part) {
                                                             const bool atTheLeft = part.second.center().x < size.x / 2;
                                                             return (atTheLeft || part.second.xMin() <= from) &&
                                                                    (!atTheLeft || part.second.xMax() >= to);
                                                         }) &&
                                     std::ranges::any_of(parts, [&](const auto& part) {
                                         return toTheRight ? std::abs(part.second.xMin() - panel.xMax()) < 40
                                                           : std::abs(panel.xMin() - part.second.xMax()) < 40;
                                     });
                EXPECT_TRUE(std::min(panel.xMax(), wallRight) - std::max(panel.xMin(), wallLeft) > 0 || covered)
                    << where << " lies away from its wall at " << from << ".." << to;
            }
        };
        bool atTheRightEnd = false;
        float before = cameraX();
        bool waited = true;
        for (int pan = 0; pan < 80 && !atTheRightEnd; ++pan) {
            // Two pans on, the view would still end a view's width short of the first wall.
            const bool farFromTheWalls = pan + PANS_AT_ONCE <= 80 && cameraX() < rightEnd - 1e-3f &&
                                         cameraX() + viewWidth / 2 + PANS_AT_ONCE * rightPanWay < wallsFrom - viewWidth;
            if (farFromTheWalls) {
                ASSERT_FALSE(anyPanelShows()) << floor << " at " << cameraX();
                before = cameraX();
                panAlong(Vector2(0.65f * size.x, top), Vector2(0.35f * size.x, top));
                pan += PANS_AT_ONCE - 1;
                waited = false;
                continue;
            }
            if (!waited) {
                stepUntilTheViewRests(30, shownPanels);
                waited = true;
            }
            atTheRightEnd = cameraX() >= rightEnd - 1e-3f || (pan > 0 && std::abs(cameraX() - before) < 1e-4f);
            before = cameraX();
            expectPanelsInPlace(format("pan {}", pan));
            panAlong(Vector2(0.6f * size.x, top), Vector2(0.45f * size.x, top));
            stepUntilTheViewRests(30, shownPanels);
        }
        // Where the edge of a thin wall, between rooms or at the floor's end, stands beside what covers a side of the
        // screen, within the gap that the panels keep from that, the wall shows only as a sliver there, and its panel
        // still stands over it. The view goes to each such place of each, from the right end of the floor leftwards.
        const float gap = PANEL_GAP * size.y / 720;
        float leftEdge = 0;
        float rightEdge = size.x;
        for (const auto& [name, part] : inTheWay()) {
            if (part.center().x < size.x * HUD_SIDE_SHARE) {
                leftEdge = std::max(leftEdge, part.xMax());
            } else if (part.center().x > size.x * (1 - HUD_SIDE_SHARE)) {
                rightEdge = std::min(rightEdge, part.xMin());
            }
        }
        const Camera& camera = commonArgs().cameraController().MainCamera();
        const auto edgeOf = [&camera](const RoomEditorWall& wall, bool left) {
            return camera.worldToScreen((left ? wall.leftSideTopTr() : wall.rightSideTopTr()).position()).x;
        };
        std::vector<Handle<RoomEditorWall>> thin;
        std::ranges::copy_if(walls, std::back_inserter(thin), [&](const Handle<RoomEditorWall>& wall) {
            return edgeOf(*wall, false) - edgeOf(*wall, true) < 4 * gap;
        });
        std::ranges::sort(thin, std::greater(), [](const auto& wall) { return wall->leftSideTopTr().position().x; });
        for (const Handle<RoomEditorWall>& wall : thin) {
            for (const bool besideTheRight : {true, false}) {
                const float goal = besideTheRight ? rightEdge - gap / 2 : leftEdge + gap / 2;
                for (int drag = 0; drag < 3 && std::abs(goal - edgeOf(*wall, besideTheRight)) > 0.5f; ++drag) {
                    const float by = std::clamp(goal - edgeOf(*wall, besideTheRight), -0.7f * size.x, 0.7f * size.x);
                    const float from = by > 0 ? 0.15f * size.x : 0.85f * size.x;
                    panAlong(Vector2(from, top), Vector2(from + by, top));
                }
                stepUntilTheViewRests(30, shownPanels);
                // Where the view's way ends first, it does not come there.
                if (std::abs(goal - edgeOf(*wall, besideTheRight)) <= 1) {
                    expectPanelsInPlace(format("the thin wall at {} beside the {} side", wall->owner().position2D().x,
                                               besideTheRight ? "right" : "left"));
                }
            }
        }
        for (const Handle<RoomEditorWall>& wall : walls) {
            EXPECT_TRUE(shown.contains(wall.get()))
                << floor << ": the panel of the wall at " << wall->owner().position2D().x << " never shows";
        }
        tapNamed("Exit", 60);
        leave();
    }
}

// A pot held by one finger while another opens the editor is offered to the trash can at once, and the buttons at the
// top left make way for the can as they do for what is picked up in the open editor, instead of standing over it; let
// go, the pot takes the can away and they come back.
TEST_P(RoomEditorPlayTest, WhatIsHeldAsTheEditorOpensHasTheTrashCanClearOfTheButtonsBeside) {
    showMap();
    visit("HomeGroundFloor");
    const Option<Vector2> pot = player.reach("pot");
    ASSERT_TRUE(pot);
    player.down(0, *pot);
    step(15);
    const Vector2 midway(0.4f * screenSize().x, 0.55f * screenSize().y);
    for (int frame = 1; frame <= 20; ++frame) {
        player.move(0, glm::mix(*pot, midway, frame / 20.f));
    }
    const Option<Vector2> editorButton = player.reach("RoomEditor");
    ASSERT_TRUE(editorButton);
    player.down(1, *editorButton);
    step(3);
    player.up(1);
    step(60);
    ASSERT_TRUE(isEditorOpen());
    expectWholeTrashCanInSight();
    EXPECT_FALSE(player.reach("TopLeft/Presets"));
    player.up(0);
    step(60);
    EXPECT_TRUE(player.reach("TopLeft/Presets"));
    EXPECT_TRUE(player.reach("TopLeft/Exit"));
    tapNamed("Exit", 60);
}

// 16:9, 4:3 and 21:9.
// Home's kitchen chair keeps what is put on its cushion, as the café's chairs do, where a chair with only a place to
// sit let a juice pop fall through it to the floor in front of it: pulled out from behind the table in the room
// editor, the chair takes the juice pop on its seat, in front of its back and in sight, and keeps it after a restart.
TEST_P(RoomEditorPlayTest, WhatIsPutOnHomesKitchenChairLiesOnItsCushionInSight) {
    // The seat cushion's top, above the chair's foot.
    static constexpr float CUSHION = 0.84f;
    showMap();
    visit("HomeGroundFloor");
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    tapNamed("Fold");
    bringIntoReach("chair");
    const Handle<Init> chair = spawned("kitchen/chair", "KitchenChair");
    ASSERT_TRUE(chair);
    // Out from behind the table, to the floor before the stove.
    const Vector2 to(chair->position2D().x - 4, -3.3f);
    carry(*chair, "chair", to);
    ASSERT_LT(glm::distance(chair->position2D(), to), 0.3f);
    tapNamed("Exit", 60);
    ASSERT_FALSE(isEditorOpen());
    const auto onTheCushion = [&] {
        const Init& kitchenChair = *spawned("kitchen/chair", "KitchenChair");
        const Init& pop = thing("juice_pop");
        const auto surface = pop.IsSnappedToSurface();
        ASSERT_TRUE(surface);
        EXPECT_EQ(surface->GetInit().sceneObject().name(), "Cushion");
        EXPECT_EQ(surface->GetInit().sceneObject().parent(), &kitchenChair.sceneObject());
        const Vector2 foot = kitchenChair.position2D();
        EXPECT_NEAR(pop.position2D().x, foot.x, 0.1f);
        EXPECT_NEAR(pop.position2D().y, foot.y + CUSHION, 0.05f);
        EXPECT_LT(pop.transform().position().z, kitchenChair.transform().position().z)
            << "it is drawn in front of the chair's back";
    };
    const Vector2 foot = chair->position2D();
    lookAt(foot.x);
    carry(thing("juice_pop"), "juice_pop", foot + Vector2(0, CUSHION + 0.3f));
    ASSERT_NO_FATAL_FAILURE(onTheCushion());
    if (const char* folder = std::getenv("DV_PICTURES")) {
        player.shot(std::filesystem::path(folder) / format("kitchen_chair_{}x{}.png", screenSize().x, screenSize().y));
    }
    const Vector2 left = thing("juice_pop").position2D();
    leave();

    restart();
    showMap();
    visit("HomeGroundFloor");
    ASSERT_NO_FATAL_FAILURE(onTheCushion());
    EXPECT_LT(glm::distance(thing("juice_pop").position2D(), left), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, RoomEditorPlayTest,
                         ::testing::Values(Vector2Int(1280, 720), Vector2Int(960, 720), Vector2Int(1680, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

/// The chair of the kitchen's page, pulled out of the room editor's catalogue, which folds away for the drag, and
/// carried to the screen's bottom right corner, where the catalogue stands again once it has opened by itself.
constexpr std::string_view CHAIR_CARRIED_INTO_THE_CORNER = R"(wait 90
dismiss IntroPrivacyPopup/Window/Close
until Play
tap Play
wait 70
tap HomeGroundFloor
until BackToMap
wait 60
tap RoomEditor
wait 60
down 0 Item@4
wait 3
move 0 Item@4+-40,5
wait 3
move 0 Item@4+-140,20
wait 5
move 0 55%,83%
wait 10
move 0 78%,94%
wait 5
move 0 98%,98%
wait 10
up 0
wait 120)";

/// The room editor open on Home's kitchen, at each shape of screen.
class CatalogueEdgePlayTest : public test::PlayTest, public testing::WithParamInterface<Vector2Int> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        PlayTest::configure(options);
        options.screenSize = GetParam();
    }
};

TEST_P(CatalogueEdgePlayTest, AChairLetGoInTheCornerUnderTheFoldedCatalogueLandsClearOfItOnceItOpens) {
    play(CHAIR_CARRIED_INTO_THE_CORNER);
    auto& editor = dynamic_cast<RoomEditorSceneData&>(*commonArgs().initParameters->roomEditorStateForThisLocation);
    ASSERT_TRUE(editor.catalogueIsExpanded());
    const Option<SelectedAssetInScene> selected = editor.maybeSelectedAssetInScene().value();
    ASSERT_TRUE(selected && selected->first);
    const InteractableObjectBaseInit& chair = *selected->first;
    EXPECT_NE(chair.sceneObject().name().find("chair"), std::string::npos) << chair.sceneObject().name();
    const Bounds box = chair.currentSortingData().ToBounds(chair.transform());
    const Vector2 a = screen(XY(box.min()));
    const Vector2 b = screen(XY(box.max()));
    const Rect seen = Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
    const RoomEditorUI& screenParts = editor.openedScreen()->backing();
    const Rect catalogue = screenRectOf(*screenParts.expandCollapseTweenItems()->sceneObject().component<UiRect>());
    const Rect fold = screenRectOf(*screenParts.expandCollapseButton()->sceneObject().component<UiRect>());
    // Wholly on the screen, left of the catalogue and clear of its fold button, where a press takes it.
    EXPECT_LE(seen.xMax(), catalogue.xMin()) << seen.ToString() << " " << catalogue.ToString();
    EXPECT_FALSE(seen.overlaps(fold)) << seen.ToString() << " " << fold.ToString();
    EXPECT_GE(seen.xMin(), 0) << seen.ToString();
    const Handle<IDraggable> draggable = chair.GetProperty<IDraggable>();
    ASSERT_TRUE(draggable);
    const Vector2 back = screen(XY(box.center) + Vector2(0, box.size().y / 4));
    player.down(0, back);
    step(15);
    player.move(0, back + Vector2(0, -30));
    step(10);
    EXPECT_TRUE(draggable->IsDragged()) << "a press on its back did not take it";
    player.up(0);
    stepSeconds(1);
}

INSTANTIATE_TEST_SUITE_P(Screens, CatalogueEdgePlayTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(2560, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

/// The room editor with things let go beside its catalogue, at each shape of screen.
class CatalogueFoldPlayTest : public RoomEditorPlayTest {
protected:
    static Rect onScreen(const Init& thing) {
        const Bounds box = thing.currentSortingData().ToBounds(thing.transform());
        const Vector2 a = screen(XY(box.min()));
        const Vector2 b = screen(XY(box.max()));
        return Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
    }
    static const RoomEditorUI& editorScreen() {
        return dynamic_cast<RoomEditorSceneData&>(*commonArgs().initParameters->roomEditorStateForThisLocation)
            .openedScreen()
            ->backing();
    }
    static Rect panel() {
        return screenRectOf(*editorScreen().expandCollapseTweenItems()->sceneObject().component<UiRect>());
    }
    static Rect fold() {
        return screenRectOf(*editorScreen().expandCollapseButton()->sceneObject().component<UiRect>());
    }
    /// The chosen thing's buttons that show, by name.
    static std::vector<std::pair<std::string, Rect>> buttonsShown() {
        std::vector<std::pair<std::string, Rect>> shown;
        for (RoomEditorSelectedItemButtons* group : app().scenes().components<RoomEditorSelectedItemButtons>()) {
            for (const char* part : {"Canvas/Buttons/Delete", "Canvas/Buttons/Flip", "Canvas/Colors"}) {
                engine::SceneObject* found = group->sceneObject().find(part);
                if (found && found->isActiveInHierarchy()) {
                    shown.emplace_back(part, screenRectOf(found->requireComponent<UiRect>()));
                }
            }
        }
        return shown;
    }
    /// The eyes and the mouth of everybody shown, on the screen.
    static std::vector<std::pair<std::string, Vector2>> facesShown() {
        std::vector<std::pair<std::string, Vector2>> points;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (!object->isCharacter() || !object->sceneObject().isActiveInHierarchy()) {
                continue;
            }
            for (const char* part : {"Figure/Eyes/RestLeft", "Figure/Eyes/RestRight", "Figure/Mouth"}) {
                if (engine::SceneObject* found = object->sceneObject().find(part)) {
                    points.emplace_back(object->name() + "'s " + part, screen(XY(found->transform().position())));
                }
            }
        }
        return points;
    }
};

// The chair of the kitchen's page, carried out of the catalogue, which folds away for the drag, into the screen's
// bottom right corner beside Mia: once the catalogue is open again, the chair's bin, flip button and colours stand
// clear of the catalogue and its fold button, and of her face, where a finger meant for her would flip the chair.
TEST_P(CatalogueFoldPlayTest, TheButtonsOfAChairLetGoInTheCornerBesideMiaLeaveTheFoldButtonAndHerFaceClear) {
    play(CHAIR_CARRIED_INTO_THE_CORNER);
    auto& editor = dynamic_cast<RoomEditorSceneData&>(*commonArgs().initParameters->roomEditorStateForThisLocation);
    ASSERT_TRUE(editor.catalogueIsExpanded());
    const Option<SelectedAssetInScene> selected = editor.maybeSelectedAssetInScene().value();
    ASSERT_TRUE(selected && selected->first);
    Init& chair = *selected->first;
    ASSERT_NE(chair.sceneObject().name().find("chair"), std::string::npos) << chair.sceneObject().name();
    EXPECT_FALSE(onScreen(chair).overlaps(fold())) << onScreen(chair).ToString() << " " << fold().ToString();
    const auto buttons = buttonsShown();
    ASSERT_GE(buttons.size(), 2u) << "its bin and flip button show";
    const auto faces = facesShown();
    ASSERT_FALSE(faces.empty()) << "Mia stands in the kitchen";
    for (const auto& [name, place] : buttons) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(place.overlaps(fold())) << place.ToString() << " under " << fold().ToString();
        EXPECT_LE(place.xMax(), panel().xMin()) << place.ToString();
        EXPECT_GE(place.xMin(), 0) << place.ToString();
        EXPECT_LE(place.yMax(), screenSize().y) << place.ToString();
        for (const auto& [part, at] : faces) {
            EXPECT_FALSE(place.contains(at)) << place.ToString() << " over " << part << " at " << format("{}", at);
        }
    }
    if (const char* folder = std::getenv("DV_PICTURES")) {
        player.shot(std::filesystem::path(folder) /
                    format("chair_by_the_catalogue_{}x{}.png", GetParam().x, GetParam().y));
    }
    // A finger on her face takes her, and leaves the chair as it stands.
    const bool flipped = chair.GetProperty<IDraggable>()->isFlipped();
    for (const auto& [part, at] : faces) {
        if (at.x > 0 && at.x < panel().xMin() && at.y > 0 && at.y < screenSize().y && part.ends_with("Mouth")) {
            player.tap(at);
            step(30);
        }
    }
    EXPECT_EQ(chair.GetProperty<IDraggable>()->isFlipped(), flipped) << "a tap on a face flipped the chair";
}

// Mia brought to stand with her head where the buttons of the chair let go in the corner float, or half a head to
// either side: they go over her hair, or beside her head where the view leaves no room above it, with their colour bar
// shortened where the whole of it leaves no room there, and leave her eyes, her mouth, all that her hair draws and
// what she wears clear, as well as the catalogue, its fold button and the buttons on the left. They rose only over the
// face, onto the hair: at 2560x1080 the flip button stood on her bun; and lifted as onto the counter, at 1024x768 and
// 1280x720, they went down under her face, over her dress.
TEST_P(CatalogueFoldPlayTest, TheButtonsOfAThingChosenBesideMiaLeaveHerFaceAndHairClear) {
    play(CHAIR_CARRIED_INTO_THE_CORNER);
    const Option<SelectedAssetInScene> selected =
        dynamic_cast<RoomEditorSceneData&>(*commonArgs().initParameters->roomEditorStateForThisLocation)
            .maybeSelectedAssetInScene()
            .value();
    ASSERT_TRUE(selected && selected->first);
    Init& chair = *selected->first;
    Init& mia = thing("mia");
    const auto onScreenBox = [](const Rect& world) {
        const Vector2 a = screen(world.min());
        const Vector2 b = screen(world.max());
        return Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
    };
    // All that her hair draws, on the screen.
    const auto hairOf = [&] {
        std::vector<Rect> hair;
        for (const char* piece : {"Figure/Head/HairBack", "Figure/Head/HairTop", "Figure/Head/HairFront"}) {
            const engine::SceneObject* found = mia.sceneObject().find(piece);
            const engine::Collider* box = found ? found->component<engine::Collider>() : nullptr;
            if (box && box->isActiveAndEnabled()) {
                hair.push_back(onScreenBox(box->bounds().rect()));
            }
        }
        return hair;
    };
    // What she wears on her body, on the screen, where a finger takes her as well.
    const auto clothesOf = [&] {
        std::vector<Rect> clothes;
        for (const char* piece : {"Figure/Body/Top", "Figure/Body/Dress"}) {
            const engine::SceneObject* found = mia.sceneObject().find(piece);
            const engine::Collider* box = found ? found->component<engine::Collider>() : nullptr;
            if (box && box->isActiveAndEnabled()) {
                clothes.push_back(onScreenBox(box->bounds().rect()));
            }
        }
        return clothes;
    };
    const Vector2 mouth = XY(Handle(mia.sceneObject().find("Figure/Mouth"))->transform().position());
    const float headX = mouth.x - mia.position2D().x;
    // Last, lifted as onto the counter, with her hair too high for the buttons to go over it below the top of the
    // view: they stand beside her head.
    for (const auto& [aside, lift] :
         {std::pair(0.f, 0.f), std::pair(-0.5f, 0.f), std::pair(0.5f, 0.f), std::pair(0.f, 1.5f)}) {
        SCOPED_TRACE(format("{} aside, {} up", aside, lift));
        // Where the buttons float now, in the world.
        Option<Rect> group;
        for (const auto& [name, place] : buttonsShown()) {
            group = group ? Rect::fromMinMax(glm::min(group->min(), place.min()), glm::max(group->max(), place.max()))
                          : place;
        }
        ASSERT_TRUE(group);
        const Vector3 middle = commonArgs().cameraController().MainCamera().screenToWorld(group->center());
        const Vector3 at = mia.transform().position();
        mia.transform().setPosition(Vector3(middle.x - headX + aside, at.y + lift, at.z));
        step(60);
        ASSERT_NEAR(mia.position2D().y, at.y + lift, 0.01f) << "she does not stay where she was put";
        const auto hair = hairOf();
        ASSERT_FALSE(hair.empty()) << "Mia has hair";
        const auto faces = facesShown();
        const auto buttons = buttonsShown();
        ASSERT_GE(buttons.size(), 2u) << "its bin and flip button show";
        for (const auto& [name, place] : buttons) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(place.overlaps(fold())) << place.ToString() << " under " << fold().ToString();
            EXPECT_LE(place.xMax(), panel().xMin()) << place.ToString();
            EXPECT_GE(place.xMin(), 0) << place.ToString();
            EXPECT_GE(place.yMin(), 0) << place.ToString();
            EXPECT_LE(place.yMax(), screenSize().y) << place.ToString();
            for (const auto& [part, point] : faces) {
                EXPECT_FALSE(place.contains(point)) << place.ToString() << " over " << part;
            }
            for (const Rect& piece : hair) {
                EXPECT_FALSE(place.overlaps(piece)) << place.ToString() << " over her hair, " << piece.ToString();
            }
            for (const Rect& piece : clothesOf()) {
                EXPECT_FALSE(place.overlaps(piece)) << place.ToString() << " over what she wears, " << piece.ToString();
            }
        }
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) /
                        format("buttons_beside_mia_{}_{}_{}x{}.png", aside, lift, GetParam().x, GetParam().y));
        }
    }
    // The flip button is where a finger finds it, and flips the chair.
    const bool flipped = chair.GetProperty<IDraggable>()->isFlipped();
    for (const auto& [name, place] : buttonsShown()) {
        if (name.ends_with("Flip")) {
            player.tap(place.center());
            step(30);
        }
    }
    EXPECT_NE(chair.GetProperty<IDraggable>()->isFlipped(), flipped) << "a tap on the flip button did not flip it";
}

// A door pulled out of the catalogue and let go with the finger on the fold button's left edge, halfway up the
// catalogue, comes down just clear of the button, where a press takes the door and not the fold.
TEST_P(CatalogueFoldPlayTest, ADoorLetGoUnderTheFoldButtonComesDownJustClearOfIt) {
    showMap();
    openTheEditorOn("NewHouseGroundFloor");
    tapCategory(2);
    tapNamed("Doors", 60);
    RoomEditorItemUI* item = itemShowing("room_editor/parts/door");
    ASSERT_NE(item, nullptr);
    const Option<Vector2> from = reachOf(item->sceneObject());
    ASSERT_TRUE(from);
    const Rect button = fold();
    const auto before = spawnedOf("room_editor/parts/door");
    pullOut(*from, Vector2(commonArgs().cameraController().MainCamera().screenToWorld(
                       Vector2(button.xMin() + 4, button.center().y))));
    step(60);
    const auto after = spawnedOf("room_editor/parts/door");
    ASSERT_EQ(after.size(), before.size() + 1);
    for (const auto& [id, door] : after) {
        if (before.contains(id)) {
            continue;
        }
        const Rect seen = onScreen(*door);
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) /
                        format("door_by_the_fold_{}x{}.png", GetParam().x, GetParam().y));
        }
        ASSERT_GT(seen.yMax(), button.yMin()) << "it reaches up to the button: " << seen.ToString();
        EXPECT_FALSE(seen.overlaps(button)) << seen.ToString() << " under " << button.ToString();
        EXPECT_GT(seen.xMax(), button.xMin() - 0.05f * screenSize().x) << "it went farther than the button asks";
        const Option<Vector2> press = reachOf(door->sceneObject());
        ASSERT_TRUE(press) << "a finger reaches it";
    }
}

// A book pulled out of the living room's page and let go on the kitchen's table, where the catalogue, folded away for
// the drag, stands again once it has opened by itself: the book stays on the table, and the view glides aside until
// the book shows beside the catalogue, where a finger takes it. It lay under the catalogue, with its buttons over the
// stove, beside nothing. On a screen of 21:9 the view does not pan far enough for the catalogue to cover the table.
class CatalogueOverTheTablePlayTest : public CatalogueFoldPlayTest {};

TEST_P(CatalogueOverTheTablePlayTest, ABookLetGoOnTheTableUnderTheCatalogueShowsBesideItOnceItOpens) {
    showMap();
    openTheEditorOn("HomeGroundFloor");
    tapCategory(0);
    tapNamed("LivingRoom", 120);
    const Rect catalogue = panel();
    const Rect button = fold();
    const Handle<Init> table = spawned("kitchen/dining_table", "dining_table");
    ASSERT_TRUE(table);
    const Bounds tableBox = table->currentSortingData().ToBounds(table->transform());
    // The view goes where the open catalogue covers the table's middle, panned with the catalogue folded.
    tapNamed("Fold");
    const float middleX = tableBox.center.x;
    const float catalogueFromTheMiddle =
        commonArgs().cameraController().MainCamera().screenToWorld(catalogue.center()).x - cameraX();
    lookAt(middleX - catalogueFromTheMiddle);
    step(60);
    tapNamed("Fold");
    const Vector2 onTheTable = screen(Vector2(middleX, tableBox.max().y - 0.05f));
    ASSERT_TRUE(catalogue.contains(onTheTable)) << onTheTable.x << "," << onTheTable.y << " " << catalogue.ToString();

    const auto before = spawnedOf("living_room/book_coral");
    const Vector2 from = scrollTo("living_room/book_coral");
    // Out of the list into the room, and on to the table.
    const Vector2 inTheRoom(0.4f * screenSize().x, 0.5f * screenSize().y);
    player.down(0, from);
    step(5);
    for (int frame = 1; frame <= 20; ++frame) {
        player.move(0, glm::mix(from, inTheRoom, frame / 20.f));
    }
    for (int frame = 1; frame <= 20; ++frame) {
        player.move(0, glm::mix(inTheRoom, onTheTable, frame / 20.f));
    }
    step(20);
    player.up(0);
    stepSeconds(4);

    Handle<Init> book;
    for (const auto& [id, made] : spawnedOf("living_room/book_coral")) {
        if (!before.contains(id)) {
            book = made;
        }
    }
    ASSERT_TRUE(book) << "no book came out";
    auto& editor = dynamic_cast<RoomEditorSceneData&>(*commonArgs().initParameters->roomEditorStateForThisLocation);
    ASSERT_TRUE(editor.catalogueIsExpanded());
    EXPECT_GT(book->position2D().y, tableBox.max().y - 0.5f) << "it did not stay on the table";
    const Rect seen = onScreen(*book);
    EXPECT_LE(seen.xMax(), catalogue.xMin()) << seen.ToString() << " " << catalogue.ToString();
    EXPECT_FALSE(seen.overlaps(button)) << seen.ToString() << " " << button.ToString();
    EXPECT_GE(seen.xMin(), 0) << seen.ToString();
    EXPECT_TRUE(reachOf(book->sceneObject())) << "a finger does not reach it";
}

// A wall paint pulled out of the catalogue and let go on the new house's wall where the catalogue, folded away for the
// drag, stands again once it has opened by itself: the view glides aside until the point where the paint touched the
// wall, from which it spreads, shows beside the catalogue with a share of the room to its right, and the painted wall
// with it. On a squarer screen the catalogue covers nearly half the room, and the wall took its paint behind it.
class CataloguePaintBesideItPlayTest : public CatalogueFoldPlayTest {};

TEST_P(CataloguePaintBesideItPlayTest, AWallPaintedWhereTheCatalogueOpensShowsBesideIt) {
    showMap();
    openTheEditorOn("NewHouseGroundFloor");
    const Handle<Init> someWall = spawned("new_house/wall", "ground-left-room");
    ASSERT_TRUE(someWall);
    const float high = someWall->position2D().y - 3.1f;
    tapCategory(3);
    tapNamed("WallPaint", 60);
    const Rect catalogue = panel();
    const Vector3 under = commonArgs().cameraController().MainCamera().screenToWorld(
        Vector2(catalogue.xMin() + 0.25f * (catalogue.xMax() - catalogue.xMin()), catalogue.center().y));
    const Vector2 touched(under.x, high);
    ASSERT_GT(screen(touched).x, catalogue.xMin()) << "the paint is let go where the catalogue opens";
    std::map<std::string, std::string> paintsBefore;
    for (const auto& [id, wall] : spawnedOf("new_house/wall")) {
        paintsBefore[id] = paintOf(*wall);
    }
    // Out of the list into the room, where the catalogue folds away, and back to the wall where it stood.
    const Vector2 from = scrollTo("banded_wall");
    const Vector2 inTheRoom(0.3f * screenSize().x, from.y);
    player.down(0, from);
    step(5);
    for (int frame = 1; frame <= 20; ++frame) {
        player.move(0, glm::mix(from, inTheRoom, frame / 20.f));
    }
    for (int frame = 1; frame <= 20; ++frame) {
        player.move(0, glm::mix(inTheRoom, screen(touched), frame / 20.f));
    }
    step(20);
    player.up(0);
    stepSeconds(1);
    stepUntilTheViewRests(240);
    auto& editor = dynamic_cast<RoomEditorSceneData&>(*commonArgs().initParameters->roomEditorStateForThisLocation);
    ASSERT_TRUE(editor.catalogueIsExpanded());
    Handle<Init> painted;
    for (const auto& [id, wall] : spawnedOf("new_house/wall")) {
        const Rect box = onScreen(*wall);
        if (paintOf(*wall) == "banded_wall" && paintsBefore[id] != "banded_wall" && box.xMin() <= screen(touched).x &&
            box.xMax() >= screen(touched).x) {
            painted = wall;
        }
    }
    ASSERT_TRUE(painted) << "no wall took the paint where it was let go";
    const float at = screen(touched).x;
    EXPECT_GE(at, 0);
    EXPECT_LE(at, catalogue.xMin() - 0.15f * catalogue.xMin())
        << "the paint touched the wall at " << at << ", beside the catalogue from " << catalogue.xMin();
    EXPECT_LT(onScreen(*painted).xMin(), catalogue.xMin() - 0.15f * catalogue.xMin())
        << onScreen(*painted).ToString() << " " << catalogue.ToString();
    tapNamed("Exit", 60);
    leave();
}

INSTANTIATE_TEST_SUITE_P(Screens, CataloguePaintBesideItPlayTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 1024), Vector2Int(1280, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

INSTANTIATE_TEST_SUITE_P(Screens, CatalogueOverTheTablePlayTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

INSTANTIATE_TEST_SUITE_P(Screens, CatalogueFoldPlayTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(2560, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

// The new house's upper floor has, in its right room, a cubby shelf with the neighbours' clothes; its furnished layout
// stands a bed there. What the shelf held falls onto the floor, each thing after the one before, and what a finger
// lets go behind the bed with the editor open lands too: each is found in play at least half in sight of what is
// drawn in front of it, and a finger takes it.
class RoomEditorLandingInSightPlayTest : public RoomEditorPlayTest {
protected:
    static Bounds boxOf(const Init& thing) { return thing.currentSortingData().ToBounds(thing.transform()); }
    /// How much of it the things drawn in front of it leave in sight.
    static float shownShare(const Init& thing, std::vector<std::string>* names = nullptr) {
        const Bounds box = boxOf(thing);
        std::vector<Bounds> before;
        for (const Handle<Init>& other : commonArgs().resolver->initToHolder() | std::views::keys) {
            if (!other || other.get() == &thing || other->wasDestroyed() ||
                !other->sceneObject().isActiveInHierarchy() || other->position3D().z >= thing.position3D().z ||
                kit::IsParentOf(&thing.transform(), &other->transform()) ||
                kit::IsParentOf(&other->transform(), &thing.transform())) {
                continue;
            }
            const Bounds near = boxOf(*other);
            if (near.min().x < box.max().x && near.max().x > box.min().x && near.min().y < box.max().y &&
                near.max().y > box.min().y) {
                before.push_back(near);
                if (names) {
                    names->push_back(format("{} at {}", other->name(), other->position2D()));
                }
            }
        }
        return shownOf(box, before);
    }
    /// How much of it is seen on the screen: of the points of a grid over its pictures at which one of them shows, the
    /// share at which no picture drawn in front of that one shows. A footprint may fall short of the pictures.
    static float seenShare(const Init& thing) {
        std::vector<const engine::SpriteRenderer*> own;
        std::vector<const engine::SpriteRenderer*> others;
        for (const engine::SpriteRenderer* renderer : app().scenes().components<engine::SpriteRenderer>()) {
            if (renderer->isActiveAndEnabled() && renderer->sprite() && renderer->color().a > 0) {
                (kit::IsParentOf(&renderer->transform(), &thing.transform()) ? own : others).push_back(renderer);
            }
        }
        Option<Rect> drawn;
        for (const engine::SpriteRenderer* renderer : own) {
            const Rect rect = renderer->bounds().rect();
            drawn =
                drawn ? Rect::fromMinMax(glm::min(drawn->min(), rect.min()), glm::max(drawn->max(), rect.max())) : rect;
        }
        if (!drawn) {
            return 0;
        }
        constexpr int STEPS = 24;
        int shows = 0;
        int seen = 0;
        for (int column = 0; column < STEPS; ++column) {
            for (int row = 0; row < STEPS; ++row) {
                const Vector2 point =
                    drawn->min() + drawn->size() * (Vector2(column, row) + 0.5f) / static_cast<float>(STEPS);
                const engine::SpriteRenderer* front = nullptr;
                for (const engine::SpriteRenderer* renderer : own) {
                    if (renderer->bounds().rect().contains(point) && renderer->showsAt(point, false) &&
                        (!front || drawOrderOf(*front).isBehind(drawOrderOf(*renderer)))) {
                        front = renderer;
                    }
                }
                if (!front) {
                    continue;
                }
                ++shows;
                seen += std::ranges::none_of(others, [&](const engine::SpriteRenderer* other) {
                    return other->bounds().rect().contains(point) &&
                           drawOrderOf(*front).isBehind(drawOrderOf(*other)) && other->showsAt(point, true);
                });
            }
        }
        return shows == 0 ? 0 : static_cast<float>(seen) / static_cast<float>(shows);
    }
    /// What lies on the piece or on its parts, each by its id, without the parts themselves.
    static std::vector<std::string> lyingOn(Init& piece) {
        std::vector<std::string> ids;
        RunActionOnThisAndAllSnappedObjectsRecursive(piece, [&](Init& object) {
            const auto id = object.objectId().AsSpawnableObjectId();
            if (&object != &piece && id && object.objectLocation().GetLocationType() != LocationType::NestedObject) {
                ids.push_back(id->v);
            }
            return VisitResult::Continue;
        });
        return ids;
    }
    /// With the editor closed and the view on it: it is at least half in sight, and a finger that comes down where it
    /// reaches it takes it up.
    void expectSeenAndTaken(std::string_view id) {
        SCOPED_TRACE(std::string(id));
        Init& it = thing(id);
        lookAt(it.position2D().x);
        std::vector<std::string> before;
        EXPECT_GE(shownShare(it, &before), 0.5f)
            << "it lies at " << format("{}", it.position2D()) << " behind " << testing::PrintToString(before);
        EXPECT_GE(seenShare(it), 0.5f) << "its pictures are hidden at " << format("{}", it.position2D());
        const Option<Vector2> press = reachOf(it.getTransform().sceneObject());
        ASSERT_TRUE(press) << "no finger reaches it at " << format("{}", it.position2D());
        player.down(0, *press);
        step(10);
        EXPECT_TRUE(it.GetProperty<IDraggable>()->IsDragged()) << "the finger did not take it";
        player.up(0);
        step(60);
    }
};

TEST_P(RoomEditorLandingInSightPlayTest, WhatTheBedOfTheFurnishedUpperFloorTakesThePlaceOfIsFoundInSight) {
    constexpr const char* BOOTS = "neighbours/clothes/boots%moving_boots";
    constexpr const char* SUNDRESS = "neighbours/clothes/sundress%moving_sundress";
    const std::vector<const char*> fromTheCubby{BOOTS, "neighbours/clothes/shorts_blue%moving_shorts_blue",
                                                "neighbours/clothes/shorts_green%moving_shorts_green", SUNDRESS};
    showMap();
    openTheEditorOn("NewHouseUpstairs");
    tapNamed("TopLeft/Presets", 60);
    tapNamed("Panel/Furnished", 120);
    const auto beds = spawnedOf("bedroom/child_bed");
    ASSERT_EQ(beds.size(), 1u);
    const Init& bed = *beds.begin()->second;
    const Bounds bedBox = boxOf(bed);
    for (const char* id : fromTheCubby) {
        const Vector2 at = thing(id).position2D();
        EXPECT_TRUE(at.x > bedBox.min().x && at.x < bedBox.max().x + 0.5f)
            << id << " fell where the bed does not stand, at " << format("{}", at);
    }
    tapNamed("Exit", 90);
    ASSERT_FALSE(isEditorOpen());
    if (const char* folder = std::getenv("DV_PICTURES")) {
        lookAt(bedBox.center.x);
        player.shot(std::filesystem::path(folder) /
                    format("cubby_under_the_bed_{}x{}.png", GetParam().x, GetParam().y));
    }
    for (const char* id : fromTheCubby) {
        expectSeenAndTaken(id);
    }
    // The sundress let go by a finger over the floor behind the bed's foot end, with the editor open.
    tapNamed("RoomEditor", 60);
    ASSERT_TRUE(isEditorOpen());
    if (commonArgs().initParameters->roomEditorStateForThisLocation->catalogueIsExpanded()) {
        tapNamed("Fold", 60);
    }
    lookAt(bedBox.max().x);
    carry(thing(SUNDRESS), Vector2(bedBox.max().x - 0.2f, bedBox.min().y + 0.6f));
    step(60);
    tapNamed("Exit", 90);
    ASSERT_FALSE(isEditorOpen());
    expectSeenAndTaken(SUNDRESS);
    expectSeenAndTaken(BOOTS);
}

// Home's empty layout takes away the furniture of its ground floor and of its attic: what lay on the coffee table and
// on the bookcase, its radio among its books, and on the toy shelf's three shelves and the play table, falls onto the
// bare floor with the rest, each thing after the one before it, and each of those is found in play at least half in
// sight and taken by a finger.
TEST_P(RoomEditorLandingInSightPlayTest, WhatTheEmptyLayoutOfHomeLetsFallIsFoundInSight) {
    const std::vector<std::pair<const char*, std::vector<const char*>>> floors{
        {"HomeGroundFloor", {"living_room/coffee_table", "living_room/bookcase"}},
        {"HomeAttic", {"playroom/toy_shelf", "playroom/play_table"}}};
    showMap();
    for (const auto& [floor, pieces] : floors) {
        SCOPED_TRACE(floor);
        openTheEditorOn(floor);
        std::vector<std::string> held;
        for (const char* address : pieces) {
            for (const auto& [id, piece] : spawnedOf(address)) {
                std::ranges::copy(lyingOn(*piece), std::back_inserter(held));
            }
        }
        ASSERT_GE(held.size(), 3u);
        tapNamed("TopLeft/Presets", 60);
        tapNamed("Panel/Empty", 120);
        for (const char* address : pieces) {
            ASSERT_TRUE(spawnedOf(address).empty()) << address;
        }
        tapNamed("Exit", 90);
        ASSERT_FALSE(isEditorOpen());
        if (const char* folder = std::getenv("DV_PICTURES")) {
            lookAt(thing(held.front()).position2D().x);
            player.shot(std::filesystem::path(folder) /
                        format("{}_emptied_{}x{}.png", floor, GetParam().x, GetParam().y));
        }
        for (const std::string& id : held) {
            EXPECT_TRUE(IsSnappedToSomething(thing(id))) << id << " lies on nothing";
            expectSeenAndTaken(id);
        }
        leave();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RoomEditorLandingInSightPlayTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(2560, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

} // namespace
} // namespace dv::game
