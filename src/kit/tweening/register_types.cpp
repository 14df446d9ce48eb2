#include "core/types/type_registry.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::kit {

void registerTweeningTypes(TypeRegistry& types) {
    types.add<FlowTweenManagerV2>("FlowTweenManagerV2");
}

} // namespace dv::kit
