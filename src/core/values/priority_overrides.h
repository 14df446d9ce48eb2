#pragma once

#include "core/values/option.h"

#include <functional>
#include <map>

namespace dv {

/// Lets several parties override one setting, such as a toy's scale. The
/// highest priority wins.
template <class P, class V>
class PriorityOverrides {
public:
    /// `apply` hears of each new winning value, and None when the last request is
    /// gone.
    explicit PriorityOverrides(std::function<void(Option<V>)> apply) : _apply(std::move(apply)) {}

    /// Adds or replaces the request of this priority.
    void Add(const P& priority, const V& value) {
        const auto [request, added] = _overrides.try_emplace(priority, value);
        if (added) {
            ReapplyHighestPriority();
            return;
        }
        const V old = std::exchange(request->second, value);
        if (_currentPriority == Some(priority) && !Same(old, value)) {
            _apply(Some(value));
        }
    }

    /// None withdraws the request of this priority.
    void AddOrRemove(const P& priority, const Option<V>& value) {
        if (value) {
            Add(priority, *value);
        } else if (_overrides.erase(priority) > 0) {
            ReapplyHighestPriority();
        }
    }

    /// The winning value, None while nobody asks for one.
    Option<V> value() const { return _overrides.empty() ? None : Some(_overrides.begin()->second); }

private:
    void ReapplyHighestPriority() {
        const auto winner = _overrides.begin();
        const Option<P> priority = _overrides.empty() ? None : Some(winner->first);
        if (priority == _currentPriority) {
            return;
        }
        _apply(priority ? Some(winner->second) : None);
        _currentPriority = priority;
    }

    std::function<void(Option<V>)> _apply;
    Option<P> _currentPriority;
    std::map<P, V, std::greater<P>> _overrides;
};

} // namespace dv
