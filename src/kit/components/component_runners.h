#pragma once

#include "core/types/type_fwd.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

// Calls `f(T&)` for each component of a kind, around a component that may be gone. The components are gathered first
// and one that has died by its turn is skipped, so `f` may destroy, add and search as it likes.

namespace dv::kit {

template <class T>
void RunOnLiving(const std::vector<T*>& components, auto f) {
    for (const Handle<T>& component : std::vector<Handle<T>>(components.begin(), components.end())) {
        if (component) {
            std::invoke(f, *component);
        }
    }
}

/// On the component's own object.
template <class T>
void Run(Handle<Component> component, auto f) {
    if (component) {
        RunOnLiving(component->sceneObject().components<T>(), f);
    }
}

/// The same for a class that is only known at run time. Here a dead component is an error, and is logged.
void Run(Handle<Component> component, const std::function<void(Component&)>& f, const TypeInfo& type);

/// On its own object, and then on that and its ancestors: its own get two turns.
template <class T>
void RunParent(Handle<Component> component, auto f, Inactive inactive = Inactive::Skip) {
    Run<T>(component, std::ref(f));
    if (component) {
        RunOnLiving(component->sceneObject().componentsInParents<T>(inactive), f);
    }
}

/// On its object and the descendants.
template <class T>
void RunChilds(Handle<Component> component, auto f, Inactive inactive = Inactive::Skip) {
    if (component) {
        RunOnLiving(component->sceneObject().componentsInChildren<T>(inactive), f);
    }
}

/// The root objects of every loaded scene, in order.
std::vector<Handle<SceneObject>> AllRootObjects();

/// In every loaded scene.
template <class T>
void RunAll(auto f, Inactive inactive = Inactive::Include) {
    for (const Handle<SceneObject>& root : AllRootObjects()) {
        if (root && (inactive == Inactive::Include || root->isActiveInHierarchy())) {
            RunOnLiving(root->componentsInChildren<T>(inactive), std::ref(f));
        }
    }
}

/// Every `T` on `root` and below it, leaving out the subtrees that have a `Scope` of their own.
template <class T, class Scope>
std::vector<T*> FindComponentsWithTreeException(Handle<Transform> root, Inactive inactive = Inactive::Include) {
    if (!root) {
        return {};
    }
    std::vector<T*> found = root->sceneObject().components<T>();
    for (SceneObject* child : root->sceneObject().children()) {
        if (!child->component<Scope>() && (inactive == Inactive::Include || child->isActiveInHierarchy())) {
            std::ranges::copy(FindComponentsWithTreeException<T, Scope>(child->transform(), inactive),
                              std::back_inserter(found));
        }
    }
    return found;
}

/// On those.
template <class T, class Scope>
void RunChildsObjectScope(Handle<Component> component, auto f) {
    if (component) {
        RunOnLiving(FindComponentsWithTreeException<T, Scope>(component->transform()), f);
    }
}

} // namespace dv::kit
