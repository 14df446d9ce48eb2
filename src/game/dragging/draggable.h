#pragma once

#include "core/math/running_average.h"
#include "core/values/priority_overrides.h"
#include "engine/tween/tween.h"
#include "game/actions/triggered_actions.h"
#include "game/audio/audio_track.h"
#include "game/dragging/draggable_interface.h"
#include "game/dragging/inertia_effects.h"
#include "game/objects/forwarders.h"
#include "game/saving/property_save_data.h"

namespace dv::game {

class DraggableSaveData;
class ISurface;
class ReSnapUnion;

/// Actions that run each time the finger's speed rises above a threshold, as for a rattle that is shaken.
struct InertiaReachEffects {
    static void describe(TypeBuilder<InertiaReachEffects>& type);

    float minInertia = 0.1f;
    TriggeredActionsWithTarget effects;
};

/// Lets a finger pick its object up, carry it and let it fall.
///
/// Picked up, the object grows a little and moves out from under the finger. Let go, it asks the sorting manager where
/// it lands, and gets there by one tween for each axis, sliding on if it was thrown.
///
/// Whatever embeds one calls `initializeFor` and `PostLoadInit` on it, and derives from `ForwardingDraggable`.
class Draggable : public ISerializedInteractable, public IDraggable {
public:
    using SaveData = DraggableSaveData;
    using ScaleTweenPriority = game::ScaleTweenPriority;

    /// For an object that makes its draggable in code. All but the object may be empty.
    struct Setup {
        InteractableObjectBaseInit& init;
        Handle<Transform> draggingTransform = {};
        Handle<FallDownSettings> fallSettings = {};
        Handle<TriggerForwarder> specificTriggerForwarder = {};
        Handle<AudioContainer> fallOnSurfaceAudio = {};
        Handle<AudioContainer> pickUpAudio = {};
    };

    static void describe(TypeBuilder<Draggable>& type);
    Draggable();
    explicit Draggable(Handle<Transform> draggingTransform);
    /// Initialised already.
    explicit Draggable(const Setup& setup);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const DraggableSaveData& saveData);
    std::string ToString() const;

    InteractableObjectBaseInit& GetInit() const override { return owner(); }
    Transform& GetTransform() const override { return *draggingTransform; }
    Option<std::vector<Handle<TriggerForwarder>>> specificTriggerForwarders() const override;
    void setSpecificTriggerForwarders(Option<std::vector<Handle<TriggerForwarder>>> forwarders);

    bool TryToPickUp(const PickUp& pickUp) override;
    void ApplyPosition(Vector2 position) override;
    void EndInteraction(bool shouldBlockClickable) override;
    /// Only says so; it starts and ends nothing.
    void SetIsDragged(bool isDragged, bool isImmediately);
    bool IsDragged() const override { return _draggedCondition.value().isDragged; }
    RxVal<DraggedCondition> draggedCondition() const override { return _draggedCondition; }
    const RxRef<Vector2>& inertiaRx() const override { return _inertiaRx; }
    /// Adds one step of the finger to that average.
    void CalculateInertia(Vector2 step);
    float torque() const override { return _torqueData.average(); }
    const Option<DistanceLimitData>& limitDistance() const override { return _limitDistance; }
    Handle<OffsetSettings> GetOffsetSettings(const GameSettings& settings, const SortingData& sd) const override;
    /// The finger's place less the object's.
    Vector2 currentOffset() const { return _currentOffset; }
    /// Where the finger that carries it was at its last step, in the world.
    Vector2 fingerPosition() const { return _lastPosition; }

    void Fall(const FallOptions& options) override;
    /// Slides it along x from where it is, as a throw of that inertia would, in place of any slide that runs.
    void SlideSideways(float inertiaX);
    /// Lands it at `position`, as a throw of that inertia would, in place of the fall that runs.
    void ReplaceFall(Vector2 position, float inertiaX);
    void TryCompleteFall() override;
    bool isFalling() const override { return _fallTweenX.isAlive() || _fallTweenY.isAlive(); }
    /// How far it is from where it lay on a surface that it was taken from, where a tap puts it down again; None when
    /// it was taken from no surface.
    Option<float> distanceFromWhereItLay() const;
    Option<Vector2> fallEnd() const override;
    bool shouldFallDown() const override;
    /// Whether the finger that holds it took it off what it stood or lay on, rather than out of a holder or a hand.
    bool wasTakenOffASurface() const;
    Handle<FallDownSettings> fallSettings() const override { return _fallSettings; }
    void setFallSettings(Handle<FallDownSettings> settings) override { _fallSettings = settings; }

    bool IsInteractable() const override { return _blockers.empty(); }
    void Disable(const std::string& objectId) override { _blockers.insert(objectId); }
    void Enable(const std::string& objectId) override { _blockers.erase(objectId); }
    bool IsDraggingBlockedBy(const std::string& objectId) const override { return _blockers.contains(objectId); }

    Vector2 currentScalingFactor() const override;
    void TakeBackItsSize() override;
    void FinishScaling() override;
    Option<float> GetScaleOnPickup(const GameSettings& settings, const SortingData& sd) const override;
    void setTargetScale(Option<float> factor, ScaleTweenPriority priority) override;
    /// Leaves the scale as it is now, for whoever shrinks the object away.
    void stopScaling() { _scaleTween.kill(); }
    bool isFlipped() const override { return currentFlipSign() != Sign(_defaultScale.x); }
    void ForceFlip(bool flip) override { SetFlip(flip); }
    bool flipWhenDragging() const { return _flipWhenDragging; }
    void SetFlip(bool flip);
    void Flip();
    Observable<Unit> flipHappened() const { return _flipHappened; }

    Handle<AudioContainer> pickUpAudio() const override { return _pickUpAudio; }
    void setPickUpAudio(Handle<AudioContainer> audio) override;
    Handle<AudioContainer> fallOnSurfaceAudio() const override { return _fallOnSurfaceAudio; }
    void setFallOnSurfaceAudio(Handle<AudioContainer> audio) override;

    Option<ObjectEnableDragFlags> roomEditorEnableDragOverride() const override {
        return _roomEditorEnableDragOverride;
    }
    bool showFlipButtonInRoomEditor() const override { return _showFlipButtonInRoomEditor; }
    const RxRef<bool>& maybeIsBeingSnappedToSnapperHolder() const override { return _isBeingSnappedToSnapperHolder; }
    const RxRef<bool>& maybeIsTouchingGroundWhenDraggedSurfaceValue() const override { return _isTouchingGround; }

protected:
    void Initialize(InteractableObjectBaseInit& init) override;

private:
    struct Bounce;
    /// A fall is made in the space of the moving transform's parent as it stood when the fall began: what the parent
    /// does during the fall, as a surface that is carried off, flipped or falling itself, the falling thing does with
    /// it, and comes to rest where it was aimed at on the surface.
    struct FallFrame {
        Handle<Transform> parent;
        /// The parent's placement in the world when the fall began, or when the thing was given another parent.
        Matrix4 parentWas{1};
        /// From the world as it stood when the fall began to the parent's own space.
        Matrix4 toParent{1};
        /// Set once a parent has moved and been left for another.
        bool wasHandedOn = false;
        /// Where the fall has got to, in the world as it stood when it began.
        Vector2 place;
    };

    // draggable.cpp
    void onExpire() override;
    void followRoomEditor(const PostLoadInitCommonArgs& commonArgs);
    void endJobs();
    void watchInertia(const PostLoadInitCommonArgs& commonArgs);
    Handle<Transform> flipTransform() const;
    float currentFlipSign() const;
    Handle<OffsetSettings> offsetSettings() const;
    Option<float> scaleOnPickUp() const;
    void tweenScaleTo(float factor);
    void playSound(AudioTrack& track, const Handle<AudioContainer>& sound);

    // draggable_following.cpp
    void HandleCurrentOffsetSetting(Vector3 finger);
    bool needsReanchoring() const;
    void reanchor(Vector3 finger);
    void keepGripThroughPoseChange(const PickUp& pickUp);
    void lift();
    void TryDoOffsetTween();
    void FlipIfNeeded(float stepX);
    Vector2 ClampPosition(Vector2 finger);
    /// How far it lies from where its cord is measured from; none for a thing on no cord.
    Option<float> distanceFromTheCord() const;
    bool isInGravityChamber() const;
    /// Where a surface stands in the world, by its collider.
    static Vector2 whereItStands(const ISurface& surface);
    void UpdateRotationWhenInGravityChamber(Vector2 finger, Vector2 target);
    void endPickUpJobs();

    // draggable_falling.cpp
    void stayOffTheGround(const FallOptions& options);
    /// Puts it at the landing at once.
    void InstantFallAction(Vector2 position);
    /// Where a thing on a cord lands that would land at `landing`: there when the cord reaches, else as near to it
    /// as the cord reaches, along its surface as far as the surface leaves it room.
    Vector2 withinTheCord(Vector2 landing) const;
    /// The x nearest to `x` at the height of `at` that the cord reaches; `x` itself for a thing on no cord.
    float reachOfTheCord(Vector2 at, float x) const;
    /// Where a slide on from `landing` towards `slideEnd` stops at the cord's reach; at the landing itself for one that
    /// the cord does not reach.
    float slideOnTheCord(Vector2 landing, float slideEnd) const;
    /// Sends it there along its two fall tweens.
    void FallAction(Vector2 position);
    Tween FallX(Vector2 position, float inertiaX);
    void SetterX(float x, Vector2 landing, int direction);
    bool hasGroundUnderLeadingEdge(Vector2 position, int direction) const;
    void stopSliding();
    Tween FallY(Vector2 position);
    void SetterY(float y, float landingY, Bounce& bounce);
    Vector2 fallStart();
    bool hasMovedUnderFall() const;
    void followParent();
    void moveAlongFall(bool alongX);
    Vector2 inWorldNow(Vector2 place) const;

    /// The object's own transform unless set.
    Handle<Transform> draggingTransform;
    Handle<FallDownSettings> _fallSettings;
    Handle<OffsetSettings> _offsetSettingsOverride;
    Handle<AudioContainer> _fallOnSurfaceAudio;
    Handle<AudioContainer> _pickUpAudio;
    Handle<TriggerForwarder> _specificTriggerForwarder;
    Option<std::vector<Handle<TriggerForwarder>>> _specificTriggerForwarders;
    Option<DistanceLimitData> _limitDistance;
    Option<ObjectEnableDragFlags> _roomEditorEnableDragOverride;
    bool _flipWhenDragging = false;
    bool _showFlipButtonInRoomEditor = false;
    bool _invert = false;
    float _directionChangeThreshold = 0.6f;
    float _deltaMultiplier = 4;
    /// An override that is empty means no scaling at all.
    Option<Option<float>> _scaleOnPickupOverride;
    Handle<Transform> _maybeCustomFlipTransform;
    Option<InertiaEffectReceiver> _maybeInertiaEffectReceiver;
    std::vector<InertiaReachEffects> _inertiaReachEffects;

    CommonArgs _commonArgs;
    std::set<std::string> _blockers;
    Vector3 _defaultScale{1, 1, 1};
    Vector2 _currentOffset;
    Vector2 _lastPosition;
    /// How far from its cord's anchor the finger may carry it: the cord's reach, or, for a thing that already lay
    /// farther off when it was picked up, as far as it has lain since, which only shrinks as it is carried nearer.
    float _carriedReach = 0;
    /// True for the fall of a thing that a finger let go where its cord reaches: it lands where the cord reaches too.
    bool _fallsOnItsCord = false;
    AverageVector2 _inertiaData{3};
    AverageNumber _torqueData{3};
    RxRef<DraggedCondition> _draggedCondition{DraggedCondition{false, ActionApplyType::ImmediateInitialState}};
    RxRef<Vector2> _inertiaRx;
    RxRef<bool> _isTouchingGround;
    RxRef<bool> _isBeingSnappedToSnapperHolder;
    Subject2<Unit> _flipHappened;
    PriorityOverrides<ScaleTweenPriority, float> _scaleRequests;
    Tween _offsetTween;
    Tween _scaleTween;
    Tween _fallTweenX;
    Tween _fallTweenY;
    /// Where each of the two tweens goes, in the fall's own frame, as `_fallFrame.place`.
    Vector2 _fallEnd;
    FallFrame _fallFrame;
    /// The jobs of a drag: see carried_objects.h for the last three.
    Disposable _reanchoring;
    /// Keeps the grabbed point of somebody under the finger while she changes her pose.
    Disposable _poseGrip;
    Disposable _nestedMarking;
    Disposable _stackSway;
    Disposable _distanceWatch;
    /// Re-anchoring moves the object by itself, and the finger waits.
    bool _overrideDraggedPosition = false;
    bool _isAlreadyFalling = false;
    /// Where it was taken from; null for nowhere.
    std::shared_ptr<const ReSnapUnion> _previousSnapLocation;
    /// Where the surface that it was taken from stood then, so that the place where it lay is found on that surface
    /// even when the surface has been carried off or has fallen since.
    Option<Vector2> _surfaceWhenTaken;
    /// Made when first played.
    AudioTrack _pickUpAudioPlayer;
    AudioTrack _fallOnSurfaceAudioPlayer;
};

/// Which way it faces.
class DraggableSaveData final : public ISerializedInteractableSaveData {
public:
    explicit DraggableSaveData(bool isFlipped) : isFlipped(isFlipped) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const bool isFlipped;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::Draggable; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

/// A property that is no `Draggable`, but saves the record of the one that it embeds as its own.
class IDraggableRecordOwner {
public:
    virtual ~IDraggableRecordOwner() = default;
    virtual void SetStateFromSave(const DraggableSaveData& saveData) = 0;
};

class DraggableForwarder final : public CustomInteractableObjectForwarder<Draggable> {};
class IDraggableForwarder final : public InteractableObjectPropertyForwarder<IDraggable> {};

} // namespace dv::game
