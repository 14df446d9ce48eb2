/*
 * Registers the consumer types under their names, together with the readers that turn saved
 * records back into save data.
 */
#include "core/types/type_registry.h"
#include "game/consumers/consumer_object.h"
#include "game/consumers/object_consumer.h"

namespace dv::game {

void registerConsumerTypes(TypeRegistry& types) {
    types.add<ObjectConsumerV2>("ObjectConsumerV2");
    types.add<ObjectConsumerV2Forwarder>("ObjectConsumerV2Forwarder");
    types.add<DestructionBuffer>("DestructionBuffer");
    types.add<ConsumerDrinkingSupport>("ConsumerDrinkingSupport");
    types.add<ConsumerInteractAnimation>("ConsumerInteractAnimation");
    types.add<ObjectConsumer>("ObjectConsumer");
    types.add<ObjectConsumer::DisposePath>("DisposePath");
    types.add<ObjectConsumerPart>("ObjectConsumerPart");
    // The two readers go to different converters, one for whole objects and one for the properties
    // of an object. The property key has to equal what ObjectConsumerV2SaveData::GetDataType
    // returns.
    SaveDataConverter::add(SaveDataType::Trashcan, ObjectConsumerSaveData::ReadFromJObject);
    SerializedInteractableConverter::add(SerializedPropertyType::ObjectConsumerV2,
                                         ObjectConsumerV2SaveData::ReadFromJObject);
}

} // namespace dv::game
