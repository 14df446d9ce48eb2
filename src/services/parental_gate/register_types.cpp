/*
 * Adds the KidLock type to the type registry under its class name.
 */
#include "core/types/type_registry.h"
#include "services/parental_gate/kid_lock.h"

namespace dv::services {

void registerParentalGateTypes(TypeRegistry& types) {
    types.add<KidLock>("KidLock");
}

} // namespace dv::services
