/*
 * Enters the lock types in the registry by name and ties each save type to the function that reads
 * its record back; the zone part has no record, so it gets a name only.
 */
#include "core/types/type_registry.h"
#include "game/locks/key_locked_item.h"
#include "game/locks/lockable_door.h"
#include "game/locks/toilet_door.h"

namespace dv::game {

void registerLockTypes(TypeRegistry& types) {
    types.add<KeyLockedItem>("KeyLockedItem");
    SaveDataConverter::add(SaveDataType::KeyLockedItem, KeyLockedItemSaveData::ReadFromJObject);
    types.add<LockableDoor>("LockableDoor");
    types.add<LockableDoorZone>("LockableDoorZone");
    SaveDataConverter::add(SaveDataType::LockableDoor, LockableDoorSaveData::ReadFromJObject);
    types.add<WCDoor>("WCDoor");
    SaveDataConverter::add(SaveDataType::WCDoor, WCDoorSaveData::ReadFromJObject);
}

} // namespace dv::game
