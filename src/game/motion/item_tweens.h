#pragma once

// The tweens that item animations are made of. None changes the item's depth, which belongs to the draw order.

#include "engine/tween/tween.h"
#include "kit/transforms/movable_abstraction.h"

namespace dv::game {

Tween tweenLocalPosition2D(const MovableAbstraction& item, Vector2 end, float duration);
Tween tweenWorldPosition2D(const MovableAbstraction& item, Vector2 end, float duration);
/// Hands `step` its progress, evenly from 0 to 1 unless it is given an ease.
Tween tweenProgress(std::function<void(float)> step, float duration);

} // namespace dv::game
