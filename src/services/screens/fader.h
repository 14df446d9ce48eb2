#pragma once

#include "core/objects/owned.h"
#include "kit/components/instance_component.h"
#include "services/screens/fade.h"

namespace dv::engine {
class Camera;
}

namespace dv::services {

/// A way to cover the screen and uncover it again. A subclass makes what is seen, and shows the alpha on it.
class FaderObjectBase : public Object {
public:
    /// Starts uncovered. `uiCamera` may be empty.
    virtual void StartOut(Transform& destination, Handle<Camera> uiCamera);
    virtual void SetAlpha(float /*alpha*/) {}
    /// Both hold for five frames, and run `action` at the end.
    virtual void FadeIn(std::function<void()> action);
    virtual void FadeOut(std::function<void()> action);
    virtual void Update();
    /// It has faded out; the action is about to run.
    virtual void EndOfFader() {}
    /// Another one takes its place.
    virtual void Destroy() {}

protected:
    /// Alpha per second.
    float m_Speed = 1;

private:
    Fade _fade;
};

/// Runs one fade object at a time.
class Fader final : public InstanceComponent<Fader> {
public:
    void Init(Handle<Camera> uiCamera) { _uiCamera = uiCamera; }

    /// Covers the screen with `fader`, which replaces the current one.
    void FadeIn(Owned<FaderObjectBase> fader, std::function<void()> action = {});
    /// Uncovers it. Without a fade object nothing happens, and `action` never runs.
    void FadeOut(std::function<void()> action = {});

private:
    void onUpdate() override;

    Owned<FaderObjectBase> m_Fader;
    Handle<Camera> _uiCamera;
};

} // namespace dv::services
