// The Clinic's vehicles caught by a restart while they drive in or out: each comes back as it was going, with what it
// carries, and nothing of it is lost or doubled.

#include "engine/render/camera.h"
#include "game/camera/camera_controller.h"
#include "game/delivery/truck.h"
#include "game/location/game_controller.h"
#include "game/moving_toys/remote_car.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/surfaces/surface_interface.h"
#include "game/visitors/ambulance.h"
#include "game/visitors/taxi.h"
#include "support/game/old_saves.h"
#include "support/game/play_test.h"

#include <map>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;
using S = VisitorVehicleState;
using T = TruckController::State;

constexpr auto ZOE = "characters/child%zoe";
constexpr auto SUITCASE = "visitors/suitcase%zoe_suitcase";
/// The ambulance's tools, and the hook that each hangs from.
constexpr std::pair<const char*, const char*> KIT_HOOKS[] = {{"AmbulanceDefibrillator", "DefibrillatorHook"},
                                                             {"AmbulanceMask", "MaskHook"}};

/// How many frames after the drive began the save is made: just after it set off, or most of the way there.
class VehicleRestartsTest : public test::PlayTest, public testing::WithParamInterface<int> {
protected:
    static S taxiState() { return dynamic_cast<TaxiControllerInit&>(thing("Taxi")).state().value().state; }
    static S ambulanceState() {
        return dynamic_cast<AmbulanceControllerInit&>(thing("Ambulance")).state().value().state;
    }
    static TruckControllerInit& truck() { return dynamic_cast<TruckControllerInit&>(thing("Truck")); }
    static T truckState() { return truck().state().value().state; }
    /// How far the moving part of a vehicle is from where it stands arrived.
    static float fromItsStop(std::string_view vehicle, std::string_view part) {
        return Handle(thing(vehicle).sceneObject().find(part))->transform().localPosition().x;
    }
    static std::string holderOf(std::string_view id) {
        const Handle<Init> holder = holderObjectOf(thing(id));
        return holder ? holder->sceneObject().name() : "nothing";
    }
    static std::string surfaceOf(std::string_view id) {
        const Handle<ISurface> surface = thing(id).IsSnappedToSurface();
        return surface ? surface->GetInit().objectId().ToString() : "nothing";
    }
    static std::size_t countHere(std::string_view id) { return test::countSpawned(commonArgs(), id); }
    /// The visitors that the location holds, by their ids.
    static std::map<std::string, int> people() {
        std::map<std::string, int> found;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            const auto id = object->objectId().AsSpawnableObjectId();
            if (id && !object->wasDestroyed() && id->templateAddress.v.starts_with("characters/")) {
                ++found[id->v];
            }
        }
        return found;
    }
    /// What lies in the truck's crates, by template.
    static std::vector<std::string> goodsInTheCrates() {
        std::vector<std::string> goods;
        for (const auto& good : heldIn("Crate")) {
            goods.push_back(good->objectId().AsSpawnableObjectId()->v);
        }
        std::ranges::sort(goods);
        return goods;
    }
    /// From the map, opens a floor and steps frame by frame from the first in which the location is drawn, with its
    /// vehicle, until `done`, giving the distance of the vehicle's moving part from its stop in each of those frames.
    std::vector<float> openAndWatch(const std::string& floor, std::string_view vehicle, std::string_view part,
                                    const std::function<bool()>& done, int mostFrames = 60 * 60) {
        showMap();
        player.tap(floor);
        std::vector<float> seen;
        for (int frame = 0; frame < mostFrames; ++frame) {
            step();
            const auto location = GameControllerInit::initializedFtr().value();
            if (!location || !*location || !(*location)->commonArgsFtr().value() || !find(vehicle) ||
                !commonArgs().cameraController().MainCamera().isActiveAndEnabled()) {
                continue;
            }
            seen.push_back(fromItsStop(vehicle, part));
            if (done()) {
                player.until("BackToMap");
                return seen;
            }
        }
        ADD_FAILURE() << "It did not end within " << mostFrames << " frames.";
        return seen;
    }
    /// Whether the moving part only ever drew nearer its stop, from afar, without standing there first.
    static testing::AssertionResult onlyDrewNearer(const std::vector<float>& seen, float far) {
        if (seen.empty() || std::abs(seen.front()) < far) {
            return testing::AssertionFailure()
                   << "It was first seen " << (seen.empty() ? 0 : seen.front()) << " from its stop.";
        }
        for (std::size_t frame = 1; frame < seen.size(); ++frame) {
            if (std::abs(seen[frame]) > std::abs(seen[frame - 1]) + 1e-4f) {
                return testing::AssertionFailure() << "In frame " << frame << " it went from " << seen[frame - 1]
                                                   << " to " << seen[frame] << " from its stop.";
            }
        }
        return testing::AssertionSuccess();
    }
    void bringTheTaxi() {
        showMap();
        visit("ClinicGroundFloor");
        ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }));
        player.until("Taxi/Order/Button");
        player.tap("Taxi/Order/Button");
        player.until("Taxi/Panel/Bubble/Claim", 70 * 60);
        player.tap("Taxi/Panel/Bubble/Claim");
        ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingIn; }, 10));
    }
    void bringTheTruck() {
        showMap();
        visit("ClinicGroundFloor");
        lookAt(9);
        ASSERT_TRUE(stepUntil([] { return truckState() == T::DrivingOut; }));
        player.until("Truck/Order/Button");
        player.tap("Truck/Order/Button");
        stepSeconds(0.5f);
        player.tap("Vegetables");
        player.until("Truck/Panel/Bubble/Claim", 45 * 60);
        player.tap("Truck/Panel/Bubble/Claim");
        ASSERT_TRUE(stepUntil([] { return truckState() == T::DrivingIn; }, 10));
    }
    /// Waits in the wards until the ambulance drives in with Zoe in its bed.
    void waitForTheAmbulanceToDriveIn() {
        showMap();
        visit("ClinicWards");
        ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::DrivingIn; }, 60 * 60));
        ASSERT_EQ(patientInBed(), ZOE);
    }
    static void expectTheToolsOnTheirHooks() {
        for (const auto& [id, hook] : KIT_HOOKS) {
            EXPECT_EQ(holderOf(id), hook) << id;
        }
    }
};

// Caught driving in, the ambulance drives in again with the patient in its bed, her luggage on the rack on its roof and
// its tools on their hooks; nobody else is brought.
TEST_P(VehicleRestartsTest, TheAmbulanceCaughtDrivingInDrivesInAgainWithItsPatientAndHerLuggage) {
    ASSERT_NO_FATAL_FAILURE(waitForTheAmbulanceToDriveIn());
    step(GetParam());
    ASSERT_EQ(ambulanceState(), S::DrivingIn);
    const std::string rack = surfaceOf(SUITCASE);
    ASSERT_THAT(rack, testing::HasSubstr("Ambulance"));
    const Vector2 onTheRack =
        thing(SUITCASE).position2D() - thing(SUITCASE).IsSnappedToSurface()->GetInit().position2D();
    const std::map<std::string, int> before = people();
    restart();

    bool stayedInTheBed = true;
    const std::vector<float> seen = openAndWatch("ClinicWards", "Ambulance", "Car", [&] {
        stayedInTheBed = stayedInTheBed && patientInBed() == ZOE;
        return ambulanceState() == S::ArrivedFull && std::abs(fromItsStop("Ambulance", "Car")) < 1e-4f;
    });
    EXPECT_TRUE(onlyDrewNearer(seen, 10));
    EXPECT_TRUE(stayedInTheBed);
    EXPECT_EQ(people(), before);
    EXPECT_EQ(surfaceOf(SUITCASE), rack);
    EXPECT_LT(glm::distance(thing(SUITCASE).position2D() - thing(SUITCASE).IsSnappedToSurface()->GetInit().position2D(),
                            onTheRack),
              0.01f);
    EXPECT_EQ(countHere(SUITCASE), 1U);
    expectTheToolsOnTheirHooks();
}

// Caught driving off after the patient was taken out, the ambulance is seen leaving again when the wards open, and
// brings the next patient; the one taken out and her luggage are where they were left, once.
TEST_P(VehicleRestartsTest, TheAmbulanceCaughtDrivingOutLeavesAgainAndBringsTheNextPatient) {
    ASSERT_NO_FATAL_FAILURE(waitForTheAmbulanceToDriveIn());
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::ArrivedFull; }, 10 * 60));
    stepSeconds(2);
    lookAt(thing("Ambulance").position2D().x + 3);
    carryByHead(ZOE, thing("Ambulance").position2D() + Vector2(3.6f, 0.1f), 0);
    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::DrivingOut; }, 60));
    step(GetParam());
    ASSERT_EQ(ambulanceState(), S::DrivingOut);
    restart();
    showMap();
    visit("ClinicWards");
    const Vector2 zoe = thing(ZOE).position2D();
    const Vector2 suitcase = thing(SUITCASE).position2D();
    EXPECT_EQ(holderOf(ZOE), "nothing");
    EXPECT_EQ(surfaceOf(SUITCASE), thing("WardsGround").objectId().ToString());

    ASSERT_TRUE(stepUntil([] { return ambulanceState() == S::DrivingOut; }, 60));
    ASSERT_TRUE(
        stepUntil([] { return ambulanceState() == S::ArrivedFull && !patientInBed().empty() && patientInBed() != ZOE; },
                  60 * 60));
    EXPECT_EQ(countHere(ZOE), 1U);
    EXPECT_EQ(countHere(SUITCASE), 1U);
    EXPECT_LT(glm::distance(thing(ZOE).position2D(), zoe), 0.01f);
    EXPECT_LT(glm::distance(thing(SUITCASE).position2D(), suitcase), 0.01f);
    expectTheToolsOnTheirHooks();
}

// Caught driving in, the taxi drives in again from afar with Zoe in its seat and her suitcase in its trunk, and is not
// seen at its stop before it has driven there.
TEST_P(VehicleRestartsTest, TheTaxiCaughtDrivingInDrivesInAgainWithZoeAndHerSuitcase) {
    ASSERT_NO_FATAL_FAILURE(bringTheTaxi());
    step(GetParam());
    ASSERT_EQ(taxiState(), S::DrivingIn);
    restart();

    bool seated = true;
    const std::vector<float> seen = openAndWatch("ClinicGroundFloor", "Taxi", "Car", [&] {
        seated = seated && holderOf(ZOE) == "Seat" && holderOf(SUITCASE) == "Trunk";
        return taxiState() == S::ArrivedFull;
    });
    EXPECT_TRUE(onlyDrewNearer(seen, 9));
    EXPECT_TRUE(seated);
    EXPECT_NEAR(fromItsStop("Taxi", "Car"), 0, 1e-4f);
    EXPECT_EQ(countHere(ZOE), 1U);
    EXPECT_EQ(countHere(SUITCASE), 1U);
}

// Caught driving off once Zoe and her suitcase were taken out, the taxi is found gone, and not at its stop for a
// moment, and can be ordered again; Zoe and her suitcase are where they were left, once.
TEST_P(VehicleRestartsTest, TheTaxiCaughtDrivingOutIsFoundGoneAndCanBeOrderedAgain) {
    ASSERT_NO_FATAL_FAILURE(bringTheTaxi());
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::ArrivedFull; }, 400));
    const float stop = thing("Taxi").position2D().x;
    player.drag(screen(middleOf(thing(SUITCASE))), screen({stop + 3, -3.1f}));
    stepSeconds(1);
    player.tap("Taxi/Car/CharacterDoor/Leaf");
    stepSeconds(0.5f);
    carryByHead(ZOE, {-0.5f, -3.1f}, 0);
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::DrivingOut; }, 10));
    step(GetParam());
    const Vector2 zoe = thing(ZOE).position2D();
    const Vector2 suitcase = thing(SUITCASE).position2D();
    restart();

    const std::vector<float> seen = openAndWatch("ClinicGroundFloor", "Taxi", "Car", [] { return true; });
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.front(), -10, 1e-3f) << "It was first seen there, from its stop.";
    EXPECT_EQ(taxiState(), S::DrivingOut);
    EXPECT_EQ(countHere(ZOE), 1U);
    EXPECT_EQ(countHere(SUITCASE), 1U);
    EXPECT_LT(glm::distance(thing(ZOE).position2D(), zoe), 0.01f);
    EXPECT_LT(glm::distance(thing(SUITCASE).position2D(), suitcase), 0.01f);
    player.until("Taxi/Order/Button", 10 * 60);
    EXPECT_NEAR(fromItsStop("Taxi", "Car"), -10, 1e-3f);
}

// Left waiting for the luggage, the taxi is found driving off when the reception opens again, and puts the luggage out
// at its stop; its order button shows only once it has driven off, and not over the taxi still at its stop.
TEST_F(VehicleRestartsTest, TheTaxiLeftWaitingForTheLuggageShowsItsOrderButtonOnlyOnceItHasDrivenOff) {
    ASSERT_NO_FATAL_FAILURE(bringTheTaxi());
    ASSERT_TRUE(stepUntil([] { return taxiState() == S::ArrivedFull; }, 400));
    player.tap("Taxi/Car/CharacterDoor/Leaf");
    stepSeconds(0.5f);
    carryByHead(ZOE, {-0.5f, -3.1f}, 0.1f);
    ASSERT_EQ(taxiState(), S::WaitingForLuggageToBeEmpty);
    restart();

    const auto buttonShown = [] {
        return Handle(thing("Taxi").sceneObject().find("Order/Button"))->isActiveInHierarchy();
    };
    bool shownAtTheStop = false;
    openAndWatch("ClinicGroundFloor", "Taxi", "Car", [&] {
        shownAtTheStop = shownAtTheStop || (buttonShown() && fromItsStop("Taxi", "Car") > -9.99f);
        return buttonShown();
    });
    EXPECT_FALSE(shownAtTheStop);
    EXPECT_TRUE(buttonShown());
    EXPECT_NEAR(fromItsStop("Taxi", "Car"), -10, 1e-3f);
    EXPECT_NE(holderOf(SUITCASE), "Trunk");
    EXPECT_EQ(countHere(SUITCASE), 1U);
}

// Caught driving in, the truck drives in again from afar with the goods that it brought in its crates, the same ones,
// and is not seen at its stop before it has driven there.
TEST_P(VehicleRestartsTest, TheTruckCaughtDrivingInDrivesInAgainWithTheSameGoods) {
    ASSERT_NO_FATAL_FAILURE(bringTheTruck());
    step(GetParam());
    ASSERT_EQ(truckState(), T::DrivingIn);
    const std::vector<std::string> goods = goodsInTheCrates();
    ASSERT_EQ(goods.size(), 3U);
    restart();

    const std::vector<float> seen =
        openAndWatch("ClinicGroundFloor", "Truck", "Van", [] { return truckState() == T::ArrivedFull; });
    EXPECT_TRUE(onlyDrewNearer(seen, 9));
    EXPECT_NEAR(fromItsStop("Truck", "Van"), 0, 1e-4f);
    EXPECT_EQ(goodsInTheCrates(), goods);
    for (const std::string& id : goods) {
        EXPECT_EQ(countHere(id), 1U) << id;
    }
}

// Caught driving off once its goods were taken out, the truck drives off again and can be ordered again; the goods lie
// where they were left, once.
TEST_P(VehicleRestartsTest, TheTruckCaughtDrivingOutLeavesAgainAndCanBeOrderedAgain) {
    ASSERT_NO_FATAL_FAILURE(bringTheTruck());
    ASSERT_TRUE(stepUntil([] { return truckState() == T::ArrivedFull; }, 400));
    const std::vector<std::string> goods = goodsInTheCrates();
    ASSERT_EQ(goods.size(), 3U);
    // Each on the floor apart, where a child lays what she takes out: laid on each other, the vegetables would make
    // a salad.
    float x = 4.5f;
    for (const std::string& id : goods) {
        player.drag(screen(middleOf(thing(id))), screen({x, -3.1f}));
        stepSeconds(1);
        x += 1.2f;
    }
    ASSERT_TRUE(stepUntil([] { return truckState() == T::DrivingOut; }, 120));
    step(GetParam());
    std::map<std::string, Vector2> left;
    for (const std::string& id : goods) {
        left[id] = thing(id).position2D();
    }
    restart();
    showMap();
    visit("ClinicGroundFloor");
    lookAt(9);
    player.until("Truck/Order/Button", 10 * 60);
    EXPECT_EQ(truckState(), T::DrivingOut);
    EXPECT_NEAR(fromItsStop("Truck", "Van"), 10, 1e-3f);
    EXPECT_TRUE(goodsInTheCrates().empty());
    for (const auto& [id, at] : left) {
        EXPECT_EQ(countHere(id), 1U) << id;
        EXPECT_LT(glm::distance(thing(id).position2D(), at), 0.01f) << id;
    }
}

// Caught driving along its shelf while a finger holds its arrow, the remote car stands after the restart where it was
// saved, still on its shelf, until an arrow is held again.
TEST_F(VehicleRestartsTest, TheRemoteCarCaughtDrivingStandsWhereItWasSaved) {
    const auto car = [] { return &dynamic_cast<RemoteCarInit&>(thing("moving_toys/remote_car%remote_car")); };
    const auto arrow = [&](const char* side) { return touchPointOf(*car(), side); };
    showMap();
    visit("HomeAttic");
    stepSeconds(1);
    lookAt(-3);
    const std::string shelf = surfaceOf("moving_toys/remote_car%remote_car");
    player.down(0, arrow("Left"));
    stepSeconds(0.3f);
    ASSERT_LT(car()->currentSpeed(), 0);
    const float driving = car()->position2D().x;
    restart();

    showMap();
    visit("HomeAttic");
    const float saved = car()->position2D().x;
    EXPECT_NEAR(saved, driving, 0.05f);
    stepSeconds(1);
    EXPECT_EQ(car()->currentSpeed(), 0);
    EXPECT_NEAR(car()->position2D().x, saved, 1e-4f);
    EXPECT_EQ(surfaceOf("moving_toys/remote_car%remote_car"), shelf);
    lookAt(-3);
    player.down(0, arrow("Right"));
    stepSeconds(0.3f);
    EXPECT_GT(car()->position2D().x, saved);
    player.up(0);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, VehicleRestartsTest, testing::Values(5, 90),
                         [](const testing::TestParamInfo<int>& info) { return format("After{}Frames", info.param); });

} // namespace
} // namespace dv::game
