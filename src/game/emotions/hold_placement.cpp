/*
 * Finds the bone that a held item is attached to, and picks the place in the draw order where it
 * is shown. A BoneOverrideData selects one of the character's object bones, and the snap function
 * then adjusts that bone's scale and hands back the transform to hold the item by. Sorting entries
 * are tried in list order against the current conditions.
 */
#include "game/emotions/hold_placement.h"

#include "core/collections/sequences.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/skeleton/bone_link.h"
#include "game/characters/character.h"

namespace dv::game {

void BoneOverrideData::describe(TypeBuilder<BoneOverrideData>& type) {
    type.field("_boneOverride", &BoneOverrideData::boneOverride);
    type.field("_overrideScale", &BoneOverrideData::overrideScale);
}

const SkeletonUtilityBoneHandHeldData* BoneOverrideData::boneOf(const SpineCharacter& character) const {
    const auto held = [](const Option<SkeletonUtilityBoneHandHeldData>& bone) { return bone ? &*bone : nullptr; };
    switch (boneOverride) {
    case SpineCharacterAnimationBoneOverride::Object1:
        return held(character.object1Bone());
    case SpineCharacterAnimationBoneOverride::Object2R:
        return held(character.object2RBone());
    case SpineCharacterAnimationBoneOverride::Object2L:
        return held(character.object2LBone());
    }
    // Reached when the enum holds a number outside its three names, for example 3; a missing bone
    // gives null above instead.
    throw UnmatchedCase(boneOverride);
}

Handle<Transform> FindSnapTransformAndSetBoneScaleSetting(const SpineCharacter& character,
                                                          const BoneOverrideData& boneOverrideData) {
    const SkeletonUtilityBoneHandHeldData* record = boneOverrideData.boneOf(character);
    if (!record) {
        return {};
    }
    // Set on both paths, so that a hold without an override links the scale again after one that
    // had unlinked it. Unlinking comes before the new scale is written, as a linked bone takes its
    // scale from the animation.
    record->bone->setLinksScale(!boneOverrideData.overrideScale);
    if (boneOverrideData.overrideScale) {
        record->bone->transform().setLocalScale(Vector3(*boneOverrideData.overrideScale));
    }
    return record->handHeldTr;
}

void SortingEntry::describe(TypeBuilder<SortingEntry>& type) {
    type.base<Conditional>();
    type.field("_slotSeparator", &SortingEntry::slotSeparator);
}

// Looks at the entry's own list of conditions by type, without evaluating them.
bool SortingEntry::hasAnimationDependencies() const {
    return std::ranges::any_of(conditions(), [](const Owned<TovoSpineConditions::ICondition>& condition) {
        return static_cast<bool>(condition.handle().as<TovoSpineConditions::AnimationIsPlayingCondition>());
    });
}

Option<TovoSpineSlotSeparatorTag> SortingEntry::Check(const TovoSpineConditions::Data& data) const {
    return conditionsAreMet(data, false) ? Some(slotSeparator) : None;
}

// If the first entry fails and the second and third both hold, the second one's tag is returned,
// so narrower entries belong ahead of broader ones. None if no entry holds.
Option<TovoSpineSlotSeparatorTag> firstSortingTag(std::span<const SortingEntry> entries,
                                                  const TovoSpineConditions::Data& data) {
    return CollectFirst(entries, [&](const SortingEntry& entry) { return entry.Check(data); });
}

} // namespace dv::game
