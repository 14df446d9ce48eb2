/*
 * Passes the virtual calls of a drag on to the draggable that forwardedDraggable returns, asking
 * for it anew each time. A derived class overrides the few methods that differ, and the state
 * stays in the inner draggable, so both give the same answers about it. The link runs one way:
 * when the inner draggable calls one of its own methods, it gets its own version and not the
 * override of the wrapper.
 */
#pragma once

#include "game/dragging/draggable_interface.h"

namespace dv::game {

/// A draggable that leaves everything to another one. Derive from it and override what differs.
class ForwardingDraggable : public IDraggable {
public:
    InteractableObjectBaseInit& GetInit() const override { return forwardedDraggable().GetInit(); }
    Transform& GetTransform() const override { return forwardedDraggable().GetTransform(); }
    Option<std::vector<Handle<TriggerForwarder>>> specificTriggerForwarders() const override {
        return forwardedDraggable().specificTriggerForwarders();
    }
    // An override that doesn't pass the pick-up on has to put the inner draggable into the dragged
    // state itself, or IsDragged and draggedCondition below won't report the drag.
    bool TryToPickUp(const PickUp& pickUp) override { return forwardedDraggable().TryToPickUp(pickUp); }
    void ApplyPosition(Vector2 position) override { forwardedDraggable().ApplyPosition(position); }
    void EndInteraction(bool shouldBlockClickable) override {
        forwardedDraggable().EndInteraction(shouldBlockClickable);
    }
    bool IsDragged() const override { return forwardedDraggable().IsDragged(); }
    RxVal<DraggedCondition> draggedCondition() const override { return forwardedDraggable().draggedCondition(); }
    // Hands out the inner draggable's own reference, so whoever subscribes through the wrapper
    // hears the same changes as one who asks the inner draggable.
    const RxRef<Vector2>& inertiaRx() const override { return forwardedDraggable().inertiaRx(); }
    float torque() const override { return forwardedDraggable().torque(); }
    const Option<DistanceLimitData>& limitDistance() const override { return forwardedDraggable().limitDistance(); }
    Handle<OffsetSettings> GetOffsetSettings(const GameSettings& settings, const SortingData& sd) const override {
        return forwardedDraggable().GetOffsetSettings(settings, sd);
    }
    // Overriding this alone leaves isFalling, fallEnd and TryCompleteFall speaking for the inner
    // draggable's fall, which then may never have begun.
    void Fall(const FallOptions& options) override { forwardedDraggable().Fall(options); }
    void TryCompleteFall() override { forwardedDraggable().TryCompleteFall(); }
    bool isFalling() const override { return forwardedDraggable().isFalling(); }
    Option<Vector2> fallEnd() const override { return forwardedDraggable().fallEnd(); }
    bool shouldFallDown() const override { return forwardedDraggable().shouldFallDown(); }
    Handle<FallDownSettings> fallSettings() const override { return forwardedDraggable().fallSettings(); }
    void setFallSettings(Handle<FallDownSettings> settings) override { forwardedDraggable().setFallSettings(settings); }
    bool IsInteractable() const override { return forwardedDraggable().IsInteractable(); }
    // Block keys are kept by the inner draggable, so a block set through the wrapper also holds
    // for whoever uses the inner one directly. SetBlockedState needs no forwarding here: the
    // inherited version calls Disable or Enable, which arrive at these overrides.
    void Disable(const std::string& objectId) override { forwardedDraggable().Disable(objectId); }
    void Enable(const std::string& objectId) override { forwardedDraggable().Enable(objectId); }
    bool IsDraggingBlockedBy(const std::string& objectId) const override {
        return forwardedDraggable().IsDraggingBlockedBy(objectId);
    }
    Vector2 currentScalingFactor() const override { return forwardedDraggable().currentScalingFactor(); }
    void TakeBackItsSize() override { forwardedDraggable().TakeBackItsSize(); }
    void FinishScaling() override { forwardedDraggable().FinishScaling(); }
    Option<float> GetScaleOnPickup(const GameSettings& settings, const SortingData& sd) const override {
        return forwardedDraggable().GetScaleOnPickup(settings, sd);
    }
    void setTargetScale(Option<float> factor, ScaleTweenPriority priority) override {
        forwardedDraggable().setTargetScale(factor, priority);
    }
    bool isFlipped() const override { return forwardedDraggable().isFlipped(); }
    void ForceFlip(bool flip) override { forwardedDraggable().ForceFlip(flip); }
    Handle<AudioContainer> pickUpAudio() const override { return forwardedDraggable().pickUpAudio(); }
    void setPickUpAudio(Handle<AudioContainer> audio) override { forwardedDraggable().setPickUpAudio(audio); }
    Handle<AudioContainer> fallOnSurfaceAudio() const override { return forwardedDraggable().fallOnSurfaceAudio(); }
    void setFallOnSurfaceAudio(Handle<AudioContainer> audio) override {
        forwardedDraggable().setFallOnSurfaceAudio(audio);
    }
    Option<ObjectEnableDragFlags> roomEditorEnableDragOverride() const override {
        return forwardedDraggable().roomEditorEnableDragOverride();
    }
    bool showFlipButtonInRoomEditor() const override { return forwardedDraggable().showFlipButtonInRoomEditor(); }
    const RxRef<bool>& maybeIsBeingSnappedToSnapperHolder() const override {
        return forwardedDraggable().maybeIsBeingSnappedToSnapperHolder();
    }
    // Ground tracking writes through this reference as well as reading it, so it must be the inner
    // draggable's own value and not a copy made for the call.
    const RxRef<bool>& maybeIsTouchingGroundWhenDraggedSurfaceValue() const override {
        return forwardedDraggable().maybeIsTouchingGroundWhenDraggedSurfaceValue();
    }

protected:
    // Must not return this object, or every call above would recurse without end. It runs on each
    // forwarded call, so it should be cheap, and the result has to outlive the references that are
    // handed out from it. The target may itself be a forwarding draggable.
    virtual IDraggable& forwardedDraggable() const = 0;
};

} // namespace dv::game
