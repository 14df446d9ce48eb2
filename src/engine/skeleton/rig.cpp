/*
 * Looks up the parts of a rig by name, and the time that one animation takes to give way to
 * another. The searches run through the lists in order, so the first match wins.
 */
#include "engine/skeleton/rig.h"

namespace dv::engine {
namespace {

template <class Items, class Name>
Option<int> indexByName(const Items& items, std::string_view name, Name nameOf) {
    const auto found = std::ranges::find(items, name, nameOf);
    return found == items.end() ? Option<int>() : static_cast<int>(found - items.begin());
}

} // namespace

Option<int> Rig::findBone(std::string_view name) const {
    return indexByName(_bones, name, &Bone::name);
}

Option<int> Rig::findSlot(std::string_view name) const {
    return indexByName(_slots, name, &Slot::name);
}

const Skin* Rig::findSkin(std::string_view name) const {
    const Option<int> index = indexByName(_skins, name, &Skin::name);
    // Points into the rig's own list, so it can be relied on only while no skin is added.
    return index ? &_skins[*index] : nullptr;
}

const RigAnimation* Rig::findAnimation(std::string_view name) const {
    const Option<int> index = indexByName(_animations, name, &RigAnimation::name);
    return index ? &_animations[*index] : nullptr;
}

float Rig::mixDuration(const RigAnimation& from, const RigAnimation& to) const {
    // The order matters: a mix set from A to B says nothing of B to A.
    const auto pair = _pairMixes.find({from.name, to.name});
    return pair == _pairMixes.end() ? _defaultMix : pair->second;
}

} // namespace dv::engine
