#pragma once

#include "drive/player.h"
namespace dv::game {
class AmbulanceControllerInit;
} // namespace dv::game

namespace dv::soak {

constexpr auto AMBULANCE_BED = "Ambulance/Car/Bed";

/// Whether the named object lies on the floor in sight, though perhaps off to one side: a floor is as high as the
/// view, and what lies above or below the screen is on another, which panning never brings.
bool isOnThisFloor(const drive::Player& player, const std::string& name);

/// Whether the ambulance waits for a child to lift its patient out of her bed: while it stands parked with her, on the
/// floor in sight. Its screen's button tells nothing of it: the button stays in reach while the ambulance drives off
/// and comes back, and takes no press then, and a child who went for the bed then would find it driving away.
bool ambulanceWaitsForAChild(const game::AmbulanceControllerInit& car, const drive::Player& player);

} // namespace dv::soak
