/*
 * The body part's settings become runtime objects here: a zone, something that enters zones, and a
 * holder that keeps what is snapped to it at a fixed size. Initialize has to run before
 * PostLoadInit, which works on the objects that are ready by then. After that only the holder
 * stays active, resizing its contents as they change.
 */
#include "game/characters/body_part_supports.h"

#include "core/types/type_builder.h"
#include "game/clothing/body_part.h"
#include "game/objects/interactable_object.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/scheduling/timing.h"
#include "kit/transforms/placement.h"

namespace dv::game {

void InteractionZoneSupport::describe(TypeBuilder<InteractionZoneSupport>& type) {
    type.field("_zoneTypes", &InteractionZoneSupport::_zoneTypes).nonEmpty();
}

void InteractionZoneSupport::Initialize(InteractableObjectBaseInit& init, Handle<TriggerForwarder> triggerForwarder) {
    _interactionZone = makeOwned<InteractionZone>(triggerForwarder, _zoneTypes);
    _interactionZone->initializeFor(init);
}

void ZoneEnteringSupport::describe(TypeBuilder<ZoneEnteringSupport>& type) {
    type.field("_zoneData", &ZoneEnteringSupport::_zoneData).nonEmpty();
}

void ZoneEnteringSupport::Initialize(InteractableObjectBaseInit& init) {
    _zoneEntering = makeOwned<ZoneEntering>(_zoneData);
    _zoneEntering->initializeFor(init);
}

// Needs the object that Initialize made, and takes its position from the body part's own trigger
// forwarder.
void ZoneEnteringSupport::PostLoadInit(const PostLoadInitCommonArgs& commonArgs, const BodyPart& bodyPart) {
    _zoneEntering->PostLoadInit(bodyPart.triggerForwarder()->transform(), commonArgs);
}

void SnapperHolderSupport::describe(TypeBuilder<SnapperHolderSupport>& type) {
    type.field("_snapperHolder", &SnapperHolderSupport::_snapperHolder).notNull();
    type.field("_slotSeparatorTag", &SnapperHolderSupport::_slotSeparatorTag);
}

void SnapperHolderSupport::PostLoadInit(const PostLoadInitCommonArgs& args, const ITracker& tracker) {
    _snapperHolder->PostLoadInit(args);
    _snapperHolder->currentlySnapped().Subscribe(tracker, [this] { ResizeSnappedObjects(); });
    if (!_snapperHolder->currentlySnapped().value().empty()) {
        // By then the figure has moved, and its bones have their scale.
        tracker.Track(ASync::AfterXFrames(2, [this] { ResizeSnappedObjects(); }));
    }
}

void SnapperHolderSupport::ResizeSnappedObjects() {
    for (const auto& snapped : _snapperHolder->TryGetSnappedInits()) {
        Transform& snapParent = _snapperHolder->GetSnapParent(snapped.get());
        // The parent's world scale becomes 1 on each axis, but x keeps its sign: -0.8 becomes -1,
        // and 0.8 becomes 1.
        SetLossyScale(snapParent, {snapParent.lossyScale().x < 0 ? -1 : 1, 1, 1});
        // Done after the parent, whose scale enters into this one.
        snapped->getTransform().SetLossyScale({1, 1, 1});
    }
}

} // namespace dv::game
