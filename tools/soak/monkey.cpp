#include "soak/monkey.h"

#include "core/values/either.h"
#include "drive/game_things.h"
#include "drive/touchables.h"
#include "drive/ways_back.h"
#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/input/input.h"
#include "engine/loop/application.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_manager.h"
#include "game/delivery/truck.h"
#include "game/emotions_menu/menu_ui.h"
#include "game/floors/floor_manager.h"
#include "game/location/game_controller.h"
#include "game/objects/init_parameters.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/triggers/trigger_forwarder.h"
#include "game/visitors/ambulance.h"
#include "game/visitors/taxi.h"
#include "services/bundles/game_scene_settings.h"
#include "soak/errands.h"

#include <set>
#include <unistd.h>

namespace dv::soak {

/// The taxi and the truck: each is ordered with its button, brought in with its timer's claim button once the wait is
/// over, and goes again once what it brought has been taken out of it.
struct Delivery {
    const char* root;
    const char* order;
    const char* claim;
    /// Its body within it.
    const char* body;
};

namespace {

using namespace dv::engine;

constexpr int SECOND = 60;
constexpr std::array FLOOR_BUTTONS{
    "HomeGroundFloor",     "HomeFirstFloor",   "HomeAttic",  "ClinicGroundFloor",   "ClinicWards",
    "NewHouseGroundFloor", "NewHouseUpstairs", "GardenLawn", "WorkshopGroundFloor", "WorkshopUpstairs"};
/// The floors where a vehicle stands: the taxi and the truck at the Clinic's reception and café, the ambulance in its
/// wards, and a truck on the garden's lawn. A visit stays long on a floor, so that a run comes to only a few of them,
/// and their vehicles each want several visits: half of the floors that it chooses are these.
constexpr std::array VEHICLE_FLOORS{"ClinicGroundFloor", "ClinicWards", "GardenLawn"};
using drive::LEAVE_BUTTON;
constexpr float CLEAR_OF_LEAVING = 90;
/// How likely an errand is in a frame of play: about one every seven seconds.
constexpr float ERRAND_CHANCE = 0.0025f;
/// How likely it is in a frame of play to pan along the floor, so that the fingers reach all of it: about once in
/// fifteen seconds.
constexpr float PAN_CHANCE = 0.001f;
constexpr auto ROOM_EDITOR = "RoomEditor";
constexpr auto CHARACTER_EDITOR = "CharacterEditor";
constexpr auto TAXI = TAXI_ORDER;
constexpr auto TRUCK = TRUCK_ORDER;
constexpr auto AMBULANCE = "Ambulance/Car/Screen/Go";
constexpr auto AMBULANCE_DOOR = "Ambulance/Car/RearDoor/Leaf";
/// Shown while the rear door stands open.
constexpr auto AMBULANCE_DOOR_OPEN = "Ambulance/Car/Front/DoorOpen";
constexpr Delivery TAXI_DELIVERY{"Taxi", TAXI, TAXI_CLAIM, "Car/Picture"};
constexpr Delivery TRUCK_DELIVERY{"Truck", TRUCK, TRUCK_CLAIM, "Van/Picture"};
/// How many drags along the ceiling it takes at most to pan from one end of a floor to the other.
constexpr int PANS = 6;
/// The exit dialog that the back key opens over a location, and how many presses may close what stands in front
/// of it first.
constexpr auto EXIT_DIALOG = "ExitDialog";
constexpr int MOST_BACK_PRESSES = 3;

/// A place on the screen, and what it was aimed at.
std::string describe(const Vector2& point, const std::string& thing) {
    return format("({:.0f}, {:.0f}){}", point.x, point.y, thing.empty() ? "" : " on " + thing);
}

/// The watchdog waits for the game's frames, and the monkey's own looking is no part of the game: a search of all that
/// can be touched, with an editor's many buttons on the screen, takes the sanitized build more than a minute when the
/// machine is busy. The alarm is stopped while it looks, and set again with what was left of it.
std::vector<drive::Touchable> touchablesUnwatched(const drive::Player& player) {
    const unsigned left = alarm(0);
    std::vector<drive::Touchable> found = player.touchables();
    if (left > 0) {
        alarm(left);
    }
    return found;
}

const game::PostLoadInitCommonArgs& commonArgs() {
    return **(*game::GameControllerInit::initializedFtr().value())->commonArgsFtr().value();
}

const game::ObjectResolver& resolver() {
    return *commonArgs().resolver;
}

std::string sceneAddress() {
    return commonArgs().gameSceneSettings().sceneAddress().value;
}

World inspectLocation() {
    return inspect(resolver(),
                   (*(*game::GameControllerInit::initializedFtr().value())->commonArgsFtr().value())->floorManager);
}

/// Whether the view is on its way from one floor to another, when a drag does not pan it.
bool isRidingBetweenFloors() {
    const Option<Handle<game::GameControllerInit>> controller = game::GameControllerInit::initializedFtr().value();
    if (!controller || !*controller) {
        return false;
    }
    const Option<game::CommonArgs> args = (*controller)->commonArgsFtr().value();
    return args && (*args)->floorManager && (*args)->floorManager->isChangingFloor();
}

/// The location's first object of that kind, if it has one.
template <class Init>
Handle<Init> firstOf() {
    for (const auto& [object, holder] : resolver().initToHolder()) {
        if (auto* found = dynamic_cast<Init*>(object.get()); found && !found->wasDestroyed()) {
            return Handle<Init>(*found);
        }
    }
    return {};
}

/// The location's ambulance, if it has one.
Handle<game::AmbulanceControllerInit> ambulance() {
    return firstOf<game::AmbulanceControllerInit>();
}

/// Whether the location's taxi or truck stands arrived, with or without what it brought: the taxi once a finger can
/// take what it brought, on the floor in sight.
bool hasArrived(const Delivery& delivery, const drive::Player& player) {
    using Truck = game::TruckController::State;
    if (delivery.root == TAXI_DELIVERY.root) {
        const Handle<game::TaxiControllerInit> taxi = firstOf<game::TaxiControllerInit>();
        return taxi && taxiWaitsForAChild(*taxi, resolver(), player);
    }
    const Handle<game::TruckControllerInit> truck = firstOf<game::TruckControllerInit>();
    if (!truck) {
        return false;
    }
    const Truck state = truck->state().value().state;
    return state == Truck::ArrivedFull || state == Truck::ArrivedEmpty;
}

/// Whether the location's taxi or truck wants something of a child on the floor in sight.
bool wantsAChild(const Delivery& delivery, const drive::Player& player) {
    if (delivery.root == TAXI_DELIVERY.root) {
        const Handle<game::TaxiControllerInit> taxi = firstOf<game::TaxiControllerInit>();
        return taxi && taxiWantsAChild(*taxi, resolver(), player);
    }
    const Handle<game::TruckControllerInit> truck = firstOf<game::TruckControllerInit>();
    return truck && truckWantsAChild(*truck, player);
}

/// The scene object of the location's taxi or truck, if it has one.
SceneObject* vehicleOf(const Delivery& delivery) {
    if (delivery.root == TAXI_DELIVERY.root) {
        const Handle<game::TaxiControllerInit> taxi = firstOf<game::TaxiControllerInit>();
        return taxi ? &taxi->sceneObject() : nullptr;
    }
    const Handle<game::TruckControllerInit> truck = firstOf<game::TruckControllerInit>();
    return truck ? &truck->sceneObject() : nullptr;
}

bool isWithin(const SceneObject& object, const SceneObject& root) {
    for (const SceneObject* step = &object; step; step = step->parent()) {
        if (step == &root) {
            return true;
        }
    }
    return false;
}

/// What a vehicle brought and still carries: the spawned things and characters that lie in its own seat, trunk or
/// crates. What lies on those rides along, and comes out with them.
std::vector<Handle<game::InteractableObjectBaseInit>> loadOf(const SceneObject& vehicle) {
    std::vector<Handle<game::InteractableObjectBaseInit>> load;
    for (const auto& [object, holder] : resolver().initToHolder()) {
        if (!object || object->wasDestroyed() || !object->objectId().AsSpawnableObjectId()) {
            continue;
        }
        const Handle<game::InteractableObjectBaseInit> on = game::holderObjectOf(*object);
        if (on && !on->objectId().AsSpawnableObjectId() && isWithin(on->sceneObject(), vehicle)) {
            load.emplace_back(*object);
        }
    }
    return load;
}

game::VisitorVehicleState ambulanceState(const game::AmbulanceControllerInit& car) {
    return car.state().value().state;
}

/// The ambulance's body, while it is shown.
const SpriteRenderer* ambulanceBody(const game::AmbulanceControllerInit& car) {
    const SceneObject* picture = car.sceneObject().find("Car/Picture");
    return picture && picture->isActiveInHierarchy() ? picture->component<SpriteRenderer>() : nullptr;
}

} // namespace

Monkey::Monkey(std::uint64_t seed, const std::atomic<std::uint64_t>& frame)
    : _frame(frame), _dice(seed), _player(drive::gameThingOf) {}

void Monkey::note(std::string action) {
    _actions.push_back(format("  frame {}: {}\n", _frame.load(), action));
    if (_actions.size() > ACTIONS_KEPT) {
        _actions.pop_front();
    }
    _lastActions = fmt::to_string(fmt::join(_actions, ""));
}

bool Monkey::chance(float probability) {
    return static_cast<float>(between(0, 99'999)) < probability * 100'000;
}

int Monkey::between(int low, int high) {
    return low + static_cast<int>(_dice() % static_cast<std::uint64_t>(high - low + 1));
}

void Monkey::playOneLaunch(const std::function<bool()>& isTimeUp) {
    note("starts the game");
    _player.wait(90);
    _player.dismiss("IntroPrivacyPopup/Window/Close");
    _player.until("Play");
    _player.tap("Play");
    do {
        enterLocation();
        // A look at what the last visit saved is followed by play only half of the time, so that the house changes,
        // and not at all once the time is up: that look is all that is left to do.
        if (!std::exchange(_saved, None) || (chance(0.5f) && !isTimeUp())) {
            romp(between(15, 60) * SECOND, isTimeUp);
            _saved = _world;
        }
        leaveLocation();
    } while ((_saved || !isTimeUp()) && !chance(0.25f));
}

void Monkey::enterLocation() {
    if (!_saved) {
        _floorButton = nextFloor();
        ++visits[_floorButton];
    }
    _player.wait(70);
    _player.untilOnMap(_floorButton);
    note("taps " + _floorButton);
    _player.tap(_floorButton);
    _player.until(LEAVE_BUTTON);
    _player.wait(SECOND / 2);
    // Every character and thing of the house is in one place, by the saves and by the location that has just opened.
    const auto things = requireEveryThingOnce();
    note(
        format("finds {} spawned things, {} of them characters, in the saves", things.size(), countCharacters(things)));
    requireEveryThingOnceIn(resolver());
    requireNoStrayVisitorIn(resolver(), sceneAddress());
    _world = inspectLocation();
    if (_saved) {
        requireSameWorld(*_saved, _world);
    }
}

void Monkey::romp(int frames, const std::function<bool()>& isTimeUp) {
    const int fingers = between(1, FINGERS);
    // The frames of an errand count too, and the time of the whole soak ends it early.
    const std::uint64_t end = _frame + static_cast<std::uint64_t>(frames);
    for (int frame = 0; _frame < end && !isTimeUp(); ++frame) {
        playFrame(fingers);
        if (frame % 20 == 0) {
            check();
        }
        if (chance(0.0005f)) {
            interrupt();
        }
        if (chance(ERRAND_CHANCE)) {
            runErrand();
        }
        if (chance(PAN_CHANCE)) {
            panAlong();
        }
    }
    liftFingers();
    // Long enough for a change of floor, and for whatever the last touch set going.
    _player.wait(6 * SECOND);
    check();
}

std::string Monkey::nextFloor() {
    const bool toAVehicle = chance(0.5f);
    std::vector<std::string>& left = toAVehicle ? _vehicleFloorsLeft : _floorsLeft;
    if (left.empty()) {
        for (const char* floor : FLOOR_BUTTONS) {
            if ((std::ranges::find(VEHICLE_FLOORS, std::string_view(floor)) != VEHICLE_FLOORS.end()) == toAVehicle) {
                left.emplace_back(floor);
            }
        }
        for (std::size_t end = left.size(); end > 1; --end) {
            std::swap(left[end - 1], left[between(0, static_cast<int>(end) - 1)]);
        }
    }
    std::string floor = std::move(left.back());
    left.pop_back();
    return floor;
}

void Monkey::panAlong() {
    // Not while an editor covers the floor: a drag there is the editor's.
    if (!_player.reach(LEAVE_BUTTON)) {
        return;
    }
    liftFingers();
    const auto width = static_cast<float>(screen().width());
    const float top = static_cast<float>(screen().height()) - 15;
    const bool toTheLeft = chance(0.5f);
    const int drags = between(1, 3);
    note(format("pans {} times to the {}", drags, toTheLeft ? "left" : "right"));
    for (int pan = 0; pan < drags; ++pan) {
        const Vector2 from(0.25f * width, top);
        const Vector2 to(0.75f * width, top);
        _player.drag(toTheLeft ? from : to, toTheLeft ? to : from);
        _player.wait(SECOND / 2);
    }
}

void Monkey::playFrame(int fingers) {
    if (const int finger = between(0, fingers - 1); !_gestures[finger] && chance(0.15f)) {
        startGesture(finger);
    }
    moveFingers();
    _player.wait(1);
}

void Monkey::playAWhile() {
    const int fingers = between(1, 3);
    for (int frame = between(3, 12) * SECOND; frame > 0; --frame) {
        playFrame(fingers);
        if (frame % 20 == 0) {
            check();
        }
    }
    liftFingers();
    _player.wait(SECOND / 2);
}

const std::vector<std::string>& Monkey::errandNames() {
    static const std::vector<std::string> names{
        "room editor", "character editor", "drawer's editor tab", "emotions menu", "taxi", "truck", "ambulance"};
    return names;
}

bool Monkey::tapIfInReach(const std::string& name) {
    if (!_player.reach(name)) {
        return false;
    }
    note("taps " + name);
    _player.tap(name);
    return true;
}

bool Monkey::bringIntoView(const std::string& name) {
    const auto width = static_cast<float>(screen().width());
    const float top = static_cast<float>(screen().height()) - 15;
    const float left = 0.15f * width;
    const float right = 0.85f * width;
    Option<Vector2> before;
    for (int pan = 0;; ++pan) {
        const Option<Vector2> place = _player.place(name);
        if (!place) {
            return false;
        }
        // At the end of the floor the view goes no further, and what is in sight there has to do.
        const bool stuck = before && std::abs(before->x - place->x) < 1;
        if ((left <= place->x && place->x <= right) || stuck) {
            return drive::isOnScreen(*place);
        }
        if (pan == PANS) {
            return false;
        }
        before = place;
        // A finger carried to the right brings what lies to the left into sight.
        const bool toTheLeft = place->x < left;
        note(format("pans to the {} for {}", toTheLeft ? "left" : "right", name));
        const Vector2 from(0.25f * width, top);
        const Vector2 to(0.75f * width, top);
        _player.drag(toTheLeft ? from : to, toTheLeft ? to : from);
        _player.wait(SECOND);
    }
}

bool Monkey::sendTheAmbulance() {
    if (!bringIntoView(AMBULANCE_BED)) {
        return missed("ambulance", "its bed could not be brought into sight");
    }
    // The rear door opens by itself for a patient, and the bed can be reached once it is open; a door that was shut
    // since keeps the bed shut too, and is opened first.
    _player.wait(2 * SECOND);
    if (!_player.place(AMBULANCE_DOOR_OPEN) && tapIfInReach(AMBULANCE_DOOR)) {
        _player.wait(SECOND);
    }
    // She is lifted where a finger takes her, by the head if it can, and set down on the floor past the bonnet, the
    // finger about a grown-up's height above it: let go over the car, she would go back into the bed.
    const Handle<game::AmbulanceControllerInit> parked = ambulance();
    const SpriteRenderer* body = parked ? ambulanceBody(*parked) : nullptr;
    Option<Either<std::string, Vector2>> lift = whereThePatientIsLifted(resolver());
    // The open drawer lies along the bottom of the view, where the bed stands at the end of the wards, and may hide
    // all of her that a finger takes: a child folds it first.
    if (lift && lift->ifLeft() && _player.reach(EDITOR_TAB) && tapIfInReach(DRAWER)) {
        _player.wait(SECOND);
        lift = whereThePatientIsLifted(resolver());
    }
    if (!body) {
        return missed("ambulance", "its body was not shown");
    }
    if (const std::string* whyNot = lift ? lift->ifLeft() : nullptr) {
        // At the end of a floor the view goes no further, and a bed there may lie under the interface.
        return missed("ambulance", format("a finger could not lift the patient: {}", *whyNot));
    }
    // A bed that has been emptied meanwhile leaves only the car's screen to tap.
    if (const Vector2* grip = lift ? lift->ifRight() : nullptr) {
        const Bounds cover = body->bounds();
        const Vector3 past(cover.max().x + static_cast<float>(between(6, 18)) / 10,
                           cover.min().y + static_cast<float>(between(9, 16)) / 10, cover.center.z);
        const Vector2 out = glm::clamp(Vector2(Camera::main()->worldToScreen(past)), Vector2(10),
                                       Vector2(screen().width() - 10, screen().height() - 10));
        note(format("lifts the patient at {} to {}", describe(*grip, ""), describe(out, "")));
        _player.drag(*grip, out);
    }
    tapIfInReach(AMBULANCE);
    // Once she is out it stands empty, or sets off for the next patient if there is one.
    for (int frame = 0; frame < 2 * SECOND; ++frame) {
        const Handle<game::AmbulanceControllerInit> car = ambulance();
        if (!car || ambulanceState(*car) != game::VisitorVehicleState::ArrivedFull) {
            return true;
        }
        _player.wait(1);
    }
    return missed("ambulance", "the patient was still in the bed after the lift");
}

bool Monkey::missed(const std::string& errand, const std::string& why) {
    note(format("gives up the {}: {}", errand, why));
    ++misses[errand][why];
    return false;
}

bool Monkey::serve(const Delivery& delivery, const std::string& errand) {
    const auto arrived = [&] { return hasArrived(delivery, _player); };
    // Why it has not gone again, if it does not show its order button in the end.
    std::string whyNot;
    const Handle<game::TruckControllerInit> truck = delivery.root == TRUCK_DELIVERY.root
                                                        ? firstOf<game::TruckControllerInit>()
                                                        : Handle<game::TruckControllerInit>();
    const Handle<game::TaxiControllerInit> taxi =
        truck ? Handle<game::TaxiControllerInit>() : firstOf<game::TaxiControllerInit>();
    if ((truck && !waitWhileTheTruckDrives(_player, *truck, 8 * SECOND)) ||
        (taxi && !waitWhileTheTaxiDrives(_player, *taxi, resolver(), 8 * SECOND))) {
        whyNot = "it was still on its way after eight seconds";
    }
    const bool offersItsClaim = truck ? truckOffersItsClaim(*truck) : taxi && taxiOffersItsClaim(*taxi);
    if (offersItsClaim && _player.place(delivery.claim) && bringIntoView(delivery.claim) &&
        tapPastTheDrawer(_player, delivery.claim, [this](const std::string& name) { note("taps " + name); })) {
        ++errands[errand + " brought in"];
        for (int frame = 0; frame < 5 * SECOND && !arrived(); ++frame) {
            _player.wait(1);
        }
        whyNot = arrived() ? "" : "it did not stand ready at its stop after the claim";
    }
    const std::string body = format("{}/{}", delivery.root, delivery.body);
    if (arrived() && !bringIntoView(body)) {
        whyNot = "its body could not be brought into sight";
    } else if (arrived()) {
        // The taxi's visitor can be taken out once its door is open.
        if (delivery.root == TAXI_DELIVERY.root) {
            openTheTaxi(_player, [this](const std::string& name) { note("taps " + name); });
        }
        SceneObject* vehicle = vehicleOf(delivery);
        const SceneObject* picture = vehicle ? vehicle->find(delivery.body) : nullptr;
        if (const SpriteRenderer* cover = picture ? picture->component<SpriteRenderer>() : nullptr) {
            for (const Handle<game::InteractableObjectBaseInit>& thing : loadOf(*vehicle)) {
                if (thing && !thing->wasDestroyed()) {
                    if (std::string why = takeOut(thing, *cover); !why.empty()) {
                        whyNot = std::move(why);
                    }
                }
            }
        }
        // Emptied, it drives off, and shows its order button once it has gone.
        for (int frame = 0; frame < 6 * SECOND && !_player.place(delivery.order); ++frame) {
            _player.wait(1);
        }
        if (!_player.place(delivery.order) && whyNot.empty()) {
            whyNot = "it did not drive off once it was emptied";
        }
    }
    // A finger at play may have opened the truck's choice of goods already, which hides its order button.
    const bool isChoosing = truck && truckChoiceShows(_player);
    if (!isChoosing && !_player.place(delivery.order)) {
        return missed(errand, whyNot.empty() ? "its order button did not show" : whyNot);
    }
    const auto tapped = [this](const std::string& name) { note("taps " + name); };
    if (!isChoosing && !bringIntoView(delivery.order)) {
        return missed(errand, "its order button could not be reached");
    }
    if (!truck) {
        return tapPastTheDrawer(_player, delivery.order, tapped) ||
               missed(errand, "its order button could not be reached");
    }
    const std::string goods = std::string(TRUCK_CHOICE) + TRUCK_GOODS[between(0, TRUCK_GOODS.size() - 1)];
    if (isChoosing) {
        bringIntoView(goods);
    }
    const std::string whyNotOrdered = orderTheTruck(_player, *truck, goods, tapped);
    return whyNotOrdered.empty() || missed(errand, whyNotOrdered);
}

std::string Monkey::takeOut(const Handle<game::InteractableObjectBaseInit>& thing, const SpriteRenderer& body) {
    SceneObject& object = thing->sceneObject();
    const bool isCharacter = object.find("Figure/Head/Grip") != nullptr;
    Option<Vector2> from;
    if (isCharacter) {
        const Either<std::string, Vector2> lift = whereAFingerLifts(object);
        if (const std::string* why = lift.ifLeft()) {
            return format("a finger could not lift {} out of it: {}", object.name(), *why);
        }
        from = lift.RightValue();
    } else {
        from = drive::clearPointOf(object, drive::gameThingOf);
    }
    if (!from || !drive::isOnScreen(*from)) {
        return format("a finger could not reach {} in it", object.name());
    }
    // It is let go of on the floor beside the body, towards the floor's middle, where nothing of the vehicle lies.
    const Bounds cover = body.bounds();
    const float aside = static_cast<float>(between(6, 18)) / 10;
    const float x = cover.center.x < 0 ? cover.max().x + aside : cover.min().x - aside;
    const Vector3 beside(x, cover.min().y + static_cast<float>(between(9, 16)) / 10, cover.center.z);
    const Vector2 to = glm::clamp(Vector2(Camera::main()->worldToScreen(beside)), Vector2(10),
                                  Vector2(screen().width() - 10, screen().height() - 10));
    note(format("lifts {} out of the vehicle at {} to {}", object.name(), describe(*from, ""), describe(to, "")));
    _player.drag(*from, to);
    _player.wait(SECOND / 2);
    return {};
}

Option<Monkey::Aim> Monkey::aCharacter() {
    // Where a finger really reaches one: a character's middle may lie behind a table or the interface.
    std::map<SceneObject*, std::string> characters;
    for (const auto& [object, holder] : resolver().initToHolder()) {
        if (!object || object->wasDestroyed()) {
            continue;
        }
        // One that the menu would let go of at once brings no button, and a child who wants it takes another.
        if (const auto id = object->objectId().AsSpawnableObjectId();
            id && id->templateAddress.v.starts_with("characters/") && emotionsMenuMayServe(*object)) {
            characters.emplace(&object->sceneObject(), id->ToString());
        }
    }
    std::vector<Aim> points;
    for (const drive::Touchable& touchable : touchablesUnwatched(_player)) {
        if (!touchable.point || !touchable.object || !characters.contains(touchable.object.get())) {
            continue;
        }
        // A child takes a character by the head, or where else she is taken. A finger on her clothes pulls them off
        // her instead, and one where something lies in front, as the desk before the doctor, touches that.
        if (const Either<std::string, Vector2> grip = whereAFingerLifts(*touchable.object); grip.ifRight()) {
            points.push_back({*grip.ifRight(), characters.at(touchable.object.get())});
        }
    }
    if (points.empty()) {
        return None;
    }
    return points[between(0, static_cast<int>(points.size()) - 1)];
}

Handle<game::InteractableObjectBaseInit> Monkey::characterNamed(const std::string& id) {
    for (const auto& [object, holder] : resolver().initToHolder()) {
        const auto spawned = object && !object->wasDestroyed() ? object->objectId().AsSpawnableObjectId() : None;
        if (spawned && spawned->ToString() == id) {
            return object;
        }
    }
    return {};
}

bool Monkey::emotionsMenuButtonShows() {
    // A menu that serves nobody takes its button away, and a tap on it while it goes opens nothing.
    for (const game::EmotionsMenuUI* menu : app().scenes().components<game::EmotionsMenuUI>()) {
        const Handle<game::EmotionsMenuUIInit>& init = menu->init();
        if (init && init->runtime().stateRx().value().kind != game::EmotionsMenuState::Kind::Hidden) {
            return _player.reach(EMOTIONS).isSome();
        }
    }
    return false;
}

bool Monkey::emotionsMenuIsCovered() {
    for (const game::EmotionsMenuUI* menu : app().scenes().components<game::EmotionsMenuUI>()) {
        const Handle<game::EmotionsMenuUIInit>& init = menu->init();
        if (init && init->runtime().selection().blockersRx().value().any()) {
            return true;
        }
    }
    return false;
}

void Monkey::closeEditors() {
    drive::closeEditors(_player, [this](const std::string& close) { note("taps " + close); });
}

void Monkey::runErrand() {
    // What the fingers let go of may have been a button, whose editor takes a moment to come: the child looks once
    // it has.
    if (liftFingers()) {
        _player.wait(SECOND / 2);
    }
    // A finger may have sent the view to another floor: the child watches it come before going for what is there,
    // since a drag on the way does not pan, and the floor it leaves soon goes out of sight.
    for (int frame = 0; frame < 5 * SECOND && isRidingBetweenFloors(); ++frame) {
        _player.wait(1);
    }
    // Only an errand whose button is in reach now, a character for the emotions menu, or the ambulance waiting with its
    // patient.
    const std::map<std::string, const char*> buttons{{"room editor", ROOM_EDITOR},
                                                     {"character editor", CHARACTER_EDITOR},
                                                     {"drawer's editor tab", DRAWER},
                                                     {"emotions menu", EMOTIONS},
                                                     {"taxi", TAXI},
                                                     {"truck", TRUCK}};
    std::vector<std::string> possible;
    // The vehicles stand at a floor's far ends, mostly out of sight: a child pans to one that stands there, unless an
    // editor covers the floor. The ambulance has no order button: it is sent by lifting its patient out of its bed, on
    // the floor where it stands.
    const bool mayPan = _player.reach(LEAVE_BUTTON).isSome();
    const Handle<game::AmbulanceControllerInit> car = ambulance();
    // The taxi and the truck want something of a child whenever their order button or their timer's claim button
    // shows, and while they stand with what they brought, the taxi once it has opened: all on the floor in sight.
    const auto wants = [&](const Delivery& delivery) { return mayPan && wantsAChild(delivery, _player); };
    // The emotions menu hides while an editor, a popup or the open drawer covers the floor: a character tapped in the
    // character editor or lifted in the drawer brings no menu.
    const bool menuMayShow = mayPan && !_player.reach(EDITOR_TAB) && !emotionsMenuIsCovered();
    const auto mayDo = [&](const std::string& name) {
        if (name == "emotions menu") {
            return menuMayShow && (emotionsMenuButtonShows() || aCharacter());
        }
        if (name == "ambulance") {
            return mayPan && car && ambulanceWaitsForAChild(*car, _player);
        }
        return _player.reach(buttons.at(name)) || (name == "taxi" && wants(TAXI_DELIVERY)) ||
               (name == "truck" && wants(TRUCK_DELIVERY));
    };
    for (const std::string& name : errandNames()) {
        if (mayDo(name)) {
            possible.push_back(name);
        }
    }
    if (possible.empty()) {
        return;
    }
    // A vehicle that wants something draws a child to it: one of them is chosen half of the time, if any.
    std::vector<std::string> vehicles;
    std::ranges::copy_if(possible, std::back_inserter(vehicles), [](const std::string& name) {
        return name == "taxi" || name == "truck" || name == "ambulance";
    });
    const std::vector<std::string>& among = !vehicles.empty() && chance(0.5f) ? vehicles : possible;
    const std::string errand = among[between(0, static_cast<int>(among.size()) - 1)];
    note("sets out for the " + errand);
    ++errands[errand];
    bool reached = false;
    if (errand == "room editor" || errand == "character editor") {
        reached = tapIfInReach(errand == "room editor" ? ROOM_EDITOR : CHARACTER_EDITOR);
        if (reached) {
            _player.wait(4 * SECOND);
            playAWhile();
            // The character editor is saved now and then before it is closed.
            if (errand == "character editor" && chance(0.5f) && tapIfInReach("Save")) {
                _player.wait(2 * SECOND);
            }
            // Sometimes it stays open, to be closed on the way out.
            if (chance(0.8f)) {
                closeEditors();
            }
        }
    } else if (errand == "drawer's editor tab") {
        reached = tapIfInReach(DRAWER);
        if (reached) {
            _player.wait(SECOND);
            tapIfInReach(EDITOR_TAB);
            _player.wait(SECOND / 2);
            playAWhile();
            // An open drawer shows its tabs; a tap on its button folds it again.
            if (_player.reach(EDITOR_TAB) && chance(0.8f)) {
                tapIfInReach(DRAWER);
                _player.wait(SECOND);
            }
        }
    } else if (errand == "emotions menu") {
        // The menu is for the character last tapped or lifted. It comes up open the first few times, and folded onto
        // its button after that, which a tap opens.
        Handle<game::InteractableObjectBaseInit> touched;
        if (!emotionsMenuButtonShows()) {
            const Option<Aim> character = aCharacter();
            if (character) {
                touched = characterNamed(character->thing);
            }
            if (character && chance(0.5f)) {
                note(format("taps the character {}", describe(character->point, character->thing)));
                _player.tap(character->point);
            } else if (character) {
                const Vector2 to = character->point + Vector2(between(-80, 80), between(-40, 40));
                note(format("lifts the character {} to {}", describe(character->point, character->thing),
                            describe(to, "")));
                _player.drag(character->point, to);
            }
            for (int frame = 0; frame < SECOND && !emotionsMenuButtonShows(); ++frame) {
                _player.wait(1);
            }
        }
        const bool buttonShows = emotionsMenuButtonShows();
        if (!emotionsMenuIsOpen() && tapIfInReach(EMOTIONS)) {
            _player.wait(SECOND / 2);
        }
        reached = emotionsMenuIsOpen();
        if (reached) {
            playAWhile();
        } else if (touched && !buttonShows && !emotionsMenuMayServe(*touched)) {
            // Let go where something blocks her, as in the gravity chamber, she is no longer served: the menu keeps
            // to its rules.
            note(format("finds the menu serving nobody: {} is where the menu lets go of her", touched->name()));
        } else {
            missed(errand, buttonShows ? "its button did not open it" : "no button came for the character");
        }
    } else if (errand == "truck") {
        reached = serve(TRUCK_DELIVERY, errand);
    } else if (errand == "ambulance") {
        reached = sendTheAmbulance();
    } else {
        reached = serve(TAXI_DELIVERY, errand);
    }
    if (reached) {
        ++errands[errand + " in reach"];
    }
    _player.wait(SECOND);
    check();
}

void Monkey::interrupt() {
    // Going to the background takes every finger away.
    _gestures = {};
    const int frames = between(1, 10);
    note(format("sends the game to the background for {} frames", frames));
    _player.pause();
    _player.wait(frames);
    _player.resume();
}

Monkey::Aim Monkey::aim(Option<std::vector<drive::Touchable>>& touchables) {
    // An open editor hides the way back to the map, and the fingers play in the editor instead.
    const Option<Vector2> leave = _player.place(LEAVE_BUTTON);
    const bool looks = chance(0.8f);
    if (looks && !touchables) {
        touchables.emplace(touchablesUnwatched(_player));
    }
    const std::vector<drive::Touchable> things = looks ? *touchables : std::vector<drive::Touchable>();
    for (;;) {
        Aim aim;
        if (!things.empty() && chance(0.9f)) {
            const drive::Touchable& thing = things[between(0, static_cast<int>(things.size()) - 1)];
            aim = {*thing.point, thing.object ? thing.object->name() : ""};
        } else {
            aim.point = Vector2(between(0, screen().width() - 1), between(0, screen().height() - 1));
        }
        if (!leave || glm::distance(aim.point, *leave) > CLEAR_OF_LEAVING) {
            return aim;
        }
    }
}

void Monkey::startGesture(int finger) {
    Option<std::vector<drive::Touchable>> touchables;
    const Aim from = aim(touchables);
    if (chance(0.3f)) {
        const int length = between(1, 8);
        _gestures[finger] = Gesture{from.point, from.point, length, length, length, from.thing};
        note(format("finger {} taps {} for {} frames", finger, describe(from.point, from.thing), length));
    } else {
        const int movesAt = between(0, 14);
        const int arrivesAt = movesAt + between(2, 50);
        const Aim to = aim(touchables);
        _gestures[finger] =
            Gesture{from.point, to.point, movesAt, arrivesAt, arrivesAt + (chance(0.1f) ? 3 * SECOND : between(0, 20)),
                    from.thing};
        note(format("finger {} presses {} to drag it to {} from frame {} to {}, and lets go {} frames after", finger,
                    describe(from.point, from.thing), describe(to.point, to.thing), movesAt, arrivesAt,
                    _gestures[finger]->liftsAt - arrivesAt));
        ++drags;
    }
    input().press(finger, from.point);
}

void Monkey::moveFingers() {
    for (int finger = 0; finger < FINGERS; ++finger) {
        Option<Gesture>& gesture = _gestures[finger];
        if (!gesture) {
            continue;
        }
        if (++gesture->age > gesture->liftsAt) {
            if (gesture->to != gesture->from) {
                note(format("finger {} lets go at {}, having taken {}", finger, describe(gesture->to, ""),
                            describe(gesture->from, gesture->thing)));
            }
            input().release(finger);
            gesture = None;
        } else if (gesture->age > gesture->movesAt && gesture->age <= gesture->arrivesAt) {
            const float progress = static_cast<float>(gesture->age - gesture->movesAt) /
                                   static_cast<float>(gesture->arrivesAt - gesture->movesAt);
            input().move(finger, glm::mix(gesture->from, gesture->to, progress));
        }
    }
}

bool Monkey::liftFingers() {
    const bool anyDown =
        std::ranges::any_of(_gestures, [](const Option<Gesture>& gesture) { return gesture.isSome(); });
    if (anyDown) {
        note("lets go with every finger");
    }
    for (int finger = 0; finger < FINGERS; ++finger) {
        input().release(finger);
    }
    _gestures = {};
    return anyDown;
}

void Monkey::check() {
    const World before = std::exchange(_world, inspectLocation());
    requireEveryThingOnceIn(resolver());
    for (const auto& [id, now] : _world) {
        const auto was = before.find(id);
        snaps += was != before.end() && !now.holder.empty() && now.holder != was->second.holder ? 1 : 0;
    }
}

void Monkey::leaveLocation() {
    if (chance(0.3f)) {
        // The back key first closes the popup in front, if there is one, and then asks whether to go; pressed once
        // more, it takes the question away again.
        note("presses back until asked whether to go, and once more");
        for (int press = 0; press < MOST_BACK_PRESSES && !_player.place(EXIT_DIALOG); ++press) {
            _player.back();
            _player.wait(SECOND);
        }
        if (!_player.place(EXIT_DIALOG)) {
            throw drive::PlayError(
                format("The back key pressed {} times did not ask whether to go", MOST_BACK_PRESSES));
        }
        _player.back();
        _player.wait(SECOND);
    }
    // An editor that a finger opened is closed first, with its own button, as a child would.
    closeEditors();
    _player.until(LEAVE_BUTTON);
    note("taps " + std::string(LEAVE_BUTTON));
    // The location is saved as it stands when the finger lets go, and a vehicle may bring somebody while the finger
    // is down, so it is looked at only then.
    _player.down(0, LEAVE_BUTTON);
    _player.wait(2);
    if (_saved) {
        _saved = inspectLocation();
    }
    _player.up(0);
    _player.until(drive::MAP_BACK_BUTTON);
}

} // namespace dv::soak
