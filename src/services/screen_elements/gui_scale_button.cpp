/*
 * Tweens the first child's scale to 0.8 on pointer down and back to 1 on pointer up, until
 * onDestroy disposes the subscriptions.
 */
#include "services/screen_elements/gui_scale_button.h"

#include "engine/scene/transform.h"
#include "engine/ui/pointer_trigger.h"
#include "kit/tweening/adaptive/adaptive_entities.h"
#include "kit/tweening/adaptive/tween_adaptive.h"

namespace dv::services {

void GuiScaleButton::onStart() {
    const auto& trigger = sceneObject().requireComponent<PointerTrigger>();
    trigger.onDown().Subscribe(m_Triggers, [this] { scaleTo(0.8f); });
    trigger.onUp().Subscribe(m_Triggers, [this] { scaleTo(1); });
}

void GuiScaleButton::scaleTo(float scale) {
    // Child 0 has to exist. The button's own transform keeps its scale.
    TweenAdaptive::Begin(transform().child(0)).New<LocalScaleTA>().Set(Vector3(scale), 0.1f).Next().Go();
}

} // namespace dv::services
