// A holder's configuration, its decision on what may snap, and its place in the draw order.

#include "game/snapping/snapper_holder.h"

#include "core/collections/pooled.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "game/dragging/hand_held_interface.h"
#include "game/motion/fit_animations.h"
#include "game/motion/fit_with_cutouts_animation.h"
#include "game/motion/move_animations.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/object_group.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/snap_hooks.h"
#include "game/snapping/stacking_rules.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/transforms/placement.h"

namespace dv::game {
namespace {

// The ice cube's visual enters the sort in `SortItself` with this depth and no width or height.
constexpr float ICE_CUBE_DEPTH = 0.01f;

/// From the object's pivot to the point of it that comes to rest on the holder's, before any mirroring.
Vector2 restingPoint(SnapOffset snapOffset, const SortingData& footprint) {
    switch (snapOffset) {
    case SnapOffset::TransformCenter:
        return {};
    case SnapOffset::BottomOffset:
        return footprint.localBottomAreaCenterOffset2D();
    case SnapOffset::CenterOffset:
        return footprint.localCollisionCenterOffset2D();
    }
    // Each case above returns, so this is reached only by a value outside the three.
    throw UnmatchedCase(snapOffset);
}

// Appends without clearing, so that one list can gather the cutouts of several snapped objects.
// The additional colliders count whatever the snap type is; the object's own footprint is added
// only when its default snap type is a cutout type.
void collectCutouts(const HolderData& data, std::vector<Cutout>& results) {
    const InteractableObjectBaseInit& object = *data.snapperObject;
    for (const Handle<Collider>& collider : object.backing().additionalCutoutColliders()) {
        results.emplace_back(collider);
    }
    if (const auto type = data.resolvedPair.maybeDefaultSnapType(); type && type->isCutoutType()) {
        const SortingData& footprint = object.currentSortingData();
        results.emplace_back(CutoutEntry{object.getTransform(), object.position2D(), footprint.collisionSize2D(),
                                         footprint.localCollisionCenterOffset2D()});
    }
}

} // namespace

void SnapperHolder::describe(TypeBuilder<SnapperHolder>& type) {
    type.base<SnapperHolderBase>();
    type.field("_snapParent", &SnapperHolder::_snapParent);
    type.field("_excludeFromBagValidation", &SnapperHolder::_excludeFromBagValidation);
    type.field("_onSnapActions", &SnapperHolder::_onSnapActions);
    type.field("_onUnsnapActions", &SnapperHolder::_onUnsnapActions);
    type.field("_sortingType", &SnapperHolder::_sortingType);
    type.field("_snapAnimation", &SnapperHolder::_snapAnimation).notNull();
    type.field("_simultaneouslySnapped", &SnapperHolder::_simultaneouslySnapped);
    type.field("_overrideKeepLocalScale", &SnapperHolder::_overrideKeepLocalScale);
    type.field("_overrideKeepLocalRotation", &SnapperHolder::_overrideKeepLocalRotation);
    type.field("_onSnapperLimitReachedAction", &SnapperHolder::_onSnapperLimitReachedAction);
    type.field("_specificTriggerForwarder", &SnapperHolder::_specificTriggerForwarder);
    type.field("_objectInFront", &SnapperHolder::_objectInFront);
    type.field("_frontObjectDepth", &SnapperHolder::_frontObjectDepth);
    type.field("_sizeRestriction", &SnapperHolder::_sizeRestriction);
}

// Starts with a plain move, so that a holder whose data names no other animation still has one for
// `animationFor` to fall back on.
SnapperHolder::SnapperHolder() : _snapAnimation(makeOwned<MoveAnimation>()) {}

void SnapperHolder::Initialize(InteractableObjectBaseInit& init) {
    SnapperHolderBase::Initialize(init);
    _onSnapActions.Initialize(init);
    _onUnsnapActions.Initialize(init);
    keepArrivalsOffWhatIsSnapped();
}

// Lets a fit animation that works with cutouts see what the holder carries, so that an arrival is
// fitted around it. Other animations, and those that do not ask for snapped objects to be
// included, are left as they are. Only the holder's own animation is hooked up, not one that a
// snap type pair brings through `animationFor`.
void SnapperHolder::keepArrivalsOffWhatIsSnapped() {
    const auto fit = snapAnimation().as<MoveToFitColliderWithCutoutsAnimation>();
    if (!fit || !fit->autoIncludeAlreadySnappedObjects()) {
        return;
    }
    // Captures a handle rather than `this`, since the animation may ask after the holder is gone;
    // it then goes over an empty list and adds nothing. The snapped list is read at each call, so
    // objects that come or leave later are taken into account.
    fit->getCutoutsList = [self = Handle(this)](const Droppable&, std::vector<Cutout>& results) {
        for (const SnappedState& state : self ? self->currentlySnapped().value() : SnappedList()) {
            // A state can outlast its object, and `collectCutouts` dereferences the object without
            // a check of its own.
            if (state.isAlive()) {
                collectCutouts(state.holderData, results);
            }
        }
    };
}

void SnapperHolder::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    // Comes before the base call, so that the arguments are already there for whatever the base
    // does in its own step.
    _commonArgsPromise.TryComplete(commonArgs);
    SnapperHolderBase::PostLoadInit(commonArgs);
    const auto inFront = hasOwner() ? objectInFront() : None;
    // The object in front joins the group through this call rather than through a snap. A
    // transform that resolves to no object is passed over.
    if (const auto front = inFront ? inFront->GetObject(commonArgs.resolver) : nullptr) {
        ObjectGroup::AssignObjectToThisGroup(*front, *this);
    }
}

std::string SnapperHolder::debugName() const {
    return format("SnapperHolder({})", maybeOwner());
}

Transform& SnapperHolder::snapParent() const {
    return _snapParent ? *_snapParent : owner().transform();
}

// A null object, one without an `ICustomSnapper`, or two sides whose types do not interact all end
// at the holder's own parent, so there is a reference to return in every case. Only a pair that
// names its own parent changes the answer.
Transform& SnapperHolder::GetSnapParent(const InteractableObjectBaseInit* maybeSnapperInit) const {
    const auto snapper = maybeSnapperInit ? maybeSnapperInit->GetProperty<ICustomSnapper>() : nullptr;
    const auto pair = snapper ? SnapTypes::TryInteractSnapTypes(*this, *snapper) : None;
    const auto custom = pair ? pair->customHolderSnapParent() : nullptr;
    return custom ? *custom : snapParent();
}

// Goes by the type of the holder's own animation; a custom one from a snap type pair does not
// count here.
bool SnapperHolder::fitToCollider() const {
    return static_cast<bool>(snapAnimation().as<MoveToFitColliderAnimation>());
}

Vector2 SnapperHolder::GetSnapOffset(const HolderData& holderData) {
    return GetSnapOffset(holderData, holderData.sortingData());
}

// Leaves the sorting data to the caller, so that `predict` can pass the target's where the shorter
// form takes the holder data's own.
Vector2 SnapperHolder::GetSnapOffset(const HolderData& holderData, const SortingData& sortingData) {
    return GetSnapOffset(holderData.resolvedPair.snapOffset(), sortingData, *holderData.resolvedSnapParent,
                         holderData.snapperInitTransform(), *holderData.snapperSnappingPositionProviderTransform);
}

Vector2 SnapperHolder::GetSnapOffset(SnapOffset snapOffset, const SortingData& sortingData, const Transform& snapParent,
                                     const MovableAbstraction& snapperTransform, const Transform& snappingPoint) {
    // Both points are brought into the parent's space before the subtraction, so the parent's
    // position cancels out while its rotation and scale are accounted for. When the snapping point
    // is the pivot itself, this is zero and only the footprint counts.
    const Vector3 fromPointToPivot = snapParent.inverseTransformPoint(snapperTransform.position3D()) -
                                     snapParent.inverseTransformPoint(snappingPoint.position());
    // The offset lies in the snap parent's space, where the object faces the way that it shows in the location,
    // mirrored again where the parent shows mirrored. Its own scale says that only once it hangs under the parent:
    // asked before, as the holder asks whether it can take it, a thing let go into a turned-round holder was found to
    // rest on the holder's point by its foot's mirror image.
    const Vector2 facing = XY(snapperTransform.GetWorldScaleForXFlipping() * GetWorldScaleForXFlipping(snapParent));
    // With the snapping point on the pivot, a resting point of (0.5, -1) and a facing of (1, 1),
    // the result is (-0.5, 1): the pivot goes up by one so that the resting point meets the
    // holder's. A facing of (-1, 1) makes it (0.5, 1). If object and parent are both mirrored, the
    // two signs multiply to 1 and cancel.
    return Vector2(fromPointToPivot) - restingPoint(snapOffset, sortingData) * facing;
}

// Uses the target's sorting data for both the offset and the animation's answer.
// `CanSnapSomethingOnIt` turns a failure into a refusal, while `restingPosition` looks only at
// whether a position came back.
GetFinalPositionResult SnapperHolder::predict(const HolderData& holderData, const IAnimation& animation) {
    const TargetData target = holderData.targetData();
    return animation.GetFinalPosition(SnapParentPlace::Of(*holderData.resolvedSnapParent),
                                      Vector3(GetSnapOffset(holderData, target.sortingData), 0),
                                      holderData.snapperInitTransform(), target);
}

Vector3 SnapperHolder::restingPosition(const HolderData& holderData, const IAnimation& animation) {
    // The lambda runs only if the animation gave no position, so the offset is not worked out a
    // second time without need.
    return predict(holderData, animation).position().GetOrInvoke([&] {
        return SnapParentPlace::Of(*holderData.resolvedSnapParent).at(Vector3(GetSnapOffset(holderData), 0));
    });
}

// The offset lies in the snap parent's space, and the object's sorting offset in its own: taking either as it stands
// from a place in the location sorted what hangs in a turned-round holder by a ground point across the holder's point
// from its own, and by its foot's mirror image.
Vector2 SnapperHolder::sortingGround(const HolderData& holderData, Vector2 offset, Vector3 finalPosition) {
    const SnapParentPlace parent = SnapParentPlace::Of(*holderData.resolvedSnapParent);
    // Subtracting the parent's position leaves a displacement that is turned and scaled by the
    // parent but free of where it stands. For a parent at (5, 0) that is mirrored in x, an offset
    // of (1, 0) lands on (4, 0) and gives (-1, 0).
    const Vector2 offsetInTheLocation = XY(parent.at(Vector3(offset, 0)) - parent.position);
    const MovableAbstraction& object = holderData.snapperInitTransform();
    // Continuing that example, a final position of (4, 0) minus (-1, 0) gives back (5, 0), the
    // holder's point. The object's own sorting offset is then added, mirrored as the object itself
    // is.
    return XY(finalPosition) - offsetInTheLocation +
           holderData.snapperObject->localOffsetForSorting() * XY(object.GetWorldScaleForXFlipping());
}

// A pair's own animation wins over the holder's. `CanSnapSomethingOnIt` checks the result for null
// before it predicts with it.
Handle<IAnimation> SnapperHolder::animationFor(const IResolvedSnapTypePair& pair) const {
    const Handle<IAnimation> custom = pair.customSnapAnimation();
    return custom ? custom : snapAnimation();
}

// A chain of refusals in which the first that applies gives the answer, so the order decides which
// reason the caller sees. Only the two results that allow a snap carry a `CanSnap`, with the
// animation and position found on the way; `SnapSomethingOnIt` and
// `ChangeSnappedObjectsSnapPoints` take it as an argument.
CanSnapSomethingOnItResult SnapperHolder::CanSnapSomethingOnIt(InteractableObjectBaseInit& snapperObject,
                                                               const IResolvedSnapTypePair& resolvedPair,
                                                               ISizeRestrictionFitsCache& sizeRestrictionFitsCache,
                                                               bool checkRelatives) {
    const auto snapper = snapperObject.GetProperty<ICustomSnapper>();
    if (!snapper) {
        return CanSnapCase::WillFailToSnap;
    }
    if (const auto type = resolvedPair.maybeDefaultSnapType(); type && IsBlockedBySnapType(type)) {
        return CanSnapCase::StackingDisabled;
    }
    // What the holder carries would go along with it, so a holder that rides away refuses an
    // object that cannot leave the location.
    if (RidesAway(*this) && !CanLeaveTheLocation(snapperObject)) {
        return CanSnapCase::WillFailToSnap;
    }
    const auto handHeld = owner().GetProperty<IHandHeld>();
    // Refuses the character that has this very object in its hand; otherwise the bearer would be
    // snapped to what it bears.
    if (const auto hand = handHeld ? handHeld->IsHandHeldSnapped() : None;
        hand && hand->character && &hand->init() == &snapperObject) {
        return CanSnapCase::HandheldAlreadySnapped;
    }
    const Handle<IAnimation> animation = animationFor(resolvedPair);
    if (!animation) {
        return CanSnapCase::WillFailToSnap;
    }
    // The end position is found before sizes and limits are checked, because both the shelf check
    // and the `CanSnap` below need it.
    const GetFinalPositionResult place =
        predict(HolderData::CreateAndSetState(*this, *snapper, snapperObject, resolvedPair, false), *animation);
    if (place.isFailure()) {
        return CanSnapCase::WillFailToSnap;
    }
    const IHolderSnapType& holderType = resolvedPair.iHolderType();
    if (!CheckIfSnapTypeCanBeSnappedBasedOnDifferentSnapTypeAction(holderType)) {
        return CanSnapCase::LimitReachedAndCantSnap;
    }
    if (checkRelatives) {
        // The root is compared on its own, besides the set of objects related to it. Taking an
        // object that is already in the group could close a circle, with the holder hanging from
        // what it holds.
        IObjectGroup& root = FindRootIObjectGroup();
        if (&root.GetInit() == &snapperObject ||
            sizeRestrictionFitsCache.GetSnapperHolderRelatedObjects(root)->contains(snapperObject)) {
            return CanSnapCase::AlreadySnappedToRelatives;
        }
    }
    if (!fitsBySize(snapperObject, resolvedPair, sizeRestrictionFitsCache)) {
        return CanSnapCase::SizeRestriction;
    }
    // A stack in a niche or on a shelf takes only what stays below the shelf over it: what poked through would be
    // drawn behind what stands up there, hidden and out of reach.
    if (place.position() && IsStackingType(resolvedPair.maybeDefaultSnapType()) &&
        !FitsBelowTheSurfaceAbove(owner(), snapperObject, *place.position())) {
        return CanSnapCase::SizeRestriction;
    }
    const CanSnap proof{animation, place.position()};
    const auto typeLimit = holderType.customSimultaneouslySnappedLimit();
    // A character that sits here already asks in order to move to another point, which takes no more room.
    const bool sitsHere = resolvedPair.asCharacter() && currentlySnapped().value().find(snapperObject);
    // A type with its own limit is counted alone against that limit; without one, null makes
    // everything count against `_simultaneouslySnapped`. Say that five objects are snapped, one of
    // them of this type: a type limit of 2 leaves room, as 1 < 2, but with no type limit and the
    // default of 1 the holder is full, as 5 is not below 1.
    if (sitsHere || countSnappedObjectsOfSnapType(typeLimit ? &holderType : nullptr) <
                        typeLimit.GetOrElse(_simultaneouslySnapped)) {
        return {CanSnapCase::Ok, proof};
    }
    if (_onSnapperLimitReachedAction == OnSnapperLimitReachedAction::PreventSnapping) {
        return CanSnapCase::LimitReachedAndCantSnap;
    }
    // The other two actions still accept the object. The separate case tells the caller that the
    // holder was full.
    return {CanSnapCase::LimitReachedButCanSnap, proof};
}

void SnapperHolder::GetSnappedObjectsOfSnapType(const IHolderSnapType* holderType,
                                                std::vector<Handle<ICustomSnapper>>& listToPopulate) const {
    for (const SnappedState& state : currentlySnapped().value()) {
        // Dead states are skipped, so an object destroyed while snapped takes up no room in the
        // count. The wanted type is the one asked whether it counts the snapped type, not the
        // other way round.
        if (state.isAlive() && (!holderType || holderType->counts(state.holderData.resolvedPair.iHolderType()))) {
            listToPopulate.push_back(state.holderData.snapper);
        }
    }
}

std::size_t SnapperHolder::countSnappedObjectsOfSnapType(const IHolderSnapType* holderType) const {
    Pooled<std::vector<Handle<ICustomSnapper>>> snapped;
    GetSnappedObjectsOfSnapType(holderType, *snapped);
    return snapped->size();
}

// Passes if the holder does not prevent mixing, if it already holds something that this type
// counts, or if it is empty. With two objects of type A under `PreventSnapping`, another A passes
// (2 > 0), while a type that does not count A is refused: 0 of its own, 2 in all.
bool SnapperHolder::CheckIfSnapTypeCanBeSnappedBasedOnDifferentSnapTypeAction(const IHolderSnapType& holderType) const {
    return onSnappingDifferentSnapTypeAction() != Some(OnSnappingDifferentSnapTypeAction::PreventSnapping) ||
           countSnappedObjectsOfSnapType(&holderType) > 0 || countSnappedObjectsOfSnapType(nullptr) == 0;
}

bool SnapperHolder::fitsBySize(InteractableObjectBaseInit& snapperObject, const IResolvedSnapTypePair& pair,
                               const ISizeRestrictionFitsCache& cache) {
    // The pair's restriction replaces the holder's rather than adding to it. With neither, any
    // size fits.
    SizeRestriction* restriction = pair.customSizeRestriction() ? pair.customSizeRestriction() : sizeRestriction();
    if (!restriction) {
        return true;
    }
    // The trigger is looked up only for a restriction that goes by collider bounds. If there is
    // none, `Fits` gets a null collider.
    const auto forwarder = restriction->useColliderBounds() ? triggerForwarderFor(pair.iHolderType()) : nullptr;
    return restriction->Fits(snapperObject, &pair.iSnapperType(), &owner(), cache,
                             forwarder ? forwarder->cachedCollider().get() : nullptr);
}

// Goes from the most specific to the least: the snap type's forwarder, the holder's, then the
// first of the owner's that has the `SnapperHolder` role. The handle is empty if none is found,
// which callers must check.
Handle<TriggerForwarder> SnapperHolder::triggerForwarderFor(const IHolderSnapType& holderType) const {
    if (holderType.specificTriggerForwarder()) {
        return holderType.specificTriggerForwarder();
    }
    if (_specificTriggerForwarder) {
        return _specificTriggerForwarder;
    }
    for (const auto& [forwarder, roles] : owner().triggerForwarders()) {
        if (hasRole(roles, TriggerForwarderType::SnapperHolder)) {
            return forwarder;
        }
    }
    return {};
}

// The depth runs through in sequence: the owner is sorted first, and what it carries starts from
// the z that this returns. Snapped objects, additional ones and the ice cube share one list, so
// they are ordered against each other by the same `_sortingType`.
float SnapperHolder::SortItself(int recursionDepth, float zSoFar) {
    const float z = sortOwnObject(recursionDepth, zSoFar);
    Pooled<std::vector<ISortable*>> sortables;
    for (const SnappedState& state : currentlySnapped().value()) {
        sortables->push_back(state.holderData.snapperObject.get());
    }
    // Objects that are gone are erased as well as reported, so each entry is logged once instead
    // of at every sort, and the loop below meets only live ones.
    std::erase_if(_objectsToSortAdditionally, [](const Handle<InteractableObjectBaseInit>& object) {
        if (!object) {
            const InteractableObjectBaseInit* remains = object.remains();
            Log::Error(format("Init `{}` in `objectsToSortAdditionally` has null transform. It won't be sorted.",
                              remains ? remains->name() : "null"));
        }
        return !object;
    });
    for (const auto& object : _objectsToSortAdditionally) {
        sortables->push_back(object.get());
    }
    // Declared outside the `if` because `sortables` keeps a raw pointer to it, which must stay
    // valid until `SortObjectsV2` returns.
    Option<SortableThing> iceCube;
    const auto freezable = owner().GetProperty<IFreezesWithSnapped>();
    if (const auto visual = freezable ? freezable->maybeSpawnedIceCubeVisual() : nullptr) {
        sortables->push_back(&iceCube.emplace(visual, SortingData({0, 0, ICE_CUBE_DEPTH}, {})));
    }
    // Kept in a local, as `front.begin()` refers into it during the sort.
    const Option<ObjectInFront> front = objectInFront();
    return SortingHelpers::SortObjectsV2(*sortables, z, _sortingType, front.begin(), recursionDepth,
                                         owner().maybeObjectResolver().get());
}

// The object in front need not be snapped here, so the base may not reach it. It is visited
// afterwards with all that it carries, at the depth given, while the base gets one level more.
void SnapperHolder::RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) {
    SnapperHolderBase::RunActionOnSnappedObjectsRecursive(actionOnVisit, recursionDepth + 1);
    const auto inFront = hasOwner() ? objectInFront() : None;
    if (const auto front = inFront ? inFront->GetObject(owner().maybeObjectResolver()) : nullptr) {
        RunActionOnThisAndAllSnappedObjectsRecursive(*front, actionOnVisit, recursionDepth);
    }
}

std::vector<Handle<InteractableObjectHolder>> SnapperHolder::getObjectsInGroupForEditorValidation() const {
    const auto inFront = objectInFront();
    if (const auto front = inFront ? inFront->holder() : nullptr) {
        return {front};
    }
    return {};
}

// The transform alone decides whether there is an object in front; without it the stored depth is
// ignored.
Option<ObjectInFront> SnapperHolder::objectInFront() const {
    return _objectInFront ? Some(ObjectInFront(_objectInFront, _frontObjectDepth)) : None;
}

// None resets the depth too, so an old value does not linger for a later `SetObjectInFront`, which
// changes only the transform. Unlike that method, this one asks for no sort.
void SnapperHolder::setObjectInFront(const Option<ObjectInFront>& objectInFront) {
    _objectInFront = objectInFront ? objectInFront->transform() : nullptr;
    _frontObjectDepth = objectInFront ? objectInFront->objectDepth() : 0;
}

void SnapperHolder::SetObjectInFront(Handle<Transform> newObjInFront) {
    _objectInFront = newObjInFront;
    owner().initParameters().sortObjectsInScene();
}

void SnapperHolder::AddObjectToSortAdditionally(InteractableObjectBaseInit& init) {
    // Sorted with itself or with what it carries, the object would be sorted within itself without end.
    if (refusesAsCircle(init)) {
        return;
    }
    _objectsToSortAdditionally.emplace_back(init);
    owner().initParameters().sortObjectsInScene();
}

// Takes out the first matching entry only. An object that is not listed changes nothing, though a
// sort is still asked for.
void SnapperHolder::RemoveObjectToSortAdditionally(const InteractableObjectBaseInit& init) {
    const auto found =
        std::ranges::find_if(_objectsToSortAdditionally, [&](const auto& object) { return object == &init; });
    if (found != _objectsToSortAdditionally.end()) {
        _objectsToSortAdditionally.erase(found);
    }
    owner().initParameters().sortObjectsInScene();
}

} // namespace dv::game
