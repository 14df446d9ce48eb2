#include "core/types/type_registry.h"
#include "engine/scene/transform.h"

namespace dv::engine {

// These three are authored by the keys of an object and copied with it. Their descriptions serve clips and events.

void SceneObject::describe(TypeBuilder<SceneObject>& type) {
    type.property("active", &SceneObject::isActiveSelf, &SceneObject::setActive);
    type.method("SetActive", &SceneObject::setActive);
}

void Component::describe(TypeBuilder<Component>& type) {
    type.property("enabled", &Component::isEnabled, &Component::setEnabled);
    type.method("SetEnabled", &Component::setEnabled);
}

void Transform::describe(TypeBuilder<Transform>& type) {
    type.property("position", &Transform::localPosition, &Transform::setLocalPosition);
    type.property("rotation", &Transform::localEulerAngles, &Transform::setLocalEulerAngles);
    type.property("scale", &Transform::localScale, &Transform::setLocalScale);
}

void registerSceneTypes(TypeRegistry& types) {
    types.add<SceneObject>("SceneObject");
    types.add<Transform>("Transform");
}

} // namespace dv::engine
