#pragma once

#include "core/objects/owned.h"
#include "core/objects/remembered_cast.h"
#include "engine/scene/component.h"

#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace dv::engine {

class Scene;

/// Whether a search also looks at inactive descendants or ancestors. The object it starts from is always searched.
enum class Inactive : bool { Skip, Include };

/// Which placement stays as it is when an object gets another parent.
enum class Keep : bool { World, Local };

/// A named node of a scene: it owns a transform, its other components and its children.
///
/// A *detached* object is in no scene, and nothing in it wakes. Templates stay that way; a copy is built that way and
/// then adopted, which wakes all of it at once.
///
/// Searches return null when they find nothing. Pointers and references stay valid until the frame ends; keep a
/// `Handle` for longer.
class SceneObject final : public Object {
public:
    static constexpr int LAYER_COUNT = 32;

    static void describe(TypeBuilder<SceneObject>& type);

    /// A new root object of the active scene.
    static SceneObject& create(std::string name);
    static Owned<SceneObject> createDetached(std::string name);
    /// A new last child, on this object's layer and at its origin.
    SceneObject& createChild(std::string name);
    /// Takes a detached tree as the last child, keeping its local placement.
    SceneObject& adopt(Owned<SceneObject> detached);

    /// For `makeOwned`; use the functions above.
    explicit SceneObject(std::string name);

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    /// The names from the root down, joined by slashes.
    std::string path() const;
    std::string debugName() const override { return path(); }

    int layer() const { return _layer; }
    /// Sets this object's layer, not its children's.
    void setLayer(int layer);

    bool isActiveSelf() const { return _activeSelf; }
    /// In a scene, and active like all its ancestors.
    bool isActiveInHierarchy() const { return _activeInHierarchy; }
    void setActive(bool active);

    /// Throws once the object is destroyed.
    Transform& transform() const;

    /// Null while detached.
    Scene* scene() const { return _scene; }
    /// Makes this a root object of `scene`, keeping its world placement.
    void moveToScene(Scene& scene);
    /// Moves it to the scene that is never unloaded.
    void keepAcrossScenes();

    // Hierarchy

    SceneObject* parent() const { return _parent; }
    SceneObject& root();
    /// Makes this the last child of `parent`, or a root object of its scene for null.
    void setParent(SceneObject* parent, Keep keep = Keep::World);
    /// True for `ancestor` itself too.
    bool isWithin(const SceneObject& ancestor) const;

    int childCount() const { return static_cast<int>(_children.size()); }
    SceneObject& child(int index) const;
    /// A copy of the list, so the loop over it may change the hierarchy.
    std::vector<SceneObject*> children() const;
    int siblingIndex() const;
    /// An index past either end means that end.
    void setSiblingIndex(int index);

    /// A child by name, or a descendant by slash path, active or not. The empty path is the object itself.
    SceneObject* find(std::string_view path);
    /// The first descendant of that name at any depth, active or not.
    SceneObject* findDescendant(std::string_view name);

    // Components. `T` is a component class or an interface; descendants are searched depth first.

    template <class T, class... Arguments>
    T& addComponent(Arguments&&... arguments) {
        return static_cast<T&>(addComponent(makeOwned<T>(std::forward<Arguments>(arguments)...)));
    }

    /// For a component that is set up before it wakes.
    Component& addComponent(Owned<Component> component);

    /// In the order they were added; the transform is the first.
    std::span<const Owned<Component>> allComponents() const { return _components; }
    /// Changes whenever a component is added or removed, so that a component that keeps what it found among its
    /// siblings knows when to look again.
    std::uint64_t componentsRevision() const { return _componentsRevision; }

    template <class T>
    T* component() const {
        return first<T>(Reach::Self, Inactive::Include);
    }

    /// Throws when there is none.
    template <class T>
    T& requireComponent() const {
        T* found = component<T>();
        if (!found) {
            throwMissing(typeid(T));
        }
        return *found;
    }

    /// Adds one when there is none.
    template <class T>
    T& ensureComponent() {
        T* found = component<T>();
        return found ? *found : addComponent<T>();
    }

    template <class T>
    T* componentInChildren(Inactive inactive = Inactive::Skip) const {
        return first<T>(Reach::Down, inactive);
    }

    template <class T>
    T* componentInParents(Inactive inactive = Inactive::Skip) const {
        return first<T>(Reach::Up, inactive);
    }

    template <class T>
    std::vector<T*> components() const {
        return all<T>(Reach::Self, Inactive::Include);
    }

    template <class T>
    std::vector<T*> componentsInChildren(Inactive inactive = Inactive::Skip) const {
        return all<T>(Reach::Down, inactive);
    }

    template <class T>
    std::vector<T*> componentsInParents(Inactive inactive = Inactive::Skip) const {
        return all<T>(Reach::Up, inactive);
    }

    // Destruction

    /// Destroys the object and its descendants at the end of the frame. May be repeated.
    void destroy();
    void destroyNow();
    /// True from the call of `destroy` on this very object, and while it is being destroyed.
    bool isDoomed() const { return _destroyRequested || _dying; }
    /// Cancelled when the object is destroyed, whether or not it was ever active.
    CancellationToken lifetime();

private:
    friend class Component;
    friend class Scene;
    friend class Transform;

    enum class Reach { Self, Down, Up };
    /// Returns true to end the search.
    using Visitor = bool (*)(Component& candidate, void* result);

    template <class T>
    T* first(Reach reach, Inactive inactive) const {
        T* found = nullptr;
        search(reach, inactive, &found, [](Component& candidate, void* result) {
            return (*static_cast<T**>(result) = rememberedCast<T>(&candidate)) != nullptr;
        });
        return found;
    }

    template <class T>
    std::vector<T*> all(Reach reach, Inactive inactive) const {
        std::vector<T*> found;
        search(reach, inactive, &found, [](Component& candidate, void* result) {
            if (T* match = rememberedCast<T>(&candidate)) {
                static_cast<std::vector<T*>*>(result)->push_back(match);
            }
            return false;
        });
        return found;
    }

    bool search(Reach reach, Inactive inactive, void* result, Visitor visit) const;
    [[noreturn]] void throwMissing(const std::type_info& type) const;
    void requireUsable() const;

    std::vector<Owned<SceneObject>>* siblings() const;
    Owned<SceneObject> takeFromSiblings();
    void moveUnder(SceneObject* parent, Scene* scene, Keep keep);
    void place(SceneObject* parent, Scene* scene, std::vector<Component*>& affected);
    void enterScene(Scene* scene, std::vector<Component*>& affected);
    void refreshActive(std::vector<Component*>* affected);
    static void applyActivity(std::span<Component* const> components);
    void notify(void (Component::*callback)());
    void countLayerWatcher(Component& component, bool added);

    void removeComponent(Component& component);
    void markDying(std::vector<SceneObject*>& subtree);
    static void destroyTogether(std::span<SceneObject* const> roots);
    void onExpire() override;

    std::string _name;
    Scene* _scene = nullptr;
    SceneObject* _parent = nullptr;
    Transform* _transform = nullptr;
    std::vector<Owned<Component>> _components;
    std::uint64_t _componentsRevision = 0;
    std::vector<Owned<SceneObject>> _children;
    std::optional<CancellationSource> _lifetime;
    int _layer = 0;
    /// The components that asked for `onLayerChanged`, in the order they asked: nearly always a lone collider, which is
    /// kept beside the object rather than in a list of its own.
    Component* _layerWatcher = nullptr;
    std::vector<Component*> _moreLayerWatchers;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyRequested = false;
    bool _dying = false;
};

} // namespace dv::engine
