#include "core/types/type_registry.h"
#include "game/locks/key_locked_item.h"

namespace dv::game {

void registerLockTypes(TypeRegistry& types) {
    types.add<KeyLockedItem>("KeyLockedItem");
    SaveDataConverter::add(SaveDataType::KeyLockedItem, KeyLockedItemSaveData::ReadFromJObject);
}

} // namespace dv::game
