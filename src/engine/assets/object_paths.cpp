/*
 * Turns the paths that content files use into objects. `PathScope` walks names up and down within
 * one file, where a null object stands for the top of a scene, and `meanings` ranks the objects
 * that a path could stand for. `findOnObject` then picks the object itself, a component or a
 * nested configuration out of one of them.
 */
#include "engine/assets/object_paths.h"

#include "core/types/described.h"
#include "core/types/names.h"

namespace dv::engine {

Object* findOnObject(SceneObject& object, const ObjectFilter& accepts, std::size_t number) {
    Object* found = nullptr;
    std::size_t seen = 0;
    const auto consider = [&](Object& candidate) {
        // The order of the tests matters: `seen` goes up only for accepted candidates. With
        // `number` 2, the first match sets it to 1 and is passed over, and the second is taken.
        if (!found && accepts(candidate) && ++seen == number) {
            found = &candidate;
        }
    };
    consider(object);
    for (const Owned<Component>& component : object.allComponents()) {
        consider(*component);
    }
    for (const Owned<Component>& component : object.allComponents()) {
        if (found) {
            break;
        }
        visitValues(describedValue(*component), [&](ValueRef value) {
            if (value.type->shape() != ValueShape::Record) {
                return;
            }
            const auto asObject = static_cast<const TypeInfo&>(*value.type).traits().asObject;
            // The visit may come upon the component itself, which was already counted above and
            // would otherwise take up two numbers.
            if (asObject && asObject(value.data) != component.get()) {
                consider(*asObject(value.data));
            }
        });
    }
    return found;
}

std::vector<SceneObject*> PathScope::childrenOf(SceneObject* parent) const {
    if (parent) {
        return parent->children();
    }
    std::vector<SceneObject*> roots;
    for (const Owned<SceneObject>& root : *_sceneRoots) {
        roots.push_back(root.get());
    }
    return roots;
}

SceneObject* PathScope::child(SceneObject* parent, std::string_view name) const {
    const NumberedName wanted = parseNumberedName(name);
    std::size_t seen = 0;
    for (SceneObject* candidate : childrenOf(parent)) {
        // The name is compared first, so only namesakes are counted: "Apple#2" passes over the
        // first "Apple" and any "Pear".
        if (candidate->name() == wanted.name && ++seen == wanted.number) {
            return candidate;
        }
    }
    return nullptr;
}

SceneObject* PathScope::follow(SceneObject* start, std::string_view path) const {
    SceneObject* object = start;
    for (const std::string_view name : splitPath(path, '/')) {
        if (name == "..") {
            // Going up from the top would leave the file. In a scene, ".." from a root object
            // gives null, the top, from where a further name is looked up among the roots.
            if (object == _root) {
                return nullptr;
            }
            object = object->parent();
        } else if (name != "." && !(object = child(object, name))) {
            return nullptr;
        }
    }
    return object;
}

void PathScope::collectNamed(SceneObject* parent, std::string_view name, std::vector<SceneObject*>& found) const {
    for (SceneObject* candidate : childrenOf(parent)) {
        if (candidate->name() == name) {
            found.push_back(candidate);
        }
        collectNamed(candidate, name, found);
    }
}

std::vector<SceneObject*> PathScope::meanings(std::string_view path, SceneObject& holder) const {
    std::vector<SceneObject*> objects;
    if (!path.starts_with('/')) {
        objects.push_back(follow(&holder, path));
    }
    // An empty path means the holder alone, and one that starts with a dot is relative to the
    // holder, so neither is tried from the top.
    if (!path.empty() && !path.starts_with('.')) {
        objects.push_back(follow(_root, path));
    }
    // Paths that lead nowhere have given null, as has a path that ends at the top of a scene.
    std::erase(objects, nullptr);
    if (!objects.empty()) {
        return objects;
    }

    const std::size_t slash = std::min(path.find('/'), path.size());
    collectNamed(_root, path.substr(0, slash), objects);
    // For "Seat/Arm", each "Seat" in the file is collected, and "Arm" is followed from it only if
    // there is exactly one. Several would be ambiguous, so the result is then empty.
    SceneObject* below = objects.size() == 1 ? follow(objects[0], path.substr(slash)) : nullptr;
    return below ? std::vector{below} : std::vector<SceneObject*>();
}

} // namespace dv::engine
