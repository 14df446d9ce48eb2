/*
 * Enters the emotion system's types in a TypeRegistry, each under a name written out as a string.
 * Assets, entries, props and hand and body emotions go in through add, while conditions go in
 * through addKind together with the interface they are used by. The function keeps no state of its
 * own and only writes to the registry it is given. A class and its string are separate, so
 * renaming the class leaves the registered name as it was.
 */
#include "core/types/type_registry.h"
#include "game/emotions/animation_entries.h"
#include "game/emotions/body_emotions.h"
#include "game/emotions/branch_entries.h"
#include "game/emotions/emotion_conditions.h"
#include "game/emotions/emotions_settings.h"
#include "game/emotions/hand_emotions.h"
#include "game/emotions/props.h"
#include "game/emotions/sound_entries.h"

namespace dv::game {

void registerEmotionTypes(TypeRegistry& types) {
    types.add<SpineCharacterInteractionsController>("SpineCharacterInteractionsController");
    types.add<SpineCharacterVoicesAsset>("SpineCharacterVoicesAsset");
    // PlaySoundEntry, PlayVoiceEntry and SpineCharacterVoicesAsset each list their fields in a
    // static describe of their own; this function supplies only the type and its name.
    types.add<SpineCharacterEmotionsSettings>("SpineCharacterEmotionsSettings");

    types.add<ClearSpineAnimationsEntry>("ClearSpineAnimationsEntry");
    types.add<ConditionsEntry>("ConditionsEntry");
    types.add<EmotionsSetBasedEntry>("EmotionsSetBasedEntry");
    // The one name here that differs from its class: EntriesEntry is registered as "Entries", so a
    // search for the class name won't find it among the registered strings.
    types.add<EntriesEntry>("Entries");
    types.add<EnumBasedEntry>("EnumBasedEntry");
    types.add<PlaySoundEntry>("PlaySoundEntry");
    types.add<PlaySpineAnimationsEntry>("PlaySpineAnimationsEntry");
    types.add<PlaySpineAnimationsEntryFromEmotionAsset>("PlaySpineAnimationsEntryFromEmotionAsset");
    types.add<PlayTemporarySpineAnimationsEntry>("PlayTemporarySpineAnimationsEntry");
    types.add<PlayVoiceEntry>("PlayVoiceEntry");
    types.add<RandomEntries>("RandomEntries");
    types.add<TriggerEntry>("TriggerEntry");

    types.add<AdditionalTemporaryItemOnCharacter>("AdditionalTemporaryItemOnCharacter");
    types.add<AdditionalTemporaryItemOnCharacterExternalTemplate>("AdditionalTemporaryItemOnCharacterExternalTemplate");
    types.add<AdditionalTemporaryItemOnOtherItem>("AdditionalTemporaryItemOnOtherItem");
    types.add<MoveExistingTransformFromItemData>("MoveExistingTransformFromItemData");

    // Emotions that are built at run time, such as SwitchFromHandHeldToSnapperEmotion and
    // TovoSpineCharacterTakeOffClothingEmotion, have no line in this function. Sets and settings
    // are registered apart from the emotions they go with.
    types.add<TovoSpineCharacterHandHeldEmotionClick>("TovoSpineCharacterHandHeldEmotionClick");
    types.add<TovoSpineCharacterHandHeldEmotionDrink>("TovoSpineCharacterHandHeldEmotionDrink");
    types.add<TovoSpineCharacterHandHeldEmotionFood>("TovoSpineCharacterHandHeldEmotionFood");
    types.add<TovoSpineCharacterHandHeldEmotionFoodBag>("TovoSpineCharacterHandHeldEmotionFoodBag");
    types.add<TovoSpineCharacterHandHeldEmotionRegular>("TovoSpineCharacterHandHeldEmotionRegular");
    types.add<TovoSpineCharacterHandHeldEmotionSet>("TovoSpineCharacterHandHeldEmotionSet");
    types.add<TovoSpineCharacterHandHeldEmotionSettings>("TovoSpineCharacterHandHeldEmotionSettings");
    types.add<TovoSpineCharacterHandHeldEquipClothingEmotion>("TovoSpineCharacterHandHeldEquipClothingEmotion");

    types.add<TovoSpineCharacterNonHandsEmotionMain>("TovoSpineCharacterNonHandsEmotionMain");
    types.add<TovoSpineCharacterNonHandsEmotionMainSet>("TovoSpineCharacterNonHandsEmotionMainSet");
    types.add<TovoSpineCharacterNonHandsEmotionSnapper>("TovoSpineCharacterNonHandsEmotionSnapper");
    types.add<TovoSpineCharacterNonHandsEmotionSnapperSet>("TovoSpineCharacterNonHandsEmotionSnapperSet");
    types.add<TovoSpineCharacterNonHandsEmotionSnapperSettings>("TovoSpineCharacterNonHandsEmotionSnapperSettings");
    types.add<TovoSpineCharacterNonHandsEmotionSurface>("TovoSpineCharacterNonHandsEmotionSurface");
    types.add<TovoSpineCharacterNonHandsEmotionSurfaceSet>("TovoSpineCharacterNonHandsEmotionSurfaceSet");
    types.add<TovoSpineCharacterNonHandsEmotionSurfaceSettings>("TovoSpineCharacterNonHandsEmotionSurfaceSettings");

    // The first template argument is the interface, the second the concrete class. A new condition
    // needs both, so that it is registered as a kind of ICondition and not merely as a type.
    types.addKind<TovoSpineConditions::ICondition, HasEmotionCondition>("HasEmotionCondition");
    types.addKind<TovoSpineConditions::ICondition, RoomEditorIsOpenCondition>("RoomEditorIsOpenCondition");
    types.addKind<TovoSpineConditions::ICondition, HoldsThingCondition>("HoldsThingCondition");
}

} // namespace dv::game
