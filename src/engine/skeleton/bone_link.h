#pragma once

#include "core/types/type_fwd.h"
#include "engine/scene/component.h"

namespace dv::engine {

class SkeletonPlayer;
struct BonePose;

/// Ties its object's transform to a bone of the skeleton above it, so that things can be put in a hand, or code can
/// turn an eye. The object's z is left alone.
///
/// A link that follows may be a child of the skeleton or of any other link. One that overrides gives the bone its local
/// placement, so it belongs under the link of that bone's parent.
class BoneLink final : public Component {
public:
    static void describe(TypeBuilder<BoneLink>& type);

    enum class Mode { Follow, Override };

    BoneLink() = default;
    explicit BoneLink(std::string bone) : _bone(std::move(bone)) {}

    const std::string& boneName() const { return _bone; }
    /// None without a skeleton, or if its rig has no such bone.
    Option<int> boneIndex();

    Mode mode() const { return _mode; }
    void setMode(Mode mode) { _mode = mode; }

    /// Which parts of the placement are tied.
    bool linksPosition() const { return _position; }
    bool linksRotation() const { return _rotation; }
    bool linksScale() const { return _scale; }
    void setLinksPosition(bool linked) { _position = linked; }
    void setLinksRotation(bool linked) { _rotation = linked; }
    void setLinksScale(bool linked) { _scale = linked; }

    /// Moves the transform to the bone.
    void followBone() { copyFromBone(_position, _rotation, _scale); }
    /// The same with every part of the placement, whatever the switches say.
    void snapToBone() { copyFromBone(true, true, true); }
    /// Poses the bone like the transform.
    void driveBone();

protected:
    void onAttached() override { findSurroundings(); }
    void onParentChanged() override { findSurroundings(); }

private:
    void findSurroundings();
    Vector2 offset() const;
    BonePose poseUnderParent(int bone);
    void copyFromBone(bool position, bool rotation, bool scale);

    std::string _bone;
    Mode _mode = Mode::Follow;
    bool _position = true;
    bool _rotation = true;
    bool _scale = true;

    Handle<SkeletonPlayer> _player;
    Handle<BoneLink> _linkAbove;
    /// The rig that `_boneIndex` was looked up in.
    AnyHandle _searchedRig;
    Option<int> _boneIndex;
};

} // namespace dv::engine
