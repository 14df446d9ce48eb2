/*
 * Registers `AsyncImage` with the type registry under its own name.
 */
#include "core/types/type_registry.h"
#include "services/downloads/async_image.h"

namespace dv::services {

void registerDownloadTypes(TypeRegistry& types) {
    types.add<AsyncImage>("AsyncImage");
}

} // namespace dv::services
