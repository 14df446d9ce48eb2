/*
 * Enters the holder component, the custom object, its settings and the small marker assets in the
 * registry it is given, and hooks up the reader for custom objects' save data.
 */
#include "core/types/type_registry.h"
#include "game/objects/custom_interactable.h"
#include "game/objects/game_settings.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/type_assets.h"

namespace dv::game {

void registerObjectTypes(TypeRegistry& types) {
    types.add<InteractableObjectHolder>("InteractableObjectHolder");
    types.add<CustomInteractable>("CustomInteractable");
    // Goes to `SaveDataConverter`, not to `types`: it pairs the `Custom` kind with the function
    // that reads such data from a JSON object.
    SaveDataConverter::add(SaveDataType::Custom, CustomInteractableSaveData::ReadFromJObject);

    // The names are plain strings, so renaming a class in code leaves its registered name as it
    // was.
    types.add<FallDownSettings>("FallDownSettings");
    types.add<GameSettings>("GameSettings");
    types.add<ObjectRotationSettings>("ObjectRotationSettings");
    types.add<OffsetSettings>("OffsetSettings");

    types.add<FloatersInLiquidType>("FloatersInLiquidType");
    types.add<HologramType>("HologramType");
    types.add<LiquidContainerType>("LiquidContainerType");
    types.add<LiquidType>("LiquidType");
    types.add<ManyVariantsType>("ManyVariantsType");
    types.add<SortingPriorityAsset>("SortingPriorityAsset");
    types.add<SurfaceType>("SurfaceType");
    types.add<TutorialId>("TutorialId");
}

} // namespace dv::game
