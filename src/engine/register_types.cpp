#include "engine/register_types.h"

namespace dv::engine {

void registerTypes(TypeRegistry& types) {}

} // namespace dv::engine
