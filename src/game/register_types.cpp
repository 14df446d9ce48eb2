#include "game/register_types.h"

#include "services/register_types.h"

namespace dv::game {

void registerTypes(TypeRegistry& types) {
    services::registerTypes(types);
}

} // namespace dv::game
