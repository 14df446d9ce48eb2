// The soak's choice of errands, against the real game.

#include "soak/errands.h"

#include "engine/scene/transform.h"
#include "game/visitors/ambulance.h"
#include "support/game/play_test.h"

namespace dv::soak {
namespace {

using S = game::VisitorVehicleState;

class ErrandsTest : public test::PlayTest {};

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

} // namespace
} // namespace dv::soak
