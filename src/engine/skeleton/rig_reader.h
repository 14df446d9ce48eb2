#pragma once

#include "core/json/json.h"
#include "engine/skeleton/rig.h"

#include <functional>

namespace dv::engine {

/// Builds a rig from its file. A JsonError names the place of whatever is wrong, unknown keys included.
class RigReader {
public:
    /// How the other files that a rig names are found. Both throw JsonError for one that does not exist.
    struct Files {
        std::function<const Sprite&(const std::string& address)> picture;
        std::function<const Json&(const std::string& address)> animations;
    };

    static Owned<Rig> read(const Json& json, const Files& files);

private:
    RigReader(Rig& rig, const Files& files) : _rig(rig), _files(files) {}

    void readRig(const Json& json);
    void readBone(const std::string& name, const Json& json);
    void readSlot(const std::string& name, const Json& json);
    void readSkin(const std::string& name, const Json& json);
    void readAttachments(Skin& skin, int slot, const Json& json);
    AttachmentRef readAttachment(const std::string& name, int bone, const Json& json) const;
    std::shared_ptr<MeshGeometry> readMesh(const Json& json, int bone, const BoneFrame& placement, Rect area) const;
    void readAnimations(const Json& json);
    RigAnimation readAnimation(const std::string& name, const Json& json) const;
    RigAnimation::SlotKeys readSlotKeys(int slot, const Json& json) const;
    void readMixes(const Json& json);

    int boneNamed(const std::string& name) const;
    int slotNamed(const std::string& name) const;
    int attachmentNamed(int slot, const Json& name) const;
    const RigAnimation& animationNamed(const Json& name) const;

    Rig& _rig;
    const Files& _files;
    /// Each bone in the setup pose, in the space of the whole figure.
    std::vector<BoneFrame> _setupFrames;
};

/// A ".moves.json" file: animations that are kept apart from the rigs that name them.
class RigMoves : public Asset {
public:
    explicit RigMoves(Json animations) : _animations(std::move(animations)) {}

    const Json& animations() const { return _animations; }

private:
    Json _animations;
};

} // namespace dv::engine
