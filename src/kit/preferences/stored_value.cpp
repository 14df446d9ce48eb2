/*
 * Carries typed reads and writes to the engine's preferences, picking the int, float or text call
 * at compile time from `StoreT`. `StoredValue` goes through these functions for its store access.
 */
#include "kit/preferences/stored_value.h"

#include "engine/storage/preferences.h"

namespace dv::kit {

template <class StoreT>
Option<StoreT> PrefStorage<StoreT>::Get(const std::string& key) {
    if constexpr (std::is_same_v<StoreT, int>) {
        return preferences().findInt(key);
    } else if constexpr (std::is_same_v<StoreT, float>) {
        return preferences().findFloat(key);
    } else {
        return preferences().findString(key);
    }
}

template <class StoreT>
Option<std::string> PrefStorage<StoreT>::storedText(const std::string& key) {
    return preferences().storedText(key);
}

template <class StoreT>
void PrefStorage<StoreT>::Set(const std::string& key, const StoreT& value) {
    // Values change in the middle of play, and a frame must not wait for the disk: a worker writes them.
    const engine::Preferences::FlushOnWorker onWorker(preferences());
    if constexpr (std::is_same_v<StoreT, int>) {
        preferences().setInt(key, value);
    } else if constexpr (std::is_same_v<StoreT, float>) {
        preferences().setFloat(key, value);
    } else {
        preferences().setString(key, value);
    }
    // Must stay inside the lifetime of `onWorker`, which is what keeps this flush off the frame.
    preferences().flush();
}

// The member bodies are visible only in this file, so a further slot type needs its own line here,
// or its users fail to link.
template struct PrefStorage<int>;
template struct PrefStorage<float>;
template struct PrefStorage<std::string>;

} // namespace dv::kit
