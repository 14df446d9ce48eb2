/*
 * Builds scene objects from the JSON of a template or a scene. For each object, `readObject`
 * applies the template it extends, then its settings, its components and its children, so that
 * later steps change what earlier ones made. A template is read by a nested `ObjectReader` on the
 * same object, linked through `_outer` to the reader that asked for it. References are looked up
 * by `findInFile` within the reader's own scope.
 */
#include "engine/assets/object_reader.h"

#include "core/types/names.h"
#include "core/types/type_registry.h"
#include "engine/assets/template.h"
#include "engine/scene/transform.h"

namespace dv::engine {
namespace {

Component* findComponent(const SceneObject& object, const TypeInfo& type, std::size_t number) {
    std::size_t seen = 0;
    for (const Owned<Component>& component : object.allComponents()) {
        // The type must be the very same one; a component of a derived class is not counted.
        if (describedValue(*component).type == &type && ++seen == number) {
            return component.get();
        }
    }
    return nullptr;
}

} // namespace

ObjectReader::ObjectReader(const AssetFile& file, PathScope scope, const ObjectReader* outer)
    : ContentReader(file), _scope(scope), _outer(outer) {}

bool ObjectReader::readTemplate(const AssetFile& file, SceneObject& root) {
    return ObjectReader(file, PathScope(root), nullptr).readRoot();
}

std::vector<Owned<SceneObject>> ObjectReader::readScene(const AssetFile& file) {
    std::vector<Owned<SceneObject>> roots;
    // The scope refers to `roots` itself, so paths also reach the roots that are added while the
    // file is read.
    ObjectReader reader(file, PathScope(roots), nullptr);
    reader._sceneRoots = &roots;
    reader.readChildren(nullptr, file.json());
    // Comes after the last object, since a reference may name one that stands further down in the
    // file.
    reader.finish();
    return roots;
}

bool ObjectReader::readRoot() {
    const Json* json = catalogue().jsonOf(file());
    if (!json || !readObject(*_scope.root(), *json, true)) {
        return false;
    }
    finish();
    return true;
}

bool ObjectReader::readObject(SceneObject& object, const Json& json, bool isNew) {
    // A lone string is short for an object that has nothing but "extends".
    if (json.isString()) {
        return extend(object, json, isNew);
    }
    if (!json.isObject()) {
        return attempt([&] { json.throwExpected("an object, or the address of a template"); });
    }
    if (const Json* base = json.find("extends")) {
        const Step step(*this, "extends");
        // Without its base the object is given up, whereas a bad setting, component or child below
        // is reported and the rest is still read.
        if (!extend(object, *base, isNew)) {
            return false;
        }
    }

    for (const auto& [key, value] : json.members()) {
        // Keys that look like type names are left to `readComponents`, and the two others have
        // steps of their own.
        if (!looksLikeTypeName(key) && key != "extends" && key != "children") {
            const Step step(*this, key);
            attempt([&] { readSetting(object, key, value); });
        }
    }
    readComponents(object, json);
    if (const Json* children = json.find("children")) {
        const Step step(*this, "children");
        attempt([&] { readChildren(&object, *children); });
    }
    return true;
}

bool ObjectReader::extend(SceneObject& object, const Json& address, bool isNew) {
    const AssetFile* base = nullptr;
    const bool isFound = attempt([&] {
        if (!isNew) {
            throw JsonError("this object is inherited, so it cannot extend a template as well");
        }
        for (const std::string& candidate : addressesFor(address.asString())) {
            const AssetFile* found = catalogue().findFile(AssetFile::addressOf(candidate).append(Template::EXTENSION));
            // "kitchen/apple" may well extend the "apple" at the top.
            if (found && (!base || base == &file())) {
                base = found;
            }
        }
        if (!base) {
            throw JsonError(format("there is no template at \"{}\"", address.asString()));
        }

        std::string chain = base->address();
        // Walks out through the readers that are still at work. If "a" extends "b" and "b" extends
        // "a", the inner reader finds "a" again and reports "a -> b -> a" instead of recursing
        // without end.
        for (const ObjectReader* reader = this; reader; reader = reader->_outer) {
            chain = format("{} -> {}", reader->file().address(), chain);
            if (&reader->file() == base) {
                throw JsonError("templates extend each other: " + chain);
            }
        }
    });
    if (!isFound) {
        return false;
    }

    const std::string name = object.name();
    // The scope starts at this object, so the base's paths cannot climb into the tree around it.
    // The base is read to its end, `finish` included, before this file changes anything.
    const bool isRead = ObjectReader(*base, PathScope(object), this).readRoot();
    // The base may have set a name of its own, but the object keeps the one that it was created
    // with.
    object.setName(name);
    return isRead;
}

void ObjectReader::readSetting(SceneObject& object, const std::string& key, const Json& json) {
    Transform& transform = object.transform();
    // Reads into a copy of the current value and gives it back for the setter, so the transform is
    // never written to directly.
    const auto edited = [&](auto value) {
        read(valueRef(value), json);
        return value;
    };
    if (key == "position") {
        transform.setLocalPosition(edited(transform.localPosition()));
    } else if (key == "rotation") {
        transform.setLocalRotation(edited(transform.localRotation()));
    } else if (key == "scale") {
        // A lone number leaves z alone, so that the depth steps between the children stay as they are.
        const Vector3 scale = transform.localScale();
        // With an inherited scale of (1, 1, 5), the number 2 gives (2, 2, 5).
        transform.setLocalScale(json.isNumber() ? Vector3(Vector2(json.asFloat()), scale.z) : edited(scale));
    } else if (key == "name") {
        object.setName(json.asString());
    } else if (key == "active") {
        object.setActive(json.asBool());
    } else if (key == "layer") {
        if (json.asInt() < 0 || json.asInt() >= SceneObject::LAYER_COUNT) {
            json.throwExpected("a layer from 0 to 31");
        }
        object.setLayer(json.asInt());
    } else if (key == "abstract" && &object == _scope.root()) {
        // Only checks that the value is a bool; it changes nothing on the object. The key is
        // accepted just on a template's root, and a scene has none.
        json.asBool();
    } else {
        throw JsonError("unknown field; an object has extends, name, active, layer, position, rotation, scale, "
                        "children and components");
    }
}

void ObjectReader::readComponents(SceneObject& object, const Json& json) {
    struct Entry {
        const Json::Member& member;
        const TypeInfo* type;
        Component* existing;
    };
    // The numbers in the keys count the components as they were inherited.
    std::vector<Entry> entries;
    // All keys are looked up before any change. If "Door" is null and "Door#2" has fields,
    // removing the first door at once would turn the second into "Door", and "Door#2" would no
    // longer be found.
    for (const Json::Member& member : json.members()) {
        if (!looksLikeTypeName(member.key)) {
            continue;
        }
        const NumberedName key = parseNumberedName(member.key);
        const TypeInfo* type = types().find(key.name);
        entries.push_back({member, type, type ? findComponent(object, *type, key.number) : nullptr});
    }

    for (const Entry& entry : entries) {
        const Step step(*this, entry.member.key);
        attempt([&] {
            if (!entry.type) {
                throw JsonError(format("unknown type \"{}\"", parseNumberedName(entry.member.key).name));
            }
            readComponent(object, entry.existing, *entry.type, entry.member.value);
        });
    }
}

void ObjectReader::readComponent(SceneObject& object, Component* existing, const TypeInfo& type, const Json& json) {
    if (&type == &typeOf<Transform>()) {
        throw JsonError("position, rotation and scale go on the object itself");
    }
    if (existing) {
        // Noted for a removal as well, so a component cannot be both changed and removed by one
        // file.
        noteChange(*existing);
    }
    if (json.isNull()) {
        if (!existing) {
            throw JsonError("there is no such component to remove");
        }
        return existing->destroyNow();
    }

    Component* component = existing;
    if (!component) {
        Owned<Object> made = type.canCreate() ? type.create() : nullptr;
        // Ownership is released only after this test, so an object of another kind is freed when
        // the exception leaves.
        if (!dynamic_cast<Component*>(made.get())) {
            throw JsonError(type.name() + " is not a component");
        }
        component = &object.addComponent(Owned<Component>::adopt(static_cast<Component*>(made.release())));
        noteChange(*component);
    }

    // `findInFile` resolves relative paths from this object, so it must be set before the fields
    // are read.
    setHolder(&object);
    // "enabled" is the component's own switch, unless the type describes a field of that name;
    // then it is read like the other fields.
    if (!json.contains("enabled") || type.findField("enabled")) {
        read(describedValue(*component), json);
        return;
    }
    Json fields = json;
    // Taken out of a copy, as the type does not describe it and it would count as an unknown
    // field.
    fields.erase("enabled");
    read(describedValue(*component), fields);
    const Step step(*this, "enabled");
    attempt([&] { component->setEnabled(json.at("enabled").asBool()); });
}

void ObjectReader::readChildren(SceneObject* parent, const Json& json) {
    // The numbers in the keys count the children as they were inherited.
    std::vector<SceneObject*> inherited;
    for (const Json::Member& member : json.members()) {
        // Null marks a child that does not exist yet. Looking up the keys first keeps "Apple#2" on
        // the second inherited apple even if "Apple" is removed by an earlier entry.
        inherited.push_back(_scope.follow(parent, member.key));
    }

    for (std::size_t i = 0; i < inherited.size(); ++i) {
        const auto& [key, value] = json.members()[i];
        const Step step(*this, key);
        attempt([&] {
            // A key with a slash gets a second look, because an earlier entry may have added its
            // object: after a new "Body" with a child "Seat", "Body/Seat" changes that seat. A
            // plain key does not, so new "Apple" and "Apple#2" become two objects.
            SceneObject* child = inherited[i]                         ? inherited[i]
                                 : key.find('/') != std::string::npos ? _scope.follow(parent, key)
                                                                      : nullptr;
            // Refuses "", ".a" and "a/../b", and a path that ends at the parent itself.
            if (key.empty() || key.starts_with('.') || key.find("/.") != std::string::npos ||
                (child && child == parent)) {
                throw JsonError("a child needs a name that does not start with a dot");
            }
            // The pointer dates from before the loop, so an earlier entry may have removed the
            // object since.
            if (child && !child->isAlive()) {
                throw JsonError("this object has been removed");
            }
            if (!child && value.isNull()) {
                throw JsonError("there is no such child to remove");
            }
            if (!child) {
                addChild(parent, key, value);
            } else if (!value.isNull()) {
                readObject(*child, value, false);
            } else if (child->parent()) {
                child->destroyNow();
            }
        });
    }
}

void ObjectReader::addChild(SceneObject* parent, const std::string& key, const Json& json) {
    const std::size_t slash = key.rfind('/');
    // For "Body/Seat", `parent` becomes "Body". Objects on the way are not created, so a missing
    // one is an error.
    if (slash != std::string::npos && !(parent = _scope.follow(parent, key.substr(0, slash)))) {
        throw JsonError(format("there is no object at \"{}\"", key.substr(0, slash)));
    }

    // The number only tells the keys apart: "Apple#2" makes an object named "Apple".
    std::string name(parseNumberedName(std::string_view(key).substr(slash + 1)).name);
    SceneObject& child = parent ? parent->createChild(std::move(name))
                                : *_sceneRoots->emplace_back(SceneObject::createDetached(std::move(name)));
    if (readObject(child, json, true)) {
        return;
    }
    // A child that could not be read is taken away again, so no half-built object stays in the
    // tree.
    if (parent) {
        child.destroyNow();
    } else {
        // Reading the child adds objects only below it, so it is still the last root.
        _sceneRoots->pop_back();
    }
}

/// A second change could move a list while a reference inside it still waits to be filled in.
void ObjectReader::noteChange(const Object& object) {
    // `insert` gives false for a serial that is already in the set, for instance when "Seat" is
    // reached once through "Body" and again as "Body/Seat".
    if (!_changed.insert(object.serial()).second) {
        throw JsonError("this file changes the component in another place too");
    }
}

Object* ObjectReader::findInFile(std::string_view target, const WantedClass& wanted, Object* holder) {
    // The holder may have been removed by a later entry while its reference was waiting.
    if (!holder || !holder->isAlive()) {
        return nullptr;
    }
    // "Body/Seat:BoxCollider#2" splits into the path "Body/Seat" and the second BoxCollider on it.
    // Without a colon, both `min` calls stop at the end of the text, and the part is empty.
    const std::size_t colon = std::min(target.find(':'), target.size());
    const NumberedName part = parseNumberedName(target.substr(std::min(colon + 1, target.size())));
    const TypeInfo* partType = types().find(part.name);
    if (!part.name.empty() && !partType) {
        return nullptr;
    }

    const auto accepts = [&](const Object& candidate) {
        if (!wanted.accepts(candidate)) {
            return false;
        }
        const TypeInfo* type = partType ? TypeInfo::find(typeid(candidate)) : nullptr;
        // A named type also matches the classes derived from it, but the candidate must suit the
        // reference's own class as well.
        return !partType || (type && type->isA(*partType));
    };
    // The meanings come best first, and one that has nothing suitable is passed over for the next.
    // The cast holds because `readComponent` sets only scene objects as holders.
    for (SceneObject* object : _scope.meanings(target.substr(0, colon), static_cast<SceneObject&>(*holder))) {
        if (Object* found = findOnObject(*object, accepts, part.number)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace dv::engine
