/*
 * Enters the snapping types in the type registry, each under its class name as a string. The list
 * of properties without records and the save data converter are reached through static calls, so
 * running this changes shared state beyond the registry that is passed in.
 */
#include "core/types/type_registry.h"
#include "game/objects/properties_without_records.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/default_snap_types.h"
#include "game/snapping/draggable_trigger_counter.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder_attachments.h"
#include "game/snapping/snapper_holder_save_data.h"

namespace dv::game {

void registerSnappingTypes(TypeRegistry& types) {
    types.add<SnapType>("SnapType");
    types.add<CharacterSnapType>("CharacterSnapType");
    types.add<DefaultSnapperType>("DefaultSnapperType");
    types.add<DefaultHolderType>("DefaultHolderType");
    types.add<CharacterSnapperType>("CharacterSnapperType");
    types.add<CharacterHolderType>("CharacterHolderType");

    types.add<ObjectGroup>("ObjectGroup");
    // ObjectGroup and Snapper go on this list, whereas SnapperHolder gets a reader for its saved
    // record further down.
    PropertiesWithoutRecords::add<ObjectGroup>();
    types.add<Snapper>("Snapper");
    PropertiesWithoutRecords::add<Snapper>();
    types.add<SnapperHolder>("SnapperHolder");
    types.add<SnapperHolderAttachments>("SnapperHolderAttachments");
    types.add<Stackable>("Stackable");
    // Ties the SnapperHolder property type to a function that turns its JSON into
    // SnapperHolderSaveData, handed back as the general pointer type. The lambda captures nothing,
    // so it does not depend on this call's locals.
    SerializedInteractableConverter::add(
        SerializedPropertyType::SnapperHolder, [](const Json& obj) -> PropertySaveDataPtr {
            return makeShared<SnapperHolderSaveData>(SnapperHolderSaveData::ReadFromJObject(obj));
        });

    types.add<ObjectGroupForwarder>("ObjectGroupForwarder");
    types.add<SnapperForwarder>("SnapperForwarder");
    types.add<SnapperHolderForwarder>("SnapperHolderForwarder");
    types.add<ICustomSnapperForwarder>("ICustomSnapperForwarder");
    types.add<ISnapperHolderForwarder>("ISnapperHolderForwarder");
    types.add<DraggableTriggerCounter>("DraggableTriggerCounter");
    types.add<DraggableTriggerCounterBlacklist>("DraggableTriggerCounterBlacklist");
}

} // namespace dv::game
