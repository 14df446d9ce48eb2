#pragma once

#include "engine/scene/transform.h"
#include "services/more_apps/banner_tweener.h"

// What the banner's tweeners move, and the eyes that blink on it. Angles are Euler degrees.

namespace dv::services {

class TweenAnchorMoreApps final : public UITweenerMoreApps {
public:
    static void describe(TypeBuilder<TweenAnchorMoreApps>& type);
    static TweenAnchorMoreApps& Begin(SceneObject& object, float duration, Vector3 start, Vector3 end, float delay);

    /// The anchored position, with the local z.
    Vector3 position() const;
    void setPosition(Vector3 position);

    Vector3 from{};
    Vector3 to{};

private:
    void OnUpdate(float factor, bool) override { setPosition(from * (1 - factor) + to * factor); }
};

class TweenRotationMoreApps final : public UITweenerMoreApps {
public:
    static void describe(TypeBuilder<TweenRotationMoreApps>& type);
    /// From the rotation that it has. Without a duration it is there at once.
    static TweenRotationMoreApps& Begin(SceneObject& object, float duration, const Quaternion& rotation);
    static TweenRotationMoreApps& Begin(SceneObject& object, float duration, Vector3 euler);

    Quaternion rotation() const { return transform().localRotation(); }
    void setRotation(const Quaternion& rotation) { transform().setLocalRotation(rotation); }

    Vector3 from{};
    Vector3 to{};

private:
    void OnUpdate(float factor, bool) override;
};

/// The same for any transform; by default its own.
class TweenLocalRotationMoreApps final : public UITweenerMoreApps {
public:
    static void describe(TypeBuilder<TweenLocalRotationMoreApps>& type);
    /// From the object's world rotation.
    static TweenLocalRotationMoreApps& Begin(SceneObject& object, float duration, Vector3 euler, OnFinished onFinished);
    static TweenLocalRotationMoreApps& Begin(SceneObject& object, float duration, Vector3 start, Vector3 end,
                                             OnFinished onFinished);

    Handle<Transform> m_Transform;
    Vector3 m_From{};
    Vector3 m_To{};

private:
    void OnUpdate(float factor, bool) override;
};

/// Moves nothing; it only keeps time.
class TweenRotationBaseMoreApps final : public UITweenerMoreApps {
    void OnUpdate(float, bool) override {}
};

/// Swaps two objects. Its first fixed step opens the eyes.
class EyesBlinker final : public Component {
public:
    static void describe(TypeBuilder<EyesBlinker>& type);
    void NextFrame();

private:
    void onFixedStep() override;

    Handle<SceneObject> _eyesOpen;
    Handle<SceneObject> _eyesClosed;
    bool _areEyesOpenedNow = false;
    float _time = 0;
};

/// Swaps the first two children of an object: open, then closed. Its first fixed step closes the eyes.
class EyesBlinker2 final : public Component {
public:
    static void describe(TypeBuilder<EyesBlinker2>& type);
    void NextFrame();

private:
    void onFixedStep() override;

    Handle<Transform> _eyes;
    int _frame = 0;
    float _time = 0;
};

} // namespace dv::services
