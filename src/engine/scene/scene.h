#pragma once

#include "core/async/task_scope.h"
#include "core/objects/object.h"
#include "core/objects/owned.h"
#include "engine/scene/scene_object.h"

#include <string>
#include <vector>

namespace dv::engine {

/// Root objects that are loaded and unloaded together, and the tasks that belong to them. `SceneManager` makes these.
class Scene final : public Object {
public:
    Scene(std::string name, std::string address);

    const std::string& name() const { return _name; }
    /// Where it was loaded from; empty for a scene made by code.
    const std::string& address() const { return _address; }
    std::string debugName() const override { return _name; }

    /// False from the moment its unloading begins.
    bool isLoaded() const { return !_tasks.isClosed(); }
    TaskScope& tasks() { return _tasks; }

    SceneObject& createObject(std::string name);
    /// Takes a detached tree as the last root object, which wakes it.
    SceneObject& adopt(Owned<SceneObject> detached);
    /// Takes several, so that all are in place before the first wakes.
    void adopt(std::vector<Owned<SceneObject>> detached);

    /// A copy of the list, so the loop over it may change the hierarchy.
    std::vector<SceneObject*> rootObjects() const;
    /// By slash path from a root object, or else the first of that name at any depth; active or not.
    SceneObject* find(std::string_view nameOrPath) const;

    template <class T>
    T* component(Inactive inactive = Inactive::Skip) const {
        const std::vector<T*> found = components<T>(inactive);
        return found.empty() ? nullptr : found.front();
    }

    template <class T>
    std::vector<T*> components(Inactive inactive = Inactive::Skip) const {
        std::vector<T*> found;
        for (const auto& root : _roots) {
            if (inactive == Inactive::Include || root->isActiveInHierarchy()) {
                const std::vector<T*> below = root->componentsInChildren<T>(inactive);
                found.insert(found.end(), below.begin(), below.end());
            }
        }
        return found;
    }

private:
    friend class SceneManager;
    friend class SceneObject;

    void requireLoaded() const;
    void unload();

    std::string _name;
    std::string _address;
    TaskScope _tasks;
    std::vector<Owned<SceneObject>> _roots;
};

} // namespace dv::engine
