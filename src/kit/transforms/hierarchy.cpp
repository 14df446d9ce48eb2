/*
 * Finds, lists, names, relayers and destroys objects by walking the scene tree. The functions keep
 * no state between calls, and the destroying overloads end in one choice between a deferred and an
 * immediate destruction.
 */
#include "kit/transforms/hierarchy.h"

namespace dv::kit {

std::string DebugPath(const Transform& transform, int entryLimit) {
    std::string path = transform.sceneObject().name();
    // Ancestors are put in front one at a time, nearest first, so a limit cuts names off at the
    // root end: C under B under A gives "B/C" for a limit of 1, and just "C" for 0 or less.
    for (const Transform* above = transform.parent(); above && entryLimit > 0; above = above->parent(), --entryLimit) {
        path.insert(0, above->sceneObject().name() + "/");
    }
    return path;
}

bool IsParentOf(Handle<Transform> child, Handle<Transform> parent) {
    return child && parent && child->sceneObject().isWithin(parent->sceneObject());
}

std::vector<Handle<Transform>> GetChildTransforms(Handle<Transform> transform) {
    std::vector<Handle<Transform>> children;
    // Testing the handle in the loop condition makes an empty one yield an empty list.
    for (int i = 0; transform && i < transform->childCount(); ++i) {
        children.push_back(transform->child(i));
    }
    return children;
}

Handle<Transform> FindDeepChild(Transform& parent, std::string_view name) {
    // The front is removed only after its children have joined the back, so each level is finished
    // before a deeper one starts and the shallowest match wins.
    for (std::deque waiting{&parent.sceneObject()}; !waiting.empty(); waiting.pop_front()) {
        if (waiting.front()->name() == name) {
            return waiting.front()->transform();
        }
        std::ranges::copy(waiting.front()->children(), std::back_inserter(waiting));
    }
    return {};
}

Handle<Transform> FindByName(Handle<Transform> dest, std::string_view name, Inactive inactive) {
    if (name.empty() || !dest) {
        return {};
    }
    for (Transform* transform : dest->sceneObject().componentsInChildren<Transform>(inactive)) {
        if (transform->sceneObject().name() == name) {
            return transform;
        }
    }
    return {};
}

void SetLayerRecursively(Transform& transform, int layer) {
    transform.sceneObject().setLayer(layer);
    for (SceneObject* child : transform.sceneObject().children()) {
        SetLayerRecursively(child->transform(), layer);
    }
}

void DestroySafe(Handle<SceneObject> object) {
    if (object) {
        object->scene() ? object->destroy() : object->destroyNow();
    }
}

void DestroySafe(Handle<Component> component) {
    if (component) {
        component->sceneObject().scene() ? component->destroy() : component->destroyNow();
    }
}

void DestroySafeSceneObject(Handle<Component> component) {
    if (component) {
        // Passes the object and not the component, which selects the first overload and destroys
        // the whole object.
        DestroySafe(component->sceneObject());
    }
}

} // namespace dv::kit
