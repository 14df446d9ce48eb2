#pragma once

#include <map>
#include <mutex>
#include <shared_mutex>

namespace dv::game {

/// The readers of a family of records by tag: filled at start-up, and read by the workers that parse a save.
template <class Tag, class Reader>
class ReaderTable {
public:
    void add(Tag tag, Reader reader) {
        const std::unique_lock lock(_mutex);
        _readers[tag] = reader;
    }

    /// Null when there is none.
    Reader find(Tag tag) const {
        const std::shared_lock lock(_mutex);
        const auto found = _readers.find(tag);
        return found == _readers.end() ? nullptr : found->second;
    }

private:
    mutable std::shared_mutex _mutex;
    std::map<Tag, Reader> _readers;
};

} // namespace dv::game
