/*
 * Makes the layout and its placement kinds known to the type registry under their string names.
 */
#include "core/types/type_registry.h"
#include "kit/lists/dynamic_layout.h"

namespace dv::kit {

void registerListTypes(TypeRegistry& types) {
    types.add<DynamicLayout>("DynamicLayout");
    types.add<Masonry>("Masonry");
    types.add<PackRects>("PackRects");
    types.addKind<IPlacementLogic, SimplePlacement>("Simple");
}

} // namespace dv::kit
