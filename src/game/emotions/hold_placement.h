#pragma once

// Where on a character something is held, and between which of its segments it is drawn.

#include "game/emotions/forward.h"
#include "game/figures/conditions.h"

namespace dv::game {

struct SkeletonUtilityBoneHandHeldData;

/// The bones that animations move things with: one for both hands, and one for each.
enum class SpineCharacterAnimationBoneOverride { Object1 = 0, Object2R = 1, Object2L = 2 };

struct BoneOverrideData {
    static void describe(TypeBuilder<BoneOverrideData>& type);

    SpineCharacterAnimationBoneOverride boneOverride = SpineCharacterAnimationBoneOverride::Object1;
    /// Takes the place of the scale that the animation gives the bone.
    Option<float> overrideScale;

    /// Null if the character has no such bone.
    const SkeletonUtilityBoneHandHeldData* boneOf(const SpineCharacter& character) const;
};

/// Empty if the character has no such bone.
Handle<Transform> FindSnapTransformAndSetBoneScaleSetting(const SpineCharacter& character,
                                                          const BoneOverrideData& boneOverrideData);

/// A place in the draw order, while the conditions hold.
struct SortingEntry : TovoSpineConditions::Conditional {
    static void describe(TypeBuilder<SortingEntry>& type);

    TovoSpineSlotSeparatorTag slotSeparator;

    bool hasAnimationDependencies() const;
    Option<TovoSpineSlotSeparatorTag> Check(const TovoSpineConditions::Data& data) const;
};

/// That of the first entry which holds.
Option<TovoSpineSlotSeparatorTag> firstSortingTag(std::span<const SortingEntry> entries,
                                                  const TovoSpineConditions::Data& data);

} // namespace dv::game
