#pragma once

#include "core/collections/ordered_set.h"
#include "core/values/hash.h"

#include <algorithm>
#include <vector>

// A reactive value takes any new container for a change. Put one of these in
// it, and a recomputed collection with the same elements in the same order
// notifies nobody.

namespace dv {

template <class A>
class SequenceEqualsList : public std::vector<A> {
public:
    using std::vector<A>::vector;
    SequenceEqualsList(std::vector<A> list) : std::vector<A>(std::move(list)) {}

    friend bool operator==(const SequenceEqualsList& a, const SequenceEqualsList& b) {
        return std::ranges::equal(a, b, Same<A>);
    }

private:
    // Reactive values know a standard container by this name.
    using typename std::vector<A>::allocator_type;
};

template <class A>
class SequenceEqualsImmutableHashSet {
public:
    SequenceEqualsImmutableHashSet() = default;
    SequenceEqualsImmutableHashSet(OrderedSet<A> set) : _set(std::move(set)) {}

    auto begin() const { return _set.begin(); }
    auto end() const { return _set.end(); }
    std::size_t size() const { return _set.size(); }
    bool empty() const { return _set.empty(); }
    bool contains(const A& element) const { return _set.contains(element); }

    std::int32_t GetHashCode() const {
        std::int32_t hash = 0;
        for (const A& element : _set) {
            hash = MixHash(hash, HashOf(element));
        }
        return hash;
    }

    bool operator==(const SequenceEqualsImmutableHashSet& other) const {
        return std::ranges::equal(_set, other._set, Same<A>);
    }

private:
    OrderedSet<A> _set;
};

} // namespace dv
