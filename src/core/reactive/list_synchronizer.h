#pragma once

#include "core/collections/ordered_map.h"
#include "core/reactive/rx_val.h"

#include <deque>

namespace dv {

/// Keeps one instance for each item of a reactive list: a tile for each saved character, say.
///
/// When the list changes, the items that were there are updated or disposed of in their old order, and then the new
/// ones are initialised and appended. Items are matched by `==` and `std::hash`; of equal ones the first counts.
template <class TItemData, class TItemInstance, class Items = std::vector<TItemData>>
class ListSynchronizer {
public:
    using Pair = std::pair<TItemData, TItemInstance>;

    virtual ~ListSynchronizer() = default;

    /// Makes the first instances, and gives the current pairs. They follow the list as far as somebody reads or
    /// subscribes to them. Disposing `tracker` disposes of the instances and ends the work; the synchronizer must live
    /// until then.
    RxVal<std::vector<Pair>> Initialize(const ITracker& tracker) {
        const auto state = std::make_shared<State>();
        tracker.Track([this, state] {
            state->ended = true;
            disposeOfAll(*state);
        });
        return itemsRx().Map([this, state](const Items& items) {
            if (!state->ended) {
                synchronize(*state, items);
            }
            return std::vector<Pair>(state->activeItems.begin(), state->activeItems.end());
        });
    }

protected:
    virtual RxVal<Items> itemsRx() = 0;
    /// None leaves the item without an instance until the next change of the list.
    virtual Option<TItemInstance> InitializeItemInstance(const TItemData& item) = 0;
    /// Gives the instance to keep, or None to drop the pair. An instance that it replaces or drops is its to release.
    virtual Option<TItemInstance> UpdateItemInstance(const TItemData& item, const TItemInstance& instantiatedItem) = 0;
    virtual void DisposeOfItemInstance(const TItemData& item, const TItemInstance& instantiatedItem) = 0;

private:
    struct State {
        std::deque<Pair> activeItems;
        bool ended = false;
    };

    static Pair takeFirst(State& state) {
        Pair pair = std::move(state.activeItems.front());
        state.activeItems.pop_front();
        return pair;
    }

    /// Pairs go round from the front to the back, so `activeItems` is true even if one of the calls throws.
    void synchronize(State& state, const Items& items) {
        OrderedMap<TItemData, TItemData> unmatched;
        for (const TItemData& item : items) {
            unmatched.insert(item, item);
        }

        for (std::size_t left = state.activeItems.size(); left > 0 && !state.ended; --left) {
            const Pair old = takeFirst(state);
            const TItemData* listed = unmatched.find(old.first);
            if (!listed) {
                DisposeOfItemInstance(old.first, old.second);
                continue;
            }
            try {
                keep(state, *listed, UpdateItemInstance(*listed, old.second));
            } catch (...) {
                state.activeItems.push_front(old);
                throw;
            }
            unmatched.erase(old.first);
        }
        for (const auto& [key, item] : unmatched) {
            if (!state.ended) {
                keep(state, item, InitializeItemInstance(item));
            }
        }
    }

    void keep(State& state, const TItemData& item, const Option<TItemInstance>& instance) {
        if (instance && state.ended) {
            DisposeOfItemInstance(item, *instance);
        } else if (instance) {
            state.activeItems.emplace_back(item, *instance);
        }
    }

    void disposeOfAll(State& state) {
        while (!state.activeItems.empty()) {
            const Pair pair = takeFirst(state);
            DisposeOfItemInstance(pair.first, pair.second);
        }
    }
};

} // namespace dv
