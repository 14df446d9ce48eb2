#pragma once

#include "core/collections/sequences.h"

#include <algorithm>
#include <vector>

// Edits of a vector that check their indexes. A bad one throws
// `std::out_of_range` before anything has changed.

namespace dv {

/// Fills the gap with the last element, and returns *that* element rather than
/// the removed one.
template <class T>
T RemoveAtReplacingWithLast(std::vector<T>& list, int index) {
    T last = list.at(list.size() - 1);
    list.at(index) = last;
    list.pop_back();
    return last;
}

template <class T>
T RemoveLast(std::vector<T>& list) {
    T last = std::move(list.at(list.size() - 1));
    list.pop_back();
    return last;
}

/// Removes the first equal element, and says whether there was one.
template <class T>
bool TryRemove(std::vector<T>& list, const std::type_identity_t<T>& element) {
    const Option<int> index = IndexOf(list, element);
    if (index) {
        list.erase(list.begin() + *index);
    }
    return index.isSome();
}

/// Does nothing when the item is missing or already first.
template <class T>
void MoveItemTowardsListStartByOnePosition(std::vector<T>& list, const std::type_identity_t<T>& item) {
    if (const Option<int> index = IndexOf(list, item); index && *index > 0) {
        std::swap(list[*index], list[*index - 1]);
    }
}

/// Does nothing when the item is missing or already last.
template <class T>
void MoveItemTowardsListEndByOnePosition(std::vector<T>& list, const std::type_identity_t<T>& item) {
    if (const Option<int> index = IndexOf(list, item); index && *index + 1 < std::ssize(list)) {
        std::swap(list[*index], list[*index + 1]);
    }
}

/// The stack, whose top is the vector's back, with `item` pushed. A full one
/// loses its oldest element first.
template <class T>
[[nodiscard]] std::vector<T> PushWithLimit(std::vector<T> stack, std::type_identity_t<T> item, int maxSize) {
    if (!stack.empty() && std::ssize(stack) >= maxSize) {
        stack.erase(stack.begin());
    }
    stack.push_back(std::move(item));
    return stack;
}

/// A copy of the elements from `start` on, which may lie outside the list.
template <class T>
std::vector<T> Splice(const std::vector<T>& source, int start) {
    return {source.begin() + std::clamp<std::ptrdiff_t>(start, 0, std::ssize(source)), source.end()};
}

/// For the many short lists of listeners: a list that grows from nothing to 4
/// and then doubles, and that can give up its order to remove in constant time.
/// Removals return the removed element.
namespace AList {

template <class A>
void SetCapacity(std::vector<A>& list, std::size_t capacity) {
    if (capacity < list.size()) {
        throw std::invalid_argument(dv::format("Requested capacity {} < current size {}", capacity, list.size()));
    }
    if (capacity == list.capacity()) {
        return;
    }
    std::vector<A> resized;
    resized.reserve(capacity);
    std::ranges::move(list, std::back_inserter(resized));
    list.swap(resized);
}

template <class A>
void EnsureCapacity(std::vector<A>& list, std::size_t minimumCapacity) {
    if (minimumCapacity > list.capacity()) {
        list.reserve(std::max(list.capacity() == 0 ? 4 : 2 * list.capacity(), minimumCapacity));
    }
}

template <class A>
void Insert(std::vector<A>& list, std::type_identity_t<A> a, int index) {
    if (index < 0) {
        throw std::out_of_range(dv::format("index {} < 0", index));
    }
    if (index > std::ssize(list)) {
        throw std::out_of_range(dv::format("index {} > count {}", index, list.size()));
    }
    EnsureCapacity(list, list.size() + 1);
    list.insert(list.begin() + index, std::move(a));
}

template <class A>
void Add(std::vector<A>& list, std::type_identity_t<A> a) {
    EnsureCapacity(list, list.size() + 1);
    list.push_back(std::move(a));
}

template <class A>
void AddAll(std::vector<A>& list, std::vector<A> toAdd) {
    EnsureCapacity(list, list.size() + toAdd.size());
    std::ranges::move(toAdd, std::back_inserter(list));
}

template <class A>
std::vector<A> CutOut(std::vector<A>& list, std::size_t index, std::size_t length) {
    if (index >= list.size()) {
        throw std::out_of_range(dv::format("{} >= count ({})!", index, list.size()));
    }
    if (length > list.size() - index) {
        throw std::out_of_range(dv::format("{} ({} + {}) >= count ({})!", index + length, index, length, list.size()));
    }
    const auto first = list.begin() + index;
    std::vector<A> cut(std::make_move_iterator(first), std::make_move_iterator(first + length));
    list.erase(first, first + length);
    return cut;
}

template <class A>
A RemoveAt(std::vector<A>& list, int index) {
    if (index < 0) {
        throw std::out_of_range(dv::format("{} < 0!", index));
    }
    if (index >= std::ssize(list)) {
        throw std::out_of_range(dv::format("{} >= count ({})!", index, list.size()));
    }
    A removed = std::move(list[index]);
    list.erase(list.begin() + index);
    return removed;
}

template <class A>
A RemoveAtReplacingWithLast(std::vector<A>& list, int index) {
    if (index < 0) {
        throw std::out_of_range(dv::format("{} < 0!", index));
    }
    if (index >= std::ssize(list)) {
        throw std::out_of_range(dv::format("index {} >= count {}", index, list.size()));
    }
    std::swap(list[index], list.back());
    return RemoveLast(list);
}

/// Removes the first element that passes `test`, a predicate or a value to
/// equal, and says whether there was one.
template <class A, class Test>
bool RemoveReplacingWithLast(std::vector<A>& list, const Test& test) {
    const Option<int> index = IndexOf(list, test);
    if (index) {
        AList::RemoveAtReplacingWithLast(list, *index);
    }
    return index.isSome();
}

template <class A, class F>
void RemoveWhere(std::vector<A>& list, F predicate, bool replaceRemovedElementWithLast = false) {
    for (int i = 0; i < std::ssize(list);) {
        if (!std::invoke(predicate, list[i])) {
            ++i;
        } else if (replaceRemovedElementWithLast) {
            AList::RemoveAtReplacingWithLast(list, i);
        } else {
            RemoveAt(list, i);
        }
    }
}

} // namespace AList

} // namespace dv
