/*
 * Puts objects onto holders and takes them off again, for callers that hold only the objects or
 * their snapper interfaces. Snapping runs in two stages: the snap types and the holder's condition
 * are checked first, and the resolved pair from that check is then handed to the actual snap.
 * Taking off works in two directions, either freeing an object from whatever holds it or stripping
 * an object of what sits on it. Detaching and falling are separate steps, because unsnap actions
 * may already have found an object a new place, and only one without a place should fall. No state
 * is kept here between calls.
 */
#include "game/snapping/snapping.h"

#include "game/dragging/draggable_interface.h"
#include "game/dragging/hand_held_interface.h"
#include "game/objects/init_parameters.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snap_hooks.h"
#include "game/snapping/snap_resolution.h"
#include "game/surfaces/surface_interface.h"

namespace dv::game::SnappingExts {
namespace {

using Objects = std::vector<Handle<InteractableObjectBaseInit>>;

std::string pathOf(const InteractableObjectBaseInit& init) {
    return init.getTransform().DebugPath();
}

// Appends what it detaches to the caller's list instead of letting it fall here, so that the
// caller can finish all detaching first and decide about falling afterwards.
void emptyHolder(const ICustomSnapperHolder& holder, Objects& objects, bool immediate) {
    for (const SnappedState& state : holder.currentlySnapped().value()) {
        // One object's unsnap actions may have moved the next one elsewhere.
        if (state.isAlive() && holder.currentlySnapped().value().find(*state.holderData.snapperObject)) {
            state.holderData.snapper->TryUnsnap(immediate);
            objects.push_back(state.holderData.snapperObject);
        }
    }
}

// A character may have empty entries among its body part holders, and these are skipped.
void emptyBodyParts(const ISnappingCharacter& character, Objects& objects, bool immediate) {
    for (const auto& holder : character.bodyPartHolders()) {
        if (holder) {
            emptyHolder(*holder, objects, immediate);
        }
    }
}

// Strips the members of a group, not the group object itself. It recurses because a member may be
// a group too: if A contains B and B contains C, B is stripped, then C. An object without a group
// yields an empty list, which ends the recursion.
void emptyMembers(const InteractableObjectBaseInit& init, Objects& objects, bool immediate) {
    const auto group = init.GetProperty<ObjectGroup>();
    for (const auto& member : group ? group->GetAllObjects() : Objects()) {
        if (member) {
            GetAllSnappedObjectsAndUnsnapThem(*member, objects, immediate);
            emptyMembers(*member, objects, immediate);
        }
    }
}

// Takes the object out of the character selection drawer. An object with no special location, or
// one in a gravity chamber, has nothing to leave. The failures are only logged, and the object
// then keeps its special location.
void leaveDrawer(InteractableObjectBaseInit& obj) {
    const Option<ItemPositionRuntime> place = obj.maybeSpecialLocationRx().value();
    if (!place || place->AsGravityChamberId()) {
        return;
    }
    const auto fail = [&](std::string_view reason) {
        Log::Error(format("Cannot unsnap object `{}` from character selection, {}", pathOf(obj), reason));
    };
    const Handle<ObjectResolver> resolver = obj.maybeObjectResolver();
    if (place->isNestedItem()) {
        fail("it is nested item position stub! You probably did not unsnap root object first.Look at "
             "InteractableObjectBase.Init.BeforeUnsnappingFromRootObjectInsideCharSelection()");
    } else if (!resolver) {
        fail("post load init common args not initialized yet!");
    } else if (resolver->drawer()) {
        resolver->drawer()->RemoveItem(obj, true);
    }
}

void fall(InteractableObjectBaseInit& obj, bool immediate, bool ignoreCharacterSelection) {
    FallUnlessPlaced(
        obj,
        {.fallIfNoDraggable = true, .immediately = immediate, .ignoreCharacterSelection = ignoreCharacterSelection});
}

} // namespace

// Force skips the holder's condition but not the type check, since without a resolved pair there
// is nothing to snap with. A forced snap of incompatible types therefore still gets the empty
// answer.
CanSnapAnswer CanSnapSomethingOnIt(ICustomSnapperHolder& holder, ICustomSnapper& newObjectsSnapper,
                                   const CanSnapOptions& options) {
    InteractableObjectBaseInit& object = newObjectsSnapper.GetInit();
    const auto pair = SnapTypes::TryInteractSnapTypes(holder, newObjectsSnapper);
    if (!pair) {
        if (options.logErrors) {
            Log::Error("SNAP failed, " + pathOf(object) + " snapper has incompatible snap types!");
        }
        return {};
    }
    const CanSnapSomethingOnItResult condition =
        options.force ? CanSnapCase::Ok
                      : holder.CanSnapSomethingOnIt(object, *pair, SizeRestrictionFitsNoCache::instance(), true);
    // The condition is returned unchanged even where the option overrules it: with
    // HandheldAlreadySnapped and the option set, canSnap is true while the condition still names
    // that case.
    const bool canSnap = condition.AsCanSnap() || (options.ignoreHandheldAlreadySnappedCondition &&
                                                   condition.which() == CanSnapCase::HandheldAlreadySnapped);
    if (!canSnap && options.logErrors) {
        Log::Error(format("SNAP failed, {} snapper condition: {}", pathOf(object), condition));
    }
    return {canSnap, condition, pair};
}

// Accepted tells that the snap was attempted, shouldDrop that the caller has to let the object
// drop. Both can be true at once, when the pair matched but the snap itself ended in ShouldDrop.
SnapAnswer TrySnappingSomethingOnIt(ICustomSnapperHolder& holder, ICustomSnapper& newObjectsSnapper,
                                    const PostLoadInitCommonArgs& commonArgs, const SnapOptions& options) {
    const InteractableObjectBaseInit& object = newObjectsSnapper.GetInit();
    const InteractableObjectBaseInit& holderObject = holder.GetInit();
    const CanSnapAnswer answer =
        CanSnapSomethingOnIt(holder, newObjectsSnapper, {.force = options.force, .logErrors = options.logErrors});
    // A forced snap is not asked about relatives, and must not close a circle either.
    if (!answer || holder.refusesAsCircle(object)) {
        if (options.debugLog) {
            Log::Error("SNAP failed, " + pathOf(object) + " snapper can't be snapped");
        }
        return {.shouldDrop = answer.shouldDrop()};
    }
    const bool shouldDrop =
        TrySnappingSnapperToHolder(holder, newObjectsSnapper, *answer.resolvedPair, answer.snapCondition, commonArgs,
                                   {.isImmediate = options.isImmediate, .isUserAction = options.isUserAction}) ==
        OnReleaseResult::ShouldDrop;
    if (options.debugLog) {
        Log::Error(format("SNAP {} snapper to holder {} to {}", shouldDrop ? "DROP" : "OK", pathOf(object),
                          pathOf(holderObject)));
    }
    return {.accepted = true, .shouldDrop = shouldDrop};
}

// An object that has no snapper cannot sit on any holder, so it is refused and the caller is told
// to drop it.
SnapAnswer TrySnappingSomethingOnIt(ICustomSnapperHolder& holder, InteractableObjectBaseInit& objToSnap,
                                    const PostLoadInitCommonArgs& commonArgs, const SnapOptions& options) {
    if (const auto snapper = objToSnap.GetProperty<ICustomSnapper>()) {
        return TrySnappingSomethingOnIt(holder, *snapper, commonArgs, options);
    }
    if (options.debugLog) {
        Log::Error("SNAP failed, new holder " + pathOf(objToSnap) + " is not snapper");
    }
    return {.shouldDrop = true};
}

namespace {

// Each step looks up its own property, so an object that is a snapper, hand-held and dragged at
// once goes through all of them. With keepsWhatItHas, a character is moved along with what it
// wears and carries.
void unsnap(InteractableObjectBaseInit& obj, bool immediate, bool ignoreCharacterSelection, bool keepsWhatItHas) {
    if (const auto snapper = obj.GetProperty<ICustomSnapper>()) {
        snapper->TryUnsnap(immediate);
    }
    if (const auto handHeld = obj.GetProperty<IHandHeld>()) {
        handHeld->TryUnsnap(immediate, true, ignoreCharacterSelection);
    }
    if (const auto draggable = obj.GetProperty<IDraggable>(); draggable && draggable->IsDragged()) {
        if (obj.isPartOfRoomEditor()) {
            obj.EndInteractionIDraggableForRoomEditor(*draggable, true);
        } else {
            draggable->EndInteraction(true);
        }
    }
    if (const auto character = obj.GetProperty<ISnappingCharacter>(); character && !keepsWhatItHas) {
        // The list is needed only for the call and is then discarded: unlike in
        // UnsnapEverythingAndFall, no fall is started here for the worn objects.
        Objects worn;
        emptyBodyParts(*character, worn, immediate);
        character->DropFromBothHands(immediate);
    }
    if (ignoreCharacterSelection) {
        leaveDrawer(obj);
    }
    // Comes last because an object that is let go above may land on a surface at once. Left there,
    // it would count as placed in FallUnlessPlaced and would not fall.
    obj.TrySurfaceUnsnap();
}

} // namespace

// For a character this also empties the body parts and both hands; UnsnapThisFromItsPlace leaves
// those alone.
void UnsnapThisFromEverything(InteractableObjectBaseInit& obj, bool immediate, bool ignoreCharacterSelection) {
    unsnap(obj, immediate, ignoreCharacterSelection, false);
}

void UnsnapThisFromItsPlace(InteractableObjectBaseInit& obj, bool immediate, bool ignoreCharacterSelection) {
    unsnap(obj, immediate, ignoreCharacterSelection, true);
}

void UnsnapThisFromEverythingAndFall(InteractableObjectBaseInit& obj, bool immediate, bool ignoreCharacterSelection) {
    UnsnapThisFromEverything(obj, immediate, ignoreCharacterSelection);
    fall(obj, immediate, ignoreCharacterSelection);
}

void UnsnapThisFromItsPlaceAndFall(InteractableObjectBaseInit& obj, bool immediate, bool ignoreCharacterSelection) {
    UnsnapThisFromItsPlace(obj, immediate, ignoreCharacterSelection);
    fall(obj, immediate, ignoreCharacterSelection);
}

// Call this after the unsnapping. An object that is on a surface or in a holder by then, for
// instance through its unsnap actions, stays where it is, and a destroyed one is left alone.
void FallUnlessPlaced(InteractableObjectBaseInit& obj, const FallOptions& options) {
    const auto snapper = obj.GetProperty<ICustomSnapper>();
    if (!obj.wasDestroyed() && !obj.IsSnappedToSurface() && !(snapper && snapper->IsSnapped())) {
        obj.TryFalling(options);
    }
}

// Goes one level deep: what lies on or is snapped to the collected objects stays with them. Things
// dropped from a character's hands are not added to the list.
void GetAllSnappedObjectsAndUnsnapThem(InteractableObjectBaseInit& obj, Objects& objects, bool immediate) {
    if (const auto surface = obj.GetProperty<ISurface>()) {
        for (const auto& lying : surface->snappedObjects()) {
            if (lying) {
                lying->TrySurfaceUnsnap();
                objects.push_back(lying);
            }
        }
    }
    if (const auto holder = obj.GetProperty<ICustomSnapperHolder>()) {
        emptyHolder(*holder, objects, immediate);
    }
    if (const auto character = obj.GetProperty<ISnappingCharacter>()) {
        character->TryDropItemsFromHands(immediate);
        emptyBodyParts(*character, objects, immediate);
    }
}

// Everything is detached before anything falls. The second loop checks each object again, since
// one may have been destroyed while others were being detached. With fall off, the objects are
// only detached.
void UnsnapEverythingAndFall(InteractableObjectBaseInit& obj, const UnsnapEverythingOptions& options) {
    Objects objects;
    GetAllSnappedObjectsAndUnsnapThem(obj, objects, options.immediate);
    if (options.unsnapFromNestedObjects) {
        emptyMembers(obj, objects, options.immediate);
    }
    for (const auto& object : objects) {
        if (options.fall && object && !object->wasDestroyed()) {
            fall(*object, options.immediate, options.ignoreCharacterSelection);
        }
    }
}

} // namespace dv::game::SnappingExts
