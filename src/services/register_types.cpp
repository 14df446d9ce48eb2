#include "services/register_types.h"

#include "kit/register_types.h"

namespace dv::services {

void registerBundleTypes(TypeRegistry& types);

void registerTypes(TypeRegistry& types) {
    kit::registerTypes(types);
    registerBundleTypes(types);
}

} // namespace dv::services
