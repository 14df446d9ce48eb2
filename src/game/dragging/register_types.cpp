/*
 * Enters the draggable types, HandHeld, the forwarders and the inertia effects in the type
 * registry, each under a string equal to its class name.
 */
#include "core/types/type_registry.h"
#include "game/dragging/draggable_variants.h"
#include "game/dragging/hand_held.h"
#include "game/objects/properties_without_records.h"

namespace dv::game {

void registerDraggingTypes(TypeRegistry& types) {
    types.add<Draggable>("Draggable");
    types.add<DraggableForwarder>("DraggableForwarder");
    types.add<IDraggableForwarder>("IDraggableForwarder");
    // Draggable has saved data, so its property type is also tied to the function that reads that
    // data from JSON.
    SerializedInteractableConverter::add(SerializedPropertyType::Draggable, DraggableSaveData::ReadFromJObject);

    types.add<AnimatedRotationDraggable>("AnimatedRotationDraggable");
    types.add<AnimationDragBehaviourReceiver>("AnimationDragBehaviourReceiver");
    types.add<CoatHanger>("CoatHanger");
    types.add<DestroyableDraggable>("DestroyableDraggable");
    types.add<HandHeld>("HandHeld");
    // HandHeld saves nothing itself, so it is listed among the properties without records and gets
    // no reader like the one for Draggable.
    PropertiesWithoutRecords::add<HandHeld>();
    types.add<IHandHeldForwarder>("IHandHeldForwarder");
    types.add<ReturnToPlaceDraggable>("ReturnToPlaceDraggable");
    types.add<ReturnToPlaceDraggableForwarder>("ReturnToPlaceDraggableForwarder");
    types.add<ReturnToSnapperHolder>("ReturnToSnapperHolder");

    types.add<InertiaEffectAnimation>("InertiaEffectAnimation");
    types.add<InertiaEffectAnimator>("InertiaEffectAnimator");
    types.add<InertiaEffectEmpty>("InertiaEffectEmpty");
    types.add<InertiaEffectRotateTransforms>("InertiaEffectRotateTransforms");
}

} // namespace dv::game
