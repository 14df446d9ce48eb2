/*
 * Ties each floor type to the name it is registered under; the two can differ, as
 * `FloorElevatorData` goes by "ElevatorData".
 */
#include "core/types/type_registry.h"
#include "game/floors/elevator.h"
#include "game/floors/floor_manager.h"

namespace dv::game {

void registerFloorTypes(TypeRegistry& types) {
    types.add<AllFloorButtons>("AllFloorButtons");
    types.add<Elevator>("Elevator");
    types.add<Floor>("Floor");
    types.add<FloorElevatorData>("ElevatorData");
    types.add<FloorManager>("FloorManager");
    types.add<NoButtons>("NoButtons");
    types.add<UpAndDownFloorButtons>("UpAndDownFloorButtons");
}

} // namespace dv::game
