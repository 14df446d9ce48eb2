/*
 * Brings chance into animator states, through a random start point or a shuffled run of parameter
 * values.
 */
#include "game/motion/animator_randomizers.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "engine/animation/animator.h"

namespace dv::game {

void AnimatorStartTimeRandomizer::onStateEnter(Animator& animator) {
    animator.seek(rng().fraction());
}

void AnimatorRandomizer::describe(TypeBuilder<AnimatorRandomizer>& type) {
    type.field("_parameterName", &AnimatorRandomizer::_parameterName).nonEmpty();
    type.field("_maxValue", &AnimatorRandomizer::_maxValue).nonNegative();
}

void AnimatorRandomizer::SetRandomValue(Animator& animator) {
    // Filled on first use: a maximum of 2 gives 0, 1 and 2. A negative maximum counts as 0, so
    // there is always an element to read.
    if (_randomElementsArray.empty()) {
        _randomElementsArray.resize(static_cast<std::size_t>(std::max(_maxValue, 0)) + 1);
        std::iota(_randomElementsArray.begin(), _randomElementsArray.end(), 0);
        shuffle();
    }
    animator.setInt(_parameterName, _randomElementsArray[_currentIndex]);
    // A new cycle may begin with the number that ended the last one.
    if (++_currentIndex == _randomElementsArray.size()) {
        shuffle();
        _currentIndex = 0;
    }
}

// Each value gets one random key before sorting, so comparisons stay consistent throughout the
// sort.
void AnimatorRandomizer::shuffle() {
    std::vector<std::pair<float, int>> keyed;
    for (const int value : _randomElementsArray) {
        keyed.emplace_back(rng().fraction(), value);
    }
    std::ranges::stable_sort(keyed, {}, &std::pair<float, int>::first);
    std::ranges::copy(keyed | std::views::values, _randomElementsArray.begin());
}

} // namespace dv::game
