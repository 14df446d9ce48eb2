/*
 * Adds the ball game types to the registry under their string names, and has save data of type
 * Football read through FootballSaveData::ReadFromJObject.
 */
#include "core/types/type_registry.h"
#include "game/ball_games/football.h"
#include "game/ball_games/football_field.h"

namespace dv::game {

void registerBallGameTypes(TypeRegistry& types) {
    types.add<Football>("Football");
    SaveDataConverter::add(SaveDataType::Football, FootballSaveData::ReadFromJObject);
    types.add<FootballForwarder>("FootballForwarder");
    types.add<FootballGameController>("FootballGameController");
    types.add<FoosballGameController>("FoosballGameController");
    types.add<SpawnerBag>("SpawnerBag");
}

} // namespace dv::game
