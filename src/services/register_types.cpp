#include "services/register_types.h"

#include "kit/register_types.h"

namespace dv::services {

void registerTypes(TypeRegistry& types) {
    kit::registerTypes(types);
}

} // namespace dv::services
