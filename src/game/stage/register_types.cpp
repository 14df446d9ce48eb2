/*
 * Makes the stage and three kinds of decoration state known to the type registry, and registers
 * the reader for the stage's save data.
 */
#include "core/types/type_registry.h"
#include "game/stage/stage_controller.h"

namespace dv::game {

void registerStageTypes(TypeRegistry& types) {
    types.add<StageController>("StageController");
    SaveDataConverter::add(SaveDataType::Stage, StageControllerSaveData::ReadFromJObject);
    types.add<EnableDisableState>("EnableDisableState");
    types.add<MoveTransformState>("MoveTransformState");
    types.add<TweenState>("TweenState");
}

} // namespace dv::game
