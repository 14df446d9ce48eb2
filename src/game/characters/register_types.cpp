/*
 * Adds the character types to the type registry under the strings given here, and hooks a
 * character's save record into the converter for serialized interactables. The two steps do not
 * depend on each other: the registry receives types, the converter a reader for one kind of
 * record.
 */
#include "core/types/type_registry.h"
#include "game/characters/body_part_supports.h"
#include "game/characters/character.h"
#include "game/characters/character_save_data.h"
#include "game/characters/character_settings.h"
#include "game/characters/eyes.h"
#include "game/characters/wetness.h"

namespace dv::game {

void registerCharacterTypes(TypeRegistry& types) {
    types.add<CharacterIsWetProperty>("CharacterIsWetProperty");
    types.add<EyesSupport>("EyesSupport");
    types.add<InteractionZoneSupport>("InteractionZoneSupport");
    types.add<SnapperHolderSupport>("SnapperHolderSupport");
    types.add<SpineCharacter>("SpineCharacter");
    types.add<SpineCharacterForwarder>("SpineCharacterForwarder");
    types.add<SpineCharacterSettings>("SpineCharacterSettings");
    types.add<SpineEventData>("SpineEventData");
    types.add<SpineEventForInteractableObjectInitData>("SpineEventForInteractableObjectInitData");
    types.add<ZoneEnteringSupport>("ZoneEnteringSupport");

    // The lambda states its return type so that the result of ReadFromJObject is handed on as a
    // PropertySaveDataPtr.
    SerializedInteractableConverter::add(
        SerializedPropertyType::SpineCharacter,
        [](const Json& obj) -> PropertySaveDataPtr { return CharacterSaveData::ReadFromJObject(obj); });
}

} // namespace dv::game
