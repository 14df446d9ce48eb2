#pragma once

#include "engine/scene/scene_object.h"

// Copies of templates and of live objects. A copy has its own configuration: references inside the tree point into the
// copy, and all others, assets among them, are shared. Only described fields are copied, and a component whose class
// is not registered is left out.

namespace dv::engine {

/// Where a copy goes. What is left open stays as in the original, relative to the new parent.
struct Placement {
    /// Null for a root object of the active scene.
    SceneObject* parent = nullptr;
    /// In the world.
    Option<Vector3> position;
    Option<Quaternion> rotation;
};

/// A copy that is in no scene yet, for changes that must come before it wakes. A parent or a scene then adopts it.
Owned<SceneObject> cloneDetached(const SceneObject& original);

/// Copies the object and its descendants, puts the copy in place and wakes it.
///
///     instantiate(*assets().load<SceneObject>("food/apple"), {.position = where});
SceneObject& instantiate(const SceneObject& original, const Placement& placement = {});

/// Copies the component's whole object, and gives the component's own copy.
Component& instantiateOwnerOf(const Component& original, const Placement& placement);

template <std::derived_from<Component> T>
T& instantiate(const T& original, const Placement& placement = {}) {
    return static_cast<T&>(instantiateOwnerOf(original, placement));
}

} // namespace dv::engine
