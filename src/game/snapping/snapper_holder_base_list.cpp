// How objects enter a holder's list and leave it, and who is told.

#include "engine/particles/particle_system.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/clickables/click_draggable.h"
#include "game/dragging/draggable.h"
#include "game/snapping/snap_hooks.h"
#include "game/snapping/snapper_holder_base.h"
#include "game/sorting/sorting_manager.h"
#include "game/surfaces/surface_interface.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {
namespace {

// False for a snapper that was destroyed, that is free, or that has meanwhile gone to another
// holder.
bool isStillSnapped(const HolderData& data) {
    const auto snap = data.snapper ? data.snapper->IsSnapped() : None;
    return snap && snap->snappedTo == data.snapperHolder;
}

/// What moves it, also within a thing that may be tapped as well as carried.
Draggable* ownDraggableOf(const InteractableObjectBaseInit& object) {
    const Handle<IDraggable> draggable = object.GetProperty<IDraggable>();
    if (const auto plain = draggable.as<Draggable>()) {
        return plain.get();
    }
    const auto clickOrDrag = draggable.as<ClickDraggableBase>();
    return clickOrDrag ? &clickOrDrag->draggable() : nullptr;
}

/// Only what the player can turn round again may stay mirrored, and that faces as it did in the holder: it keeps its
/// own scale as it leaves, and a holder that the room editor has turned round showed it the other way, as a doll that
/// sat facing the room's way in a turned-round chair would stand up facing away from it.
void unmirror(const HolderData& data, float shownFacing) {
    Draggable* draggable = ownDraggableOf(*data.snapperObject);
    if (!draggable || !(draggable->flipWhenDragging() || draggable->showFlipButtonInRoomEditor())) {
        // An object that cannot be turned round gets the mirroring taken off its snapping point: a
        // scale of -1 in x becomes 1, and 1 stays.
        Transform& point = data.snapper->GetSnappingTransform();
        point.setLocalScale(WithX(point.localScale(), std::abs(point.localScale().x)));
    } else if (Sign(data.snapperObject->getTransform().lossyScale().x) != shownFacing) {
        // In a holder mirrored to -1, an object with a scale of 1 showed -1. Once out it shows 1,
        // which differs, so it is flipped to face as before.
        draggable->Flip();
    }
}

} // namespace

bool SnapperHolderBase::prepareToSnap(const HolderData& data) {
    InteractableObjectBaseInit& object = *data.snapperObject;
    // The list decides here, not the snapper's own state, since a character may count as snapped
    // before it is listed.
    if (_currentlySnapped.value().find(object)) {
        Log::Warning(format("Trying to snap `{}` to `{}`, but it is already snapped to it! Ignoring",
                            object.getTransform().DebugPath(), getTransform().DebugPath()),
                     &object.transform());
        return false;
    }
    if (refusesAsCircle(object)) {
        return false;
    }
    // A character has taken up its pose for this holder beforehand, and so counts as snapped to it already.
    const auto isSnappedElsewhere = [&] {
        // Asked twice, before the object is taken off and after, so it reads the snapper anew each
        // time. A plain object that claims to be snapped here without being listed counts as
        // elsewhere too, and is unsnapped first.
        const Option<SnapperData> snap = data.snapper->IsSnapped();
        return snap && !(snap->pair.asCharacter() && snap->snappedTo == data.snapperHolder);
    };
    if (isSnappedElsewhere()) {
        data.snapper->TryUnsnap(object.isLoadingSave());
    }
    // Checked after the unsnapping above, which may itself have put the object onto a surface.
    if (const auto surface = object.IsSnappedToSurface()) {
        Log::Error(format("Trying to snap `{}` to `{}`, but it is still snapped to surface `{}`! Unsnapping it.",
                          object.name(), owner().name(), surface->GetInit().name()),
                   &object.transform());
        object.TrySurfaceUnsnap();
    }
    // Leaving has run actions, which may have put it somewhere else.
    return data.snapper && !isSnappedElsewhere();
}

void SnapperHolderBase::list(const SnappedState& state, const CanSnap& proof, bool isImmediately) {
    const HolderData& data = state.holderData;
    InteractableObjectBaseInit& object = *data.snapperObject;
    // Comes before the entry is made, and can run actions that change the list or take the object
    // away. Everything below therefore checks again what it relies on.
    data.snapper->SnapTo_FromHolderOnly(data, proof, isImmediately);

    const SnappedList before = _currentlySnapped.value();
    // An object that is listed by now was entered by a snap made within those actions, and a
    // second entry would hold it twice.
    if (!isStillSnapped(data) || before.find(object)) {
        // The snap's own actions have taken the object off again.
        state.animationDispose.Dispose();
        // The parent is cleared only if the object is free and still hangs where this snap put it.
        // If it has gone to another holder, a surface or another parent, that place is left alone.
        if (data.snapper && !data.snapper->IsSnapped() && !object.IsSnappedToSurface() &&
            data.resolvedSnapParent == object.getTransform().parent()) {
            object.getTransform().SetParentAdvanced(nullptr);
        }
        return;
    }
    std::vector<SnappedState> states(before.begin(), before.end());
    states.push_back(state);
    _currentlySnapped.setValue(SnappedList(std::move(states)));
    UpdateSnappedObjectsCondition(toApplyType(isImmediately));
    // Listeners to the list and the conditions may have unsnapped the object at once. `unlist` has
    // then already told of its leaving, and announcing the snap now would come after that.
    if (!_currentlySnapped.value().find(object)) {
        return;
    }
    // During a load `PostLoadInit` does this for all held objects.
    if (!owner().isLoadingSave()) {
        TryChangeChildrenInteractionState(object, true, GetBlockingTag());
    }
    _onSnap.Push(state);
    PlaySnapAudioAndParticles(isImmediately);
    if (const auto freezable = object.GetProperty<IFreezesWithSnapped>()) {
        freezable->SnapHierarchyChanged();
    }
}

void SnapperHolderBase::relist(const SnappedState& state, const CanSnap& proof, bool isImmediately) {
    const HolderData& data = state.holderData;
    data.snapper->ResnapTo_FromHolderOnly(data, proof, isImmediately);

    // Read after the move, whose actions may have removed the entry. The copy must outlive `old`,
    // which points into it.
    const SnappedList before = _currentlySnapped.value();
    const SnappedState* old = before.find(*data.snapperObject);
    if (!old) {
        state.animationDispose.Dispose();
        return;
    }
    old->animationDispose.Dispose();
    std::vector<SnappedState> states(before.begin(), before.end());
    // The new state takes the old one's index, so that the order of sorting and saving holds: if B
    // moves in A, B, C, it stays at index 1. Only `onSnap` is pushed for a move; there is no
    // unsnap, and no sound.
    states[static_cast<std::size_t>(old - before.begin())] = state;
    _currentlySnapped.setValue(SnappedList(std::move(states)));
    UpdateSnappedObjectsCondition(toApplyType(isImmediately));
    _onSnap.Push(state);
}

void SnapperHolderBase::unlist(ICustomSnapper& snapper, KeepLocal keep) {
    InteractableObjectBaseInit& object = snapper.GetInit();
    // This copy keeps `state` valid to the end, also after the entry has left the holder's own
    // list.
    const SnappedList before = _currentlySnapped.value();
    const SnappedState* state = before.find(object);
    if (!state) {
        std::string current;
        for (const auto& held : TryGetSnappedInits()) {
            current += (current.empty() ? "" : "\n") + held->getTransform().DebugPath();
        }
        Log::Error(format("Could not find snapper to unsnap: `{}`. Current=[\n{}\n]",
                          DebugPath(snapper.GetSnappingTransform()), current));
        return;
    }
    state->animationDispose.Dispose();
    // The counterpart of the step in `list`, with the same tag and the same exception for a load.
    if (!owner().isLoadingSave()) {
        TryChangeChildrenInteractionState(object, false, GetBlockingTag());
    }
    // An object that is being destroyed may have no transform any more. Its entry still has to go.
    if (object.getTransform()) {
        SortingManager::NoteFloorLeft(object);
        // Must be read while the object hangs in the holder, since leaving a mirrored parent can
        // change the sign.
        const float shownFacing = Sign(object.getTransform().lossyScale().x);
        object.getTransform().SetParentAdvanced(nullptr, keep.scale, keep.rotation);
        unmirror(state->holderData, shownFacing);
    }
    // Comes after the detaching, so that those who hear of the unsnap find the object already out
    // of the holder.
    removeEntries([&](const SnappedState& entry) { return entry.holderData.snapperObject == &object; });
    playEffect(_unsnapAudioTrack, _unsnapSound, _unsnapParticle);
}

void SnapperHolderBase::dropDestroyedEntries() {
    // The usual case for a sort. Leaving here spares the listeners a new list and new conditions
    // when nothing has changed.
    if (std::ranges::all_of(_currentlySnapped.value(), &SnappedState::isAlive)) {
        return;
    }
    // The test also logs and stops the animation, which relies on `removeEntries` asking once for
    // each entry.
    removeEntries([this](const SnappedState& state) {
        if (!state.isAlive()) {
            Log::Error(
                format("Snapped object `{}` has null transform. It won't be sorted.", state.holderData.snapperName()),
                getTransform().unsafeGetTransform());
            state.animationDispose.Dispose();
        }
        return !state.isAlive();
    });
}

// Splits the list in order: with B to go, A, B, C gives A, C and B. The shorter list and its
// conditions are set before `onUnSnap` is pushed, so its listeners don't find B still listed.
void SnapperHolderBase::removeEntries(const std::function<bool(const SnappedState&)>& isToGo) {
    std::vector<SnappedState> kept;
    std::vector<SnappedState> gone;
    for (const SnappedState& state : _currentlySnapped.value()) {
        (isToGo(state) ? gone : kept).push_back(state);
    }
    _currentlySnapped.setValue(SnappedList(std::move(kept)));
    UpdateSnappedObjectsCondition(ActionApplyType::OverTime);
    for (const SnappedState& state : gone) {
        _onUnSnap.Push(state);
    }
}

void SnapperHolderBase::UpdateSnappedObjectsCondition(ActionApplyType applyType) {
    // A type stands here once for each object that has it, so two cups of one type give two
    // entries. Characters are left out, and count only for the second condition.
    std::vector<Handle<SnapType>> types;
    for (const SnappedState& state : _currentlySnapped.value()) {
        if (state.holderData.resolvedPair.asDefault()) {
            types.push_back(state.holderData.resolvedPair.maybeDefaultSnapType());
        }
    }
    _conditionSnappedObjects.setValue({std::move(types), applyType});
    // Read anew, since those listeners may have changed the list.
    const bool hasCharacters = std::ranges::any_of(_currentlySnapped.value(), [](const SnappedState& state) {
        return state.holderData.resolvedPair.asCharacter().isSome();
    });
    _conditionSnappedCharacters.setValue({hasCharacters, applyType});
}

void SnapperHolderBase::PlaySnapAudioAndParticles(bool isImmediately) {
    if (!isImmediately) {
        playEffect(_snapAudioTrack, _snapSound, _snapParticle);
    }
}

void SnapperHolderBase::playEffect(AudioTrack& track, const Handle<AudioContainer>& sound,
                                   const Handle<ParticleSystem>& particles) {
    // The track is made once and kept, so a sound passed later would not replace it. Without a
    // sound there is no track, but the particles still play.
    if (!track && sound && hasOwner()) {
        track = owner().audio().CreateAudio(owner().transform(), *sound);
    }
    if (track) {
        track->PlayOnce().forget();
    }
    if (particles) {
        particles->play();
    }
}

} // namespace dv::game
