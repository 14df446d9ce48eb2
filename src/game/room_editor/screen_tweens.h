#pragma once

// Small helpers for the tweens of the room editor's screen, whose template may leave any of them out.

#include "core/async/future.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {

/// Completes in the frame after the tween reaches the end that it plays to, so that what follows may play it again, or
/// after it is destroyed on the way; at once without a tween or when it cannot play.
Future<Unit> PlayTweenToEnd(const Handle<kit::FlowTweenManagerV2>& tween, bool forwards);
/// Does nothing without a tween.
void RunTween(const Handle<kit::FlowTweenManagerV2>& tween, kit::FlowTweenManagerV2::Action action);

} // namespace dv::game
