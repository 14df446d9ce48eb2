#pragma once

#include "core/async/future.h"
#include "game/actions/triggered_actions.h"
#include "game/snapping/snapper_holder_base.h"
#include "game/sorting/sorting_helpers.h"

namespace dv::game {

class GetFinalPositionResult;

/// What a full holder does with one more object.
enum class OnSnapperLimitReachedAction {
    PreventSnapping = 0,
    /// The oldest one falls.
    Replace = 1,
    DestroyOldestCurrentlySnapped = 2,
};

/// A place on an object where others snap, and stay until they are taken off: a hook, a box, the top of a plate.
///
/// A snap takes effect at once, and the object starts to move in the next frame. Actions, effects and evictions that
/// need the rest of the location wait for `PostLoadInit`.
class SnapperHolder final : public SnapperHolderBase {
public:
    /// Whether an object comes, or moves to other points of the holder that it is on.
    enum class SnapOrChangeSnapPointsOperation { ChangeSnapPoints = 0, Snap = 1 };

    static void describe(TypeBuilder<SnapperHolder>& type);

    SnapperHolder();

    /// From the holder's point to where the object's pivot must go. By default, by its footprint for this snap.
    static Vector2 GetSnapOffset(const HolderData& holderData);
    static Vector2 GetSnapOffset(const HolderData& holderData, const SortingData& sortingData);
    static Vector2 GetSnapOffset(SnapOffset snapOffset, const SortingData& sortingData, const Transform& snapParent,
                                 const MovableAbstraction& snapperTransform, const Transform& snappingPoint);
    /// Where that animation would leave the object; else the holder's point with the offset.
    static Vector3 restingPosition(const HolderData& holderData, const IAnimation& animation);
    /// Where the object is sorted in the location when its animation leaves it at `finalPosition`, `offset` off the
    /// holder's point: that point, moved by the object's own sorting offset the way that the object faces.
    static Vector2 sortingGround(const HolderData& holderData, Vector2 offset, Vector3 finalPosition);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    std::string debugName() const override;

    // Configuration

    Transform& snapParent() const;
    Transform& GetSnapParent(const InteractableObjectBaseInit* maybeSnapperInit = nullptr) const override;
    const Handle<IAnimation>& snapAnimation() const { return _snapAnimation.handle(); }
    bool fitToCollider() const;
    SortingType sortingType() const { return _sortingType; }
    OnSnapperLimitReachedAction onSnapperLimitReachedAction() const { return _onSnapperLimitReachedAction; }
    void setOnSnapperLimitReachedAction(OnSnapperLimitReachedAction action) { _onSnapperLimitReachedAction = action; }
    Option<std::uint32_t> simultaneouslySnappedLimit() const override { return _simultaneouslySnapped; }
    Handle<TriggerForwarder> specificTriggerForwarder() const override { return _specificTriggerForwarder; }
    bool excludeFromBagValidation() const override { return _excludeFromBagValidation; }
    SizeRestriction* sizeRestriction() override { return _sizeRestriction ? &*_sizeRestriction : nullptr; }
    void setSizeRestriction(Option<SizeRestriction> restriction) { _sizeRestriction = restriction; }

    // Snapping

    CanSnapSomethingOnItResult CanSnapSomethingOnIt(InteractableObjectBaseInit& snapperObject,
                                                    const IResolvedSnapTypePair& resolvedPair,
                                                    ISizeRestrictionFitsCache& sizeRestrictionFitsCache,
                                                    bool checkRelatives) override;
    void SnapSomethingOnIt(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                           KeepLocal keep = {}) override;
    void ChangeSnappedObjectsSnapPoints(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                                        KeepLocal keep = {}) override;
    void UnSnap_FromSnapperOnly(ICustomSnapper& snapper) override;
    /// Snaps what it holds anew, at once, as if `type` were its only type. Its list and its events do not notice.
    void reseat(ICustomSnapper& snapper, IHolderSnapType& type);
    /// Puts at once in its place whatever is still on its way to it by an animation that keeps a restored place as it
    /// was saved, as a save wants it: where it comes to rest, rather than where it would stay after a restart.
    void CompleteArrivals();
    /// How the snap of this object was asked to come, while its animation has yet to start; None after that.
    Option<ActionApplyType> pendingApplyType(InteractableObjectBaseInit& object) const;

    // Draw order

    float SortItself(int recursionDepth, float zSoFar) override;
    void RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) override;
    std::vector<Handle<InteractableObjectHolder>> getObjectsInGroupForEditorValidation() const override;
    Option<ObjectInFront> objectInFront() const override;
    void setObjectInFront(const Option<ObjectInFront>& objectInFront);
    /// Keeps the depth, and asks for a sort.
    void SetObjectInFront(Handle<Transform> newObjInFront) override;
    /// Objects that are sorted with what it holds although they are not snapped. Changing them asks for a sort.
    std::span<const Handle<InteractableObjectBaseInit>> objectsToSortAdditionally() const {
        return _objectsToSortAdditionally;
    }
    void AddObjectToSortAdditionally(InteractableObjectBaseInit& init);
    void RemoveObjectToSortAdditionally(const InteractableObjectBaseInit& init);

private:
    /// One object's way to one point: the animation, which may have yet to start.
    struct Arrival;
    /// A snap whose sound, report and actions wait for its animation to start.
    struct PendingSnap {
        ActionApplyType applyType;
        Vector3 initialPosition;
    };

    void Initialize(InteractableObjectBaseInit& init) override;
    void keepArrivalsOffWhatIsSnapped();
    static GetFinalPositionResult predict(const HolderData& holderData, const IAnimation& animation);

    Handle<IAnimation> animationFor(const IResolvedSnapTypePair& pair) const;
    /// Appends them, oldest first; for null, whatever their type.
    void GetSnappedObjectsOfSnapType(const IHolderSnapType* holderType,
                                     std::vector<Handle<ICustomSnapper>>& listToPopulate) const;
    /// As many as that gives, in a list borrowed from the pool, since a drag asks each holder it passes.
    std::size_t countSnappedObjectsOfSnapType(const IHolderSnapType* holderType) const;
    bool CheckIfSnapTypeCanBeSnappedBasedOnDifferentSnapTypeAction(const IHolderSnapType& holderType) const;
    bool fitsBySize(InteractableObjectBaseInit& snapperObject, const IResolvedSnapTypePair& pair,
                    const ISizeRestrictionFitsCache& cache);
    Handle<TriggerForwarder> triggerForwarderFor(const IHolderSnapType& holderType) const;

    void UnsnapOtherSnapTypeObjectsIfGivenSnapTypeIsDifferent(const IHolderSnapType& currentObjType);
    /// `arrival` is the snap that needs the room.
    void HandlePreviouslySnappedObjectsBeforeSnappingNewItem(const IHolderSnapType& newSnappedObjType,
                                                             const HolderData& arrival);
    void evict(ICustomSnapper& snapper, const HolderData& arrival);
    void SnapOrChangeSnapPoints(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                                KeepLocal keep, SnapOrChangeSnapPointsOperation operation);
    void scheduleAnimation(const std::shared_ptr<Arrival>& arrival);
    /// `atOnce` puts the object in its place now, whatever the arrival's kind.
    void animate(Arrival& arrival, bool atOnce = false);
    void LogSnapAnalyticsIfNeeded(const InteractableObjectBaseInit& snapperInit, ActionApplyType applyType) const;
    void PlayDefaultSnapSoundIfNotOverriden(const HolderData& holderData, const PendingSnap& snap,
                                            const IAnimation& animation, Vector3 finalPosition);
    void RunOnSnapActions(Vector3 finalPosition, ActionApplyType applyType);
    /// At once after `PostLoadInit`, else in it.
    void whenLoaded(std::function<void(const PostLoadInitCommonArgs&)> step);
    void requestSort() const;

    /// The object's own transform, unless another is authored.
    Handle<Transform> _snapParent;
    bool _excludeFromBagValidation = false;
    TriggeredActionsWithTarget _onSnapActions;
    TriggeredActionsWithTarget _onUnsnapActions;
    SortingType _sortingType = SortingType::YPosition;
    Owned<IAnimation> _snapAnimation;
    std::uint32_t _simultaneouslySnapped = 1;
    Option<bool> _overrideKeepLocalScale;
    Option<bool> _overrideKeepLocalRotation;
    OnSnapperLimitReachedAction _onSnapperLimitReachedAction = OnSnapperLimitReachedAction::Replace;
    Handle<TriggerForwarder> _specificTriggerForwarder;
    Handle<Transform> _objectInFront;
    float _frontObjectDepth = 0;
    Option<SizeRestriction> _sizeRestriction;

    bool _isReseating = false;
    Promise<CommonArgs> _commonArgsPromise;
    std::map<Handle<InteractableObjectBaseInit>, PendingSnap> _pendingSnaps;
    /// What it has set on its way since it was last asked to bring everything in.
    std::vector<std::weak_ptr<Arrival>> _arriving;
    std::vector<Handle<InteractableObjectBaseInit>> _objectsToSortAdditionally;
};

} // namespace dv::game
