#pragma once

#include "game/forward.h"
#include "services/screens/fader.h"

namespace dv::engine {
class CanvasGroup;
}

namespace dv::game {

/// The game's way of covering the screen: the resource "Fader_Prefab", faded by its canvas group.
class ProjectFader final : public FaderObjectBase {
public:
    void StartOut(Transform& destination, Handle<Camera> uiCamera) override;
    void SetAlpha(float alpha) override;
    void EndOfFader() override { Destroy(); }
    void Destroy() override;

private:
    Handle<CanvasGroup> _cachedCanvasGroup;
    Handle<SceneObject> m_Object;
};

} // namespace dv::game
