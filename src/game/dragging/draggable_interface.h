#pragma once

#include "core/reactive/rx_ref.h"
#include "engine/collision/collision_world.h"
#include "game/objects/input_manager.h"
#include "game/objects/interactable_object.h"
#include "game/room_editor/room_editor_state.h"
#include "game/states/condition_records.h"

namespace dv::game {

class FallDownSettings;
class OffsetSettings;

/// How far an object may be taken from a transform, as on a cord.
struct DistanceLimitData {
    static void describe(TypeBuilder<DistanceLimitData>& type);

    Handle<Transform> transformToLimitDistanceFrom;
    float maxDistance = 0;
};

/// Who asks for an object's scale. The highest that has asked wins.
enum class ScaleTweenPriority { Draggable = 1, CharacterSelection = 2, RoomEditor = 3 };

/// The start of a drag. It lasts for the call.
struct PickUp {
    /// Its origin is the finger.
    Ray ray;
    std::span<const RayHit> raycastHits;
    int fingerIdx = 0;
    bool isImmediately = false;
    bool emitPickUpEvent = true;
    bool playPickUpSound = true;
    bool shouldBlockClickable = false;
};

/// Anything that a finger can carry.
///
/// A drag is `TryToPickUp`, `ApplyPosition` in every frame, `EndInteraction`, and then `Fall` unless a holder or a hand
/// has taken the object. `Draggable` does all of it; whatever builds on one derives from `ForwardingDraggable`.
class IDraggable {
public:
    using DistanceLimitData = game::DistanceLimitData;
    virtual ~IDraggable() = default;

    virtual InteractableObjectBaseInit& GetInit() const = 0;
    /// What is moved.
    virtual Transform& GetTransform() const = 0;
    /// The colliders that it is dragged by; None for all of the object's.
    virtual Option<std::vector<Handle<TriggerForwarder>>> specificTriggerForwarders() const = 0;

    // The drag
    virtual bool TryToPickUp(const PickUp& pickUp) = 0;
    /// The finger's place in the world.
    virtual void ApplyPosition(Vector2 position) = 0;
    virtual void EndInteraction(bool shouldBlockClickable) = 0;
    virtual bool IsDragged() const = 0;
    virtual RxVal<DraggedCondition> draggedCondition() const = 0;
    /// The average of the finger's last three steps.
    virtual const RxRef<Vector2>& inertiaRx() const = 0;
    Vector2 inertia() const { return inertiaRx().value(); }
    /// How fast the finger spins it in a gravity chamber, in degrees a step.
    virtual float torque() const = 0;
    virtual const Option<DistanceLimitData>& limitDistance() const = 0;
    virtual Handle<OffsetSettings> GetOffsetSettings(const GameSettings& settings, const SortingData& sd) const = 0;

    // Falling
    virtual void Fall(const FallOptions& options) = 0;
    /// Lands it now, if it is falling.
    virtual void TryCompleteFall() = 0;
    virtual bool isFalling() const = 0;
    /// Where the running fall will leave it, in the world as it stands now, unless its surface ends under the slide
    /// first; nothing while it does not fall.
    virtual Option<Vector2> fallEnd() const = 0;
    virtual bool shouldFallDown() const = 0;
    /// May be empty, which means the defaults.
    virtual Handle<FallDownSettings> fallSettings() const = 0;
    virtual void setFallSettings(Handle<FallDownSettings> settings) = 0;

    // Blocking. It can be dragged while no key blocks it.
    virtual bool IsInteractable() const = 0;
    virtual void Disable(const std::string& objectId) = 0;
    virtual void Enable(const std::string& objectId) = 0;
    virtual bool IsDraggingBlockedBy(const std::string& objectId) const = 0;
    virtual void SetBlockedState(const std::string& objectId, bool blocked);

    // Size and facing
    /// Its scale now over its scale at rest, without signs.
    virtual Vector2 currentScalingFactor() const = 0;
    virtual Option<float> GetScaleOnPickup(const GameSettings& settings, const SortingData& sd) const = 0;
    /// None withdraws that party's request.
    virtual void setTargetScale(Option<float> factor, ScaleTweenPriority priority) = 0;
    /// Takes at once the size that it is asked to have, or its own, keeping its facing, where a parent that it has
    /// left made it another; unless it is on its way to that size already.
    virtual void TakeBackItsSize() = 0;
    /// Takes at once the size that it is on its way to, where it grows or shrinks to one.
    virtual void FinishScaling() = 0;
    /// Mirrored from the way it was authored.
    virtual bool isFlipped() const = 0;
    virtual void ForceFlip(bool flip) = 0;

    // Sounds; either may be empty.
    virtual Handle<AudioContainer> pickUpAudio() const = 0;
    virtual void setPickUpAudio(Handle<AudioContainer> audio) = 0;
    virtual Handle<AudioContainer> fallOnSurfaceAudio() const = 0;
    virtual void setFallOnSurfaceAudio(Handle<AudioContainer> audio) = 0;

    // The room editor
    virtual Option<ObjectEnableDragFlags> roomEditorEnableDragOverride() const = 0;
    virtual bool showFlipButtonInRoomEditor() const = 0;
    virtual const RxRef<bool>& maybeIsBeingSnappedToSnapperHolder() const = 0;

    /// True while it is dragged just above where it would land. Only the function below keeps it up to date.
    virtual const RxRef<bool>& maybeIsTouchingGroundWhenDraggedSurfaceValue() const = 0;
    /// Until the tracker ends, draws a character, or furniture in the room editor, among the things on the surface that
    /// it is dragged along. The sorting manager calls this for what is picked up.
    void SetupSortingOnNearestSurface(const ITracker& tracker, const PostLoadInitCommonArgs& commonArgs);
};

} // namespace dv::game
