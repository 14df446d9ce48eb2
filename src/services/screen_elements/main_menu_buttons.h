#pragma once

#include "core/reactive/rx_val.h"
#include "engine/scene/transform.h"

namespace dv::kit {
class UIButton;
}

namespace dv::services::MainMenuButtons {

/// Makes a copy of the button, in a wrapper under `parent`, that slides in while `showRx` is true. Hidden, it lies
/// `hideDirectionY` times 400 units higher. It follows the value and the clicks for as long as `servicesTransform`
/// lives.
void SetupMainMenuUiElement(Transform& parent, const UIButton& buttonTemplate, std::function<void()> onClick,
                            const RxVal<bool>& showRx, float hideDirectionY, Transform& servicesTransform);

} // namespace dv::services::MainMenuButtons
