#pragma once

#include "core/async/task.h"
#include "core/objects/handle.h"
#include "engine/scene/scene.h"

#include <string>
#include <vector>

namespace dv::engine {

/// The loaded scenes, reached through `app().scenes()`. Any number can be loaded side by side. Filling a scene from a
/// file is the business of engine/assets.
class SceneManager {
public:
    SceneManager();

    /// A new, empty scene. It does not become the active one by itself.
    Scene& create(std::string name, std::string address = {});
    /// Holds what outlives scenes. Its tasks are the application's.
    Scene& persistent() const { return *_scenes.front(); }
    /// Gets the objects that are created without a parent. It is the persistent scene while no other is set.
    Scene& active() const;
    void setActive(Scene& scene) { _active = scene; }

    /// The persistent scene first, then in the order they were created.
    std::vector<Scene*> all() const;
    Scene* findScene(std::string_view nameOrAddress) const;
    /// `Scene::find` over all scenes.
    SceneObject* findObject(std::string_view nameOrPath) const;

    template <class T>
    T* component(Inactive inactive = Inactive::Skip) const {
        const std::vector<T*> found = components<T>(inactive);
        return found.empty() ? nullptr : found.front();
    }

    template <class T>
    std::vector<T*> components(Inactive inactive = Inactive::Skip) const {
        std::vector<T*> found;
        for (const auto& scene : _scenes) {
            const std::vector<T*> inScene = scene->components<T>(inactive);
            found.insert(found.end(), inScene.begin(), inScene.end());
        }
        return found;
    }

    /// At the end of the frame, cancels the scene's tasks and then destroys its objects.
    Task<> unload(Scene& scene);
    void unloadNow(Scene& scene);
    /// The frame in which a scene was last unloaded, or -1 before any.
    int lastUnloadFrame() const { return _lastUnloadFrame; }

private:
    friend class Application;
    friend class Component;
    friend class SceneObject;

    struct Unloading {
        Handle<Scene> scene;
        TaskSource<> done;
    };

    void destroyLater(Component& component) { _doomedComponents.emplace_back(component); }
    void destroyLater(SceneObject& object) { _doomedObjects.emplace_back(object); }
    void carryOutDestruction();
    void unloadEverything();
    void announcePause(bool paused) const;
    void announceFocus(bool focused) const;
    void announceQuit() const;

    template <class... Arguments>
    void announce(void (Component::*callback)(Arguments...), Arguments... arguments) const;

    std::vector<Owned<Scene>> _scenes;
    Handle<Scene> _active;
    std::vector<Handle<Component>> _doomedComponents;
    std::vector<Handle<SceneObject>> _doomedObjects;
    std::vector<Unloading> _unloading;
    int _lastUnloadFrame = -1;
};

} // namespace dv::engine
