#include "core/types/type_registry.h"
#include "game/states/object_state_controller.h"

namespace dv::game {

// Nothing else names the kinds, so each family keeps its classes to its own source file.
void registerOtherObjectRequirements(TypeRegistry& types);
void registerThingRequirements(TypeRegistry& types);
void registerTouchRequirements(TypeRegistry& types);
void registerAppearanceStates(TypeRegistry& types);
void registerPlayingStates(TypeRegistry& types);
void registerPositionStates(TypeRegistry& types);
void registerSwitchStates(TypeRegistry& types);

void registerStateTypes(TypeRegistry& types) {
    types.add<ObjectStateController>("ObjectStateController");
    SerializedInteractableConverter::add(SerializedPropertyType::ObjectStateController,
                                         ObjectStateControllerSaveData::ReadFromJObject);

    registerOtherObjectRequirements(types);
    registerThingRequirements(types);
    registerTouchRequirements(types);
    // TODO(characters): `registerCharacterRequirements` and `registerCharacterStates`, once characters link.

    registerAppearanceStates(types);
    registerPlayingStates(types);
    registerPositionStates(types);
    registerSwitchStates(types);
}

} // namespace dv::game
