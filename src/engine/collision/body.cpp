/*
 * Tells the colliders on its object whenever the body appears, goes away or changes between
 * simulated and passive, as each of these can change which contacts they have.
 */
#include "engine/collision/body.h"

#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace dv::engine {

void Body::describe(TypeBuilder<Body>& type) {
    type.base<Component>();
    // A change through the field bypasses `setSimulated`, so it needs this notice of its own.
    type.field("_isSimulated", &Body::_isSimulated).onChange(&Body::tellColliders);
}

Vector2 Body::position() const {
    return Vector2(transform().position());
}

void Body::setPosition(Vector2 position) {
    transform().setPosition(Vector3(position, transform().position().z));
}

void Body::setSimulated(bool isSimulated) {
    if (std::exchange(_isSimulated, isSimulated) != isSimulated) {
        tellColliders();
    }
}

void Body::onWake() {
    tellColliders();
}

void Body::onDestroy() {
    tellColliders();
}

void Body::tellColliders() {
    const SceneObject& object = sceneObject();
    // The stored revision starts at the largest value, so the first call searches; later ones
    // reuse the list until the object's components change.
    if (std::exchange(_collidersRevision, object.componentsRevision()) != object.componentsRevision()) {
        _colliders = object.components<Collider>();
    }
    // A collider leaves the list only together with its memory, and that changes the revision first.
    for (Collider* collider : _colliders) {
        collider->markPartnersChanged();
    }
}

} // namespace dv::engine
