// The taxi of the Clinic, played by fingers: ordered, waited for across a restart, claimed and emptied, and its
// visitor carried home in the wagon for good.

#include "core/json/json.h"
#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/loop/clocks.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/rig.h"
#include "engine/skeleton/world_skeleton.h"
#include "engine/storage/data_folder.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/camera/panel_in_sight.h"
#include "game/character_editor/screen.h"
#include "game/characters/body_part_supports.h"
#include "game/characters/character.h"
#include "game/clickables/toggle_clickable.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_support.h"
#include "game/delivery/enum_input.h"
#include "game/delivery/truck.h"
#include "game/dragging/draggable_interface.h"
#include "game/dragging/hand_held_interface.h"
#include "game/emotions_menu/menu_runtime.h"
#include "game/emotions_menu/menu_state.h"
#include "game/emotions_menu/menu_ui.h"
#include "game/floors/floor_manager.h"
#include "game/hud/ui_manager.h"
#include "game/motion/cutouts.h"
#include "game/moving_toys/moving_robot.h"
#include "game/moving_toys/remote_car.h"
#include "game/neighbours/character.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/patients/patients_init.h"
#include "game/poses/character_runtime.h"
#include "game/poses/hand_support.h"
#include "game/props/wire_element.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/snapping.h"
#include "game/surfaces/surface.h"
#include "game/surfaces/surface_interface.h"
#include "game/triggers/trigger_forwarder.h"
#include "game/visitors/ambulance.h"
#include "game/visitors/taxi.h"
#include "kit/buttons/ui_button.h"
#include "support/game/near.h"
#include "support/game/old_saves.h"
#include "support/game/play_test.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;
using S = VisitorVehicleState;

constexpr auto ZOE = "characters/child%zoe";
constexpr auto SUITCASE = "visitors/suitcase%zoe_suitcase";
/// Where a neighbour sits down on a seat.
constexpr auto KENJI_SEAT = "Figure/Root/rig_Pelvis/Seat";
/// The ambulance's own tools, and the hook on its wall that each hangs from.
constexpr std::pair<const char*, const char*> KIT_HOOKS[] = {{"AmbulanceDefibrillator", "DefibrillatorHook"},
                                                             {"AmbulanceMask", "MaskHook"}};

std::string corners(const Rect& box) {
    return format("from ({}, {}) to ({}, {})", box.xMin(), box.yMin(), box.xMax(), box.yMax());
}

class VisitorsTest : public test::PlayTest {
protected:
    static TaxiControllerInit& taxi() { return dynamic_cast<TaxiControllerInit&>(thing("Taxi")); }
    static S taxiState() { return taxi().state().value().state; }
    static std::string holderOf(std::string_view id) {
        const auto holder = holderObjectOf(thing(id));
        return holder ? holder->sceneObject().name() : "nothing";
    }
    /// The visitors anywhere in the house, by the files of the last save and the location that is open.
    static std::size_t countInLocation(std::string_view id) { return test::countSpawned(commonArgs(), id); }
    /// Whether every picture of the thing lies within the car's picture and is drawn behind it.
    static bool hiddenBy(const SpriteRenderer& car, const Init& object) {
        const Bounds cover = car.bounds();
        bool anyPicture = false;
        for (const SpriteRenderer* picture : object.sceneObject().componentsInChildren<SpriteRenderer>()) {
            if (!picture->isActiveAndEnabled()) {
                continue;
            }
            anyPicture = true;
            const Bounds seen = picture->bounds();
            const bool within = seen.min().x >= cover.min().x && seen.max().x <= cover.max().x &&
                                seen.min().y >= cover.min().y && seen.max().y <= cover.max().y;
            if (!within || seen.center.z < cover.center.z) {
                return false;
            }
        }
        return anyPicture;
    }
    /// Where the ambulance's body stands once it has parked, in the location that is open.
    static MinMaxFloat whereTheAmbulanceParks() {
        Init& car = thing("Ambulance");
        const float away = Handle(car.sceneObject().find("Car"))->transform().localPosition().x;
        const Bounds body = Handle(car.sceneObject().find("Car/Body"))->requireComponent<Collider>().bounds();
        return MinMaxFloat{body.min().x - away, body.max().x - away};
    }
    /// In the wards, waits for the ambulance to be away and leaves the Clinic's teddy where it will park.
    Init& leaveTheTeddyWhereTheAmbulanceParks() {
        showMap();
        visit("ClinicWards");
        Init& car = thing("Ambulance");
        lookAt(car.position2D().x + 2);
        EXPECT_TRUE(stepUntil([] { return ambulanceState() == S::Away; }, 60 * 60));
        Init& teddy = thing("playroom/teddy%clinic_teddy");
        carry(teddy, {car.position2D().x + 0.5f, thing("WardsGround").position2D().y + 0.6f});
        return teddy;
    }
    /// At the Clinic's reception, orders the taxi, waits for it, claims it and lets it stand a moment; from the launch,
    /// or else from the map.
    void bringTheTaxi(bool launched = false) {
        if (!launched) {
            showMap();
        }
        visit("ClinicGroundFloor");
        ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }));
        player.until("Taxi/Order/Button");
        player.tap("Taxi/Order/Button");
        player.until("Taxi/Panel/Bubble/Claim", 70 * 60);
        player.tap("Taxi/Panel/Bubble/Claim");
        ASSERT_TRUE(stepUntil([] { return taxiState() == S::ArrivedFull; }, 400));
        stepSeconds(1);
    }
    /// Brings the taxi; one finger takes the suitcase out of the trunk and holds it over the trunk again while another
    /// takes Zoe out of the open door and lets her go beside the car, so that the taxi sets off on the next frame.
    void holdTheSuitcaseOverTheTrunkAndTakeZoeOut() {
        ASSERT_NO_FATAL_FAILURE(bringTheTaxi());
        Init& suitcase = thing(SUITCASE);
        const Vector2 parked = taxi().position2D();
        carry(suitcase, {parked.x + 1, thing("GroundFloorGround").position2D().y - 0.7f});
        ASSERT_EQ(holderOf(SUITCASE), "nothing");
        player.tap("Taxi/Car/CharacterDoor/Leaf");
        stepSeconds(0.5f);
        const Handle<engine::SceneObject> trunk = taxiTrunk();
        ASSERT_TRUE(trunk);
        const auto overTrunk = [&] { return screen(Vector2(trunk->transform().position()) + Vector2(0, 0.4f)); };
        player.down(0, screen(suitcase.currentSortingData().WorldPosForCollisionCenter2D(suitcase.transform())));
        step(15);
        for (int frame = 0; frame < 10; ++frame) {
            player.move(0, overTrunk());
        }
        step(30);
        const auto partOf = [&](std::string_view path) {
            return Vector2(Handle(thing(ZOE).sceneObject().find(path))->transform().position());
        };
        Vector2 finger = partOf("Figure/Head/Grip") + Vector2(0, 0.25f);
        player.down(1, screen(finger));
        step(15);
        const Vector2 to(parked.x + 3, -3.1f);
        for (int frame = 0; frame < 50; ++frame) {
            finger += (to - partOf("Hips")) * 0.15f;
            player.move(1, screen(finger));
        }
        player.up(1);
    }
    static Handle<engine::SceneObject> taxiTrunk() { return Handle(taxi().sceneObject().find("Car/Trunk")); }
    /// The suitcase let go over the trunk of the leaving taxi stays behind, and the shut trunk takes nothing, however
    /// near a finger gets, until the taxi stands again.
    void expectTheSuitcaseLeftBehindByAShutTrunk() {
        stepSeconds(3);
        EXPECT_NE(holderOf(SUITCASE), "Trunk");
        const auto trunkInit = commonArgs().resolver->TryGetObjectInit(
            Handle(taxiTrunk()->requireComponent<InteractableObjectHolder>().interactableObject()), true);
        ASSERT_TRUE(trunkInit);
        EXPECT_TRUE(trunkInit->AreInteractionsBlockedBy("door-closed"));
        EXPECT_EQ(countInLocation(SUITCASE), 1U);
    }
    static TruckControllerInit& gardenTruck() { return dynamic_cast<TruckControllerInit&>(thing("GardenTruck")); }
    /// Opens the lawn by the garden's truck, waits for the truck to be ready, and orders these goods from it.
    void orderFromTheGardensTruck(const std::string& goods) {
        showMap();
        visit("GardenLawn");
        lookAt(26);
        ASSERT_TRUE(
            stepUntil([] { return gardenTruck().state().value().state == TruckController::State::DrivingOut; }));
        player.until("Truck/Order/Button");
        player.tap("Truck/Order/Button");
        stepSeconds(0.5f);
        player.tap(goods);
    }
    /// Drags a thing by the middle of its collider and lets go there.
    /// Opens the Clinic's ground floor and waits there until the taxi has driven off and its order button shows, with
    /// the view on the taxi's stop; gives where it stops.
    float lookAtTheTaxisEmptyStop() {
        showMap();
        visit("ClinicGroundFloor");
        EXPECT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }));
        player.until("Taxi/Order/Button");
        const float stop = thing("Taxi").position2D().x;
        lookAt(stop);
        return stop;
    }
    void carry(const Init& item, Vector2 to, float secondsAfter = 1.5f) {
        player.drag(screen(item.currentSortingData().WorldPosForCollisionCenter2D(item.transform())), screen(to));
        stepSeconds(secondsAfter);
    }
    /// Drags a person by the head, a little above its grip, until the hips are there, and lets go.
    void move(std::string_view id, Vector2 to, float secondsAfter = 1.5f, Vector2 fromGrip = {0, 0.25f}) {
        const auto partOf = [&](std::string_view path) {
            return Vector2(Handle(thing(id).sceneObject().find(path))->transform().position());
        };
        Vector2 finger = partOf("Figure/Head/Grip") + fromGrip;
        player.down(0, screen(finger));
        step(15);
        for (int frame = 0; frame < 50; ++frame) {
            finger += (to - partOf("Hips")) * 0.15f;
            player.move(0, screen(finger));
        }
        step(15);
        player.up(0);
        stepSeconds(secondsAfter);
    }
    /// Whether at some place of a thing where a finger could touch it, what lies foremost there is accepted by `is`.
    static bool foremostSomewhereOn(Init& object, const std::function<bool(const engine::SceneObject&)>& is) {
        for (const drive::Touchable& part : drive::findTouchables(object.sceneObject(), drive::gameThingOf)) {
            if (!part.point) {
                continue;
            }
            const Vector2 world(engine::Camera::main()->screenToWorld(*part.point));
            for (const Handle<engine::Collider>& collider : engine::collisionWorld().overlapPoint(world)) {
                if (engine::SceneObject* foremost = drive::gameThingOf(*collider)) {
                    if (is(*foremost)) {
                        return true;
                    }
                    break;
                }
            }
        }
        return false;
    }
    /// Whether some place of a thing lies on the screen where a finger could touch it.
    static bool hasPlaceOnScreen(Init& object) {
        for (const drive::Touchable& part : drive::findTouchables(object.sceneObject(), drive::gameThingOf)) {
            if (part.point) {
                return true;
            }
        }
        return false;
    }
    /// Whether a finger can reach a thing: at some place of its, nothing else lies in front.
    static bool inReach(Init& object) {
        return foremostSomewhereOn(
            object, [&](const engine::SceneObject& foremost) { return &foremost == &object.sceneObject(); });
    }
    static S ambulanceState() {
        return dynamic_cast<AmbulanceControllerInit&>(thing("Ambulance")).state().value().state;
    }
    /// What the truck brought that still lies in its crates.
    static std::vector<Handle<Init>> goodsInTheCrates() { return heldIn("Crate"); }
    /// Lays a thing on the rack on the ambulance's roof.
    void putOnTheShelf(Init& item) {
        SnappingExts::UnsnapThisFromItsPlace(item, true, true);
        thing("Ambulance/Shelf").GetProperty<Surface>()->SnapSomethingToIt(item, true);
        item.transform().setLocalPosition(Vector3(0.07f, -0.06f, item.transform().localPosition().z));
        step();
    }
    /// Whether the ambulance's mask is over Zoe's face, held by her features.
    static bool zoeWearsTheMask() {
        const auto held = TovoSpineBodyPartTag("features")
                              .GetBodyPart(*thing(ZOE).GetProperty<SpineCharacter>())
                              ->snapperHolder()
                              ->snapperHolder()
                              .TryGetSnappedInits();
        return held.size() == 1 && held[0].get() == &thing("AmbulanceMask");
    }
    /// Opens the wards with the view just right of the ambulance and waits until it has brought Zoe to its bed.
    Init& waitInTheWardsForTheAmbulanceWithZoe() {
        showMap();
        visit("ClinicWards");
        Init& car = thing("Ambulance");
        lookAt(car.position2D().x + 2);
        if (!stepUntil([] { return ambulanceState() == S::ArrivedFull && holderOf(ZOE) == "Bed"; }, 60 * 60)) {
            throw std::runtime_error("The ambulance did not bring Zoe to its bed.");
        }
        stepSeconds(2);
        return car;
    }
    /// Waits in the wards until the ambulance has brought Zoe to its bed, and puts its mask over her face.
    Init& waitInTheWardsForTheAmbulanceWithZoeInTheMask() {
        Init& car = waitInTheWardsForTheAmbulanceWithZoe();
        foldEmotionsMenu();
        pickUpAndCarry(thing("AmbulanceMask"), partOf(ZOE, "Figure/Mouth"));
        player.up(0);
        stepSeconds(1.5f);
        foldEmotionsMenu();
        if (!zoeWearsTheMask()) {
            throw std::runtime_error("The mask is on " + holderOf("AmbulanceMask"));
        }
        return car;
    }
    /// With the vehicle standing and Zoe in its seat: the door open, a tap takes her up for the emotions menu, and
    /// shutting the door on her takes the menu off her; shut, a tap does nothing to her and a finger cannot lift her
    /// out, so that the vehicle stands on with her; open again, a finger lifts her out.
    /// Where the shut door covers her, as the ambulance's rear doors do, a tap is the door's, and only a drag is tried.
    void expectOutOfReachOnlyBehindTheShutDoor(Init& car, const char* leaf, const char* seat, S (*state)(),
                                               bool doorCoversHer) {
        const auto shut = [&] { return Handle(car.sceneObject().find("Car/Front/Door"))->isActiveSelf(); };
        const auto setDoor = [&](bool open) {
            if (shut() == open) {
                player.tap(leaf);
                stepSeconds(1);
            }
            ASSERT_EQ(shut(), !open);
        };
        const auto tapZoe = [&](Vector2 grip) {
            player.tap(screen(partOf(ZOE, "Figure/Head/Grip") + grip));
            stepSeconds(1);
        };
        const Vector2 outside = car.position2D() + Vector2(3.6f, 0.1f);

        ASSERT_NO_FATAL_FAILURE(setDoor(true));
        foldEmotionsMenu();
        tapZoe({0, 0.25f});
        ASSERT_EQ(holderOf(ZOE), seat);
        EXPECT_EQ(inTheEmotionsMenu(), ZOE);
        // The menu, opened on her, may cover the door.
        foldEmotionsMenu();
        ASSERT_EQ(inTheEmotionsMenu(), ZOE);
        ASSERT_NO_FATAL_FAILURE(setDoor(false));
        EXPECT_EQ(inTheEmotionsMenu(), "nobody");

        struct Row {
            bool open;
            bool takenOut;
        };
        for (const Row& row : {Row{.open = false, .takenOut = false}, Row{.open = true, .takenOut = true}}) {
            SCOPED_TRACE(row.open ? "open" : "shut");
            ASSERT_NO_FATAL_FAILURE(setDoor(row.open));
            if (!row.open && !doorCoversHer) {
                for (const Vector2& grip : {Vector2(0, 0.25f), Vector2(-0.2f, 0.35f), Vector2(0.2f, 0)}) {
                    tapZoe(grip);
                    EXPECT_EQ(holderOf(ZOE), seat) << format("{}", grip);
                    EXPECT_EQ(inTheEmotionsMenu(), "nobody") << format("{}", grip);
                    EXPECT_TRUE(shut()) << format("{}", grip);
                }
            }
            move(ZOE, outside);
            EXPECT_EQ(holderOf(ZOE), row.takenOut ? "nothing" : seat);
            if (!row.takenOut) {
                EXPECT_TRUE(shut());
                EXPECT_EQ(inTheEmotionsMenu(), "nobody");
                stepSeconds(4);
                EXPECT_EQ(state(), S::ArrivedFull);
                EXPECT_EQ(holderOf(ZOE), seat);
            }
        }
    }
    /// The id of whom the emotions menu offers its emotions to, or "nobody".
    static std::string inTheEmotionsMenu() {
        for (const EmotionsMenuUI* menu : engine::app().scenes().components<EmotionsMenuUI>()) {
            if (const Handle<EmotionsMenuUIInit>& init = menu->init()) {
                const Handle<SpineCharacter> character = init->runtime().stateRx().value().character;
                if (character) {
                    const auto id = character->init().objectId().AsSpawnableObjectId();
                    return id ? id->v : character->init().sceneObject().name();
                }
            }
        }
        return "nobody";
    }
    /// Takes a patient out of the ambulance's bed and puts her on the floor beside the car, for the next one to come.
    void takeOutBesideTheCar(Init& her, const Init& car) {
        SnappingExts::UnsnapThisFromEverything(her, true, true);
        thing("WardsGround").GetProperty<Surface>()->SnapSomethingToIt(her, true);
        her.transform().setPosition(Vector3(car.position2D() + Vector2(3.6f, 0.1f), her.transform().position().z));
        stepSeconds(1.5f);
    }
    /// Where the ambulance's bonnet ends on the right.
    static float bonnetOf(Init& car) {
        return Handle(car.sceneObject().find("Car/Picture"))->requireComponent<SpriteRenderer>().bounds().max().x;
    }
    /// Pans along the ceiling, where nothing is in the way.
    static TruckControllerInit& truck() { return dynamic_cast<TruckControllerInit&>(thing("Truck")); }
    static TruckController::State truckState() { return truck().state().value().state; }
    /// The box that a part of a vehicle's buttons covers on the screen, in the world.
    static Bounds boxOfPart(const Init& vehicle, std::string_view path) {
        Vector3 low(std::numeric_limits<float>::max());
        Vector3 high(std::numeric_limits<float>::lowest());
        for (const Vector3& corner :
             Handle(vehicle.sceneObject().find(path))->requireComponent<engine::UiRect>().worldCorners()) {
            low = glm::min(low, corner);
            high = glm::max(high, corner);
        }
        return Bounds::fromSize((low + high) / 2.f, Vector3(Vector2(high - low), 1));
    }
    static Bounds boxOf(const Init& item) { return item.currentSortingData().ToBounds(item.transform()); }
    /// All that is drawn of that part of the Clinic's café counter.
    static Rect drawnOnTheCounter(const char* part) {
        Option<Rect> drawn;
        engine::SceneObject& counter = thing("CafeCounter").sceneObject();
        for (const engine::Renderer* renderer : Handle(counter.find(part))->componentsInChildren<engine::Renderer>()) {
            if (renderer->isActiveAndEnabled()) {
                const Rect box = renderer->bounds().rect();
                drawn = drawn ? Rect::fromMinMax(glm::min(drawn->min(), box.min()), glm::max(drawn->max(), box.max()))
                              : box;
            }
        }
        if (!drawn) {
            throw std::runtime_error(format("Nothing of the counter's {} is drawn.", part));
        }
        return *drawn;
    }
    /// Lets the thing go at three depths across the back of the floor below that part of the vehicle's buttons, and
    /// expects it each time in reach and not hidden behind the part.
    void letGoAcrossTheBackOfTheFloorBelow(const Init& vehicle, std::string_view part, Init& item) {
        SCOPED_TRACE(part);
        const float x = boxOfPart(vehicle, part).center.x;
        for (const float y : {-2.1f, -2.3f, -2.5f}) {
            SCOPED_TRACE(y);
            carry(item, Vector2(x, y));
            EXPECT_TRUE(inReach(item)) << "at (" << item.position2D().x << ", " << item.position2D().y << ")";
            EXPECT_GE(shownOf(boxOf(item), boxOfPart(vehicle, part)), 0.9f)
                << "behind " << part << " at (" << item.position2D().x << ", " << item.position2D().y << ")";
        }
    }
    /// The name of what holds a thing, or "nothing".
    static std::string holderOf(const Init& object) {
        const auto holder = holderObjectOf(object);
        return holder ? holder->sceneObject().name() : "nothing";
    }
    /// A neighbour from the garden, dropped onto the floor of the open location there.
    static Init& bringKenji(Vector2 at) {
        const Handle<InteractableObjectHolderInit> kenji =
            Spawning::Spawn(Vector3(at, 0), TemplateAddress{"neighbours/kenji"}, commonArgs(), {.fall = true});
        if (!kenji) {
            throw std::runtime_error("Kenji was not brought.");
        }
        return kenji->interactableInit();
    }
    /// Where a part of a thing is.
    static Vector2 pointOf(const Init& object, std::string_view path) {
        return Vector2(Handle(object.sceneObject().find(path))->transform().position());
    }
    /// This finger takes what lies at `from` and carries it until `part` is at `to`, and holds it there.
    void pull(int finger, Vector2 from, const std::function<Vector2()>& part, Vector2 to) {
        player.down(finger, screen(from));
        step(15);
        for (int frame = 0; frame < 50; ++frame) {
            from += (to - part()) * 0.15f;
            player.move(finger, screen(from));
        }
        step(15);
    }
    /// With the vehicle standing and Zoe in its seat, one finger lifts her out, a second puts Kenji into her place and
    /// lets him go, and the first lets her go beside the car.
    void seatKenjiInZoesPlace(Init& car, Init& kenji, const char* seat) {
        const Vector2 hips = pointOf(thing(ZOE), "Hips");
        const Vector2 beside = car.position2D() + Vector2(3.6f, 0.1f);
        pull(
            0, pointOf(thing(ZOE), "Figure/Head/Grip") + Vector2(0, 0.25f), [] { return pointOf(thing(ZOE), "Hips"); },
            beside + Vector2(0, 1.5f));
        pull(1, pointOf(kenji, "Whole"), [&] { return pointOf(kenji, KENJI_SEAT); }, hips);
        player.up(1);
        stepSeconds(1);
        ASSERT_EQ(holderOf(kenji), seat);
        player.move(0, screen(beside));
        step(15);
        player.up(0);
        stepSeconds(1.5f);
        ASSERT_EQ(holderOf(ZOE), "nothing");
    }
    /// How many pixels of two pictures of the screen are not alike.
    static std::size_t pixelsThatDiffer(const engine::Image& a, const engine::Image& b) {
        std::size_t differ = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const Color32 p = a.at(x, y);
                const Color32 q = b.at(x, y);
                differ += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30 ? 1 : 0;
            }
        }
        return differ;
    }
    /// Every picture of `who` that is drawn, but those named `apart`, lies within `cover`'s corners, and behind it.
    static void expectDrawnWithin(Init& who, const Bounds& cover, std::string_view apart = {}) {
        std::size_t looked = 0;
        for (const engine::Renderer* picture : who.sceneObject().componentsInChildren<engine::Renderer>()) {
            if (!picture->isActiveAndEnabled() || (!apart.empty() && picture->sceneObject().name() == apart)) {
                continue;
            }
            ++looked;
            const Bounds seen = picture->bounds();
            EXPECT_TRUE(seen.min().x >= cover.min().x && seen.max().x <= cover.max().x &&
                        seen.min().y >= cover.min().y && seen.max().y <= cover.max().y &&
                        seen.center.z > cover.center.z)
                << who.sceneObject().name() << "'s " << picture->sceneObject().name() << " reaches from "
                << seen.min().x - cover.min().x << ", " << seen.min().y - cover.min().y << " to "
                << seen.max().x - cover.max().x << ", " << seen.max().y - cover.max().y
                << " beyond the corners, at depth " << seen.center.z - cover.center.z << " behind";
        }
        EXPECT_GE(looked, 5U) << who.sceneObject().name();
    }
    /// How the vehicle's screen button looks: none is its normal look.
    static Option<kit::UIButton::StateOverride> lookOfGo(std::string_view vehicle) {
        return Handle(thing(vehicle).sceneObject().find("Car/Screen/Go"))
            ->requireComponent<kit::UIButton>()
            .currentStateOverride();
    }
    /// A vehicle standing full with him aboard shows Go as not to be pressed, and a press leaves it as it was.
    void expectAPressOfGoIgnoredWith(std::string_view vehicle, S (*state)(), Init& aboard, std::string_view place) {
        EXPECT_EQ(state(), S::ArrivedFull);
        EXPECT_EQ(holderOf(aboard), place);
        EXPECT_EQ(lookOfGo(vehicle), Some(kit::UIButton::StateOverride::Disabled));
        player.tap(std::string(vehicle) + "/Car/Screen/Go");
        stepSeconds(1);
        EXPECT_EQ(state(), S::ArrivedFull);
        EXPECT_EQ(holderOf(aboard), place);
    }
    void shot(const std::string& name) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / (name + ".png"));
        }
    }
};

TEST_F(VisitorsTest, ATaxiOrderedBeforeARestartBringsZoeWhoRidesHomeInTheWagonForGood) {
    showMap();
    visit("ClinicGroundFloor");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }));
    EXPECT_FALSE(find(ZOE));
    player.tap("Taxi/Order/Button");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::Away; }, 120));
    // She waits in the car, out of sight, until it comes.
    EXPECT_EQ(holderOf(ZOE), "Seat");
    leave();

    restart();
    showMap();
    visit("ClinicGroundFloor");
    // The taxi comes back as leaving; the wait goes on, and ends with the panel's button.
    EXPECT_NE(taxiState(), S::ArrivedFull);
    player.until("Taxi/Panel/Bubble/Claim", 40 * 60);
    shot("taxi_claim");
    player.tap("Taxi/Panel/Bubble/Claim");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::ArrivedFull; }, 400));
    EXPECT_EQ(holderOf(ZOE), "Seat");
    EXPECT_EQ(holderOf(SUITCASE), "Trunk");
    EXPECT_EQ(countInLocation(ZOE), 1U);
    shot("taxi_arrived");

    // The door opens, she gets out, and her suitcase falls out of the trunk 3 seconds later as the taxi leaves.
    player.tap("Taxi/Car/CharacterDoor/Leaf");
    stepSeconds(0.5f);
    move(ZOE, {-0.5f, -3.1f}, 0.1f); // in front of the lift, clear of the scales
    EXPECT_EQ(holderOf(ZOE), "nothing");
    EXPECT_EQ(taxiState(), S::WaitingForLuggageToBeEmpty);
    EXPECT_EQ(holderOf(SUITCASE), "Trunk");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }, 3 * 60));
    stepSeconds(1);
    EXPECT_EQ(holderOf(SUITCASE), "nothing");
    shot("taxi_left");

    // Into the wagon, and home.
    lookAt(-1);
    move(ZOE, {2.7f, 0});
    ASSERT_TRUE(thing(ZOE).IsSnappedToSurface());
    EXPECT_EQ(thing(ZOE).IsSnappedToSurface()->GetInit().sceneObject().name(), "Bed");
    leave();
    visit("HomeGroundFloor");
    lookAt(0);
    stepSeconds(3); // The wagon drives in.
    EXPECT_EQ(countInLocation(ZOE), 1U);
    move(ZOE, {-3, -2.6f});
    leave();

    restart();
    showMap();
    visit("HomeGroundFloor");
    EXPECT_EQ(countInLocation(ZOE), 1U);
    EXPECT_FALSE(thing(ZOE).IsSnappedToSurface() &&
                 thing(ZOE).IsSnappedToSurface()->GetInit().sceneObject().name() == "Bed");
    leave();
    visit("ClinicGroundFloor");
    EXPECT_EQ(countInLocation(ZOE), 0U);
    // Her suitcase stayed where it fell.
    EXPECT_EQ(countInLocation(SUITCASE), 1U);
}

// The taxi waits a moment for the luggage once its seat is empty, and leaves then whoever sits in it: she rides along,
// stays in its seat while it is away, also across a restart, and comes back in it on the next claim, the only one.
// What is let go on the floor in front of the taxi's stop while the taxi is away lies where a finger takes it again,
// and not behind its order button or the panel of its wait: the story book let go over the drawer's button on a 4:3
// screen, with the view a little short of the floor's left end, landed right under the order button, which hung over
// the floor there.
TEST_F(VisitorsTest, WhatIsLetGoAtTheTaxisStopWhileItIsAwayIsNotHiddenByItsButtons) {
    const float stop = lookAtTheTaxisEmptyStop();
    Init& book = thing("clinic_story_book");
    const auto letGoAcrossTheFloor = [&] {
        // From the floor's front edge to where it meets the wall.
        for (const float y : {-3.2f, -2.7f, -2.2f, -1.9f}) {
            SCOPED_TRACE(y);
            carry(book, Vector2(stop, y));
            EXPECT_TRUE(inReach(book)) << "at (" << book.position2D().x << ", " << book.position2D().y << ")";
        }
    };
    letGoAcrossTheFloor();
    player.tap("Taxi/Order/Button");
    player.until("Taxi/Panel/Bubble/Clock");
    letGoAcrossTheFloor();
    // Nor does the panel cover the reception's computer beside it, during the wait or once the claim button shows.
    Init& computer = thing("clinic/computer%computer");
    EXPECT_GE(shownOf(boxOf(computer), boxOfPart(thing("Taxi"), "Panel/Bubble")), 0.99f) << "during the wait";
    player.until("Taxi/Panel/Bubble/Claim", 70 * 60);
    stepSeconds(1);
    for (const std::string_view part : {"Panel/Bubble", "Panel/Bubble/Claim"}) {
        EXPECT_GE(shownOf(boxOf(computer), boxOfPart(thing("Taxi"), part)), 0.99f) << part << " covers the computer";
    }
}

// While the truck is away from the café, only its order button is drawn where it parks, and the floor there is open: a
// glass let go on it stands where it was let go, at the front as at the back. The empty place where it parks hid the
// glass as if the truck stood there, and the glass went to the floor's front edge, far below the finger.
TEST_F(VisitorsTest, WhatIsLetGoWhereTheTruckParksWhileItIsAwayLandsWhereItIsLetGo) {
    showMap();
    visit("ClinicGroundFloor");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }));
    ASSERT_TRUE(stepUntil([] { return truckState() == TruckController::State::DrivingOut; }));
    // The view is brought to `view`, and the thing let go at `x`, clear of the screen's sides, where the view would
    // follow the finger.
    const auto letGoAcrossTheFloor = [&](Init& item, float view, float x, const std::string& orderButton) {
        lookAt(view);
        player.until(orderButton);
        for (const float y : {-2.3f, -2.5f, -2.7f}) {
            SCOPED_TRACE(y);
            const Vector2 to(x, y);
            carry(item, to);
            ASSERT_TRUE(item.IsSnappedToSurface());
            EXPECT_EQ(item.IsSnappedToSurface()->GetInit().objectId().ToString(),
                      thing("GroundFloorGround").objectId().ToString());
            EXPECT_LT(glm::distance(middleOf(item), to), 0.05f)
                << "at (" << middleOf(item).x << ", " << middleOf(item).y << ")";
            EXPECT_TRUE(inReach(item));
        }
    };
    // In front of the café's counter, where the truck parks.
    letGoAcrossTheFloor(thing("kitchen/glass%clinic_glass"), 8.5f, 9.4f, "Truck/Order/Button");
    EXPECT_FALSE(truck().hasArrived());
}

// While the truck is away from the café, its order button and then the panel of its wait hang over the wall, where
// they hide neither what is let go on the floor where it parks nor what lies in the pastry case beside it: the button
// hung over the back of the floor, and a cookie let go there lay wholly behind it, and the panel covered the
// croissant on the case's lowest shelf for as long as the wait lasted.
TEST_F(VisitorsTest, WhatIsLetGoWhereTheTruckParksAndWhatLiesBesideItIsNotHiddenByItsButtons) {
    showMap();
    visit("ClinicGroundFloor");
    ASSERT_TRUE(stepUntil([] { return truckState() == TruckController::State::DrivingOut; }));
    Init& cookie = thing("food/cookie%clinic_cookie");
    lookAt(thing("Truck").position2D().x);
    player.until("Truck/Order/Button");
    letGoAcrossTheBackOfTheFloorBelow(thing("Truck"), "Order/Button", cookie);
    player.tap("Truck/Order/Button");
    stepSeconds(0.5f);
    player.tap("Vegetables");
    player.until("Truck/Panel/Bubble/Clock");
    stepSeconds(1);
    Init& croissant = thing("food/croissant%clinic_croissant");
    EXPECT_GE(shownOf(boxOf(croissant), boxOfPart(thing("Truck"), "Panel/Bubble")), 0.9f)
        << "The panel covers the croissant.";
    EXPECT_TRUE(inReach(croissant));
    letGoAcrossTheBackOfTheFloorBelow(thing("Truck"), "Panel/Bubble", cookie);
    // Nor does the panel hide the top of the cocoa machine below it, with its gauge, during the wait or once the claim
    // button shows.
    Init& cocoa = thing("CocoaMachine");
    EXPECT_GE(shownOf(boxOf(cocoa), boxOfPart(thing("Truck"), "Panel/Bubble")), 0.99f) << "during the wait";
    player.until("Truck/Panel/Bubble/Claim", 70 * 60);
    stepSeconds(1);
    for (const std::string_view part : {"Panel/Bubble", "Panel/Bubble/Claim"}) {
        EXPECT_GE(shownOf(boxOf(cocoa), boxOfPart(thing("Truck"), part)), 0.99f) << part << " covers the cocoa machine";
    }
    EXPECT_TRUE(inReach(cocoa));
}

// The café truck's order button, which is round, hangs on the wall clear of the awning above it, the menu board left of
// it and the cocoa machine below it. It covered the awning's right end.
TEST_F(VisitorsTest, TheCafeTrucksOrderButtonHangsClearOfTheAwningTheMenuBoardAndTheCocoaMachine) {
    showMap();
    visit("ClinicGroundFloor");
    ASSERT_TRUE(stepUntil([] { return truckState() == TruckController::State::DrivingOut; }));
    lookAt(thing("Truck").position2D().x);
    player.until("Truck/Order/Button");
    const Bounds button = boxOfPart(thing("Truck"), "Order/Button");
    const Vector2 middle(button.center);
    const float radius = button.extents.x;
    for (const char* part : {"Awning", "Menu", "CocoaMachine"}) {
        SCOPED_TRACE(part);
        const Rect drawn = drawnOnTheCounter(part);
        const Vector2 nearest = glm::clamp(middle, drawn.min(), drawn.max());
        EXPECT_GT(glm::distance(nearest, middle), radius)
            << "the button at (" << middle.x << ", " << middle.y << ") reaches over it, " << corners(drawn);
    }
    player.tap("Truck/Order/Button");
    stepSeconds(0.5f);
    EXPECT_TRUE(player.reach("Vegetables")) << "the tap does not reach it";
}

// The same on the lawn: the garden truck's order button and the panel of its wait hang over the hedge, since the
// button stood on the lawn where the truck parks and a cookie let go there lay behind it.
TEST_F(VisitorsTest, WhatIsLetGoWhereTheGardenTruckParksIsNotHiddenByItsButtons) {
    showMap();
    visit("GardenLawn");
    ASSERT_TRUE(stepUntil([] { return gardenTruck().state().value().state == TruckController::State::DrivingOut; }));
    Init& cookie = thing("food/cookie%neighbours_cookie");
    const float stop = gardenTruck().position2D().x;
    // The cookie lies further along the lawn: it is carried over to the truck's place a few steps at a time.
    for (int hop = 0; hop < 12 && cookie.position2D().x < stop - 2; ++hop) {
        lookAt(cookie.position2D().x + 2);
        carry(cookie, Vector2(std::min(cookie.position2D().x + 4, stop - 1.5f), -2.3f));
    }
    lookAt(stop);
    player.until("Truck/Order/Button");
    letGoAcrossTheBackOfTheFloorBelow(gardenTruck(), "Order/Button", cookie);
    player.tap("Truck/Order/Button");
    stepSeconds(0.5f);
    player.tap("Vegetables");
    player.until("Truck/Panel/Bubble/Clock");
    stepSeconds(1);
    letGoAcrossTheBackOfTheFloorBelow(gardenTruck(), "Panel/Bubble", cookie);
    player.until("Truck/Panel/Bubble/Claim", 70 * 60);
    letGoAcrossTheBackOfTheFloorBelow(gardenTruck(), "Panel/Bubble/Claim", cookie);
}

TEST_F(VisitorsTest, AVisitorPutBackInTheSeatWhileTheTaxiWaitsRidesAwayInItAndComesBackOnTheNextClaim) {
    showMap();
    visit("ClinicGroundFloor");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }));
    player.tap("Taxi/Order/Button");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::Away; }, 120));
    player.until("Taxi/Panel/Bubble/Claim", 40 * 60);
    player.tap("Taxi/Panel/Bubble/Claim");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::ArrivedFull; }, 400));
    const Vector2 seated(Handle(thing(ZOE).sceneObject().find("Hips"))->transform().position());
    player.tap("Taxi/Car/CharacterDoor/Leaf");
    stepSeconds(0.5f);
    move(ZOE, {-0.5f, -3.1f}, 0.1f);
    ASSERT_EQ(taxiState(), S::WaitingForLuggageToBeEmpty);
    move(ZOE, seated, 0.1f);
    ASSERT_EQ(holderOf(ZOE), "Seat");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }, 3 * 60));
    stepSeconds(1);
    EXPECT_EQ(holderOf(ZOE), "Seat");
    EXPECT_EQ(holderOf(SUITCASE), "nothing");
    leave();

    restart();
    showMap();
    visit("ClinicGroundFloor");
    EXPECT_EQ(holderOf(ZOE), "Seat");
    EXPECT_EQ(countInLocation(ZOE), 1U);
    player.until("Taxi/Order/Button", 10 * 60);
    player.tap("Taxi/Order/Button");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::Away; }, 120));
    // The second wait is a minute.
    player.until("Taxi/Panel/Bubble/Claim", 70 * 60);
    player.tap("Taxi/Panel/Bubble/Claim");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::ArrivedFull; }, 400));
    EXPECT_EQ(holderOf(ZOE), "Seat");
    EXPECT_EQ(countInLocation(ZOE), 1U);
}

// A child let go in the taxi's open doorway while it waits for the luggage of the visitor it brought sits down in its
// seat, where she fell behind the car and was put out beside it, and rides away with it once the wait is over.
TEST_F(VisitorsTest, AChildLetGoInTheTaxisDoorwayWhileItWaitsForTheLuggageSitsInItAndRidesAway) {
    ASSERT_NO_FATAL_FAILURE(bringTheTaxi());
    constexpr auto ANA = "characters/child%ana";
    const Vector2 seated = pointOf(thing(ZOE), "Hips");
    player.tap("Taxi/Car/CharacterDoor/Leaf");
    stepSeconds(0.5f);
    move(ZOE, thing("Taxi").position2D() + Vector2(3.6f, -0.4f), 0.1f);
    ASSERT_EQ(taxiState(), S::WaitingForLuggageToBeEmpty);
    // Her hips over the door's top edge, further below the seat than a lifted child's reach down to it.
    move(ANA, seated - Vector2(0, 0.45f), 0.1f);
    EXPECT_EQ(holderOf(ANA), "Seat");
    stepSeconds(0.5f);
    EXPECT_EQ(holderOf(ANA), "Seat");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }, 4 * 60));
    stepSeconds(1);
    EXPECT_EQ(holderOf(ANA), "Seat");
    EXPECT_EQ(holderOf(ZOE), "nothing");
    EXPECT_EQ(holderOf(SUITCASE), "nothing");
}

// Lifted out of her seat, the visitor has not left the taxi while the finger holds her: it waits for the luggage only
// once she is let go outside.
TEST_F(VisitorsTest, TheTaxiWaitsForTheLuggageOnceItsVisitorIsLetGoOutsideAndNotWhileAFingerHoldsHer) {
    ASSERT_NO_FATAL_FAILURE(bringTheTaxi());
    player.tap("Taxi/Car/CharacterDoor/Leaf");
    stepSeconds(0.5f);
    Vector2 finger = partOf(ZOE, "Figure/Head/Grip") + Vector2(0, 0.25f);
    player.down(0, screen(finger));
    step(15);
    const Vector2 outside(-0.5f, -3.1f);
    for (int frame = 0; frame < 50; ++frame) {
        finger += (outside - partOf(ZOE, "Hips")) * 0.15f;
        player.move(0, screen(finger));
    }
    stepSeconds(4);
    EXPECT_EQ(holderOf(ZOE), "nothing");
    EXPECT_EQ(taxiState(), S::ArrivedFull);
    player.up(0);
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::WaitingForLuggageToBeEmpty; }, 10));
    EXPECT_EQ(holderOf(SUITCASE), "Trunk");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }, 4 * 60));
    EXPECT_EQ(holderOf(ZOE), "nothing");
    EXPECT_EQ(countInLocation(ZOE), 1U);
}

// A tap on the visitor lifts her and lets her go where she sat, and she is still in her seat: the taxi stands on as
// before, with her luggage in the trunk, and does not take her home.
TEST_F(VisitorsTest, AVisitorTappedInTheTaxiStaysInItsSeatAndTheTaxiStandsOn) {
    ASSERT_NO_FATAL_FAILURE(bringTheTaxi());
    player.tap("Taxi/Car/CharacterDoor/Leaf");
    stepSeconds(0.5f);
    for (const Vector2& grip : {Vector2(0, 0.25f), Vector2(-0.2f, 0.35f), Vector2(0.2f, -0.05f)}) {
        player.tap(screen(partOf(ZOE, "Figure/Head/Grip") + grip));
        stepSeconds(1);
        EXPECT_EQ(holderOf(ZOE), "Seat") << format("{}", grip);
    }
    stepSeconds(4);
    EXPECT_EQ(taxiState(), S::ArrivedFull);
    EXPECT_EQ(holderOf(SUITCASE), "Trunk");
}

// A neighbour put into the taxi's seat in place of its visitor is seated in it as she was: the taxi stands full with
// him, its screen does not offer to send it away, and a press on it is ignored, where it looked inviting and the press
// only said that somebody still sat there. Lifted out, he is aboard while the finger holds him, and once he is let go
// beside it the taxi leaves.
TEST_F(VisitorsTest, ANeighbourInTheTaxisSeatKeepsItStandingFullUntilHeIsTakenOut) {
    ASSERT_NO_FATAL_FAILURE(bringTheTaxi());
    Init& car = thing("Taxi");
    const float stop = car.position2D().x;
    carry(thing(SUITCASE), {stop + 3, -3.1f}, 0.5f);
    ASSERT_EQ(holderOf(SUITCASE), "nothing");
    Init& kenji = bringKenji({stop + 6, -2.5f});
    stepSeconds(2);
    player.tap("Taxi/Car/CharacterDoor/Leaf");
    stepSeconds(0.5f);
    foldEmotionsMenu();
    ASSERT_NO_FATAL_FAILURE(seatKenjiInZoesPlace(car, kenji, "Seat"));
    stepSeconds(3);
    foldEmotionsMenu();
    shot("taxi_with_a_neighbour");
    // He sits as she did, his thighs along the seat towards the bonnet and his shins hanging down before it, and the
    // shut door hides him down to his shoes, where he stood on the seat with his head high above the roof.
    const std::string leg = "Figure/Root/rig_Pelvis/rig_RLeg1";
    const Vector2 hip = pointOf(kenji, leg);
    const Vector2 knee = pointOf(kenji, leg + "/rig_RLeg2");
    const Vector2 ankle = pointOf(kenji, leg + "/rig_RLeg2/rig_RLeg3");
    EXPECT_NEAR(knee.y, hip.y, 0.1f);
    EXPECT_GT(knee.x, hip.x + 0.15f);
    EXPECT_LT(ankle.y, knee.y - 0.15f);
    player.tap("Taxi/Car/CharacterDoor/Leaf");
    stepSeconds(0.5f);
    const auto& door = Handle(car.sceneObject().find("Car/Front/Door"))->requireComponent<SpriteRenderer>();
    ASSERT_TRUE(door.isActiveAndEnabled());
    shot("taxi_shut_on_a_neighbour");
    for (const engine::Renderer* picture : kenji.sceneObject().componentsInChildren<engine::Renderer>()) {
        if (picture->isActiveAndEnabled()) {
            EXPECT_GE(picture->bounds().min().y, door.bounds().min().y) << picture->sceneObject().name();
        }
    }
    // As a doll's, his shoes are behind the shut door: the screen is the same without them, where they rested on
    // the door's top edge.
    std::vector<Handle<engine::Renderer>> shoes;
    for (engine::Renderer* picture : kenji.sceneObject().componentsInChildren<engine::Renderer>()) {
        const std::string& name = picture->sceneObject().name();
        if (picture->isActiveAndEnabled() && (name.find("Leg3") != std::string::npos)) {
            shoes.emplace_back(*picture);
        }
    }
    ASSERT_GE(shoes.size(), 2U);
    const engine::Image withShoes = engine::renderSystem().capture();
    for (const Handle<engine::Renderer>& shoe : shoes) {
        shoe->setEnabled(false);
    }
    const engine::Image withoutShoes = engine::renderSystem().capture();
    for (const Handle<engine::Renderer>& shoe : shoes) {
        shoe->setEnabled(true);
    }
    EXPECT_EQ(pixelsThatDiffer(withShoes, withoutShoes), 0U);
    player.tap("Taxi/Car/CharacterDoor/Leaf");
    stepSeconds(0.5f);
    expectAPressOfGoIgnoredWith("Taxi", taxiState, kenji, "Seat");

    // The reception opened again finds the taxi standing with him, as one left full.
    const std::string id = kenji.objectId().AsSpawnableObjectId()->v;
    leave();
    visit("ClinicGroundFloor");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::ArrivedFull; }, 60));
    stepSeconds(2);
    EXPECT_EQ(taxiState(), S::ArrivedFull);
    ASSERT_EQ(holderOf(id), "Seat");
    EXPECT_EQ(countInLocation(ZOE), 1U);
    if (Handle(thing("Taxi").sceneObject().find("Car/Front/Door"))->isActiveSelf()) {
        player.tap("Taxi/Car/CharacterDoor/Leaf");
        stepSeconds(0.5f);
    }
    foldEmotionsMenu();
    shot("taxi_with_a_neighbour_again");

    const Vector2 beside = thing("Taxi").position2D() + Vector2(3.6f, 0.1f);
    Init& again = thing(id);
    pull(0, pointOf(again, "Whole"), [&] { return pointOf(again, KENJI_SEAT); }, beside + Vector2(0, 1.5f));
    stepSeconds(2);
    EXPECT_EQ(holderOf(again), "nothing");
    EXPECT_EQ(taxiState(), S::ArrivedFull) << "He is aboard while the finger holds him.";
    player.move(0, screen(beside));
    step(15);
    player.up(0);
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }, 60));
    stepSeconds(1);
    EXPECT_EQ(holderOf(again), "nothing");
}

// A child and a grown-up that the taxi brings each sit in it with their feet inside the car: its shut door hides them
// down to their shoes, where a grown-up's shoes stood on the floor below the car between its wheels.
TEST_F(VisitorsTest, AVisitorSitsInTheTaxiWithHerFeetHiddenByItsShutDoor) {
    std::set<std::string> builds;
    for (int brought = 0; brought < 2; ++brought) {
        ASSERT_NO_FATAL_FAILURE(bringTheTaxi(brought > 0));
        const engine::SceneObject* seat = thing("Taxi").sceneObject().find("Car/Seat");
        std::vector<Handle<Init>> riders;
        for (const Handle<Init>& held : heldIn("Seat")) {
            if (const Handle<Init> holder = holderObjectOf(*held); holder && &holder->sceneObject() == seat) {
                riders.push_back(held);
            }
        }
        ASSERT_EQ(riders.size(), 1U) << brought;
        Init& rider = *riders.front();
        const std::string id = rider.objectId().AsSpawnableObjectId()->v;
        builds.insert(id.substr(0, id.find('%')));
        foldEmotionsMenu();
        const auto& door =
            Handle(thing("Taxi").sceneObject().find("Car/Front/Door"))->requireComponent<SpriteRenderer>();
        if (!door.isActiveAndEnabled()) {
            // It comes back with the door as it was left, open.
            player.tap("Taxi/Car/CharacterDoor/Leaf");
            stepSeconds(0.5f);
        }
        ASSERT_TRUE(door.isActiveAndEnabled());
        shot(format("taxi_shut_on_{}", id.substr(id.find('%') + 1)));
        const Bounds cover = door.bounds();
        // The lowest row of the screen where she is drawn: where the picture changes when she is hidden.
        const engine::Image with = engine::renderSystem().capture();
        rider.sceneObject().setActive(false);
        const engine::Image without = engine::renderSystem().capture();
        rider.sceneObject().setActive(true);
        Option<int> lowest;
        for (int y = 0; y < with.height() && !lowest; ++y) {
            for (int x = 0; x < with.width(); ++x) {
                const Color32 a = with.at(x, y);
                const Color32 b = without.at(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30) {
                    lowest = y;
                    break;
                }
            }
        }
        ASSERT_TRUE(lowest) << id;
        const float doorBottom = screen(Vector2(cover.center.x, cover.min().y)).y;
        EXPECT_GE(static_cast<float>(*lowest), doorBottom - 1)
            << id << " is seen " << doorBottom - *lowest << " pixels below the door";

        // Out of the car onto the floor beside it, so that it leaves, and then fetches the next.
        player.tap("Taxi/Car/CharacterDoor/Leaf");
        stepSeconds(0.5f);
        const Vector2 beside = thing("Taxi").position2D() + Vector2(3.6f, 0.1f);
        SnappingExts::UnsnapThisFromEverything(rider, true, true);
        thing("GroundFloorGround").GetProperty<Surface>()->SnapSomethingToIt(rider, true);
        rider.transform().setPosition(Vector3(beside, rider.transform().position().z));
        ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }, 5 * 60)) << id;
        leave();
    }
    EXPECT_EQ(builds.size(), 2U) << "A child and a grown-up came.";
}

// The car's screen sends the taxi away while it waits for the luggage: the luggage falls out as when the wait ends,
// and does not ride away to lie beside the next visitor's in the trunk.
TEST_F(VisitorsTest, TheScreenSendsTheTaxiAwayWithoutTheLuggageItWaitedFor) {
    ASSERT_NO_FATAL_FAILURE(bringTheTaxi());
    player.tap("Taxi/Car/CharacterDoor/Leaf");
    stepSeconds(0.5f);
    move(ZOE, {-0.5f, -3.1f}, 0.1f);
    ASSERT_EQ(taxiState(), S::WaitingForLuggageToBeEmpty);
    ASSERT_EQ(holderOf(SUITCASE), "Trunk");
    player.tap("Taxi/Car/Screen/Go");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }, 30));
    stepSeconds(1);
    EXPECT_EQ(holderOf(SUITCASE), "nothing");
    EXPECT_EQ(countInLocation(SUITCASE), 1U);
    EXPECT_TRUE(inReach(thing(SUITCASE)));
    EXPECT_EQ(log.take("Failed to find valid hit"), 0);
}

// Left while the taxi waits for the luggage, the reception finds the taxi leaving when it opens again, as the wait's
// end would have had it: the suitcase falls out of the trunk at the taxi's stop, where the child left it, instead of
// riding away in the trunk to lie beside the next visitor's.
TEST_F(VisitorsTest, TheLuggageThatATaxiLeftWaitingForIsPutOutAtItsStopWhenTheReceptionOpensAgain) {
    ASSERT_NO_FATAL_FAILURE(bringTheTaxi());
    const float stop = thing("Taxi").position2D().x;
    player.tap("Taxi/Car/CharacterDoor/Leaf");
    stepSeconds(0.5f);
    move(ZOE, {-0.5f, -3.1f}, 0.1f);
    ASSERT_EQ(taxiState(), S::WaitingForLuggageToBeEmpty);
    ASSERT_EQ(holderOf(SUITCASE), "Trunk");
    leave();

    visit("ClinicGroundFloor");
    lookAt(stop);
    stepSeconds(3);
    EXPECT_NE(holderOf(SUITCASE), "Trunk");
    const Handle<ISurface> under = thing(SUITCASE).IsSnappedToSurface();
    ASSERT_TRUE(under);
    EXPECT_FALSE(under->GetInit().sceneObject().isWithin(thing("Taxi").sceneObject())) << under->GetInit().name();
    EXPECT_LT(std::abs(thing(SUITCASE).position2D().x - stop), 4.f) << thing(SUITCASE).position2D().x;
    EXPECT_TRUE(inReach(thing(SUITCASE)));
    EXPECT_EQ(countInLocation(SUITCASE), 1U);
    EXPECT_EQ(log.take("Failed to find valid hit"), 0);
}

// Emptied of its visitor and her luggage, the taxi does not stand on empty at its stop for a moment: it leaves in the
// frame in which she is let go outside, so that a reception left just then finds it gone, and it is ordered, comes to
// its stop again and is sent away as before.
TEST_F(VisitorsTest, ATaxiEmptiedJustBeforeTheReceptionIsLeftIsFoundGoneAndComesToItsStopAgain) {
    ASSERT_NO_FATAL_FAILURE(bringTheTaxi());
    const float stop = thing("Taxi").position2D().x;
    const auto car = [] { return Handle(thing("Taxi").sceneObject().find("Car"))->transform().position().x; };
    ASSERT_NEAR(car(), stop, 1e-3f);
    carry(thing(SUITCASE), {stop + 3, -3.1f}, 0.5f);
    ASSERT_EQ(holderOf(SUITCASE), "nothing");
    player.tap("Taxi/Car/CharacterDoor/Leaf");
    stepSeconds(0.5f);
    move(ZOE, {-0.5f, -3.1f}, 0);
    step();
    EXPECT_EQ(taxiState(), S::DrivingOut);
    leave();

    visit("ClinicGroundFloor");
    EXPECT_EQ(taxiState(), S::DrivingOut);
    EXPECT_EQ(holderOf(ZOE), "nothing");
    EXPECT_LT(car(), stop - 9);
    player.until("Taxi/Order/Button", 10 * 60);
    player.tap("Taxi/Order/Button");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::Away; }, 120));
    player.until("Taxi/Panel/Bubble/Claim", 70 * 60);
    player.tap("Taxi/Panel/Bubble/Claim");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::ArrivedFull; }, 400));
    EXPECT_NEAR(car(), stop, 1e-3f);
    EXPECT_THAT(holderOf(ZOE), testing::Not(testing::Eq("Seat")));
}

// A record of an arrived empty taxi with its visitor still in the seat, which play does not write but an older or
// damaged save may hold, brings the taxi to its stop at once with her in it, as one saved full does: it stood full
// where it is built, out of sight, and she could never be taken out. Once she is out, it waits for her luggage as ever.
TEST_F(VisitorsTest, ATaxiRecordedAsArrivedEmptyWithItsVisitorSeatedStandsAtItsStopWithHer) {
    ASSERT_NO_FATAL_FAILURE(bringTheTaxi());
    const float stop = thing("Taxi").position2D().x;
    const auto car = [] { return Handle(thing("Taxi").sceneObject().find("Car"))->transform().position().x; };
    ASSERT_EQ(holderOf(ZOE), "Seat");
    ASSERT_EQ(holderOf(SUITCASE), "Trunk");
    leave();
    Json saved = Json::parse(*dataFolder().read("Save_clinic.dat"));
    std::vector<std::string> taxis;
    for (Json& record : saved["saveDatas"].elements()) {
        if (record.contains(TaxiSaveData::STATE) &&
            record.at("loc").at("id").asString().find("Taxi") != std::string::npos) {
            ASSERT_EQ(record.at(TaxiSaveData::STATE).asInt(), static_cast<int>(S::ArrivedFull));
            record[TaxiSaveData::STATE] = Json(static_cast<int>(S::ArrivedEmpty));
            taxis.push_back(record.at("loc").at("id").asString());
        }
    }
    ASSERT_EQ(taxis.size(), 1U) << testing::PrintToString(taxis);
    dataFolder().write("Save_clinic.dat", saved.write());

    visit("ClinicGroundFloor");
    lookAt(stop + 4);
    ASSERT_TRUE(stepUntil([&] { return taxiState() == S::ArrivedFull && std::abs(car() - stop) < 1e-3f; }, 60))
        << "The taxi is " << static_cast<int>(taxiState()) << " at x " << car();
    stepSeconds(1);
    EXPECT_EQ(taxiState(), S::ArrivedFull);
    EXPECT_EQ(holderOf(ZOE), "Seat");
    EXPECT_EQ(holderOf(SUITCASE), "Trunk");
    player.tap("Taxi/Car/CharacterDoor/Leaf");
    stepSeconds(0.5f);
    move(ZOE, {stop + 6, -3.1f}, 0.1f);
    EXPECT_EQ(holderOf(ZOE), "nothing");
    EXPECT_EQ(taxiState(), S::WaitingForLuggageToBeEmpty);
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }, 4 * 60));
    stepSeconds(1.5f);
    EXPECT_NE(holderOf(SUITCASE), "Trunk");
    EXPECT_TRUE(inReach(thing(SUITCASE)));
    EXPECT_EQ(countInLocation(ZOE), 1U);
}

// The taxi, the ambulance and the truck take in their records in the second pass of the restore's deferred steps, once
// the first pass has put back what rides in them, such as a visitor snapped into a seat: in the first they wait.
TEST_F(VisitorsTest, TheVehiclesTakeInTheirRecordsOnlyInTheSecondPassOfTheRestore) {
    using T = TruckController::State;
    showMap();
    visit("ClinicGroundFloor");
    stepSeconds(1);
    // Each vehicle is given a record of whichever of two states, each one that it stays in for a while, it is not in.
    const auto restore = [](Init& vehicle, std::string_view label, const std::function<int()>& state,
                            std::pair<int, int> states, const std::function<SaveDataPtr(int)>& recordOf) {
        SCOPED_TRACE(label);
        const int before = state();
        const int restored = before == states.first ? states.second : states.first;
        const SaveDataLookup noOthers = [](const IObjectId&) { return SaveDataPtr(); };
        SetStateFromSaveResult later;
        recordOf(restored)->restore({vehicle, commonArgs(), noOthers, later});
        ASSERT_EQ(later.GetActionsForNextIteration().size(), 1U);
        const SetStateFromSaveResult::Action step = later.GetActionsForNextIteration()[0];
        EXPECT_EQ(step.error, label);
        EXPECT_FALSE(step.retry(1));
        EXPECT_EQ(state(), before);
        EXPECT_TRUE(step.retry(2));
        EXPECT_EQ(state(), restored);
    };
    restore(
        taxi(), "Set taxi data", [] { return static_cast<int>(taxiState()); },
        {static_cast<int>(S::DrivingIn), static_cast<int>(S::DrivingOut)},
        [](int state) { return makeShared<TaxiSaveData>(BaseSaveData::of(taxi()), static_cast<S>(state)); });
    Init& ambulance = thing("Ambulance");
    restore(
        ambulance, "Set ambulance data", [] { return static_cast<int>(ambulanceState()); },
        {static_cast<int>(S::DrivingIn), static_cast<int>(S::ArrivedEmpty)},
        [&ambulance](int state) {
            return makeShared<AmbulanceSaveData>(BaseSaveData::of(ambulance), static_cast<S>(state));
        });
    restore(
        truck(), "Set truck data", [] { return static_cast<int>(truckState()); },
        {static_cast<int>(T::DrivingOut), static_cast<int>(T::ArrivedEmpty)},
        [](int state) {
            return makeShared<TruckSaveData>(BaseSaveData::of(truck()), TruckState::shared(static_cast<T>(state)));
        });
}

// Zoe, left in Home, stays in Home's file until Home is next opened. Brought to the reception again meanwhile, as the
// queue's oldest once nobody else waits, she is laid in the wagon there, or in the drawer, and is once in Home, where
// the wagon or the drawer has her, without an error; so is her suitcase, which came again in the trunk.
class ZoeBroughtAgainTest : public VisitorsTest, public testing::WithParamInterface<bool> {
protected:
    static bool intoTheWagon() { return GetParam(); }
    /// Whether Home's file has a record of the thing.
    static bool recordedInHome(std::string_view id) {
        return dataFolder().read("Save_home.dat")->find(format(R"("id":"{}")", id)) != std::string::npos;
    }
    /// What the thing lies or stands on, such as the wagon's "Bed".
    static std::string surfaceOf(std::string_view id) {
        const auto surface = thing(id).IsSnappedToSurface();
        return surface ? surface->GetInit().sceneObject().name() : "nothing";
    }
    /// Out of the taxi at the reception, until it has left and put her suitcase out; then back at the lift.
    void outOfTheTaxi() {
        player.tap("Taxi/Car/CharacterDoor/Leaf");
        // Behind the shut door she cannot be touched; once it stands open she can.
        ASSERT_TRUE(stepUntil([] { return thing(ZOE).blockers().value().empty(); }, 3 * 60));
        move(ZOE, {-0.5f, -3.1f}, 0.1f);
        ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }, 3 * 60));
        stepSeconds(1);
        lookAt(-1);
    }
    void intoTheWagonAtTheReception() {
        // The suitcase fell at the taxi's stop, further along than a screen, where the emotions menu may cover it.
        foldEmotionsMenu();
        for (int carries = 0; carries < 4 && thing(SUITCASE).position2D().x < -3; ++carries) {
            const float x = thing(SUITCASE).position2D().x;
            lookAt(x + 2);
            carry(thing(SUITCASE), {x + 4, -3.1f});
        }
        lookAt(-1);
        carry(thing(SUITCASE), {2.7f, 0});
        move(ZOE, {2.7f, 0});
        ASSERT_EQ(surfaceOf(ZOE), "Bed");
        ASSERT_EQ(surfaceOf(SUITCASE), "Bed");
    }
};

TEST_P(ZoeBroughtAgainTest, SheIsOnceInHomeWhereTheWagonOrTheDrawerHasHer) {
    ASSERT_NO_FATAL_FAILURE(bringTheTaxi());
    ASSERT_NO_FATAL_FAILURE(outOfTheTaxi());
    ASSERT_NO_FATAL_FAILURE(intoTheWagonAtTheReception());
    leave();
    visit("HomeGroundFloor");
    lookAt(0);
    stepSeconds(3); // The wagon drives in.
    move(ZOE, {-3, -2.6f});
    carry(thing(SUITCASE), {-1, -2.6f});
    // On the floor: on an area of it that the walls lay out, or on the strip of the storey's ground at its front.
    ASSERT_THAT(surfaceOf(ZOE), testing::AnyOf("floor_area", "Ground"));
    ASSERT_NE(surfaceOf(SUITCASE), "Bed");
    leave();
    for (const auto id : {ZOE, SUITCASE}) {
        ASSERT_TRUE(recordedInHome(id)) << id;
    }

    // Nobody else waits for the taxi, so that she is the queue's oldest.
    Json patients = Json::parse(*dataFolder().read("Save_Patients.dat"));
    std::vector<std::string> others;
    for (const Json::Member& member : patients.members()) {
        if (member.key != ZOE) {
            others.push_back(member.key);
        }
    }
    for (const std::string& other : others) {
        patients.erase(other);
    }
    dataFolder().write("Save_Patients.dat", patients.write());

    ASSERT_NO_FATAL_FAILURE(bringTheTaxi(true));
    ASSERT_EQ(holderOf(ZOE), "Seat");
    ASSERT_EQ(holderOf(SUITCASE), "Trunk");
    ASSERT_NO_FATAL_FAILURE(outOfTheTaxi());
    if (intoTheWagon()) {
        ASSERT_NO_FATAL_FAILURE(intoTheWagonAtTheReception());
    } else {
        player.tap("DrawerButton");
        stepSeconds(1);
        const Vector3 camera = commonArgs().cameraController().transform().position();
        // By the top of her head, which is all of her that shows above the open drawer.
        move(ZOE, {partOf(ZOE, "Hips").x, camera.y - 2.6f}, 1.5f, {0, 0.5f});
        ASSERT_TRUE(thing(ZOE).isInCharacterSelection());
        player.tap("DrawerButton");
        stepSeconds(1);
    }
    leave();

    const auto whereSheIs = [&] {
        EXPECT_EQ(countInLocation(ZOE), 1U);
        if (intoTheWagon()) {
            EXPECT_EQ(surfaceOf(ZOE), "Bed");
            EXPECT_EQ(countInLocation(SUITCASE), 1U);
            EXPECT_EQ(surfaceOf(SUITCASE), "Bed");
        } else {
            EXPECT_TRUE(thing(ZOE).isInCharacterSelection());
            EXPECT_EQ(countInLocation(SUITCASE), 0U);
        }
    };
    visit("HomeGroundFloor");
    stepSeconds(3);
    whereSheIs();
    leave();
    for (const auto id : {ZOE, SUITCASE}) {
        EXPECT_FALSE(recordedInHome(id)) << id;
    }
    restart();
    showMap();
    visit("HomeGroundFloor");
    stepSeconds(3);
    whereSheIs();
}

INSTANTIATE_TEST_SUITE_P(Visitors, ZoeBroughtAgainTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Wagon" : "Drawer"; });

TEST_F(VisitorsTest, VegetablesOrderedBeforeAReloadComeOnTheTruckWhichLeavesOnceTheyAreTaken) {
    using T = TruckController::State;
    showMap();
    visit("ClinicGroundFloor");
    lookAt(9);
    ASSERT_TRUE(stepUntil([] { return truckState() == T::DrivingOut; }));
    player.until("Truck/Order/Button");
    player.tap("Truck/Order/Button");
    stepSeconds(0.5f);
    player.tap("Vegetables");
    ASSERT_TRUE(stepUntil([] { return truckState() == T::AwayFull; }, 60));
    // While the truck is away, its white bubble shows what is coming in colour, and not a white picture that
    // vanishes on it.
    {
        const Handle<engine::Sprite>& icon =
            truck().sceneObject().find("Panel/Bubble/Icon")->component<engine::UiImage>()->sprite();
        ASSERT_TRUE(icon);
        const engine::Image atlas = icon->texture()->readPixels();
        int opaque = 0;
        int coloured = 0;
        for (int y = int(icon->region().min().y); y < int(icon->region().max().y); ++y) {
            for (int x = int(icon->region().min().x); x < int(icon->region().max().x); ++x) {
                const Color32 texel = atlas.at(x, y);
                if (texel.a > 200) {
                    ++opaque;
                    coloured += std::min({texel.r, texel.g, texel.b}) < 200;
                }
            }
        }
        ASSERT_GT(opaque, 0);
        EXPECT_GT(coloured * 4, opaque) << "of " << opaque << " opaque texels, only " << coloured << " are not white";
    }
    leave();

    visit("ClinicGroundFloor");
    lookAt(9);
    EXPECT_EQ(truckState(), T::AwayFull);
    player.until("Truck/Panel/Bubble/Claim", 45 * 60);
    player.tap("Truck/Panel/Bubble/Claim");
    ASSERT_TRUE(stepUntil([] { return truckState() == T::ArrivedFull; }, 400));
    shot("truck_arrived");
    std::vector<std::string> goods;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        const auto id = object->objectId().AsSpawnableObjectId();
        if (id && holderObjectOf(*object) && holderObjectOf(*object)->sceneObject().name().starts_with("Crate")) {
            goods.push_back(id->templateAddress.v);
        }
    }
    std::ranges::sort(goods);
    EXPECT_EQ(goods, (std::vector<std::string>{"food/broccoli", "food/carrot", "food/tomato"}));

    // The child takes them all to the café's table, and the truck drives off.
    for (const std::string& food : goods) {
        const Handle<Init> item = [&] {
            for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
                const auto id = object->objectId().AsSpawnableObjectId();
                if (id && id->templateAddress.v == food) {
                    return object;
                }
            }
            return Handle<Init>();
        }();
        ASSERT_TRUE(item);
        player.drag(screen(item->currentSortingData().WorldPosForCollisionCenter2D(item->transform())),
                    screen({5.4f, -1.6f}));
        stepSeconds(1);
    }
    ASSERT_TRUE(stepUntil([] { return truckState() == T::DrivingOut; }, 120));
    EXPECT_FALSE(truck().hasArrived());
}

// The truck's choice of goods starts its timer from the lawn's callback, and the map, which opens only once the lawn
// has been left and unloaded, counts that timer down by the garden on the wall clock.
TEST_F(VisitorsTest, TheMapCountsDownTheTimerThatATruckOnTheLawnStartedBeforeItWasLeft) {
    ASSERT_NO_FATAL_FAILURE(orderFromTheGardensTruck("Vegetables"));
    step();
    leave();
    const auto shown = [] {
        auto* badge = app().scenes().findObject("GardenTimer");
        return badge ? badge->findDescendant("Time")->requireComponent<Label>().text() : "no badge";
    };
    const std::string first = shown();
    ASSERT_TRUE(first.starts_with("00:")) << first;
    timeSource().skip(10);
    stepSeconds(1.1f);
    const std::string later = shown();
    EXPECT_TRUE(later.starts_with("00:")) << later;
    EXPECT_LT(later, first);
}

// The last of the goods, lifted out of its crate so that the truck sets off and let go over the crate again at once:
// the truck stands again with it, instead of driving away with it in the crate, which would keep the crate from taking
// its share of the next delivery.
TEST_F(VisitorsTest, WhatIsPutBackIntoTheTruckAsItSetsOffKeepsItStandingUntilItIsTakenOut) {
    using T = TruckController::State;
    const auto truck = [] { return std::ref(dynamic_cast<TruckControllerInit&>(thing("GardenTruck"))); };
    const auto truckState = [&truck] { return truck().get().state().value().state; };
    ASSERT_NO_FATAL_FAILURE(orderFromTheGardensTruck("Vegetables"));
    ASSERT_TRUE(stepUntil([&] { return truckState() == T::AwayFull; }, 60));
    player.until("Truck/Panel/Bubble/Claim", 45 * 60);
    player.tap("Truck/Panel/Bubble/Claim");
    ASSERT_TRUE(stepUntil([&] { return truckState() == T::ArrivedFull; }, 400));
    std::vector<Handle<Init>> goods = goodsInTheCrates();
    ASSERT_EQ(goods.size(), 3u);
    // The one in the first crate comes last.
    std::ranges::sort(goods, std::ranges::greater(),
                      [](const Handle<Init>& good) { return holderObjectOf(*good)->sceneObject().name(); });
    const Vector2 beside(truck().get().position2D().x - 4, -2.4f);
    carry(*goods[0], beside);
    carry(*goods[1], beside);

    Init& last = *goods[2];
    const auto holderOfLast = [&last] {
        const auto holder = holderObjectOf(last);
        return holder ? holder->sceneObject().name() : "nothing";
    };
    ASSERT_EQ(holderOfLast(), "Crate1");
    const Vector2 at = screen(last.currentSortingData().WorldPosForCollisionCenter2D(last.transform()));
    player.down(0, at);
    step();
    for (int frame = 0; frame < 8; ++frame) {
        player.move(0, at);
        step();
    }
    EXPECT_EQ(truckState(), T::DrivingOut) << "Emptied, it sets off.";
    step(4);
    player.up(0);
    stepSeconds(1);
    EXPECT_EQ(holderOfLast(), "Crate1");
    EXPECT_EQ(truckState(), T::ArrivedFull);
    EXPECT_TRUE(truck().get().hasArrived());

    // An earlier game saved the truck as driving out with it in the crate: it stands there with it once more.
    const std::string id = last.objectId().AsSpawnableObjectId()->v;
    leave();
    Json saved = Json::parse(*dataFolder().read("Save_garden.dat"));
    int trucks = 0;
    for (Json& record : saved["saveDatas"].elements()) {
        if (record.at("loc").at("id").asString() == "GardenTruck") {
            ASSERT_EQ(record.at("s").asInt(), static_cast<int>(T::ArrivedFull));
            record["s"] = Json(static_cast<int>(T::DrivingOut));
            ++trucks;
        }
    }
    ASSERT_EQ(trucks, 1);
    dataFolder().write("Save_garden.dat", saved.write());
    visit("GardenLawn");
    lookAt(26);
    ASSERT_TRUE(stepUntil([&] { return truckState() == T::ArrivedFull && truck().get().hasArrived(); }, 60));
    Init& again = thing(id);
    EXPECT_EQ(holderObjectOf(again)->sceneObject().name(), "Crate1");

    carry(again, beside);
    ASSERT_TRUE(stepUntil([&] { return truckState() == T::DrivingOut; }, 120));
    stepSeconds(3);
    EXPECT_FALSE(holderObjectOf(again));
    EXPECT_FALSE(truck().get().hasArrived());
}

TEST_F(VisitorsTest, NothingDroppedWhereTheTruckStandsGoesBehindItUntilItHasLeftEvenAfterARestart) {
    using T = TruckController::State;
    // On the floor where the truck stands, clear of its crates.
    const Vector2 behind(10.0f, -3.1f);
    const float truckX = 11.3f;
    const float halfTruck = 4.3f / 2;
    const auto goodsOnTheTruck = [] {
        std::vector<Handle<Init>> goods;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            const auto holderObject = holderObjectOf(*object);
            if (holderObject && holderObject->sceneObject().name().starts_with("Crate")) {
                goods.push_back(object);
            }
        }
        return goods;
    };
    const auto clearOfTheTruck = [&](const Init& item) {
        return item.IsSnappedToSurface() && std::abs(item.position2D().x - truckX) > halfTruck - 0.1f;
    };
    // Whether the café's floor keeps a small thing clear of the place where the truck stands.
    const auto floorKeepsTheTruckClear = [&] {
        std::vector<Cutout> cutouts;
        thing("GroundFloorGround")
            .GetProperty<Surface>()
            ->getCutoutsList()({{0.5f, 0.5f}, 0.1f, SurfaceCutoutsBehavior::RegularItem}, cutouts);
        return std::ranges::any_of(cutouts, [&](const Cutout& cutout) {
            return cutout.isRight() && std::abs(cutout.GetRightOrThrow().wp.x - truckX) < 0.01f;
        });
    };

    showMap();
    visit("ClinicGroundFloor");
    lookAt(9);
    Init& spot = thing("CafeTruckSpot");
    EXPECT_TRUE(spot.IsSnappedToSurface()) << "The spot lies on the café's floor.";
    EXPECT_FALSE(Handle(spot.sceneObject().find("Picture"))->isActiveSelf()) << "Its picture is for the room editor.";
    ASSERT_TRUE(stepUntil([] { return truckState() == T::DrivingOut; }));
    EXPECT_FALSE(floorKeepsTheTruckClear());
    player.until("Truck/Order/Button");
    player.tap("Truck/Order/Button");
    stepSeconds(0.5f);
    player.tap("Vegetables");
    ASSERT_TRUE(stepUntil([] { return truckState() == T::AwayFull; }, 60));
    EXPECT_FALSE(floorKeepsTheTruckClear());
    player.until("Truck/Panel/Bubble/Claim", 45 * 60);
    player.tap("Truck/Panel/Bubble/Claim");
    ASSERT_TRUE(stepUntil([] { return truckState() == T::ArrivedFull && truck().hasArrived(); }, 400));
    EXPECT_TRUE(floorKeepsTheTruckClear());

    // Arrived, the truck keeps what is let go where it stands from going behind it.
    std::vector<Handle<Init>> goods = goodsOnTheTruck();
    ASSERT_EQ(goods.size(), 3u);
    carry(*goods[0], behind, 1);
    EXPECT_TRUE(clearOfTheTruck(*goods[0])) << goods[0]->position2D().x;
    shot("truck_spot_arrived");
    leave();

    restart();
    showMap();
    visit("ClinicGroundFloor");
    lookAt(9);
    ASSERT_TRUE(stepUntil([] { return truckState() == T::ArrivedFull && truck().hasArrived(); }, 120))
        << "It stands there again at once.";
    stepSeconds(2);
    EXPECT_TRUE(floorKeepsTheTruckClear());
    goods = goodsOnTheTruck();
    ASSERT_EQ(goods.size(), 2u);
    carry(*goods[0], behind, 1);
    EXPECT_TRUE(clearOfTheTruck(*goods[0])) << goods[0]->position2D().x;

    // Once it has driven off with the last of them taken, the place is free again.
    carry(*goods[1], {5.4f, -1.6f}, 1);
    ASSERT_TRUE(stepUntil([] { return truckState() == T::DrivingOut && !truck().hasArrived(); }, 120));
    EXPECT_FALSE(floorKeepsTheTruckClear());
    shot("truck_spot_left");
}

// The garden's truck drives in over the lawn where the neighbours' sun hat and flower lie, as a new garden laid them
// before they were laid clear of its stop: they are put beside it or in front of it, and what is let go over its side
// lands in sight too, also once the garden has been opened again with the truck standing there; when it has left with
// its goods taken, all of it is still on the lawn.
TEST_F(VisitorsTest, WhatLiesOrIsLetGoWhereTheGardensTruckStandsIsNotHiddenByItAndStaysWhenItLeaves) {
    using T = TruckController::State;
    const auto truck = [] { return std::ref(dynamic_cast<TruckControllerInit&>(thing("GardenTruck"))); };
    const auto truckState = [&truck] { return truck().get().state().value().state; };
    const auto within = [](const engine::SceneObject& object) {
        for (const engine::SceneObject* up = &object; up; up = up->parent()) {
            if (up == &thing("GardenTruck").sceneObject()) {
                return true;
            }
        }
        return false;
    };
    const auto body = [] {
        return std::cref(
            Handle(thing("GardenTruck").sceneObject().find("Van/Picture"))->requireComponent<SpriteRenderer>());
    };
    const auto onTheLawn = [](Init& item) {
        const Handle<ISurface> under = item.IsSnappedToSurface();
        return under && under->GetInit().objectId().ToString() == thing("LawnGround").objectId().ToString();
    };
    // Whether the middle of a thing lies within the truck's picture, which is drawn in front of all of it.
    const auto middleBehindTheBody = [&](Init& object) {
        const Bounds cover = body().get().bounds();
        const Vector2 middle = middleOf(object);
        if (middle.x < cover.min().x || middle.x > cover.max().x || middle.y < cover.min().y ||
            middle.y > cover.max().y) {
            return false;
        }
        return std::ranges::none_of(
            object.sceneObject().componentsInChildren<SpriteRenderer>(), [&](const SpriteRenderer* picture) {
                return picture->isActiveAndEnabled() && picture->bounds().center.z < cover.center.z;
            });
    };
    // Everything near where the truck stands, other than its own parts and its goods, that the truck's body covers
    // where a finger could otherwise touch it, or in the middle.
    const auto hiddenNearTheTruck = [&] {
        const float parkedAt = thing("GardenTruck").position2D().x;
        std::vector<std::string> behind;
        std::size_t looked = 0;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            const Vector3 at = object->sceneObject().transform().position();
            if (within(object->sceneObject()) || holderObjectOf(*object) || std::abs(at.x - parkedAt) > 4.5f ||
                !hasPlaceOnScreen(*object)) {
                continue;
            }
            ++looked;
            if (middleBehindTheBody(*object) || (!inReach(*object) && foremostSomewhereOn(*object, within))) {
                behind.push_back(object->sceneObject().name());
            }
        }
        EXPECT_GT(looked, 2u);
        return behind;
    };
    const std::vector<std::string> ours{"neighbours_sun_hat", "neighbours_flower", "neighbours_cookie",
                                        "neighbours_glasses"};

    showMap();
    visit("GardenLawn");
    step(10);
    // On the path at the back of the lawn; a record holds the place on the lawn, from the lawn's middle.
    const Vector2 path = Vector2(0, -2.2f) - thing("LawnGround").position2D();
    leave();
    Json saved = Json::parse(*dataFolder().read("Save_garden.dat"));
    int laid = 0;
    for (Json& record : saved["saveDatas"].elements()) {
        const std::string id = record.at("loc").at("id").asString();
        for (const auto& [name, x] : {std::pair("neighbours_sun_hat", 17.7f), std::pair("neighbours_flower", 16.9f)}) {
            if (id.ends_with(std::string("%") + name)) {
                record["pos"]["x"] = Json(x + path.x);
                record["pos"]["y"] = Json(path.y);
                ++laid;
            }
        }
    }
    ASSERT_EQ(laid, 2);
    dataFolder().write("Save_garden.dat", saved.write());
    visit("GardenLawn");
    lookAt(26);
    ASSERT_TRUE(stepUntil([&] { return truckState() == T::DrivingOut; }));
    Init& spot = thing("GardenTruckSpot");
    EXPECT_TRUE(spot.IsSnappedToSurface()) << "The spot lies on the lawn.";
    const Vector2 hatAt = thing("neighbours_sun_hat").position2D();
    EXPECT_LT(std::abs(hatAt.x - truck().get().position2D().x), 1) << "The hat lies where the truck stands.";
    player.until("Truck/Order/Button");
    player.tap("Truck/Order/Button");
    stepSeconds(0.5f);
    player.tap("Fruits");
    ASSERT_TRUE(stepUntil([&] { return truckState() == T::AwayFull; }, 60));
    EXPECT_EQ(thing("neighbours_sun_hat").position2D(), hatAt) << "Nothing moves while the truck is away.";
    player.until("Truck/Panel/Bubble/Claim", 45 * 60);
    player.tap("Truck/Panel/Bubble/Claim");
    ASSERT_TRUE(stepUntil([&] { return truckState() == T::ArrivedFull && truck().get().hasArrived(); }, 400));
    stepSeconds(2);
    shot("garden_truck_arrived");
    EXPECT_THAT(hiddenNearTheTruck(), ::testing::IsEmpty());
    // Put out clear of all of the truck, and not only of its foot: the hat lay over its front wheel.
    const Bounds parked = truck().get().currentSortingData().ToBounds(truck().get().transform());
    for (const char* id : {"neighbours_sun_hat", "neighbours_flower"}) {
        EXPECT_TRUE(onTheLawn(thing(id))) << id << " is held by " << holderOf(id);
        EXPECT_TRUE(inReach(thing(id))) << id;
        EXPECT_FALSE(middleBehindTheBody(thing(id)))
            << id << " lies at " << thing(id).position2D().x << ", " << thing(id).position2D().y;
        const Bounds own = thing(id).currentSortingData().ToBounds(thing(id).transform());
        EXPECT_TRUE(own.max().x <= parked.min().x + 0.01f || own.min().x >= parked.max().x - 0.01f)
            << id << " lies over the truck, from " << own.min().x << " to " << own.max().x;
    }

    // Let go over the truck's side, low and high, clear of its crates, the cookie and the glasses land in sight.
    const Bounds side = body().get().bounds();
    const std::vector<std::pair<std::string, Vector2>> letGo{
        {"neighbours_cookie", {side.center.x - 0.3f, side.min().y + 0.5f}},
        {"neighbours_glasses", {side.center.x + 0.6f, side.min().y + 1.3f}}};
    for (const auto& [id, at] : letGo) {
        lookAt(26);
        carry(thing(id), at);
        EXPECT_TRUE(onTheLawn(thing(id))) << id << " is held by " << holderOf(id);
        EXPECT_FALSE(hiddenBy(body(), thing(id)))
            << id << " lies at " << thing(id).position2D().x << ", " << thing(id).position2D().y;
        EXPECT_TRUE(inReach(thing(id))) << id;
        EXPECT_FALSE(middleBehindTheBody(thing(id)));
    }
    shot("garden_truck_let_go");

    // Opened again while it stands there, the garden shows all of it still.
    leave();
    visit("GardenLawn");
    lookAt(26);
    ASSERT_TRUE(stepUntil([&] { return truckState() == T::ArrivedFull && truck().get().hasArrived(); }, 120));
    stepSeconds(2);
    EXPECT_THAT(hiddenNearTheTruck(), ::testing::IsEmpty());
    for (const std::string& id : ours) {
        EXPECT_TRUE(inReach(thing(id))) << id;
        EXPECT_FALSE(middleBehindTheBody(thing(id))) << id;
    }

    // Its goods taken, it leaves, and what lay beside it stays there.
    std::vector<Handle<Init>> goods = goodsInTheCrates();
    ASSERT_EQ(goods.size(), 3u);
    std::map<std::string, Vector2> before;
    for (const std::string& id : ours) {
        before[id] = thing(id).position2D();
    }
    for (const Handle<Init>& good : goods) {
        carry(*good, {truck().get().position2D().x - 6, -2.4f});
    }
    ASSERT_TRUE(stepUntil([&] { return truckState() == T::DrivingOut && !truck().get().hasArrived(); }, 120));
    stepSeconds(3);
    for (const std::string& id : ours) {
        EXPECT_TRUE(onTheLawn(thing(id))) << id;
        EXPECT_LT(glm::distance(thing(id).position2D(), before[id]), 0.01f) << id;
    }
}

// At first start the neighbours stand on the lawn, the nearest of them beside the garden's truck stop: the truck that
// drives in there covers none of them, nor does anyone stand over it. Nothing lies where it stops either, so that its
// first delivery moves nothing and lays nothing over anybody's feet: the sun hat and the flower lay there, and the hat
// was put out over Granny Rosa's shoes.
TEST_F(VisitorsTest, TheGardensFirstDeliveryStopsClearOfEverybodyOnTheLawnAndMovesNothing) {
    using T = TruckController::State;
    const auto truck = [] { return std::ref(dynamic_cast<TruckControllerInit&>(thing("GardenTruck"))); };
    const auto truckState = [&truck] { return truck().get().state().value().state; };
    const auto isPerson = [](const Init& object) {
        return object.GetProperty<SpineCharacter>() || dynamic_cast<const CharacterInit*>(&object);
    };
    ASSERT_NO_FATAL_FAILURE(orderFromTheGardensTruck("Fruits"));
    // What lies on the lawn for a finger to pick up, and where, while the truck is away.
    std::vector<std::pair<Handle<Init>, Vector2>> lying;
    std::set<std::string> names;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        const Handle<ISurface> under = object->IsSnappedToSurface();
        if (!isPerson(*object) && object->GetProperty<IDraggable>() && under &&
            under->GetInit().objectId().ToString() == thing("LawnGround").objectId().ToString()) {
            lying.emplace_back(object, object->position2D());
            names.insert(object->sceneObject().name());
        }
    }
    EXPECT_TRUE(names.contains("sun_hat") && names.contains("flower"));
    player.until("Truck/Panel/Bubble/Claim", 45 * 60);
    player.tap("Truck/Panel/Bubble/Claim");
    ASSERT_TRUE(stepUntil([&] { return truckState() == T::ArrivedFull && truck().get().hasArrived(); }, 400));
    stepSeconds(2);

    const Rect body = Handle(thing("GardenTruck").sceneObject().find("Van/Picture"))
                          ->requireComponent<SpriteRenderer>()
                          .bounds()
                          .rect();
    int nearby = 0;
    std::vector<std::pair<std::string, Rect>> legs;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        if (!isPerson(*object)) {
            continue;
        }
        std::vector<Bounds> pictures;
        Option<Bounds> drawn;
        for (const engine::Renderer* picture :
             object->sceneObject().componentsInChildren<engine::Renderer>(engine::Inactive::Skip)) {
            if (picture->isActiveAndEnabled() && picture->bounds().size().y > 0) {
                pictures.push_back(picture->bounds());
                if (drawn) {
                    drawn->enclose(picture->bounds());
                } else {
                    drawn = picture->bounds();
                }
            }
        }
        if (!drawn || std::abs(drawn->center.x - body.center().x) > 5) {
            continue;
        }
        ++nearby;
        // The legs and what is worn on them: the pictures of the lower half of the figure.
        for (const Bounds& picture : pictures) {
            if (picture.max().y < drawn->center.y) {
                EXPECT_FALSE(picture.rect().overlaps(body))
                    << object->sceneObject().name() << " stands from x " << picture.min().x << " to " << picture.max().x
                    << ", the truck from " << body.x << " to " << body.x + body.width;
                legs.emplace_back(object->sceneObject().name(), picture.rect());
            }
        }
    }
    EXPECT_GT(nearby, 0) << "Somebody stands near the truck";
    for (const auto& [item, was] : lying) {
        ASSERT_TRUE(item);
        const std::string& name = item->sceneObject().name();
        EXPECT_LT(glm::distance(item->position2D(), was), 0.01f)
            << name << " was moved from (" << was.x << ", " << was.y << ") to (" << item->position2D().x << ", "
            << item->position2D().y << ")";
        for (const engine::Renderer* picture :
             item->sceneObject().componentsInChildren<engine::Renderer>(engine::Inactive::Skip)) {
            if (!picture->isActiveAndEnabled()) {
                continue;
            }
            for (const auto& [person, leg] : legs) {
                EXPECT_FALSE(picture->bounds().rect().overlaps(leg))
                    << name << " lies over " << person << "'s legs or feet, from x " << picture->bounds().min().x
                    << " to " << picture->bounds().max().x;
            }
        }
    }
    shot("garden_truck_clear_of_the_neighbours");
}

// A garden saved before its truck had a spot opens with the spot lying on the lawn where the truck stands.
TEST_F(VisitorsTest, AGardenSavedBeforeItsTruckHadASpotOpensWithTheSpotOnTheLawn) {
    showMap();
    visit("GardenLawn");
    step(10);
    leave();
    Json saved = Json::parse(*dataFolder().read("Save_garden.dat"));
    Json older = Json::array();
    int spots = 0;
    for (Json& record : saved["saveDatas"].elements()) {
        const std::string id = record.at("loc").at("id").asString();
        if (id == "GardenTruckSpot") {
            ++spots;
            continue;
        }
        if (id == "LawnGround") {
            for (Json& property : record["prs"].elements()) {
                if (property.contains("srf")) {
                    Json lying = Json::parse(property.at("srf").asString());
                    Json kept = Json::array();
                    for (Json& entry : lying.elements()) {
                        if (entry.at("v").asString() == "GardenTruckSpot") {
                            ++spots;
                        } else {
                            kept.push(entry);
                        }
                    }
                    property["srf"] = Json(kept.write());
                }
            }
        }
        older.push(record);
    }
    ASSERT_EQ(spots, 2) << "The save has the spot's record and the lawn's names it.";
    saved["saveDatas"] = older;
    dataFolder().write("Save_garden.dat", saved.write());
    visit("GardenLawn");
    step(10);
    const Handle<ISurface> under = thing("GardenTruckSpot").IsSnappedToSurface();
    ASSERT_TRUE(under);
    EXPECT_EQ(under->GetInit().objectId().ToString(), thing("LawnGround").objectId().ToString());
    EXPECT_NEAR(thing("GardenTruckSpot").position2D().x, thing("GardenTruck").position2D().x, 0.01f);
}

TEST_F(VisitorsTest, WhatIsLetGoBehindTheTaxiAtTheReceptionLandsBesideItAndStaysThereWhenItLeaves) {
    ASSERT_NO_FATAL_FAILURE(bringTheTaxi());
    Init& car = thing("Taxi");
    const Vector2 parked = car.position2D();
    const auto& body = Handle(car.sceneObject().find("Car/Picture"))->requireComponent<SpriteRenderer>();
    // Zoe's suitcase, taken out of the trunk and let go on the floor behind the car, below its trunk, below its door
    // and at the back by its bonnet, clear of Zoe, who would take it into her hand: it lands on the floor beside the
    // taxi, in sight and in reach, while she waits behind the door.
    Init& suitcase = thing(SUITCASE);
    const float front = thing("GroundFloorGround").position2D().y - 0.8f;
    const float bonnet = body.bounds().max().x;
    for (const Vector2& offset : {Vector2(-1.6f, 0.3f), Vector2(1, 0.1f), Vector2(1.7f, 0.25f), Vector2(2, 1.2f)}) {
        const Vector2 at(parked.x + offset.x, front + offset.y);
        carry(suitcase, at);
        const Handle<ISurface> under = suitcase.IsSnappedToSurface();
        ASSERT_TRUE(under) << "Let go at x " << at.x << ", y " << at.y << ", it is held by " << holderOf(SUITCASE);
        EXPECT_EQ(under->GetInit().objectId().ToString(), thing("GroundFloorGround").objectId().ToString());
        EXPECT_FALSE(hiddenBy(body, suitcase)) << "Let go at x " << at.x << ", y " << at.y << ", it lies at "
                                               << suitcase.position2D().x << ", " << suitcase.position2D().y;
        EXPECT_TRUE(inReach(suitcase)) << at.x << ", " << at.y;
        EXPECT_LT(std::abs(suitcase.position2D().x - bonnet), 1.5f) << "It lands close by.";
    }
    EXPECT_EQ(taxiState(), S::ArrivedFull);
    shot("taxi_keeps_its_place_clear");

    // Once Zoe is out, the taxi drives off and leaves the suitcase where it lies.
    const Vector2 besideIt = suitcase.position2D();
    player.tap("Taxi/Car/CharacterDoor/Leaf");
    stepSeconds(0.5f);
    move(ZOE, {-0.5f, -3.1f});
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }, 60));
    stepSeconds(3);
    EXPECT_LT(glm::distance(suitcase.position2D(), besideIt), 1e-3f);
    EXPECT_EQ(holderOf(SUITCASE), "nothing");
}

// A taxi that drives away has its trunk shut: the suitcase held over the trunk as the taxi sets off, and let go as it
// leaves, stays behind instead of riding away, and the trunk takes nothing while it is away, keeping its room for the
// next visitor's luggage.
TEST_F(VisitorsTest, WhatIsLetGoOverTheTrunkOfALeavingTaxiStaysBehind) {
    ASSERT_NO_FATAL_FAILURE(holdTheSuitcaseOverTheTrunkAndTakeZoeOut());
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }, 30));
    player.up(0);
    expectTheSuitcaseLeftBehindByAShutTrunk();
}

// The trunk shuts in the frame in which the taxi takes its visitor for gone and sets off, before it enters its new
// state on the next: the suitcase let go over it in that frame stays behind too, where it went in and rode away, and
// the next visitor's luggage was put in beside it.
TEST_F(VisitorsTest, WhatIsLetGoOverTheTrunkInTheFrameInWhichTheTaxiSetsOffStaysBehind) {
    ASSERT_NO_FATAL_FAILURE(holdTheSuitcaseOverTheTrunkAndTakeZoeOut());
    ASSERT_EQ(taxiState(), S::ArrivedFull);
    player.up(0);
    ASSERT_EQ(taxiState(), S::DrivingOut);
    expectTheSuitcaseLeftBehindByAShutTrunk();
}

// Every order of the taxi brings it back with its claim button once the wait of its turn is over: the waits are those
// of the list in turn, one further along for each time the taxi was claimed, and its last for every order after that.
// The game's own list waits twenty seconds, then a minute and then three minutes, so that a third order shows no claim
// in the minute and more that the second took.
TEST_F(VisitorsTest, EveryOrderOfTheTaxiBringsItsClaimOnceTheWaitOfItsTurnIsOver) {
    dataFolder().write(
        "remote_config.json",
        R"({"Timers_Taxi": [{"durationSeconds": 5}, {"durationSeconds": 10}, {"durationSeconds": 15}]})");
    restart();
    showMap();
    visit("ClinicGroundFloor");
    constexpr std::array WAITS{5, 10, 15, 15};
    const float stop = thing("Taxi").position2D().x;
    std::set<std::string> brought;
    for (std::size_t order = 0; order < WAITS.size(); ++order) {
        ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }, 10 * 60)) << order;
        // What the last visitor's letting go opened along the bottom, and the view that followed her, are put back.
        foldEmotionsMenu();
        lookAt(stop);
        player.until("Taxi/Order/Button", 10 * 60);
        player.tap("Taxi/Order/Button");
        ASSERT_TRUE(stepUntil([] { return taxiState() == S::Away; }, 120)) << order;
        const float ordered = clocks().gameTime();
        ASSERT_TRUE(
            stepUntil([this] { return player.reach("Taxi/Panel/Bubble/Claim").isSome(); }, (WAITS.at(order) + 5) * 60))
            << "no claim for order " << order;
        // The countdown goes by whole seconds of the clock, and the button shows once it is over.
        EXPECT_NEAR(clocks().gameTime() - ordered, static_cast<float>(WAITS.at(order)), 1.5f) << order;
        player.tap("Taxi/Panel/Bubble/Claim");
        ASSERT_TRUE(stepUntil([] { return taxiState() == S::ArrivedFull; }, 400)) << order;
        stepSeconds(1);

        const engine::SceneObject* seat = thing("Taxi").sceneObject().find("Car/Seat");
        std::vector<Handle<Init>> riders = heldIn("Seat");
        std::erase_if(riders,
                      [seat](const Handle<Init>& held) { return &holderObjectOf(*held)->sceneObject() != seat; });
        ASSERT_EQ(riders.size(), 1U) << order;
        const std::string rider = riders.front()->objectId().AsSpawnableObjectId()->v;
        brought.insert(rider);
        // Out of the car, each beside the one before, and the taxi leaves with the luggage put out.
        if (!player.place("Taxi/Car/Front/DoorOpen")) {
            player.tap("Taxi/Car/CharacterDoor/Leaf");
            stepSeconds(0.5f);
        }
        move(rider, {stop + 3.5f + 0.9f * static_cast<float>(order), -3.1f}, 0.1f);
        ASSERT_EQ(holderOf(rider), "nothing") << rider;
        ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }, 5 * 60)) << order;
    }
    EXPECT_EQ(brought.size(), WAITS.size()) << "Each order brought another visitor.";
}

TEST_F(VisitorsTest, AWaitThatIsSkippedBringsTheTaxiWithoutAClaim) {
    // A negative wait is over before it starts: the timer presents its reward at once, and no claim button shows.
    dataFolder().write("remote_config.json", R"({"Timers_Taxi": [{"durationSeconds": -30}]})");
    restart();
    showMap();
    visit("ClinicGroundFloor");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }));
    player.until("Taxi/Order/Button");
    player.tap("Taxi/Order/Button");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::ArrivedFull; }, 600));
    EXPECT_EQ(holderOf(ZOE), "Seat");
    EXPECT_EQ(holderOf(SUITCASE), "Trunk");
}

TEST_F(VisitorsTest, ATruckAwayWhoseTimerWasLostStartsAnotherWaitAndComes) {
    using T = TruckController::State;
    showMap();
    visit("ClinicGroundFloor");
    lookAt(9);
    ASSERT_TRUE(stepUntil([] { return truckState() == T::DrivingOut; }));
    player.until("Truck/Order/Button");
    player.tap("Truck/Order/Button");
    stepSeconds(0.5f);
    player.tap("Fruits");
    ASSERT_TRUE(stepUntil([] { return truckState() == T::AwayFull; }, 60));
    leave();

    // The timers' file is gone by the next launch; the truck's own record still says it is away with fruit.
    stop();
    for (const auto& file : std::filesystem::recursive_directory_iterator(scratchFolder())) {
        if (file.path().filename() == "Save_Timers.dat") {
            std::filesystem::remove(file.path());
        }
    }
    start();
    showMap();
    visit("ClinicGroundFloor");
    lookAt(9);
    EXPECT_EQ(truckState(), T::AwayFull);
    player.until("Truck/Panel/Bubble/Claim", 45 * 60);
    player.tap("Truck/Panel/Bubble/Claim");
    ASSERT_TRUE(stepUntil([] { return truckState() == T::ArrivedFull; }, 400));
    std::vector<std::string> goods;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        const auto id = object->objectId().AsSpawnableObjectId();
        if (id && holderObjectOf(*object) && holderObjectOf(*object)->sceneObject().name().starts_with("Crate")) {
            goods.push_back(id->templateAddress.v);
        }
    }
    std::ranges::sort(goods);
    EXPECT_EQ(goods, (std::vector<std::string>{"food/apple", "food/banana", "food/grapes"}));

    // Another load while every crate is full: no load space takes it, and nothing of it is left out of sight.
    truck().FindAndSpawnTruckContents(TruckContentsType::Fruits);
    EXPECT_EQ(log.take("is not empty! Skipping this snapper holder."), 3);
    std::map<std::string, int> fruit;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        const auto id = object->objectId().AsSpawnableObjectId();
        if (id && !object->wasDestroyed() && id->templateAddress.v.starts_with("food/")) {
            ++fruit[id->templateAddress.v];
        }
    }
    EXPECT_EQ(fruit["food/apple"], 1);
    EXPECT_EQ(fruit["food/banana"], 1);
    EXPECT_EQ(fruit["food/grapes"], 1);
}

TEST_F(VisitorsTest, TheAmbulanceBringsAPatientAndOnceSheIsOutComesBackWithTheNextItsSirenSounding) {
    showMap();
    visit("ClinicWards");
    lookAt(thing("Ambulance").position2D().x + 3);
    const auto sirenIsOn = [] { return Handle(thing("Ambulance").sceneObject().find("Car/Siren/On"))->isActiveSelf(); };
    // With an empty bed it fetches the first patient, and comes with its siren on.
    bool sirenSounded = false;
    ASSERT_TRUE(stepUntil(
        [&] {
            sirenSounded = sirenSounded || (ambulanceState() == S::DrivingIn && sirenIsOn());
            return ambulanceState() == S::ArrivedFull && !patientInBed().empty();
        },
        60 * 60));
    EXPECT_TRUE(sirenSounded);
    const std::string first = patientInBed();
    EXPECT_EQ(first, ZOE);
    stepSeconds(5);
    EXPECT_FALSE(sirenIsOn());
    shot("ambulance_arrived");
    // The mask's hose swings while the ambulance stands, and rides along as it hangs while it drives.
    const Handle<WireElement> hose = thing("AmbulanceMask").GetProperty<WireElement>();
    ASSERT_TRUE(hose);
    EXPECT_TRUE(hose->isEnabled());

    // Out of the bed with her: it drives off, and comes back with the next.
    ASSERT_TRUE(stepUntil([&] { return !thing(first).wasDestroyed(); }));
    move(first, thing("Ambulance").position2D() + Vector2(3.6f, 0.1f));
    EXPECT_EQ(holderOf(first), "nothing");
    ASSERT_TRUE(stepUntil([&] { return ambulanceState() == S::DrivingOut; }, 60));
    stepSeconds(0.5f);
    EXPECT_FALSE(hose->isEnabled());
    ASSERT_TRUE(stepUntil([&] { return ambulanceState() == S::ArrivedFull && !patientInBed().empty(); }, 60 * 60));
    const auto hoseStart = [] {
        return Vector2(Handle(thing("AmbulanceMask").sceneObject().find("HoseStart"))->transform().position());
    };
    const auto hoseDrawnFrom = [] {
        return Vector2(
            Handle(thing("AmbulanceMask").sceneObject().find("Hose"))->requireComponent<LineRenderer>().points().at(0));
    };
    lookAt(hoseStart().x);
    stepSeconds(1);
    shot("ambulance_hose");
    EXPECT_TRUE(hose->isEnabled());
    EXPECT_LT(glm::distance(hoseStart(), hoseDrawnFrom()), 0.01f);
    const std::string second = patientInBed();
    EXPECT_FALSE(second.empty());
    EXPECT_NE(second, first);
    EXPECT_EQ(countInLocation(first), 1U);
}

// A tap on the patient in the ambulance's bed, as on the rear door's leaf in front of her hair, leaves her lying there,
// and the ambulance stays.
TEST_F(VisitorsTest, APatientTappedInTheAmbulancesBedStaysThereAndTheAmbulanceWithHer) {
    showMap();
    visit("ClinicWards");
    lookAt(thing("Ambulance").position2D().x + 3);
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull && holderOf(ZOE) == "Bed"; }, 60 * 60));
    stepSeconds(2);
    for (const Vector2& grip : {Vector2(0, 0.25f), Vector2(-0.3f, 0.4f), Vector2(0.3f, 0)}) {
        player.tap(screen(partOf(ZOE, "Figure/Head/Grip") + grip));
        stepSeconds(1);
        EXPECT_EQ(holderOf(ZOE), "Bed") << format("{}", grip);
    }
    player.tap("RearDoor/Leaf");
    stepSeconds(3);
    EXPECT_EQ(holderOf(ZOE), "Bed");
    EXPECT_EQ(ambulanceState(), S::ArrivedFull);
}

// A neighbour put into the ambulance's bed in place of its patient is its patient as she was: it stands with him, its
// screen does not offer to send it away and a press on it is ignored, where it took the bed for empty and drove him
// away and back for ever. Once he is out it fetches the next patient.
TEST_F(VisitorsTest, ANeighbourInTheAmbulancesBedKeepsItStandingUntilHeIsTakenOut) {
    Init& car = waitInTheWardsForTheAmbulanceWithZoe();
    foldEmotionsMenu();
    Init& kenji = bringKenji(car.position2D() + Vector2(5, 0.5f));
    stepSeconds(2);
    ASSERT_NO_FATAL_FAILURE(seatKenjiInZoesPlace(car, kenji, "Bed"));
    stepSeconds(5);
    foldEmotionsMenu();
    shot("ambulance_with_a_neighbour");
    // He lies down in it as she did, along the bed with his head at its left, and its shut doors hide all of him,
    // where he stood in it with his head out through the roof.
    EXPECT_LT(pointOf(kenji, "Figure/Root/rig_Pelvis/rig_Torso/Head/Grip").x, pointOf(kenji, KENJI_SEAT).x - 0.8f);
    player.tap("RearDoor/Leaf");
    stepSeconds(1);
    const auto& doors = Handle(car.sceneObject().find("Car/Front/Door"))->requireComponent<SpriteRenderer>();
    ASSERT_TRUE(doors.isActiveAndEnabled());
    shot("ambulance_shut_on_a_neighbour");
    expectDrawnWithin(kenji, doors.bounds());
    player.tap("RearDoor/Leaf");
    stepSeconds(1);
    ASSERT_FALSE(doors.isActiveAndEnabled());
    expectAPressOfGoIgnoredWith("Ambulance", ambulanceState, kenji, "Bed");

    // The wards opened again find him in the bed of the ambulance, which drives in with him once more, and stands.
    const std::string id = kenji.objectId().AsSpawnableObjectId()->v;
    leave();
    visit("ClinicWards");
    lookAt(thing("Ambulance").position2D().x + 2);
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull; }, 60 * 60));
    stepSeconds(5);
    EXPECT_EQ(ambulanceState(), S::ArrivedFull);
    ASSERT_EQ(holderOf(id), "Bed");
    EXPECT_EQ(patientInBed(), "");
    EXPECT_EQ(countInLocation(ZOE), 1U);
    foldEmotionsMenu();

    Init& again = thing(id);
    const Vector2 beside = thing("Ambulance").position2D() + Vector2(3.6f, 0.1f);
    pull(0, pointOf(again, "Whole"), [&] { return pointOf(again, KENJI_SEAT); }, beside);
    player.up(0);
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::DrivingOut; }, 60));
    EXPECT_EQ(holderOf(again), "nothing");
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull && !patientInBed().empty(); }, 60 * 60));
    EXPECT_NE(patientInBed(), ZOE);
    EXPECT_EQ(holderOf(again), "nothing");
}

// Behind the taxi's shut door its visitor can be neither tapped nor lifted out; with the door open she can.
TEST_F(VisitorsTest, TheVisitorBehindTheTaxisShutDoorIsOutOfReachAndIsTakenOutOnceItIsOpen) {
    ASSERT_NO_FATAL_FAILURE(bringTheTaxi());
    expectOutOfReachOnlyBehindTheShutDoor(thing("Taxi"), "Taxi/Car/CharacterDoor/Leaf", "Seat", &taxiState, false);
}

// Behind the ambulance's shut rear doors, which a tap on her would open, its patient cannot be lifted out of the bed;
// with the doors open she can.
TEST_F(VisitorsTest, ThePatientBehindTheAmbulancesShutDoorsIsOutOfReachAndIsTakenOutOnceTheyAreOpen) {
    Init& car = waitInTheWardsForTheAmbulanceWithZoe();
    expectOutOfReachOnlyBehindTheShutDoor(car, "RearDoor/Leaf", "Bed", &ambulanceState, true);
}

// Each patient that the ambulance brings lies wholly within its box: the shut rear doors hide all of her, from her hair
// to her feet, and with them open the box still holds her, where a grown-up's head stood out above it and her legs
// hung below it between the wheels.
TEST_F(VisitorsTest, EveryPatientLiesWhollyInsideTheAmbulancesBoxAndItsShutDoorsHideHer) {
    showMap();
    visit("ClinicWards");
    Init& car = thing("Ambulance");
    lookAt(car.position2D().x + 2);
    const auto& door = Handle(car.sceneObject().find("Car/Front/Door"))->requireComponent<SpriteRenderer>();
    std::set<std::string> builds;
    for (int brought = 0; brought < 6; ++brought) {
        ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull && !patientInBed().empty(); }, 60 * 60))
            << brought;
        stepSeconds(2);
        const std::string patient = patientInBed();
        builds.insert(patient.substr(0, patient.find('%')));
        foldEmotionsMenu();
        shot(format("ambulance_open_on_{}", patient.substr(patient.find('%') + 1)));
        player.tap("RearDoor/Leaf");
        stepSeconds(1);
        ASSERT_TRUE(door.isActiveAndEnabled()) << "The doors are shut on " << patient;
        shot(format("ambulance_shut_on_{}", patient.substr(patient.find('%') + 1)));
        // Her snores rise out of the box, as a sleeper's do from under her blanket.
        expectDrawnWithin(thing(patient), door.bounds(), "snores");
        player.tap("RearDoor/Leaf");
        stepSeconds(1);
        ASSERT_FALSE(door.isActiveAndEnabled()) << "The doors are open on " << patient;
        // Out of the bed and onto the floor beside the car, as a finger would take her, which at her head would take
        // off what some wear there.
        takeOutBesideTheCar(thing(patient), car);
        ASSERT_NE(holderOf(patient), "Bed") << patient;
    }
    EXPECT_EQ(builds.size(), 3U) << "Children, grown-ups and elders all came.";
}

// Every patient lies on the stretcher along the floor of the ambulance's patients' room, drawn in front of it, her
// lowest part on its mattress or sunk into it and all of her within its length: she lay in the air above the floor
// with nothing under her.
TEST_F(VisitorsTest, EveryPatientLiesOnTheStretcherInTheAmbulance) {
    showMap();
    visit("ClinicWards");
    Init& car = thing("Ambulance");
    lookAt(car.position2D().x + 2);
    const engine::SceneObject* stretcher = car.sceneObject().find("Car/Stretcher");
    ASSERT_TRUE(stretcher) << "The ambulance has no stretcher.";
    const auto& mattress = stretcher->requireComponent<SpriteRenderer>();
    std::set<std::string> builds;
    for (int brought = 0; brought < 6; ++brought) {
        ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull && !patientInBed().empty(); }, 60 * 60))
            << brought;
        stepSeconds(2);
        const std::string patient = patientInBed();
        builds.insert(patient.substr(0, patient.find('%')));
        Init& her = thing(patient);
        const Bounds lying =
            Handle(her.sceneObject().find("Figure"))->requireComponent<engine::WorldSkeleton>().bounds();
        const float top = stretcher->transform().position().y;
        EXPECT_LE(lying.min().y, top + 0.04f) << patient << " hovers " << lying.min().y - top << " over the mattress";
        EXPECT_GE(lying.min().x, mattress.bounds().min().x - 0.05f) << patient;
        EXPECT_LE(lying.max().x, mattress.bounds().max().x + 0.05f) << patient;
        for (const engine::Renderer* picture : her.sceneObject().componentsInChildren<engine::Renderer>()) {
            if (picture->isActiveAndEnabled()) {
                EXPECT_LT(picture->bounds().center.z, mattress.bounds().center.z)
                    << patient << "'s " << picture->sceneObject().name() << " is drawn behind the stretcher";
            }
        }
        shot(format("ambulance_stretcher_{}", patient.substr(patient.find('%') + 1)));
        takeOutBesideTheCar(her, car);
        ASSERT_NE(holderOf(patient), "Bed") << patient;
    }
    EXPECT_EQ(builds.size(), 3U) << "Children, grown-ups and elders all came.";
}

// Her suitcase comes in the ambulance with her, and is put out of it when it drives away without her: it rode away and
// back, and the next patient's luggage was put down on it on the shelf.
TEST_F(VisitorsTest, ThePatientsSuitcaseIsPutOutOfTheAmbulanceWhenItDrivesAwayWithoutHer) {
    showMap();
    visit("ClinicWards");
    lookAt(thing("Ambulance").position2D().x + 3);
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull && holderOf(ZOE) == "Bed"; }, 60 * 60));
    stepSeconds(2);
    const auto surfaceOf = [](std::string_view id) {
        const Handle<ISurface> surface = thing(id).IsSnappedToSurface();
        return surface ? surface->GetInit().objectId().ToString() : "nothing";
    };
    ASSERT_THAT(surfaceOf(SUITCASE), testing::HasSubstr("Ambulance"));

    move(ZOE, thing("Ambulance").position2D() + Vector2(3.6f, 0.1f));
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::DrivingOut; }, 60));
    stepSeconds(1.5f);
    EXPECT_EQ(surfaceOf(SUITCASE), thing("WardsGround").objectId().ToString());
    EXPECT_TRUE(inReach(thing(SUITCASE)));
    EXPECT_GT(thing(SUITCASE).position2D().x,
              thing("Ambulance").position2D().x + thing("Ambulance").currentSortingData().collisionSize2D().x / 2)
        << "It lies beside the ambulance, and not where it stood.";
    // It falls from beside the ambulance: from its shelf, over the floor that is kept clear under it, the fall's search
    // met no room.
    EXPECT_EQ(log.take("Failed to find valid hit"), 0);
    const Vector2 putOut = thing(SUITCASE).position2D();

    // The next patient comes with her own luggage on the shelf, and the suitcase lies where it was put out.
    ASSERT_TRUE(
        stepUntil([] { return ambulanceState() == S::ArrivedFull && !patientInBed().empty() && patientInBed() != ZOE; },
                  60 * 60));
    stepSeconds(2);
    EXPECT_EQ(surfaceOf(SUITCASE), thing("WardsGround").objectId().ToString());
    EXPECT_LT(glm::distance(thing(SUITCASE).position2D(), putOut), 1e-3f);
    EXPECT_EQ(countInLocation(SUITCASE), 1U);
    for (const auto& [id, hook] : KIT_HOOKS) {
        EXPECT_EQ(holderOf(id), hook) << id;
    }
}

// The patient's suitcase, which rides on the rack on the ambulance's roof, can be neither lifted nor touched while the
// ambulance drives in, and is there to be taken once it stands.
TEST_F(VisitorsTest, WhatRidesOnTheAmbulancesRackIsOutOfReachUntilItStands) {
    showMap();
    visit("ClinicWards");
    const float stop = thing("Ambulance").position2D().x;
    lookAt(stop);
    const auto onTheRack = [] {
        const Handle<ISurface> surface = find(SUITCASE) ? thing(SUITCASE).IsSnappedToSurface() : nullptr;
        return surface && &surface->GetInit() == &thing("Ambulance/Shelf");
    };
    // Driving in, and already in sight.
    ASSERT_TRUE(stepUntil(
        [&] { return ambulanceState() == S::DrivingIn && onTheRack() && thing(SUITCASE).position2D().x > stop - 3; },
        60 * 60));
    Init& suitcase = thing(SUITCASE);
    const auto middle = [&] {
        return suitcase.currentSortingData().WorldPosForCollisionCenter2D(suitcase.transform());
    };
    ASSERT_TRUE(onTheRack());
    EXPECT_TRUE(suitcase.shouldBlockInteractions());
    EXPECT_EQ(drive::gamePicksUpAt(0, screen(middle())), nullptr);
    player.drag(screen(middle()), screen(middle() + Vector2(2, -1)));
    step(2);
    EXPECT_TRUE(onTheRack()) << "It was lifted off the rack of the driving ambulance.";

    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull; }, 60 * 5));
    stepSeconds(1);
    ASSERT_TRUE(onTheRack());
    EXPECT_FALSE(suitcase.shouldBlockInteractions());
    EXPECT_EQ(drive::gamePicksUpAt(0, screen(middle())), &suitcase.sceneObject());
}

// A patients file that cannot be read gives way to the shipped one, which has everybody nowhere; Zoe, whom the wards'
// own file still has, stays there with her suitcase, and the next save has both there again.
TEST_F(VisitorsTest, APatientStaysInTheWardsWithHerSuitcaseAfterThePatientsFileIsDamaged) {
    waitInTheWardsForTheAmbulanceWithZoe();
    move(ZOE, thing("Ambulance").position2D() + Vector2(3.6f, 0.1f));
    ASSERT_EQ(countInLocation(SUITCASE), 1U);
    leave();

    const std::filesystem::path data = app().dataFolder();
    stop();
    std::ofstream(data / "Save_Patients.dat") << "{half";
    start();
    showMap();
    visit("ClinicWards");
    EXPECT_THAT(log.takeErrors(), ::testing::ElementsAre(::testing::HasSubstr("Save_Patients.dat cannot be read")));
    EXPECT_EQ(countInLocation(ZOE), 1U);
    EXPECT_EQ(countInLocation(SUITCASE), 1U);
    leave();
    const Json patients = Json::parse(*engine::dataFolder().read("Save_Patients.dat"));
    EXPECT_EQ(patients.at(ZOE).at("currentScene").asString(), "clinic");
    EXPECT_EQ(patients.at(ZOE).at("relatedObjects").at(SUITCASE).at("currentScene").asString(), "clinic");
}

TEST_F(VisitorsTest, APatientDueJustAsTheClinicIsLeftComesOnTheNextVisitAndNobodyIsLostOrDoubled) {
    showMap();
    visit("ClinicWards");
    lookAt(thing("Ambulance").position2D().x + 3);
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull && patientInBed() == ZOE; }, 60 * 60));
    move(ZOE, thing("Ambulance").position2D() + Vector2(3.6f, 0.1f));
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::Away; }, 60 * 60));

    // The child leaves a moment before the ambulance is back with the next patient, so that it would come while the
    // Clinic is being left.
    const Handle<AmbulanceControllerInit> car(dynamic_cast<AmbulanceControllerInit&>(thing("Ambulance")));
    const float arrival = car->state().value().willArriveAt;
    ASSERT_TRUE(stepUntil([&] { return arrival - clocks().gameTime() < 0.075f; }, 60 * 60));
    player.tap("BackToMap");
    ASSERT_EQ(ambulanceState(), S::Away) << "The ambulance came before the Clinic was left.";
    bool dueWhileLeaving = false;
    for (int frame = 0; car && !dueWhileLeaving && frame < 600; ++frame) {
        step();
        dueWhileLeaving = clocks().gameTime() >= arrival;
    }
    ASSERT_TRUE(dueWhileLeaving) << "The Clinic was gone before the ambulance was due.";
    player.until("HomeGroundFloor");

    // The next visit brings the patient who was due, and everybody is there once.
    visit("ClinicWards");
    lookAt(thing("Ambulance").position2D().x + 3);
    ASSERT_TRUE(
        stepUntil([] { return ambulanceState() == S::ArrivedFull && !patientInBed().empty() && patientInBed() != ZOE; },
                  60 * 60));
    EXPECT_EQ(countInLocation(ZOE), 1U);
    EXPECT_EQ(countInLocation(patientInBed()), 1U);
}

TEST_F(VisitorsTest, NothingOfTheWardsIsHiddenBehindTheParkedAmbulanceNorTheMoonLampBehindTheMidwife) {
    constexpr auto MUM = "characters/grown_up%mum";
    showMap();
    visit("ClinicWards");
    Init& car = thing("Ambulance");
    const float parkedAt = car.sceneObject().transform().position().x;
    lookAt(parkedAt + 3);
    ASSERT_TRUE(stepUntil([&] { return ambulanceState() == S::ArrivedFull; }, 60 * 60));
    stepSeconds(2);
    shot("ambulance_parked_in_the_ward");
    // Whatever stands, lies or hangs where the ambulance parks is still in reach, above its roof, or else is
    // covered by something other than the ambulance (what lies on a shelf covers the shelf).
    const auto within = [&](const engine::SceneObject& object) {
        for (const engine::SceneObject* up = &object; up; up = up->parent()) {
            if (up == &car.sceneObject()) {
                return true;
            }
        }
        return false;
    };
    const auto coveredByTheAmbulance = [&](Init& object) { return foremostSomewhereOn(object, within); };
    std::vector<std::string> behind;
    std::size_t looked = 0;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        const Vector3 at = object->sceneObject().transform().position();
        if (within(object->sceneObject()) || std::abs(at.x - parkedAt) > 2.4f || std::abs(at.y - 7.8f) > 3.6f ||
            !hasPlaceOnScreen(*object)) {
            continue;
        }
        ++looked;
        if (!inReach(*object) && coveredByTheAmbulance(*object)) {
            behind.push_back(object->sceneObject().name());
        }
    }
    EXPECT_GT(looked, 0u);
    EXPECT_THAT(behind, ::testing::IsEmpty());

    // Mum where she stands at first, beside the lift, and laid on the delivery bed.
    lookAt(2.5f);
    EXPECT_TRUE(inReach(thing(MUM)));
    move(MUM, Vector2(Handle(thing("DeliveryBed").sceneObject().find("Sleeper"))->transform().position()));
    ASSERT_EQ(holderOf(MUM), "Sleeper");
    stepSeconds(1);
    shot("ambulance_and_mum_in_the_delivery_bed");
    EXPECT_TRUE(inReach(thing(MUM)));

    // The moon lamp on the nursery's cupboard, and the midwife who stands in the nursery.
    lookAt(thing("moon_lamp").sceneObject().transform().position().x);
    EXPECT_TRUE(inReach(thing("moon_lamp")));
    EXPECT_TRUE(inReach(thing("characters/grown_up%midwife")));
}

TEST_F(VisitorsTest, WhatIsLetGoBehindTheParkedAmbulanceLandsBesideItWhileWhatRidesInItStaysAboard) {
    showMap();
    visit("ClinicWards");
    Init& car = thing("Ambulance");
    const Vector2 parked = car.position2D();
    lookAt(parked.x + 2);
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull; }, 60 * 60));
    stepSeconds(2);
    const auto& body = Handle(car.sceneObject().find("Car/Picture"))->requireComponent<SpriteRenderer>();
    // Let go on the floor behind it, below its bed and at the back by its bonnet, clear of the patient, who would take
    // it into her hand, and of the hand that rests at the bed's edge below the middle of her body: it lands on the
    // floor beside the ambulance, or on the rack on its roof, the nearest places where it is seen, since the ambulance
    // parks at the floor's end.
    Init& bag = thing("clinic/blood_bag%blood_bag");
    const float front = thing("WardsGround").position2D().y - 0.8f;
    const float bonnet = body.bounds().max().x;
    for (const Vector2& offset : {Vector2(-1.6f, 0.3f), Vector2(0.7f, 0.15f), Vector2(1.6f, 0.25f), Vector2(2, 1.4f)}) {
        const Vector2 at(parked.x + offset.x, front + offset.y);
        carry(bag, at);
        const Handle<ISurface> under = bag.IsSnappedToSurface();
        ASSERT_TRUE(under) << "Let go at x " << at.x << ", y " << at.y;
        // Below the rack on its roof, the nearest place where it is seen may be the rack.
        EXPECT_THAT(
            under->GetInit().objectId().ToString(),
            testing::AnyOf(thing("WardsGround").objectId().ToString(), thing("Ambulance/Shelf").objectId().ToString()))
            << "Let go at x " << at.x << ", y " << at.y;
        EXPECT_FALSE(hiddenBy(body, bag)) << "Let go at x " << at.x << ", y " << at.y << ", it lies at "
                                          << bag.position2D().x << ", " << bag.position2D().y;
        EXPECT_TRUE(inReach(bag)) << "Let go at x " << at.x << ", y " << at.y << ", it lies at " << bag.position2D().x
                                  << ", " << bag.position2D().y;
        EXPECT_LT(bag.position2D().x - bonnet, 1.5f) << "It lands close by.";
    }
    shot("ambulance_keeps_its_place_clear");

    // What hangs on its hooks and its patient ride away with it, while what lies beside it stays; the next patient
    // comes in its bed, and the mask and the defibrillator come back on their hooks.
    const Vector2 besideIt = bag.position2D();
    std::vector<std::pair<Init*, Vector2>> onTheHooks;
    for (const auto& [id, hook] : KIT_HOOKS) {
        ASSERT_EQ(holderOf(id), hook) << id;
        onTheHooks.emplace_back(&thing(id), thing(id).position2D());
    }
    const std::string patient = holderOf(ZOE) == "Bed" ? ZOE : "";
    ASSERT_FALSE(patient.empty()) << "The first patient lies in the bed.";
    move(patient, Vector2(bonnet + 2.5f, parked.y + 0.3f));
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::DrivingOut; }, 60));
    stepSeconds(1.5f);
    for (const auto& [object, place] : onTheHooks) {
        EXPECT_LT(object->position2D().x, place.x - 2) << object->name() << " drives off with the ambulance.";
    }
    ASSERT_TRUE(stepUntil([&] { return ambulanceState() == S::ArrivedFull; }, 60 * 60));
    stepSeconds(1);
    for (const auto& [object, place] : onTheHooks) {
        const auto hook = holderObjectOf(*object);
        EXPECT_TRUE(hook && hook->sceneObject().name().ends_with("Hook")) << object->name();
        EXPECT_LT(glm::distance(object->position2D(), place), 0.05f) << object->name();
    }
    EXPECT_LT(glm::distance(bag.position2D(), besideIt), 1e-3f);
    EXPECT_TRUE(inReach(bag));
    EXPECT_NE(holderOf(patient), "Bed");
    const auto next = std::ranges::find_if(commonArgs().resolver->initToHolder(), [](const auto& entry) {
        const auto bed = holderObjectOf(*entry.first);
        return bed && bed->sceneObject().name() == "Bed";
    });
    EXPECT_NE(next, commonArgs().resolver->initToHolder().end()) << "The next patient came in its bed.";
}

// The mask and the defibrillator hang on hooks on the ambulance's wall above the patient's legs, where no patient hides
// them, and each hook takes only its own: a blood bag let go there falls past it, while the defibrillator carried
// back hangs there again. The mask on its hook leaves the rear door free to shut.
TEST_F(VisitorsTest, TheAmbulancesMaskAndDefibrillatorHangInReachOnHooksThatTakeNothingElse) {
    Init& car = waitInTheWardsForTheAmbulanceWithZoe();
    for (const auto& [id, hook] : KIT_HOOKS) {
        EXPECT_EQ(holderOf(id), hook) << id;
        EXPECT_TRUE(inReach(thing(id))) << id << " is hidden.";
    }

    Init& defibrillator = thing("AmbulanceDefibrillator");
    const Vector2 hung = defibrillator.position2D();
    const Vector2 onItsHook =
        defibrillator.currentSortingData().WorldPosForCollisionCenter2D(defibrillator.transform());
    const float bonnet = bonnetOf(car);
    carry(defibrillator, Vector2(bonnet + 0.9f, thing("WardsGround").position2D().y - 1.3f));
    ASSERT_EQ(holderOf("AmbulanceDefibrillator"), "nothing");
    carry(thing("clinic/blood_bag%blood_bag"), onItsHook);
    EXPECT_NE(holderOf("clinic/blood_bag%blood_bag"), "DefibrillatorHook");
    // The patient may take the bag into her hand, and the menu of her moods then covers the floor.
    foldEmotionsMenu();
    carry(defibrillator, onItsHook);
    EXPECT_EQ(holderOf("AmbulanceDefibrillator"), "DefibrillatorHook");
    EXPECT_LT(glm::distance(defibrillator.position2D(), hung), 0.05f);
    shot("ambulance_tools_on_their_hooks");

    player.tap("RearDoor/Leaf");
    stepSeconds(1);
    EXPECT_TRUE(Handle(car.sceneObject().find("Car/Front/Door"))->isActiveSelf()) << "The doors are shut.";
}

// A hook holds one tool: the heart starter carried over the patient, across the mask's hook, does not knock the mask
// off it to hang there in its place, but lands beside the car; and the mask stays on its hook.
TEST_F(VisitorsTest, AToolCarriedOverTheOtherToolsHookLeavesThatToolHangingThere) {
    waitInTheWardsForTheAmbulanceWithZoe();
    Init& defibrillator = thing("AmbulanceDefibrillator");
    Init& mask = thing("AmbulanceMask");
    const Vector2 onItsHook =
        defibrillator.currentSortingData().WorldPosForCollisionCenter2D(defibrillator.transform());
    for (const std::string_view onto : {"patient", "mask"}) {
        const Vector2 to = onto == "mask" ? mask.currentSortingData().WorldPosForCollisionCenter2D(mask.transform())
                                          : middleOf(thing(ZOE));
        carry(defibrillator, to);
        foldEmotionsMenu();
        EXPECT_EQ(holderOf("AmbulanceMask"), "MaskHook") << onto;
        EXPECT_NE(holderOf("AmbulanceDefibrillator"), "MaskHook") << onto;
        EXPECT_TRUE(inReach(defibrillator)) << onto;
        EXPECT_TRUE(inReach(mask)) << onto;
        // Back on its own hook for the next carry.
        carry(defibrillator, onItsHook);
        ASSERT_EQ(holderOf("AmbulanceDefibrillator"), "DefibrillatorHook") << onto;
    }
}

// The hooks hang inside the ambulance: while its doors are shut, a tool carried over its hook lands beside the car,
// where a finger finds it, rather than hanging on it behind the doors; once they are open again, it hangs there.
// The ambulance's mask goes over the patient's nose and mouth: let go at her face it stays there, drawn over her face
// and along with her head, and is still there after a restart. While it is on her, the rear door does not shut; a
// finger takes it off and hangs it on its hook again, and the door shuts.
TEST_F(VisitorsTest, TheAmbulancesMaskGoesOverThePatientsFaceAndHoldsTheRearDoorOpenUntilItHangsAgain) {
    waitInTheWardsForTheAmbulanceWithZoe();
    Init& mask = thing("AmbulanceMask");
    const Vector2 onItsHook = mask.currentSortingData().WorldPosForCollisionCenter2D(mask.transform());
    const auto doorShut = [] {
        return Handle(thing("Ambulance").sceneObject().find("Car/Front/Door"))->isActiveSelf();
    };
    const auto overTheMouth = [] {
        const Bounds picture =
            Handle(thing("AmbulanceMask").sceneObject().find("Picture"))->requireComponent<SpriteRenderer>().bounds();
        const Vector2 mouth = partOf(ZOE, "Figure/Mouth");
        return picture.min().x < mouth.x && mouth.x < picture.max().x && picture.min().y < mouth.y &&
               mouth.y < picture.max().y;
    };
    foldEmotionsMenu();
    // In small steps, so that the mask is over her face, and not still trailing the finger, when it lets go.
    pickUpAndCarry(mask, partOf(ZOE, "Figure/Mouth"));
    player.up(0);
    stepSeconds(1.5f);
    foldEmotionsMenu();
    ASSERT_TRUE(zoeWearsTheMask()) << "The mask is on " << holderOf("AmbulanceMask");
    EXPECT_TRUE(overTheMouth());
    shot("ambulance_mask_on_the_patient");
    player.tap("RearDoor/Leaf");
    stepSeconds(1);
    EXPECT_FALSE(doorShut()) << "The doors shut on the hose of the mask on her face.";
    leave();

    restart();
    showMap();
    visit("ClinicWards");
    lookAt(thing("Ambulance").position2D().x + 2);
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull && holderOf(ZOE) == "Bed"; }, 60 * 60));
    stepSeconds(2);
    foldEmotionsMenu();
    ASSERT_TRUE(zoeWearsTheMask()) << "After a restart the mask is on " << holderOf("AmbulanceMask");
    EXPECT_TRUE(overTheMouth());
    player.tap("RearDoor/Leaf");
    stepSeconds(1);
    EXPECT_FALSE(doorShut()) << "After a restart the doors shut on the mask's hose.";

    // A finger on the mask as it is drawn over her face: lying, it is turned with her head, and its middle, which does
    // not turn with it, lies on the air at a corner of its picture, over her head, where a finger takes her.
    const Bounds worn =
        Handle(thing("AmbulanceMask").sceneObject().find("Picture"))->requireComponent<SpriteRenderer>().bounds();
    pickUpAndCarry(thing("AmbulanceMask"), onItsHook, Vector2(worn.center));
    EXPECT_EQ(holderOf(ZOE), "Bed") << "The finger on the mask took her.";
    player.up(0);
    stepSeconds(1.5f);
    foldEmotionsMenu();
    EXPECT_FALSE(zoeWearsTheMask());
    EXPECT_EQ(holderOf("AmbulanceMask"), "MaskHook");
    player.tap("RearDoor/Leaf");
    stepSeconds(1);
    EXPECT_TRUE(doorShut()) << "The mask hangs on its hook, and the doors shut.";
}

// Anybody's face takes the mask, whatever they wear on their head: the nurse standing, and the midwife in her cap in
// the wheelchair; and a finger takes it off again.
TEST_F(VisitorsTest, TheAmbulancesMaskGoesOverTheFaceOfAnybodyWhateverIsOnTheirHead) {
    waitInTheWardsForTheAmbulanceWithZoe();
    for (const char* who : {"characters/grown_up%nurse", "characters/grown_up%midwife"}) {
        SCOPED_TRACE(who);
        // Along the ward in hops that keep the mask and where it goes on the screen, each let go on the floor.
        const float floor = thing("WardsGround").position2D().y - 1.3f;
        for (int hops = 0;
             hops < 8 && std::abs(thing("AmbulanceMask").position2D().x - thing(who).position2D().x) > 3.5f; ++hops) {
            const float from = thing("AmbulanceMask").position2D().x;
            const float step = thing(who).position2D().x > from ? 3 : -3;
            lookAt(from + step / 2);
            stepSeconds(1);
            foldEmotionsMenu();
            carry(thing("AmbulanceMask"), Vector2(from + step, floor));
        }
        lookAt((thing(who).position2D().x + thing("AmbulanceMask").position2D().x) / 2);
        stepSeconds(1);
        foldEmotionsMenu();
        pickUpAndCarry(thing("AmbulanceMask"), partOf(who, "Figure/Mouth"));
        player.up(0);
        stepSeconds(1.5f);
        const auto held = TovoSpineBodyPartTag("features")
                              .GetBodyPart(*thing(who).GetProperty<SpineCharacter>())
                              ->snapperHolder()
                              ->snapperHolder()
                              .TryGetSnappedInits();
        ASSERT_EQ(held.size(), 1U) << "The mask is on " << holderOf("AmbulanceMask");
        EXPECT_EQ(held[0].get(), &thing("AmbulanceMask"));
        const Bounds picture =
            Handle(thing("AmbulanceMask").sceneObject().find("Picture"))->requireComponent<SpriteRenderer>().bounds();
        const Vector2 mouth = partOf(who, "Figure/Mouth");
        EXPECT_TRUE(picture.min().x < mouth.x && mouth.x < picture.max().x && picture.min().y < mouth.y &&
                    mouth.y < picture.max().y)
            << "The mask is not over the mouth.";
        shot(format("ambulance_mask_on_{}", std::string_view(who).substr(std::string_view(who).find('%') + 1)));
        // A finger takes it off her face again.
        carry(thing("AmbulanceMask"), Vector2(thing("AmbulanceMask").position2D().x + 1.5f, floor));
        EXPECT_EQ(holderOf("AmbulanceMask"), "nothing");
        EXPECT_TRUE(TovoSpineBodyPartTag("features")
                        .GetBodyPart(*thing(who).GetProperty<SpineCharacter>())
                        ->snapperHolder()
                        ->snapperHolder()
                        .TryGetSnappedInits()
                        .empty());
    }
}

// The mask goes over the nose and mouth of a baby, an elder and a patient lying in a ward's bed as over the patient's
// in the ambulance: over the mouth, turned with the face, and drawn over the face but under what is worn on the head,
// glasses and hats, over which it was drawn. It keeps its own size on every head, as what a body part holds does.
TEST_F(VisitorsTest, TheAmbulancesMaskGoesOverTheFaceOfABabyAnElderAndAPatientInAWardsBedUnderGlassesAndHats) {
    Init& car = waitInTheWardsForTheAmbulanceWithZoe();
    const float floor = thing("WardsGround").position2D().y;
    const auto isOn = [](const std::string& who) {
        const auto held = TovoSpineBodyPartTag("features")
                              .GetBodyPart(*thing(who).GetProperty<SpineCharacter>())
                              ->snapperHolder()
                              ->snapperHolder()
                              .TryGetSnappedInits();
        return held.size() == 1 && held[0].get() == &thing("AmbulanceMask");
    };
    const auto drawOrderOf = [](const engine::Renderer& renderer) {
        return engine::DrawOrder{renderer.sortingLayer(), renderer.sortingOrder(), renderer.bounds().center.z,
                                 renderer.serial()};
    };
    const auto putItOn = [&](const std::string& who) {
        SCOPED_TRACE(who);
        lookAt((partOf(who, "Figure/Mouth").x + thing("AmbulanceMask").position2D().x) / 2);
        stepSeconds(1);
        foldEmotionsMenu();
        pickUpAndCarry(thing("AmbulanceMask"), partOf(who, "Figure/Mouth"));
        player.up(0);
        stepSeconds(1.5f);
        foldEmotionsMenu();
        ASSERT_TRUE(isOn(who)) << "The mask is on " << holderOf("AmbulanceMask");
        const auto& picture =
            Handle(thing("AmbulanceMask").sceneObject().find("Picture"))->requireComponent<SpriteRenderer>();
        const Bounds drawn = picture.bounds();
        const Vector2 mouth = partOf(who, "Figure/Mouth");
        EXPECT_TRUE(drawn.min().x < mouth.x && mouth.x < drawn.max().x && drawn.min().y < mouth.y &&
                    mouth.y < drawn.max().y)
            << "The mask is not over the mouth.";
        const float face = Handle(thing(who).sceneObject().find("Figure/Mouth"))->transform().eulerAngles().z;
        const float turned = thing("AmbulanceMask").transform().eulerAngles().z;
        EXPECT_LT(std::abs(std::remainder(turned - face, 360.f)), 10)
            << "The mask is not turned with the face: " << turned << " and " << face;
        // Over the face, and under the part of the figure that draws glasses and hats.
        engine::SceneObject& figure = *thing(who).sceneObject().find("Figure");
        const auto& head = Handle(figure.find("Segment hair_top"))->requireComponent<engine::Renderer>();
        const engine::SceneObject* glasses = figure.find("Segment glasses");
        ASSERT_TRUE(glasses) << "The figure draws glasses and hats along with the face.";
        const auto& worn = glasses->requireComponent<engine::Renderer>();
        EXPECT_TRUE(drawOrderOf(head).isBehind(drawOrderOf(picture))) << "The face is drawn over the mask.";
        EXPECT_TRUE(drawOrderOf(picture).isBehind(drawOrderOf(worn))) << "The mask is drawn over glasses and hats.";
        shot("ambulance_mask_on_" + std::string(who.substr(11, who.find('%') - 11)));
    };

    // A baby and an elder let fall beside the car, and a child laid in the mint bed.
    std::vector<std::string> people;
    for (const auto& [kind, at] :
         {std::pair{"characters/baby", Vector2(bonnetOf(car) + 1.5f, floor - 1)},
          std::pair{"characters/elder", Vector2(bonnetOf(car) + 3.3f, floor - 1)},
          std::pair{"characters/child", thing("MintBed").position2D() + Vector2(2.5f, -0.5f)}}) {
        const auto spawned = Spawning::Spawn(Vector3(at, 0), {kind}, commonArgs(), {.fall = true});
        ASSERT_TRUE(spawned);
        people.push_back(spawned->interactableInit().objectId().AsSpawnableObjectId()->v);
    }
    stepSeconds(2);
    const std::string& patient = people.back();
    const Vector2 bed = thing("MintBed").position2D();
    lookAt(bed.x);
    const float hips = partOf(patient, "Hips").y - thing(patient).position2D().y;
    carryByHead(patient, bed + Vector2(0.3f, hips));
    ASSERT_EQ(holderObjectOf(thing(patient))->sceneObject().name(), "Sleeper");
    for (const std::string& who : people) {
        putItOn(who);
    }
}

TEST_F(VisitorsTest, TheAmbulancesHooksTakeItsToolsOnlyWhileItsRearDoorIsOpen) {
    Init& car = waitInTheWardsForTheAmbulanceWithZoe();
    const float bonnet = bonnetOf(car);
    const float floor = thing("WardsGround").position2D().y;
    std::map<std::string, Vector2> onItsHook;
    float aside = 0.9f;
    for (const auto& [id, hook] : KIT_HOOKS) {
        Init& tool = thing(id);
        onItsHook[id] = tool.currentSortingData().WorldPosForCollisionCenter2D(tool.transform());
        carry(tool, Vector2(bonnet + aside, floor - 1.3f));
        ASSERT_EQ(holderOf(id), "nothing") << id;
        aside += 1.2f;
    }
    player.tap("RearDoor/Leaf");
    stepSeconds(1);
    ASSERT_TRUE(Handle(car.sceneObject().find("Car/Front/Door"))->isActiveSelf()) << "The doors are shut.";
    for (const auto& [id, hook] : KIT_HOOKS) {
        const Vector2 before = thing(id).position2D();
        carry(thing(id), onItsHook[id]);
        EXPECT_GT(glm::distance(before, thing(id).position2D()), 0.5f) << id << " was not carried.";
        EXPECT_EQ(holderOf(id), "nothing") << id << " hangs behind the shut doors.";
        EXPECT_TRUE(inReach(thing(id))) << id;
    }
    shot("ambulance_shut_with_its_tools_beside_it");

    player.tap("RearDoor/Leaf");
    stepSeconds(1);
    ASSERT_FALSE(Handle(car.sceneObject().find("Car/Front/Door"))->isActiveSelf()) << "The doors are open.";
    for (const auto& [id, hook] : KIT_HOOKS) {
        carry(thing(id), onItsHook[id]);
        EXPECT_EQ(holderOf(id), hook);
    }
}

// A save made now keeps the ambulance's tools where a child put them, also on the shelf where older saves had them
// before they hung on their hooks: the defibrillator laid on the shelf and the mask let go on the ward's floor are
// there after a restart, and the hooks stay empty.
// A toy let go at the hand of the patient behind the ambulance's shut doors stays out of the car, beside it in reach,
// as she is out of reach of a finger there: it went into her hand, hidden with her, and the menu of her moods opened.
// With the doors open she takes it.
TEST_F(VisitorsTest, APatientBehindTheAmbulancesShutDoorsTakesNothingIntoHerHand) {
    waitInTheWardsForTheAmbulanceWithZoe();
    Init& teddy = thing("playroom/teddy%clinic_teddy");
    const auto handOfZoe = [] {
        const Handle<SpineCharacter> zoe = thing(ZOE).GetProperty<SpineCharacter>();
        const auto* hand = zoe->handHeldBodyParts().find(HoldingHandTypeSpine_2::CloserHand_Right);
        if (!hand) {
            throw std::runtime_error("Zoe has no right hand.");
        }
        const auto& [support, part] = *hand;
        const Handle<TriggerForwarder>& area = support->additionalTriggerForwarderForNonClothing()
                                                   ? support->additionalTriggerForwarderForNonClothing()
                                                   : part->triggerForwarder();
        return Vector2(area->transform().position());
    };
    const auto heldByZoe = [&] {
        const Option<IHandHeld::SnapData> held = teddy.GetProperty<IHandHeld>()->IsHandHeldSnapped();
        return held && &held->init() == &thing(ZOE);
    };
    foldEmotionsMenu();
    player.tap("RearDoor/Leaf");
    stepSeconds(1);
    ASSERT_TRUE(Handle(thing("Ambulance").sceneObject().find("Car/Front/Door"))->isActiveSelf())
        << "The doors are shut.";
    carry(teddy, handOfZoe());
    EXPECT_FALSE(heldByZoe()) << "Zoe took the teddy behind the shut doors.";
    EXPECT_TRUE(inReach(teddy)) << "The teddy lies at " << teddy.position2D().x << ", " << teddy.position2D().y;
    shot("ambulance_shut_with_the_teddy_beside_it");

    player.tap("RearDoor/Leaf");
    stepSeconds(1);
    ASSERT_FALSE(Handle(thing("Ambulance").sceneObject().find("Car/Front/Door"))->isActiveSelf())
        << "The doors are open.";
    carry(teddy, handOfZoe());
    EXPECT_TRUE(heldByZoe()) << "The teddy lies at " << teddy.position2D().x << ", " << teddy.position2D().y;
}

TEST_F(VisitorsTest, TheAmbulancesToolsCarriedOffTheirHooksAreWhereTheyWereLeftAfterARestart) {
    Init& car = waitInTheWardsForTheAmbulanceWithZoe();
    const float bonnet = bonnetOf(car);
    putOnTheShelf(thing("AmbulanceDefibrillator"));
    ASSERT_EQ(thing("AmbulanceDefibrillator").IsSnappedToSurface()->GetInit().name(), "Shelf");
    carry(thing("AmbulanceMask"), Vector2(bonnet + 1.2f, thing("WardsGround").position2D().y - 1.3f));
    ASSERT_EQ(holderOf("AmbulanceMask"), "nothing");
    ASSERT_TRUE(thing("AmbulanceMask").IsSnappedToSurface());
    const Vector2 mask = thing("AmbulanceMask").position2D();
    leave();

    restart();
    showMap();
    visit("ClinicWards");
    stepSeconds(1);
    const Handle<ISurface> shelf = thing("AmbulanceDefibrillator").IsSnappedToSurface();
    ASSERT_TRUE(shelf);
    EXPECT_EQ(shelf->GetInit().name(), "Shelf");
    const Handle<ISurface> floor = thing("AmbulanceMask").IsSnappedToSurface();
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->GetInit().objectId().ToString(), thing("WardsGround").objectId().ToString());
    EXPECT_LT(glm::distance(thing("AmbulanceMask").position2D(), mask), 1e-3f);
    for (const auto& [id, hook] : KIT_HOOKS) {
        EXPECT_EQ(holderOf(id), "nothing") << id;
    }
}

// Where the floor beside the ambulance has no room for what it puts out, as when the luggage that it put out before
// lies there, what lay on its shelf still leaves it, and lands elsewhere: the nearest place to it is the shelf itself,
// where it landed again and rode away.
TEST_F(VisitorsTest, WhatTheAmbulancePutsOutLandsElsewhereThanOnItsShelfWhereTheFloorBesideItHasNoRoom) {
    showMap();
    visit("ClinicWards");
    Init& car = thing("Ambulance");
    const Vector2 parked = car.position2D();
    lookAt(parked.x + 2);
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull && holderOf(ZOE) == "Bed"; }, 60 * 60));
    Init& thermometer = thing("clinic/thermometer%thermometer");
    putOnTheShelf(thermometer);
    move(ZOE, parked + Vector2(3.6f, 0.1f), 0);
    // No room on the floor, for as long as it takes the ambulance to set off.
    Init& ground = thing("WardsGround");
    ground.SetInteractionsBlockState("full", true);
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::DrivingOut; }, 60));
    step();
    ground.SetInteractionsBlockState("full", false);
    stepSeconds(1.5f);
    const Handle<ISurface> under = thermometer.IsSnappedToSurface();
    ASSERT_TRUE(under);
    EXPECT_FALSE(under->GetInit().sceneObject().isWithin(car.sceneObject())) << under->GetInit().name();
    EXPECT_LT(std::abs(thermometer.position2D().x - parked.x), 8.f) << thermometer.position2D().x;
}

// An earlier version let a thing ride away on the ambulance's shelf, and saved it there while the ambulance was away.
// When the wards open again the ambulance stands at its place and drives off for the next patient: the thing is put
// out beside it there, on the floor, where the child sees it, and not on the shelf at a place beside it, where its fall
// ended as the ambulance moved from where it had been built, far to the left, to where it stands.
TEST_F(VisitorsTest, AThingSavedOnTheShelfOfTheAmbulanceAwayIsPutOutBesideItWhenTheWardsOpenAgain) {
    showMap();
    visit("ClinicWards");
    Init& car = thing("Ambulance");
    const Vector2 parked = car.position2D();
    lookAt(parked.x + 2);
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull && holderOf(ZOE) == "Bed"; }, 60 * 60));
    move(ZOE, thing("Ambulance").position2D() + Vector2(3.6f, 0.1f));
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::Away; }, 60 * 60));
    Init& bag = thing("clinic/blood_bag%blood_bag");
    putOnTheShelf(bag);
    ASSERT_EQ(bag.IsSnappedToSurface()->GetInit().name(), "Shelf");
    leave();

    visit("ClinicWards");
    lookAt(parked.x + 2);
    ASSERT_TRUE(stepUntil([] { return !VisitorVehicle::isStanding(ambulanceState()); }, 60));
    stepSeconds(1.5f);
    Init& found = thing("clinic/blood_bag%blood_bag");
    ASSERT_TRUE(found.IsSnappedToSurface());
    EXPECT_EQ(found.IsSnappedToSurface()->GetInit().objectId().ToString(), thing("WardsGround").objectId().ToString());
    EXPECT_LT(std::abs(found.position2D().x - parked.x), 4.f) << found.position2D().x;
    EXPECT_TRUE(inReach(found));
    for (const auto& [id, hook] : KIT_HOOKS) {
        EXPECT_EQ(holderOf(id), hook) << id;
    }
}

TEST_F(VisitorsTest, ThePatientsSuitcaseComesInTheAmbulanceAndLiesWhereItLandedAfterARestart) {
    showMap();
    visit("ClinicWards");
    lookAt(4);
    ASSERT_TRUE(stepUntil([&] { return ambulanceState() == S::ArrivedFull && holderOf(ZOE) == "Bed"; }, 60 * 60));
    stepSeconds(2);
    const auto whereIs = [](std::string_view id) {
        const Handle<ISurface> surface = thing(id).IsSnappedToSurface();
        const Vector2 origin = surface ? surface->GetInit().position2D() : Vector2();
        return std::pair(surface ? surface->GetInit().objectId().ToString() : "nothing",
                         thing(id).position2D() - origin);
    };
    const auto [surface, place] = whereIs(SUITCASE);
    ASSERT_NE(surface, "nothing") << "The suitcase hangs in the air at (" << thing(SUITCASE).position2D().x << ", "
                                  << thing(SUITCASE).position2D().y << ").";
    leave();

    restart();
    showMap();
    visit("ClinicWards");
    const auto [surfaceAfter, placeAfter] = whereIs(SUITCASE);
    EXPECT_EQ(surfaceAfter, surface);
    EXPECT_LT(glm::distance(placeAfter, place), 0.05f);
}

// A patient is found as she was left: the top taken off her is still off after a restart, and it is the only one, lying
// in the wards; she was dressed in it again, and the one taken off lay there too.
TEST_F(VisitorsTest, APatientsTopTakenOffIsStillOffAfterARestartAndLiesInTheWardsOnce) {
    waitInTheWardsForTheAmbulanceWithZoe();
    const auto top = [] {
        for (const Owned<BodyPart>& part : thing(ZOE).GetProperty<SpineCharacter>()->bodyParts()) {
            if (part->name() == "Top") {
                return part->clothing();
            }
        }
        throw std::runtime_error("Zoe has no top.");
    };
    const auto garments = [] {
        std::vector<std::string> ids;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            const auto address = object->maybeTemplateAddress();
            if (address && !object->wasDestroyed() && address->v.starts_with("clothes/")) {
                ids.push_back(object->objectId().ToString());
            }
        }
        return ids;
    };
    ASSERT_TRUE(top()->equippedClothing());
    ASSERT_TRUE(garments().empty());
    SpineCharacter& zoe = *thing(ZOE).GetProperty<SpineCharacter>();
    ASSERT_TRUE(top()->RemoveClothing(commonArgs(), CreateClothingItemPositionArgs(zoe.init().sortingPosition())));
    stepSeconds(2);
    const std::vector<std::string> takenOff = garments();
    ASSERT_EQ(takenOff.size(), 1U);
    leave();

    restart();
    showMap();
    visit("ClinicWards");
    stepSeconds(2);
    EXPECT_FALSE(top()->equippedClothing()) << "She wears her top again.";
    EXPECT_EQ(garments(), takenOff);
}

TEST_F(VisitorsTest, ThePatientsSuitcaseComesInTheAmbulanceAlsoWhileTheGroundFloorIsShown) {
    // The wards are hidden while the patient arrives there, and with them the ambulance that her suitcase lands in.
    showMap();
    visit("ClinicGroundFloor");
    ASSERT_TRUE(stepUntil([&] { return ambulanceState() == S::ArrivedFull && holderOf(ZOE) == "Bed"; }, 60 * 60));
    const auto surfaceOfSuitcase = [] {
        const Handle<ISurface> surface = thing(SUITCASE).IsSnappedToSurface();
        return surface ? surface->GetInit().objectId().ToString() : "nothing";
    };
    EXPECT_THAT(surfaceOfSuitcase(), testing::HasSubstr("Ambulance"));

    player.tap("FloorUp");
    ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }));
    EXPECT_THAT(surfaceOfSuitcase(), testing::HasSubstr("Ambulance"));
    leave();
    restart();
    showMap();
    visit("ClinicWards");
    EXPECT_THAT(surfaceOfSuitcase(), testing::HasSubstr("Ambulance"));
    EXPECT_EQ(countInLocation(SUITCASE), 1u);
}

// The next patient is due while the character editor covers the wards, which are not shown then: she comes once they
// are, and her luggage rides in on the ambulance's shelf. Brought while they were covered, the luggage, made at her bed
// in the ambulance far off to the left, found nothing to land on and waited there for a floor to be shown, by when the
// ambulance stood in the ward, and was put on the wards' floor, the nearest place to where it waited, far from it.
TEST_F(VisitorsTest, ThePatientsLuggageRidesOnTheAmbulanceThatBringsHerWhileTheWardsAreCovered) {
    constexpr auto HATBOX = "visitors/hatbox%joe_hatbox";
    showMap();
    visit("ClinicWards");
    lookAt(thing("Ambulance").position2D().x + 3);
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull && holderOf(ZOE) == "Bed"; }, 60 * 60));
    move(ZOE, thing("Ambulance").position2D() + Vector2(3.6f, 0.1f));
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::Away; }, 60 * 10));
    player.tap("CharacterEditor");
    player.until("Close", 300);
    // Longer than it stays away.
    stepSeconds(12);
    player.tap("Close");
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull && find(HATBOX); }, 60 * 30));
    stepSeconds(2);

    const Handle<ISurface> surface = thing(HATBOX).IsSnappedToSurface();
    const Vector2 at = thing(HATBOX).position2D();
    EXPECT_THAT(surface ? surface->GetInit().objectId().ToString() : "nothing", testing::HasSubstr("Ambulance"))
        << "at (" << at.x << ", " << at.y << ")";
    EXPECT_LT(std::abs(at.x - thing("Ambulance").position2D().x), 3.f) << at.x;
}

TEST_F(VisitorsTest, APatientBroughtIntoTheWardsWithoutAPlaceForHerLuggageWhileTheGroundFloorIsShownFindsItThere) {
    // Brought where nothing holds her suitcase, which drops beside her onto the wards' ground, over the ground floor.
    showMap();
    visit("ClinicGroundFloor");
    const Option<PatientsInit::ActionToSpawn> bring =
        commonArgs().patientsInit->availablePatientsState().value().actionToSpawnNextCharacter;
    ASSERT_TRUE(bring);
    const float wards = thing("WardsGround").position2D().y;
    ASSERT_TRUE((*bring)(Vector3(-3, wards + 1.5f, 0), nullptr));
    stepSeconds(1);
    // On something of the wards, and not on what of the ground floor lies below.
    const auto surfaceOfSuitcase = [wards] {
        const Handle<ISurface> surface = thing(SUITCASE).IsSnappedToSurface();
        return !surface                                           ? "nothing"
               : surface->GetInit().position2D().y > wards - 1.5f ? "the wards"
                                                                  : surface->GetInit().objectId().ToString();
    };
    EXPECT_EQ(surfaceOfSuitcase(), "the wards");
    const Vector2 place = thing(SUITCASE).position2D();
    leave();
    restart();
    showMap();
    visit("ClinicWards");
    EXPECT_EQ(surfaceOfSuitcase(), "the wards");
    EXPECT_LT(glm::distance(thing(SUITCASE).position2D(), place), 0.05f);
    EXPECT_EQ(countInLocation(SUITCASE), 1u);
}

TEST_F(VisitorsTest, TheRemoteCarDrivesToBothEndsOfItsShelfAndTheRobotSwitchesTwiceAndBothAreFoundSoAfterARestart) {
    const auto car = [] { return &dynamic_cast<RemoteCarInit&>(thing("moving_toys/remote_car%remote_car")); };
    const auto robot = []() -> MovingRobotInit& {
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (auto* found = dynamic_cast<MovingRobotInit*>(object.get())) {
                return *found;
            }
        }
        throw std::runtime_error("The attic has no robot.");
    };
    const auto arrow = [&](const char* side) { return touchPointOf(*car(), side); };
    // Up to the playroom by the lift, as a child goes: the car must have been put back on its shelf, not on the
    // floor behind it, also while the attic was not the floor that opened.
    showMap();
    visit("HomeGroundFloor");
    for (int floor = 0; floor < 2; ++floor) {
        player.tap("FloorUp");
        ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }, 600));
    }
    stepSeconds(1);
    lookAt(-3);
    shot("attic_car");
    const auto shelf = [] { return thing("CarShelf").sceneObject().find("Top/Area")->component<Collider>(); };
    const auto onShelf = [&] {
        const Handle<ISurface> surface = car()->IsSnappedToSurface();
        return surface && &surface->cachedCollider() == shelf();
    };
    ASSERT_TRUE(onShelf());
    const float halfWidth = car()->currentSortingData().collisionSize().x / 2;

    // Held, the right arrow drives the car to the shelf's end, where it bumps to a stop.
    player.down(0, arrow("Right"));
    step(3);
    EXPECT_GT(car()->currentSpeed(), 0);
    ASSERT_TRUE(stepUntil([&] { return car()->currentSpeed() == 0; }, 600));
    shot("attic_car_at_end");
    EXPECT_TRUE(car()->sceneObject().find("CrashRight")->component<engine::ParticleSystem>()->isPlaying());
    const float end = car()->position2D().x;
    const float shelfEnd = shelf()->bounds().max().x;
    EXPECT_LE(end + halfWidth, shelfEnd);
    EXPECT_GT(end + halfWidth, shelfEnd - 0.1f) << "It stops at the end, not before it.";
    player.up(0);
    step(2);

    // The left one drives it all along the shelf to its other end.
    player.down(0, arrow("Left"));
    step(3);
    EXPECT_LT(car()->currentSpeed(), 0);
    ASSERT_TRUE(stepUntil([&] { return car()->currentSpeed() == 0; }, 600));
    shot("attic_car_at_left_end");
    EXPECT_TRUE(car()->sceneObject().find("CrashLeft")->component<engine::ParticleSystem>()->isPlaying());
    const float leftEnd = car()->position2D().x;
    const float shelfStart = shelf()->bounds().min().x;
    EXPECT_GE(leftEnd - halfWidth, shelfStart);
    EXPECT_LT(leftEnd - halfWidth, shelfStart + 0.1f) << "It stops at the end, not before it.";
    EXPECT_TRUE(onShelf());
    player.up(0);
    step(2);

    // Then back a little way with the right one.
    player.down(0, arrow("Right"));
    stepSeconds(0.5f);
    player.up(0);
    step(2);
    EXPECT_EQ(car()->currentSpeed(), 0);
    const float parked = car()->position2D().x;
    EXPECT_GT(parked, leftEnd + 0.5f);

    // The robot's arrow twice: from resting to following the view, and on to cleaning with its duster.
    ASSERT_EQ(robot().currentFunctionIndex(), 0);
    player.tap("MovingRobot/ArrowRight");
    ASSERT_TRUE(stepUntil([&] { return robot().currentFunctionIndex() == 1; }, 120));
    stepSeconds(1.5f);
    player.tap("MovingRobot/ArrowRight");
    ASSERT_TRUE(stepUntil([&] { return robot().currentFunctionIndex() == 2; }, 180));
    stepSeconds(1.5f);
    shot("attic_robot_cleaning");
    leave();

    restart();
    showMap();
    visit("HomeAttic");
    EXPECT_NEAR(car()->position2D().x, parked, 0.01f);
    EXPECT_TRUE(onShelf());
    EXPECT_EQ(robot().currentFunctionIndex(), 2);
    EXPECT_EQ(&robot().currentFunction(), robot().HasFunction<MovingRobot::Cleaning>().get());
}

TEST_F(VisitorsTest, WhatIsLeftWhereTheAmbulanceParksIsFoundThereAfterARestart) {
    // Saves of the present game are written knowing where the ambulance parks: what a child leaves there stays put.
    showMap();
    visit("ClinicWards");
    lookAt(-10);
    Init& bag = thing("clinic/blood_bag%blood_bag");
    const Vector2 spot(-12.2f, thing("WardsGround").position2D().y + 0.6f);
    player.drag(screen(bag.currentSortingData().WorldPosForCollisionCenter2D(bag.transform())), screen(spot));
    stepSeconds(2);
    ASSERT_TRUE(bag.IsSnappedToSurface());
    ASSERT_EQ(bag.IsSnappedToSurface()->GetInit().name(), "Ground");
    const Vector2 left = bag.position2D();
    // Within the ambulance's length about x -10.7.
    ASSERT_LT(std::abs(left.x + 10.7f), 2.3f) << left.x;
    leave();

    restart();
    showMap();
    visit("ClinicWards");
    EXPECT_LT(glm::distance(thing("clinic/blood_bag%blood_bag").position2D(), left), 1e-3f);
}

// The drip stand let go behind the parked ambulance comes down beside its bonnet, on the line where an earlier build
// lined up what stood there in old saves, and there it stays after a restart, with the save taken for one of today's.
TEST_F(VisitorsTest, TheDripStandLetGoBehindTheParkedAmbulanceIsBesideItAfterARestart) {
    Init& car = waitInTheWardsForTheAmbulanceWithZoe();
    Init& stand = thing("DripStand");
    lookAt(car.position2D().x + 2);
    carry(stand, {car.position2D().x + 1, thing("WardsGround").position2D().y + 1.77f});
    const Vector3 left = stand.transform().localPosition();
    ASSERT_EQ(stand.IsSnappedToSurface()->GetInit().name(), "Ground");
    ASSERT_LT(glm::distance(Vector2(left), Vector2(-7.85f, 0.2f)), 0.01f) << left.x << ", " << left.y;
    leave();

    restart();
    showMap();
    visit("ClinicWards");
    EXPECT_LT(glm::distance(thing("DripStand").transform().localPosition(), left), 1e-3f) << "Not by the pink bed.";
}

// What a child leaves where the ambulance or the taxi parks while it is away is put beside it once it has driven in,
// and not left behind it, where only the teddy's feet showed below the ambulance and a finger could hardly find it.
TEST_F(VisitorsTest, WhatIsLeftWhereTheAmbulanceParksWhileItIsAwayIsPutBesideItWhenItComes) {
    Init& teddy = leaveTheTeddyWhereTheAmbulanceParks();
    ASSERT_GT(middleOf(teddy).x, whereTheAmbulanceParks().min);
    ASSERT_LT(middleOf(teddy).x, whereTheAmbulanceParks().max);
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull && !patientInBed().empty(); }, 60 * 60));
    stepSeconds(2);
    EXPECT_GT(middleOf(teddy).x, whereTheAmbulanceParks().max) << "The teddy lies behind the ambulance.";
    EXPECT_TRUE(inReach(teddy));
    EXPECT_EQ(countInLocation("playroom/teddy%clinic_teddy"), 1U);
}

// A patient who wears the ambulance's mask and is left where the ambulance parks while it fetches the next one is put
// beside it once it has driven in with the mask still over her face, and so she is found after a restart: she used to
// be put out without it, and the mask stayed where her head had been, on nothing, until a save laid it on whatever lay
// below, such as the ambulance's rack, to drive off with the ambulance at the next visit.
TEST_F(VisitorsTest, APatientLeftWhereTheAmbulanceParksIsPutBesideItWithTheMaskStillOverHerFace) {
    Init& car = waitInTheWardsForTheAmbulanceWithZoeInTheMask();

    // Out of its bed, the ambulance drives off, and she is carried to where it parks.
    move(ZOE, Vector2(bonnetOf(car) + 2.5f, car.position2D().y + 0.3f), 1.5f, {0, 0.5f});
    ASSERT_EQ(holderOf(ZOE), "nothing");
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::Away; }, 60 * 10));
    const MinMaxFloat parks = whereTheAmbulanceParks();
    move(ZOE, Vector2((parks.min + parks.max) / 2, car.position2D().y + 0.3f));
    ASSERT_GT(middleOf(thing(ZOE)).x, parks.min);
    ASSERT_LT(middleOf(thing(ZOE)).x, parks.max);
    ASSERT_TRUE(zoeWearsTheMask()) << "The mask is on " << holderOf("AmbulanceMask");
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull && !patientInBed().empty(); }, 60 * 60));
    stepSeconds(2);
    EXPECT_GT(middleOf(thing(ZOE)).x, parks.max) << "Zoe stands behind the ambulance.";
    EXPECT_TRUE(zoeWearsTheMask()) << "The mask is on " << holderOf("AmbulanceMask");
    shot("ambulance_puts_out_a_masked_patient");
    leave();

    restart();
    showMap();
    visit("ClinicWards");
    lookAt(thing("Ambulance").position2D().x + 2);
    stepSeconds(2);
    EXPECT_TRUE(zoeWearsTheMask()) << "After a restart the mask is on " << holderOf("AmbulanceMask");
    EXPECT_GT(middleOf(thing(ZOE)).x, parks.max) << "After a restart Zoe stands behind the ambulance.";
}

// A patient left lying on the ambulance's rack as it drives off for the next one is put out beside it with the mask
// still over her face and the teddy still in her hand, and so she is found after a restart: she used to be put out
// without the mask, which was still off her after a restart.
TEST_F(VisitorsTest, APatientLeftOnTheAmbulancesRackIsPutOutWithTheMaskOverHerFaceAndTheTeddyInHerHand) {
    Init& car = waitInTheWardsForTheAmbulanceWithZoeInTheMask();
    Init& teddy = thing("playroom/teddy%clinic_teddy");
    SpineCharacter& zoe = *thing(ZOE).GetProperty<SpineCharacter>();
    zoe.emotions()->DefaultHoldInHand_FromResolveInteractionsOrTriggersOnly(
        *teddy.GetProperty<IHandHeld>(), HoldingHandTypeSpine_2::CloserHand_Right, zoe.handHeldSnapType());
    stepSeconds(1);
    const auto holdsTheTeddy = [] {
        const auto held = thing(ZOE).GetProperty<SpineCharacter>()->itemsInHands();
        return held.size() == 1 && held[0] && &held[0]->GetInit() == &thing("playroom/teddy%clinic_teddy");
    };
    ASSERT_TRUE(holdsTheTeddy());

    // Out of its bed and onto its rack, and the ambulance drives off.
    move(ZOE, Vector2(bonnetOf(car) + 2.5f, car.position2D().y + 0.3f), 0, {0, 0.5f});
    ASSERT_EQ(holderOf(ZOE), "nothing");
    ASSERT_NE(ambulanceState(), S::DrivingOut);
    putOnTheShelf(thing(ZOE));
    ASSERT_EQ(thing(ZOE).IsSnappedToSurface()->GetInit().name(), "Shelf");
    ASSERT_TRUE(zoeWearsTheMask());
    ASSERT_TRUE(holdsTheTeddy());
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::DrivingOut; }, 60 * 10));
    stepSeconds(2);
    const Handle<ISurface> under = thing(ZOE).IsSnappedToSurface();
    ASSERT_TRUE(under);
    EXPECT_FALSE(under->GetInit().sceneObject().isWithin(car.sceneObject())) << under->GetInit().name();
    EXPECT_TRUE(zoeWearsTheMask()) << "The mask is on " << holderOf("AmbulanceMask");
    EXPECT_TRUE(holdsTheTeddy());
    leave();

    restart();
    showMap();
    visit("ClinicWards");
    stepSeconds(2);
    EXPECT_TRUE(zoeWearsTheMask()) << "After a restart the mask is on " << holderOf("AmbulanceMask");
    EXPECT_TRUE(holdsTheTeddy()) << "After a restart";
}

// The mint bed, which reaches into where the ambulance parks, stays in the wards when the ambulance parks while the
// lift takes the view down: it was put out from behind the ambulance as if it had been left there, and fell onto the
// ground floor below, so that the wards had lost it for good, with the germ and whatever lay on it.
TEST_F(VisitorsTest, TheWardsBedsStayWhereTheyStandWhenTheAmbulanceParksWhileTheLiftGoesDown) {
    showMap();
    visit("ClinicWards");
    const Vector2 bed = thing("MintBed").position2D();
    Init& car = thing("Ambulance");
    Init& teddy = thing("playroom/teddy%clinic_teddy");
    lookAt(car.position2D().x + 2);
    carry(teddy, {car.position2D().x + 0.5f, thing("WardsGround").position2D().y + 0.6f});
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::DrivingIn; }, 60 * 60));
    player.tap("FloorDown");
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull; }, 60 * 60));
    ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }, 60 * 10));
    player.tap("FloorUp");
    ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }, 60 * 10));
    stepSeconds(1);
    for (const char* name : {"MintBed", "PinkBed"}) {
        const Init& standing = thing(name);
        ASSERT_TRUE(standing.IsSnappedToSurface()) << name;
        EXPECT_EQ(&standing.IsSnappedToSurface()->GetInit(), &thing("WardsGround")) << name;
        EXPECT_TRUE(player.reach(standing.sceneObject().name())) << name;
    }
    EXPECT_LT(glm::distance(thing("MintBed").position2D(), bed), 1e-3f);
    EXPECT_EQ(&teddy.IsSnappedToSurface()->GetInit(), &thing("WardsGround"));
    EXPECT_TRUE(inReach(teddy));
    leave();

    restart();
    showMap();
    visit("ClinicWards");
    EXPECT_LT(glm::distance(thing("MintBed").position2D(), bed), 1e-3f);
    EXPECT_TRUE(player.reach("MintBed"));
}

TEST_F(VisitorsTest, WhatIsLeftWhereTheTaxiStopsWhileItIsAwayIsPutBesideItWhenItComes) {
    const float stop = lookAtTheTaxisEmptyStop();
    Init& book = thing("clinic_story_book");
    carry(book, {stop + 0.3f, -2.9f});
    player.tap("Taxi/Order/Button");
    player.until("Taxi/Panel/Bubble/Claim", 70 * 60);
    player.tap("Taxi/Panel/Bubble/Claim");
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::ArrivedFull; }, 400));
    stepSeconds(2);
    const Bounds body = Handle(thing("Taxi").sceneObject().find("Car/Body"))->requireComponent<Collider>().bounds();
    const Vector2 at = middleOf(book);
    EXPECT_TRUE(at.x > body.max().x || at.x < body.min().x || at.y < body.min().y)
        << "The book lies behind the taxi, at (" << at.x << ", " << at.y << ").";
    EXPECT_TRUE(inReach(book));
}

// A child who rides up to the wards from the far end of the ground floor, while the ambulance waits with a patient at
// the wards' other end, finds its bed by panning along the ceiling once the ride has ended, with her in it in sight.
TEST_F(VisitorsTest, TheParkedAmbulancesBedIsBroughtIntoSightAlongTheWardsAfterARideUpFromTheFarEnd) {
    Init& car = waitInTheWardsForTheAmbulanceWithZoe();
    player.tap("FloorDown");
    ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }));
    lookAt(car.position2D().x + 30, 705, 8);
    player.tap("FloorUp");
    ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }));
    const auto bed = [this] { return player.place("Ambulance/Car/Bed"); };
    ASSERT_TRUE(bed());
    ASSERT_LT(bed()->x, 0) << "The view came up beside the ambulance.";
    for (int pan = 0; pan < 6 && bed() && bed()->x < 0.15f * 1280; ++pan) {
        player.drag(Vector2(320, 705), Vector2(960, 705));
        stepSeconds(1);
    }
    ASSERT_TRUE(bed());
    EXPECT_TRUE(drive::isOnScreen(*bed()));
    EXPECT_LE(bed()->x, 0.85f * 1280);
    EXPECT_TRUE(hasPlaceOnScreen(thing(ZOE)));
    EXPECT_EQ(holderOf(ZOE), "Bed");
}

// Carried over the wards and let go while the lift takes the view down to the reception, where the taxi stands, the
// teddy falls onto the reception's floor beside the taxi, however high above that floor it was let go: behind the
// taxi, the next opening would put it out from there, somewhere else than where the child saw it land.
TEST_F(VisitorsTest, WhatIsLetGoOverTheWardsAsTheLiftGoesDownToTheTaxiLandsBesideItAndStaysThere) {
    ASSERT_NO_FATAL_FAILURE(bringTheTaxi());
    const float stop = thing("Taxi").position2D().x;
    player.tap("FloorUp");
    ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }, 60 * 10));
    Init& teddy = thing("playroom/teddy%clinic_teddy");
    lookAt(thing("Ambulance").position2D().x + 2);
    // Taken as the lift sets off down, carried high over the wards' floor, above where the taxi stands below, and let
    // go there before the view has gone far.
    player.tap("FloorDown");
    const Vector2 over(stop - 0.8f, thing("WardsGround").position2D().y + 3);
    Vector2 finger = screen(middleOf(teddy));
    player.down(0, finger);
    for (int frame = 0; frame < 30; ++frame) {
        finger += (screen(over) - finger) * 0.2f;
        player.move(0, finger);
    }
    ASSERT_TRUE(commonArgs().floorManager->isChangingFloor());
    ASSERT_GT(middleOf(teddy).y, thing("GroundFloorGround").position2D().y + 8) << "It is let go over the wards.";
    player.up(0);
    ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }, 60 * 10));
    stepSeconds(2);

    ASSERT_TRUE(teddy.IsSnappedToSurface());
    ASSERT_EQ(&teddy.IsSnappedToSurface()->GetInit(), &thing("GroundFloorGround"));
    const Bounds body = Handle(thing("Taxi").sceneObject().find("Car/Body"))->requireComponent<Collider>().bounds();
    const Vector2 at = middleOf(teddy);
    EXPECT_TRUE(at.x > body.max().x || at.x < body.min().x)
        << "The teddy lies behind the taxi, at (" << at.x << ", " << at.y << ").";
    EXPECT_TRUE(inReach(teddy));
    const Vector2 landed = teddy.position2D();
    leave();

    restart();
    showMap();
    visit("ClinicGroundFloor");
    ASSERT_EQ(taxiState(), S::ArrivedFull);
    EXPECT_LT(glm::distance(thing("playroom/teddy%clinic_teddy").position2D(), landed), 1e-3f);
}

// A child who leaves the ward just as the ambulance parks, while what it puts out is still on its way out from behind
// it, finds that beside the ambulance when she comes back, where it was going, and not hidden behind it.
TEST_F(VisitorsTest, WhatTheParkedAmbulancePutsOutIsFoundBesideItAfterLeavingWhileItWasOnItsWay) {
    Init& teddy = leaveTheTeddyWhereTheAmbulanceParks();
    const auto isOnItsWay = [&teddy] {
        const auto draggable = teddy.GetProperty<IDraggable>();
        return draggable && draggable->isFalling();
    };
    ASSERT_TRUE(stepUntil([&] { return ambulanceState() == S::ArrivedFull && isOnItsWay(); }, 60 * 60));
    ASSERT_LT(middleOf(teddy).x, whereTheAmbulanceParks().max) << "The teddy is out already.";
    leave();

    restart();
    showMap();
    visit("ClinicWards");
    Init& found = thing("playroom/teddy%clinic_teddy");
    ASSERT_TRUE(found.IsSnappedToSurface());
    EXPECT_EQ(found.IsSnappedToSurface()->GetInit().name(), "Ground");
    EXPECT_GT(middleOf(found).x, whereTheAmbulanceParks().max) << "The teddy lies behind the ambulance.";
    EXPECT_EQ(countInLocation("playroom/teddy%clinic_teddy"), 1U);
}

/// The Clinic as a save left it before the ambulance parked at the ward's outer end, where the nurse, a blood bag and
/// the drip stand with its needle stood then; or as it was saved again once an earlier build had opened it and lined
/// them up beside the ambulance as it parked then, the nurse and the bag where its bonnet is now.
class OldClinicSaveTest : public VisitorsTest, public testing::WithParamInterface<const char*> {
protected:
    /// Only the first start finds the old save: a restart finds what the game saved since.
    void configure(engine::ApplicationOptions& options) override {
        if (!std::exchange(_copied, true)) {
            test::copySaves(oldSave(), options.dataFolder);
        }
    }

    static std::filesystem::path oldSave() {
        return std::filesystem::path(DV_SOURCE_DIR) / "tests/play/fixtures" / GetParam();
    }

    /// The spawned things of the old save's Clinic.
    static std::vector<std::string> spawnedInTheOldSave() { return test::spawnedIdsIn(oldSave() / "Save_clinic.dat"); }

private:
    bool _copied = false;
};

INSTANTIATE_TEST_SUITE_P(Saves, OldClinicSaveTest,
                         testing::Values("clinic_before_the_ambulance_parked_in_the_ward",
                                         "clinic_before_the_ambulance_parked_in_the_ward_opened_once"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string_view(info.param).ends_with("_opened_once") ? "OpenedOnce"
                                                                                           : "NeverOpened";
                         });

TEST_P(OldClinicSaveTest, WhatStoodWhereTheAmbulanceParksNowOpensBesideItInReachAndNothingIsLost) {
    showMap();
    visit("ClinicWards");
    const Init& car = thing("Ambulance");
    const float parkedAt = car.sceneObject().transform().position().x;
    const float bonnet = parkedAt + car.currentSortingData().collisionSize().x / 2;
    lookAt(parkedAt + 3);
    ASSERT_TRUE(
        stepUntil([] { return ambulanceState() == S::ArrivedFull || ambulanceState() == S::ArrivedEmpty; }, 60 * 60));
    stepSeconds(2);
    shot("old_clinic_save_ambulance_parked");
    for (const char* id : {"characters/grown_up%nurse", "clinic/blood_bag%blood_bag", "DripStand", "DripNeedle"}) {
        EXPECT_GT(thing(id).position2D().x, bonnet) << id << " stands clear of the ambulance.";
        EXPECT_TRUE(inReach(thing(id))) << id;
    }
    // The drip stand and its needle stand by the pink bed, where they are shipped, and not by the mint bed nearer the
    // car.
    for (const char* id : {"DripStand", "DripNeedle"}) {
        const float x = thing(id).position2D().x;
        EXPECT_LT(std::abs(x - thing("PinkBed").position2D().x), std::abs(x - thing("MintBed").position2D().x)) << id;
    }
    // Whatever the save had is there, once.
    const std::vector<std::string> ids = spawnedInTheOldSave();
    EXPECT_GT(ids.size(), 20u);
    for (const std::string& id : ids) {
        EXPECT_EQ(countInLocation(id), 1u) << id;
    }

    // Once opened beside it, they stay where they are.
    const Vector2 nurse = thing("characters/grown_up%nurse").position2D();
    leave();
    restart();
    showMap();
    visit("ClinicWards");
    EXPECT_LT(glm::distance(thing("characters/grown_up%nurse").position2D(), nurse), 1e-3f);
}

// A save made before the ambulance's mask and defibrillator hung on hooks of their own has them on its shelf at the
// patient's head, where her head hid them: they open on their hooks, in reach while she lies in the bed, and stay there
// after a restart.
TEST_P(OldClinicSaveTest, TheAmbulancesMaskAndDefibrillatorOpenOnTheirHooksInReach) {
    showMap();
    visit("ClinicWards");
    const Init& car = thing("Ambulance");
    lookAt(car.sceneObject().transform().position().x + 2);
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull && !patientInBed().empty(); }, 60 * 60));
    stepSeconds(2);
    shot("old_clinic_save_ambulance_tools");
    for (const auto& [id, hook] : KIT_HOOKS) {
        EXPECT_EQ(holderOf(id), hook) << id;
        EXPECT_FALSE(thing(id).IsSnappedToSurface()) << id;
        const Vector2 hang(Handle(car.sceneObject().find(format("Car/{}/Hang", hook)))->transform().position());
        EXPECT_LT(std::abs(thing(id).position2D().x - hang.x), 0.05f) << id << " hangs beside its hook.";
        EXPECT_TRUE(inReach(thing(id))) << id << " is hidden.";
    }
    leave();
    restart();
    showMap();
    visit("ClinicWards");
    for (const auto& [id, hook] : KIT_HOOKS) {
        EXPECT_EQ(holderOf(id), hook) << id;
    }
}

/// A save left after the drawer's editor tab brought back a baby of a slot, who lay asleep in a cot of the Clinic: the
/// Clinic's file still has her in the cot, and the drawer's file has her too.
class SlotChildInTheClinicAndTheDrawerTest : public VisitorsTest {
protected:
    void configure(engine::ApplicationOptions& options) override {
        if (!std::exchange(_copied, true)) {
            test::copySaves(std::filesystem::path(DV_SOURCE_DIR) /
                                "tests/play/fixtures/clinic_with_a_slot_child_also_in_the_drawer",
                            options.dataFolder);
        }
    }

private:
    bool _copied = false;
};

TEST_F(SlotChildInTheClinicAndTheDrawerTest, SheOpensOnceAndInTheDrawerWithoutAnError) {
    constexpr auto BABY = "characters/baby%character-editor-0";
    showMap();
    visit("ClinicWards");
    stepSeconds(1);
    EXPECT_EQ(countInLocation(BABY), 1U);
    EXPECT_TRUE(thing(BABY).isInCharacterSelection());

    // What the Clinic saves now has her only in the drawer.
    leave();
    restart();
    showMap();
    visit("ClinicWards");
    EXPECT_EQ(countInLocation(BABY), 1U);
    EXPECT_TRUE(thing(BABY).isInCharacterSelection());
}

/// The same save, with the character editor's file damaged, as a full disk or a kill may leave it.
class SlotChildInTheDrawerWithADamagedEditorFileTest : public VisitorsTest {
protected:
    void configure(engine::ApplicationOptions& options) override {
        if (!std::exchange(_copied, true)) {
            test::copySaves(std::filesystem::path(DV_SOURCE_DIR) /
                                "tests/play/fixtures/clinic_with_a_slot_child_also_in_the_drawer",
                            options.dataFolder);
            std::ofstream(options.dataFolder / "Save_CharacterEditorV2.dat", std::ios::trunc) << R"([{"data": rub)";
        }
    }

private:
    bool _copied = false;
};

// The title's editor cannot tell whether the baby who lies in the Clinic's cot, and in the drawer, is of a slot, and
// opened and closed it writes that slot as not known, so that the next visit neither takes her for one whom the editor
// deleted nor destroys her: the Clinic's own save, which has her in the cot, holds for her, and her slot takes her. The
// other slots, which nobody has in the saves, it writes empty.
TEST_F(SlotChildInTheDrawerWithADamagedEditorFileTest, TheTitlesEditorOpenedAndClosedLeavesHerInTheClinic) {
    constexpr auto BABY = "characters/baby%character-editor-0";
    play("wait 90 \n until CharacterMenu \n wait 150 \n tap CharacterMenu \n wait 240");
    ASSERT_TRUE(player.reach("Close")) << "the editor's strip of slots";
    play("tap Close \n wait 240");
    EXPECT_GE(log.take("Save_CharacterEditorV2.dat cannot be read"), 1);
    ASSERT_TRUE(player.reach("Play")) << "the title";
    EXPECT_TRUE(dataFolder().exists("Save_CharacterEditorV2.dat.damaged"));
    EXPECT_EQ(dataFolder().read("Save_CharacterEditorV2.dat").GetOrElse(""), "[{},null,null]");

    showMap();
    visit("ClinicWards");
    stepSeconds(1);
    EXPECT_EQ(countInLocation(BABY), 1U);
    // Found again, her slot is known, and a restart finds her where the file now says.
    leave();
    EXPECT_THAT(dataFolder().read("Save_CharacterEditorV2.dat").GetOrElse(""),
                testing::HasSubstr(R"("locationType":"InScene","placedInSceneAddress":"clinic")"));
    restart();
    showMap();
    visit("ClinicWards");
    EXPECT_EQ(countInLocation(BABY), 1U);
}

/// The same save, with the character editor's file damaged and the baby in the Clinic's cot alone, out of the drawer.
class SlotChildInTheClinicAloneWithADamagedEditorFileTest : public VisitorsTest {
protected:
    void configure(engine::ApplicationOptions& options) override {
        if (!std::exchange(_copied, true)) {
            test::copySaves(std::filesystem::path(DV_SOURCE_DIR) /
                                "tests/play/fixtures/clinic_with_a_slot_child_also_in_the_drawer",
                            options.dataFolder);
            std::ofstream(options.dataFolder / "Save_CharacterEditorV2.dat", std::ios::trunc) << R"([{"data": rub)";
            std::ofstream(options.dataFolder / "Save_CharacterSelection.dat", std::ios::trunc) << R"({"saveDatas":[]})";
        }
    }

private:
    bool _copied = false;
};

// Nothing in Home can tell that the first slot is the baby's, who lies in the Clinic under its ids: a character made
// there in the editor by Home's button goes into a slot that nobody has in the saves, and the Clinic keeps its baby.
TEST_F(SlotChildInTheClinicAloneWithADamagedEditorFileTest, ACharacterMadeInHomeLeavesTheClinicsBabyInTheClinic) {
    constexpr auto BABY = "characters/baby%character-editor-0";
    showMap();
    visit("HomeGroundFloor");
    EXPECT_GE(log.take("Save_CharacterEditorV2.dat cannot be read"), 1);
    player.tap("CharacterEditor");
    player.until("Close", 300);
    stepSeconds(1);
    player.tap("Slot");
    player.until("Randomize", 300);
    stepSeconds(1);
    player.tap("Save");
    player.until("Delete", 300);
    // The drawer greets her where she is.
    EXPECT_THAT(ToVector(CharacterEditorPrefs::newlyCreatedCharacterIds()), testing::ElementsAre(1));
    player.tap("Close");
    player.until("BackToMap", 300);
    leave();
    const std::string file = dataFolder().read("Save_CharacterEditorV2.dat").GetOrElse("");
    EXPECT_THAT(file, testing::StartsWith("[{},{\"data\":")) << "the new character took the baby's slot";

    visit("ClinicWards");
    stepSeconds(1);
    EXPECT_EQ(countInLocation(BABY), 1U);
    EXPECT_FALSE(thing(BABY).isInCharacterSelection());
}

// Nothing of a location goes on holding her once she is in the drawer: neither the cot that the slot check takes her
// from, nor a thing that a location's file (of an earlier version) still says holds her, with no record of her.
TEST_F(SlotChildInTheClinicAndTheDrawerTest, NoThingOfALocationGoesOnHoldingHerInTheDrawer) {
    constexpr auto BABY = "characters/baby%character-editor-0";
    const auto holdsHer = [&](const std::string& file) {
        return dataFolder().read(file).GetOrElse("").find(BABY) != std::string::npos;
    };
    showMap();
    visit("ClinicWards");
    EXPECT_FALSE(thing(BABY).IsSnappedToSurface());
    EXPECT_FALSE(thing(BABY).GetProperty<ICustomSnapper>()->snapData().value());
    leave();
    EXPECT_FALSE(holdsHer("Save_clinic.dat"));

    visit("WorkshopGroundFloor");
    leave();
    const std::string name = "Save_workshop.dat";
    std::string text = dataFolder().read(name).GetOrElse("");
    const std::size_t list = text.find(R"("srf":"[)", text.find(R"("id":"LabGround"})"));
    ASSERT_NE(list, std::string::npos);
    text.insert(list + std::string_view(R"("srf":"[)").size(), format(R"({{\"t\":0,\"v\":\"{}\"}},)", BABY));
    dataFolder().write(name, text);
    restart();
    showMap();
    visit("WorkshopGroundFloor");
    EXPECT_EQ(countInLocation(BABY), 1U);
    EXPECT_TRUE(thing(BABY).isInCharacterSelection());
    EXPECT_FALSE(thing(BABY).IsSnappedToSurface());
    EXPECT_EQ(std::ranges::count(thing("LabGround").GetProperty<Surface>()->snappedObjects(), Handle(thing(BABY))), 0);
    leave();
    EXPECT_FALSE(holdsHer(name));
    EXPECT_THAT(log.takeErrors(), testing::IsEmpty());
}

/// The reception and the wards on a screen of another size.
class VisitorsScreensTest : public VisitorsTest, public testing::WithParamInterface<Vector2Int> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        VisitorsTest::configure(options);
        options.screenSize = GetParam();
    }
};

class PanelsInSightTest : public VisitorsScreensTest {
protected:
    /// Where a part of the truck's choice of goods lies on the screen.
    static Rect onScreen(std::string_view path) {
        const std::vector<EnumInputForwarder*> panels = engine::app().scenes().components<EnumInputForwarder>();
        EXPECT_EQ(panels.size(), 1U);
        return screenRectOf(*Handle(panels.at(0)->sceneObject().find(path))->component<UiRect>());
    }
    /// The name of a HUD button that overlaps that place of the screen, if one does.
    static std::string hudButtonUnder(const Rect& place) {
        for (const Handle<UiRect>& hud : commonArgs().uiManager->shownButtons()) {
            const Rect other = screenRectOf(*hud);
            if (place.xMax() >= other.xMin() && place.xMin() <= other.xMax() && place.yMax() >= other.yMin() &&
                place.yMin() <= other.yMax()) {
                return hud->sceneObject().name();
            }
        }
        return "";
    }
    /// Pans along the ceiling to the floor's right end.
    void lookRight(Vector2 size) {
        for (int pan = 0; pan < 6; ++pan) {
            player.drag(Vector2(size.x * 0.8f, size.y - 10), Vector2(size.x * 0.2f, size.y - 10));
        }
        stepSeconds(1);
    }
};

// The truck stands at the café's right end. Its choice opens over the café, wholly in sight and clear of the HUD's
// buttons, with the view at the floor's end and with the truck at the screen's right edge: the view glides as far as
// it can, and the panel goes the rest of the way.
TEST_P(PanelsInSightTest, TheChoiceOfGoodsOpensWhollyInSightAndClearOfTheHudWhereverTheTruckStands) {
    using T = TruckController::State;
    const Vector2 size(GetParam());
    showMap();
    visit("ClinicGroundFloor");
    ASSERT_TRUE(stepUntil([] { return truckState() == T::DrivingOut; }));
    const std::vector<std::string> buttons = {"Meats", "Fruits", "Vegetables", "Dairy", "Drinks", "Snacks", "Close"};
    for (const bool atTheEdge : {false, true}) {
        lookRight(size);
        player.until("Truck/Order/Button");
        if (atTheEdge) {
            const float from = player.reach("Truck/Order/Button")->x;
            player.drag(Vector2(200, size.y - 10), Vector2(200 + size.x - 25 - from, size.y - 10));
            stepSeconds(1);
            ASSERT_GT(player.reach("Truck/Order/Button")->x, size.x - 60);
        }
        player.tap("Truck/Order/Button");
        stepSeconds(2);
        const Rect panel = onScreen("Canvas");
        EXPECT_GE(panel.xMin(), 0) << atTheEdge;
        EXPECT_LE(panel.xMax(), size.x) << atTheEdge;
        EXPECT_GE(panel.yMin(), 0) << atTheEdge;
        EXPECT_LE(panel.yMax(), size.y) << atTheEdge;
        for (const std::string& button : buttons) {
            EXPECT_TRUE(player.reach(button)) << button << (atTheEdge ? " with the truck at the edge" : "");
            const Rect place = onScreen("Canvas/" + std::string(button == "Close" ? "" : "Row/") + button);
            EXPECT_EQ(hudButtonUnder(place), "") << button << (atTheEdge ? " with the truck at the edge" : "");
        }
        player.tap("Close");
        stepSeconds(1);
        ASSERT_EQ(truckState(), T::DrivingOut);
    }
}

// Once the choice of goods is open, the view still pans, and the panel goes along with the truck: wherever the view
// stops on the way to the lawn's other end, neither the close button nor a button of the row lies under a HUD button.
// At 16:9, with the view panned to the sun hat, the close button stood partly under the button of the floor above,
// which stands at the same height at the screen's side.
TEST_P(PanelsInSightTest, TheChoiceOfGoodsStaysClearOfTheHudWhereverTheViewIsPannedWhileItIsOpen) {
    using T = TruckController::State;
    const Vector2 size(GetParam());
    showMap();
    visit("GardenLawn");
    const auto state = [] { return dynamic_cast<TruckControllerInit&>(thing("GardenTruck")).state().value().state; };
    lookRight(size);
    ASSERT_TRUE(stepUntil([&] { return state() == T::DrivingOut; }));
    player.until("Truck/Order/Button");
    player.tap("Truck/Order/Button");
    stepSeconds(2);
    std::size_t seen = 0;
    // Steps of a tenth of the screen, until the panel has gone off the screen's right side.
    for (int pan = 0; pan < 40; ++pan) {
        player.drag(Vector2(size.x * 0.45f, size.y - 10), Vector2(size.x * 0.55f, size.y - 10));
        stepSeconds(0.5f);
        for (const std::string button : {"Meats", "Fruits", "Vegetables", "Dairy", "Drinks", "Snacks", "Close"}) {
            const Rect place = onScreen("Canvas/" + std::string(button == "Close" ? "" : "Row/") + button);
            if (place.xMax() < 0 || place.xMin() > size.x) {
                continue;
            }
            ++seen;
            EXPECT_EQ(hudButtonUnder(place), "")
                << button << " with the panel's left edge at " << onScreen("Canvas").xMin();
        }
    }
    // It stands at the right of the screen with the view at the lawn's end, and goes off the screen's right side first.
    EXPECT_GE(seen, 7u);
}

// The choice of goods opens over where the truck parks, in the garden beside the neighbours who stand by the shed and
// in the café behind its chairs, with the view at the floor's right end: it covers nobody's head, nor any of the
// HUD's buttons, the drawer's or the emotions menu's. Stood below the HUD's buttons at the screen's sides, it hid the
// neighbours' heads at 16:9.
TEST_P(PanelsInSightTest, TheChoiceOfGoodsCoversNoHeadAndNoButtonWhereTheTruckParks) {
    using T = TruckController::State;
    const Vector2 size(GetParam());
    const auto overlap = [](const Rect& one, const Rect& other) {
        return one.xMax() > other.xMin() && one.xMin() < other.xMax() && one.yMax() > other.yMin() &&
               one.yMin() < other.yMax();
    };
    showMap();
    for (const auto& [floor, name] :
         {std::pair<std::string, std::string>("GardenLawn", "GardenTruck"), {"ClinicGroundFloor", "Truck"}}) {
        SCOPED_TRACE(floor);
        visit(floor);
        const auto state = [&] { return dynamic_cast<TruckControllerInit&>(thing(name)).state().value().state; };
        ASSERT_TRUE(stepUntil([&] { return state() == T::DrivingOut; }));
        lookRight(size);
        player.until("Truck/Order/Button");
        player.tap("Truck/Order/Button");
        stepSeconds(2);
        // The panel with its close button, which stands out of its corner.
        Rect panel = onScreen("Canvas");
        for (const std::string button : {"Meats", "Fruits", "Vegetables", "Dairy", "Drinks", "Snacks"}) {
            const Rect place = onScreen("Canvas/Row/" + button);
            panel = Rect::fromMinMax(glm::min(panel.min(), place.min()), glm::max(panel.max(), place.max()));
        }
        const Rect close = onScreen("Canvas/Close");
        panel = Rect::fromMinMax(glm::min(panel.min(), close.min()), glm::max(panel.max(), close.max()));
        EXPECT_TRUE(panel.xMin() >= 0 && panel.xMax() <= size.x && panel.yMin() >= 0 && panel.yMax() <= size.y)
            << "It opens wholly on the screen.";

        std::vector<std::pair<std::string, Rect>> buttons;
        for (const Handle<UiRect>& hud : commonArgs().uiManager->shownButtons()) {
            buttons.emplace_back(hud->sceneObject().name(), screenRectOf(*hud));
        }
        for (const UiRect* rect : engine::app().scenes().components<UiRect>()) {
            const std::string& button = rect->sceneObject().name();
            if ((button == "DrawerButton" || button == "EmotionsMain") && rect->sceneObject().isActiveInHierarchy()) {
                buttons.emplace_back(button, screenRectOf(*rect));
            }
        }
        ASSERT_GT(buttons.size(), 3U);
        for (const auto& [button, place] : buttons) {
            EXPECT_FALSE(overlap(panel, place)) << "It covers " << button;
        }

        std::size_t heads = 0;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            engine::SceneObject* head =
                object && !object->wasDestroyed() ? object->sceneObject().findDescendant("Head") : nullptr;
            if (!head || !head->isActiveInHierarchy()) {
                continue;
            }
            Option<Rect> world;
            for (engine::Renderer* renderer : head->componentsInChildren<engine::Renderer>()) {
                if (renderer->isActiveAndEnabled()) {
                    const Rect part = renderer->bounds().rect();
                    world =
                        world ? Rect::fromMinMax(glm::min(world->min(), part.min()), glm::max(world->max(), part.max()))
                              : part;
                }
            }
            if (!world) {
                continue;
            }
            const Rect place = Rect::fromMinMax(glm::min(screen(world->min()), screen(world->max())),
                                                glm::max(screen(world->min()), screen(world->max())));
            if (place.xMax() < 0 || place.xMin() > size.x) {
                continue;
            }
            ++heads;
            EXPECT_FALSE(overlap(panel, place))
                << "It covers the head of " << object->sceneObject().name() << ": the panel from (" << panel.xMin()
                << ", " << panel.yMin() << ") to (" << panel.xMax() << ", " << panel.yMax() << "), the head from ("
                << place.xMin() << ", " << place.yMin() << ") to (" << place.xMax() << ", " << place.yMax() << ")";
        }
        if (floor == "GardenLawn") {
            EXPECT_GE(heads, 2U) << "The neighbours stand in sight.";
        }
        player.tap("Close");
        stepSeconds(1);
        EXPECT_EQ(state(), T::DrivingOut);
        leave();
    }
}

// The taxi stands at the reception's left end. Ordered with it at the screen's left edge, its bubble opens wholly in
// sight, clear of the HUD's buttons, and its claim button is in reach once the wait is over.
TEST_P(PanelsInSightTest, TheTaxisBubbleOpensWhollyInSightWithTheTaxiAtTheScreensLeftEdge) {
    const Vector2 size(GetParam());
    showMap();
    visit("ClinicGroundFloor");
    player.until("Taxi/Order/Button");
    const float from = player.reach("Taxi/Order/Button")->x;
    player.drag(Vector2(size.x - 200, size.y - 10), Vector2(size.x - 200 - (from - 25), size.y - 10));
    stepSeconds(1);
    ASSERT_LT(player.reach("Taxi/Order/Button")->x, 60);
    player.tap("Taxi/Order/Button");
    stepSeconds(2);
    const auto bubble = [] {
        return screenRectOf(*Handle(thing("Taxi").sceneObject().find("Panel"))->component<UiRect>());
    };
    EXPECT_GE(bubble().xMin(), 0);
    EXPECT_LE(bubble().xMax(), size.x);
    EXPECT_EQ(hudButtonUnder(bubble()), "");
    player.until("Taxi/Panel/Bubble/Claim", 45 * 60);
    EXPECT_GE(bubble().xMin(), 0);
    EXPECT_EQ(hudButtonUnder(bubble()), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelsInSightTest,
                         testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(1680, 720)));

class AmbulanceScreensTest : public VisitorsScreensTest {};

// The ambulance parks at the ward's outer end, where the view stops at the floor's left end with the drawer's button in
// the corner below: the patient that it brings lies wholly clear of that button and of the others, at every shape of
// screen, where her head lay partly under it, and a finger reaches her head.
TEST_P(AmbulanceScreensTest, ThePatientLiesClearOfTheCornerButtonsWithTheViewAtTheWardsEnd) {
    const Vector2 size(GetParam());
    constexpr float SLACK = 4;
    showMap();
    visit("ClinicWards");
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull && holderOf(ZOE) == "Bed"; }, 60 * 60));
    for (int pan = 0; pan < 6; ++pan) {
        player.drag(Vector2(size.x * 0.2f, size.y - 10), Vector2(size.x * 0.8f, size.y - 10));
    }
    stepSeconds(2);
    const float border = commonArgs().floorManager->currentFloor().floorBorders().leftBorder->position().x;
    ASSERT_NEAR(engine::Camera::main()->screenToWorld(Vector2(0, size.y / 2)).x, border, 0.05f)
        << "The view is at the floor's left end.";
    shot(format("ambulance_patient_{}x{}", size.x, size.y));
    // The drawer's button is the drawer's own, and not one of the HUD's.
    std::vector<Handle<UiRect>> buttons = commonArgs().uiManager->shownButtons();
    if (engine::SceneObject* drawer = engine::app().scenes().findObject("DrawerButton");
        drawer && drawer->isActiveInHierarchy()) {
        buttons.push_back(drawer->component<UiRect>());
    }
    ASSERT_GT(buttons.size(), commonArgs().uiManager->shownButtons().size()) << "The drawer's button is shown.";
    std::size_t looked = 0;
    for (engine::Renderer* renderer : thing(ZOE).sceneObject().componentsInChildren<engine::Renderer>()) {
        if (!renderer->isActiveAndEnabled()) {
            continue;
        }
        ++looked;
        const Rect world = renderer->bounds().rect();
        const Vector2 low = glm::min(screen(world.min()), screen(world.max()));
        const Vector2 high = glm::max(screen(world.min()), screen(world.max()));
        for (const Handle<UiRect>& button : buttons) {
            const Rect hud = screenRectOf(*button);
            EXPECT_FALSE(high.x > hud.xMin() + SLACK && low.x < hud.xMax() - SLACK && high.y > hud.yMin() + SLACK &&
                         low.y < hud.yMax() - SLACK)
                << renderer->sceneObject().name() << " lies under " << button->sceneObject().name() << ": from ("
                << low.x << ", " << low.y << ") to (" << high.x << ", " << high.y << "), the button from ("
                << hud.xMin() << ", " << hud.yMin() << ") to (" << hud.xMax() << ", " << hud.yMax() << ")";
        }
    }
    EXPECT_GT(looked, 5u);
    const Vector2 head = screen(partOf(ZOE, "Figure/Head/Grip"));
    EXPECT_TRUE(IsBetween(head.x, 0.f, size.x) && IsBetween(head.y, 0.f, size.y));
    EXPECT_TRUE(inReach(thing(ZOE)));
}

INSTANTIATE_TEST_SUITE_P(Screens, AmbulanceScreensTest,
                         testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(2520, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

// Wherever a patient lying in the ambulance's bed is seen, her raised legs and boots too, a finger on her reaches her,
// and not the bed that she lies in nor anything else; the luggage that comes with her is seen and reached on the rack
// on its roof, and not hidden behind her head. So for every patient that it brings.
TEST_F(VisitorsTest, APatientInTheAmbulancesBedIsReachedWhereverSeenAndHerLuggageIsSeenAndReachedOnItsRoof) {
    // The places of the screen where it is drawn, as those that change when it is hidden, away from its outline.
    const auto whereShown = [&](engine::SceneObject& figure) {
        const engine::Image with = engine::renderSystem().capture();
        figure.setActive(false);
        const engine::Image without = engine::renderSystem().capture();
        figure.setActive(true);
        const auto differs = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= with.width() || y >= with.height()) {
                return false;
            }
            const Color32 a = with.at(x, y);
            const Color32 b = without.at(x, y);
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
        };
        constexpr int STEP = 6;
        constexpr int INSET = 4;
        std::vector<Vector2> shown;
        for (int y = 0; y < with.height(); y += STEP) {
            for (int x = 0; x < with.width(); x += STEP) {
                if (differs(x, y) && differs(x - INSET, y) && differs(x + INSET, y) && differs(x, y - INSET) &&
                    differs(x, y + INSET)) {
                    shown.emplace_back(x, y);
                }
            }
        }
        return shown;
    };
    showMap();
    visit("ClinicWards");
    Init& car = thing("Ambulance");
    lookAt(car.position2D().x + 2);
    for (int brought = 0; brought < 6; ++brought) {
        ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull && !patientInBed().empty(); }, 60 * 60))
            << brought;
        stepSeconds(2);
        foldEmotionsMenu();
        stepSeconds(0.5f);
        const std::string patient = patientInBed();
        Init& her = thing(patient);
        const std::vector<Vector2> shown = whereShown(*her.sceneObject().find("Figure"));
        ASSERT_GT(shown.size(), 100U) << patient;
        std::size_t reached = 0;
        std::map<std::string, std::size_t> others;
        for (const Vector2& at : shown) {
            for (const Handle<engine::Collider>& collider :
                 engine::collisionWorld().overlapPoint(Vector2(engine::Camera::main()->screenToWorld(at)))) {
                if (engine::SceneObject* foremost = drive::gameThingOf(*collider)) {
                    ++(foremost == &her.sceneObject() ? reached : others[foremost->name()]);
                    break;
                }
            }
        }
        EXPECT_THAT(others, testing::IsEmpty())
            << patient << " is reached at " << reached << " of " << shown.size() << " places where she is seen";
        // Her luggage: most of its box is seen, and a finger reaches it.
        const LyingObjects luggage = thing("Ambulance/Shelf").GetProperty<Surface>()->snappedObjects();
        ASSERT_EQ(luggage.size(), 1U) << patient;
        Init& bag = *luggage.front();
        const Bounds box(bag.sceneObject().componentInChildren<engine::Collider>()->bounds());
        const Vector2 corners = screen(Vector2(box.max())) - screen(Vector2(box.min()));
        const std::size_t seen = whereShown(bag.sceneObject()).size();
        EXPECT_GT(static_cast<float>(seen), 0.4f * corners.x * corners.y / 36) << bag.name() << " of " << patient;
        EXPECT_TRUE(inReach(bag)) << bag.name() << " of " << patient;
        // Out of the bed and onto the floor beside the car, for the next one.
        takeOutBesideTheCar(her, car);
        ASSERT_NE(holderOf(patient), "Bed") << patient;
    }
}

// The bubble of the café truck's wait is flatter than elsewhere, to hang like its order button under the awning's
// shade, clear of the awning, the menu board and the cocoa machine, with its dots between the last two, during the wait
// and once its claim button shows, on a screen of four by three, sixteen by nine and twenty-one by nine; the button
// lies inside the cloud, is as big a target as the taxi's and takes a tap. As tall as elsewhere it covered the
// awning's right end; the size of the clock, the button was a smaller target than the taxi's and reached the cloud's
// right edge.
class CafeTruckScreensTest : public VisitorsTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(CafeTruckScreensTest, TheBubbleOfItsWaitHangsClearOfTheAwningTheMenuBoardAndTheCocoaMachine) {
    engine::screen().setSize(GetParam());
    showMap();
    visit("ClinicGroundFloor");
    ASSERT_TRUE(stepUntil([] { return truckState() == TruckController::State::DrivingOut; }));
    lookAt(thing("Truck").position2D().x);
    player.until("Truck/Order/Button");
    player.tap("Truck/Order/Button");
    stepSeconds(0.5f);
    player.tap("Vegetables");
    player.until("Truck/Panel/Bubble/Clock");
    stepSeconds(1);
    const auto expectClear = [](std::string_view what) {
        const Bounds box = boxOfPart(thing("Truck"), what);
        const Rect seen = Rect::fromMinMax(Vector2(box.min()), Vector2(box.max()));
        for (const char* part : {"Awning", "Menu", "CocoaMachine"}) {
            const Rect drawn = drawnOnTheCounter(part);
            EXPECT_FALSE(seen.overlaps(drawn))
                << what << ", " << corners(seen) << ", reaches over the " << part << ", " << corners(drawn);
        }
    };
    for (const char* part : {"Panel/Bubble", "Panel/Bubble/Dots", "Panel/Bubble/Clock"}) {
        expectClear(part);
    }
    player.until("Truck/Panel/Bubble/Claim", 70 * 60);
    stepSeconds(1);
    for (const char* part : {"Panel/Bubble", "Panel/Bubble/Dots", "Panel/Bubble/Claim"}) {
        expectClear(part);
    }
    // The claim button lies inside the cloud with a margin all round, and is as big a target as the taxi's, whose
    // panel is measured as it shows when open.
    const Bounds cloud = boxOfPart(thing("Truck"), "Panel/Bubble");
    const Bounds claim = boxOfPart(thing("Truck"), "Panel/Bubble/Claim");
    constexpr float MARGIN = 0.08f;
    EXPECT_TRUE(claim.min().x >= cloud.min().x + MARGIN && claim.max().x <= cloud.max().x - MARGIN &&
                claim.min().y >= cloud.min().y + MARGIN && claim.max().y <= cloud.max().y - MARGIN)
        << "the claim button, " << corners(Rect::fromMinMax(Vector2(claim.min()), Vector2(claim.max())))
        << ", reaches the cloud's edge, " << corners(Rect::fromMinMax(Vector2(cloud.min()), Vector2(cloud.max())));
    const auto openSizeOf = [](const Init& vehicle) {
        engine::SceneObject& claim = *Handle(vehicle.sceneObject().find("Panel/Bubble/Claim"));
        const Vector3 scale = Handle(vehicle.sceneObject().find("Panel"))->transform().lossyScale();
        return claim.requireComponent<engine::UiRect>().size() * Vector2(scale);
    };
    const Vector2 taxis = openSizeOf(thing("Taxi"));
    ASSERT_GT(taxis.x * taxis.y, 0);
    EXPECT_TRUE(test::near(openSizeOf(thing("Truck")), Vector2(claim.size())));
    EXPECT_GE(claim.size().x, taxis.x - 0.001f);
    EXPECT_GE(claim.size().y, taxis.y - 0.001f);
    player.tap("Truck/Panel/Bubble/Claim");
    EXPECT_TRUE(stepUntil([] { return truckState() == TruckController::State::DrivingIn; }));
}

// The character editor's button at the top middle of the screen leaves the café's awning clear, and the truck's order
// button, the bubble of its wait and its Open! button, wherever along the ground floor the view rests: the view goes
// only sideways, under a button that stays where it is on the screen, so that the button passes over all that lies
// between its place with the view at the floor's left end and at its right one. Hung higher to take the bubble with
// its larger button, the awning's rail lay under that button's foot with the view at the floor's right end at 4:3 and
// 16:9.
TEST_P(CafeTruckScreensTest, TheButtonAtTheTopMiddleLeavesTheAwningAndTheTrucksButtonsClearWhereverTheViewRests) {
    engine::screen().setSize(GetParam());
    showMap();
    visit("ClinicGroundFloor");
    ASSERT_TRUE(stepUntil([] { return truckState() == TruckController::State::DrivingOut; }));
    engine::Camera& camera = commonArgs().cameraController().MainCamera();
    // Where the button lies in the world, with the view where it is.
    const auto button = [&camera] {
        const std::vector<Handle<engine::UiRect>> shown = commonArgs().uiManager->shownButtons();
        const auto at = std::ranges::find_if(
            shown, [](const Handle<engine::UiRect>& rect) { return rect->sceneObject().name() == "CharacterEditor"; });
        if (at == shown.end()) {
            throw std::runtime_error("The button at the top middle is not shown.");
        }
        const Rect seen = screenRectOf(**at);
        const Vector2 low(camera.screenToWorld(seen.min()));
        const Vector2 high(camera.screenToWorld(seen.max()));
        return Rect::fromMinMax(glm::min(low, high), glm::max(low, high));
    };
    lookAt(-100, 10, 12);
    const float leftEnd = cameraX();
    const Rect atTheLeftEnd = button();
    lookAt(100, 10, 12);
    const float rightEnd = cameraX();
    const Rect atTheRightEnd = button();
    ASSERT_GT(rightEnd, leftEnd + 1) << "the view does not go along the floor";
    EXPECT_NEAR(atTheLeftEnd.yMin(), atTheRightEnd.yMin(), 0.001f) << "the view goes up or down";
    EXPECT_NEAR(atTheRightEnd.xMin() - atTheLeftEnd.xMin(), rightEnd - leftEnd, 0.01f);
    const Rect passedOver = Rect::fromMinMax(atTheLeftEnd.min(), atTheRightEnd.max());
    const auto expectClear = [&](std::string_view what, const Rect& drawn) {
        EXPECT_FALSE(drawn.overlaps(passedOver))
            << what << ", " << corners(drawn) << ", lies under the button at the top middle, which passes over "
            << corners(passedOver);
    };
    const auto expectAllClear = [&](std::initializer_list<const char*> parts) {
        expectClear("the awning", drawnOnTheCounter("Awning"));
        for (const char* part : parts) {
            const Bounds box = boxOfPart(thing("Truck"), part);
            expectClear(part, Rect::fromMinMax(Vector2(box.min()), Vector2(box.max())));
        }
    };
    lookAt(thing("Truck").position2D().x);
    player.until("Truck/Order/Button");
    {
        SCOPED_TRACE("before the order");
        expectAllClear({"Order/Button"});
    }
    player.tap("Truck/Order/Button");
    stepSeconds(0.5f);
    player.tap("Vegetables");
    player.until("Truck/Panel/Bubble/Clock");
    stepSeconds(1);
    {
        SCOPED_TRACE("during the wait");
        expectAllClear({"Panel/Bubble", "Panel/Bubble/Dots", "Panel/Bubble/Clock"});
    }
    player.until("Truck/Panel/Bubble/Claim", 70 * 60);
    stepSeconds(1);
    {
        SCOPED_TRACE("once it may be claimed");
        expectAllClear({"Panel/Bubble", "Panel/Bubble/Claim"});
    }
    // With the view at the floor's right end, where the button stands farthest along the counter, it is all in sight
    // and the Open! button takes a tap.
    lookAt(100, 10, 12);
    if (const char* folder = std::getenv("DV_PICTURES")) {
        player.shot(std::filesystem::path(folder) / format("cafe_awning_{}x{}.png", GetParam().x, GetParam().y));
    }
    player.tap("Truck/Panel/Bubble/Claim");
    EXPECT_TRUE(stepUntil([] { return truckState() == TruckController::State::DrivingIn; }));
}

class ReceptionScreensTest : public VisitorsTest, public testing::WithParamInterface<Vector2Int> {};

// The doctor who sits behind the reception desk has her hands behind it, where what she held would be drawn behind the
// desk: a book let go at her hands, or in front of the desk's left end where the floor meets the wall, is not taken
// into a hand there but lies in sight, and a finger takes it again. The book went into her right hand and vanished.
TEST_P(ReceptionScreensTest, ABookLetGoAtTheDesksFrontLeftEndIsNotLostFromSight) {
    engine::screen().setSize(GetParam());
    showMap();
    visit("ClinicGroundFloor");
    Init& desk = thing("ReceptionDesk");
    Init& book = thing("clinic_story_book");
    const auto& doctor = *thing("characters/grown_up%doctor").GetProperty<SpineCharacter>();
    ASSERT_TRUE(holderObjectOf(thing("characters/grown_up%doctor")));
    lookAt(desk.position2D().x);
    // Laid on the floor in front of the desk, where a finger finds it on every screen.
    SnappingExts::UnsnapThisFromItsPlace(book, true, true);
    thing("GroundFloorGround").GetProperty<Surface>()->SnapSomethingToIt(book, true);
    book.transform().setPosition(Vector3(desk.position2D().x + 0.5f, -3, book.transform().position().z));
    stepSeconds(1);
    const float leftEnd = boxOf(desk).min().x;
    std::vector<Vector2> places{{leftEnd + 0.3f, -1.9f}, {leftEnd + 0.6f, -1.6f}};
    for (const auto& [side, hand] : doctor.handHeldBodyParts()) {
        places.push_back(Vector2(hand.first->snapParent().position()));
    }
    for (const Vector2& at : places) {
        SCOPED_TRACE(format("let go at ({}, {})", at.x, at.y));
        carry(book, at);
        EXPECT_FALSE(book.GetProperty<IHandHeld>()->IsHandHeldSnapped()) << "taken into a hand behind the desk";
        EXPECT_TRUE(inReach(book)) << "at (" << book.position2D().x << ", " << book.position2D().y << ")";
        const Vector2 finger = book.currentSortingData().WorldPosForCollisionCenter2D(book.transform());
        player.down(0, screen(finger));
        step(15);
        EXPECT_TRUE(book.GetProperty<IDraggable>()->IsDragged()) << "a finger does not take it again";
        player.up(0);
        stepSeconds(1.5f);
    }
    if (const char* folder = std::getenv("DV_PICTURES")) {
        player.shot(std::filesystem::path(folder) / format("reception_book_{}x{}.png", GetParam().x, GetParam().y));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ReceptionScreensTest,
                         testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(2560, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

INSTANTIATE_TEST_SUITE_P(Screens, CafeTruckScreensTest,
                         testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(2560, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

} // namespace
// The germ that lies on the mint bed touches the patient who is carried over it, and is nearer to her than the bed's
// place to lie: let go there, taken out of the ambulance or out of that bed, she still lies in the bed, rather than
// falling to the floor behind it.
TEST_F(VisitorsTest, APatientCarriedThroughTheGermOnABedAndLetGoOverItLiesInIt) {
    showMap();
    visit("ClinicWards");
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull && !patientInBed().empty(); }, 60 * 60));
    lookAt(thing("MintBed").position2D().x);
    const Vector2 seat(thing("MintBed/Sleeper").transform().position().x,
                       thing("MintBed/Sleeper").GetProperty<ICustomSnapperHolder>()->GetSnapParent().position().y);
    ASSERT_LT(glm::distance(thing("germ").position2D(), seat), 1.5f) << "The germ lies on the bed.";
    for (const char* from : {"the ambulance", "the bed"}) {
        SCOPED_TRACE(from);
        move(ZOE, seat + Vector2(0.6f, 0.3f));
        EXPECT_EQ(holderOf(ZOE), "Sleeper");
    }
}

} // namespace dv::game
