#pragma once

#include "core/types/type_fwd.h"
#include "engine/scene/component.h"

namespace dv::engine {

/// Fades or switches off everything on its object and below. Groups inside groups multiply.
class CanvasGroup final : public Component {
public:
    static void describe(TypeBuilder<CanvasGroup>& type);

    float alpha() const { return _alpha; }
    void setAlpha(float alpha) { _alpha = Clamp01(alpha); }
    /// While false, the buttons and toggles inside still take touches but do not react.
    bool isInteractable() const { return _interactable; }
    void setInteractable(bool interactable) { _interactable = interactable; }
    /// While false, touches pass through to whatever lies behind.
    bool takesTouches() const { return _takesTouches; }
    void setTakesTouches(bool takesTouches) { _takesTouches = takesTouches; }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _takesTouches = true;
};

} // namespace dv::engine
