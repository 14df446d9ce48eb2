/*
 * Makes the keypad types known by name, and ties the saved record of a protected object to its
 * reader.
 */
#include "core/types/type_registry.h"
#include "game/keypads/password_input.h"
#include "game/keypads/password_protected_object.h"
#include "game/saving/property_save_data.h"

namespace dv::game {

void registerKeypadTypes(TypeRegistry& types) {
    types.add<PasswordInput>("PasswordInput");
    types.add<PasswordInputForwarder>("PasswordInputForwarder");
    // Registered as a kind of `IInputMechanism`, the type of the field that holds it, so another
    // mechanism would need its own entry here.
    types.addKind<PasswordInput::IInputMechanism, PasswordInput::UIKeypadInput>("UIKeypadInput");
    types.add<PasswordProtectedObject>("PasswordProtectedObject");
    types.add<PasswordProtectedObjectForwarder>("PasswordProtectedObjectForwarder");
    SerializedInteractableConverter::add(SerializedPropertyType::PasswordProtectedObject,
                                         PasswordProtectedObjectSaveData::ReadFromJObject);
}

} // namespace dv::game
