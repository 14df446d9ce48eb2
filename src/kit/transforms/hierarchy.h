#pragma once

#include "engine/scene/transform.h"

// Walks of the scene tree. Those that take a handle accept a dead or empty one, and find nothing.

namespace dv::kit {

/// The names down to the transform, joined by slashes, with at most `entryLimit` ancestors.
std::string DebugPath(const Transform& transform, int entryLimit = 999);

/// Is `parent` the transform itself or one of its ancestors?
bool IsParentOf(Handle<Transform> child, Handle<Transform> parent);

/// The first `A` of each transform on the way up that has one, active or not, nearest first.
template <class A>
std::vector<Handle<A>> GetComponentsInParents(Handle<Transform> transform, bool includeSelf = true) {
    std::vector<Handle<A>> found;
    for (Transform* at = transform && !includeSelf ? transform->parent() : transform.get(); at; at = at->parent()) {
        if (A* component = at->sceneObject().component<A>()) {
            found.push_back(component);
        }
    }
    return found;
}

/// The nearest of those; empty when there is none.
template <class A>
Handle<A> GetComponentInParents(Handle<Transform> transform, bool includeSelf = true) {
    Transform* start = transform && !includeSelf ? transform->parent() : transform.get();
    return start ? start->sceneObject().componentInParents<A>(Inactive::Include) : nullptr;
}

std::vector<Handle<Transform>> GetChildTransforms(Handle<Transform> transform);

/// Breadth first, from `parent` itself, active or not.
Handle<Transform> FindDeepChild(Transform& parent, std::string_view name);
/// Depth first, from `dest` itself. The empty name finds nothing.
Handle<Transform> FindByName(Handle<Transform> dest, std::string_view name, Inactive inactive = Inactive::Skip);

void SetLayerRecursively(Transform& transform, int layer);

// These destroy at the end of the frame, or at once what is in no scene, such as part of a template being edited.
void DestroySafe(Handle<SceneObject> object);
void DestroySafe(Handle<Component> component);
void DestroySafeSceneObject(Handle<Component> component);

} // namespace dv::kit
