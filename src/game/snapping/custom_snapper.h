#pragma once

#include "core/reactive/rx_val.h"
#include "game/snapping/snap_types.h"

namespace dv::game {

class HolderData;
struct CanSnap;
struct SnappedToSomethingCondition;

/// What a snapper is snapped to.
struct SnapperData {
    Handle<ICustomSnapperHolder> snappedTo;
    Handle<InteractableObjectBaseInit> snapperObject;
    IResolvedSnapTypePair pair;

    /// The object of the holder; empty when that was destroyed.
    Handle<InteractableObjectBaseInit> holderObject() const;
    std::string ToString() const;
};

/// What lets an object snap onto holders. It never snaps by itself: a holder decides, and tells it. Unsnapping starts
/// here, though. Most callers want the operations of snapping.h.
class ICustomSnapper {
public:
    virtual ~ICustomSnapper() = default;

    virtual InteractableObjectBaseInit& GetInit() const = 0;
    /// The point of the object that goes onto the holder's.
    virtual Transform& GetSnappingTransform() const = 0;
    /// The point by which it sits or lies where a holder takes it, such as the hips. Most objects go onto the holder by
    /// that same point.
    virtual Transform& GetSittingTransform() const { return GetSnappingTransform(); }
    /// The only collider through which it snaps; empty for any.
    virtual Handle<TriggerForwarder> GetMainSpecificTriggerForwarder() const = 0;
    virtual void SetSpecificTriggerForwarder(Handle<TriggerForwarder> forwarder) = 0;

    // Snap types

    virtual const SnapperTypeTables& snapTypeTables() const = 0;
    const DefaultTypeTable<DefaultSnapperType>& GetDefaultSnapTypes_RuntimeCached() const {
        return snapTypeTables().defaultTypes;
    }
    const CharacterTypeTable<CharacterSnapperType>& GetCharacterSnapTypes_RuntimeCached() const {
        return snapTypeTables().characterTypes;
    }
    /// The caller keeps the descriptor alive until it removes it.
    virtual void AddSnapType(ISnapperSnapType& type) = 0;
    /// Removes every descriptor of that one's snap type.
    virtual void RemoveSnapType(const ISnapperSnapType& type) = 0;
    /// False while any key blocks that type.
    virtual bool IsSnapperInteractable(Handle<SnapType> snapTypeToInteractWith) const = 0;
    virtual void SetSnapperBlockedState(const std::string& key, bool blocked, Handle<SnapType> snapTypeToBlock) = 0;

    // What it is snapped to

    virtual RxVal<Option<SnapperData>> snapData() const = 0;
    Option<SnapperData> IsSnapped() const { return snapData().value(); }
    virtual RxVal<SnappedToSomethingCondition> snapToSomethingCondition() const = 0;
    /// The character that it is snapped to; an empty handle while there is none.
    RxVal<Handle<SpineCharacter>> GetSnappedToSpineCharacterRx() const;
    /// The last movable object of the chain that it rests on; its own object when there is none.
    virtual RxVal<Handle<InteractableObjectBaseInit>> maybeLastItemInASnapperOrObjectGroupChainInit() = 0;
    /// Enters what its object holds, but not that object.
    virtual void GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) = 0;

    virtual void SnapTo_FromHolderOnly(const HolderData& data, const CanSnap& proof, bool isImmediately) = 0;
    /// It has moved to another point of the same holder.
    virtual void ResnapTo_FromHolderOnly(const HolderData& data, const CanSnap& proof, bool isImmediately) = 0;
    /// Leaves its holder, if it has one. The object stays where it is.
    virtual void TryUnsnap(bool isImmediately = false) = 0;
    /// The same, for a caller that then makes it fall from a place of its own choosing: a character, which otherwise
    /// gets up and falls from where it sat, stays there too.
    virtual void TryUnsnapInPlace(bool isImmediately) { TryUnsnap(isImmediately); }
};

/// The object of the holder that this object is snapped to; empty when there is none.
Handle<InteractableObjectBaseInit> holderObjectOf(const InteractableObjectBaseInit& init);

} // namespace dv::game
