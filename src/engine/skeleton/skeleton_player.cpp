/*
 * Drives a skeleton from its tracks and keeps a mesh of it. A frame moves the tracks on, applies
 * them to the pose, lets links change or follow bones, and raises events last; the late step then
 * rebuilds the mesh if the skeleton's stamp has moved. The skeleton and mixer are made together on
 * first use and dropped together when the rig changes.
 */
#include "engine/skeleton/skeleton_player.h"

#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/bone_link.h"

namespace dv::engine {

void SkeletonPlayer::describe(TypeBuilder<SkeletonPlayer>& type) {
    type.field("_rig", &SkeletonPlayer::_rig).notNull().shortForm();
    type.field("_skin", &SkeletonPlayer::_skin);
    type.field("_animation", &SkeletonPlayer::_animation);
    type.field("_darkTint", &SkeletonPlayer::_darkTint);
    type.field("_boneRoot", &SkeletonPlayer::_boneRoot);
    type.field("_linkOffset", &SkeletonPlayer::_linkOffset);
    type.field("_modeWhenInvisible", &SkeletonPlayer::_modeWhenInvisible);
}

void SkeletonPlayer::setRig(Handle<Rig> rig) {
    _rig = rig;
    _state = nullptr;
    _mesh = {};
}

SkeletonPlayer::State& SkeletonPlayer::state() {
    if (_state) {
        return *_state;
    }
    _state = std::make_shared<State>(*_rig);
    if (const Skin* skin = _rig->findSkin(_skin)) {
        // The skeleton gets its own copy, so changing its entries leaves the rig's skin as it was,
        // though both share the attachments.
        _state->skeleton.setSkin(std::make_shared<Skin>(*skin));
        // The new skeleton has already looked up its slots without this skin, and setting a skin
        // does not change what they show.
        _state->skeleton.resetSlots();
    } else if (!_skin.empty()) {
        Log::Error(format("The rig `{}` has no skin `{}`.", _rig->name(), _skin), &component());
    }
    if (const RigAnimation* animation = _rig->findAnimation(_animation)) {
        _state->mixer.play(0, *animation, true);
    } else if (!_animation.empty()) {
        Log::Error(format("The rig `{}` has no animation `{}`.", _rig->name(), _animation), &component());
    }
    return *_state;
}

void SkeletonPlayer::advance(float seconds) {
    if (_mode == SkeletonUpdateMode::Nothing) {
        return;
    }
    mixer().advance(seconds);
    refreshPose();
    // A subscriber may give the player another rig.
    const std::shared_ptr<State> raising = _state;
    // The local pointer keeps the mixer alive while it raises, even if setRig drops the state
    // meanwhile.
    raising->mixer.raiseEvents();
}

void SkeletonPlayer::advanceUnlessManual() {
    if (!_manual && _rig) {
        advance(clocks().deltaTime());
    }
}

void SkeletonPlayer::refreshPose() {
    Skeleton& posed = skeleton();
    mixer().apply(posed);
    // Links that are gone must be dropped first, as the loop below uses each one unchecked.
    std::erase_if(_links, [](const Handle<BoneLink>& link) { return !link; });
    for (const Handle<BoneLink>& link : _links) {
        if (link->isEnabled() && link->mode() == BoneLink::Mode::Override) {
            link->driveBone();
        }
    }
    // Overriding links come after the mixer, so that the tracks do not undo them, and before the
    // frames are derived from the pose. Following links need the finished frames.
    posed.updateFrames();
    updateLinks();
}

void SkeletonPlayer::updateLinks() {
    for (const Handle<BoneLink>& link : _links) {
        if (link && link->isEnabled() && link->mode() == BoneLink::Mode::Follow) {
            link->followBone();
        }
    }
}

void SkeletonPlayer::lateStep() {
    if (_allowsLateStep && _rig) {
        rebuildMesh();
    }
}

void SkeletonPlayer::rebuildMesh() {
    const std::uint64_t stamp = skeleton().changeStamp();
    // A new state's mesh stamp is 0 and a skeleton's stamp starts at 1 and only rises, so the
    // first call builds.
    if (std::exchange(_state->meshStamp, stamp) != stamp) {
        _mesh.build(_state->skeleton, _darkTint);
    }
}

Transform& SkeletonPlayer::boneRoot() {
    return _boneRoot ? *_boneRoot : component().transform();
}

void SkeletonPlayer::noteVisibility(bool visible) {
    // Only a change of visibility sets the mode, so one chosen with setMode lasts until the next
    // change.
    if (std::exchange(_wasVisible, visible) != Some(visible)) {
        _mode = visible ? SkeletonUpdateMode::Full : _modeWhenInvisible;
    }
}

} // namespace dv::engine
