/*
 * Copies placements between a bone and its object's transform, in either direction.
 * findSurroundings finds the player and the nearest link below it whenever the object is attached
 * or moved in the hierarchy. Both copyFromBone and driveBone go through boneIndex first and do
 * nothing without a bone, so the helpers they call afterwards can rely on a player with a rig.
 */
#include "engine/skeleton/bone_link.h"

#include "core/types/type_builder.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/skeleton_player.h"

namespace dv::engine {

void BoneLink::describe(TypeBuilder<BoneLink>& type) {
    type.field("_bone", &BoneLink::_bone).nonEmpty();
    type.field("_mode", &BoneLink::_mode);
    type.field("_position", &BoneLink::_position);
    type.field("_rotation", &BoneLink::_rotation);
    type.field("_scale", &BoneLink::_scale);
}

void BoneLink::findSurroundings() {
    SkeletonPlayer* player = nullptr;
    _linkAbove = {};
    for (SceneObject* above = sceneObject().parent(); above && !player; above = above->parent()) {
        player = above->component<SkeletonPlayer>();
        if (!player && !_linkAbove) {
            _linkAbove = above->component<BoneLink>();
        }
    }
    // _linkAbove is already renewed at this point, as it can change under the same player; only
    // the registration in _links can stay as it is.
    if (player == _player.get()) {
        return;
    }
    if (_player) {
        std::erase(_player->_links, Handle(this));
    }
    _player = player;
    if (player) {
        player->_links.emplace_back(this);
    }
}

Option<int> BoneLink::boneIndex() {
    if (!_player || !_player->rig()) {
        return None;
    }
    // A failed search is remembered as well, so a missing bone is logged once for each change of
    // rig and not at every call.
    if (const Handle<Rig>& rig = _player->rig(); std::exchange(_searchedRig, rig) != rig) {
        _boneIndex = rig->findBone(_bone);
        if (!_boneIndex) {
            Log::Error(format("The rig `{}` has no bone `{}`.", rig->name(), _bone), this);
        }
    }
    return _boneIndex;
}

Vector2 BoneLink::offset() const {
    // Under another link the parent transform already contains the offset, and adding it again
    // would shift the object twice.
    return _linkAbove ? Vector2(0, 0) : _player->linkOffset();
}

BonePose BoneLink::poseUnderParent(int bone) {
    const Skeleton& skeleton = _player->skeleton();
    const int above = _linkAbove ? _linkAbove->boneIndex().GetOrElse(Rig::NO_PARENT) : Rig::NO_PARENT;
    // The stored pose is already relative to the bone's parent. For a link under any other bone,
    // the frames give the placement relative to that one, or to the skeleton if there is none.
    if (above == skeleton.rig().bones()[bone].parent) {
        return skeleton.pose().bones[bone];
    }
    const std::span<const BoneFrame> frames = skeleton.frames();
    return (above == Rig::NO_PARENT ? frames[bone] : frames[above].inverse() * frames[bone]).toPose();
}

void BoneLink::copyFromBone(bool position, bool rotation, bool scale) {
    const Option<int> bone = boneIndex();
    if (!bone) {
        return;
    }
    const BonePose pose = poseUnderParent(*bone);
    Transform& own = transform();
    if (position) {
        own.setLocalPosition(Vector3(pose.position * _player->positionScale() + offset(), own.localPosition().z));
    }
    if (rotation) {
        own.setLocalEulerAngles({0, 0, pose.rotation});
    }
    if (scale) {
        own.setLocalScale(Vector3(pose.scale, 1));
    }
}

void BoneLink::driveBone() {
    const Option<int> bone = boneIndex();
    if (!bone) {
        return;
    }
    BonePose& pose = _player->skeleton().pose().bones[*bone];
    const Transform& own = transform();
    if (_position) {
        pose.position = (Vector2(own.localPosition()) - offset()) / _player->positionScale();
    }
    if (_rotation) {
        // Comes back in [0, 360), so a bone that was followed at -30 is posed at 330.
        pose.rotation = own.localEulerAngles().z;
    }
    if (_scale) {
        pose.scale = Vector2(own.localScale());
    }
}

} // namespace dv::engine
