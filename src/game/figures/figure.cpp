/*
 * Holds the authored data of a figure and prepares the scene objects that its runtime needs.
 * `buildParts` completes the separator segments of a skeleton in the world and then has
 * `UpdateBoneHierarchy` bring the tree of bone links in line with the listed bones. That happens
 * in three steps: the existing links are gathered by bone index, the needed bones are worked out
 * along with their ancestors, and one walk from the root outwards destroys, creates, reparents and
 * configures links. Bone indices tie the three steps together, and they rely on the rig storing
 * each parent before its children.
 */
#include "game/figures/figure.h"

#include "core/types/type_builder.h"
#include "engine/render/material.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/bone_link.h"
#include "engine/skeleton/world_skeleton.h"
#include "game/figures/skin_assets.h"

namespace dv::game {
namespace {

using OverrideFlags = TovoSpineAnimation::OverrideFlags;

// True when the two share any bit, so asking for `None` gives false.
bool has(OverrideFlags flags, OverrideFlags flag) {
    return (static_cast<int>(flags) & static_cast<int>(flag)) != 0;
}

/// For each bone, its first link or null. A link to no bone is destroyed, and its children stay.
std::vector<BoneLink*> collectLinks(SkeletonPlayer& player) {
    std::vector<BoneLink*> links(player.rig()->bones().size());
    for (BoneLink* link : player.component().sceneObject().componentsInChildren<BoneLink>(Inactive::Include)) {
        // The search also reaches skeletons nested below this one, such as clothing with its own
        // bones. Their links belong to the nearest player above them and must not be matched
        // against this rig.
        if (link->sceneObject().componentInParents<SkeletonPlayer>(Inactive::Include) != &player) {
            continue;
        }
        if (const Option<int> bone = player.rig()->findBone(link->boneName())) {
            // The first link found for a bone wins. A second one for the same bone is left as it
            // is and takes no part in the update.
            links[*bone] = links[*bone] ? links[*bone] : link;
            continue;
        }
        // The children move to the bone root before the link goes, so that they do not go with it.
        for (SceneObject* child : link->sceneObject().children()) {
            child->setParent(&player.boneRoot().sceneObject());
        }
        link->sceneObject().destroy();
    }
    return links;
}

/// For each bone, how it is to be linked, if at all.
std::vector<Option<OverrideFlags>> neededLinks(const Rig& rig,
                                               std::span<const TovoSpineAnimation::BoneAsTransform> listed) {
    std::vector<Option<OverrideFlags>> needed(rig.bones().size());
    for (const auto& [name, flags] : listed) {
        if (const Option<int> bone = rig.findBone(name)) {
            // If a bone is listed twice, the later flags replace the earlier ones. A bone listed
            // with `None` still counts as needed, because the option then holds a value.
            needed[*bone] = flags;
        }
    }
    // Going from the last bone to the first carries a need all the way up in one pass. With root
    // 0, arm 1 and hand 2, listing only the hand marks the arm at step 2 and the root at step 1.
    // The index is unsigned, so it is tested before it is lowered; a test for `>= 0` would never
    // end.
    for (std::size_t bone = needed.size(); bone-- > 0;) {
        if (const int parent = rig.bones()[bone].parent; needed[bone] && parent != Rig::NO_PARENT && !needed[parent]) {
            // `All` is 7 and does not contain `Override`, which is 8, so an ancestor added here
            // follows its bone. An ancestor that is itself listed keeps its own flags.
            needed[parent] = OverrideFlags::All;
        }
    }
    return needed;
}

// The flags choose the direction and the parts separately. A value of 9 is `Override` with
// `Position`: the transform moves the bone, by its position only. A value of 7 makes the transform
// follow the bone in all three.
void configure(BoneLink& link, OverrideFlags flags, bool fullUpdate) {
    const bool overrides = has(flags, OverrideFlags::Override);
    link.setMode(overrides ? BoneLink::Mode::Override : BoneLink::Mode::Follow);
    link.setLinksPosition(has(flags, OverrideFlags::Position));
    link.setLinksRotation(has(flags, OverrideFlags::Rotation));
    link.setLinksScale(has(flags, OverrideFlags::Scale));
    link.sceneObject().setName(link.boneName());

    Transform& transform = link.transform();
    if (!overrides) {
        link.followBone();
    } else if (fullUpdate) {
        // A full update takes the bone's pose as the starting point of an overriding transform, so
        // whatever pose it had before is lost. The other branch keeps that pose and applies it to
        // the bone.
        link.snapToBone();
        transform.setLocalPosition(WithZ(transform.localPosition(), 0));
    } else {
        link.driveBone();
    }
    transform.setLocalScale(WithZ(transform.localScale(), 1));
}

} // namespace

// The animation cache and `customUpdateFuncOpt` are not registered, since they belong to a running
// figure and not to its authored data.
void TovoSpineAnimation::describe(TypeBuilder<TovoSpineAnimation>& type) {
    using Self = TovoSpineAnimation;
    type.base<Component>();
    type.field("_skeletonAnimation", &Self::_skeletonAnimation);
    type.field("_skinsToApplyByDefault", &Self::_skinsToApplyByDefault).notNull();
    type.field("_animationControllerRef", &Self::_animationControllerRef);
    type.field("_defaultMaterial", &Self::_defaultMaterial).notNull();
    type.field("_batchMaterials", &Self::_batchMaterials);
    type.field("_firstSeparatorSegment", &Self::_firstSeparatorSegment);
    type.field("_separatorSlotDatas", &Self::_separatorSlotDatas);
    type.field("_bonesAsTransforms", &Self::_bonesAsTransforms);
    type.field("_overriddenTransforms", &Self::_overriddenTransforms);
    type.field("_applyLossyScales", &Self::_applyLossyScales);
    type.field("_boolVariables", &Self::_boolVariables).notNull();
    type.field("_floatVariablesAndEffects", &Self::_floatVariablesAndEffects);
    type.field("_enumVariables", &Self::_enumVariables);
}

void TovoSpineAnimation::EnumCases::describe(TypeBuilder<EnumCases>& type) {
    type.field("_cases", &EnumCases::cases).notNull();
}

void TovoSpineAnimation::BoneAsTransform::describe(TypeBuilder<BoneAsTransform>& type) {
    type.field("_boneName", &BoneAsTransform::boneName).nonEmpty();
    type.field("_overrideFlags", &BoneAsTransform::overrideFlags);
}

void TovoSpineAnimation::ApplyLossyScale::describe(TypeBuilder<ApplyLossyScale>& type) {
    type.field("_transform", &ApplyLossyScale::transform).notNull();
    type.field("_lossyScale", &ApplyLossyScale::lossyScale);
}

SkeletonPlayer& TovoSpineAnimation::skeletonAnimation() const {
    // The search runs only while the handle is empty, and its result is kept. That is why the
    // field is mutable and this method can be const.
    if (_skeletonAnimation.isEmpty()) {
        _skeletonAnimation = sceneObject().componentInChildren<SkeletonPlayer>(Inactive::Include);
    }
    if (!_skeletonAnimation) {
        throw std::runtime_error(format("The figure `{}` has no skeleton.", sceneObject().name()));
    }
    return *_skeletonAnimation;
}

TrackMixer& TovoSpineAnimation::skeletonAnimationState() const {
    return skeletonAnimation().mixer();
}

const Handle<Rig>& TovoSpineAnimation::SkeletonDataAsset() const {
    return skeletonAnimation().rig();
}

const RigAnimation* TovoSpineAnimation::GetCachedAnimationOrLogOnce(const std::string& name) {
    if (const auto known = _animationCache.find(name); known != _animationCache.end()) {
        return known->second;
    }
    const Rig& rig = *SkeletonDataAsset();
    // A failed search is stored as null, so the next call for that name returns from the lookup
    // above and the error is not logged again.
    const RigAnimation* animation = _animationCache[name] = rig.findAnimation(name);
    if (!animation) {
        Log::Error(format("Animation `{}` not found in `{}`.", name, rig.name()), this);
    }
    return animation;
}

// The list is not cleared first. The pointers lead into this figure's own members, so they must
// not outlive it or a change to its list of separators.
void TovoSpineAnimation::AllSeparatorSlotDatas(std::vector<const ISeparatorSlotData*>& listToPopulate) const {
    listToPopulate.push_back(&_firstSeparatorSegment);
    for (const SeparatorSlotData& separator : _separatorSlotDatas) {
        listToPopulate.push_back(&separator);
    }
}

std::vector<const ISeparatorSlotData*> TovoSpineAnimation::allSeparatorSlotDatas_allocates() const {
    std::vector<const ISeparatorSlotData*> all;
    AllSeparatorSlotDatas(all);
    return all;
}

void TovoSpineAnimation::buildParts() {
    if (auto* world = dynamic_cast<WorldSkeleton*>(&skeletonAnimation())) {
        _firstSeparatorSegment.ensureSegment(*world, "");
        for (SeparatorSlotData& separator : _separatorSlotDatas) {
            separator.ensureSegment(*world, separator.startNextSegmentFromSlotName());
        }
    }
    // With no bones listed the update is skipped, because it would treat each link it found as
    // unneeded and destroy it.
    if (!_bonesAsTransforms.empty()) {
        UpdateBoneHierarchy(true);
    }
}

void TovoSpineAnimation::UpdateBoneHierarchy(bool fullUpdate) {
    SkeletonPlayer& player = skeletonAnimation();
    const Rig& rig = *player.rig();
    std::vector<BoneLink*> links = collectLinks(player);
    const std::vector<Option<OverrideFlags>> needed = neededLinks(rig, _bonesAsTransforms);

    // Parents come first, and the parent of a needed bone is needed, so each link finds the one above it in place.
    for (std::size_t index = 0; index < links.size(); ++index) {
        const Rig::Bone& bone = rig.bones()[index];
        BoneLink*& link = links[index];
        if (!needed[index]) {
            if (link) {
                link->sceneObject().destroy();
            }
            continue;
        }
        // The parent's entry cannot be null here: `neededLinks` marked it, and its lower index
        // means that an earlier turn has filled it in.
        SceneObject& parent =
            bone.parent == Rig::NO_PARENT ? player.boneRoot().sceneObject() : links[bone.parent]->sceneObject();
        if (link) {
            // An authored link may sit anywhere below the skeleton, so it is moved to where its
            // bone belongs.
            link->sceneObject().setParent(&parent);
        } else {
            // `link` refers to the entry in `links`, so this also stores the new link where the
            // turns of its child bones will look for it.
            link = &parent.createChild(bone.name).addComponent<BoneLink>(bone.name);
            // A new link starts from its bone's pose. Otherwise, without a full update, an
            // overriding link would push the pose of a fresh transform onto the bone.
            link->snapToBone();
        }
        configure(*link, *needed[index], fullUpdate);
    }
}

} // namespace dv::game
