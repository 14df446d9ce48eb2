#include "kit/register_types.h"

#include "engine/register_types.h"

namespace dv::kit {

void registerTypes(TypeRegistry& types) {
    engine::registerTypes(types);
}

} // namespace dv::kit
