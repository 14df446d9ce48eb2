#pragma once

#include "core/reactive/ref.h"
#include "kit/tweening/timeline_element.h"
#include "kit/tweening/value_tween.h"

namespace dv::kit {

/// Writes a value into a target, or adds it to what is there.
template <class PropertyType, class TargetType>
using TweenMutator = std::function<void(const PropertyType& value, const TargetType& target, bool isRelative)>;

/// A tween bound to what it changes. `T` is the target as it is held: a handle, for an object.
template <class A, class T>
class TweenerOf final : public TweenTimelineElement, public IApplyStateAt {
public:
    TweenerOf(TweenOf<A> tween, T t, TweenMutator<A, T> changeState)
        : tween(std::move(tween)), t(std::move(t)), changeState(std::move(changeState)) {}

    float duration() const override { return tween.duration; }
    IApplyStateAt* asApplyStateAt() override { return this; }

    void setRelativeTimePassed(const TimeMove& move) override {
        if (move.applyEffectsForRelativeTweens || !tween.isRelative) {
            changeState(tween.eval(move.previousTimePassed, move.timePassed, move.playingForwards), t,
                        tween.isRelative);
        }
    }

    void applyStateAt(float time) override {
        if (!tween.isRelative) {
            changeState(tween.evalAt(time), t, false);
        }
    }

    std::string ToString() const {
        return format("Tweener[{}on {}, {}]", tween.isRelative ? "relative " : "", dv::ToString(t), tween);
    }

    const TweenOf<A> tween;
    const T t;
    const TweenMutator<A, T> changeState;
};

template <class A, class T>
using TweenerPtr = std::shared_ptr<TweenerOf<A, T>>;

/// Makes tweeners. Those for transforms, rectangles and graphics are in object_tweeners.h.
///
///     managed(Tweener::tweenFloat(0, 1, Eases::cubicOut, 0.3f, setHeight), sceneObject()).play();
namespace Tweener {

template <class A, class T>
TweenerPtr<A, T> a(TweenOf<A> tween, T t, std::type_identity_t<TweenMutator<A, T>> changeState) {
    return std::make_shared<TweenerOf<A, T>>(std::move(tween), std::move(t), std::move(changeState));
}

TweenElementPtr tweenFloat(float from, float to, Ease ease, float duration, std::function<void(float)> setValue);

/// `add(current, change)` is used if the tween is relative.
template <class A, class Add = std::plus<A>>
TweenerPtr<A, IRef<A>> tweenValue(const IRef<A>& reference, TweenOf<A> tween, Add add = {}) {
    return a(std::move(tween), reference, [add](const A& value, const IRef<A>& target, bool isRelative) {
        target.setValue(isRelative ? add(target.value(), value) : value);
    });
}

} // namespace Tweener
} // namespace dv::kit
