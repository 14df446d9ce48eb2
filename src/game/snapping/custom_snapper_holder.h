#pragma once

#include "game/objects/action_apply_type.h"
#include "game/snapping/can_snap_result.h"
#include "game/snapping/holder_data.h"
#include "game/snapping/object_group_interface.h"

namespace dv::game {

/// What a re-parented object keeps of its local placement. What it does not keep stays as it is in the world.
struct KeepLocal {
    bool scale = false;
    bool rotation = false;
};

/// Anything that other objects snap onto. Implement it by deriving from `SnapperHolderBase`, or use a `SnapperHolder`.
/// Most callers want the operations of snapping.h.
class ICustomSnapperHolder : public IObjectGroup {
public:
    // Configuration

    /// The parent that this object would get; for null, the general one.
    virtual Transform& GetSnapParent(const InteractableObjectBaseInit* maybeSnapperInit = nullptr) const = 0;
    /// The only collider through which it takes objects; empty for any.
    virtual Handle<TriggerForwarder> specificTriggerForwarder() const { return {}; }
    virtual Option<std::uint32_t> simultaneouslySnappedLimit() const { return None; }
    virtual bool excludeFromBagValidation() const { return false; }
    /// Its owner enters what it holds, and nothing is snapped onto it the usual way: what leaves it cannot be snapped
    /// back, so what it holds must not be taken off only to be put on again.
    virtual bool placesWhatItHolds() const { return false; }
    virtual bool allowStackingOnChildren() const = 0;
    /// An empty handle clears it.
    virtual void SetObjectInFront(Handle<Transform> newObjInFront) {}

    // Snap types

    virtual const HolderTypeTables& snapTypeTables() const = 0;
    const DefaultTypeTable<DefaultHolderType>& GetSnapperHolderDefaultSnapTypes_RuntimeCached() const {
        return snapTypeTables().defaultTypes;
    }
    const CharacterTypeTable<CharacterHolderType>& GetCharacterSnapperHolderTypes_RuntimeCached() const {
        return snapTypeTables().characterTypes;
    }
    /// The caller keeps the descriptor alive until it removes it. It hides an earlier one of the same snap type.
    virtual void AddSnapType(IHolderSnapType& type) = 0;
    virtual void RemoveSnapType(const IHolderSnapType& type) = 0;
    /// A dragged object that has one of these among its types is never taken.
    virtual std::span<const Handle<SnapType>> snapTypesBlacklist() const = 0;

    // Blocking

    virtual bool IsBlockedBySnapType(Handle<SnapType> snapTypeToCheck) const = 0;
    virtual void SetInteractionsBlockState(const std::string& objectId, bool blocked, Handle<SnapType> snapType) = 0;
    /// The key with which it blocks the holders of what it holds.
    virtual std::string GetBlockingTag() const = 0;
    /// Applies its rules about stacking to the item and all that is on it, or lifts them.
    virtual void TryChangeChildrenInteractionState(InteractableObjectBaseInit& snappedItem, bool applyRestrictions,
                                                   const std::string& blockingTag) = 0;

    // What it holds

    virtual RxVal<SnappedList> currentlySnapped() const = 0;
    /// Also fires when an object has moved to another of its points.
    virtual Observable<SnappedState> onSnap() const = 0;
    virtual Observable<SnappedState> onUnSnap() const = 0;
    /// These three leave out what has been destroyed.
    std::vector<Handle<ICustomSnapper>> TryGetSnappedObjects() const;
    std::vector<Handle<InteractableObjectBaseInit>> TryGetSnappedInits() const;
    /// Every default descriptor of every object that it holds.
    std::vector<Handle<DefaultSnapperType>> GetSnapped() const;
    /// The first character that it holds; an empty handle while there is none.
    RxVal<Handle<SpineCharacter>> GetSnappedSpineCharacterRx() const;

    // Snapping

    /// Changes nothing.
    virtual CanSnapSomethingOnItResult CanSnapSomethingOnIt(InteractableObjectBaseInit& snapperObject,
                                                            const IResolvedSnapTypePair& resolvedPair,
                                                            ISizeRestrictionFitsCache& sizeRestrictionFitsCache,
                                                            bool checkRelatives) = 0;
    /// True, after a log, when that object is this holder's own or carries it.
    bool refusesAsCircle(const InteractableObjectBaseInit& snapperObject) const;
    /// An object that is here already, or that carries this holder, is logged and refused.
    virtual void SnapSomethingOnIt(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                                   KeepLocal keep = {}) = 0;
    /// Moves an object that is here already to the points of `holderData`, if they differ.
    virtual void ChangeSnappedObjectsSnapPoints(const HolderData& holderData, ActionApplyType applyType,
                                                const CanSnap& proof, KeepLocal keep = {}) = 0;
    virtual void UnSnap_FromSnapperOnly(ICustomSnapper& snapper) = 0;
};

} // namespace dv::game
