/*
 * Registers the fields of the hand-held emotions with the type system, and gives the food bag
 * emotion a default piece of food. Each describe names a base type first and then adds further
 * fields under string names. The drink, food and bag emotions build on the regular base, so the
 * placement of the item is listed once there, and they add little more than their animation
 * events. The clothing emotion goes straight to the general emotion base instead.
 */
#include "game/emotions/hand_emotions.h"

#include "core/types/type_builder.h"
#include "game/emotions/props.h"
#include "game/objects/game_settings.h"

namespace dv::game {

void TovoSpineCharacterHandHeldEquipClothingEmotion::describe(
    TypeBuilder<TovoSpineCharacterHandHeldEquipClothingEmotion>& type) {
    using Self = TovoSpineCharacterHandHeldEquipClothingEmotion;
    type.base<TovoSpineCharacterEmotion>();
    type.field("_triggers", &Self::_triggers);
    type.field("_mainInteractions", &Self::_mainInteractions);
    // TovoSpineCharacterHandHeldEmotionBase holds both permission flags but declares no describe
    // of its own, so they are registered here and again in the regular base.
    type.field("_allowSnapping", &Self::_allowSnapping);
    type.field("_allowFullBodyEmotions", &Self::_allowFullBodyEmotions);
}

void TovoSpineCharacterHandHeldEmotionRegularBase::describe(
    TypeBuilder<TovoSpineCharacterHandHeldEmotionRegularBase>& type) {
    using Self = TovoSpineCharacterHandHeldEmotionRegularBase;
    type.base<TovoSpineCharacterEmotion>();
    describeBehaviour(type);
    type.field("_putItemInThisHandTransform", &Self::_putItemInThisHandTransform);
    type.field("_showEmotionIconWhenItemIsInThisHand", &Self::_showEmotionIconWhenItemIsInThisHand);
    type.field("_boneOverride", &Self::_boneOverride);
    type.field("_rotationOverride", &Self::_rotationOverride);
    type.field("_actionsOnStartOnItemItself", &Self::_actionsOnStartOnItemItself);
    type.field("_actionsOnEndOnItemItself", &Self::_actionsOnEndOnItemItself);
    type.field("_snappedScale", &Self::_snappedScale);
    type.field("_snapAnimationOverride", &Self::_snapAnimationOverride);
    type.field("_customSorting", &Self::_customSorting);
    type.field("_setFlipState", &Self::_setFlipState);
    type.field("_allowSnapping", &Self::_allowSnapping);
    type.field("_allowFullBodyEmotions", &Self::_allowFullBodyEmotions);
}

void TovoSpineCharacterHandHeldEmotionDrink::describe(TypeBuilder<TovoSpineCharacterHandHeldEmotionDrink>& type) {
    using Self = TovoSpineCharacterHandHeldEmotionDrink;
    type.base<TovoSpineCharacterHandHeldEmotionRegularBase>();
    type.field("_drinkStartEvent", &Self::_drinkStartEvent);
    type.field("_drinkEndEvent", &Self::_drinkEndEvent);
    type.field("_speedMultiplierV2", &Self::_speedMultiplierV2);
    type.field("_representsEmptyState", &Self::_representsEmptyState);
}

void TovoSpineCharacterHandHeldEmotionFood::describe(TypeBuilder<TovoSpineCharacterHandHeldEmotionFood>& type) {
    type.base<TovoSpineCharacterHandHeldEmotionRegularBase>();
    type.field("_eatEvent", &TovoSpineCharacterHandHeldEmotionFood::_eatEvent);
}

// Starts with a default template, because foodItemSpawnInData() dereferences the pointer without a
// check. The notNull() mark in describe states the same rule for the field.
TovoSpineCharacterHandHeldEmotionFoodBag::TovoSpineCharacterHandHeldEmotionFoodBag()
    : _foodItemSpawnInData(makeOwned<AdditionalTemporaryItemOnCharacterExternalTemplate>()) {}

void TovoSpineCharacterHandHeldEmotionFoodBag::describe(TypeBuilder<TovoSpineCharacterHandHeldEmotionFoodBag>& type) {
    using Self = TovoSpineCharacterHandHeldEmotionFoodBag;
    type.base<TovoSpineCharacterHandHeldEmotionRegularBase>();
    type.field("_eatEvent", &Self::_eatEvent);
    type.field("_spawnEvent", &Self::_spawnEvent);
    type.field("_foodItemSpawnInData", &Self::_foodItemSpawnInData).notNull();
}

void TovoSpineCharacterHandHeldEmotionSet::describe(TypeBuilder<TovoSpineCharacterHandHeldEmotionSet>& type) {
    type.base<TovoSpineCharacterEmotionSet>();
    // The member is inherited from the TovoSpineCharacterEmotionSetOf base; this class itself adds
    // just the flag below.
    type.field("_emotions", &TovoSpineCharacterHandHeldEmotionSet::_emotions).notNull();
    type.field("_forceAssignEmotion", &TovoSpineCharacterHandHeldEmotionSet::_forceAssignEmotion);
}

} // namespace dv::game
