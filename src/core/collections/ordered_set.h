#pragma once

#include "core/collections/slot_table.h"

#include <functional>
#include <initializer_list>
#include <ranges>

namespace dv {

/// A hash set that is walked in a repeatable order: that of insertion, except
/// that a new element takes the place freed most recently. It has `size`,
/// `empty`, `contains`, `erase` and `clear`, and may be changed during a walk.
template <class T, class Hash = std::hash<T>, class Equal = std::equal_to<T>>
class OrderedSet : public detail::SlotTable<T, T, Hash, Equal> {
public:
    using detail::SlotTable<T, T, Hash, Equal>::SlotTable;

    OrderedSet(std::initializer_list<T> elements) { insertAll(elements); }

    template <std::ranges::input_range Elements>
    static OrderedSet from(Elements&& elements) {
        OrderedSet set;
        set.insertAll(elements);
        return set;
    }

    /// True when the element is new.
    bool insert(T element) {
        if (this->contains(element)) {
            return false;
        }
        this->addEntry(std::move(element));
        return true;
    }

    template <std::ranges::input_range Elements>
    void insertAll(Elements&& elements) {
        for (const auto& element : elements) {
            insert(element);
        }
    }

    /// The stored element that equals this one, or null. Good until the next
    /// insertion.
    const T* find(const T& element) const { return this->findEntry(element); }
};

} // namespace dv
