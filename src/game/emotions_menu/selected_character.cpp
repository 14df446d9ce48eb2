/*
 * Keeps the character that the emotions menu serves as a reactive value. The input streams become
 * events, or null for a change in the picked-up set, and pass through apply, where
 * NextSelectedCharacter works out the new selection from the old. The selection zipped with the
 * blockers gives the served value, so covering the menu leaves the selection itself alone. For the
 * served character, watch follows visibility and object blockers and sends a disabled event back
 * into apply, which does clear the selection.
 */
#include "game/emotions_menu/selected_character.h"

#include "core/reactive/zip.h"
#include "game/characters/character.h"
#include "game/dragging/hand_held_interface.h"
#include "game/emotions/emotions_settings.h"
#include "game/objects/interactable_object.h"
#include "game/poses/character_runtime.h"

namespace dv::game {

std::string CharacterData::ToString() const {
    return "CharacterData(character: " + character.ToString() + ", controller: " + controller.ToString() +
           ", emotions: " + emotions.ToString() +
           ", takeOffClothingEmotions: " + (takeOffClothingEmotions ? "Some(...)" : "None") + ")";
}

Option<CharacterData> ResolveCharacter(const Handle<SpineCharacter>& character,
                                       const TakeOffClothingResolver& takeOffClothing) {
    if (!character) {
        return None;
    }
    const Handle<SpineCharacterInit> controller = character->emotions();
    const Handle<SpineCharacterEmotionsSettings> settings = character->hasEmotions();
    if (!controller || !settings) {
        return None;
    }
    // The resolver is asked only once the runtime and the settings are known to exist; an empty
    // resolver leaves the clothing data null.
    return CharacterData{character, controller, settings->emotions(),
                         takeOffClothing ? takeOffClothing(*character) : nullptr};
}

Option<CharacterData> NextSelectedCharacter(const Option<CharacterData>& previous,
                                            const SelectedCharacterImpactingEvent* event,
                                            const PickedUpObjects& pickedUp,
                                            const TakeOffClothingResolver& takeOffClothing) {
    using Kind = SelectedCharacterImpactingEvent::Kind;
    if (!event) {
        // Only the first picked-up character counts. If it has no emotions the search stops there
        // and the previous selection stays, as it also does when the set holds no character, for
        // example after she is put down.
        for (const auto& object : pickedUp) {
            if (const auto character = object ? object->GetProperty<SpineCharacter>() : nullptr) {
                if (auto resolved = ResolveCharacter(character, takeOffClothing)) {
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
        return ResolveCharacter(event->character, takeOffClothing);
    case Kind::SpineCharacterStartedHoldingSomethingInHand: {
        if (!event->handHeld || !event->character) {
            return None;
        }
        const auto& sets = event->handHeld->emotionsSets();
        // A thing without emotion sets selects whoever holds it. One with sets must have an entry
        // for the holder's snap type; otherwise the selection is dropped, not kept.
        if (sets.empty()) {
            return ResolveCharacter(event->character, takeOffClothing);
        }
        const auto& snapType = event->character->handHeldSnapType();
        return snapType && sets.find(snapType) ? ResolveCharacter(event->character, takeOffClothing) : None;
    }
    }
    throw std::logic_error("Unknown selection event");
}

EmotionsMenuSelection::EmotionsMenuSelection(Inputs inputs)
    : _pickedUp(std::move(inputs.pickedUpObjectsRx)),
      _takeOffClothing(std::move(inputs.takeOffClothing)),
      _blockers(std::move(inputs.blockers)) {
    using Kind = SelectedCharacterImpactingEvent::Kind;
    _served = Zip(_selected, _blockers, [](const Option<CharacterData>& selected, const MenuBlockers& blockers) {
        return GateSelectedCharacter(selected, blockers);
    });
    // Without the first emit, things already picked up at construction select nobody; only a later
    // change does.
    _pickedUp.SubscribeWithoutEmit(_subscriptions, [this] { apply(nullptr); });
    inputs.startedHolding.Subscribe(_subscriptions,
                                    [this](const std::pair<Handle<SpineCharacter>, Handle<IHandHeld>>& held) {
                                        const SelectedCharacterImpactingEvent event{
                                            Kind::SpineCharacterStartedHoldingSomethingInHand, held.first, held.second};
                                        apply(&event);
                                    });
    inputs.currentFloorIndex.SubscribeWithoutEmit(_subscriptions, [this] {
        const SelectedCharacterImpactingEvent event{Kind::FloorChanged};
        apply(&event);
    });
    inputs.clicked.Subscribe(_subscriptions, [this](const Handle<SpineCharacter>& character) {
        const SelectedCharacterImpactingEvent event{Kind::SpineCharacterWasClicked, character};
        apply(&event);
    });
    _served.Subscribe(_subscriptions, [this](const Option<CharacterData>& served) { watch(served); });
}

// The subscribed lambdas capture `this`, so both trackers are disposed while the members they use
// still exist.
EmotionsMenuSelection::~EmotionsMenuSelection() {
    _watch.Dispose();
    _subscriptions.Dispose();
}

void EmotionsMenuSelection::Push(const SelectedCharacterImpactingEvent& event) {
    apply(&event);
}

void EmotionsMenuSelection::apply(const SelectedCharacterImpactingEvent* event) {
    _selected.setValue(NextSelectedCharacter(_selected.value(), event, _pickedUp.value(), _takeOffClothing));
}

void EmotionsMenuSelection::watch(const Option<CharacterData>& served) {
    // The old watch ends first, so one character at most is followed. While the menu is covered
    // the served value is None and nobody is watched.
    _watch.Dispose();
    if (!served || !served->character) {
        return;
    }
    InteractableObjectBaseInit& object = served->character->init();
    // Hidden or blocked lets go of the character for good: it does not come back by itself.
    Zip(object.isVisibleRxCreate(), object.blockers(), [](bool visible, const std::set<std::string>& blockers) {
        return visible && blockers.empty();
    }).Subscribe(_watch, [this](bool usable) {
        if (!usable) {
            const SelectedCharacterImpactingEvent event{
                SelectedCharacterImpactingEvent::Kind::SelectedCharacterGotDisabled};
            // Clearing the selection changes `_served`, which leads back to watch and disposes
            // `_watch`, possibly while this callback still runs. Keep this call last in the
            // lambda.
            apply(&event);
        }
    });
}

} // namespace dv::game
