/*
 * Runs the actions configured on an overlay effect and hands their task to the caller, which
 * awaits it before removing the effect.
 */
#include "game/hud/ui_overlay_effect.h"

#include "core/types/type_builder.h"

namespace dv::game {

void UIOverlayEffect::describe(TypeBuilder<UIOverlayEffect>& type) {
    type.base<Component>();
    type.field("_triggeredActions", &UIOverlayEffect::_triggeredActions);
}

// The token goes to the actions unchanged; nothing is cancelled here.
Task<InvocationResult> UIOverlayEffect::PlayAction(const PostLoadInitCommonArgs& commonArgs, bool isImmediate,
                                                   const CancellationToken& token) {
    return _triggeredActions.InvokeAction(commonArgs, {.isImmediate = isImmediate, .token = token});
}

} // namespace dv::game
