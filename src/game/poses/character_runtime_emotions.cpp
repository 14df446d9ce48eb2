// The emotions of the whole body: main ones, and those of seats and surfaces.

#include "game/characters/character.h"
#include "game/emotions/animation_entries.h"
#include "game/emotions/switch_emotions.h"
#include "game/objects/init_parameters.h"
#include "game/poses/character_runtime.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/surfaces/surface_interface.h"
#include "kit/scheduling/async.h"

namespace dv::game {

namespace {

using Case = NonHandsState::Case;

/// Between getting off a toy and picking it up.
constexpr float SWITCH_TO_HAND_DELAY = 0.5f;

// An empty handle gives the text "null", so the messages below can be built for a surface that is
// gone.
std::string locationOf(const Handle<ISurface>& surface) {
    return surface ? surface->GetInit().objectLocation().ToString() : "null";
}

// The set belongs to the holder type in the seat's snap pair and can be empty, so callers test it
// before they read an emotion from it.
NonHandsState::SnapperSet emotionsOf(const SnapperDataResolved& seat) {
    return seat.characterSnapPair().holderType.emotionsSet();
}

/// For an emotion that needs a seat or a surface, asked of a character that has neither.
void logNotSnapped(const ITovoSpineCharacterEmotion& emotion, Case state) {
    Log::Error(format("Trying to set emotion {} {}while not snapped to anything", emotion.name(),
                      state == Case::Nothing ? "on snapper " : ""));
}

} // namespace

// Stores the new state first and only then runs the ending actions of a main or surface emotion
// that is not in it, so those actions already see the new state. An emotion found in both states
// goes on undisturbed. A snapper emotion is not ended here: code that swaps one for another in the
// same seat applies it with false itself.
void SpineCharacterInit::changeTo(const NonHandsState& state) {
    const NonHandsState previous = nonHandsState();
    SetNonHandsState(state);
    if (const auto main = previous.nullableMainEmotion(); main && main != state.nullableMainEmotion()) {
        main->Apply(spineCharacter(), false);
    }
    if (const auto own = previous.nullableSurfaceEmotion(); own && own != state.nullableSurfaceEmotion()) {
        own->Apply(spineCharacter(), false);
    }
}

// The hands give way first, and the state is read only after that, since their ending actions may
// change it. If the seat forbids the emotion, she falls back to the first emotion of the holder,
// and leaves the holder only if that does not help.
void SpineCharacterInit::SetMainEmotion(ITovoSpineCharacterNonHandsEmotionMain& emotion, bool isImmediate) {
    makeHandsGiveWayTo(emotion, false);
    // Reads the current state on each call, because the fallback between the two calls can change
    // the answer. One refusal is enough, whether it comes from the seat's emotion or from the main
    // one.
    const auto seatForbidsIt = [&] {
        const auto seated = nonHandsState().nullableSnapperEmotion();
        return seated && !(seated->allowMainEmotion() && emotion.allowSnappingEmotion());
    };
    const NonHandsState state = nonHandsState();
    // Without a seat, an emotion that is already the main one is not restarted. An immediate
    // request for it passes silently, any other is logged.
    if (!state.maybeSnapperData() && state.nullableMainEmotion() == &emotion) {
        if (!isImmediate) {
            Log::Error(format("Trying to set same main emotion {} while already set", emotion.name()),
                       Handle(_spineCharacter->rootTransform()));
        }
        return;
    }
    if (seatForbidsIt()) {
        const auto first = state.nullableSnapperEmotionSet()->firstEmotion();
        // With no first emotion, or with that one already playing, falling back would change
        // nothing.
        if (first && !SameEmotion(first, state.nullableSnapperEmotion())) {
            SetDefaultSnapEmotion(*state.maybeSnapperData());
        }
    }
    if (seatForbidsIt()) {
        Log::Error("Should not happen, as this action should be disabled and user should not be able to call it",
                   Handle(_spineCharacter->rootTransform()));
        TryUnsnap(true, false, true);
    }
    startMainEmotion(emotion);
}

// What plays now is ended before the new emotion is applied, so that late ending actions cannot
// undo what the new one sets up. The state is written last, on top of whatever those actions left
// in it.
void SpineCharacterInit::startMainEmotion(ITovoSpineCharacterNonHandsEmotionMain& emotion) {
    // A temporary one enters the state only of a character that does nothing else.
    const bool entersState = !emotion.isTemporary() || nonHandsState().which() == Case::Nothing;
    // The choice above has to be made before these calls. A temporary emotion started over a main
    // one would find Case::Nothing once that one is cleared, and would wrongly enter the state.
    endPassingEmotion();
    ClearNonHandMainEmotion();
    ClearCharacterSurfaceEmotion();

    emotion.Apply(spineCharacter(), true);
    if (emotion.isTemporary()) {
        PlayTemporaryEmotion(emotion);
    }
    if (entersState) {
        changeTo(nonHandsState().withMain(emotion));
    } else {
        // Outside the state changeTo cannot see it, so it is remembered here and ended when the
        // next main emotion starts.
        _passingEmotion = emotion;
    }
}

void SpineCharacterInit::endPassingEmotion() {
    // The field is emptied before the actions run, so actions that lead back here do not end the
    // emotion twice.
    if (const auto emotion = std::exchange(_passingEmotion, {})) {
        emotion->Apply(spineCharacter(), false);
    }
}

// Looks at the animation tracks and not at the body's state, so it also finds a temporary emotion
// that never entered the state. One that is still waiting counts as playing too.
bool SpineCharacterInit::isPlayingOnce(const NonHandsState::Main& emotion) const {
    for (int track = 0; track < std::ssize(backing().trackDatas()); ++track) {
        const Option<EntryResult>& running = runningState(track);
        // An entry that was not started for a temporary emotion gives null here and is passed
        // over.
        const auto source =
            running ? running->isAnimationPlayedOnce.as<const PlayTemporarySpineAnimationsEntry>() : nullptr;
        if (source && SameEmotion(source->emotion(), emotion)) {
            return true;
        }
    }
    return isWaitingTemporaryEmotion(emotion);
}

// The ending actions run inside changeTo. A passing emotion is not in the state and is left alone.
void SpineCharacterInit::ClearNonHandMainEmotion() {
    if (!nonHandsState().nullableMainEmotion().isEmpty()) {
        changeTo(nonHandsState().withMain({}));
    }
}

// The main emotion stays beside a seat or surface only if both sides allow it.
void SpineCharacterInit::ClearMainEmotionIfNeededForSnapperOrSurface(bool snapperAllowsMainEmotion) {
    const auto main = nonHandsState().nullableMainEmotion();
    if (main && !(snapperAllowsMainEmotion && main->allowSnappingEmotion())) {
        ClearNonHandMainEmotion();
    }
}

// On false the caller has only to return: the error is logged and the character is taken off the
// holder in the next frame, after the current call has finished.
bool SpineCharacterInit::hasEmotionsOrLeave(const SnapperDataResolved& state) {
    const NonHandsState::SnapperSet set = emotionsOf(state);
    if (set && set->firstEmotion()) {
        return true;
    }
    Log::Error(format("Trying to snap {} that {}", state.snapperData.snapperObject,
                      set ? "does not have any emotions set" : "is not in pair with emotions set"));
    ASync::NextFrame([self = Handle(this), state] {
        const Handle<ICustomSnapperHolder>& holder = state.snapperData.snappedTo;
        const Handle<InteractableObjectBaseInit>& object = state.snapperData.snapperObject;
        // A frame later any of the three may be gone, or the object may have left by other means.
        // Only a holder that still lists the object is asked to let it go.
        if (self && holder && object && holder->currentlySnapped().value().find(*object)) {
            self->TryUnsnap(state, true, false);
        }
    });
    return false;
}

// Puts the character into the first emotion of the holder's set. The seat is recorded before the
// hands and the main emotion give way, so their ending actions find her already seated.
void SpineCharacterInit::SetDefaultSnapEmotion(const SnapperDataResolved& state) {
    if (!hasEmotionsOrLeave(state)) {
        return;
    }
    const NonHandsState::SnapperSet set = emotionsOf(state);
    const NonHandsState::SnapperEmotion first = set->firstEmotion();
    const NonHandsState before = nonHandsState();
    if (before.isOnSurface()) {
        Log::Error(format("Trying to snap {} {} already snapped to surface {}", state.snapperData.snapperObject,
                          before.which() == Case::SurfaceSnapWithEmotion ? "that is" : "while",
                          locationOf(before.surface())));
        if (before.which() != Case::MainEmotion_SurfaceSnap) {
            return;
        }
    } else {
        if (const auto seat = before.maybeSnapperData()) {
            // In the same holder only the emotion changes, so the old one is ended in place.
            // Another holder has to be left first.
            if (seat->snapperData.holderObject() == state.snapperData.holderObject()) {
                before.nullableSnapperEmotion()->Apply(spineCharacter(), false);
            } else {
                TryUnsnap(*seat, true, false);
            }
        }
        // The main emotion is read afresh and not from the earlier copy, since ending the old
        // emotion or leaving the old holder may have changed it.
        MakeSureCorrectSnapperPointIsUsed(
            state,
            NonHandsState::SnapperWithEmotion(state, first, set).withMain(nonHandsState().nullableMainEmotion()));
    }
    makeHandsGiveWayTo(*first, true);
    ClearMainEmotionIfNeededForSnapperOrSurface(first->allowMainEmotion());
}

void SpineCharacterInit::SetSnapperEmotion(ITovoSpineCharacterNonHandsEmotionSnapper& emotion,
                                           NonHandsState::SnapperSet set) {
    // This kind is no pose for the seat: it makes her leave the holder and then take the item in
    // hand.
    if (const auto* toHand = dynamic_cast<TovoSpineCharacterSwitchFromSnapperEmotionToHandHeld*>(&emotion)) {
        auto pickUp = [this, item = toHand->hh, held = toHand->handHeldEmotion, snapType = toHand->handHeldSnapType] {
            // The item may disappear during the delay, so it is tested when the time is up and not
            // when the action is made.
            if (item && isStillInPlay(item->init())) {
                SetHandEmotion(*item, *held, snapType, *_spineCharacter->commonArgs());
            }
        };
        UnsnapCharacterOrInvalidateSurfaceEmotionIfNeededForHandheld(false, true, false);
        ASync::WithDelayTracked(SWITCH_TO_HAND_DELAY, std::move(pickUp), tracker());
        return;
    }
    makeHandsGiveWayTo(emotion, true);
    ClearMainEmotionIfNeededForSnapperOrSurface(emotion.allowMainEmotion());

    // Read only after the hands and the main emotion have given way, as both steps can change it.
    const NonHandsState state = nonHandsState();
    const Option<SnapperDataResolved> seat = state.maybeSnapperData();
    if (state.isOnSurface()) {
        Log::Error(format("Trying to set emotion {} on snapper while snapped to surface {}", emotion.name(),
                          locationOf(state.surface())));
        return;
    }
    if (!seat) {
        logNotSnapped(emotion, state.which());
        return;
    }
    // The old emotion ends before CreateNonHandsStateFromNewSnapperData applies the new one, while
    // the state still names the old one.
    state.nullableSnapperEmotion()->Apply(spineCharacter(), false);
    const NonHandsState next = CreateNonHandsStateFromNewSnapperData(*seat, emotion, set);
    if (nonHandsState().maybeSnapperData() != seat) {
        // The actions of either emotion have taken it out of the seat.
        emotion.Apply(spineCharacter(), false);
        return;
    }
    // Played only once the seat is known to have survived, so nothing is started for an emotion
    // that was just called off.
    if (emotion.isTemporary()) {
        PlayTemporaryEmotion(emotion);
    }
    MakeSureCorrectSnapperPointIsUsed(*seat, next);
}

// Applies the emotion before it reads the state, so the result keeps the main emotion that the
// actions left. If they put her on a surface, that state is returned unchanged.
NonHandsState SpineCharacterInit::CreateNonHandsStateFromNewSnapperData(
    const SnapperDataResolved& sd, ITovoSpineCharacterNonHandsEmotionSnapper& emotion, NonHandsState::SnapperSet set) {
    emotion.Apply(spineCharacter(), true);
    const NonHandsState state = nonHandsState();
    return state.isOnSurface()
               ? state
               : NonHandsState::SnapperWithEmotion(sd, emotion, set).withMain(state.nullableMainEmotion());
}

void SpineCharacterInit::ClearSnapperEmotion(const SnapperDataResolved& state) {
    // The emotions menu asks once its particle has landed, and the character may have been taken out meanwhile: to
    // take up the holder's first emotion then would seat her in a holder that does not hold her, wherever she is.
    const auto seat = nonHandsState().maybeSnapperData();
    if (!seat || seat->snapperData.snappedTo != state.snapperData.snappedTo) {
        return;
    }
    const NonHandsState::SnapperSet set = emotionsOf(state);
    const auto holder = state.snapperData.holderObject();
    const auto holdable = holder ? holder->GetProperty<IHandHeld>() : nullptr;
    // When the holder can itself be held and its default emotion is playing, there is no simpler
    // pose to return to: she gets off and takes the holder in her left hand. In other cases she
    // goes back to the first emotion of the set.
    if (set && holdable && handHeldSnapType() &&
        SameEmotion(set->defaultEmotion(), nonHandsState().nullableSnapperEmotion())) {
        TryUnsnap(state, true, false);
        DefaultHoldInHand_FromResolveInteractionsOrTriggersOnly(*holdable, HoldingHandTypeSpine_2::FartherHand_Left,
                                                                handHeldSnapType());
    } else {
        SetDefaultSnapEmotion(state);
    }
}

// Records the emotion at once but moves her to its snap point a frame later, over time. The state
// is set directly, so no emotion is ended here; callers have done that already.
void SpineCharacterInit::MakeSureCorrectSnapperPointIsUsed(const SnapperDataResolved& newState,
                                                           const NonHandsState& stateWithNewEmotion) {
    SetNonHandsState(stateWithNewEmotion);
    const SnapperData snap = newState.snapperData;
    if (!snap.snappedTo) {
        return;
    }
    const Option<CanSnap> proof =
        snap.snappedTo
            ->CanSnapSomethingOnIt(_spineCharacter->init(), snap.pair, SizeRestrictionFitsNoCache::instance(), false)
            .AsCanSnap();
    // Without proof that the pair fits she keeps her present point, though the new emotion is
    // already recorded.
    if (!proof) {
        return;
    }
    ASync::NextFrame([self = Handle(this), snap, proof] {
        if (!self || !isStillInPlay(snap.snapperObject) || !isStillInPlay(snap.holderObject())) {
            return;
        }
        // She may have left or changed holders within that frame, and must not be pulled back to
        // the old one.
        if (const auto now = self->IsSnapped(); now && now->snappedTo == snap.snappedTo) {
            snap.snappedTo->ChangeSnappedObjectsSnapPoints(
                HolderData::CreateAndSetState(*snap.snappedTo, self->spineCharacter(), *snap.snapperObject, snap.pair,
                                              true),
                ActionApplyType::OverTime, *proof);
        }
    });
}

void SpineCharacterInit::SetSurfaceEmotion(ITovoSpineCharacterNonHandsEmotionSurface& emotion,
                                           NonHandsState::SurfaceSet set) {
    makeHandsGiveWayTo(emotion, true);
    ClearMainEmotionIfNeededForSnapperOrSurface(emotion.allowMainEmotion());

    // Taken after the hands and the main emotion gave way. Its surface is compared below with the
    // one she is on after the actions.
    const NonHandsState state = nonHandsState();
    if (const auto seat = state.maybeSnapperData()) {
        Log::Error(format("Trying to set emotion {} on snapper while snapped to snapper {}", emotion.name(),
                          seat->snapperData.snapperObject));
        return;
    }
    if (!state.isOnSurface()) {
        logNotSnapped(emotion, state.which());
        return;
    }
    // Both old emotions end before the new one is applied, so their ending actions cannot undo its
    // work.
    ClearNonHandMainEmotion();
    ClearCharacterSurfaceEmotion();
    emotion.Apply(spineCharacter(), true);
    if (nonHandsState().surface() != state.surface()) {
        // Their actions have taken it off the surface.
        emotion.Apply(spineCharacter(), false);
        return;
    }
    if (emotion.isTemporary()) {
        PlayTemporaryEmotion(emotion);
    }
    changeTo(NonHandsState::SurfaceSnapWithEmotion(state.surface(), emotion, set));
}

// She stays on the surface with the same emotion set. Only the emotion is dropped, and changeTo
// ends it.
void SpineCharacterInit::ClearCharacterSurfaceEmotion() {
    if (const NonHandsState state = nonHandsState(); state.which() == Case::SurfaceSnapWithEmotion) {
        changeTo(NonHandsState::SurfaceSnap(state.surface(), state.nullableSurfaceEmotionSet()));
    }
}

void SpineCharacterInit::SnappedToSurface_CallFromInteractionsControllerInitOnly(ISurface& surface) {
    if (!isInGameplay("You can't snap to surface before InteractableObjectInit is set!")) {
        return;
    }
    const NonHandsState::SurfaceSet set = surface.GetCharacterEmotionSetFor(_spineCharacter->surfaceSnapType());
    // A surface with no emotions for this character's snap type is not recorded, so the state
    // stays as it was.
    if (!set) {
        return;
    }
    const NonHandsState state = nonHandsState();
    const auto logTaken = [&](const std::string& by) {
        Log::Error(format("Trying to snap {} to surface {} while already snapped to {}",
                          _spineCharacter->init().objectLocation(), locationOf(surface), by));
    };
    if (const auto seat = state.maybeSnapperData()) {
        logTaken(format("snapper {}", seat->snapperData.snapperObject));
    } else if (state.isOnSurface()) {
        // A repeated report from the surface she is already on is ignored without an error.
        if (!state.surface() || &state.surface()->GetInit() != &surface.GetInit()) {
            logTaken("surface " + locationOf(state.surface()));
        }
    } else if (const auto first = set->firstEmotion(); first && set->forceFirstEmotionOnStart()) {
        // This state is built without a main emotion, so changeTo ends one that was playing. The
        // branch below keeps it.
        changeTo(NonHandsState::SurfaceSnapWithEmotion(surface, first, set));
    } else {
        changeTo(NonHandsState::SurfaceSnap(surface, set).withMain(state.nullableMainEmotion()));
    }
}

void SpineCharacterInit::UnsnapSurface_CallFromInteractionsControllerInitOnly() {
    const NonHandsState state = nonHandsState();
    if (state.maybeSnapperData()) {
        Log::Error("Trying to unsnap from surface while snapped to snapper");
    } else if (state.isOnSurface()) {
        // Only the surface and its emotion go. A main emotion is carried over and is not
        // interrupted.
        changeTo(NonHandsState::Nothing().withMain(state.nullableMainEmotion()));
    }
}

} // namespace dv::game
