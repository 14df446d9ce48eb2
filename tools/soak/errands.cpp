/*
 * Works out for a simulated player what the taxi, truck, ambulance and emotions menu are ready
 * for, and where on the screen a finger can reach a thing or lift a character. The questions only
 * read the game's state, while the functions that take a `Player` they can change also tap and let
 * frames pass, so the game moves on under them. `tapPastTheDrawer` does the tapping for the
 * truck's order, and `whereAFingerLifts` does the searching for the ambulance's patient. Failure
 * comes back as a value: false, `None` or a text with the reason. Where a `tapped` callback is
 * given, it hears each name just before the tap.
 */
#include "soak/errands.h"

#include "core/text/to_string.h"
#include "drive/game_things.h"
#include "drive/touchables.h"
#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/loop/application.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/delivery/truck.h"
#include "game/dragging/draggable_interface.h"
#include "game/emotions_menu/menu_runtime.h"
#include "game/emotions_menu/menu_state.h"
#include "game/emotions_menu/menu_ui.h"
#include "game/objects/interactable_object.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/timers/timer.h"
#include "game/triggers/trigger_forwarder.h"
#include "game/visitors/ambulance.h"
#include "game/visitors/taxi.h"

#include <algorithm>
#include <array>
#include <fmt/ranges.h>
#include <set>

namespace dv::soak {

using namespace engine;

namespace {

/// Where the head of a doll, or that of a neighbour at the top of his skeleton, is taken by a finger.
constexpr std::array HEAD_GRIPS{"Figure/Head/Grip", "Figure/Root/rig_Pelvis/rig_Torso/Head/Grip"};

/// The colliders that a finger picks the character up by: her head's first, then those of the other parts of her
/// figure, which move with it, and last the outline of her whole, which stands upright even where she lies.
std::vector<const Collider*> gripsOf(SceneObject& character) {
    // The first path that leads to an object wins, so the second is looked up only for a character
    // without the first.
    const SceneObject* head = nullptr;
    for (const char* path : HEAD_GRIPS) {
        head = head ? head : character.find(path);
    }
    // Each step needs the one before it, and a missing link anywhere leaves the list empty, which
    // `whereAFingerLifts` reports as nothing to take her by.
    const auto* forwarder = head ? head->component<game::TriggerForwarder>() : nullptr;
    const Handle<game::InteractableObjectBaseInit> init = forwarder ? forwarder->parentObject() : nullptr;
    const Handle<game::IDraggable> draggable = init ? init->GetProperty<game::IDraggable>() : nullptr;
    std::vector<const Collider*> grips;
    if (!draggable) {
        return grips;
    }
    // May be null, as the head's object need not carry a collider; the null is dropped below with
    // the others.
    grips.push_back(head->component<Collider>());
    for (const Handle<game::TriggerForwarder>& each : draggable->specificTriggerForwarders().GetOrElse({})) {
        const Collider* grip = each ? each->sceneObject().component<Collider>() : nullptr;
        // The head's own collider may come up again among the forwarders, and must stay in the
        // list once and first.
        if (grip && std::ranges::find(grips, grip) == grips.end()) {
            grips.push_back(grip);
        }
    }
    // This has to come before the partition, which follows every pointer that is left.
    std::erase_if(grips, [](const Collider* grip) { return !grip || !grip->isActiveAndEnabled(); });
    const SceneObject* figure = character.find("Figure");
    // The figure's colliders move to the front, and being stable this keeps the head first among
    // them. Without a figure the test is false for all and the order stays as it was.
    std::ranges::stable_partition(
        grips, [figure](const Collider* grip) { return figure && grip->sceneObject().isWithin(*figure); });
    return grips;
}

/// Where she is drawn, roughly: what a child sees of her, and touches. What she is taken by may reach further, as the
/// outline of her whole that stands up from where she lies in a bed.
Option<Bounds> pictureOf(SceneObject& character) {
    // Without a figure, or with none of its renderers active, the result is `None`, and the caller
    // then sets no limit by the picture.
    SceneObject* figure = character.find("Figure");
    Option<Bounds> picture;
    for (const Renderer* renderer : figure ? figure->componentsInChildren<Renderer>() : std::vector<Renderer*>()) {
        if (renderer->isActiveAndEnabled()) {
            Bounds bounds = renderer->bounds();
            if (picture) {
                bounds.enclose(*picture);
            }
            picture = bounds;
        }
    }
    return picture;
}

constexpr auto TAXI_DOOR = "Taxi/Car/CharacterDoor";
/// Shown while the character door stands open.
constexpr auto TAXI_DOOR_OPEN = "Taxi/Car/Front/DoorOpen";
// In frames, as `Player::wait` counts them, at 60 frames a second.
constexpr int HALF_A_SECOND = 30;

/// What lies at that point of the world in front of the grip, nearest first, as the game orders what a finger meets.
std::vector<std::string> inFrontOf(const Collider& grip, Vector2 world) {
    std::vector<Handle<Collider>> there = collisionWorld().overlapPoint(world);
    // Colliders without a forwarder are left out, so they are never named as being in the way.
    std::erase_if(there, [](const Handle<Collider>& each) {
        return !each || !each->sceneObject().component<game::TriggerForwarder>();
    });
    // A smaller z is nearer. With colliders at -3, -1 and 2 and the grip at -1, only the name of
    // the one at -3 is given.
    std::ranges::stable_sort(there, {}, [](const Handle<Collider>& each) { return each->transform().position().z; });
    std::vector<std::string> names;
    for (const Handle<Collider>& each : there) {
        // A grip that is not in the list, having no forwarder of its own, never ends the loop, and
        // then all the names are given.
        if (each.get() == &grip) {
            break;
        }
        names.push_back(each->sceneObject().name());
    }
    return names;
}

} // namespace

// Only the height counts, both ends included: on a screen 1080 high, 0 and 1080 are on this floor
// and -1 is not. A thing far off to the side still passes.
bool isOnThisFloor(const drive::Player& player, const std::string& name) {
    const Option<Vector2> place = player.place(name);
    return place && 0 <= place->y && place->y <= static_cast<float>(engine::screen().height());
}

bool ambulanceWaitsForAChild(const game::AmbulanceControllerInit& car, const drive::Player& player) {
    return car.state().value().state == game::VisitorVehicleState::ArrivedFull && isOnThisFloor(player, AMBULANCE_BED);
}

// True when the taxi has come in, its body is on this floor and nothing blocks its trunk. A trunk
// that the resolver does not list gives false.
bool taxiWaitsForAChild(const game::TaxiControllerInit& taxi, const game::ObjectResolver& objects,
                        const drive::Player& player) {
    using game::VisitorVehicleState;
    const VisitorVehicleState state = taxi.state().value().state;
    if ((state != VisitorVehicleState::ArrivedFull && state != VisitorVehicleState::ArrivedEmpty &&
         state != VisitorVehicleState::WaitingForLuggageToBeEmpty) ||
        !isOnThisFloor(player, TAXI_BODY)) {
        return false;
    }
    const SceneObject* trunk = taxi.sceneObject().find("Car/Trunk");
    for (const auto& [object, holder] : objects.initToHolder()) {
        // The check for destruction comes before the object's scene object is asked for. A taxi
        // without a trunk leaves `trunk` null, which equals no address, so the loop finds nothing.
        if (object && !object->wasDestroyed() && &object->sceneObject() == trunk) {
            return object->blockers().value().empty();
        }
    }
    return false;
}

bool taxiWantsAChild(const game::TaxiControllerInit& taxi, const game::ObjectResolver& objects,
                     const drive::Player& player) {
    return isOnThisFloor(player, TAXI_ORDER) || isOnThisFloor(player, TAXI_CLAIM) ||
           taxiWaitsForAChild(taxi, objects, player);
}

// Unlike the taxi, the truck is not asked about blockers: having arrived on this floor is enough.
bool truckWantsAChild(const game::TruckControllerInit& truck, const drive::Player& player) {
    using Truck = game::TruckController::State;
    const Truck state = truck.state().value().state;
    return isOnThisFloor(player, TRUCK_ORDER) || isOnThisFloor(player, TRUCK_CLAIM) ||
           ((state == Truck::ArrivedFull || state == Truck::ArrivedEmpty) && isOnThisFloor(player, TRUCK_BODY));
}

// Goes by the timer and not by the screen, so it holds also while the claim itself is on another
// floor.
bool taxiOffersItsClaim(const game::TaxiControllerInit& taxi) {
    return taxi.timer().status().value() == game::TimerStatus::TimerDone;
}

// Gives whether the taxi has stopped within that many frames. One that already stands costs no
// frame, and with `frames` 0 this only asks.
bool waitWhileTheTaxiDrives(drive::Player& player, const game::TaxiControllerInit& taxi,
                            const game::ObjectResolver& objects, int frames) {
    using game::VisitorVehicleState;
    // It stays driving out while it is away unordered, and stands shut for a frame after it has come in.
    const auto drives = [&] {
        const VisitorVehicleState state = taxi.state().value().state;
        // A full taxi counts as driving until `taxiWaitsForAChild` holds. That also needs its body
        // on this floor and its trunk unblocked, so otherwise all the frames are used up and the
        // answer is false.
        return state == VisitorVehicleState::DrivingIn ||
               (state == VisitorVehicleState::DrivingOut && !player.place(TAXI_ORDER)) ||
               (state == VisitorVehicleState::ArrivedFull && !taxiWaitsForAChild(taxi, objects, player));
    };
    for (int frame = 0; frame < frames && drives(); ++frame) {
        player.wait(1);
    }
    return !drives();
}

bool truckOffersItsClaim(const game::TruckControllerInit& truck) {
    return truck.timer().status().value() == game::TimerStatus::TimerDone;
}

bool truckChoiceShows(const drive::Player& player) {
    // One choice in place is enough; each is looked up by the prefix with the goods' name joined
    // on.
    return std::ranges::any_of(
        TRUCK_GOODS, [&player](const char* goods) { return player.place(std::string(TRUCK_CHOICE) + goods).isSome(); });
}

// Works as the taxi's does, except that an arrived truck has stopped at once, and that an open
// choice of goods, like the order button, ends the driving out.
bool waitWhileTheTruckDrives(drive::Player& player, const game::TruckControllerInit& truck, int frames) {
    using Truck = game::TruckController::State;
    // It stays driving out while it is away unordered.
    const auto drives = [&] {
        const Truck state = truck.state().value().state;
        return state == Truck::DrivingIn ||
               (state == Truck::DrivingOut && !player.place(TRUCK_ORDER) && !truckChoiceShows(player));
    };
    for (int frame = 0; frame < frames && drives(); ++frame) {
        player.wait(1);
    }
    return !drives();
}

// Gives an empty text once the truck is on its way, or else the reason why not. `goods` is looked
// up as it stands, so it must be the whole name of the choice, with its prefix.
std::string orderTheTruck(drive::Player& player, const game::TruckControllerInit& truck, const std::string& goods,
                          const std::function<void(const std::string&)>& tapped) {
    // With the choice already open, the order button is passed over and the goods are tapped
    // straight away.
    if (!truckChoiceShows(player)) {
        if (!tapPastTheDrawer(player, TRUCK_ORDER, tapped)) {
            return "its order button could not be reached";
        }
        player.wait(2 * HALF_A_SECOND);
    }
    if (!tapPastTheDrawer(player, goods, tapped)) {
        return "its choice of goods could not be reached";
    }
    const auto isAway = [&truck] { return truck.state().value().state == game::TruckController::State::AwayFull; };
    // Looks after each frame, for 30 at most, so a truck that leaves on the third costs three.
    for (int frame = 0; frame < HALF_A_SECOND && !isAway(); ++frame) {
        player.wait(1);
    }
    return isAway() ? "" : "the goods were chosen and it did not go";
}

bool emotionsMenuIsOpen() {
    for (const game::EmotionsMenuUI* menu : app().scenes().components<game::EmotionsMenuUI>()) {
        const Handle<game::EmotionsMenuUIInit>& init = menu->init();
        // A menu whose `init` is null is passed over.
        if (init && init->runtime().stateRx().value().kind == game::EmotionsMenuState::Kind::Expanded) {
            return true;
        }
    }
    return false;
}

// Gives whether the door stands open at the end, not whether a tap was made: a door already open
// gives true untouched, and one out of reach gives false.
bool openTheTaxi(drive::Player& player, const std::function<void(const std::string&)>& tapped) {
    const auto tap = [&](const std::string& name, Vector2 point) {
        if (tapped) {
            tapped(name);
        }
        player.tap(point);
        player.wait(HALF_A_SECOND);
    };
    // A finger on the strip presses one of its feelings, whatever lies behind.
    if (const Option<Vector2> menu = emotionsMenuIsOpen() ? player.reach(EMOTIONS) : None) {
        tap(EMOTIONS, *menu);
    }
    // Where a finger reaches the door itself: the leaf, which takes no finger of its own, is placed only where it is
    // drawn, which may lie under the interface or under the visitor's feet.
    if (const Option<Vector2> door = player.place(TAXI_DOOR_OPEN) ? None : player.reach(TAXI_DOOR)) {
        tap(TAXI_DOOR, *door);
    }
    return player.place(TAXI_DOOR_OPEN).isSome();
}

// True means that the tap was made, not that anything came of it; callers look for the effect
// themselves.
bool tapPastTheDrawer(drive::Player& player, const std::string& name,
                      const std::function<void(const std::string&)>& tapped) {
    const auto tap = [&](const std::string& what, Vector2 point) {
        if (tapped) {
            tapped(what);
        }
        player.tap(point);
    };
    Option<Vector2> point = player.reach(name);
    // The drawer is tapped only when the thing is out of reach and the editor's tab is within it.
    // Otherwise there is no second try.
    if (const Option<Vector2> drawer = !point && player.reach(EDITOR_TAB) ? player.reach(DRAWER) : None) {
        tap(DRAWER, *drawer);
        player.wait(2 * HALF_A_SECOND);
        // Reached for anew, after a second for the drawer to move.
        point = player.reach(name);
    }
    if (!point) {
        return false;
    }
    tap(name, *point);
    return true;
}

// Gives the point on the screen, or the reason why there is none. Nothing is touched: the game is
// only asked whom it would pick up at each point.
Either<std::string, Vector2> whereAFingerLifts(SceneObject& character) {
    const Handle<Camera> camera = Camera::main();
    const std::vector<const Collider*> grips = gripsOf(character);
    if (!camera || grips.empty()) {
        return std::string("nothing of her is taken by a finger");
    }
    const Option<Bounds> picture = pictureOf(character);
    std::set<std::string> inTheWay;
    bool seen = false;
    // Touched with nothing in front, and still not picked up, as when her seat holds her.
    bool refused = false;
    // The middle comes first, then points ever further out, 25 to a grip. In a box from 2 to 6, x
    // is tried at 4, 3.2, 4.8, 2.4 and 5.6.
    constexpr std::array FRACTIONS{0.5f, 0.3f, 0.7f, 0.1f, 0.9f};
    for (const Collider* grip : grips) {
        const Bounds bounds = grip->bounds();
        for (const float y : FRACTIONS) {
            for (const float x : FRACTIONS) {
                const Vector3 world(Vector2(bounds.min()) + Vector2(bounds.size()) * Vector2(x, y), bounds.center.z);
                // A finger comes down on a whole pixel.
                const Vector2 point = glm::round(Vector2(camera->worldToScreen(world)));
                // The box is larger than a shape that does not fill it, so the collider itself is
                // asked. The last condition leaves out what reaches beyond the drawn figure.
                if (!grip->contains(Vector2(world)) || !drive::isOnScreen(point) ||
                    (picture && !picture->rect().contains(Vector2(world)))) {
                    continue;
                }
                // Set once a point passes all three conditions; if none does on any grip, she is
                // reported as off the screen.
                seen = true;
                // The interface is asked about first, so a point under it is never put to the
                // game. Of the rest, the first where the game picks up this very character ends
                // the search.
                if (drive::isBehindInterface(point, bounds.center.z)) {
                    inTheWay.insert("the interface");
                } else if (drive::gamePicksUpAt(0, point) == &character) {
                    return point;
                } else if (const std::vector<std::string> names = inFrontOf(*grip, Vector2(world)); !names.empty()) {
                    inTheWay.insert(names.begin(), names.end());
                } else {
                    refused = true;
                }
            }
        }
    }
    if (!seen) {
        return std::string("she was off the screen");
    }
    if (inTheWay.empty()) {
        return std::string("she was not picked up where a finger took her");
    }
    // The set names each thing once, in alphabetical order: a sofa and a lamp met at many points
    // give "Lamp and Sofa lay in front of her".
    return format("{} lay in front of her{}", fmt::join(inTheWay, " and "),
                  refused ? ", and she was not picked up elsewhere" : "");
}

// `None` means that there is no ambulance or nobody in its bed; a reason inside means that there
// is a patient whom a finger cannot lift.
Option<Either<std::string, Vector2>> whereThePatientIsLifted(const game::ObjectResolver& objects) {
    const game::AmbulanceControllerInit* car = nullptr;
    for (const auto& [object, holder] : objects.initToHolder()) {
        if (const auto* found = dynamic_cast<const game::AmbulanceControllerInit*>(object.get());
            found && !found->wasDestroyed()) {
            car = found;
            break;
        }
    }
    if (!car) {
        return None;
    }
    // Whoever the bed holds is its patient, as the ambulance counts her, a neighbour as much as a doll.
    for (const auto& [object, holder] : objects.initToHolder()) {
        if (!object || object->wasDestroyed()) {
            continue;
        }
        const Handle<game::InteractableObjectBaseInit> bed = game::holderObjectOf(*object);
        // The name alone would also fit a bed elsewhere, so it must lie within the ambulance too.
        if (bed && bed->sceneObject().name() == "Bed" && bed->sceneObject().isWithin(car->sceneObject())) {
            return whereAFingerLifts(object->sceneObject());
        }
    }
    return None;
}

// Destruction is asked about first, as the other two conditions use the object. Anything that
// blocks her rules the menu out.
bool emotionsMenuMayServe(game::InteractableObjectBaseInit& character) {
    return !character.wasDestroyed() && character.sceneObject().isActiveInHierarchy() &&
           character.blockers().value().empty();
}

} // namespace dv::soak
