/*
 * Hides places in two steps. While its conditions hold, an operation only marks the places that
 * its kind lists in `GetAllLocators`; `SkinArgs::Finish` later calls `RemoveAttachment::Remove`
 * for those that no picture used.
 */
#include "game/figures/skin_removal.h"

#include "core/types/type_builder.h"
#include "engine/skeleton/skin.h"
#include "game/figures/skin_assets.h"

namespace dv::game {

// The conditions cover the whole list, so the answer is all places or none.
SkinRemoval::Locators SkinRemoval::AllLocatorsWithCheckedConditions(const TovoSpineConditions::Data& args) const {
    return conditionsAreMet(args, true) ? GetAllLocators(*args.templatesCache) : Locators();
}

void SkinRemoval::apply(SkinArgs& args, const SkinDebugPath&) const {
    // The skin is not touched yet, so a picture reported before or after this still keeps its
    // place.
    for (const AttachmentLocator& locator : GetAllLocators(*args.templatesCache)) {
        args.MarkAttachmentForDeletion(locator);
    }
}

void RemoveAttachment::describe(TypeBuilder<RemoveAttachment>& type) {
    type.base<ConditionalSkinOperation>();
    type.field("_locator", &RemoveAttachment::_locator);
}

void RemoveAttachment::Remove(Skin& mainSkin, const TovoSkeletonData& skeletonData, const SkinDebugPath& debugId,
                              const AttachmentLocator& locator) {
    locator.Locate(skeletonData, debugId)
        .Fold([](const std::string& error) { Log::Error(error); },
              [&](const AttachmentLocator::Result& place) {
                  // Spine falls back to the rig's default skin when a skin has no entry for a
                  // place. Erasing the entry could therefore bring the default picture back, while
                  // a point attachment covers it and draws nothing. If the place is not found, the
                  // skin stays as it is.
                  mainSkin.set(place.slotIndex, place.attachmentName, std::make_shared<PointAttachment>("disabled"));
              });
}

void RemoveAttachments::describe(TypeBuilder<RemoveAttachments>& type) {
    type.base<ConditionalSkinOperation>();
    type.field("_locators", &RemoveAttachments::_locators);
}

std::string RemoveAttachments::labelText() const {
    return format("Remove {} locators   {}", _locators.size(), conditionsLabel());
}

void RemoveAllAttachmentsFrom::describe(TypeBuilder<RemoveAllAttachmentsFrom>& type) {
    type.base<ConditionalSkinOperation>();
    type.field("_source", &RemoveAllAttachmentsFrom::_source).notNull();
}

std::string RemoveAllAttachmentsFrom::labelText() const {
    return format("Remove all attachements from `{}`   {}", assetNameOr(_source, "NULL"), conditionsLabel());
}

SkinRemoval::Locators RemoveAllAttachmentsFrom::GetAllLocators(ITemplatesCache& templatesCache) const {
    // Takes every place the source can touch, including those whose conditions do not hold now. No
    // source means nothing to hide.
    return _source ? _source->GetAllLocators(templatesCache) : Locators();
}

} // namespace dv::game
