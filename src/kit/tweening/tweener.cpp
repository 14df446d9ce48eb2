/*
 * Builds a float tween that hands absolute values to a setter, with `Unit` filling the target slot
 * that the setter ignores.
 */
#include "kit/tweening/tweener.h"

namespace dv::kit {

TweenElementPtr Tweener::tweenFloat(float from, float to, Ease ease, float duration,
                                    std::function<void(float)> setValue) {
    return a(TweenOf<float>(from, to, false, std::move(ease), TweenOps::float_, duration), Unit(),
             [setValue = std::move(setValue)](float value, Unit, bool) { setValue(value); });
}

} // namespace dv::kit
