/*
 * Registers the clickable types and their forwarders under fixed name strings, and gives the two
 * toggle types a reader for their saved state.
 */
#include "core/types/type_registry.h"
#include "game/clickables/click_draggable.h"
#include "game/clickables/clickable_forwarders.h"
#include "game/clickables/clickable_part.h"
#include "game/objects/properties_without_records.h"

namespace dv::game {

void registerClickableTypes(TypeRegistry& types) {
    types.add<Clickable>("Clickable");
    // A plain Clickable gets no save reader here, unlike the toggles below, which have a state to
    // bring back.
    PropertiesWithoutRecords::add<Clickable>();
    types.add<ClickableForwarder>("ClickableForwarder");
    types.add<ClickablePart>("ClickablePart");
    types.add<ClickablePartDoor>("ClickablePartDoor");
    types.add<ClickableParts>("ClickableParts");
    types.add<ClickDraggable>("ClickDraggable");
    types.add<ClickDraggableForwarder>("ClickDraggableForwarder");
    types.add<IClickableForwarder>("IClickableForwarder");
    types.add<ToggleClickableForwarder>("ToggleClickableForwarder");

    types.add<ToggleClickable>("ToggleClickable");
    // The enum value has to agree with the one ToggleClickableSaveData returns from GetDataType,
    // since it ties the reader to that kind of saved data.
    SerializedInteractableConverter::add(SerializedPropertyType::ToggleClickable,
                                         ToggleClickableSaveData::ReadFromJObject);
    types.add<ToggleClickDraggable>("ToggleClickDraggable");
    types.add<ToggleClickDraggableForwarder>("ToggleClickDraggableForwarder");
    SerializedInteractableConverter::add(SerializedPropertyType::ToggleClickDraggable,
                                         ToggleClickDraggableSaveData::ReadFromJObject);
}

} // namespace dv::game
