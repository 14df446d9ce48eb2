/*
 * Starts tweens of position and scale, handing all but the world move straight to the engine's.
 */
#include "kit/transforms/transform_tweens.h"

namespace dv::kit {

Tween MoveAsync(const MovableAbstraction& target, Vector3 endValue, float duration, bool snapping) {
    // Captures a copy of the target, so the tween does not depend on the caller's reference.
    // Snapping rounds halves to even: 2.5 becomes 2.
    const auto move = [=](Vector3 position) { target.SetPosition3D(snapping ? glm::roundEven(position) : position); };
    // Dereferences the component at once, so the target must be live when this is called.
    return tweenValue([=] { return target.position3D(); }, move, endValue, duration).linkTo(*target.component());
}

Tween LocalMoveAsync(Transform& target, Vector3 endValue, float duration, bool snapping) {
    return tweenLocalPosition(target, endValue, duration, snapping);
}

Tween ScaleAsync(Transform& target, Vector3 endValue, float duration) {
    return tweenScale(target, endValue, duration);
}

Tween ScaleAsync(Transform& target, float endValue, float duration) {
    return tweenScale(target, Vector3(endValue), duration);
}

} // namespace dv::kit
