#pragma once

#include "core/values/option.h"
#include "engine/skeleton/pose.h"
#include "engine/tween/easing.h"

#include <string>
#include <string_view>

namespace dv::engine {

/// How a track's keys meet the pose of the tracks beneath it.
enum class TrackBlend {
    /// What the animation keys is posed as if nothing lay beneath.
    Replace,
    /// Its moves, turns and scaling come on top of what lies beneath.
    Add,
};

/// Keys for some bones and slots of a rig, and named events. Before its first key a value has that key's, and after the
/// last it stays.
struct RigAnimation {
    static constexpr std::string_view EMPTY_NAME = "<empty>";

    enum class Aspect { Move, Rotate, Scale };

    struct BoneKey {
        float time = 0;
        /// Relative to the setup pose. A rotation uses only x.
        Vector2 value;
        /// How the value gets here from the key before. None for a jump.
        Option<Easing> arrival;
    };

    struct BoneKeys {
        int bone = 0;
        Aspect aspect = Aspect::Move;
        /// At least one, by time.
        std::vector<BoneKey> keys;

        Vector2 valueAt(float time) const;
    };

    struct SlotKey {
        float time = 0;
        int attachment = Pose::NO_ATTACHMENT;
    };

    /// The slot is left alone until the first key.
    struct SlotKeys {
        int slot = 0;
        std::vector<SlotKey> keys;
    };

    struct Event {
        float time = 0;
        std::string name;
    };

    std::string name;
    float duration = 0;
    std::vector<BoneKeys> bones;
    std::vector<SlotKeys> slots;
    /// By time.
    std::vector<Event> events;

    /// The animation that keys nothing and takes no time. Mixing to it uncovers what lies beneath.
    static const RigAnimation& empty();
    bool isEmpty() const { return this == &empty(); }

    /// `alpha` is how much of the way the bones go from `pose` towards the keys.
    void poseBones(std::vector<BonePose>& pose, const Pose& setup, float time, float alpha, TrackBlend blend) const;
    void poseSlots(Pose& pose, float time) const;
};

} // namespace dv::engine
