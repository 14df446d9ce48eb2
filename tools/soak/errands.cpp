#include "soak/errands.h"

#include "engine/render/screen.h"
#include "game/visitors/ambulance.h"

namespace dv::soak {

bool isOnThisFloor(const drive::Player& player, const std::string& name) {
    const Option<Vector2> place = player.place(name);
    return place && 0 <= place->y && place->y <= static_cast<float>(engine::screen().height());
}

bool ambulanceWaitsForAChild(const game::AmbulanceControllerInit& car, const drive::Player& player) {
    return car.state().value().state == game::VisitorVehicleState::ArrivedFull && isOnThisFloor(player, AMBULANCE_BED);
}

} // namespace dv::soak
