/*
 * Builds a button that slides, as a wrapper under the parent with a copy of the template filling
 * it. The tween moves the copy while the wrapper stays where it is. The tween, the subscription to
 * showRx and the click all hang on one tracker made from servicesTransform.
 */
#include "services/screen_elements/main_menu_buttons.h"

#include "engine/assets/instantiate.h"
#include "engine/ui/ui_rect.h"
#include "kit/buttons/ui_button.h"
#include "kit/layout/layout_sizing.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "kit/tweening/object_tweeners.h"
#include "kit/tweening/tween_manager.h"

namespace dv::services {

void MainMenuButtons::SetupMainMenuUiElement(Transform& parent, const UIButton& buttonTemplate,
                                             std::function<void()> onClick, const RxVal<bool>& showRx,
                                             float hideDirectionY, Transform& servicesTransform) {
    constexpr float HIDE_DISTANCE = 400;
    const ITracker tracker = AsDisposableTracker(servicesTransform);

    SceneObject& wrapper = parent.sceneObject().createChild(buttonTemplate.sceneObject().name() + " parent (created)");
    UiRect::of(wrapper);
    wrapper.addComponent<LayoutSizePassthrough>();

    UIButton& button = instantiate(buttonTemplate, {.parent = &wrapper});
    UiRect& rect = UiRect::of(button.sceneObject());
    rect.setAnchors(Anchors::fill());
    rect.setExtraSize({0, 0});

    // A direction of -1 puts the hidden copy at (0, -400), and 1 puts it at (0, 400).
    const Vector2 hidden(0, hideDirectionY * HIDE_DISTANCE);
    const TweenManager slide =
        managed(Tweener::tweenAnchoredPosition(rect, hidden, Vector2(0, 0), Eases::linear, 1), tracker);
    // The copy goes to its hidden place before the subscription, so the first value of showRx
    // moves it from there.
    slide.stopAndResetToStart();
    showRx.Subscribe(tracker, [slide](bool show) { slide.resume(show); });
    button.Apply(UIButton::Data(std::move(onClick)), tracker);
}

} // namespace dv::services
