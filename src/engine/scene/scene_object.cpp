/*
 * Runs the life of a scene object: its construction with a transform, its components, its activity
 * and its destruction. State is changed across the whole subtree first and callbacks run
 * afterwards, so a callback never sees a tree that is half switched or half marked. Activity flows
 * down from parent to child in `refreshActive`, which collects the components concerned, and
 * `applyActivity` then attaches, wakes and starts or stops them. Destruction goes through
 * `destroyTogether`, whether for one object or several, and ends in `onExpire`, which cuts the
 * links between the object and its components. Since callbacks may change anything, loops that
 * call them work on copied lists and check each component again.
 */
#include "engine/scene/scene_object.h"

#include "core/text/type_name.h"
#include "engine/loop/application.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <array>

#include <stdexcept>

namespace dv::engine {

SceneObject& SceneObject::create(std::string name) {
    return app().scenes().active().createObject(std::move(name));
}

Owned<SceneObject> SceneObject::createDetached(std::string name) {
    return makeOwned<SceneObject>(std::move(name));
}

// The transform is linked by hand because `addComponent` refuses one. It becomes the first
// component, owned by the list, while `_transform` is only a shortcut to it.
SceneObject::SceneObject(std::string name) : _name(std::move(name)) {
    constexpr std::size_t USUAL_COMPONENT_COUNT = 4;
    _components.reserve(USUAL_COMPONENT_COUNT);
    Owned<Transform> transform = makeOwned<Transform>();
    _transform = transform.get();
    _transform->_object = this;
    _components.emplace_back(std::move(transform));
}

// Built from the root down by recursion, so a hand below an arm below a body gives
// `Body/Arm/Hand`.
std::string SceneObject::path() const {
    return _parent ? _parent->path() + "/" + _name : _name;
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) {
        throw std::out_of_range("`" + path() + "` cannot be on layer " + std::to_string(layer) + ".");
    }
    // The new layer is stored in any case. Callbacks are skipped when it is the same as before,
    // when the object is detached or dying, or when nobody watches.
    if (std::exchange(_layer, layer) == layer || !_scene || _dying || !_layerWatcher) {
        return;
    }
    // Those there now, as a callback may make others watch or stop watching.
    constexpr std::size_t FEW = 4;
    // Up to four watchers fit on the stack: the first one plus at most three more. With four more,
    // five in all, the vector is used.
    std::array<Component*, FEW> few{_layerWatcher};
    std::vector<Component*> many;
    std::span<Component* const> listed = std::span(few).first(1);
    if (_moreLayerWatchers.size() < FEW) {
        std::ranges::copy(_moreLayerWatchers, few.begin() + 1);
        listed = std::span(few).first(1 + _moreLayerWatchers.size());
    } else {
        many.push_back(_layerWatcher);
        many.insert(many.end(), _moreLayerWatchers.begin(), _moreLayerWatchers.end());
        listed = many;
    }
    for (Component* component : listed) {
        // One that an earlier callback made stop watching is no longer told, as it may be gone.
        if (component->_watchesLayer && component->_attached && !component->_dying) {
            component->invoke(&Component::onLayerChanged);
        }
    }
}

// Keeps the rule that `_moreLayerWatchers` is empty while `_layerWatcher` is null, on which the
// early return in `setLayer` relies. With watchers A, B and C, removing A moves B into the single
// slot and leaves C in the list, so the order of asking is kept.
void SceneObject::countLayerWatcher(Component& component, bool added) {
    if (added && !_layerWatcher) {
        _layerWatcher = &component;
    } else if (added) {
        _moreLayerWatchers.push_back(&component);
    } else if (_layerWatcher == &component) {
        _layerWatcher = nullptr;
        if (!_moreLayerWatchers.empty()) {
            _layerWatcher = _moreLayerWatchers.front();
            _moreLayerWatchers.erase(_moreLayerWatchers.begin());
        }
    } else {
        std::erase(_moreLayerWatchers, &component);
    }
}

// `onExpire` clears the pointer, so this also serves as the check that the object still exists.
Transform& SceneObject::transform() const {
    if (!_transform) {
        throw std::logic_error("The scene object `" + _name + "` is destroyed.");
    }
    return *_transform;
}

void SceneObject::requireUsable() const {
    if (_dying) {
        throw std::logic_error("The scene object `" + path() + "` is being destroyed.");
    }
}

void SceneObject::setActive(bool active) {
    if (std::exchange(_activeSelf, active) != active) {
        std::vector<Component*> affected;
        refreshActive(&affected);
        applyActivity(affected);
    }
}

// Reads the parent's `_activeInHierarchy`, so the parent must be up to date first; a root object
// is active by being in a scene. When the result is unchanged the descendants cannot change
// either, and the walk stops: a child switched off itself stays off, with all below it, when its
// parent is switched on. `affected` is null when the caller already has its list.
void SceneObject::refreshActive(std::vector<Component*>* affected) {
    const bool active = _activeSelf && !_dying && (_parent ? _parent->_activeInHierarchy : _scene != nullptr);
    if (std::exchange(_activeInHierarchy, active) == active) {
        return;
    }
    if (affected) {
        for (const auto& component : _components) {
            affected->push_back(component.get());
        }
    }
    for (const auto& child : _children) {
        child->refreshActive(affected);
    }
}

// Every step looks at the state as it is by then, because each callback may change or destroy anything.
void SceneObject::applyActivity(std::span<Component* const> components) {
    // Three passes, so that all are attached before the first wakes, and all active ones have been
    // woken before any is set running.
    for (Component* component : components) {
        component->noteAttached();
    }
    for (Component* component : components) {
        component->wakeIfActive();
    }
    for (Component* component : components) {
        // `_object` is null when an earlier callback removed the component.
        if (component->_object && !component->_object->_activeInHierarchy) {
            component->stopAllRoutines();
        }
        component->updateRunning();
    }
}

void SceneObject::notify(void (Component::*callback)()) {
    // Components of a detached object are not told of anything, as they have not woken.
    if (!_scene || _dying) {
        return;
    }
    // Those there now, as a callback may add or remove components. Most objects have a few, which are listed on the
    // stack: an object that gains or loses a child tells its components each time.
    constexpr std::size_t FEW = 8;
    std::array<Component*, FEW> few{};
    std::vector<Component*> many;
    std::span<Component* const> listed;
    if (_components.size() <= FEW) {
        std::ranges::transform(_components, few.begin(), [](const auto& owned) { return owned.get(); });
        listed = std::span(few).first(_components.size());
    } else {
        many = components<Component>();
        listed = many;
    }
    for (Component* component : listed) {
        if (component->_attached && !component->_dying) {
            component->invoke(callback);
        }
    }
}

Component& SceneObject::addComponent(Owned<Component> component) {
    // Called only because it throws once the object is destroyed.
    transform();
    if (!component || dynamic_cast<Transform*>(component.get())) {
        throw std::invalid_argument("`" + path() + "` cannot take an empty component or a second transform.");
    }
    Component* added = component.get();
    added->_object = this;
    _components.push_back(std::move(component));
    // Raised before anything wakes, so that a callback that compares revisions already sees the
    // new component.
    ++_componentsRevision;
    // In a detached object the component stays asleep until the tree is adopted.
    if (_scene) {
        applyActivity({&added, 1});
    }
    return *added;
}

// The object itself is visited whatever its activity, and a visitor that returns true ends the
// search. Going down, an inactive child hides everything below it; going up, an inactive ancestor
// is passed over but the climb goes on.
bool SceneObject::search(Reach reach, Inactive inactive, void* result, Visitor visit) const {
    const auto visitOwn = [&](const SceneObject& object) {
        return std::ranges::any_of(object._components, [&](const auto& owned) { return visit(*owned, result); });
    };
    const auto counts = [&](const SceneObject& object) {
        // Nothing in a detached tree is active in the hierarchy, so there each object's own switch
        // decides.
        return inactive == Inactive::Include || (_scene ? object._activeInHierarchy : object._activeSelf);
    };
    if (visitOwn(*this)) {
        return true;
    }
    if (reach == Reach::Down) {
        return std::ranges::any_of(_children, [&](const auto& child) {
            return counts(*child) && child->search(reach, inactive, result, visit);
        });
    }
    if (reach == Reach::Up) {
        for (const SceneObject* ancestor = _parent; ancestor; ancestor = ancestor->_parent) {
            if (counts(*ancestor) && visitOwn(*ancestor)) {
                return true;
            }
        }
    }
    return false;
}

void SceneObject::throwMissing(const std::type_info& type) const {
    throw std::runtime_error("`" + path() + "` has no " + shortTypeName(type) + ".");
}

// The source is made on first request, so objects that nobody asks have none. For an object that
// is dying or gone the token is cancelled from the start.
CancellationToken SceneObject::lifetime() {
    if (_dying || !isAlive()) {
        return CancellationToken::cancelled();
    }
    if (!_lifetime) {
        _lifetime.emplace();
    }
    return _lifetime->token();
}

void SceneObject::destroy() {
    if (!isDoomed()) {
        // With this set `isDoomed` is true, so repeated calls queue the object once.
        _destroyRequested = true;
        app().scenes().destroyLater(*this);
    }
}

void SceneObject::destroyNow() {
    SceneObject* self = this;
    destroyTogether({&self, 1});
}

void SceneObject::removeComponent(Component& component) {
    if (&component == _transform) {
        throw std::logic_error("The transform of `" + path() + "` can only be destroyed with its object.");
    }
    component.beginDestruction();
    // `_object` is null when the component has meanwhile been taken out of its object, and then
    // nothing is left to unlist. Otherwise the watchers go first, as `countLayerWatcher` keeps
    // plain pointers that must not outlast the component.
    if (component._object) {
        component.watchTransform(false);
        component.watchLayer(false);
        component._object = nullptr;
        std::erase_if(_components, [&](const auto& owned) { return owned.get() == &component; });
        ++_componentsRevision;
    }
}

// Only sets flags and calls nobody, so by the first callback the whole subtree counts as dying.
// Parents are listed before their children.
void SceneObject::markDying(std::vector<SceneObject*>& subtree) {
    _dying = true;
    _activeInHierarchy = false;
    subtree.push_back(this);
    for (const auto& child : _children) {
        child->markDying(subtree);
    }
}

void SceneObject::destroyTogether(std::span<SceneObject* const> roots) {
    std::vector<SceneObject*> dyingRoots;
    std::vector<SceneObject*> objects;
    for (SceneObject* root : roots) {
        // Leaves out a root that is already being destroyed, or that was marked as a descendant of
        // an earlier one in the list.
        if (!root->_dying) {
            dyingRoots.push_back(root);
            root->markDying(objects);
        }
    }
    std::vector<Component*> components;
    for (const SceneObject* object : objects) {
        for (const auto& component : object->_components) {
            components.push_back(component.get());
        }
    }

    // The order holds for all objects together: every component is brought to its inactive state,
    // then the lifetimes are cancelled, and only then does the destruction of components begin.
    for (Component* component : components) {
        component->updateRunning();
    }
    for (const SceneObject* object : objects) {
        if (object->_lifetime) {
            object->_lifetime->cancel();
        }
    }
    for (Component* component : components) {
        component->beginDestruction();
    }

    // Last first, so that emptying a scene does not shift its list for every object.
    std::ranges::reverse(dyingRoots);
    for (SceneObject* root : dyingRoots) {
        // Read before the object expires, because `onExpire` clears `_parent`.
        SceneObject* parent = root->_parent;
        root->takeFromSiblings().reset();
        // The root of a detached tree is owned elsewhere.
        root->expire();
        if (parent) {
            parent->notify(&Component::onChildrenChanged);
        }
    }
}

// Everything below dies with the object, and what is pinned must not point back at it.
void SceneObject::onExpire() {
    _dying = true;
    _scene = nullptr;
    _parent = nullptr;
    _transform = nullptr;

    for (const auto& component : _components) {
        component->_dying = true;
        component->_object = nullptr;
    }
    _layerWatcher = nullptr;
    // `std::exchange` empties the member before the old content is destroyed, so code that runs
    // meanwhile and looks at this object finds empty lists rather than half-destroyed ones.
    std::exchange(_moreLayerWatchers, {});
    std::exchange(_children, {});
    std::exchange(_components, {});
    ++_componentsRevision;
}

} // namespace dv::engine
