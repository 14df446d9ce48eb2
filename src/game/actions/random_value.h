#pragma once

#include "core/collections/random_choice.h"
#include "game/actions/triggered_action.h"

namespace dv::game {

/// The dice of a randomized action: the number that its holder has rolled for it, or else a fresh throw at every run.
class RandomizedChoice : public ITriggeredActionRandomized {
public:
    void Initialize(int randomValue) override { _randomValue = randomValue; }

protected:
    /// For an empty list: `nothing` by chance, and an exception with a rolled number.
    template <class T>
    T choose(const std::vector<T>& items, T nothing = {}) const {
        if (!_randomValue) {
            return items.empty() ? nothing : GetRandom(items);
        }
        if (items.empty()) {
            throw std::out_of_range("Can't pick an item of an empty list.");
        }
        return items[static_cast<unsigned>(*_randomValue) % items.size()];
    }

    /// From 0 to 1.
    float chooseFraction() const {
        return _randomValue ? static_cast<float>(Random(*_randomValue).range(0, 1000)) / 1000 : rng().fraction();
    }

    Option<int> _randomValue;
};

} // namespace dv::game
