#pragma once

#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "core/validation/validation.h"
#include "game/audio/audio_track.h"
#include "game/objects/property.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snap_type_blockers.h"
#include "game/states/condition_records.h"

namespace dv::engine {
class ParticleSystem;
}

namespace dv::game {

class SnapperHolderSaveData;

/// What a holder does when an object of another snap type arrives.
enum class OnSnappingDifferentSnapTypeAction { PreventSnapping = 0, UnsnapAllOthers = 1 };

/// What all holders share: the list of what is snapped, the snap types and their blockers, the conditions for object
/// states, the sounds and the record. A derived class decides what may snap, places it, and then calls `list`.
class SnapperHolderBase : public ISerializedInteractable, public ICustomSnapperHolder, public ICustomValidation {
public:
    using SaveData = SnapperHolderSaveData;

    /// A sort that gets this deep takes the snaps for a circle, and breaks it.
    static constexpr int MAX_SORT_DEPTH = 116;

    static void describe(TypeBuilder<SnapperHolderBase>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    std::shared_ptr<const ISerializedInteractableSaveData> CreateSaveData() const override;
    SnapperHolderSaveData CreateSaveData2() const;
    ValidationErrors Validate() const override;

    InteractableObjectBaseInit& GetInit() const override { return owner(); }
    Option<ObjectInFront> objectInFront() const override { return None; }
    /// In the order of snapping.
    float SortItself(int recursionDepth, float zSoFar) override;
    void RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) override;
    void GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) override;

    const HolderTypeTables& snapTypeTables() const override;
    void AddSnapType(IHolderSnapType& type) override;
    void RemoveSnapType(const IHolderSnapType& type) override;
    std::span<const Handle<SnapType>> snapTypesBlacklist() const override { return _snapTypesBlacklist; }

    bool allowStackingOnChildren() const override { return _allowStackingOnChildren; }
    bool IsBlockedBySnapType(Handle<SnapType> snapType) const override { return _blockers.blocks(snapType); }
    void SetInteractionsBlockState(const std::string& objectId, bool blocked, Handle<SnapType> snapType) override {
        _blockers.set(objectId, blocked, snapType);
    }
    std::string GetBlockingTag() const override;
    void TryChangeChildrenInteractionState(InteractableObjectBaseInit& snappedItem, bool applyRestrictions,
                                           const std::string& blockingTag) override;

    RxVal<SnappedList> currentlySnapped() const override { return _currentlySnapped; }
    Observable<SnappedState> onSnap() const override { return _onSnap; }
    Observable<SnappedState> onUnSnap() const override { return _onUnSnap; }
    RxVal<HasSnappedObjectCondition> conditionSnappedObjects() const { return _conditionSnappedObjects; }
    RxVal<HasSnappedCharacterCondition> conditionSnappedCharacters() const { return _conditionSnappedCharacters; }
    void UpdateSnappedObjectsCondition(ActionApplyType applyType);
    void PlaySnapAudioAndParticles(bool isImmediately);

protected:
    void Initialize(InteractableObjectBaseInit& init) override;

    Option<OnSnappingDifferentSnapTypeAction> onSnappingDifferentSnapTypeAction() const {
        return _onSnappingDifferentSnapTypeAction;
    }
    bool hasOwnSnapEffect() const { return _snapSound || _snapParticle; }

    /// The first step of a snap, before anything is moved or evicted. It logs and refuses an object that is here
    /// already or that carries this holder, and takes any other off the holder or surface that it is still on.
    bool prepareToSnap(const HolderData& data);
    /// Enters an object that has been placed, and tells everyone.
    void list(const SnappedState& state, const CanSnap& proof, bool isImmediately);
    /// Replaces the entry of an object that has moved to another point.
    void relist(const SnappedState& state, const CanSnap& proof, bool isImmediately);
    /// Detaches the object, removes its entry, and tells everyone.
    void unlist(ICustomSnapper& snapper, KeepLocal keep);
    /// Removes the entries of objects that were destroyed without unsnapping.
    void dropDestroyedEntries();

    /// What every sort starts with: it breaks a circle, places the holder's object, and gives the next free z.
    float sortOwnObject(int recursionDepth, float zSoFar);

private:
    std::vector<Handle<IHolderSnapType>>& presentSnapTypes() const;
    void rebuildTables() const;
    void playEffect(AudioTrack& track, const Handle<AudioContainer>& sound, const Handle<ParticleSystem>& particles);
    void removeEntries(const std::function<bool(const SnappedState&)>& isToGo);

    std::vector<Owned<IHolderSnapType>> _snapTypes;
    std::vector<Handle<SnapType>> _snapTypesBlacklist;
    Handle<AudioContainer> _snapSound;
    Handle<AudioContainer> _unsnapSound;
    Handle<ParticleSystem> _snapParticle;
    Handle<ParticleSystem> _unsnapParticle;
    bool _allowStackingOnChildren = true;
    bool _allowSnappingOnItsChildren = true;
    Option<OnSnappingDifferentSnapTypeAction> _onSnappingDifferentSnapTypeAction;

    /// The authored types with those that were added and without those that were removed. Made on first use.
    mutable Option<std::vector<Handle<IHolderSnapType>>> _presentSnapTypes;
    mutable HolderTypeTables _tables;
    SnapTypeBlockers _blockers;
    RxRef<SnappedList> _currentlySnapped;
    RxRef<HasSnappedObjectCondition> _conditionSnappedObjects{{{}, ActionApplyType::ImmediateInitialState}};
    RxRef<HasSnappedCharacterCondition> _conditionSnappedCharacters{{false, ActionApplyType::ImmediateInitialState}};
    Subject2<SnappedState> _onSnap;
    Subject2<SnappedState> _onUnSnap;
    /// Made on first use.
    AudioTrack _snapAudioTrack;
    AudioTrack _unsnapAudioTrack;
};

} // namespace dv::game
