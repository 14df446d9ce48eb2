/*
 * Averages over a ring of values with a running sum, so that an ordinary `Add` needn't visit them
 * all. `_index` is the slot to replace next, the oldest once the ring is full.
 */
#include "core/math/running_average.h"

#include <algorithm>

namespace dv {
namespace {

template <class T>
bool hasNan(const T& value) {
    return value != value;
}

} // namespace

template <class T>
RunningAverage<T>::RunningAverage(int count) : _numbers(std::max(count, 0)) {}

template <class T>
void RunningAverage<T>::Add(T number) {
    // Unfilled slots hold zero and subtract nothing. `at` throws on an empty ring, before the
    // modulo by its size.
    _sum = _sum - _numbers.at(_index) + number;
    // An infinite value also gets here when it leaves the ring, as infinity minus infinity is NaN.
    if (hasNan(_sum)) {
        if constexpr (std::is_same_v<T, float>) {
            std::ranges::fill(_numbers, 0);
        } else {
            Clear();
        }
        // Keeping the NaN in its slot would wipe the average a second time when the ring came round.
        _sum = number = hasNan(number) ? T(0) : number;
    }
    _numbers[_index] = number;
    _index = (_index + 1) % _numbers.size();
    _addedCount = std::min(_addedCount + 1, _numbers.size());
}

template <class T>
void RunningAverage<T>::Populate(T value) {
    std::ranges::fill(_numbers, value);
    _sum = value * static_cast<float>(_numbers.size());
    _addedCount = _numbers.size();
}

template <class T>
void RunningAverage<T>::Clear() {
    Populate(T(0));
    _index = _addedCount = 0;
}

template class RunningAverage<float>;
template class RunningAverage<Vector2>;

} // namespace dv
