/*
 * Lets a class act as a snapper holder by supplying one function, forwardedHolder. The snapped
 * list, the blocks and the snap types therefore live in the answering holder and not here. Helpers
 * of the base class that are not virtual, such as TryGetSnappedInits, are built on the forwarded
 * functions and so follow without being declared again.
 */
#pragma once

// A thing that stands in front of a holder it owns or chooses: the rest of the game snaps onto the thing, and every
// question is answered by that holder. A thing overrides only what it adds on the way.

#include "game/snapping/custom_snapper_holder.h"

namespace dv::game {

// Stays abstract until a derived class defines forwardedHolder. That function must be able to
// return a live holder whenever one of these overrides is called, as the result is a reference and
// is used without a test. An override that adds something still has to call the version here, or
// the answering holder, for the usual work to be done.
class ForwardingSnapperHolder : public ICustomSnapperHolder {
public:
    InteractableObjectBaseInit& GetInit() const override;
    Option<ObjectInFront> objectInFront() const override;
    SizeRestriction* sizeRestriction() override;
    ObjectGroup* asObjectGroup() override;
    float SortItself(int recursionDepth, float zSoFar) override;
    void RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) override;
    void GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) override;
    std::vector<Handle<InteractableObjectHolder>> getObjectsInGroupForEditorValidation() const override;

    // Default arguments come from the static type of the caller's expression, not from the
    // override that runs. They are kept equal to those of ICustomSnapperHolder, so a call means
    // the same through either type.
    Transform& GetSnapParent(const InteractableObjectBaseInit* maybeSnapperInit = nullptr) const override;
    Handle<TriggerForwarder> specificTriggerForwarder() const override;
    Option<std::uint32_t> simultaneouslySnappedLimit() const override;
    bool excludeFromBagValidation() const override;
    bool allowStackingOnChildren() const override;
    void SetObjectInFront(Handle<Transform> newObjInFront) override;
    const HolderTypeTables& snapTypeTables() const override;
    void AddSnapType(IHolderSnapType& type) override;
    void RemoveSnapType(const IHolderSnapType& type) override;
    std::span<const Handle<SnapType>> snapTypesBlacklist() const override;
    bool IsBlockedBySnapType(Handle<SnapType> snapTypeToCheck) const override;
    void SetInteractionsBlockState(const std::string& objectId, bool blocked, Handle<SnapType> snapType) override;
    std::string GetBlockingTag() const override;
    void TryChangeChildrenInteractionState(InteractableObjectBaseInit& snappedItem, bool applyRestrictions,
                                           const std::string& blockingTag) override;
    RxVal<SnappedList> currentlySnapped() const override;
    Observable<SnappedState> onSnap() const override;
    Observable<SnappedState> onUnSnap() const override;
    CanSnapSomethingOnItResult CanSnapSomethingOnIt(InteractableObjectBaseInit& snapperObject,
                                                    const IResolvedSnapTypePair& resolvedPair,
                                                    ISizeRestrictionFitsCache& sizeRestrictionFitsCache,
                                                    bool checkRelatives) override;
    // The empty default of keep means that neither local scale nor local rotation is kept, just as
    // in the base class.
    void SnapSomethingOnIt(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                           KeepLocal keep = {}) override;
    void ChangeSnappedObjectsSnapPoints(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                                        KeepLocal keep = {}) override;
    void UnSnap_FromSnapperOnly(ICustomSnapper& snapper) override;

    /// The holder that answers for it now.
    ICustomSnapperHolder& answeringHolder() const { return forwardedHolder(); }

protected:
    /// The holder that answers now.
    virtual ICustomSnapperHolder& forwardedHolder() const = 0;
};

} // namespace dv::game
