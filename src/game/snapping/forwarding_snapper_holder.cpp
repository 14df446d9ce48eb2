/*
 * Hands each call, with its arguments unchanged, to whatever forwardedHolder returns at that
 * moment. Nothing is remembered between calls, so two calls in a row reach the same holder only as
 * long as the derived class keeps choosing it. Calls that belong together, such as adding and
 * removing a snap type or blocking and unblocking, depend on that.
 */
#include "game/snapping/forwarding_snapper_holder.h"

namespace dv::game {

// Gives the object of the answering holder, which is also where refusesAsCircle starts its climb.
// A circle is therefore judged from that object.
InteractableObjectBaseInit& ForwardingSnapperHolder::GetInit() const {
    return forwardedHolder().GetInit();
}

Option<ObjectInFront> ForwardingSnapperHolder::objectInFront() const {
    return forwardedHolder().objectInFront();
}

SizeRestriction* ForwardingSnapperHolder::sizeRestriction() {
    return forwardedHolder().sizeRestriction();
}

ObjectGroup* ForwardingSnapperHolder::asObjectGroup() {
    return forwardedHolder().asObjectGroup();
}

// Depth and z are passed on as they came, so standing in front of a holder adds no level to the
// recursion and no step in z.
float ForwardingSnapperHolder::SortItself(int recursionDepth, float zSoFar) {
    return forwardedHolder().SortItself(recursionDepth, zSoFar);
}

void ForwardingSnapperHolder::RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit,
                                                                 int recursionDepth) {
    forwardedHolder().RunActionOnSnappedObjectsRecursive(actionOnVisit, recursionDepth);
}

// The same dictionary is filled by the answering holder; this object makes no entry for itself.
void ForwardingSnapperHolder::GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) {
    forwardedHolder().GetAllRelatedObjects(recursionDepth, dictToPopulate);
}

std::vector<Handle<InteractableObjectHolder>> ForwardingSnapperHolder::getObjectsInGroupForEditorValidation() const {
    return forwardedHolder().getObjectsInGroupForEditorValidation();
}

Transform& ForwardingSnapperHolder::GetSnapParent(const InteractableObjectBaseInit* maybeSnapperInit) const {
    return forwardedHolder().GetSnapParent(maybeSnapperInit);
}

Handle<TriggerForwarder> ForwardingSnapperHolder::specificTriggerForwarder() const {
    return forwardedHolder().specificTriggerForwarder();
}

Option<std::uint32_t> ForwardingSnapperHolder::simultaneouslySnappedLimit() const {
    return forwardedHolder().simultaneouslySnappedLimit();
}

bool ForwardingSnapperHolder::excludeFromBagValidation() const {
    return forwardedHolder().excludeFromBagValidation();
}

bool ForwardingSnapperHolder::allowStackingOnChildren() const {
    return forwardedHolder().allowStackingOnChildren();
}

// Ends up in the answering holder, from which objectInFront then reads it back.
void ForwardingSnapperHolder::SetObjectInFront(Handle<Transform> newObjInFront) {
    forwardedHolder().SetObjectInFront(std::move(newObjInFront));
}

// The reference points into the answering holder, so it must not be used after that holder is
// gone. The two RuntimeCached getters of the base class read through this function and need no
// forwarding of their own.
const HolderTypeTables& ForwardingSnapperHolder::snapTypeTables() const {
    return forwardedHolder().snapTypeTables();
}

// The descriptor is registered with the holder that answers now. The caller must keep it alive
// until RemoveSnapType has reached that same holder.
void ForwardingSnapperHolder::AddSnapType(IHolderSnapType& type) {
    forwardedHolder().AddSnapType(type);
}

void ForwardingSnapperHolder::RemoveSnapType(const IHolderSnapType& type) {
    forwardedHolder().RemoveSnapType(type);
}

// A span owns nothing: it is a view of a list kept elsewhere, so use it at once instead of storing
// it.
std::span<const Handle<SnapType>> ForwardingSnapperHolder::snapTypesBlacklist() const {
    return forwardedHolder().snapTypesBlacklist();
}

bool ForwardingSnapperHolder::IsBlockedBySnapType(Handle<SnapType> snapTypeToCheck) const {
    return forwardedHolder().IsBlockedBySnapType(snapTypeToCheck);
}

// A block set under some objectId stays with the holder that received it. Lifting it has to happen
// while that holder still answers.
void ForwardingSnapperHolder::SetInteractionsBlockState(const std::string& objectId, bool blocked,
                                                        Handle<SnapType> snapType) {
    forwardedHolder().SetInteractionsBlockState(objectId, blocked, snapType);
}

// This is the tag of the answering holder, so blocks made through this object and blocks made by
// that holder directly share one key.
std::string ForwardingSnapperHolder::GetBlockingTag() const {
    return forwardedHolder().GetBlockingTag();
}

void ForwardingSnapperHolder::TryChangeChildrenInteractionState(InteractableObjectBaseInit& snappedItem,
                                                                bool applyRestrictions,
                                                                const std::string& blockingTag) {
    forwardedHolder().TryChangeChildrenInteractionState(snappedItem, applyRestrictions, blockingTag);
}

// The holder is chosen when this is called, not when a value arrives. Whoever subscribes goes on
// following that holder even if forwardedHolder later returns another.
RxVal<SnappedList> ForwardingSnapperHolder::currentlySnapped() const {
    return forwardedHolder().currentlySnapped();
}

// As with currentlySnapped, the stream belongs to the holder that answers at the time of the call.
Observable<SnappedState> ForwardingSnapperHolder::onSnap() const {
    return forwardedHolder().onSnap();
}

Observable<SnappedState> ForwardingSnapperHolder::onUnSnap() const {
    return forwardedHolder().onUnSnap();
}

// The cache is handed on by reference, so a caller that tests many pairs in a row keeps using one
// cache across the forwarding.
CanSnapSomethingOnItResult ForwardingSnapperHolder::CanSnapSomethingOnIt(
    InteractableObjectBaseInit& snapperObject, const IResolvedSnapTypePair& resolvedPair,
    ISizeRestrictionFitsCache& sizeRestrictionFitsCache, bool checkRelatives) {
    return forwardedHolder().CanSnapSomethingOnIt(snapperObject, resolvedPair, sizeRestrictionFitsCache,
                                                  checkRelatives);
}

// The argument keep has to be named here. Left out, it would fall back to its default, with scale
// and rotation both false, and the caller's wish would be lost without any error.
void ForwardingSnapperHolder::SnapSomethingOnIt(const HolderData& holderData, ActionApplyType applyType,
                                                const CanSnap& proof, KeepLocal keep) {
    forwardedHolder().SnapSomethingOnIt(holderData, applyType, proof, keep);
}

void ForwardingSnapperHolder::ChangeSnappedObjectsSnapPoints(const HolderData& holderData, ActionApplyType applyType,
                                                             const CanSnap& proof, KeepLocal keep) {
    forwardedHolder().ChangeSnappedObjectsSnapPoints(holderData, applyType, proof, keep);
}

// Has to reach the holder that took the snapper, so a derived class should not switch its choice
// while something is still snapped.
void ForwardingSnapperHolder::UnSnap_FromSnapperOnly(ICustomSnapper& snapper) {
    forwardedHolder().UnSnap_FromSnapperOnly(snapper);
}

} // namespace dv::game
