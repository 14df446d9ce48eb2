#pragma once

#include <memory>
#include <set>
#include <vector>

namespace dv::game {

/// A collection that never changes and is cheap to copy. It equals only its own copies, whatever the members, so
/// publishing a new one always counts as a change. All default ones are the same empty collection.
template <class Collection>
class Frozen {
public:
    Frozen() = default;
    Frozen(Collection items) : _items(std::make_shared<const Collection>(std::move(items))) {}

    const Collection& operator*() const {
        static const Collection none;
        return _items ? *_items : none;
    }
    const Collection* operator->() const { return &**this; }
    auto begin() const { return (**this).begin(); }
    auto end() const { return (**this).end(); }

    bool operator==(const Frozen&) const = default;

private:
    std::shared_ptr<const Collection> _items;
};

template <class T>
using FrozenSet = Frozen<std::set<T>>;

template <class T>
using FrozenList = Frozen<std::vector<T>>;

} // namespace dv::game
