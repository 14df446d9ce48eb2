#include "engine/skeleton/named_slots.h"

#include "engine/scene/scene_object.h"
#include "engine/skeleton/rig.h"
#include "engine/skeleton/world_skeleton.h"

#include <algorithm>

namespace dv::engine {

void NamedSlots::findSkeleton(SceneObject& object) {
    _skeleton = object.componentInParents<WorldSkeleton>(Inactive::Include);
    _found = false;
    _indices.clear();
}

WorldSkeleton* NamedSlots::posed(const std::vector<std::string>& names) {
    if (!_skeleton || !_skeleton->rig()) {
        return nullptr;
    }
    if (!_found) {
        for (const std::string& name : names) {
            if (const Option<int> slot = _skeleton->rig()->findSlot(name)) {
                _indices.push_back(*slot);
            }
        }
        _found = true;
    }
    return _skeleton.get();
}

bool NamedSlots::holds(int slot) const {
    return std::ranges::find(_indices, slot) != _indices.end();
}

} // namespace dv::engine
