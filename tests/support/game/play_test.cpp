/*
 * Plays the whole game from its first scene, as a player would, and measures what is on the
 * screen. Tests go from the map into a location with `visit` and back with `leave`; between the
 * two, the helpers look things up through the location's resolver, turn world points into screen
 * points with its camera, and move a finger there. Nothing about the location is cached, so each
 * call asks for the current one and needs it to be initialised. The carrying helpers steer by
 * where the thing is now, not by where the finger is.
 */
#include "support/game/play_test.h"

#include "app/launch.h"
#include "drive/script.h"
#include "drive/touchables.h"
#include "drive/tutorials.h"
#include "engine/collision/collider.h"
#include "engine/loop/application.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_controller.h"
#include "game/character_editor/save_file.h"
#include "game/emotions_menu/menu_ui.h"
#include "game/house/placed_parts.h"
#include "game/house/room_items.h"
#include "game/house/side_wall.h"
#include "game/house/wall.h"
#include "game/location/game_controller.h"
#include "game/objects/input_manager.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/register_types.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/object_group.h"
#include "game/surfaces/surface.h"
#include "game/surfaces/surface_interface.h"
#include "game/touch/interactions_manager.h"
#include "services/console/dev_console.h"
#include "services/settings/settings.h"
#include "support/game/parts.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace dv::test {

// Gives back whatever the script's commands printed, for tests that check it.
std::string PlayTest::play(std::string_view script) {
    std::ostringstream output;
    drive::playScript(player, script, output);
    return output.str();
}

void PlayTest::showMap() {
    // The popup is dealt with first, then the script waits for the title's button, and last for
    // the map to settle.
    play("wait 90 \n dismiss IntroPrivacyPopup/Window/Close \n until Play \n tap Play \n wait 70");
}

void PlayTest::visit(const std::string& floorButton) {
    player.untilOnMap(floorButton);
    player.tap(floorButton);
    player.until("BackToMap");
}

void PlayTest::foldEmotionsMenu() {
    for (const game::EmotionsMenuUI* menu : engine::app().scenes().components<game::EmotionsMenuUI>()) {
        const Handle<game::EmotionsMenuUIInit>& init = menu->init();
        // A menu without an init, or one that is not expanded, is left alone, so calling this
        // twice does not open the menu again.
        if (init && init->runtime().stateRx().value().kind == game::EmotionsMenuState::Kind::Expanded) {
            player.tap("EmotionsMain");
            stepSeconds(1);
        }
    }
}

void PlayTest::leave() {
    player.tap("BackToMap");
    // The map comes back slid to the house that was left, which may be far from Home.
    player.until("BackToTitle");
}

game::GameControllerInit& PlayTest::location() {
    // Dereferenced without a check, as is `commonArgs` below, so call them only while a location
    // is open.
    return **game::GameControllerInit::initializedFtr().value();
}

const game::PostLoadInitCommonArgs& PlayTest::commonArgs() {
    return **location().commonArgsFtr().value();
}

Handle<game::InteractableObjectBaseInit> PlayTest::find(std::string_view id) {
    // A full match returns at once, while a match by instance id is merely remembered until all
    // things have been seen. The exact id therefore wins whatever the order of the map, and of
    // several instance matches the first met is given.
    Handle<game::InteractableObjectBaseInit> byInstance;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        if (!object || object->wasDestroyed()) {
            continue;
        }
        // A spawned thing goes by its id alone. Its holder's scene id is only the name of its template's root, which
        // may be another thing's name: the garden's neighbour Rosa is spawned from a template whose root is "rosa",
        // which is the instance id of the doll Rosa.
        const auto spawned = object->objectId().AsSpawnableObjectId();
        if (spawned ? spawned->v == id : object->holder().sceneObjectId().v == id) {
            return object;
        }
        if (spawned && spawned->instanceId.v == id && !byInstance) {
            byInstance = object;
        }
    }
    return byInstance;
}

std::vector<std::string> PlayTest::charactersNear(Vector2 point, float within) {
    std::vector<std::string> ids;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        // The distance is measured to the pivot, not to the middle of the figure.
        if (!object || object->wasDestroyed() || glm::distance(object->position2D(), point) > within) {
            continue;
        }
        // Being a character is judged by the template's folder. An object without a template
        // address is passed over.
        const Option<game::TemplateAddress> address = object->maybeTemplateAddress();
        if (!address || !address->v.starts_with("characters/")) {
            continue;
        }
        const auto spawned = object->objectId().AsSpawnableObjectId();
        ids.push_back(spawned ? spawned->v : object->holder().sceneObjectId().v);
    }
    return ids;
}

game::InteractableObjectBaseInit& PlayTest::thing(std::string_view id) {
    const Handle<game::InteractableObjectBaseInit> found = find(id);
    return found ? *found : throw std::runtime_error(format("The location has no {}.", id));
}

Vector2 PlayTest::screen(Vector2 world) {
    return Vector2(commonArgs().cameraController().MainCamera().worldToScreen(Vector3(world, 0)));
}

float PlayTest::cameraX() {
    return commonArgs().cameraController().transform().position().x;
}

Vector2 PlayTest::partOf(std::string_view id, std::string_view path) {
    return worldPointOf(thing(id), path);
}

std::vector<Handle<game::InteractableObjectBaseInit>> PlayTest::heldIn(std::string_view holderName) {
    std::vector<Handle<game::InteractableObjectBaseInit>> held;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        const auto by = game::holderObjectOf(*object);
        // The holder's name is compared by its beginning, so "Bed" also finds things held by
        // "Bed2". Things that were not spawned are left out, which lets `patientInBed` use the
        // spawned id without a check.
        if (by && object->objectId().AsSpawnableObjectId() && by->sceneObject().name().starts_with(holderName)) {
            held.push_back(object);
        }
    }
    return held;
}

std::string PlayTest::patientInBed() {
    for (const auto& lying : heldIn("Bed")) {
        const auto id = lying->objectId().AsSpawnableObjectId();
        // `heldIn` also accepts longer names that begin with "Bed", so the exact name is asked for
        // here.
        if (game::holderObjectOf(*lying)->sceneObject().name() == "Bed" &&
            id->templateAddress.v.starts_with("characters/")) {
            return id->v;
        }
    }
    return "";
}

Vector2 PlayTest::touchPointOf(game::InteractableObjectBaseInit& thing, std::string_view part) {
    for (const drive::Touchable& touchable : drive::findTouchables(thing.sceneObject(), drive::gameThingOf)) {
        // A part of the right name but without a point cannot be touched just now; the search goes
        // on, as another of that name may be within reach.
        if (touchable.object && touchable.object->name() == part && touchable.point) {
            return *touchable.point;
        }
    }
    throw std::runtime_error(format("The {} of {} is out of reach.", part, thing.sceneObject().name()));
}

void PlayTest::lookAt(float x, float belowTop, int pans) {
    const Vector2 size(engine::screen().size());
    // Screen heights count from the bottom, so the distance below the top is turned round.
    const float y = size.y - belowTop;
    // As far as 400 pixels each way of the middle on a screen 1280 wide, and the same share of any other, which keeps
    // the finger clear of the sides, where the game would hold the view.
    const float most = size.x * (400.f / 1280);
    const auto left = [x] { return x - cameraX(); };
    // Ends within half a unit of `x`, or quietly when the pans are used up. The view may then
    // still be short of `x`, as when the location ends before it, so a caller that needs the exact
    // place has to check `cameraX`.
    for (int pan = 0; pan < pans && std::abs(left()) > 0.5f; ++pan) {
        // The view follows the finger, at as many pixels to a unit of the world as the camera shows now.
        const float unit = screen(Vector2(1, 0)).x - screen(Vector2(0, 0)).x;
        // The drag runs from `half` right of the middle to `half` left of it. With 3 units left at
        // 100 pixels each, `half` is 150: on a screen 1280 wide the finger goes from 790 to 490,
        // and the view moves 3 to the right. A negative distance swaps the ends. One pan covers
        // 800 pixels there at most.
        const float half = std::clamp(left() * unit / 2, -most, most);
        player.drag(Vector2(size.x / 2 + half, y), Vector2(size.x / 2 - half, y));
    }
}

Vector2 PlayTest::middleOf(const game::InteractableObjectBaseInit& thing) {
    return thing.currentSortingData().WorldPosForCollisionCenter2D(thing.transform());
}

void PlayTest::expectStandingOnTheirBoards(std::initializer_list<std::string_view> ids) {
    for (const std::string_view id : ids) {
        SCOPED_TRACE(std::string(id));
        const game::InteractableObjectBaseInit& standing = thing(id);
        const Handle<game::ISurface> board = standing.IsSnappedToSurface();
        // A failed `ASSERT` leaves the function, so the ids after this one are not looked at.
        ASSERT_TRUE(board) << "It lies on nothing.";
        const float line = board->snapParent().position().y;
        // The pivot need not be at the thing's foot, so the offset of its bottom area is added
        // before comparing with the board.
        const float bottom = standing.position2D().y + standing.currentSortingData().localBottomAreaBottomOffset2D().y;
        EXPECT_GE(bottom, line - 0.1f) << "It hangs through its board.";
        EXPECT_LE(bottom, line + 0.05f) << "It floats above its board.";
    }
}

float PlayTest::shownOf(const Bounds& behind, const Bounds& before, Option<float> upTo) {
    // `upTo` is a height above the bottom of `behind`, and limits the look to that lower strip.
    const float top = upTo ? behind.min().y + *upTo : behind.max().y;
    constexpr int STEPS = 20;
    int shown = 0;
    for (int column = 0; column < STEPS; ++column) {
        for (int row = 0; row < STEPS; ++row) {
            const Vector2 point(behind.min().x + behind.size().x * (static_cast<float>(column) + 0.5f) / STEPS,
                                behind.min().y + (top - behind.min().y) * (static_cast<float>(row) + 0.5f) / STEPS);
            // Samples the middles of 20 by 20 cells and counts those outside `before`; a point on
            // its edge counts as shown. If `before` covers exactly the left half, columns 0 to 9
            // lie at 0.025 to 0.475 of the width and are hidden, so 200 of 400 are left and the
            // result is 0.5. Depth is not looked at: the caller decides what is in front.
            shown += point.x <= before.min().x || point.x >= before.max().x || point.y <= before.min().y ||
                     point.y >= before.max().y;
        }
    }
    return static_cast<float>(shown) / (STEPS * STEPS);
}

float PlayTest::shownOf(const Bounds& behind, std::span<const Bounds> before) {
    constexpr int STEPS = 20;
    int shown = 0;
    for (int column = 0; column < STEPS; ++column) {
        for (int row = 0; row < STEPS; ++row) {
            const Vector2 point =
                XY(behind.min()) + XY(behind.size()) * (Vector2(column, row) + 0.5f) / static_cast<float>(STEPS);
            // A point is hidden if at least one box has it inside, so boxes that overlap are not
            // counted twice. With no boxes the result is 1.
            shown += std::ranges::none_of(before, [&](const Bounds& box) {
                return point.x > box.min().x && point.x < box.max().x && point.y > box.min().y && point.y < box.max().y;
            });
        }
    }
    return static_cast<float>(shown) / (STEPS * STEPS);
}

namespace {

/// Whether a finger on that object is one on the thing: the thing itself or a part that comes with it, such as a
/// garment's pile or a wardrobe's shelf, and not another thing that it holds.
bool isOwnPart(const engine::SceneObject& object, const engine::SceneObject& thing) {
    // Climbs from the touched object to the thing. Running out of parents means that it is not
    // below the thing at all. A holder on the way with an address of its own marks another thing,
    // while a nested one still belongs. The thing's own holder is not asked, as the climb stops
    // there.
    for (const engine::SceneObject* up = &object; up != &thing; up = up->parent()) {
        const auto* holder = up ? up->component<game::InteractableObjectHolder>() : nullptr;
        if (!up || (holder && holder->addressType() != game::ObjectIdType::NestedObjectId)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::map<std::string, PlayTest::FingersReach> PlayTest::sharesAFingerReaches() {
    // Each collider is sampled at 12 by 12 points across its box. The share is the points where
    // the thing or its own part answers, divided by those where anything could: 30 of 40 gives
    // 0.75. Only what the camera shows now is measured.
    constexpr int STEPS = 12;
    const engine::Camera& camera = commonArgs().cameraController().MainCamera();
    const Vector2 size(engine::screen().size());
    // Points nearer than this to the left or right side of the screen are left out.
    const float side = game::InputManager::ScreenEdgeDragOffset();
    std::map<std::string, FingersReach> shares;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        if (!object || object->wasDestroyed()) {
            continue;
        }
        const Option<game::SpawnableObjectId> spawned = object->objectId().AsSpawnableObjectId();
        // Things that cannot be expected to answer, because they block touches or are inactive,
        // would give a share of nothing, so they get no entry. Characters are left out as well.
        if (!spawned || object->isCharacter() || object->shouldBlockInteractions() ||
            !object->sceneObject().isActiveInHierarchy()) {
            continue;
        }
        // The house itself, its walls and the floors before them, and the fronts of kitchen units that only stop what
        // falls past them: a finger there pans the view, and what stands before them is what it finds.
        const auto* own = object->sceneObject().component<game::InteractableObjectHolder>();
        if (!own) {
            continue;
        }
        const auto& properties = own->interactableObject().properties();
        // `all_of` also holds for an empty list, so a thing without properties is skipped here
        // too. One that has a surface and something else besides, such as a snapper, stays in.
        if (std::ranges::all_of(properties,
                                [](const auto& property) {
                                    return dynamic_cast<const game::Surface*>(property.get()) ||
                                           dynamic_cast<const game::ObjectGroup*>(property.get());
                                }) ||
            std::ranges::any_of(properties, [](const auto& property) {
                return dynamic_cast<const game::RoomEditorWall*>(property.get()) ||
                       dynamic_cast<const game::RoomEditorWallSide*>(property.get()) ||
                       dynamic_cast<const game::RoomEditorElevatorOpening*>(property.get()) ||
                       dynamic_cast<const game::RoomEditorFloorColliders*>(property.get());
            })) {
            continue;
        }
        engine::SceneObject& thing = object->sceneObject();
        int inside = 0;
        int reached = 0;
        std::set<std::string> under;
        for (engine::Collider* collider : thing.componentsInChildren<engine::Collider>()) {
            // The search below the thing also meets the colliders of things that it holds; those
            // are measured when their own turn comes.
            if (!collider->isActiveAndEnabled() || drive::gameThingOf(*collider) != &thing) {
                continue;
            }
            const Bounds box = collider->bounds();
            for (int column = 0; column < STEPS; ++column) {
                for (int row = 0; row < STEPS; ++row) {
                    const Vector2 point =
                        XY(box.min()) + XY(box.size()) * (Vector2(column, row) + 0.5f) / static_cast<float>(STEPS);
                    const Vector2 onScreen(camera.worldToScreen(Vector3(point, 0)));
                    // The box is larger than a round or slanted shape, so its corners may lie
                    // outside the collider. Such points say nothing about reach.
                    if (!collider->contains(point) || onScreen.x < side || onScreen.x > size.x - side ||
                        onScreen.y < 0 || onScreen.y > size.y) {
                        continue;
                    }
                    // Where a finger there pans the view or meets the interface, the thing takes none of its own.
                    const auto takers = location().interactionManager()->takenAt(0, onScreen);
                    if (takers.empty()) {
                        continue;
                    }
                    ++inside;
                    // It is enough that the thing is among the takers, even if another comes
                    // first.
                    if (std::ranges::any_of(takers, [&](const Handle<game::InteractableObjectBaseInit>& taker) {
                            return taker && isOwnPart(taker->sceneObject(), thing);
                        })) {
                        ++reached;
                    } else if (takers.front()) {
                        // Names what took the finger instead, to explain a low share. The first
                        // taker may be an empty handle, which has no name to note.
                        under.insert(takers.front()->sceneObject().name());
                    }
                }
            }
        }
        // A thing with no usable point in view is absent from the result, which is different from
        // a share of 0.
        if (inside > 0) {
            shares[spawned->v] = {static_cast<float>(reached) / static_cast<float>(inside), std::move(under)};
        }
    }
    return shares;
}

std::map<std::string, PlayTest::FingersReach> PlayTest::sharesAFingerReachesAlong(float from, float to) {
    std::map<std::string, FingersReach> best;
    // Looks at every third unit, so from 0 to 10 it stops at 0, 3, 6 and 9, and never at 10
    // itself.
    for (float x = from; x <= to; x += 3) {
        lookAt(x);
        stepSeconds(0.5f);
        for (auto& [id, reach] : sharesAFingerReaches()) {
            // Asking `contains` first matters: `best[id]` would make an entry with a default
            // share, and a thing whose share is 0 everywhere has to be recorded with its `under`
            // names.
            if (!best.contains(id) || reach.share > best[id].share) {
                best[id] = std::move(reach);
            }
        }
    }
    return best;
}

Vector2 PlayTest::pickUpAndCarry(game::InteractableObjectBaseInit& thing, Vector2 to, Option<Vector2> from) {
    Vector2 finger = from ? *from : middleOf(thing);
    player.down(0, screen(finger));
    player.wait(15);
    for (int frame = 0; frame < 40; ++frame) {
        // Each move closes a fifth of the gap between the thing's middle and `to`: with 10 to go
        // it moves 2, then 8 are left and it moves 1.6. This allows for a thing that hangs off the
        // finger. After 40 moves almost nothing is left, provided that the thing follows.
        finger += (to - middleOf(thing)) * 0.2f;
        player.move(0, screen(finger));
    }
    // The finger is still down. The caller gets its place in the world, to carry on from there or
    // to let go.
    return finger;
}

void PlayTest::carryByHead(std::string_view id, Vector2 to, float settleSeconds) {
    // Takes hold a little above the grip, which is looked up now because the head's place depends
    // on the pose.
    Vector2 finger = partOf(id, "Figure/Head/Grip") + Vector2(0, 0.25f);
    player.down(0, screen(finger));
    step(15);
    for (int frame = 0; frame < 50; ++frame) {
        // It is the hips that are brought to `to`, and they are read again for each move because
        // the body hangs and swings below the finger.
        finger += (to - partOf(id, "Hips")) * 0.15f;
        player.move(0, screen(finger));
    }
    step(15);
    player.up(0);
    stepSeconds(settleSeconds);
}

void PlayTest::liftAndCarry(std::string_view id, Vector2 finger, Option<std::string_view> part, Vector2 to,
                            int framesBeforeLetGo, float settleSeconds) {
    player.down(0, screen(finger));
    step(15);
    for (int frame = 0; frame < 10; ++frame) {
        // Goes straight up by 0.8 in all before turning towards `to`, so that the thing is clear
        // of what it stood on.
        finger.y += 0.08f;
        player.move(0, screen(finger));
    }
    for (int frame = 0; frame < 60; ++frame) {
        // With a part, that part is brought to `to`; without one, the finger itself goes there and
        // the thing hangs where it may.
        finger += (to - (part ? partOf(id, *part) : finger)) * 0.15f;
        player.move(0, screen(finger));
    }
    // The caller chooses how long the finger rests, as what is under the thing may need some
    // frames to notice it.
    step(framesBeforeLetGo);
    player.up(0);
    stepSeconds(settleSeconds);
}

void PlayTest::registerTypes(TypeRegistry& types) {
    game::registerTypes(types);
}

void PlayTest::onStarted() {
    if (!showTutorials) {
        // Done before the first scene is loaded, so that no tutorial can start in it.
        // `showTutorials` therefore has to be set before the app starts.
        drive::markTutorialsAsShown();
    }
    game::loadFirstScene();
}

namespace {

/// The swipe series of the screen's quarters (0 bottom left, 1 bottom right, 2 top left, 3 top right) that the tests
/// open the developer console with.
constexpr std::string_view DEV_CONSOLE_SERIES = "0132013201";

} // namespace

void PlayTest::allowTheDevConsole() {
    // `openTheDevConsole` swipes this same series and taps the keys of the pin set below, so the
    // three have to agree, and this has to be called first.
    services::settings().set(services::DevConsole::SWIPE_SETTING, std::string(DEV_CONSOLE_SERIES));
    services::settings().set(services::DevConsole::PIN_SETTING, "2580");
}

int PlayTest::charactersOnDisk() {
    const game::CharacterEditorSaveFile file = game::CharacterEditorSaveFile::LoadCharacterEditorSaveFile();
    return static_cast<int>(
        std::ranges::count_if(file.values, [](const auto& slot) { return static_cast<bool>(slot); }));
}

void PlayTest::openTheDevConsole() {
    const auto middleOf = [](char quadrant) {
        // Gives the middle of a quarter on a screen of 1280 by 720. The remainder picks the column
        // and the whole division the row: '3' gives 1 and 1, so x is 960 and y is 540, at the top
        // right.
        return Vector2((quadrant - '0') % 2 * 640 + 320, (quadrant - '0') / 2 * 360 + 180);
    };
    player.down(0, middleOf(DEV_CONSOLE_SERIES.front()));
    // The series is one stroke, without lifting the finger. The first move stays in the quarter
    // where the finger went down.
    for (const char quadrant : DEV_CONSOLE_SERIES) {
        player.move(0, middleOf(quadrant));
    }
    player.up(0);
    play("until Keys/2 \n tap Keys/2 \n tap Keys/5 \n tap Keys/8 \n tap Keys/0");
}

} // namespace dv::test
