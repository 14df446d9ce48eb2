#include "core/types/type_registry.h"
#include "game/states/object_state_controller.h"

namespace dv::game {

// Nothing else names the kinds, so each family keeps its classes to its own source file. The states have a
// namespace, since some actions have the same names, and types are told apart by name even in an unnamed one.
void registerCharacterRequirements(TypeRegistry& types);
void registerOtherObjectRequirements(TypeRegistry& types);
void registerThingRequirements(TypeRegistry& types);
void registerTouchRequirements(TypeRegistry& types);
void registerAppearanceStates(TypeRegistry& types);
void registerCharacterStates(TypeRegistry& types);
void registerPlayingStates(TypeRegistry& types);
void registerPositionStates(TypeRegistry& types);
void registerSwitchStates(TypeRegistry& types);

void registerStateTypes(TypeRegistry& types) {
    types.add<ObjectStateController>("ObjectStateController");
    SerializedInteractableConverter::add(SerializedPropertyType::ObjectStateController,
                                         ObjectStateControllerSaveData::ReadFromJObject);

    registerCharacterRequirements(types);
    registerOtherObjectRequirements(types);
    registerThingRequirements(types);
    registerTouchRequirements(types);

    registerAppearanceStates(types);
    registerCharacterStates(types);
    registerPlayingStates(types);
    registerPositionStates(types);
    registerSwitchStates(types);
}

} // namespace dv::game
