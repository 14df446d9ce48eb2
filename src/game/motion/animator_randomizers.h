#pragma once

#include "engine/animation/animator_graph.h"

namespace dv::game {

/// Starts its state at a random moment, so that objects which play the same loop are out of step.
class AnimatorStartTimeRandomizer final : public StateBehaviour {
public:
    void onStateEnter(Animator& animator) override;
};

/// Each time its state is entered, sets an integer parameter to the next of the numbers from 0 to `_maxValue`. Every
/// cycle has each of them once, in a new order.
class AnimatorRandomizer final : public StateBehaviour {
public:
    static void describe(TypeBuilder<AnimatorRandomizer>& type);

    void onStateEnter(Animator& animator) override { SetRandomValue(animator); }
    void SetRandomValue(Animator& animator);

private:
    void shuffle();

    std::string _parameterName;
    int _maxValue = 1;
    std::size_t _currentIndex = 0;
    std::vector<int> _randomElementsArray;
};

} // namespace dv::game
