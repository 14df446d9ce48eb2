#pragma once

#include "core/collections/ordered_set.h"
#include "game/figures/conditions.h"
#include "game/figures/locators.h"
#include "game/figures/materials_cache.h"

namespace dv::game {

class TransformOverrideState;

/// How many materials, and so draw calls, a figure's pictures are spread over.
enum class MaterialBatchSetting {
    BatchOnlyOneTexturePerMaterial = 0,
    BatchFourTexturesPerMaterial = 1,
    /// The cache's own materials, which all figures share.
    DontBatch = 2,
};

struct TextureOverrideData {
    static void describe(TypeBuilder<TextureOverrideData>& type);

    Handle<TexturesProviderForTovo> texture;
};

/// The substitutes that are handed down through a skin to the operations that draw.
struct SkinOverrides {
    using MaterialsByLocator = OrderedMap<AttachmentLocator, Handle<Material>>;

    OrderedMap<Handle<Material>, Handle<Material>> sourceMaterialOverrides;
    /// These win over all others.
    MaterialsByLocator sourceMaterialOverridesByLocator;
    OrderedMap<Handle<TexturesProviderForTovo>, TextureOverrideData, ByAssetName, ByAssetName> textureOverrides;
    OrderedMap<Handle<TovoAnimationColorsPalette>, Handle<TovoAnimationColorsPalette>> paletteOverrides;
};

/// One dressing of one figure. Operations only say which pictures they want and what should go; `Finish` then writes
/// the pictures, of which the last for a place wins, and hides whatever was marked and not used, in whichever order.
struct SkinArgs : TovoSpineConditions::ICheckIfConditionsAreMetData {
    /// The skin that is being built.
    Skin& mainSkin;
    const TovoSkeletonData& skeletonData;
    const PaletteChoices& sharedPalettes;
    /// Without one, no picture is written.
    Handle<SpineMaterialsCache> materialsCache;
    TovoSpineAnimation& spineAnimation;
    bool hideSkinWithNoPalette = false;
    TransformOverrideState& transformOverrideStates;
    /// Every step logs what it does, as an error.
    bool logState = false;
    /// New colours are uploaded at once.
    bool forceImmediate = false;
    /// Pictures for other places are removed in place of being drawn.
    const Option<OrderedSet<AttachmentLocator>>& locatorsWhitelist;
    /// Ends the materials that are made.
    ITracker tracker;

    /// Each with its placeholder, in the order of their reports.
    std::vector<std::pair<AttachmentRef, SpineMaterialsCache::Entry>> materialsCacheEntries;
    /// How often each place that was marked or used has been used.
    OrderedMap<AttachmentLocator, int> attachmentsToRemove;

    void OnAttachmentUsed(const AttachmentLocator& locator, AttachmentRef attachment, SpineMaterialsCache::Entry entry);
    void MarkAttachmentForDeletion(const AttachmentLocator& locator) { attachmentsToRemove.insert(locator, 0); }
    void Finish(MaterialBatchSetting batchMaterials);

private:
    void writePictures(MaterialBatchSetting batchMaterials);
    void removeUnused();
};

} // namespace dv::game
