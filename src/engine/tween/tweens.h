#pragma once

#include "engine/tween/tween.h"

namespace dv::engine {

class Transform;

/// Writes the value for an eased progress: 0 at the start, 1 at the end, and beyond them while an ease overshoots.
using TweenStep = std::function<void(float progress)>;
/// Runs when a tween begins to move: reads the start value and gives the step.
using TweenMotion = std::function<TweenStep()>;

/// A tween of any motion. With a duration of 0 or less it completes at its first update.
Tween tweenMotion(TweenMotion motion, float duration);

/// Moves a float, a vector or a colour from what `get` gives when the tween begins to exactly `end`.
template <class T>
Tween tweenValue(std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(T)>> set, T end,
                 float duration) {
    const auto motion = [=]() -> TweenStep {
        return [=, start = get()](float progress) { set(progress == 1 ? end : start + (end - start) * progress); };
    };
    return tweenMotion(motion, duration);
}

// These are linked to their transform. With `snap`, every coordinate written is a whole number.

Tween tweenPosition(Transform& transform, Vector3 end, float duration, bool snap = false);
Tween tweenLocalPosition(Transform& transform, Vector3 end, float duration, bool snap = false);
Tween tweenScale(Transform& transform, Vector3 end, float duration);
/// Each angle turns the shorter way round.
Tween tweenRotation(Transform& transform, Vector3 endDegrees, float duration);
Tween tweenLocalRotation(Transform& transform, Vector3 endDegrees, float duration);

/// Flies along the cubic Bézier curve from the present local position, at an even speed in units per second.
Tween tweenLocalCurve(Transform& transform, Vector3 firstControl, Vector3 secondControl, Vector3 end, float speed);

struct Shake {
    float duration = 1;
    /// How far the first jolt goes. Each one after it is weaker.
    float strength = 1;
    /// Jolts a second.
    int vibrato = 10;
    /// By how many degrees a jolt may differ from going straight back.
    float randomness = 90;
};

/// Jolts the local x and y about, and ends where it began.
Tween tweenShake(Transform& transform, const Shake& shake);

} // namespace dv::engine
