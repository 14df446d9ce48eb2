#pragma once

#include "game/forward.h"

#include <set>

namespace dv::game {

/// Which keys block which snap types. A key counts once, however often it is given.
class SnapTypeBlockers {
public:
    void set(const std::string& key, bool blocked, Handle<SnapType> snapType) {
        if (blocked) {
            _blocks.emplace(snapType, key);
        } else {
            _blocks.erase({snapType, key});
        }
    }

    bool blocks(Handle<SnapType> snapType) const {
        const auto first = _blocks.lower_bound({snapType, ""});
        return first != _blocks.end() && first->first == snapType;
    }

private:
    std::set<std::pair<Handle<SnapType>, std::string>> _blocks;
};

} // namespace dv::game
