/*
 * Places objects in the tree and finds them there. An object is owned by its parent's `_children`
 * or, as a root object, by its scene's `_roots`; `siblings` picks the list, and the root of a
 * detached tree has none. Adopting and moving follow one pattern: check, change the owning list,
 * let `place` update the subtree silently, then run the callbacks. The checks come before any
 * change, so a refused move leaves the tree as it was.
 */
#include "engine/loop/application.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <stdexcept>

namespace dv::engine {

SceneObject& SceneObject::createChild(std::string name) {
    Owned<SceneObject> child = createDetached(std::move(name));
    // Set directly while the child is detached, so its layer is right when it joins and nobody is
    // told of a change.
    child->_layer = _layer;
    return adopt(std::move(child));
}

SceneObject& SceneObject::adopt(Owned<SceneObject> detached) {
    requireUsable();
    SceneObject& child = *detached;
    // Catches a detached tree being adopted by one of its own members, which would make a loop of
    // owners.
    if (isWithin(child)) {
        throw std::invalid_argument("`" + child.path() + "` cannot become its own descendant.");
    }
    _children.push_back(std::move(detached));
    std::vector<Component*> affected;
    // If this object is detached too, `_scene` is null, `affected` stays empty and nothing wakes.
    child.place(this, _scene, affected);
    applyActivity(affected);
    notify(&Component::onChildrenChanged);
    return child;
}

/// Brings the subtree in line with its new place, without calling anyone; `affected` gets those to be told.
void SceneObject::place(SceneObject* parent, Scene* scene, std::vector<Component*>& affected) {
    _parent = parent;
    transform().noteChange();
    if (scene) {
        enterScene(scene, affected);
        // Has to follow `enterScene`, since a root object's activity depends on `_scene`. No list
        // is passed because `enterScene` has already added every component of the subtree.
        refreshActive(nullptr);
    }
}

void SceneObject::enterScene(Scene* scene, std::vector<Component*>& affected) {
    _scene = scene;
    for (const auto& component : _components) {
        affected.push_back(component.get());
    }
    for (const auto& child : _children) {
        child->enterScene(scene, affected);
    }
}

void SceneObject::setParent(SceneObject* parent, Keep keep) {
    // Without a parent the object becomes a root object of the scene it is in.
    moveUnder(parent, parent ? parent->_scene : _scene, keep);
}

void SceneObject::moveToScene(Scene& scene) {
    scene.requireLoaded();
    moveUnder(nullptr, &scene, Keep::World);
}

void SceneObject::keepAcrossScenes() {
    moveToScene(app().scenes().persistent());
}

void SceneObject::moveUnder(SceneObject* parent, Scene* scene, Keep keep) {
    // Clean-up code often hands things back to where they came from; for what is dying anyway that means nothing.
    if (_dying || (parent == _parent && scene == _scene)) {
        return;
    }
    if (parent) {
        parent->requireUsable();
        if (parent->isWithin(*this)) {
            throw std::invalid_argument("`" + path() + "` cannot become its own descendant.");
        }
    }
    // No siblings means the root of a detached tree, which has no list to be taken from. A null
    // `scene` is accepted only for a move below another parent by an object that is itself in no
    // scene.
    if (!siblings() || (!scene && (_scene || !parent))) {
        throw std::logic_error("`" + path() +
                               "` cannot move there: a detached tree joins a scene by being adopted, "
                               "and nothing leaves a scene for one.");
    }

    // Done while the object still hangs below its old parent, before the links change.
    if (keep == Keep::World) {
        transform().rebaseOnto(parent ? &parent->transform() : nullptr);
    }
    SceneObject* oldParent = _parent;
    // Must come before `place`, as `siblings` finds the old list through `_parent` and `_scene`.
    // `self` keeps the object alive between the two lists.
    Owned<SceneObject> self = takeFromSiblings();
    (parent ? parent->_children : scene->_roots).push_back(std::move(self));
    std::vector<Component*> affected;
    place(parent, scene, affected);

    applyActivity(affected);
    for (Component* component : affected) {
        // An earlier callback may have begun to destroy this one.
        if (!component->_dying) {
            component->invoke(&Component::onParentChanged);
        }
    }
    // The two are never the same object, as that case returned at the top. For a root object that
    // goes to another scene both are null.
    for (SceneObject* changed : {oldParent, parent}) {
        if (changed) {
            changed->notify(&Component::onChildrenChanged);
        }
    }
}

/// Null for the root of a detached tree.
std::vector<Owned<SceneObject>>* SceneObject::siblings() const {
    if (_parent) {
        return &_parent->_children;
    }
    return _scene ? &_scene->_roots : nullptr;
}

Owned<SceneObject> SceneObject::takeFromSiblings() {
    auto* list = siblings();
    if (!list) {
        return {};
    }
    const auto position = list->begin() + siblingIndex();
    Owned<SceneObject> self = std::move(*position);
    list->erase(position);
    return self;
}

SceneObject& SceneObject::root() {
    return _parent ? _parent->root() : *this;
}

bool SceneObject::isWithin(const SceneObject& ancestor) const {
    return this == &ancestor || (_parent && _parent->isWithin(ancestor));
}

SceneObject& SceneObject::child(int index) const {
    if (index < 0 || index >= childCount()) {
        throw std::out_of_range("`" + path() + "` has no child " + std::to_string(index) + ".");
    }
    return *_children[index];
}

std::vector<SceneObject*> SceneObject::children() const {
    std::vector<SceneObject*> list;
    list.reserve(_children.size());
    for (const auto& child : _children) {
        list.push_back(child.get());
    }
    return list;
}

// With five siblings and this object at index 3, the search from the end stops at its second step,
// `rend() - found` is 4, and the result is 3. The root of a detached tree gets 0.
int SceneObject::siblingIndex() const {
    const auto* list = siblings();
    if (!list) {
        return 0;
    }
    // From the end: the newest objects are the ones that move and go most often.
    const auto found =
        std::find_if(list->rbegin(), list->rend(), [this](const auto& owned) { return owned.get() == this; });
    return static_cast<int>(list->rend() - found) - 1;
}

void SceneObject::setSiblingIndex(int index) {
    auto* list = siblings();
    if (!list) {
        return;
    }
    // The index counts in the final order, so it needs no correction for the removal. In A, B, C,
    // D, moving A to 2 first leaves B, C, D and then gives B, C, A, D; an index of 99 becomes 3.
    const int target = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (target == siblingIndex()) {
        return;
    }
    Owned<SceneObject> self = takeFromSiblings();
    list->insert(list->begin() + target, std::move(self));
    if (_parent) {
        _parent->notify(&Component::onChildrenChanged);
    }
}

SceneObject* SceneObject::find(std::string_view path) {
    if (path.empty()) {
        return this;
    }
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const auto& child : _children) {
        // For `Arm/Hand` this looks for `Hand` in each child named `Arm`, so a second `Arm` is
        // tried when the first has no `Hand`. The recursion ends with an empty rest, which returns
        // the child itself.
        if (SceneObject* found = child->_name == name ? child->find(rest) : nullptr) {
            return found;
        }
    }
    return nullptr;
}

SceneObject* SceneObject::findDescendant(std::string_view name) {
    for (const auto& child : _children) {
        // Depth first: a match deep below the first child is found before the second child is
        // looked at.
        if (SceneObject* found = child->_name == name ? child.get() : child->findDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace dv::engine
