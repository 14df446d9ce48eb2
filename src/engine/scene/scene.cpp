/*
 * Owns the root objects of a scene, takes in detached ones, finds objects by name or path, and
 * destroys everything on unloading. Both ways of adding a single object end in the `adopt` that
 * takes a list, so activation happens in one place.
 */
#include "engine/scene/scene.h"

#include <stdexcept>

namespace dv::engine {

Scene::Scene(std::string name, std::string address) : _name(std::move(name)), _address(std::move(address)) {}

SceneObject& Scene::createObject(std::string name) {
    return adopt(SceneObject::createDetached(std::move(name)));
}

SceneObject& Scene::adopt(Owned<SceneObject> detached) {
    SceneObject& root = *detached;
    std::vector<Owned<SceneObject>> one;
    one.push_back(std::move(detached));
    adopt(std::move(one));
    return root;
}

void Scene::adopt(std::vector<Owned<SceneObject>> detached) {
    // Checked before anything is moved, so a refused call leaves no root half adopted.
    requireLoaded();
    std::vector<Component*> affected;
    for (Owned<SceneObject>& root : detached) {
        root->place(nullptr, this, affected);
        _roots.push_back(std::move(root));
    }
    // Runs after all roots are placed, so callbacks of the first can already find the last.
    SceneObject::applyActivity(affected);
}

std::vector<SceneObject*> Scene::rootObjects() const {
    std::vector<SceneObject*> list;
    list.reserve(_roots.size());
    for (const auto& root : _roots) {
        list.push_back(root.get());
    }
    return list;
}

SceneObject* Scene::find(std::string_view nameOrPath) const {
    // For `Door/Handle` the slash is at 4: roots named `Door` are asked for `Handle`. Only when no
    // root answers are the descendants searched.
    const std::size_t slash = nameOrPath.find('/');
    const std::string_view rest = slash == std::string_view::npos ? "" : nameOrPath.substr(slash + 1);
    for (const auto& root : _roots) {
        if (SceneObject* found = root->name() == nameOrPath.substr(0, slash) ? root->find(rest) : nullptr) {
            return found;
        }
    }
    for (const auto& root : _roots) {
        if (SceneObject* found = root->findDescendant(nameOrPath)) {
            return found;
        }
    }
    return nullptr;
}

void Scene::requireLoaded() const {
    if (!isAlive()) {
        throw std::logic_error("The scene `" + _name + "` is unloaded.");
    }
}

void Scene::unload() {
    // Tasks go first, so that their clean-up still finds the objects.
    _tasks.close();
    // Objects may create others as they go.
    for (auto roots = rootObjects(); !roots.empty(); roots = rootObjects()) {
        // A root already being destroyed may still be listed; without this the loop would keep
        // meeting it and never end.
        std::erase_if(roots, [](const SceneObject* root) { return root->_dying; });
        if (roots.empty()) {
            break;
        }
        SceneObject::destroyTogether(roots);
    }
}

} // namespace dv::engine
