#pragma once

#include "engine/skeleton/rig.h"

namespace dv::engine {

/// One figure's use of a rig: its pose, its skin and what its slots show.
class Skeleton {
public:
    explicit Skeleton(const Rig& rig);

    const Rig& rig() const { return *_rig; }

    /// After changing it, call `updateFrames` and `updateAttachments`.
    Pose& pose() { return _pose; }
    const Pose& pose() const { return _pose; }
    void resetBones();
    /// Shows each slot's setup attachment, looked up afresh.
    void resetSlots();

    /// Null at first. Attachments are looked up in it and then in the rig's default skin.
    const std::shared_ptr<const Skin>& skin() const { return _skin; }
    /// The slots keep what they show until they are reset or updated, so a skin may be rebuilt and set again.
    void setSkin(std::shared_ptr<const Skin> skin);
    AttachmentRef findAttachment(int slot, std::string_view name) const;

    /// The slots, back to front.
    std::span<const Rig::Slot> drawOrder() const { return _rig->slots(); }
    /// Null when the slot shows nothing.
    const AttachmentRef& attachment(int slot) const { return _shown.at(slot).attachment; }
    /// Looks up the attachments whose names the pose has changed.
    void updateAttachments();

    /// The slots of an inactive bone are not drawn.
    bool isBoneActive(int bone) const { return _activeBones.at(bone); }
    void setBoneActive(int bone, bool active);

    /// Where each bone is in the space of the whole skeleton.
    std::span<const BoneFrame> frames() const { return _frames; }
    void updateFrames();

    /// Rises whenever the skeleton may have come to look different.
    std::uint64_t changeStamp() const { return _changeStamp; }

private:
    struct Shown {
        /// The name that `attachment` was looked up by; none when it must be looked up again.
        Option<int> name;
        AttachmentRef attachment;
    };

    void forgetLookUps();

    Handle<const Rig> _rig;
    Pose _pose;
    std::shared_ptr<const Skin> _skin;
    std::vector<Shown> _shown;
    std::vector<bool> _activeBones;
    std::vector<BoneFrame> _frames;
    std::uint64_t _changeStamp = 1;
};

} // namespace dv::engine
