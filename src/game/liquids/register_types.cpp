/*
 * Makes the liquid settings, containers and fills known to the type registry by name, and connects
 * saved liquid records to their reader.
 */
#include "core/types/type_builder.h"
#include "core/types/type_registry.h"
#include "game/liquids/liquid_container.h"

namespace dv::game {

void registerLiquidTypes(TypeRegistry& types) {
    types.add<FloatersInLiquidTypeSettings>("FloatersInLiquidTypeSettings");
    types.add<LiquidContainer>("LiquidContainer");
    types.add<LiquidContainerForwarder>("LiquidContainerForwarder");

    types.add<AnimationLiquidFill>("AnimationLiquidFill");
    types.add<EmptyLiquidFill>("EmptyLiquidFill");
    types.add<FlowTweenLiquidFill>("FlowTweenLiquidFill");
    types.add<ShaderLiquidFill>("ShaderLiquidFill");
    types.add<ShaderLiquidFillV2>("ShaderLiquidFillV2");

    // This must be the same property type that LiquidContainerSaveData gives from GetDataType, so
    // that reading and writing agree.
    SerializedInteractableConverter::add(SerializedPropertyType::LiquidContainer,
                                         LiquidContainerSaveData::ReadFromJObject);
}

} // namespace dv::game
