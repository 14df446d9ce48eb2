/*
 * Starts and ends what accompanies an emotion's animation: item actions, props, extra skins, an
 * item's rotation and a meal. StartEmotionDataEffects and TryToDisposeOfEmotionRelatedData form a
 * pair around an entry and share a list of active emotions, each with a count. The first start
 * looks up the object's settings, pins and applies them, and spawns the props; later starts only
 * count up. The end that brings the count to zero runs the end actions, removes the skins and lets
 * go of a held item. Props and subscriptions hang on the starting entry's tracker instead.
 */
#include "game/emotions/emotion_effects.h"

#include "game/characters/character.h"
#include "game/emotions/animation_entries.h"
#include "game/emotions/body_emotions.h"
#include "game/emotions/emotions_settings.h"
#include "game/emotions/hand_emotions.h"
#include "game/emotions/meals.h"
#include "game/figures/figure_runtime.h"
#include "game/objects/game_settings.h"
#include "game/poses/character_runtime.h"
#include "game/snapping/character_snap_types.h"
#include "game/states/object_state_controller.h"
#include "game/surfaces/surface_interface.h"

namespace dv::game {
namespace {

using NamedTransforms = SerializableDictionary<std::string, Handle<Transform>>;
using ItemActions = PlaySpineAnimationsEntry::ItemActions;
using RegularEmotion = TovoSpineCharacterHandHeldEmotionRegularBase;

/// What the object adds to the emotion. It may be empty.
Handle<TovoSpineCharacterNonHandsEmotionSettingsBase> settingsFor(const EmotionRelatedData& data) {
    // Each kind of object is asked only about its own class of emotion; an emotion of another
    // class gets no settings.
    if (const auto held = data.AsHandHeld()) {
        const auto emotion = held->emotion.as<TovoSpineCharacterHandHeldEmotionBase>();
        return emotion ? held->handHeld->GetEmotionSettings(emotion) : nullptr;
    }
    if (const auto standing = data.AsSurface()) {
        const auto emotion = standing->emotion.as<TovoSpineCharacterNonHandsEmotionSurface>();
        return emotion ? standing->surface->GetCharacterEmotionSettingsFor(emotion) : nullptr;
    }
    // The other two cases have returned by now, so this must be the snapper and can be
    // dereferenced without a test.
    const auto seat = *data.AsSnapper();
    const auto emotion = seat.emotion.as<TovoSpineCharacterNonHandsEmotionSnapper>();
    return emotion && seat.holderType ? seat.holderType->GetEmotionSettings(emotion) : nullptr;
}

Handle<Transform> findTransformOrLog(const NamedTransforms& transforms, const std::string& id) {
    // An unknown id and a known one whose transform is empty are treated alike, so callers need
    // only test the returned handle.
    const Handle<Transform>* found = transforms.find(id);
    if (!found || !*found) {
        Log::Error("Cannot find snap transform for `" + id +
                   "`. Make sure that the item has a valid snap transform set.");
        return {};
    }
    return *found;
}

// Dereferences the controller's character without a test, so it may be called only when there is
// one, as both callers ensure. A prop that finds no place is skipped and the others still spawn.
// These props are registered, unlike those put on the object.
void spawnOnCharacter(std::span<const Owned<AdditionalTemporaryItemOnCharacter>> props,
                      Handle<InteractableObjectBaseInit> related, const EntryStart& start) {
    for (const Owned<AdditionalTemporaryItemOnCharacter>& prop : props) {
        if (const PropPlace place = prop->findPlaceOrLog(*start.controller->spineCharacterOpt()); place.snapTransform) {
            prop->SpawnLogic(start.propAt(place, true, related));
        }
    }
}

// The ids are looked up among the object's own transforms, so one entry can serve different
// objects that use the same ids. Without a character to take the scale from, it is 1.
void spawnOnObject(const NamedTransforms& transforms, Handle<InteractableObjectBaseInit> related,
                   const EntryStart& start) {
    const Handle<SpineCharacter> character = start.controller->spineCharacterOpt();
    for (const auto& prop : start.entry->additionalTemporaryItemsOnItems()) {
        if (const Handle<Transform> parent = findTransformOrLog(transforms, prop->transformId())) {
            prop->SpawnLogic(start.propAt({parent, character ? propScaleOf(*character) : 1}, false, related));
        }
    }
}

// Lays parts of the item itself on the character instead of spawning new ones. It needs both the
// part on the item and the snap place on the character; if either is missing, that is logged and
// only this part is skipped.
void moveOntoCharacter(const IHandHeld& item, const SpineCharacter& character, const EntryStart& start) {
    for (const auto& prop : start.entry->moveExistingTransformFromItem()) {
        const Handle<Transform> part = findTransformOrLog(item.itemTransformsForEmotions(), prop->transformId());
        if (!part) {
            continue;
        }
        const PropPlace place = prop->FindSnapTransform(character);
        if (!place.snapTransform) {
            Log::Error(format("Cannot find snap transform on character `{}`. "
                              "Make sure that the item has a valid snap transform set.",
                              prop->ToString()));
            continue;
        }
        PropSpawn spawn = start.propAt(place, false, item.init());
        // The handles are captured by value because the function travels with `spawn` and may run
        // after this turn of the loop is over.
        spawn.existingTransformOrTemplate = [part, place](const ITracker& tracker) {
            return MoveExistingTransformFromItemData::Reparent(tracker, *part, *place.snapTransform);
        };
        prop->SpawnLogic(std::move(spawn));
    }
}

void overrideRotation(InteractableObjectBaseInit& item, Handle<ObjectRotationSettings> rotation) {
    // An item without a state controller is left as it is. The end of the emotion comes through
    // here as well, with a null rotation.
    if (const auto states = item.GetProperty<IObjectStateController>()) {
        states->OverrideRotationIfPresent(rotation);
    }
}

/// Such an emotion is meant to come again, so it stays in the hand between its turns.
bool pausesBetweenTurns(const ITovoSpineCharacterEmotion& emotion) {
    const Entries* entries = emotion.mainInteractionsOpt();
    // One entry with such a duration is enough, and an emotion without main interactions does not
    // pause.
    return entries && std::ranges::any_of(entries->animationEntries(), [](const auto& entry) {
               return entry->preventFromEnteringThisStateForDuration().isSome();
           });
}

} // namespace

void EmotionEffects::StartEmotionDataEffects(const EmotionRelatedData& data, const EntryStart& start) {
    CommonInit& controller = *_controller;
    const Handle<InteractableObjectBaseInit> affected = data.affectedInit();
    if (const CommonArgs commonArgs = controller.commonArgsOpt()) {
        // These actions belong to the entry and not to the emotion, so they are subscribed for
        // every entry that starts, before the count below can return early.
        if (const auto& actions = start.entry->eventActionsForItemAffected(); !actions.empty()) {
            ItemActions::SubscribeToTriggerEventsMany(actions, start.subTracker, affected, commonArgs,
                                                      controller.animations());
        }
        if (const auto actions = start.entry->animStartActionsForItemAffected(); !actions.empty()) {
            ItemActions::SubscribeToAnimStartOrLoop(actions, start.subTracker, affected, start.trackIdx,
                                                    controller.afterUpdate(), controller.animations(), commonArgs);
        }
    }

    // The comparison includes the object, so the same emotion with another item is counted
    // separately. An emotion on two tracks is pushed with count 1 and raised to 2 here; its first
    // end takes it to 1 and stops there, its second takes it to 0 and disposes of it.
    if (const auto active = std::ranges::find(_activeEmotionRelatedDatas, data, &Active::data);
        active != _activeEmotionRelatedDatas.end()) {
        ++active->count;
        return;
    }
    const Handle<SpineCharacter> character = controller.spineCharacterOpt();
    // ApplySettings dereferences the character without a test and relies on this condition.
    const Handle<Settings> settings = affected && character ? settingsFor(data) : nullptr;
    // Recorded even without settings, because the end looks for this record and logs an error when
    // it is missing. It is also in place before the immediate actions of the settings run.
    _activeEmotionRelatedDatas.push_back({data, 1, Pin<Settings>(settings)});
    if (settings) {
        ApplySettings(*settings, data, start);
    }
    // An earlier track's end, or one of those actions, may have destroyed it.
    if (!affected) {
        return;
    }

    if (const auto held = data.AsHandHeld()) {
        startHandHeld(*held, start);
    } else if (const auto standing = data.AsSurface()) {
        spawnOnObject(standing->surface->itemTransformsForEmotions(), affected, start);
    } else if (const auto seat = data.AsSnapper(); seat->holderType) {
        spawnOnObject(seat->holderType->itemTransformsForEmotions(), affected, start);
        // These props come from the emotion itself, in addition to those from the holder's
        // settings, which ApplySettings has already spawned.
        if (const auto emotion = seat->emotion.as<TovoSpineCharacterNonHandsEmotionSnapper>(); emotion && character) {
            spawnOnCharacter(emotion->additionalTemporaryItems(), affected, start);
        }
    }
}

void EmotionEffects::ApplySettings(Settings& settings, const EmotionRelatedData& data, const EntryStart& start) {
    CommonInit& controller = *_controller;
    TovoSpineAnimationInit& figure = controller.animations();
    const Handle<SpineCharacter> character = controller.spineCharacterOpt();
    const CommonArgs commonArgs = character->commonArgs();

    SpineEventData::SubscribeToTriggerEventsMany(settings.eventActions, start.subTracker, character, commonArgs,
                                                 figure);
    // The start actions are subscribed on the tracks of all the emotion's own animation entries,
    // not just on the track that started first. With entries on tracks 0 and 2, both are
    // subscribed. An entry without a loop or an in animation, or whose track has no index here, is
    // passed over.
    if (const Entries* entries = data.emotion()->mainInteractionsOpt(); entries && !settings.animStartActions.empty()) {
        for (const auto& entry : entries->animationEntries()) {
            if (const Option<int> trackIdx = entry->hasLoopOrIn() ? controller.trackIndexOf(entry->trackId()) : None) {
                SpineEventData::SubscribeToAnimStartOrLoop(settings.animStartActions, start.subTracker, character,
                                                           *trackIdx, controller.afterUpdate(), figure, commonArgs);
            }
        }
    }
    spawnOnCharacter(settings.additionalTemporaryItems, data.affectedInit(), start);
    settings.actionsOnStart.InvokeAction(character, commonArgs, {.isImmediate = true}).forget();
    // DisposeOfSettings walks the same list to take these skins off again, and the pin keeps the
    // list alive until then.
    for (const Owned<TovoSpineAnimationSkins>& skins : settings.additionalSkinsToAddToCharacter) {
        figure.AddAdditionalSkinToAppend(*skins);
    }
}

void EmotionEffects::startHandHeld(const EmotionRelatedData::HandHeldData& data, const EntryStart& start) {
    IHandHeld& item = *data.handHeld;
    const auto regular = data.emotion.as<RegularEmotion>();
    // DisposeOfHandheldEmotionsData undoes this under the same test of the emotion, so the two
    // have to change together.
    if (regular && regular->rotationOverride()) {
        overrideRotation(item.init(), regular->rotationOverride());
    }
    spawnOnObject(item.itemTransformsForEmotions(), item.init(), start);
    if (const Handle<SpineCharacter> character = _controller->spineCharacterOpt()) {
        moveOntoCharacter(item, *character, start);
    }
    if (const CommonArgs commonArgs = _controller->commonArgsOpt(); regular && commonArgs) {
        regular->actionsOnStartOnItemItself().InvokeAction(item.init(), commonArgs).forget();
        // The actions may have destroyed the item, so its handle is tested again before the
        // reference is used for the meal.
        if (data.handHeld) {
            startMeal(*regular, item, start);
        }
    }
}

void EmotionEffects::TryToDisposeOfEmotionRelatedData(const EmotionRelatedData& data,
                                                      const PlaySpineAnimationsEntry& ended) {
    if (const CommonArgs commonArgs = _controller->commonArgsOpt()) {
        // Run at the end of every entry, even while another track keeps the emotion going.
        for (const Owned<ItemActions>& actions : ended.animEndActionsForItemAffected()) {
            actions->RunIfCan(_controller->animations(), data.affectedInit(), commonArgs);
        }
    }

    // The search comes after the actions, so no iterator is held while they run and might change
    // the list.
    const auto active = std::ranges::find(_activeEmotionRelatedDatas, data, &Active::data);
    if (active == _activeEmotionRelatedDatas.end()) {
        Log::Error(format("Emotion related data {} was not found in {}", data, "activeEmotionRelatedDatas"));
        return;
    }
    if (--active->count > 0) {
        return;
    }
    // Erasing the record drops its pin, so this copy keeps the settings alive until they are
    // undone.
    const Pin<Settings> settings = active->settings;
    // Erased before the end actions run: if one of them starts the same emotion again, it gets a
    // new record and its effects start afresh.
    _activeEmotionRelatedDatas.erase(active);
    if (settings) {
        DisposeOfSettings(*settings);
    }
    if (const auto held = data.AsHandHeld()) {
        DisposeOfHandheldEmotionsData(*held);
    }
}

void EmotionEffects::DisposeOfSettings(Settings& settings) {
    // Without a character the actions are skipped, but the skins still come off, since they were
    // added to the figure.
    if (const Handle<SpineCharacter> character = _controller->spineCharacterOpt()) {
        settings.actionsOnEnd.InvokeAction(character, character->commonArgs(), {.isImmediate = true}).forget();
    }
    for (const Owned<TovoSpineAnimationSkins>& skins : settings.additionalSkinsToAddToCharacter) {
        _controller->animations().RemoveAdditionalSkinToAppend(*skins);
    }
}

void EmotionEffects::DisposeOfHandheldEmotionsData(const EmotionRelatedData::HandHeldData& data) {
    // Once the item is gone there is nothing to run actions on or to turn back, so both are
    // skipped.
    if (const auto regular = data.emotion.as<RegularEmotion>(); regular && data.handHeld) {
        const Handle<InteractableObjectBaseInit> item = data.handHeld->init();
        if (const CommonArgs commonArgs = _controller->commonArgsOpt()) {
            regular->actionsOnEndOnItemItself().InvokeAction(item, commonArgs).forget();
        }
        // Tested again, as the end actions may have destroyed the item.
        if (regular->rotationOverride() && item) {
            overrideRotation(*item, nullptr);
        }
    }

    const auto character = _controller.as<SpineCharacterInit>();
    const Handle<CharacterSnapType> snapType = character ? character->handHeldSnapType() : nullptr;
    // For an emotion that pauses, the hand keeps its slot, so the next turn finds the item still
    // there.
    if (!snapType || pausesBetweenTurns(*data.emotion)) {
        return;
    }
    for (const HoldingHandSpine_3 place : HandsState::PLACES) {
        // Read anew for each place, so that whatever an earlier ClearHandEmotion changed is seen.
        // A hand that has meanwhile gone on to another emotion fails the test below and keeps it.
        const HandsState::Slot slot = character->handsState().slot(place);
        // Another item that has taken its place meanwhile is only just starting the same emotion.
        if (slot.emotion == data.emotion && slot.type == HandsState::Type::UserEmotion && slot.item &&
            slot.item == data.handHeld) {
            character->ClearHandEmotion(*slot.item, snapType);
        }
    }
}

} // namespace dv::game
