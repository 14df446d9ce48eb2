#pragma once

#include "engine/tween/tweens.h"
#include "kit/transforms/movable_abstraction.h"

// Tweens of where a thing is and how large. Each is playing already, and ends with its target. With `snapping`, every
// coordinate written is a whole number.

namespace dv::kit {

/// To a place in the world. A transform converts to a `MovableAbstraction`; one with a body is moved through that.
Tween MoveAsync(const MovableAbstraction& target, Vector3 endValue, float duration, bool snapping = false);
Tween LocalMoveAsync(Transform& target, Vector3 endValue, float duration, bool snapping = false);
Tween ScaleAsync(Transform& target, Vector3 endValue, float duration);
/// To the same scale on all three axes.
Tween ScaleAsync(Transform& target, float endValue, float duration);

} // namespace dv::kit
