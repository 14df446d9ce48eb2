#pragma once

#include "game/actions/triggered_actions.h"
#include "game/snapping/object_group_interface.h"

#include <deque>

namespace dv::game {

class ClickablePart;
class ClickablePartInit;
class IAnimation;
class ToggleClickableForwarder;

/// Keeps what a consumer swallowed, shrunken and out of sight inside it, so that a tap can take the newest back out.
/// Beyond its size the oldest is destroyed. The consumer saves what it keeps.
class DestructionBuffer final : public Object, public IObjectGroup {
public:
    static void describe(TypeBuilder<DestructionBuffer>& type);

    DestructionBuffer();
    ~DestructionBuffer() override;

    void Initialize(InteractableObjectBaseInit& owner, const MovableAbstraction& rootTransform,
                    const IAnimation& objectConsumptionAnimation);
    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs);

    /// Blocks the object, lets go of what it carries, lists it, shrinks it over `duration` and parks it.
    Task<> AddToBuffer(Handle<InteractableObjectBaseInit> init, float duration);
    Task<> DestroyWithBuffer(Handle<InteractableObjectBaseInit> init, CommonArgs commonArgs, float duration);
    /// Destroys the oldest until no more than the size are kept.
    void FixBufferOverflow(const PostLoadInitCommonArgs& commonArgs);
    /// Drops the newest beside the consumer. False when there was none to take, or no location yet.
    bool OnClickAction();

    int bufferSize() const { return _bufferSize; }
    /// Oldest first. Entries of objects that have since been destroyed are left out.
    std::vector<Handle<InteractableObjectBaseInit>> bufferedObjects() const;
    Transform& bufferParent() const { return *_bufferParent; }
    TriggeredActions& retrieveActions() { return _retrieveActions; }
    /// Something is on its way out, or on its way in.
    bool isBusy() const { return _isBusy || _shrinking > 0; }
    ClickablePartInit* clickablePartInit() const { return _clickablePartInit.get(); }
    const Handle<ToggleClickableForwarder>& toggleClickDraggable() const { return _toggleClickDraggable; }

    // As a group, the objects that it keeps take no room and are walked with the consumer.
    InteractableObjectBaseInit& GetInit() const override { return *_owner; }
    Option<ObjectInFront> objectInFront() const override { return None; }
    float SortItself(int, float zSoFar) override { return zSoFar; }
    void RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) override;
    void GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) override;
    std::vector<Handle<InteractableObjectHolder>> getObjectsInGroupForEditorValidation() const override;

    TaskScope* taskScope() const;

private:
    Task<> drop(Handle<InteractableObjectBaseInit> toRelease, CommonArgs commonArgs);

    int _bufferSize = 10;
    float _restoreDuration = 0.5f;
    Handle<ClickablePart> _clickablePart;
    Handle<ToggleClickableForwarder> _toggleClickDraggable;
    TriggeredActions _retrieveActions;

    Handle<InteractableObjectBaseInit> _owner;
    Owned<ClickablePartInit> _clickablePartInit;
    Handle<Transform> _bufferParent;
    std::deque<Handle<InteractableObjectBaseInit>> _bufferedObjects;
    /// True while a taken object is in the air.
    bool _isBusy = false;
    /// How many objects are shrinking on their way in.
    int _shrinking = 0;
};

} // namespace dv::game
