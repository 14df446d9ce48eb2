#pragma once

#include "core/collections/ordered_map.h"

#include <functional>

namespace dv {

/// A value made on first use, such as a sound that may never be played.
/// The function runs once at most: if it throws, or reads the value itself, the
/// value is `T{}`.
template <class T>
class LazyInitializer {
public:
    explicit LazyInitializer(std::function<T()> initFunc) : _initializationFunc(std::move(initFunc)) {}

    T& value() const {
        if (!std::exchange(_isInitialized, true)) {
            _initializedObject = _initializationFunc();
        }
        return _initializedObject;
    }

    bool isInitialized() const { return _isInitialized; }

    /// One that has yet to make a value of its own.
    LazyInitializer DeepCopy() const { return LazyInitializer(_initializationFunc); }

private:
    std::function<T()> _initializationFunc;
    mutable bool _isInitialized = false;
    mutable T _initializedObject{};
};

/// A function that remembers its result for each key. The function may use the
/// memo itself.
template <class K, class V>
class Memo {
public:
    explicit Memo(std::function<V(const K&)> func) : _func(std::move(func)) {}

    V operator[](const K& key) const {
        if (const V* known = _cache.find(key)) {
            return *known;
        }
        return _cache.set(key, _func(key));
    }

    const OrderedMap<K, V>& cache() const { return _cache; }
    void Clear() { _cache.clear(); }

private:
    mutable OrderedMap<K, V> _cache;
    std::function<V(const K&)> _func;
};

} // namespace dv
