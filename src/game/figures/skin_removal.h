#pragma once

#include "game/figures/skin_operation.h"

namespace dv::game {

/// Hides what the rig or one of its skins shows in some places, unless any operation puts a picture there.
class SkinRemoval : public ConditionalSkinOperation {
public:
    Locators AllLocatorsWithCheckedConditions(const TovoSpineConditions::Data& args) const final;

private:
    void apply(SkinArgs& args, const SkinDebugPath& debugId) const final;
};

class RemoveAttachment final : public SkinRemoval {
public:
    static void describe(TypeBuilder<RemoveAttachment>& type);

    /// Puts an attachment that draws nothing into the place. One that the rig lacks is logged.
    static void Remove(Skin& mainSkin, const TovoSkeletonData& skeletonData, const SkinDebugPath& debugId,
                       const AttachmentLocator& locator);

    std::string labelText() const override { return format("Remove {}   {}", _locator, conditionsLabel()); }
    Locators GetAllLocators(ITemplatesCache&) const override { return {_locator}; }

private:
    AttachmentLocator _locator;
};

class RemoveAttachments final : public SkinRemoval {
public:
    static void describe(TypeBuilder<RemoveAttachments>& type);

    std::string labelText() const override;
    Locators GetAllLocators(ITemplatesCache&) const override { return _locators; }

private:
    Locators _locators;
};

class RemoveAllAttachmentsFrom final : public SkinRemoval {
public:
    static void describe(TypeBuilder<RemoveAllAttachmentsFrom>& type);

    std::string labelText() const override;
    Locators GetAllLocators(ITemplatesCache& templatesCache) const override;

private:
    Handle<TovoSpineAnimationSkinAssetBase> _source;
};

} // namespace dv::game
