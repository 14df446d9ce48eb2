/*
 * Works out what an animation makes of a pose at a given time. Bones blend towards their keyed
 * values by `alpha`, whereas slots switch outright to the attachment of the last key reached.
 */
#include "engine/skeleton/rig_animation.h"

namespace dv::engine {

Vector2 RigAnimation::BoneKeys::valueAt(float time) const {
    // The first key later than `time`, so a key at exactly `time` counts as reached and the
    // division below is never by zero.
    const auto next = std::ranges::upper_bound(keys, time, {}, &BoneKey::time);
    if (next == keys.begin()) {
        return next->value;
    }
    const BoneKey& last = *(next - 1);
    if (next == keys.end() || !next->arrival) {
        return last.value;
    }
    // With keys at 1 and 3 seconds, a time of 1.5 hands 0.25 to the easing.
    return LerpUnclamped(last.value, next->value, (*next->arrival)((time - last.time) / (next->time - last.time)));
}

const RigAnimation& RigAnimation::empty() {
    // isEmpty compares addresses, so a copy of this would not count as empty.
    static const RigAnimation animation{.name = std::string(EMPTY_NAME)};
    return animation;
}

void RigAnimation::poseBones(std::vector<BonePose>& pose, const Pose& setup, float time, float alpha,
                             TrackBlend blend) const {
    for (const BoneKeys& keyed : bones) {
        BonePose& bone = pose[keyed.bone];
        // When adding, the base is the bone as it already stands: turned 30 degrees, with a key of
        // 10 and an alpha of 0.5, it goes to 35.
        const BonePose& base = blend == TrackBlend::Add ? bone : setup.bones[keyed.bone];
        const Vector2 value = keyed.valueAt(time);
        switch (keyed.aspect) {
        case Aspect::Move:
            bone.position = LerpUnclamped(bone.position, base.position + value, alpha);
            break;
        case Aspect::Rotate:
            bone.rotation = LerpUnclamped(bone.rotation, base.rotation + value.x, alpha);
            break;
        case Aspect::Scale:
            bone.scale = LerpUnclamped(bone.scale, base.scale * value, alpha);
            break;
        }
    }
}

void RigAnimation::poseSlots(Pose& pose, float time) const {
    for (const auto& [slot, keys] : slots) {
        const auto next = std::ranges::upper_bound(keys, time, {}, &SlotKey::time);
        if (next != keys.begin()) {
            pose.attachments[slot] = (next - 1)->attachment;
        }
    }
}

} // namespace dv::engine
