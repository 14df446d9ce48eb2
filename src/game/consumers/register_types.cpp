#include "core/types/type_registry.h"
#include "game/consumers/object_consumer.h"

namespace dv::game {

void registerConsumerTypes(TypeRegistry& types) {
    types.add<ObjectConsumerV2>("ObjectConsumerV2");
    types.add<ObjectConsumerV2Forwarder>("ObjectConsumerV2Forwarder");
}

} // namespace dv::game
