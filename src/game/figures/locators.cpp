/*
 * Turns the names of skins, slots and attachments into their places in a skeleton's data. A lookup
 * that fails throws nothing: it returns a text that says which name was missing and where, and the
 * caller decides what to do. `SkinDebugPath` supplies the "where", growing and shrinking with the
 * scopes that are open.
 */
#include "game/figures/locators.h"

#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "engine/skeleton/rig.h"

namespace dv::game {
namespace {

std::string noSuch(std::string_view what, const std::string& name, const std::string& path, const std::string& label) {
    return format("No such {} `{}` found in `{}`/{}", what, name, path, label);
}

} // namespace

// Removes the last part, whichever it is, so scopes must end in the reverse order of their pushes
// and before the path does.
SkinDebugPath::Scope::~Scope() {
    if (!_path._parts.empty()) {
        _path._parts.pop_back();
    }
}

// The caller must keep the scope in a variable. If it is dropped, the part is gone again at once.
SkinDebugPath::Scope SkinDebugPath::Push(std::string part) {
    _parts.push_back(std::move(part));
    return Scope(*this);
}

std::string SkinDebugPath::ToString() const {
    return MkStr(_parts, "/", "`", "`");
}

void SkinSlotLocator::describe(TypeBuilder<SkinSlotLocator>& type) {
    type.field("_skin", &SkinSlotLocator::skin);
    type.field("_slotName", &SkinSlotLocator::slotName);
}

Either<std::string, std::vector<std::string>>
SkinSlotLocator::LocateAttachments(const TovoSkeletonData& skeletonData, std::span<const std::string> debugId) const {
    // The parts come innermost first: "sleeve", "shirt" reads "shirt/sleeve".
    const std::string path = MkStr(debugId | std::views::reverse, "/");
    const Option<int> slot = skeletonData.findSlot(slotName);
    // Tests for absence, not for zero: slot 0 is a valid result.
    if (!slot) {
        return noSuch("slot", slotName, path, labelText());
    }
    const Skin* found = skeletonData.findSkin(skin);
    if (!found) {
        return noSuch("skin", skin, path, labelText());
    }
    std::vector<std::string> names;
    for (const Skin::Entry& entry : found->entries()) {
        if (entry.slot == *slot) {
            names.push_back(entry.name);
        }
    }
    // A skin with nothing in that slot gives an empty list, which is a success and not an error.
    return names;
}

std::string AttachmentLocator::Result::ToString() const {
    return format("Result(slotIndex: {}, attachmentName: {}, templateAttachment: {})", slotIndex, attachmentName,
                  templateAttachment ? templateAttachment->name() : "");
}

AttachmentLocator AttachmentLocator::fromJson(const Json& json) {
    const std::vector<std::string> parts = Split(json.asString(), "/");
    if (parts.empty() || parts.size() > 3) {
        json.throwExpected(R"("slot", "slot/attachment" or "skin/slot/attachment")");
    }
    if (parts.size() == 3) {
        return {parts[0], parts[1], parts[2]};
    }
    // With one part, front and back are the same: "hat" means slot "hat" and attachment "hat" in
    // the default skin. "hat/red" means attachment "red" in slot "hat".
    return {std::string(Rig::DEFAULT_SKIN), parts.front(), parts.back()};
}

auto AttachmentLocator::Locate(const TovoSkeletonData& skeletonData, const SkinDebugPath& debugId) const
    -> Either<std::string, Result> {
    const Option<int> slot = skeletonData.findSlot(slotName);
    if (!slot) {
        return noSuch("slot", slotName, debugId.ToString(), labelText());
    }
    const Skin* found = skeletonData.findSkin(skin);
    if (!found) {
        return noSuch("skin", skin, debugId.ToString(), labelText());
    }
    // Looks in the named skin alone, with no fallback to the default one.
    const AttachmentRef placeholder = found->find(*slot, attachment);
    if (!placeholder) {
        return noSuch("attachment", attachment, skin, debugId.ToString() + "/" + labelText());
    }
    return Result{*slot, attachment, placeholder};
}

// Meant for reading. `fromJson` expects the form with slashes, not this one.
std::string AttachmentLocator::ToString() const {
    return format("[sk={}, sl={}, a={}]", skin, slotName, attachment);
}

} // namespace dv::game
