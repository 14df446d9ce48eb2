/*
 * Registers the spawner types and behaviours by name, and pairs two kinds of save record with the
 * functions that read them from JSON.
 */
#include "core/types/type_registry.h"
#include "game/spawners/object_spawner_draggable.h"
#include "game/spawners/select_and_spawn.h"

namespace dv::game {

void registerSpawnerTypes(TypeRegistry& types) {
    types.add<ObjectSpawner>("ObjectSpawner");
    types.add<ObjectSpawnerForwarder>("ObjectSpawnerForwarder");
    // This tag must match what the record's GetDataType returns, so that a record is read back by
    // its own reader.
    SaveDataConverter::add(SaveDataType::ObjectSpawner, ObjectSpawnerSaveData::ReadFromJObject);
    types.add<ObjectSpawnerDraggable>("ObjectSpawnerDraggable");
    SerializedInteractableConverter::add(SerializedPropertyType::ObjectSpawnerDraggable,
                                         ObjectSpawnerDraggableSaveData::ReadFromJObject);
    types.add<ClickableSpawnerPair>("ClickableSpawnerPair");
    types.addKind<SpawnerBehaviourBase, ClickAndDrag>("ClickAndDrag");
    types.addKind<SpawnerBehaviourBase, ClickAndSpawn>("ClickAndSpawn");
    types.addKind<SpawnerBehaviourBase, SelectAndSpawn>("SelectAndSpawn");
}

} // namespace dv::game
