#include "game/emotions_menu/selected_character.h"

#include "game/characters/character.h"
#include "game/dragging/hand_held_interface.h"
#include "game/emotions/emotions_settings.h"
#include "game/objects/interactable_object.h"
#include "game/poses/character_runtime.h"

namespace dv::game {

std::string CharacterData::ToString() const {
    return "CharacterData(character: " + character.ToString() + ", controller: " + controller.ToString() +
           ", emotions: " + emotions.ToString() + ")";
}

Option<CharacterData> ResolveCharacter(const Handle<SpineCharacter>& character) {
    if (!character) {
        return None;
    }
    const Handle<SpineCharacterInit> controller = character->emotions();
    const Handle<SpineCharacterEmotionsSettings> settings = character->hasEmotions();
    if (!controller || !settings) {
        return None;
    }
    return CharacterData{character, controller, settings->emotions()};
}

Option<CharacterData> NextSelectedCharacter(const Option<CharacterData>& previous,
                                            const SelectedCharacterImpactingEvent* event,
                                            const PickedUpObjects& pickedUp) {
    using Kind = SelectedCharacterImpactingEvent::Kind;
    if (!event) {
        for (const auto& object : pickedUp) {
            if (const auto character = object ? object->GetProperty<SpineCharacter>() : nullptr) {
                if (auto resolved = ResolveCharacter(character)) {
                    return resolved;
                }
                break;
            }
        }
        return previous;
    }
    switch (event->kind) {
    case Kind::FloorChanged:
    case Kind::SelectedCharacterGotDisabled:
        return None;
    case Kind::OpenMenuFromCode:
    case Kind::SpineCharacterWasClicked:
        return ResolveCharacter(event->character);
    case Kind::SpineCharacterStartedHoldingSomethingInHand: {
        if (!event->handHeld || !event->character) {
            return None;
        }
        const auto& sets = event->handHeld->emotionsSets();
        if (sets.empty()) {
            return ResolveCharacter(event->character);
        }
        const auto& snapType = event->character->handHeldSnapType();
        return snapType && sets.find(snapType) ? ResolveCharacter(event->character) : None;
    }
    }
    throw std::logic_error("Unknown selection event");
}

} // namespace dv::game
