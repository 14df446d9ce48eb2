#pragma once

#include "core/async/per_thread.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace dv {

namespace detail {

/// Where a cast lands for one complete class, and one place of the cast pointer within it.
class CastMemo {
public:
    static constexpr std::ptrdiff_t NO_MATCH = PTRDIFF_MIN;

    /// The answer's offset from the start of the whole object, `NO_MATCH` for none, or null when not asked yet.
    const std::ptrdiff_t* find(const std::type_info& whole, std::ptrdiff_t place) const {
        const auto found = _offsets.find({&whole, place});
        return found == _offsets.end() ? nullptr : &found->second;
    }
    void remember(const std::type_info& whole, std::ptrdiff_t place, std::ptrdiff_t offset) {
        _offsets.emplace(Key{&whole, place}, offset);
    }

private:
    struct Key {
        const std::type_info* whole;
        std::ptrdiff_t place;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<const void*>{}(key.whole) * 31 + static_cast<std::size_t>(key.place);
        }
    };
    std::unordered_map<Key, std::ptrdiff_t, KeyHash> _offsets;
};

} // namespace detail

/// The same as `dynamic_cast<T*>(object)` for an object whose construction has ended and whose destruction has not
/// begun. A cast across classes compares type names along the whole class tree, which shows when the same few casts
/// are tried on every component or property of thousands of objects; the answer depends only on the object's class and
/// on where `object` lies within it, so it is worked out once for each and then looked up.
///
/// An object that is being built or torn down counts as one of the class whose constructor or destructor runs, laid
/// out as part of the bigger one, which may place virtual bases elsewhere: cast such an object with `dynamic_cast`.
template <class T, class From>
T* rememberedCast(From* object) {
    if constexpr (std::is_convertible_v<From*, T*>) {
        return object;
    } else if constexpr (std::is_final_v<T>) {
        // The compiler casts to a final class by comparing the object's class with it, which no look-up beats.
        return dynamic_cast<T*>(object);
    } else {
        if (!object) {
            return nullptr;
        }
        const std::type_info& whole = typeid(*object);
        const auto* start = static_cast<const char*>(dynamic_cast<const void*>(object));
        const std::ptrdiff_t place = reinterpret_cast<const char*>(object) - start;
        thread_local PerThread<detail::CastMemo> memo;
        if (const std::ptrdiff_t* offset = memo->find(whole, place)) {
            T* const answer = *offset == detail::CastMemo::NO_MATCH
                                  ? nullptr
                                  : reinterpret_cast<T*>(const_cast<char*>(start) + *offset);
            assert(answer == dynamic_cast<T*>(object));
            return answer;
        }
        T* const answer = dynamic_cast<T*>(object);
        memo->remember(whole, place,
                       answer ? reinterpret_cast<const char*>(answer) - start : detail::CastMemo::NO_MATCH);
        return answer;
    }
}

} // namespace dv
