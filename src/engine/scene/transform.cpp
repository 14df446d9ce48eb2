/*
 * Keeps a scene object's local position, rotation and scale, and derives its world matrix,
 * rotation and mirror signs from them when they are read. The local setters store a value and call
 * noteChange, which marks this transform and its descendants stale; the next read runs
 * computeWorld, which brings the ancestors up to date first. World setters convert their argument
 * through the parent and then use the local setters.
 */
#include "engine/scene/transform.h"

#include <cmath>
#include <stdexcept>

namespace dv::engine {

namespace {

Vector3 signsOf(Vector3 scale) {
    return {scale.x < 0 ? -1.0F : 1.0F, scale.y < 0 ? -1.0F : 1.0F, scale.z < 0 ? -1.0F : 1.0F};
}

/// The rotation as it looks in a mirror; doing it twice gives the original.
Quaternion mirrored(Quaternion rotation, Vector3 signs) {
    // For signs (-1, 1, 1) x stays while y and z change sign, so a turn of 30 degrees about z
    // becomes one of -30.
    return {rotation.w, rotation.x * signs.y * signs.z, rotation.y * signs.x * signs.z, rotation.z * signs.x * signs.y};
}

Vector3 divideOrZero(Vector3 vector, Vector3 scale) {
    const auto divide = [](float value, float by) { return by == 0 ? 0.0F : value / by; };
    return {divide(vector.x, scale.x), divide(vector.y, scale.y), divide(vector.z, scale.z)};
}

/// One bad number would spread to every descendant, to the colliders and into the save.
void requireFinite(const Transform& transform, const char* what, float sumOfParts) {
    // An infinity or NaN in any part carries over into the sum, so one test covers them all.
    // Finite parts whose sum overflows are refused too.
    if (!std::isfinite(sumOfParts)) {
        throw std::invalid_argument(std::string("The ") + what + " given to `" + transform.debugName() +
                                    "` is not a finite number.");
    }
}

} // namespace

Vector3 Transform::localEulerAngles() const {
    return toEuler(_localRotation);
}

void Transform::setLocalPosition(Vector3 position) {
    if (position != _localPosition) {
        // NaN differs from everything, itself included, so it gets past the comparison to this
        // check, which throws before the field is written.
        requireFinite(*this, "position", position.x + position.y + position.z);
        _localPosition = position;
        noteChange();
    }
}

void Transform::setLocalRotation(Quaternion rotation) {
    if (rotation != _localRotation) {
        requireFinite(*this, "rotation", rotation.w + rotation.x + rotation.y + rotation.z);
        _localRotation = glm::normalize(rotation);
        noteChange();
    }
}

void Transform::setLocalEulerAngles(Vector3 degrees) {
    setLocalRotation(fromEuler(degrees));
}

void Transform::setLocalScale(Vector3 scale) {
    if (scale != _localScale) {
        requireFinite(*this, "scale", scale.x + scale.y + scale.z);
        _localScale = scale;
        noteChange();
    }
}

Quaternion Transform::rotation() const {
    refresh();
    return _worldRotation;
}

Vector3 Transform::eulerAngles() const {
    return toEuler(rotation());
}

Vector3 Transform::lossyScale() const {
    if (!parent()) {
        return _localScale;
    }
    // Taking the world rotation out of the matrix leaves scale and shear; the diagonal is the
    // scale and the rest is dropped.
    const glm::mat3 scale = glm::mat3_cast(glm::conjugate(rotation())) * glm::mat3(localToWorld());
    return {scale[0][0], scale[1][1], scale[2][2]};
}

void Transform::setPosition(Vector3 position) {
    const Transform* above = parent();
    if (!above) {
        setLocalPosition(position);
    } else if (_stale || position != this->position()) {
        // A stale transform comes here without the comparison, which would first have to compute
        // its world matrix.
        setLocalPosition(above->inverseTransformPoint(position));
    }
}

void Transform::setRotation(Quaternion rotation) {
    const Transform* above = parent();
    setLocalRotation(above ? above->toLocalRotation(rotation) : rotation);
}

void Transform::setEulerAngles(Vector3 degrees) {
    setRotation(fromEuler(degrees));
}

Vector3 Transform::transformPoint(Vector3 point) const {
    return Vector3(localToWorld() * Vector4(point, 1));
}

Vector3 Transform::transformVector(Vector3 vector) const {
    return Vector3(localToWorld() * Vector4(vector, 0));
}

Vector3 Transform::transformDirection(Vector3 direction) const {
    return rotation() * direction;
}

// The inverses undo one level at a time, so that a flat (zero) axis does not spoil the other two.
Vector3 Transform::inverseTransformPoint(Vector3 point) const {
    const Transform* above = parent();
    const Vector3 inParent = above ? above->inverseTransformPoint(point) : point;
    // Undoes position, rotation and scale in that order, the reverse of how computeWorld applies
    // them. With position 1, scale 2 and no rotation, 5 on an axis comes back as (5 - 1) / 2 = 2.
    return divideOrZero(glm::conjugate(_localRotation) * (inParent - _localPosition), _localScale);
}

Vector3 Transform::inverseTransformVector(Vector3 vector) const {
    const Transform* above = parent();
    const Vector3 inParent = above ? above->inverseTransformVector(vector) : vector;
    return divideOrZero(glm::conjugate(_localRotation) * inParent, _localScale);
}

Vector3 Transform::inverseTransformDirection(Vector3 direction) const {
    return glm::conjugate(rotation()) * direction;
}

Matrix4 Transform::worldToLocal() const {
    return {Vector4(inverseTransformVector({1, 0, 0}), 0), Vector4(inverseTransformVector({0, 1, 0}), 0),
            Vector4(inverseTransformVector({0, 0, 1}), 0), Vector4(inverseTransformPoint({0, 0, 0}), 1)};
}

Transform* Transform::parent() const {
    return _object && _object->_parent ? _object->_parent->_transform : nullptr;
}

void Transform::setParent(Transform* parent, Keep keep) {
    sceneObject().setParent(parent ? &parent->sceneObject() : nullptr, keep);
}

void Transform::computeWorld() const {
    const glm::mat3 turn = glm::mat3_cast(_localRotation);
    _localToWorld = Matrix4(Vector4(turn[0] * _localScale.x, 0), Vector4(turn[1] * _localScale.y, 0),
                            Vector4(turn[2] * _localScale.z, 0), Vector4(_localPosition, 1));
    _worldRotation = _localRotation;
    _worldMirror = signsOf(_localScale);
    if (const Transform* above = parent()) {
        // This call refreshes the parent, so it has to come before the two lines that read the
        // parent's rotation and mirror fields directly.
        _localToWorld = above->localToWorld() * _localToWorld;
        _worldRotation = above->_worldRotation * mirrored(_localRotation, above->_worldMirror);
        _worldMirror *= above->_worldMirror;
    }
    _stale = false;
    ++_changeStamp;
}

void Transform::noteChange() {
    // Until a read clears the flag, further changes stop here, so several in a row tell the
    // watchers once.
    if (std::exchange(_stale, true) || !_object) {
        return;
    }
    for (const auto& child : _object->_children) {
        child->_transform->noteChange();
    }
    if (_watcherCount > 0) {
        for (const auto& component : _object->_components) {
            if (component->_watchesTransform) {
                component->onTransformChanged();
            }
        }
    }
}

void Transform::countWatcher(bool added) {
    _watcherCount += added ? 1 : -1;
    // A stale transform would keep the next change to itself.
    refresh();
}

/// The local rotation that a child of this transform needs to have `world` as its world rotation.
Quaternion Transform::toLocalRotation(Quaternion world) const {
    // A world rotation is the parent's times the mirrored local one, so this takes off the
    // parent's and then mirrors back. It goes first because rotation() also brings _worldMirror up
    // to date.
    const Quaternion relative = glm::conjugate(rotation()) * world;
    return mirrored(relative, _worldMirror);
}

/// Rewrites the local values so that they give the present world placement under `newParent`.
void Transform::rebaseOnto(const Transform* newParent) {
    // Reads the world placement while the old local values still stand. The steps below overwrite
    // those without marking the cache stale.
    const Matrix4 world = localToWorld();
    _localPosition = newParent ? newParent->inverseTransformPoint(position()) : position();
    _localRotation = glm::normalize(newParent ? newParent->toLocalRotation(_worldRotation) : _worldRotation);
    for (int axis = 0; axis < 3; ++axis) {
        const Vector3 inWorld(world[axis]);
        const Vector3 inParent = newParent ? newParent->inverseTransformVector(inWorld) : inWorld;
        // Uses the new local rotation, which therefore has to be set before the loop. The axis's
        // own component keeps its sign; the other two are shear and are lost.
        _localScale[axis] = (glm::conjugate(_localRotation) * inParent)[axis];
    }
}

} // namespace dv::engine
