/*
 * Keeps entries in a vector of slots and chains the slots of one bucket by number: a lookup hashes
 * to a bucket and follows `next`, while iteration ignores the buckets and scans the slots. Erasing
 * empties a slot and puts its number on a free list, which adding draws from before it lengthens
 * the vector, so the walk follows insertion order only until a freed slot is used again. Buckets
 * grow before slots do, so there are never fewer buckets than slots.
 */
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace dv::detail {

/// The hash table behind `OrderedSet` and `OrderedMap`: entries sit in numbered
/// slots and are walked by slot.
template <class Key, class Entry, class Hash, class Equal>
class SlotTable {
    // Ends a chain, marks an empty bucket and is the position of every end iterator.
    static constexpr std::size_t NO_SLOT = static_cast<std::size_t>(-1);

public:
    /// It holds a slot number, so it stays usable while the table changes.
    template <class Table, class Value>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        // Skips forward to a filled slot. Past the last one this gives NO_SLOT, which is why
        // `end()` can be a default iterator without a table.
        Iterator(Table& table, std::size_t from) : _table(&table), _slot(table.nextFilled(from)) {}

        // Throws when the slot has been erased or cleared away in the meantime. If it was filled
        // again, the new entry is seen.
        Value& operator*() const { return _table->_slots.at(_slot).entry.value(); }
        Value* operator->() const { return &**this; }
        // Not for an end iterator, as NO_SLOT + 1 wraps to 0.
        Iterator& operator++() { return *this = Iterator(*_table, _slot + 1); }
        Iterator operator++(int) { return std::exchange(*this, Iterator(*_table, _slot + 1)); }
        bool operator==(const Iterator& other) const { return _slot == other._slot; }

    private:
        Table* _table = nullptr;
        std::size_t _slot = NO_SLOT;
    };

    using value_type = Entry;
    using const_iterator = Iterator<const SlotTable, const Entry>;

    SlotTable() = default;
    explicit SlotTable(Hash hash, Equal equal) : _hash(std::move(hash)), _equal(std::move(equal)) {}

    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {}; }

    std::size_t size() const { return _slots.size() - _free.size(); }
    bool empty() const { return size() == 0; }
    bool contains(const Key& key) const { return findEntry(key) != nullptr; }

    /// True when the key was there.
    bool erase(const Key& key) {
        const std::size_t slot = slotOf(key);
        if (slot == NO_SLOT) {
            return false;
        }
        // `link` is whichever number leads to the slot, the bucket's head or a predecessor's
        // `next`, so one assignment unlinks both cases. In the chain 5, 2, 0, erasing 2 stops at
        // slot 5's `next`, which becomes 0. The walk needs no end test because `slotOf` has just
        // found the slot in this bucket.
        std::size_t* link = &_buckets[bucketOf(key)];
        while (*link != slot) {
            link = &_slots[*link].next;
        }
        *link = _slots[slot].next;
        // The entry's destructor runs last, in case it comes back to this table.
        [[maybe_unused]] const std::optional<Entry> removed = std::exchange(_slots[slot].entry, std::nullopt);
        _free.push_back(slot);
        // An emptied table starts numbering at slot 0 again, so its order is insertion order once
        // more.
        if (empty()) {
            clear();
        }
        return true;
    }

    void clear() {
        _buckets.clear();
        _free.clear();
        _slots.clear();
    }

    /// Makes room for that many entries, so that adding up to them neither moves an entry nor links the table anew.
    void reserve(std::size_t count) {
        _slots.reserve(count);
        if (_buckets.size() < count) {
            _buckets.assign(count, NO_SLOT);
            // `assign` dropped all chains. Empty slots are skipped because they have no key to
            // hash.
            for (std::size_t slot = 0; slot < _slots.size(); ++slot) {
                if (_slots[slot].entry) {
                    linkSlot(slot);
                }
            }
        }
    }

protected:
    const Entry* findEntry(const Key& key) const {
        const std::size_t slot = slotOf(key);
        return slot == NO_SLOT ? nullptr : &*_slots[slot].entry;
    }

    /// The entry's key must be new.
    Entry& addEntry(Entry entry) {
        if (_free.empty()) {
            if (_slots.size() == _buckets.size()) {
                growBuckets();
            }
            // A brand-new slot also passes through the free list, so both cases continue alike
            // below.
            _free.push_back(_slots.size());
            _slots.emplace_back();
        }
        const std::size_t slot = _free.back();
        _slots[slot].entry.emplace(std::move(entry));
        // The number leaves the list only once the entry is built; if building it throws, the slot
        // is still free.
        _free.pop_back();
        linkSlot(slot);
        return *_slots[slot].entry;
    }

private:
    struct Slot {
        std::optional<Entry> entry;
        /// The next slot of the same bucket.
        std::size_t next = NO_SLOT;
    };

    const Key& keyAt(std::size_t slot) const {
        if constexpr (std::is_same_v<Key, Entry>) {
            return *_slots[slot].entry;
        } else {
            return _slots[slot].entry->first;
        }
    }

    std::size_t bucketOf(const Key& key) const { return static_cast<std::size_t>(_hash(key)) % _buckets.size(); }

    std::size_t slotOf(const Key& key) const {
        std::size_t slot = _buckets.empty() ? NO_SLOT : _buckets[bucketOf(key)];
        while (slot != NO_SLOT && !_equal(keyAt(slot), key)) {
            slot = _slots[slot].next;
        }
        return slot;
    }

    std::size_t nextFilled(std::size_t slot) const {
        while (slot < _slots.size() && !_slots[slot].entry) {
            ++slot;
        }
        return slot < _slots.size() ? slot : NO_SLOT;
    }

    // The slot becomes the head of its bucket, and the former head its `next`. The slot must be
    // filled and `_buckets` not empty.
    void linkSlot(std::size_t slot) { _slots[slot].next = std::exchange(_buckets[bucketOf(keyAt(slot))], slot); }

    /// Only called when every slot is filled.
    void growBuckets() {
        // The sizes run 0, 3, 9, 21.
        _buckets.assign(_buckets.size() * 2 + 3, NO_SLOT);
        for (std::size_t slot = 0; slot < _slots.size(); ++slot) {
            linkSlot(slot);
        }
    }

    std::vector<Slot> _slots;
    // Numbers of the empty slots. The last one freed is reused first.
    std::vector<std::size_t> _free;
    std::vector<std::size_t> _buckets;
    [[no_unique_address]] Hash _hash;
    [[no_unique_address]] Equal _equal;
};

} // namespace dv::detail
