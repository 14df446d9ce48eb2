/*
 * Builds the tweens that move an item's x and y, or that hand a caller's function its progress.
 */
#include "game/motion/item_tweens.h"

#include "engine/tween/tweens.h"
#include "kit/transforms/placement.h"

namespace dv::game {

Tween tweenLocalPosition2D(const MovableAbstraction& item, Vector2 end, float duration) {
    // `item` is captured by value here and below, so a running tween doesn't lean on the caller's
    // reference.
    return tweenValue<Vector2>([item] { return XY(item.localPosition()); },
                               [item](Vector2 position) { SetLocalPosition2D(item.transform(), position); }, end,
                               duration);
}

Tween tweenWorldPosition2D(const MovableAbstraction& item, Vector2 end, float duration) {
    return tweenValue<Vector2>([item] { return item.position2D(); },
                               [item](Vector2 position) { item.SetPosition2D(position); }, end, duration)
        .linkTo(item.transform());
}

Tween tweenProgress(std::function<void(float)> step, float duration) {
    // The caller's function is moved into the getter, which hands back a copy of it.
    return tweenMotion([step = std::move(step)] { return step; }, duration).ease(EaseKind::Linear);
}

} // namespace dv::game
