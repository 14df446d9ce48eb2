#pragma once

#include "core/collections/ordered_map.h"
#include "core/collections/sequences.h"

namespace dv {

/// In place of a callback that is not wanted.
struct Ignore {
    void operator()(const auto&...) const {}
};

/// Pairs two lists by key, such as saved records with the objects they belong
/// to. Each key is matched once at most.
///
/// The calls come in this order: `onANotMatched(i, a)` for repeated keys of the
/// first list; then, along the second list, `onMatched(i, a, j, b)` or
/// `onBNotMatched(j, b)`; then `onANotMatched(i, a)` for what is left of the
/// first. The callbacks must not add to either list or remove from it.
template <std::ranges::forward_range As, std::ranges::input_range Bs, class KeyA, class KeyB, class OnMatched = Ignore,
          class OnA = Ignore, class OnB = Ignore>
void MatchWithIndex(As&& firstList, Bs&& secondList, KeyA extractKeyA, KeyB extractKeyB, OnMatched onMatched = {},
                    OnA onANotMatched = {}, OnB onBNotMatched = {}) {
    using Key = detail::ResultFor<KeyA, As>;
    OrderedMap<Key, std::pair<int, std::ranges::iterator_t<As>>> waiting;

    int indexA = 0;
    for (auto a = std::ranges::begin(firstList); a != std::ranges::end(firstList); ++a, ++indexA) {
        if (!waiting.insert(std::invoke(extractKeyA, *a), {indexA, a})) {
            onANotMatched(indexA, *a);
        }
    }

    int indexB = 0;
    for (auto&& b : secondList) {
        const Key key = std::invoke(extractKeyB, b);
        if (const auto* partner = waiting.find(key)) {
            onMatched(partner->first, *partner->second, indexB, b);
            waiting.erase(key);
        } else {
            onBNotMatched(indexB, b);
        }
        ++indexB;
    }

    for (const auto& [key, leftover] : waiting) {
        onANotMatched(leftover.first, *leftover.second);
    }
}

/// The same calls without the indexes: `onMatched(a, b)`, `onANotMatched(a)`
/// and `onBNotMatched(b)`.
template <class As, class Bs, class KeyA, class KeyB, class OnMatched = Ignore, class OnA = Ignore, class OnB = Ignore>
void MatchWith(As&& firstList, Bs&& secondList, KeyA extractKeyA, KeyB extractKeyB, OnMatched onMatched = {},
               OnA onANotMatched = {}, OnB onBNotMatched = {}) {
    MatchWithIndex(
        firstList, secondList, extractKeyA, extractKeyB, [&](int, auto&& a, int, auto&& b) { onMatched(a, b); },
        [&](int, auto&& a) { onANotMatched(a); }, [&](int, auto&& b) { onBNotMatched(b); });
}

/// `MatchWith` whose callbacks give an `Option<C>`. The filled ones are
/// collected in the order of the calls.
template <class C, class As, class Bs, class KeyA, class KeyB, class OnMatched = Ignore, class OnA = Ignore,
          class OnB = Ignore>
std::vector<C> MatchWithAndCollect(As&& firstList, Bs&& secondList, KeyA extractKeyA, KeyB extractKeyB,
                                   OnMatched onMatched = {}, OnA onANotMatched = {}, OnB onBNotMatched = {}) {
    std::vector<C> collected;
    const auto collecting = [&collected]<class F>(F& callback) {
        return [&](auto&... items) {
            if constexpr (!std::is_same_v<F, Ignore>) {
                if (Option<C> result = callback(items...)) {
                    collected.push_back(std::move(*result));
                }
            }
        };
    };
    MatchWith(firstList, secondList, extractKeyA, extractKeyB, collecting(onMatched), collecting(onANotMatched),
              collecting(onBNotMatched));
    return collected;
}

} // namespace dv
