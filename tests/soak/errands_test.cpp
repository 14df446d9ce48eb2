// The soak's choice of errands, against the real game.

#include "soak/errands.h"

#include "drive/touchables.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/clothing/palette_choices.h"
#include "game/delivery/truck.h"
#include "game/emotions_menu/menu_runtime.h"
#include "game/emotions_menu/menu_state.h"
#include "game/emotions_menu/menu_ui.h"
#include "game/objects/init_parameters.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/snapping.h"
#include "game/visitors/ambulance.h"
#include "game/visitors/taxi.h"
#include "support/game/play_test.h"

namespace dv::soak {
namespace {

using S = game::VisitorVehicleState;

constexpr auto ZOE_SUITCASE = "visitors/suitcase%zoe_suitcase";

class ErrandsTest : public test::PlayTest {
protected:
    /// Puts a garment of the game's wardrobe on somebody.
    static void wear(game::InteractableObjectBaseInit& character, const std::string& saveTag,
                     const std::string& garment) {
        const auto asset = engine::assets().load<game::ClothingLibraryAssetSpineBase>(garment);
        game::Palettes palettes;
        asset->AllPalettes_canHaveDuplicates(palettes, commonArgs().templatesCache());
        game::TovoSpineBodyPartTag(saveTag)
            .GetBodyPart(*character.GetProperty<game::SpineCharacter>())
            ->clothing()
            ->SetState(game::EquipState{asset, game::choosePalettes(palettes), 0});
    }
    static std::string worn(game::InteractableObjectBaseInit& character, const std::string& saveTag) {
        const auto state = game::TovoSpineBodyPartTag(saveTag)
                               .GetBodyPart(*character.GetProperty<game::SpineCharacter>())
                               ->clothing()
                               ->equippedClothing();
        return state ? state->clothingAsset->name() : "";
    }
    /// At the Clinic's reception, orders the taxi and waits until its claim button shows.
    game::TaxiControllerInit& orderTheTaxi() {
        showMap();
        visit("ClinicGroundFloor");
        auto& taxi = dynamic_cast<game::TaxiControllerInit&>(thing("Taxi"));
        EXPECT_TRUE(stepUntil([&taxi] { return taxi.state().value().state == S::DrivingOut; }));
        player.until("Taxi/Order/Button");
        player.tap("Taxi/Order/Button");
        player.until(TAXI_CLAIM, 70 * 60);
        return taxi;
    }
    /// The same, and claims it.
    game::TaxiControllerInit& claimTheTaxi() {
        game::TaxiControllerInit& taxi = orderTheTaxi();
        player.tap(TAXI_CLAIM);
        return taxi;
    }
};

// The child goes to the ambulance's bed only while the ambulance stands parked with a patient in it. Its screen's
// button stays in reach at the wards' end as it drives off and comes back, and a child sent by that found the bed
// driving out of sight.
TEST_F(ErrandsTest, TheAmbulanceWaitsForAChildOnlyWhileItStandsParkedWithAPatientInItsBed) {
    showMap();
    visit("ClinicWards");
    auto& car = dynamic_cast<game::AmbulanceControllerInit&>(thing("Ambulance"));
    // As far to the left as the wards go.
    lookAt(car.position2D().x - 30);
    const auto bedX = [&car] { return Handle(car.sceneObject().find("Car/Bed"))->transform().position().x; };
    struct Seen {
        S state;
        bool waits;
        float bed;
        bool hasPatient;
    };
    std::vector<Seen> seen;
    bool buttonInReachWhileDriving = false;
    // It opens with an empty bed, drives off for the first patient and comes back with her.
    ASSERT_TRUE(stepUntil([&car] { return car.state().value().state != S::ArrivedFull; }));
    ASSERT_TRUE(stepUntil(
        [&] {
            const S state = car.state().value().state;
            seen.push_back({state, ambulanceWaitsForAChild(car, player), bedX(), !patientInBed().empty()});
            buttonInReachWhileDriving = buttonInReachWhileDriving ||
                                        (state != S::ArrivedFull && player.reach("Ambulance/Car/Screen/Go").isSome());
            return state == S::ArrivedFull && seen.back().hasPatient;
        },
        60 * 60));
    stepSeconds(2);
    seen.push_back({car.state().value().state, ambulanceWaitsForAChild(car, player), bedX(), !patientInBed().empty()});
    // The button is in reach while it drives, which alone would have sent a child to a bed on its way.
    EXPECT_TRUE(buttonInReachWhileDriving);
    EXPECT_TRUE(std::ranges::any_of(seen, [](const Seen& each) { return each.state == S::DrivingIn; }));
    ASSERT_TRUE(seen.back().waits);
    const float parked = seen.back().bed;
    const auto astray = std::ranges::find_if(seen, [parked](const Seen& each) {
        return each.waits && (std::abs(each.bed - parked) > 0.01f || !each.hasPatient);
    });
    if (astray != seen.end()) {
        ADD_FAILURE() << format("It waited at frame {} in state {}, with the bed at {} and parked at {}",
                                astray - seen.begin(), static_cast<int>(astray->state), astray->bed, parked);
    }
}

// The child goes for what the taxi brought only once the taxi stands at its stop, on the floor in sight, with its trunk
// open. In the frame that it comes to a stand its seat and trunk are still shut to a finger, and a child who went for
// the visitor and her luggage then found both held in the car, which stood on full. From the wards the taxi is out of
// sight on the floor below, and a child there does not go for it.
TEST_F(ErrandsTest, TheTaxiWaitsForAChildOnlyOnceItStandsOpenAtItsStopOnTheFloorInSight) {
    game::TaxiControllerInit& taxi = claimTheTaxi();
    struct Seen {
        S state;
        bool waits;
        bool luggageIsTaken;
    };
    std::vector<Seen> seen;
    const auto look = [&] {
        const Handle<game::InteractableObjectBaseInit> suitcase = find(ZOE_SUITCASE);
        const Option<Vector2> point =
            suitcase ? drive::clearPointOf(suitcase->sceneObject(), drive::gameThingOf) : None;
        seen.push_back({taxi.state().value().state, taxiWaitsForAChild(taxi, *commonArgs().resolver, player),
                        point && drive::gamePicksUpAt(0, *point) == &suitcase->sceneObject()});
    };
    ASSERT_TRUE(stepUntil(
        [&] {
            look();
            return seen.back().state == S::ArrivedFull;
        },
        400));
    EXPECT_FALSE(seen.back().waits) << "In the frame that it stopped in, with its trunk still shut";
    EXPECT_FALSE(seen.back().luggageIsTaken);
    for (int frame = 0; frame < 30; ++frame) {
        step();
        look();
    }
    EXPECT_TRUE(seen.back().waits);
    for (std::size_t frame = 0; frame < seen.size(); ++frame) {
        if (seen[frame].waits && !seen[frame].luggageIsTaken) {
            ADD_FAILURE() << format("It waited at frame {} in state {} with the luggage out of a finger's reach", frame,
                                    static_cast<int>(seen[frame].state));
        }
    }

    // Upstairs, it stands full below, out of sight.
    player.tap("FloorUp");
    ASSERT_TRUE(stepUntil([&] { return !drive::isOnScreen(*player.place(TAXI_BODY)); }, 5 * 60));
    stepSeconds(2);
    EXPECT_EQ(taxi.state().value().state, S::ArrivedFull);
    EXPECT_FALSE(taxiWaitsForAChild(taxi, *commonArgs().resolver, player));
}

// The taxi stops at the reception's left end, where the emotions menu's open strip lies along the bottom of the view
// over the car. A child who tapped its shut door there pressed a feeling of the strip instead, and took neither the
// visitor nor her luggage out: she folds the menu first, and taps the door where a finger reaches it.
TEST_F(ErrandsTest, TheTaxiIsOpenedForItsVisitorWhereTheEmotionsMenusStripLayOverItsDoor) {
    game::TaxiControllerInit& taxi = claimTheTaxi();
    ASSERT_TRUE(stepUntil([&] { return taxiWaitsForAChild(taxi, *commonArgs().resolver, player); }, 400));
    game::InteractableObjectBaseInit& doctor = thing("characters/grown_up%doctor");
    const Either<std::string, Vector2> grip = whereAFingerLifts(doctor.sceneObject());
    ASSERT_TRUE(grip.ifRight()) << *grip.ifLeft();
    player.tap(*grip.ifRight());
    ASSERT_TRUE(stepUntil(emotionsMenuIsOpen, 60));
    stepSeconds(1);
    const engine::SceneObject& leaf = *taxi.sceneObject().find("Car/CharacterDoor/Leaf");
    ASSERT_TRUE(drive::isBehindInterface(*player.place("Taxi/Car/CharacterDoor/Leaf"), leaf.transform().position().z))
        << "The strip lies over the middle of the door";

    std::vector<std::string> taps;
    EXPECT_TRUE(openTheTaxi(player, [&taps](const std::string& name) { taps.push_back(name); }));
    EXPECT_FALSE(emotionsMenuIsOpen());
    EXPECT_EQ(taps.size(), 2U) << fmt::format("{}", fmt::join(taps, ", "));
    const Either<std::string, Vector2> zoe = whereAFingerLifts(thing("characters/child%zoe").sceneObject());
    EXPECT_TRUE(zoe.ifRight()) << *zoe.ifLeft();
    EXPECT_TRUE(drive::clearPointOf(thing(ZOE_SUITCASE).sceneObject(), drive::gameThingOf));
}

// The taxi's claim button shows over the car at its stop, at the reception's left end, where the open drawer's tabs
// stand over it. A child who went for it found nothing of it in reach and left the taxi away: she folds the drawer,
// and brings the taxi in.
TEST_F(ErrandsTest, TheTaxisClaimButtonIsTappedPastTheOpenDrawersTabs) {
    game::TaxiControllerInit& taxi = orderTheTaxi();
    player.tap(DRAWER);
    ASSERT_TRUE(stepUntil([&] { return player.reach(EDITOR_TAB).isSome(); }, 60));
    stepSeconds(1);
    ASSERT_FALSE(player.reach(TAXI_CLAIM)) << "The tabs stand over it";

    std::vector<std::string> taps;
    EXPECT_TRUE(tapPastTheDrawer(player, TAXI_CLAIM, [&taps](const std::string& name) { taps.push_back(name); }));
    EXPECT_EQ(taps, (std::vector<std::string>{DRAWER, TAXI_CLAIM}));
    EXPECT_TRUE(stepUntil([&taxi] { return taxi.state().value().state == S::ArrivedFull; }, 400));
}

// A finger at play may tap the taxi's claim button just before a child goes for it: its bubble shrinks away and the
// button takes no tap, though it stays in place, and the taxi drives in with its visitor. A child who went for the
// claim then found nothing to tap, and no order button either, and gave the taxi up: she watches it come, and empties
// it once it stands open.
TEST_F(ErrandsTest, TheTaxisClaimIsLeftOnceTappedAndTheChildWatchesTheTaxiDriveIn) {
    game::TaxiControllerInit& taxi = orderTheTaxi();
    EXPECT_TRUE(taxiOffersItsClaim(taxi));
    player.tap(TAXI_CLAIM);
    player.wait(60);
    ASSERT_EQ(taxi.state().value().state, S::DrivingIn);
    EXPECT_FALSE(taxiOffersItsClaim(taxi));
    EXPECT_TRUE(player.place(TAXI_CLAIM)) << "The button is still there, shrunk away";
    EXPECT_FALSE(player.reach(TAXI_CLAIM));
    EXPECT_FALSE(player.place(TAXI_ORDER));
    EXPECT_TRUE(waitWhileTheTaxiDrives(player, taxi, *commonArgs().resolver, 8 * 60));
    EXPECT_TRUE(taxiWaitsForAChild(taxi, *commonArgs().resolver, player));
    EXPECT_FALSE(taxiOffersItsClaim(taxi));
}

// A finger at play may tap the truck's claim button before a child goes for it, or take the last of its goods out: its
// bubble shrinks away and the button takes no tap, though it stays in place until the truck is ordered again. A child
// who went for it then found nothing to tap, and gave the truck up as it drove in or away: she watches it come or go,
// and goes for the claim only while it takes a tap. Its choice of goods, opened by a finger at play, hid the order
// button until the child gave the truck up too: she chooses from it.
TEST_F(ErrandsTest, TheTrucksClaimIsLeftOnceTappedAndTheChildWatchesTheTruckDriveInAndAway) {
    using T = game::TruckController::State;
    constexpr auto ORDER = TRUCK_ORDER;
    constexpr auto CLAIM = "Truck/Panel/Bubble/Claim";
    showMap();
    visit("ClinicGroundFloor");
    lookAt(9);
    auto& truck = dynamic_cast<game::TruckControllerInit&>(thing("Truck"));
    const auto state = [&truck] { return truck.state().value().state; };
    ASSERT_TRUE(stepUntil([&] { return state() == T::DrivingOut; }));
    player.until(ORDER);
    player.tap(ORDER);
    stepSeconds(0.5f);
    player.tap("Vegetables");
    player.until(CLAIM, 45 * 60);
    EXPECT_TRUE(truckOffersItsClaim(truck));

    player.tap(CLAIM);
    player.wait(10);
    ASSERT_EQ(state(), T::DrivingIn);
    EXPECT_FALSE(truckOffersItsClaim(truck));
    player.wait(60);
    EXPECT_TRUE(player.place(CLAIM)) << "The button is still there, shrunk away";
    EXPECT_FALSE(player.reach(CLAIM));
    EXPECT_TRUE(waitWhileTheTruckDrives(player, truck, 8 * 60));
    EXPECT_EQ(state(), T::ArrivedFull);

    // Its goods are taken to the café's table, and it drives off.
    std::vector<Handle<game::InteractableObjectBaseInit>> goods;
    for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
        const Handle<game::InteractableObjectBaseInit> crate =
            object ? game::holderObjectOf(*object) : Handle<game::InteractableObjectBaseInit>();
        if (crate && object->objectId().AsSpawnableObjectId() && crate->sceneObject().name().starts_with("Crate")) {
            goods.push_back(object);
        }
    }
    ASSERT_FALSE(goods.empty());
    for (const Handle<game::InteractableObjectBaseInit>& food : goods) {
        const Option<Vector2> point = drive::clearPointOf(food->sceneObject(), drive::gameThingOf);
        ASSERT_TRUE(point) << food->name();
        player.drag(*point, screen({5.4f, -1.6f}));
        stepSeconds(1);
    }
    ASSERT_EQ(state(), T::DrivingOut);
    EXPECT_FALSE(truckOffersItsClaim(truck));
    EXPECT_TRUE(player.place(CLAIM));
    EXPECT_FALSE(player.place(ORDER));
    EXPECT_TRUE(waitWhileTheTruckDrives(player, truck, 8 * 60));
    EXPECT_TRUE(player.reach(ORDER));

    // A finger at play opens its choice of goods, which hides the order button until goods are chosen: the truck is
    // away, and the child chooses.
    EXPECT_FALSE(truckChoiceShows(player));
    player.tap(ORDER);
    player.wait(30);
    EXPECT_FALSE(player.place(ORDER));
    EXPECT_TRUE(truckChoiceShows(player));
    EXPECT_TRUE(waitWhileTheTruckDrives(player, truck, 1));
    std::vector<std::string> taps;
    const std::string fruits = std::string(TRUCK_CHOICE) + "Fruits";
    EXPECT_EQ(orderTheTruck(player, truck, fruits, [&taps](const std::string& name) { taps.push_back(name); }), "");
    EXPECT_EQ(taps, std::vector<std::string>{fruits});
    EXPECT_EQ(state(), T::AwayFull);
}

// The taxi stops at the reception's left end and the truck parks at its right, below the wards. A child on the wards
// sees neither: one who went for the truck from there while it stood full below panned the wards to their end and
// found nothing of it in reach. Each wants something of a child only on the floor where it stands.
TEST_F(ErrandsTest, TheTaxiAndTheTruckWantAChildOnlyOnTheFloorInSight) {
    using T = game::TruckController::State;
    game::TaxiControllerInit& taxi = orderTheTaxi();
    auto& truck = dynamic_cast<game::TruckControllerInit&>(thing("Truck"));
    const game::ObjectResolver& objects = *commonArgs().resolver;
    const auto rideTo = [&](const char* arrow) {
        player.tap(arrow);
        stepSeconds(4);
    };
    lookAt(9);
    ASSERT_TRUE(stepUntil([&] { return truck.state().value().state == T::DrivingOut; }));
    player.until(TRUCK_ORDER);
    EXPECT_TRUE(truckWantsAChild(truck, player)) << "Its order button shows";
    player.tap(TRUCK_ORDER);
    stepSeconds(0.5f);
    player.tap("Vegetables");
    player.until(TRUCK_CLAIM, 45 * 60);
    EXPECT_TRUE(truckWantsAChild(truck, player)) << "Its claim button shows";
    EXPECT_TRUE(taxiWantsAChild(taxi, objects, player)) << "Its claim button shows off to the left";
    rideTo("FloorUp");
    EXPECT_FALSE(truckWantsAChild(truck, player));
    EXPECT_FALSE(taxiWantsAChild(taxi, objects, player));

    // Back on its floor, the truck is brought in, and wants a child to empty it.
    rideTo("FloorDown");
    lookAt(9);
    player.tap(TRUCK_CLAIM);
    ASSERT_TRUE(stepUntil([&] { return truck.state().value().state == T::ArrivedFull; }, 8 * 60));
    EXPECT_TRUE(truckWantsAChild(truck, player));
    rideTo("FloorUp");
    ASSERT_EQ(truck.state().value().state, T::ArrivedFull) << "It stands full below";
    EXPECT_FALSE(truckWantsAChild(truck, player));
}

// The garden's truck parks at the lawn's right end, where the view goes no further. Where the open drawer lies over
// its order button, a child who went for the button found it in sight and out of reach, and gave the truck up: she
// folds the drawer, and orders. The button now hangs over the hedge, clear of the drawer, so for this it is hung low
// over the lawn, where it used to be.
TEST_F(ErrandsTest, TheTruckIsOrderedPastTheOpenDrawerAtTheLawnsEnd) {
    showMap();
    visit("GardenLawn");
    auto& truck = dynamic_cast<game::TruckControllerInit&>(thing("GardenTruck"));
    Handle(truck.sceneObject().find("Order"))->transform().setLocalPosition({0.6f, 1.4f, 0});
    ASSERT_TRUE(stepUntil([&] { return truck.state().value().state == game::TruckController::State::DrivingOut; }));
    ASSERT_TRUE(stepUntil([&] { return player.place(TRUCK_ORDER).isSome(); }, 8 * 60));
    lookAt(30, 10, 8);
    stepSeconds(1);
    const float end = cameraX();
    lookAt(30);
    stepSeconds(1);
    ASSERT_NEAR(cameraX(), end, 0.01f) << "The view goes no further";
    player.tap(DRAWER);
    ASSERT_TRUE(stepUntil([&] { return player.reach(EDITOR_TAB).isSome(); }, 60));
    stepSeconds(1);
    ASSERT_TRUE(drive::isOnScreen(*player.place(TRUCK_ORDER)));
    ASSERT_FALSE(player.reach(TRUCK_ORDER)) << "The drawer lies over it";

    std::vector<std::string> taps;
    const std::string fruits = std::string(TRUCK_CHOICE) + "Fruits";
    EXPECT_EQ(orderTheTruck(player, truck, fruits, [&taps](const std::string& name) { taps.push_back(name); }), "");
    EXPECT_EQ(taps, (std::vector<std::string>{DRAWER, TRUCK_ORDER, fruits}));
    EXPECT_EQ(truck.state().value().state, game::TruckController::State::AwayFull);
}

// Each patient in the ambulance's bed is lifted out of it where a finger takes her, and comes out with the hat and
// glasses that lie over her head still on: a finger on either pulls it off her instead. At the wards' end the open
// drawer lies over the bed: a child lying there is all under its tabs, and is lifted once it is folded, and a tall
// grandfather, whose head lies under them too, is taken by his outline above them, which takes a finger as his head
// does. The child used to look for the head alone, and took that outline, and a hat that was not worn, for what lay
// in its way.
TEST_F(ErrandsTest, APatientWearingAHatAndGlassesIsLiftedOutOfTheBedWithThemWhereAFingerTakesHer) {
    showMap();
    visit("ClinicWards");
    auto& car = dynamic_cast<game::AmbulanceControllerInit&>(thing("Ambulance"));
    // As far to the left as the wards go, where the bed lies low by the drawer's tabs.
    lookAt(car.position2D().x - 30);
    ASSERT_TRUE(stepUntil([&car] { return car.state().value().state != S::ArrivedFull; }));
    std::set<std::string> lifted;
    for (const bool child : {true, false}) {
        ASSERT_TRUE(stepUntil(
            [&] {
                return car.state().value().state == S::ArrivedFull && !patientInBed().empty() &&
                       !lifted.contains(patientInBed());
            },
            60 * 60));
        stepSeconds(2);
        // Out past the bonnet, where the car stands now that it has come with her: until then it may still be on its
        // way. The ward's first bed stands behind the bonnet and takes whoever is let go over it, so the child, for
        // whom the drawer is folded, is let go on the floor in front of it, and the grandfather above the open drawer,
        // over the bed.
        const Bounds body =
            Handle(car.sceneObject().find("Car/Picture"))->requireComponent<engine::SpriteRenderer>().bounds();
        const Vector2 out = screen(Vector2(body.max().x + 1, child ? body.min().y + 1.5f : body.max().y + 0.5f));
        const std::string id = patientInBed();
        game::InteractableObjectBaseInit& patient = thing(id);
        wear(patient, "hat", "clothes/hats/sun_hat");
        wear(patient, "glasses", "clothes/glasses/round_glasses");
        player.tap("DrawerButton");
        stepSeconds(1);
        Either<std::string, Vector2> lift = whereAFingerLifts(patient.sceneObject());
        // The open drawer may cover the child wholly; her head, laid back in the stretcher, can show past it.
        if (child && lift.ifLeft()) {
            EXPECT_THAT(*lift.ifLeft(), testing::HasSubstr("the interface")) << id;
            player.tap("DrawerButton");
            stepSeconds(1);
            lift = whereAFingerLifts(patient.sceneObject());
        }
        ASSERT_TRUE(lift.ifRight()) << id << ": " << *lift.ifLeft();
        player.drag(*lift.ifRight(), out);
        stepSeconds(2);
        EXPECT_NE(patientInBed(), id);
        EXPECT_EQ(worn(patient, "hat"), "sun_hat") << id;
        EXPECT_EQ(worn(patient, "glasses"), "round_glasses") << id;
        if (child) {
            // Standing where she was let go, she has the glasses over the middle of her head.
            EXPECT_FALSE(game::holderObjectOf(patient)) << id << " did not stand on the floor";
            const Either<std::string, Vector2> again = whereAFingerLifts(patient.sceneObject());
            ASSERT_TRUE(again.ifRight()) << *again.ifLeft();
            const float before = patient.position2D().x;
            player.drag(*again.ifRight(), *again.ifRight() + Vector2(250, 0));
            stepSeconds(2);
            EXPECT_GT(patient.position2D().x - before, 0.3f) << id << " was not carried along";
            EXPECT_EQ(worn(patient, "hat"), "sun_hat") << id;
            EXPECT_EQ(worn(patient, "glasses"), "round_glasses") << id;
        }
        lifted.insert(id);
        if (!child) {
            player.tap("DrawerButton");
            stepSeconds(1);
        }
    }
}

// A neighbour put into the ambulance's bed in place of its patient is the one whom the child lifts out of it, where a
// finger takes him: the child looked there only for dolls, found nobody, and gave the ambulance up as still full after
// each try.
TEST_F(ErrandsTest, ANeighbourLyingInTheAmbulancesBedIsLiftedOutOfItWhereAFingerTakesHim) {
    showMap();
    visit("ClinicWards");
    auto& car = dynamic_cast<game::AmbulanceControllerInit&>(thing("Ambulance"));
    lookAt(car.position2D().x + 2);
    ASSERT_TRUE(
        stepUntil([&car] { return car.state().value().state == S::ArrivedFull && !patientInBed().empty(); }, 60 * 60));
    stepSeconds(2);
    game::InteractableObjectBaseInit& patient = thing(patientInBed());
    const Handle<game::InteractableObjectBaseInit> bed = game::holderObjectOf(patient);
    ASSERT_TRUE(bed);
    const Bounds body =
        Handle(car.sceneObject().find("Car/Picture"))->requireComponent<engine::SpriteRenderer>().bounds();
    const Vector2 out = screen(Vector2(body.max().x + 1, body.min().y + 1.5f));
    // A finger lifts her out and holds her, so that she is still aboard while he takes her place, and lets her go past
    // the bonnet once he lies there.
    const Either<std::string, Vector2> grip = whereAFingerLifts(patient.sceneObject());
    ASSERT_TRUE(grip.ifRight()) << *grip.ifLeft();
    player.down(0, *grip.ifRight());
    step(10);
    for (int frame = 1; frame <= 20; ++frame) {
        player.move(0, glm::mix(*grip.ifRight(), out, static_cast<float>(frame) / 20));
    }
    step(10);
    ASSERT_NE(game::holderObjectOf(patient), bed);
    const auto kenji = game::Spawning::Spawn(Vector3(bed->position2D(), 0), {"neighbours/kenji"}, commonArgs(), {});
    ASSERT_TRUE(kenji);
    game::InteractableObjectBaseInit& him = kenji->interactableInit();
    ASSERT_TRUE(game::SnappingExts::TrySnappingSomethingOnIt(*bed->GetProperty<game::ICustomSnapperHolder>(), him,
                                                             commonArgs(), {.isImmediate = true}));
    player.up(0);
    stepSeconds(2);
    foldEmotionsMenu();
    ASSERT_EQ(car.state().value().state, S::ArrivedFull);
    ASSERT_EQ(game::holderObjectOf(him), bed);

    const Option<Either<std::string, Vector2>> lift = whereThePatientIsLifted(*commonArgs().resolver);
    ASSERT_TRUE(lift) << "Nobody was found in the bed";
    ASSERT_TRUE(lift->ifRight()) << *lift->ifLeft();
    player.drag(*lift->ifRight(), out);
    stepSeconds(2);
    EXPECT_NE(game::holderObjectOf(him), bed);
    EXPECT_FALSE(whereThePatientIsLifted(*commonArgs().resolver));
}

// The child who wants the emotions menu takes a character that the menu would serve: not the inventor while she floats
// in the gravity chamber, whose glass blocks her, and for whom a tap brings no button; once she stands on the floor
// again, a tap brings it.
TEST_F(ErrandsTest, TheEmotionsMenuIsSoughtForACharacterOnlyWhereItServesHer) {
    const auto menuKind = [] {
        for (const game::EmotionsMenuUI* menu : engine::app().scenes().components<game::EmotionsMenuUI>()) {
            if (const Handle<game::EmotionsMenuUIInit>& init = menu->init()) {
                return init->runtime().stateRx().value().kind;
            }
        }
        return game::EmotionsMenuState::Kind::Hidden;
    };
    const auto tapHer = [&] {
        player.tap(screen(partOf("inventor", "Figure/Head/Grip") + Vector2(0, 0.25f)));
        stepSeconds(1);
    };
    showMap();
    visit("WorkshopGroundFloor");
    lookAt(-6);
    game::InteractableObjectBaseInit& inventor = thing("inventor");
    const Vector2 standing = partOf("inventor", "Hips");
    carryByHead("inventor", Vector2(thing("GravityChamber").sceneObject().find("Inside")->transform().position()));
    EXPECT_FALSE(emotionsMenuMayServe(inventor));
    tapHer();
    EXPECT_EQ(menuKind(), game::EmotionsMenuState::Kind::Hidden);

    carryByHead("inventor", standing);
    EXPECT_TRUE(emotionsMenuMayServe(inventor));
    tapHer();
    EXPECT_NE(menuKind(), game::EmotionsMenuState::Kind::Hidden);
}

} // namespace
} // namespace dv::soak
