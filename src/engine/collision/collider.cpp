/*
 * Gives each collider an area in the world and tells the collision world when that goes out of
 * date. The measurements go through shape(), which has the subclass build the area on demand and
 * keeps it while the collider is enabled. Setters and transform events end in markChanged(), which
 * drops the area and queues the collider; a layer event ends in markPartnersChanged(), which keeps
 * the area.
 */
#include "engine/collision/collider.h"

#include "core/types/type_builder.h"
#include "engine/collision/body.h"
#include "engine/collision/collision_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace dv::engine {

void Collider::describe(TypeBuilder<Collider>& type) {
    type.base<Component>();
    type.field("_isTrigger", &Collider::_isTrigger).onChange(&Collider::markChanged);
    type.field("_offset", &Collider::_offset).onChange(&Collider::markChanged);
}

void Collider::setTrigger(bool isTrigger) {
    _isTrigger = isTrigger;
    markChanged();
}

void Collider::setOffset(Vector2 offset) {
    _offset = offset;
    markChanged();
}

Bounds Collider::bounds() const {
    const Vector3 position = transform().position();
    const WorldShape& area = shape();
    // An empty area gives a box without size at the transform's position, where the offset plays
    // no part.
    if (area.isEmpty()) {
        return {position, {}};
    }
    return Bounds::fromMinMax(Vector3(area.lowerCorner(), position.z), Vector3(area.upperCorner(), position.z));
}

bool Collider::contains(Vector2 worldPoint) const {
    return shape().contains(worldPoint);
}

Vector2 Collider::closestPoint(Vector2 worldPoint) const {
    return shape().closestPoint(worldPoint);
}

bool Collider::overlaps(const Collider& other) const {
    return shape().overlaps(other.shape());
}

Vector2 Collider::toWorld(Vector2 point) const {
    return Vector2(transform().transformPoint(Vector3(point + _offset, 0)));
}

const WorldShape& Collider::shape() const {
    // Outside the world nobody tells the collider that it has moved.
    if (!_shape || !_isInWorld) {
        _shape = buildShape();
    }
    return *_shape;
}

const Body* Collider::body() const {
    const SceneObject& object = sceneObject();
    // std::exchange stores the new revision and returns the old one, so the lookup runs only when
    // they differ. The initial maximum makes the first call look.
    if (std::exchange(_bodyRevision, object.componentsRevision()) != object.componentsRevision()) {
        _body = object.component<Body>();
    }
    return _body;
}

Collider::Contact* Collider::contactWith(const Collider& other) {
    const auto found = std::ranges::find_if(_contacts, [&](const Contact& contact) { return contact.other == &other; });
    return found == _contacts.end() ? nullptr : &*found;
}

bool Collider::forgetContactWith(const Collider& other) {
    // The flag is read before the erase, which invalidates the pointer.
    const Contact* contact = contactWith(other);
    const bool wasAnnounced = contact && contact->isAnnounced;
    std::erase_if(_contacts, [&](const Contact& each) { return each.other == &other; });
    return wasAnnounced;
}

void Collider::markChanged() {
    _shape.reset();
    if (_isInWorld) {
        collisionWorld().noteChange(*this, true);
    }
}

void Collider::markPartnersChanged() {
    if (_isInWorld) {
        collisionWorld().noteChange(*this, false);
    }
}

void Collider::onEnable() {
    // Must come before markChanged(), which queues nothing while this is false.
    _isInWorld = true;
    watchTransform(true);
    // Outside the world its layer matters to nobody until it comes back.
    watchLayer(true);
    markChanged();
}

void Collider::onDisable() {
    // Cleared before remove(), so that a change made by an exit listener does not queue the
    // collider again.
    _isInWorld = false;
    watchTransform(false);
    watchLayer(false);
    collisionWorld().remove(*this);
}

void Collider::onTransformChanged() {
    markChanged();
}

void Collider::onLayerChanged() {
    markPartnersChanged();
}

} // namespace dv::engine
