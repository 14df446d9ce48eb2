#pragma once

#include "kit/tweening/eases.h"

namespace dv::kit {

/// The arithmetic with which values of one type are tweened.
template <class A>
struct TweenOpsOf {
    /// The value at factor `y`, which is not clamped.
    A (*lerp)(const A& start, const A& end, float y);
    /// What takes `a2` to `a1`.
    A (*diff)(const A& a1, const A& a2);

    bool operator==(const TweenOpsOf&) const = default;
};

namespace TweenOps {

/// For any type that can be added, subtracted and multiplied by a float.
template <class A>
inline constexpr TweenOpsOf<A> fromNumeric{
    [](const A& start, const A& end, float y) -> A { return start + (end - start) * y; },
    [](const A& a1, const A& a2) -> A { return a1 - a2; }};

/// `change` on top of `value`: for rotations, their product.
template <class A>
A add(const A& value, const A& change) {
    if constexpr (std::same_as<A, Quaternion>) {
        return value * change;
    } else {
        return value + change;
    }
}

template <int (*round)(float)>
inline constexpr TweenOpsOf<int> wholeNumbers{
    [](const int& start, const int& end, float y) { return round(LerpUnclamped<float>(start, end, y)); },
    [](const int& a1, const int& a2) { return static_cast<int>(std::int64_t{a1} - a2); }};

inline constexpr TweenOpsOf<float> float_ = fromNumeric<float>;
inline constexpr TweenOpsOf<Vector2> vector2 = fromNumeric<Vector2>;
inline constexpr TweenOpsOf<Vector3> vector3 = fromNumeric<Vector3>;
inline constexpr TweenOpsOf<Color> color = fromNumeric<Color>;
extern const TweenOpsOf<Quaternion> quaternion;
inline constexpr TweenOpsOf<int> intRounded = wholeNumbers<RoundToInt>;
inline constexpr TweenOpsOf<int> intFloored = wholeNumbers<FloorToInt>;
inline constexpr TweenOpsOf<int> intCeiled = wholeNumbers<CeilToInt>;

} // namespace TweenOps

/// `duration`, or 0 after a warning if it is negative.
float checkedTweenDuration(float duration);

/// How a value moves from `start` to `end`. It is only a description: a `TweenerOf` writes it somewhere.
template <class A>
struct TweenOf {
    TweenOf(A start, A end, bool isRelative, Ease ease, TweenOpsOf<A> ops, float duration)
        : start(start),
          end(end),
          isRelative(isRelative),
          ease(std::move(ease)),
          ops(ops),
          duration(checkedTweenDuration(duration)) {}

    /// Outside its duration it extrapolates. One of no length is at its end.
    A evalAt(float time) const { return duration == 0 ? end : ops.lerp(start, end, ease(time / duration)); }

    /// The value at `timePassed`, or for a relative tween the change since `previousTimePassed`.
    A eval(float previousTimePassed, float timePassed, bool playingForwards) const {
        if (duration == 0) {
            return playingForwards ? end : isRelative ? ops.diff(start, end) : start;
        }
        // The time that passed before the tween began, or after it ended, has changed nothing.
        return isRelative ? ops.diff(evalAt(timePassed), evalAt(Clamp(previousTimePassed, 0, duration)))
                          : evalAt(timePassed);
    }

    std::string ToString() const {
        return format("Tween[from {} to {} over {}s]", dv::ToString(start), dv::ToString(end), duration);
    }

    const A start;
    const A end;
    /// It gives differences, to be added to the target.
    const bool isRelative;
    const Ease ease;
    const TweenOpsOf<A> ops;
    const float duration;
};

} // namespace dv::kit
