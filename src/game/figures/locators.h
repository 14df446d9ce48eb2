#pragma once

#include "core/json/json.h"
#include "core/types/type_fwd.h"
#include "core/values/hash.h"
#include "engine/skeleton/skeleton_fwd.h"

namespace dv::game {

/// Where in a skin's nested lists an operation sits, for messages.
class SkinDebugPath {
public:
    /// Takes its part off again.
    class [[nodiscard]] Scope {
    public:
        explicit Scope(SkinDebugPath& path) : _path(path) {}
        Scope(const Scope&) = delete;
        ~Scope();

    private:
        SkinDebugPath& _path;
    };

    SkinDebugPath() = default;
    explicit SkinDebugPath(std::string part) : _parts{std::move(part)} {}

    Scope Push(std::string part);
    Scope Push(int part) { return Push(std::to_string(part)); }
    void Clear() { _parts.clear(); }

    /// "`a/2/b`"
    std::string ToString() const;

private:
    std::vector<std::string> _parts;
};

/// A rig finds its own slots and skins by name.
using TovoSkeletonData = Rig;

/// One slot of one of the rig's skins.
struct SkinSlotLocator {
    static void describe(TypeBuilder<SkinSlotLocator>& type);

    std::string skin;
    std::string slotName;

    /// What is wrong, or the names of the skin's attachments for the slot. `debugId` has its newest part last.
    Either<std::string, std::vector<std::string>> LocateAttachments(const TovoSkeletonData& skeletonData,
                                                                    std::span<const std::string> debugId) const;

    const std::string& labelText() const { return slotName; }
    std::string ToString() const { return "skin=" + skin + ", slot=" + slotName; }
};

/// One attachment of one of the rig's skins: the placeholder that a picture goes into. The skin takes no part in
/// equality, since a figure shows one picture for each slot and name wherever it came from.
struct AttachmentLocator {
    struct Result {
        int slotIndex = 0;
        std::string attachmentName;
        AttachmentRef templateAttachment;

        std::string ToString() const;
    };

    /// "slot", "slot/attachment" or "skin/slot/attachment". The first two are of the default skin.
    static AttachmentLocator fromJson(const Json& json);

    std::string skin;
    std::string slotName;
    std::string attachment;

    /// What is wrong, or the attachment.
    Either<std::string, Result> Locate(const TovoSkeletonData& skeletonData, const SkinDebugPath& debugId) const;

    operator SkinSlotLocator() const { return {skin, slotName}; }
    std::string labelText() const { return slotName + "/" + attachment; }
    std::string ToString() const;
    std::int32_t GetHashCode() const { return HashFields(slotName, attachment); }
    bool operator==(const AttachmentLocator& other) const {
        return slotName == other.slotName && attachment == other.attachment;
    }
};

} // namespace dv::game
