#pragma once

#include "kit/components/instance_component.h"
#include "services/screens/fade.h"

namespace dv::engine {
class CanvasGroup;
}

namespace dv::services {

/// Covers the screen during start-up, until the game fades it out.
class SplashScreen final : public InstanceComponent<SplashScreen> {
public:
    static void describe(TypeBuilder<SplashScreen>& type);

    /// Covers the screen at once.
    void StartSplash();
    /// Both hold for two frames, replace the running fade, and run `action` at the end.
    void FadeInSplash(std::function<void()> action = {});
    void FadeOutSplash(std::function<void()> action = {});
    bool IsOn() const;

private:
    void RegisterInstance() override;
    void onUpdate() override;

    void SetAlpha(float alpha);

    Handle<CanvasGroup> _canvasGroup;
    Handle<SceneObject> _landscapeOnlyError;
    float _fadeSpeed = 1.5f;

    Fade _fade;
};

} // namespace dv::services
