/*
 * Describes the fields of the marker assets to the type system, and keeps a tutorial's count in
 * the preferences rather than in the asset.
 */
#include "game/objects/type_assets.h"

#include "core/types/type_builder.h"
#include "engine/render/sprite.h"
#include "engine/storage/preferences.h"

namespace dv::game {

void SortingPriorityAsset::describe(TypeBuilder<SortingPriorityAsset>& type) {
    type.field("_priority", &SortingPriorityAsset::_priority);
}

void LiquidType::describe(TypeBuilder<LiquidType>& type) {
    type.field("_color", &LiquidType::_color);
}

void FloatersInLiquidType::describe(TypeBuilder<FloatersInLiquidType>& type) {
    type.field("_sprite", &FloatersInLiquidType::_sprite);
    type.field("_flowColor", &FloatersInLiquidType::_flowColor);
    type.field("_textureTint", &FloatersInLiquidType::_textureTint);
}

void TutorialId::describe(TypeBuilder<TutorialId>& type) {
    type.field("_prefValName", &TutorialId::_prefValName);
}

// Read afresh on each call. A `_prefValName` of "pour" is counted under "totalTimesShown_pour", so
// two assets with the same name share a count, and renaming one starts another.
int TutorialId::timesTutorialWasShown() const {
    return preferences().getInt(counterKey());
}

void TutorialId::setTimesTutorialWasShown(int times) const {
    preferences().setInt(counterKey(), times);
}

} // namespace dv::game
