/*
 * Keeps the list of scenes and decides when things in them really go. Objects, components and
 * whole scenes that are destroyed with a delay wait in three queues of handles, which
 * `carryOutDestruction` empties. The first scene in the list is the persistent one, which stays
 * there for good, so creating only appends and unloading refuses it. Application-wide events such
 * as pause, focus and quit go through `announce` to the components of the scenes.
 */
#include "engine/scene/scene_manager.h"

#include "engine/loop/clocks.h"

#include <stdexcept>

namespace dv::engine {

// `persistent()` returns the front of the list, so this has to be the first scene created.
SceneManager::SceneManager() {
    create("Persistent");
}

Scene& SceneManager::create(std::string name, std::string address) {
    return *_scenes.emplace_back(makeOwned<Scene>(std::move(name), std::move(address)));
}

// An active scene whose unloading has begun no longer counts, so objects that callbacks create
// meanwhile land in the persistent scene instead.
Scene& SceneManager::active() const {
    return _active && _active->isLoaded() ? *_active : persistent();
}

std::vector<Scene*> SceneManager::all() const {
    std::vector<Scene*> list;
    for (const auto& scene : _scenes) {
        list.push_back(scene.get());
    }
    return list;
}

Scene* SceneManager::findScene(std::string_view nameOrAddress) const {
    for (const auto& scene : _scenes) {
        // Scenes made by code have an empty address, so without the first check an empty search
        // text would match one of them.
        if (!nameOrAddress.empty() && (scene->name() == nameOrAddress || scene->address() == nameOrAddress)) {
            return scene.get();
        }
    }
    return nullptr;
}

SceneObject* SceneManager::findObject(std::string_view nameOrPath) const {
    for (const auto& scene : _scenes) {
        if (SceneObject* found = scene->find(nameOrPath)) {
            return found;
        }
    }
    return nullptr;
}

Task<> SceneManager::unload(Scene& scene) {
    return _unloading.emplace_back(Unloading{scene, {}}).done.task();
}

void SceneManager::unloadNow(Scene& scene) {
    if (&scene == &persistent()) {
        throw std::invalid_argument("The persistent scene cannot be unloaded.");
    }
    // A second call for the same scene while its unloading is under way does nothing.
    if (scene.isLoaded()) {
        scene.unload();
        std::erase_if(_scenes, [&](const auto& owned) { return owned.get() == &scene; });
        _lastUnloadFrame = clocks().frame();
    }
}

void SceneManager::carryOutDestruction() {
    // What these destroy in their turn goes in the same frame.
    while (!_doomedComponents.empty() || !_doomedObjects.empty() || !_unloading.empty()) {
        // Each queue is swapped for an empty one before the loop, as what is destroyed may add to
        // it. An object queued by a component here still goes in this pass; a component queued by
        // an object waits for the next turn of the outer loop.
        for (const Handle<Component>& component : std::exchange(_doomedComponents, {})) {
            try {
                if (component) {
                    component->destroyNow();
                }
            } catch (...) {
                logFailure(std::current_exception());
            }
        }
        for (const Handle<SceneObject>& object : std::exchange(_doomedObjects, {})) {
            if (object) {
                object->destroyNow();
            }
        }
        for (const Unloading& request : std::exchange(_unloading, {})) {
            try {
                // The handle is empty when the scene has gone since the request; whoever awaits
                // the task is still told that it is done.
                if (request.scene) {
                    unloadNow(*request.scene);
                }
                request.done.complete();
            } catch (...) {
                request.done.fail(std::current_exception());
            }
        }
    }
}

void SceneManager::unloadEverything() {
    // No task may see a scene go and carry on.
    persistent().tasks().close();
    // Callbacks may create scenes while the others go, so this repeats until only the persistent
    // one is left. Unloading from the back keeps that one at the front.
    do {
        while (_scenes.size() > 1) {
            unloadNow(*_scenes.back());
        }
        persistent().unload();
        carryOutDestruction();
    } while (_scenes.size() > 1);
}

template <class... Arguments>
void SceneManager::announce(void (Component::*callback)(Arguments...), Arguments... arguments) const {
    for (Component* component : components<Component>()) {
        // `components` already leaves out inactive objects; this also leaves out what has not
        // woken yet and what an earlier callback began to destroy.
        if (component->_awake && !component->_dying) {
            component->invoke(callback, arguments...);
        }
    }
}

void SceneManager::announcePause(bool paused) const {
    announce(&Component::onPause, paused);
}

void SceneManager::announceFocus(bool focused) const {
    announce(&Component::onFocus, focused);
}

void SceneManager::announceQuit() const {
    announce(&Component::onQuit);
}

} // namespace dv::engine
