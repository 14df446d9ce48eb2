/*
 * Derives two caches from one figure's pose: the attachment that each slot shows, and each bone's
 * frame in the skeleton's space. The pose is changed first and the updates run after it. They
 * raise a stamp, by which SkeletonPlayer tells whether its mesh is out of date.
 */
#include "engine/skeleton/skeleton.h"

namespace dv::engine {

Skeleton::Skeleton(const Rig& rig)
    : _rig(rig),
      _pose(rig.setupPose()),
      _shown(rig.slots().size()),
      _activeBones(rig.bones().size(), true),
      _frames(rig.bones().size()) {
    updateAttachments();
    updateFrames();
}

void Skeleton::resetBones() {
    _pose.bones = _rig->setupPose().bones;
}

void Skeleton::resetSlots() {
    _pose.attachments = _rig->setupPose().attachments;
    forgetLookUps();
    updateAttachments();
}

void Skeleton::setSkin(std::shared_ptr<const Skin> skin) {
    _skin = std::move(skin);
    forgetLookUps();
}

void Skeleton::forgetLookUps() {
    for (Shown& shown : _shown) {
        // Only the name goes. The attachment stays shown, and is kept alive, until the next update
        // replaces it.
        shown.name = None;
    }
}

AttachmentRef Skeleton::findAttachment(int slot, std::string_view name) const {
    AttachmentRef attachment = _skin ? _skin->find(slot, name) : nullptr;
    return attachment ? attachment : _rig->defaultSkin().find(slot, name);
}

void Skeleton::updateAttachments() {
    for (const Rig::Slot& slot : _rig->slots()) {
        const int name = _pose.attachments[slot.index];
        // NO_ATTACHMENT counts as looked up, unlike an absent name, so an empty slot does not
        // raise the stamp again.
        if (Shown& shown = _shown[slot.index]; !shown.name || *shown.name != name) {
            shown = {name,
                     name == Pose::NO_ATTACHMENT ? nullptr : findAttachment(slot.index, slot.attachmentNames.at(name))};
            ++_changeStamp;
        }
    }
}

void Skeleton::setBoneActive(int bone, bool active) {
    _activeBones.at(bone) = active;
    ++_changeStamp;
}

void Skeleton::updateFrames() {
    const std::span<const Rig::Bone> bones = _rig->bones();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const BoneFrame local = BoneFrame::of(_pose.bones[i]);
        // A parent must stand before its children in the rig's list, or they would be placed by
        // its frame from the previous update.
        _frames[i] = bones[i].parent == Rig::NO_PARENT ? local : _frames[bones[i].parent] * local;
    }
    ++_changeStamp;
}

} // namespace dv::engine
