/*
 * Places whatever is drawn in front of a group's contents, either as an interactive object or as a
 * bare transform. SortItself goes through GetObject, which needs both a registry and a holder
 * component that has an object; if either is lacking, the transform is placed directly.
 */
#include "game/snapping/object_in_front.h"

#include "core/types/type_builder.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/sorting/sorting_helpers.h"

namespace dv::game {

void ObjectInFront::describe(TypeBuilder<ObjectInFront>& type) {
    type.field("_transform", &ObjectInFront::_transform).notNull();
    type.field("_objectDepth", &ObjectInFront::_objectDepth);
}

Handle<InteractableObjectHolder> ObjectInFront::holder() const {
    return _transform ? _transform->sceneObject().component<InteractableObjectHolder>() : nullptr;
}

Handle<InteractableObjectBaseInit> ObjectInFront::GetObject(Handle<ObjectResolver> maybeResolver) const {
    const auto identity = maybeResolver ? holder() : nullptr;
    return identity && identity->hasInteractableObject()
               ? maybeResolver->TryGetObjectInit(identity->interactableObject(), true)
               : nullptr;
}

float ObjectInFront::SortItself(Handle<ObjectResolver> maybeResolver, float zSoFar) const {
    const auto object = GetObject(maybeResolver);
    // An interactive object is sorted by its own rules, starting at recursion depth 0, and
    // _objectDepth then plays no part.
    return object ? object->SortItself(0, zSoFar)
                  : SortingHelpers::SetWorldPosForSorting(_transform, zSoFar, _objectDepth, 0);
}

} // namespace dv::game
