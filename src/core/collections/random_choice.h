#pragma once

#include "core/collections/sequences.h"
#include "core/math/random.h"

// Picking from a list at random. The `Safe` forms give None for an empty list,
// where the plain ones throw.

namespace dv {

template <std::ranges::random_access_range Items>
int RandomItemIndex(const Items& items) {
    if (std::ranges::empty(items)) {
        throw std::out_of_range("Can't pick a random item of an empty list.");
    }
    return static_cast<int>(rng().index(std::ranges::size(items)));
}

template <std::ranges::random_access_range Items>
detail::ItemOf<Items> RandomItem(const Items& items) {
    return *Get(items, RandomItemIndex(items));
}

template <std::ranges::random_access_range Items>
Option<detail::ItemOf<Items>> RandomItemSafe(const Items& items) {
    return std::ranges::empty(items) ? None : Some(RandomItem(items));
}

/// An item without a positive weight is never picked, but a negative one lowers
/// the chances of the last items. None when no weight is positive.
template <std::ranges::random_access_range Items, class F>
Option<int> RandomWeightedIndexSafe(const Items& items, F getWeight) {
    if (std::ranges::empty(items)) {
        return None;
    }
    const auto weightOf = [&](const auto& item) { return static_cast<float>(std::invoke(getWeight, item)); };
    const float roll = rng().range(0.f, Sum(items, weightOf));
    float reached = 0;
    return IndexOf(items, [&](const auto& item) {
        const float weight = weightOf(item);
        return weight > 0 && roll <= (reached += weight);
    });
}

/// When no weight is positive, all items are as likely.
template <std::ranges::random_access_range Items, class F>
int RandomWeightedIndex(const Items& items, F getWeight) {
    return RandomWeightedIndexSafe(items, getWeight).GetOrInvoke([&] { return RandomItemIndex(items); });
}

template <std::ranges::random_access_range Items, class F>
detail::ItemOf<Items> RandomWeighted(const Items& items, F getWeight) {
    return *Get(items, RandomWeightedIndex(items, getWeight));
}

template <std::ranges::random_access_range Items, class F>
Option<detail::ItemOf<Items>> RandomWeightedSafe(const Items& items, F getWeight) {
    return RandomWeightedIndexSafe(items, getWeight).FlatMap([&](int index) { return Get(items, index); });
}

// These two leave the game's dice alone.

/// A default item for an empty list.
template <std::ranges::random_access_range Items>
detail::ItemOf<Items> GetRandom(const Items& items) {
    if (std::ranges::empty(items)) {
        return {};
    }
    return std::ranges::begin(items)[listRng().index(std::ranges::size(items))];
}

template <std::ranges::random_access_range Items>
Items& Shuffle(Items& items) {
    const auto first = std::ranges::begin(items);
    for (std::size_t unshuffled = std::ranges::size(items); unshuffled > 1; --unshuffled) {
        std::ranges::iter_swap(first + listRng().index(unshuffled), first + (unshuffled - 1));
    }
    return items;
}

} // namespace dv
