/*
 * Registers the choice panel and its forwarder, and adds the button-based input mechanism as a
 * kind of the mechanism interface.
 */
#include "core/types/type_registry.h"
#include "game/choice_panel/enum_input.h"

namespace dv::game {

void registerChoicePanelTypes(TypeRegistry& types) {
    types.add<EnumInput>("EnumInput");
    types.add<EnumInputForwarder>("EnumInputForwarder");
    types.addKind<EnumInput::IEnumInputMechanism, EnumInput::UITruckContentsSelectionInput>(
        "UITruckContentsSelectionInput");
}

} // namespace dv::game
