#pragma once

#include "core/math/vector.h"

#include <vector>

namespace dv {

/// The average of the last few values. One that is not a number spoils nothing for long: the average starts afresh.
template <class T>
class RunningAverage {
public:
    /// How many values to remember. With none, `Add` throws.
    explicit RunningAverage(int count);

    void Add(T number);
    /// As if `value` had been added often enough to fill it.
    void Populate(T value);
    void Clear();

    bool reachedCount() const { return _addedCount == _numbers.size(); }
    /// Zero while nothing has been added.
    T average() const { return _addedCount == 0 ? T(0) : _sum / static_cast<float>(_addedCount); }

private:
    std::vector<T> _numbers;
    T _sum{};
    std::size_t _index = 0;
    std::size_t _addedCount = 0;
};

using AverageNumber = RunningAverage<float>;
using AverageVector2 = RunningAverage<Vector2>;

extern template class RunningAverage<float>;
extern template class RunningAverage<Vector2>;

} // namespace dv
