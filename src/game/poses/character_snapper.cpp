// A character as something that snaps into seats, beds and baths.

#include "game/characters/character.h"
#include "game/dragging/draggable_interface.h"
#include "game/emotions/emotions_settings.h"
#include "game/objects/init_parameters.h"
#include "game/objects/tutorial_hooks.h"
#include "game/poses/character_runtime.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snapper.h"
#include "kit/scheduling/async.h"

namespace dv::game {

namespace {

using InitHandle = Handle<InteractableObjectBaseInit>;

/// What a holder does to a character that comes, or goes.
void runSeatEffects(SpineCharacter& character, CharacterHolderType& seat, bool comes, bool isImmediately) {
    (comes ? seat.onSnapActions() : seat.onUnsnapActions())
        .InvokeAction(character, character.init().maybeCommonArgs(), {.isImmediate = isImmediately})
        .forget();
    // The actions above are started and not awaited, so this change of variables may run before
    // they have finished. A holder without one skips this step.
    if (const auto& change = seat.spineCharacterVariablesChange()) {
        change->Invoke(character, comes, isImmediately);
    }
}

void logFixedSnapTypes() {
    Log::Error("Do we really need this? If needed, implement this!");
}

} // namespace

// Derived from the reactive state, so there is no second record of the seat that could drift from
// the pose.
RxVal<Option<SnapperDataResolved>> SpineCharacterInit::snapDataResolved() const {
    return _nonHandsStateRx.Map([](const NonHandsState& state) { return state.maybeSnapperData(); });
}

RxVal<Option<SnapperData>> SpineCharacterInit::snapData() const {
    return snapDataResolved().Map(
        [](const Option<SnapperDataResolved>& seat) { return seat ? Some(seat->snapperData) : None; });
}

// A single reading of the current state, for callers that decide something now; snapData() is the
// one to observe.
Option<SnapperData> SpineCharacterInit::IsSnapped() const {
    const Option<SnapperDataResolved> seat = nonHandsState().maybeSnapperData();
    return seat ? Some(seat->snapperData) : None;
}

// The chain is built on the first call in gameplay and then shared by later callers. The empty
// value given to a visual-only character is not stored, so the next call checks again.
RxVal<InitHandle> SpineCharacterInit::maybeLastItemInASnapperOrObjectGroupChainInitForSnapper() {
    if (!_maybeLastItemInASnapperOrObjectGroupChainInit) {
        if (!isInGameplay("You can't get last item in snapper or object group chain, as this character is only "
                          "initialized as visual, no gameplay init!")) {
            return {};
        }
        _maybeLastItemInASnapperOrObjectGroupChainInit = followSnapperChain(_spineCharacter->init(), &spineCharacter());
    }
    return *_maybeLastItemInASnapperOrObjectGroupChainInit;
}

// Each object of the character's group is entered as a key, with the character's own object as the
// value. A depth equal to MAX_RELATED_DEPTH is still handled, and only a greater one is refused.
void SpineCharacterInit::GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) const {
    if (recursionDepth > IObjectGroup::MAX_RELATED_DEPTH) {
        Log::Error(format("Recursion depth exceeded for GetAllRelatedObjects: {}", recursionDepth));
        return;
    }
    if (!isInGameplay("You can't get all related objects to this character, as it is only initialized as visual, no "
                      "gameplay init!")) {
        return;
    }
    if (const auto group = _interactableObjectInitForGameplay->GetProperty<ObjectGroup>()) {
        for (const auto& object : group->GetAllObjects(true)) {
            dictToPopulate.set(object, _interactableObjectInitForGameplay);
        }
    }
}

// Built from the serialized types on first use and kept, so a later change to those types does not
// show here. The reference points into this runtime and must not outlive it.
const SnapperTypeTables& SpineCharacterInit::snapTypeTables() const {
    if (!_snapTypeTables) {
        _snapTypeTables = tablesOf(_spineCharacter->snapperSnapTypesSerialized());
    }
    return *_snapTypeTables;
}

// Blockers are a set of keys, so several owners can block independently. Blocking with "a" twice
// tries to unseat the character once, because the second insert adds nothing; unblocking "a" while
// "b" remains leaves it blocked. Removing a blocker does not seat the character again.
void SpineCharacterInit::SetSnapperBlockedState(const std::string& key, bool blocked) {
    if (!blocked) {
        _snapperBlockers.erase(key);
    } else if (_snapperBlockers.insert(key).second) {
        TryUnsnap(false, false, false);
    }
}

// Plays the holder's effects for an arrival and informs the tutorials. It does not itself write
// the pose state.
void SpineCharacterInit::SnapTo_FromHolderOnly(const HolderData& data, bool isImmediately) {
    if (!isInGameplay("You can't snap this character, as it is only initialized as visual, no gameplay init!")) {
        return;
    }
    const Option<CharacterSnapPair> pair = data.resolvedPair.asCharacter();
    if (!pair) {
        Log::Error("Unexpected error: DefaultSnapPair is not supported for characters!");
        // The leave waits for the next frame, after this call has returned. By then the runtime or
        // the object may be gone, hence both checks, and the snap is copied because the reference
        // to the holder's data may no longer be valid.
        ASync::NextFrame([self = Handle(this), isImmediately,
                          snap = SnapperData{data.snapperHolder, data.snapperObject, data.resolvedPair}] {
            if (self && isStillInPlay(snap.snapperObject)) {
                self->leaveHolder(snap, isImmediately, true);
            }
        });
    } else if (data.snapperObject != _interactableObjectInitForGameplay) {
        Log::Error("Unexpected error: snapped object is not the same!");
    } else {
        runSeatEffects(spineCharacter(), pair->holderType, true, isImmediately);
    }
    if (const Handle<InteractableObjectBaseInit> character = _interactableObjectInitForGameplay) {
        const Handle<ITutorialManager> tutorials = character->initParameters().tutorialManager;
        const Handle<ICustomSnapper> snapper = character->GetProperty<ICustomSnapper>();
        if (tutorials && snapper && data.snapperHolder) {
            tutorials->OnItemSnapped(*snapper, *data.snapperHolder);
        }
    }
}

// Being unseated is normal for most callers here, so it is reported only on request. The seat is
// copied out of the state before the overload below starts to change that state.
void SpineCharacterInit::TryUnsnap(bool logError, bool isImmediately, bool fall) {
    if (const auto seat = nonHandsState().maybeSnapperData()) {
        TryUnsnap(*seat, isImmediately, fall);
    } else if (logError) {
        Log::Error("You can't unsnap this character, as it is not snapped to anything!");
    }
}

void SpineCharacterInit::TryUnsnap(const SnapperDataResolved& sData, bool isImmediately, bool fall) {
    if (!isInGameplay("You can't unsnap this character, as it is only initialized as visual, no gameplay init!")) {
        return;
    }
    // The leaving effects can themselves unseat the character before they return. If the counter
    // was 4 and is 5 afterwards, the seat is already gone and leaveHolder must not run; if it is
    // still 4, this call does the leaving.
    const std::uint32_t timesBefore = _timesUnsnapped;
    runSeatEffects(spineCharacter(), sData.characterSnapPair().holderType, false, isImmediately);
    if (_timesUnsnapped == timesBefore) {
        leaveHolder(sData.snapperData, isImmediately, fall);
    }
}

// Takes the character off the holder's list, tells whatever freezes with it, clears the pose and,
// if asked, lets it fall. The holder goes first because it may call back into
// Unsnap_CallFromSnapperOnly.
void SpineCharacterInit::leaveHolder(const SnapperData& snap, bool isImmediately, bool fall) {
    InteractableObjectBaseInit& init = _spineCharacter->init();
    const std::uint32_t timesBefore = _timesUnsnapped;
    if (snap.snappedTo && snap.snappedTo->currentlySnapped().value().find(init)) {
        // Seated on something in the drawer, she is part of its place there: it goes out of the drawer and in again
        // without her, as for any other thing that leaves it, or she would keep that place wherever she went, and the
        // drawer would go on counting her as on it.
        const auto afterUnsnapping = init.BeforeUnsnappingFromRootObjectInsideCharSelection();
        snap.snappedTo->UnSnap_FromSnapperOnly(spineCharacter());
        afterUnsnapping();
    }
    // A raised counter means that the holder's release already cleared the pose. Going on would
    // ask for a second unsnap, which would find no seat and log an error.
    if (_timesUnsnapped != timesBefore) {
        return;
    }
    // Told while the pose state still names the seat, since that is cleared only by the next call.
    if (const auto freezable = init.GetProperty<IFreezesWithSnapped>()) {
        freezable->SnapperUnsnapped(snap);
    }
    Unsnap_CallFromSnapperOnly();
    // The seat is asked for again because the state has just changed. A character that is seated
    // once more, or is being dragged, must not be dropped.
    const auto draggable = init.GetProperty<IDraggable>();
    if (fall && !IsSnapped() && !(draggable && draggable->IsDragged())) {
        init.TryFalling({.fallIfNoDraggable = true, .immediately = isImmediately, .ignoreCharacterSelection = true});
    }
}

// Here fall comes before isImmediately, while TryUnsnap takes them the other way round; both are
// bools, so a swap would compile. The new state is applied last, even if there was no seat to
// leave, as unsnapping writes a state of its own.
void SpineCharacterInit::UnSnapCharacterSnapperFromSnapperHolder(const NonHandsState& newState, bool logError,
                                                                 bool fall, bool isImmediately) {
    TryUnsnap(logError, isImmediately, fall);
    changeTo(newState);
}

// Clears only the pose side of a seat; removing the character from the holder's list is the work
// of leaveHolder. Without a seat it logs and leaves the counter alone, so callers comparing the
// counter do not mistake a refused call for a leave.
void SpineCharacterInit::Unsnap_CallFromSnapperOnly() {
    const NonHandsState state = nonHandsState();
    if (state.isOnSurface()) {
        Log::Error("Trying to unsnap from snapper while snapped to surface");
    } else if (!state.maybeSnapperData()) {
        Log::Error(format("Trying to unsnap from snapper while not snapped to anything! e={}",
                          state.nullableMainEmotion().isEmpty() ? "Nothing" : "MainEmotion"));
    } else {
        ++_timesUnsnapped;
        // The main emotion survives the seat. The old state was copied above because its snapper
        // emotion is still needed afterwards, to be switched off once the new state is in place.
        // This relies on a seated state having a snapper emotion, as the pointer is not checked.
        SetNonHandsState(NonHandsState::Nothing().withMain(state.nullableMainEmotion()));
        state.nullableSnapperEmotion()->Apply(spineCharacter(), false);
    }
}

// The character passes all this on to its runtime. Without one, it snaps nowhere.

Transform& SpineCharacter::GetSnappingTransform() const {
    return _snapTransform.isEmpty() ? rootTransform() : *_snapTransform;
}

Handle<TriggerForwarder> SpineCharacter::GetMainSpecificTriggerForwarder() const {
    return emotions() ? emotions()->GetMainSpecificTriggerForwarder() : nullptr;
}

void SpineCharacter::SetSpecificTriggerForwarder(Handle<TriggerForwarder> forwarder) {
    if (emotions()) {
        emotions()->SetSpecificTriggerForwarderForSnapper(forwarder);
    }
}

const SnapperTypeTables& SpineCharacter::snapTypeTables() const {
    // Static because a reference is returned, which must stay valid when there is no runtime.
    static const SnapperTypeTables NONE;
    return emotions() ? emotions()->snapTypeTables() : NONE;
}

void SpineCharacter::AddSnapType(ISnapperSnapType&) {
    if (emotions()) {
        logFixedSnapTypes();
    }
}

void SpineCharacter::RemoveSnapType(const ISnapperSnapType&) {
    if (emotions()) {
        logFixedSnapTypes();
    }
}

bool SpineCharacter::IsSnapperInteractable(Handle<SnapType>) const {
    return emotions() && emotions()->IsSnapperInteractable();
}

void SpineCharacter::SetSnapperBlockedState(const std::string& key, bool blocked, Handle<SnapType>) {
    if (emotions()) {
        emotions()->SetSnapperBlockedState(key, blocked);
    }
}

RxVal<Option<SnapperData>> SpineCharacter::snapData() const {
    // Built once and kept. It follows the runtime itself, so observers move to the new seat value
    // when the runtime is replaced, and get an empty one while there is none.
    if (!_snapData) {
        _snapData = _emotionsInit.FlatMap([](const Handle<SpineCharacterInit>& runtime) {
            return runtime ? runtime->snapData() : RxVal<Option<SnapperData>>();
        });
    }
    return *_snapData;
}

RxVal<SnappedToSomethingCondition> SpineCharacter::snapToSomethingCondition() const {
    return _emotionsInit.Map([](const Handle<SpineCharacterInit>& runtime) {
        return SnappedToSomethingCondition{
            {}, runtime ? ActionApplyType::ImmediateInitialState : ActionApplyType::Immediate};
    });
}

RxVal<InitHandle> SpineCharacter::maybeLastItemInASnapperOrObjectGroupChainInit() {
    // Without a runtime the character counts as the last item of its own chain. Its object is
    // captured by value, as it was when this was called.
    return _emotionsInit.FlatMap([own = _interactableObjectInit](const Handle<SpineCharacterInit>& runtime) {
        return runtime ? runtime->maybeLastItemInASnapperOrObjectGroupChainInitForSnapper() : RxValStatic(own);
    });
}

void SpineCharacter::GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) {
    if (emotions()) {
        emotions()->GetAllRelatedObjects(recursionDepth, dictToPopulate);
    }
}

void SpineCharacter::SnapTo_FromHolderOnly(const HolderData& data, const CanSnap&, bool isImmediately) {
    if (emotions()) {
        emotions()->SnapTo_FromHolderOnly(data, isImmediately);
    }
}

void SpineCharacter::ResnapTo_FromHolderOnly(const HolderData&, const CanSnap&, bool) {
    // It moves to another point only because its emotion has changed, and so its state is right already.
}

void SpineCharacter::TryUnsnap(bool isImmediately) {
    if (emotions()) {
        emotions()->TryUnsnap(false, isImmediately, true);
    }
}

void SpineCharacter::TryUnsnapInPlace(bool isImmediately) {
    if (emotions()) {
        emotions()->TryUnsnap(false, isImmediately, false);
    }
}

// With isForSnapping this is more than a query: it may leave the present seat and set a default
// emotion. Otherwise it leaves the state alone. The snap must name a holder, which is used below
// without a check.
SnapPoints SpineCharacter::snapPointsFor(const SnapperData& snap, CharacterSnapPair pair, bool isForSnapping) {
    if (!emotions()) {
        return {};
    }
    // Going straight from one seat to another, it must not bring the pose of the first along.
    if (const auto now = emotions()->IsSnapped(); isForSnapping && now && now->snappedTo != snap.snappedTo) {
        // Immediate, so that the old pose is already gone when the emotion is read below, and
        // without a fall, as the character is on its way to another seat.
        emotions()->TryUnsnap(false, true, false);
    }
    NonHandsState::SnapperEmotion emotion = emotions()->nonHandsState().nullableSnapperEmotion();
    if (!emotion) {
        if (isForSnapping) {
            emotions()->SetDefaultSnapEmotion({snap});
        }
        // The local emotion was read before the default was set, so it is still empty and is taken
        // from the holder's set. A mere query gets its points in the same way, without changing
        // the state.
        if (const auto set = pair.holderType.emotionsSet()) {
            emotion = set->defaultEmotion();
        }
    }
    SnapPoints points;
    if (emotion) {
        points.snapperPoint = emotion->OverrideSnapperTransform(*this);
    }
    if (const auto asset = emotion.as<TovoSpineCharacterNonHandsEmotionSnapper>()) {
        if (const auto settings = pair.holderType.GetEmotionSettings(*asset)) {
            points.holderPoint = settings->snapPointOverride();
        }
    }
    if (!points.snapperPoint) {
        points.snapperPoint = GetSnappingTransform();
    }
    // An override from the emotion's settings wins, then the holder's usual parent. If the pair
    // has a custom parent, the point stays empty on purpose, so that the caller can tell that
    // neither applies.
    if (!points.holderPoint && !snap.pair.customHolderSnapParent()) {
        points.holderPoint = snap.snappedTo->GetSnapParent();
    }
    return points;
}

} // namespace dv::game
