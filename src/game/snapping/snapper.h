#pragma once

#include "core/reactive/rx_ref.h"
#include "core/validation/validation.h"
#include "game/objects/action_apply_type.h"
#include "game/objects/property.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/snap_type_blockers.h"
#include "game/states/condition_records.h"

namespace dv::game {

/// Lets its object snap onto holders, also those of other snappers, which makes stacks. It saves nothing: the record
/// of the holder lists what is on it.
class Snapper final : public ISerializedInteractable, public ICustomSnapper, public ICustomValidation {
public:
    static void describe(TypeBuilder<Snapper>& type);

    Snapper() = default;
    /// For an object that is a snapper itself and forwards to this one. Holders know it as `backing`.
    Snapper(ICustomSnapper& backing, std::vector<Owned<ISnapperSnapType>> snapTypes, Transform& snapTransform,
            Handle<TriggerForwarder> maybeSpecificTriggerForwarder = {});

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    ValidationErrors Validate() const override;

    InteractableObjectBaseInit& GetInit() const override { return owner(); }
    Transform& GetSnappingTransform() const override;
    Handle<TriggerForwarder> GetMainSpecificTriggerForwarder() const override { return _specificTriggerForwarder; }
    void SetSpecificTriggerForwarder(Handle<TriggerForwarder> v) override { _specificTriggerForwarder = v; }

    const SnapperTypeTables& snapTypeTables() const override;
    void AddSnapType(ISnapperSnapType& type) override;
    void RemoveSnapType(const ISnapperSnapType& type) override;
    bool IsSnapperInteractable(Handle<SnapType> snapType) const override { return !_blockers.blocks(snapType); }
    void SetSnapperBlockedState(const std::string& key, bool blocked, Handle<SnapType> snapType) override {
        _blockers.set(key, blocked, snapType);
    }

    RxVal<Option<SnapperData>> snapData() const override { return _snapData; }
    RxVal<SnappedToSomethingCondition> snapToSomethingCondition() const override { return _snapToSomethingCondition; }
    RxVal<SnappedToCharacterCondition> snapToCharacterCondition() const { return _snapToCharacterCondition; }
    RxVal<Handle<InteractableObjectBaseInit>> maybeLastItemInASnapperOrObjectGroupChainInit() override;
    void GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) override;

    void SnapTo_FromHolderOnly(const HolderData& data, const CanSnap& proof, bool isImmediately) override;
    void ResnapTo_FromHolderOnly(const HolderData& data, const CanSnap& proof, bool isImmediately) override;
    void TryUnsnap(bool isImmediately = false) override;

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    /// For null, those of a snapper that is free.
    void setConditions(const IResolvedSnapTypePair* pair, bool isImmediately);
    void runPairActions(const IResolvedSnapTypePair& pair, bool isSnap, bool isImmediately);

    std::vector<Owned<ISnapperSnapType>> _snapTypes;
    Handle<TriggerForwarder> _specificTriggerForwarder;
    /// The object's own transform, unless another is authored.
    Handle<Transform> _snapTransform;

    Handle<ICustomSnapper> _maybeBacking;
    /// Made from `_snapTypes` on first use. Types that are added or removed later change only this.
    mutable Option<SnapperTypeTables> _tables;
    SnapTypeBlockers _blockers;
    RxRef<Option<SnapperData>> _snapData;
    RxRef<SnappedToSomethingCondition> _snapToSomethingCondition{{{}, ActionApplyType::ImmediateInitialState}};
    RxRef<SnappedToCharacterCondition> _snapToCharacterCondition{{false, ActionApplyType::ImmediateInitialState}};
    Option<RxVal<Handle<InteractableObjectBaseInit>>> _maybeLastItemInASnapperOrObjectGroupChainInit;
    /// Counts snaps and unsnaps, so that an unsnap can tell that one of its own listeners has overtaken it.
    std::uint32_t _changeCount = 0;
    bool _unsnapActionsAreDue = false;
};

/// Marks an item as one that is meant to be stacked. The stacking itself is done by a snapper and a holder.
class Stackable final : public ISerializedInteractable {
public:
    static void describe(TypeBuilder<Stackable>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

private:
    Handle<SnapType> _specificSnapType;
};

/// Throws when two of them name one snap type.
SnapperTypeTables tablesOf(std::span<const Owned<ISnapperSnapType>> snapTypes);

} // namespace dv::game
