#pragma once

#include "core/math/quaternion.h"
#include "core/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace dv::engine {

/// Where a scene object is: position, rotation and signed scale relative to its parent. Every object has exactly one.
///
/// World values are right at once after any change; they are computed when first read. Whoever caches something derived
/// from them compares `changeStamp()`, or asks to be told (`Component::watchTransform`). Euler angles are degrees,
/// applied about z, then x, then y, and read back in [0, 360).
class Transform final : public Component {
public:
    static void describe(TypeBuilder<Transform>& type);

    Vector3 localPosition() const { return _localPosition; }
    Quaternion localRotation() const { return _localRotation; }
    Vector3 localEulerAngles() const;
    Vector3 localScale() const { return _localScale; }
    void setLocalPosition(Vector3 position);
    void setLocalRotation(Quaternion rotation);
    void setLocalEulerAngles(Vector3 degrees);
    void setLocalScale(Vector3 scale);

    Vector3 position() const { return Vector3(localToWorld()[3]); }
    /// Under a mirrored parent a local turn shows the other way round, and so does this.
    Quaternion rotation() const;
    Vector3 eulerAngles() const;
    /// The world scale along the object's own axes, with its sign. It leaves out any shear.
    Vector3 lossyScale() const;
    void setPosition(Vector3 position);
    void setRotation(Quaternion rotation);
    void setEulerAngles(Vector3 degrees);

    // The object's own axes in the world, of length 1.
    Vector3 right() const { return transformDirection({1, 0, 0}); }
    Vector3 up() const { return transformDirection({0, 1, 0}); }
    Vector3 forward() const { return transformDirection({0, 0, 1}); }

    // From local to world and back. A vector ignores position, and a direction scale as well. On the way back, an axis
    // whose scale is zero gives zero.
    Vector3 transformPoint(Vector3 point) const;
    Vector3 transformVector(Vector3 vector) const;
    Vector3 transformDirection(Vector3 direction) const;
    Vector3 inverseTransformPoint(Vector3 point) const;
    Vector3 inverseTransformVector(Vector3 vector) const;
    Vector3 inverseTransformDirection(Vector3 direction) const;

    const Matrix4& localToWorld() const {
        refresh();
        return _localToWorld;
    }
    Matrix4 worldToLocal() const;

    /// Differs from its earlier values whenever the world placement may have changed. Never 0.
    std::uint64_t changeStamp() const {
        refresh();
        return _changeStamp;
    }

    // The object's hierarchy, for code that deals in transforms.
    Transform* parent() const;
    void setParent(Transform* parent, Keep keep = Keep::World);
    int childCount() const { return sceneObject().childCount(); }
    Transform& child(int index) const { return sceneObject().child(index).transform(); }

private:
    friend class Component;
    friend class SceneObject;

    void refresh() const {
        if (_stale) {
            computeWorld();
        }
    }
    void computeWorld() const;
    void noteChange();
    void countWatcher(bool added);
    Quaternion toLocalRotation(Quaternion world) const;
    void rebaseOnto(const Transform* newParent);

    Vector3 _localPosition{0, 0, 0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1, 1, 1};

    mutable Matrix4 _localToWorld{1};
    mutable Quaternion _worldRotation{1, 0, 0, 0};
    /// -1 for each axis that is mirrored an odd number of times from the root down to here, else 1.
    mutable Vector3 _worldMirror{1, 1, 1};
    mutable std::uint64_t _changeStamp = 0;
    /// A stale transform has only stale descendants, which lets a run of changes stop at the first.
    mutable bool _stale = true;
    int _watcherCount = 0;
};

} // namespace dv::engine
