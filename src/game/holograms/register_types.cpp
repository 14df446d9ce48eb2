/*
 * Makes holograms and their boards known to the registry by name, and pairs the board's save type
 * with its JSON reader.
 */
#include "core/types/type_registry.h"
#include "game/holograms/hologram_board.h"

namespace dv::game {

void registerHologramTypes(TypeRegistry& types) {
    types.add<Hologram>("Hologram");
    types.add<HologramBoard>("HologramBoard");
    SaveDataConverter::add(SaveDataType::HologramBoard, HologramBoardSaveData::ReadFromJObject);
}

} // namespace dv::game
