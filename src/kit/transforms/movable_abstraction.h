#pragma once

#include "engine/scene/transform.h"

namespace dv::engine {
class Body;
}

namespace dv::kit {

/// How the game moves a thing without caring whether it has a body. It is a small value that owns nothing: test it
/// for liveness, since using one whose object is gone throws.
class MovableAbstraction {
public:
    /// Which of its two objects it stands for, and is positioned through.
    enum class Case { UnsafeGetTransform, Rigidbody2D };

    MovableAbstraction() = default;
    MovableAbstraction(Transform& transform) : _transform(transform) {}
    MovableAbstraction(Handle<Transform> transform) : _transform(transform) {}
    /// Keeps the body, but stands for its transform.
    MovableAbstraction(Body& body);
    MovableAbstraction(Case which, Handle<Transform> transform, Handle<Body> body)
        : _transform(transform), _body(body), _case(which) {}

    // In both cases.
    const Handle<Transform>& unsafeGetTransform() const { return _transform; }
    const Handle<Body>& rigidbody2D() const { return _body; }
    Transform& transform() const { return *_transform; }

    Option<Handle<Transform>> AsUnsafeGetTransform() const { return usesBody() ? None : Some(_transform); }
    Option<Handle<Body>> AsRigidbody2D() const { return usesBody() ? Some(_body) : None; }

    /// The object that it stands for.
    Handle<Component> component() const;
    explicit operator bool() const { return static_cast<bool>(component()); }
    SceneObject& sceneObject() const { return component()->sceneObject(); }
    const std::string& name() const { return sceneObject().name(); }

    Vector2 position2D() const;
    Vector3 position3D() const { return _transform->position(); }
    float z() const { return position3D().z; }
    /// Keeps the depth.
    void SetPosition2D(Vector2 worldPos) const;
    Vector3 SetPosition3D(Vector3 worldPos) const;
    void SetPositionZ(float z) const;

    Vector3 localPosition() const { return _transform->localPosition(); }
    void SetLocalPosition(Vector3 position) const { _transform->setLocalPosition(position); }
    /// Keeps the depth in the world.
    void SetLocalPosition(Vector2 position) const;

    Vector3 localScale() const { return _transform->localScale(); }
    Vector3 lossyScale() const { return _transform->lossyScale(); }
    void SetLocalScale(Vector3 scale) const { _transform->setLocalScale(scale); }
    void SetLossyScale(Vector3 scale) const;
    Vector3 GetScaleForXFlipping() const;
    Vector3 GetWorldScaleForXFlipping() const;

    Quaternion rotation() const { return _transform->rotation(); }
    Quaternion localRotation() const { return _transform->localRotation(); }
    Vector3 eulerAngles() const { return _transform->eulerAngles(); }
    Vector3 localEulerAngles() const { return _transform->localEulerAngles(); }
    void SetEulerAngles(Vector3 degrees) const { _transform->setEulerAngles(degrees); }
    void SetLocalEulerAngles(Vector3 degrees) const { _transform->setLocalEulerAngles(degrees); }
    /// Also clears the x and y angles.
    void SetLocalEulerAnglesZ(float degrees) const { SetLocalEulerAngles({0, 0, degrees}); }
    void SetLocalRotationToIdentity() const { _transform->setLocalRotation({}); }
    void SetWorldRotationToIdentity() const { _transform->setRotation({}); }

    Transform* parent() const { return _transform->parent(); }
    void SetParentAdvanced(Transform* parent, bool keepLocalScale = false, bool keepLocalRotation = false,
                           bool worldPositionStays = true) const;

    Vector3 TransformPoint(Vector3 point) const { return _transform->transformPoint(point); }
    Vector3 InverseTransformPoint(Vector3 point) const { return _transform->inverseTransformPoint(point); }

    std::string DebugPath() const;
    std::string ToString() const;
    std::int32_t GetHashCode() const { return MixHash(HashOf(_case), HashOf(standsFor())); }

    bool operator==(const MovableAbstraction& other) const {
        return _case == other._case && standsFor() == other.standsFor();
    }

private:
    bool usesBody() const { return _case == Case::Rigidbody2D; }
    AnyHandle standsFor() const { return usesBody() ? AnyHandle(_body) : AnyHandle(_transform); }

    Handle<Transform> _transform;
    Handle<Body> _body;
    Case _case = Case::UnsafeGetTransform;
};

} // namespace dv::kit
