#pragma once

#include "engine/scene/scene_object.h"

#include <functional>

// How one object of a content file names another: "Body/Seat", or "Body/Seat:BoxCollider#2".

namespace dv::engine {

using ObjectFilter = std::function<bool(const Object&)>;

/// The `number`th that passes the filter, out of: the object itself, its components, and then the configurations that
/// are nested in its components, depth first.
Object* findOnObject(SceneObject& object, const ObjectFilter& accepts, std::size_t number = 1);

/// The objects that the paths of one file can reach.
class PathScope {
public:
    /// A template: everything from its root down.
    explicit PathScope(SceneObject& root) : _root(&root) {}
    /// A scene.
    explicit PathScope(const std::vector<Owned<SceneObject>>& roots) : _sceneRoots(&roots) {}

    /// The top of the file: a template's root, or null for a scene.
    SceneObject* root() const { return _root; }

    /// The child of that name, as "Apple" or "Apple#2". A null parent is the top of a scene.
    SceneObject* child(SceneObject* parent, std::string_view name) const;
    /// Follows a path of names, "." and "..", without leaving the file.
    SceneObject* follow(SceneObject* start, std::string_view path) const;
    /// What a path may mean when `holder` has it in a field, best first: from the holder, from the top of the file, and
    /// from the one object in the file that has the path's first name. A leading slash means only the top.
    std::vector<SceneObject*> meanings(std::string_view path, SceneObject& holder) const;

private:
    std::vector<SceneObject*> childrenOf(SceneObject* parent) const;
    void collectNamed(SceneObject* parent, std::string_view name, std::vector<SceneObject*>& found) const;

    SceneObject* _root = nullptr;
    const std::vector<Owned<SceneObject>>* _sceneRoots = nullptr;
};

} // namespace dv::engine
