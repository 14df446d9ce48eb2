#pragma once

#include "engine/assets/asset.h"
#include "engine/skeleton/rig_animation.h"
#include "engine/skeleton/skin.h"

#include <map>

namespace dv::engine {

/// The bones, slots, skins and animations that any number of skeletons share: a ".rig.json" file, which
/// docs/authoring/figures.md describes. Names are case-sensitive.
class Rig : public Asset {
public:
    static constexpr std::string_view DEFAULT_SKIN = "default";
    static constexpr int NO_PARENT = -1;

    /// The first is the root, and parents come before their children.
    struct Bone {
        std::string name;
        int parent = NO_PARENT;
    };

    /// A place for one picture at a time, on a bone. Slots are drawn in their order.
    struct Slot {
        std::string name;
        int index = 0;
        int bone = 0;
        Color color = Color::white();
        /// Handed to the shader, for those that tint the dark end of a picture.
        Color darkColor;
        /// Every name that a skin has for this slot.
        std::vector<std::string> attachmentNames;
    };

    std::span<const Bone> bones() const { return _bones; }
    std::span<const Slot> slots() const { return _slots; }
    std::span<const Skin> skins() const { return _skins; }
    std::span<const RigAnimation> animations() const { return _animations; }
    const Pose& setupPose() const { return _setupPose; }
    const Skin& defaultSkin() const { return _skins.front(); }

    Option<int> findBone(std::string_view name) const;
    Option<int> findSlot(std::string_view name) const;
    /// These two give null for an unknown name.
    const Skin* findSkin(std::string_view name) const;
    const RigAnimation* findAnimation(std::string_view name) const;

    /// The seconds over which one animation gives way to the other.
    float mixDuration(const RigAnimation& from, const RigAnimation& to) const;

private:
    friend class RigReader;

    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<Skin> _skins{Skin(std::string(DEFAULT_SKIN))};
    std::vector<RigAnimation> _animations;
    Pose _setupPose;
    float _defaultMix = 0.15f;
    std::map<std::pair<std::string_view, std::string_view>, float> _pairMixes;
};

} // namespace dv::engine
