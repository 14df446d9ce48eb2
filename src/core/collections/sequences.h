#pragma once

#include "core/objects/handle.h"
#include "core/values/option.h"

#include <ranges>
#include <vector>

// Questions to ask of any range. Those that give several elements give a
// vector; a search that misses gives None.

namespace dv {

namespace detail {

template <class Range>
using ItemOf = std::ranges::range_value_t<Range>;

template <class F, class Range>
using ResultFor = std::remove_cvref_t<std::invoke_result_t<F&, std::ranges::range_reference_t<Range>>>;

template <class F, class Item>
auto callWithIndexIfWanted(F& function, Item&& item, int index) {
    if constexpr (std::invocable<F&, Item>) {
        return std::invoke(function, item);
    } else {
        return function(item, index);
    }
}

} // namespace detail

/// A copy of the items, or of what `mapper` makes of each.
template <std::ranges::input_range Items, class F = std::identity>
auto ToVector(Items&& items, F mapper = {}) {
    std::vector<detail::ResultFor<F, Items>> result;
    for (auto&& item : items) {
        result.push_back(std::invoke(mapper, item));
    }
    return result;
}

template <std::ranges::input_range Items, class F>
auto Filter(Items&& items, F predicate) {
    std::vector<detail::ItemOf<Items>> result;
    for (auto&& item : items) {
        if (std::invoke(predicate, item)) {
            result.push_back(item);
        }
    }
    return result;
}

/// Maps and filters at once: the values of the filled options that
/// `collector(item)` or `collector(item, index)` gives.
template <std::ranges::input_range Items, class F>
auto Collect(Items&& items, F collector) {
    using Found = decltype(detail::callWithIndexIfWanted(collector, *std::ranges::begin(items), 0));
    std::vector<typename Found::value_type> result;
    int index = 0;
    for (auto&& item : items) {
        if (Found found = detail::callWithIndexIfWanted(collector, item, index++)) {
            result.push_back(std::move(*found));
        }
    }
    return result;
}

/// The first of what `Collect` would give. Later items are not looked at.
template <std::ranges::input_range Items, class F>
auto CollectFirst(Items&& items, F collector) {
    using Found = decltype(detail::callWithIndexIfWanted(collector, *std::ranges::begin(items), 0));
    int index = 0;
    for (auto&& item : items) {
        if (Found found = detail::callWithIndexIfWanted(collector, item, index++)) {
            return found;
        }
    }
    return Found();
}

template <std::ranges::input_range Items, class F>
Option<detail::ItemOf<Items>> FirstOpt(Items&& items, F predicate) {
    for (auto&& item : items) {
        if (std::invoke(predicate, item)) {
            return Some(item);
        }
    }
    return None;
}

template <std::ranges::input_range Items>
Option<detail::ItemOf<Items>> HeadOption(Items&& items) {
    const auto first = std::ranges::begin(items);
    return first == std::ranges::end(items) ? None : Some(*first);
}

/// The item, when there is exactly one.
template <std::ranges::input_range Items>
Option<detail::ItemOf<Items>> OnlyOneOption(Items&& items) {
    Option<detail::ItemOf<Items>> only;
    for (auto&& item : items) {
        if (only) {
            return None;
        }
        only.emplace(item);
    }
    return only;
}

/// Where the first item is that passes `test`, which is a predicate or a value
/// to equal.
template <std::ranges::input_range Items, class Test>
Option<int> IndexOf(Items&& items, const Test& test) {
    return CollectFirst(items, [&](const detail::ItemOf<Items>& item, int index) {
        if constexpr (std::predicate<const Test&, const detail::ItemOf<Items>&>) {
            return std::invoke(test, item) ? Some(index) : None;
        } else {
            return Same<detail::ItemOf<Items>>(item, test) ? Some(index) : None;
        }
    });
}

template <std::ranges::input_range Items>
bool Contains(Items&& items, const detail::ItemOf<Items>& value) {
    return IndexOf(items, value).isSome();
}

/// The item at `index`, if there is one.
template <std::ranges::random_access_range Items>
Option<detail::ItemOf<Items>> Get(const Items& items, int index) {
    return index >= 0 && index < std::ranges::ssize(items) ? Some(std::ranges::begin(items)[index]) : None;
}

/// Counts round and round the list. Throws for an empty list or a negative
/// position.
template <std::ranges::random_access_range Items>
detail::ItemOf<Items> GetWrapped(const Items& items, int index) {
    const int count = static_cast<int>(std::ranges::size(items));
    if (auto item = Get(items, count == 0 ? 0 : index % count)) {
        return *item;
    }
    throw std::out_of_range(dv::format("index {} is outside a list of {}", index, count));
}

/// Of handles, owners or pointers to objects, those whose object is a `T`.
template <class T, std::ranges::input_range Items>
std::vector<Handle<T>> FilterCast(Items&& items) {
    return Collect(items,
                   [](const auto& item) { return OptionA(Handle<T>(item ? dynamic_cast<T*>(&*item) : nullptr)); });
}

/// The first of those; empty when there is none.
template <class T, std::ranges::input_range Items>
Handle<T> TryFindObjectOfType(Items&& items) {
    for (const auto& item : items) {
        if (T* found = item ? dynamic_cast<T*>(&*item) : nullptr) {
            return found;
        }
    }
    return {};
}

/// Added from left to right.
template <std::ranges::input_range Items, class F = std::identity>
auto Sum(Items&& items, F value = {}) {
    detail::ResultFor<F, Items> sum{};
    for (auto&& item : items) {
        sum = sum + std::invoke(value, item);
    }
    return sum;
}

/// 0 for no items.
template <std::ranges::sized_range Items, class F = std::identity>
float Average(Items&& items, F value = {}) {
    const auto count = static_cast<float>(std::ranges::size(items));
    return count == 0 ? 0 : static_cast<float>(Sum(items, value)) / count;
}

/// Those that pass, then those that do not.
template <std::ranges::input_range Items, class F>
auto Partition(Items&& items, F predicate) {
    std::pair<std::vector<detail::ItemOf<Items>>, std::vector<detail::ItemOf<Items>>> parts;
    for (auto&& item : items) {
        (std::invoke(predicate, item) ? parts.first : parts.second).push_back(item);
    }
    return parts;
}

/// The items whose key is not in `keys`, a set or a map. Duplicates stay.
template <std::ranges::input_range Items, class Keys, class F = std::identity>
auto Except(Items&& items, const Keys& keys, F selector = {}) {
    return Filter(items, [&](const auto& item) { return !keys.contains(std::invoke(selector, item)); });
}

/// `toAdd`, then `items`.
template <std::ranges::input_range Items, std::ranges::input_range More>
auto ConcatBefore(Items&& items, More&& toAdd) {
    auto result = ToVector(toAdd, [](const auto& item) -> detail::ItemOf<Items> { return item; });
    for (auto&& item : items) {
        result.push_back(item);
    }
    return result;
}

} // namespace dv
