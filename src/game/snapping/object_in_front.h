#pragma once

#include "core/types/type_fwd.h"
#include "game/forward.h"

namespace dv::game {

/// What is drawn just in front of the things that a group holds, such as the front wall of a box. It is a plain
/// transform or an interactive object.
class ObjectInFront {
public:
    static void describe(TypeBuilder<ObjectInFront>& type);

    ObjectInFront() = default;
    ObjectInFront(Handle<Transform> transform, float objectDepth) : _transform(transform), _objectDepth(objectDepth) {}

    const Handle<Transform>& transform() const { return _transform; }
    /// How thick it is when it is a plain transform.
    float objectDepth() const { return _objectDepth; }
    /// Empty for a plain transform.
    Handle<InteractableObjectHolder> holder() const;

    /// Empty for a plain transform, and without a registry.
    Handle<InteractableObjectBaseInit> GetObject(Handle<ObjectResolver> maybeResolver) const;
    /// Gives the next free z.
    float SortItself(Handle<ObjectResolver> maybeResolver, float zSoFar) const;

private:
    Handle<Transform> _transform;
    float _objectDepth = 0;
};

} // namespace dv::game
