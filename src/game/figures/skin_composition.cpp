/*
 * Turns the pictures that operations asked for into attachments of the skin being built. Reports
 * and deletion marks gather in `SkinArgs` while the operations run; `Finish` must come after all
 * of them, since only then are the last picture for a place and its number of uses known. It finds
 * a material and texture index for each picture, writes a remapped clone of the placeholder, and
 * then hides the places whose count is still zero. Materials copied here live as long as the
 * tracker allows, while unbatched ones come from the cache.
 */
#include "game/figures/skin_composition.h"

#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skin.h"
#include "game/figures/skin_removal.h"
#include "game/figures/textures_provider.h"

namespace dv::game {
namespace {

using TextureEntry = SpineMaterialsCache::TextureEntry;

/// Finds each picture of one composition a material.
class MaterialBatcher {
public:
    MaterialBatcher(SpineMaterialsCache& cache, const ITracker& tracker) : _cache(cache), _tracker(tracker) {}

    // One copy serves all pictures with the same pair of source and texture. In the assignment the
    // right side runs first, so a copy that throws leaves no empty entry in the map.
    TextureEntry oneTextureEach(const Handle<Material>& source, const Handle<Texture>& texture) {
        const auto known = _byPair.find({source, texture});
        return known != _byPair.end() ? known->second : _byPair[{source, texture}] = newCopy(source, texture);
    }

    // Fills the texture slots of one copy before it makes the next. Only the latest copy is
    // remembered, so sources in the order A, B, A cost three copies, even with a single texture.
    TextureEntry fourTexturesEach(const Handle<Material>& source, const Handle<Texture>& texture) {
        if (source == _currentSource && !_current.empty()) {
            if (const auto known = std::ranges::find(_current, texture, &TextureEntry::tex); known != _current.end()) {
                return *known;
            }
            // The number of entries is also the next free index: after textures at 0 and 1, the
            // third goes to `MAIN_TEXTURES[2]`. All entries of the group share the page of the
            // first.
            if (const std::size_t free = _current.size(); free < MAIN_TEXTURES.size()) {
                const AtlasPage page = _current.front().page;
                page.material->setTexture(MAIN_TEXTURES[free], texture);
                return _current.emplace_back(TextureEntry{texture, static_cast<std::uint8_t>(free), page});
            }
        }
        // Reached when the source changes or the copy is full. The old group is dropped from the
        // search, but entries already handed out still refer to its material.
        _currentSource = source;
        _current = {newCopy(source, texture)};
        return _current.front();
    }

    TextureEntry shared(const Handle<Material>& source, const Handle<Texture>& texture) {
        return _cache.GetOrInstantiateMaterialNotBatched(source, texture);
    }

    using Strategy = TextureEntry (MaterialBatcher::*)(const Handle<Material>&, const Handle<Texture>&);

    static Strategy strategyFor(MaterialBatchSetting setting) {
        switch (setting) {
        case MaterialBatchSetting::BatchOnlyOneTexturePerMaterial:
            return &MaterialBatcher::oneTextureEach;
        case MaterialBatchSetting::BatchFourTexturesPerMaterial:
            return &MaterialBatcher::fourTexturesEach;
        case MaterialBatchSetting::DontBatch:
            return &MaterialBatcher::shared;
        }
        // Reached only by a number outside the enum that was cast to it.
        throw UnmatchedCase(setting);
    }

private:
    TextureEntry newCopy(const Handle<Material>& source, const Handle<Texture>& texture) {
        // The callback owns the copy and the entry has only a handle, so the material must not be
        // used after the tracker has run it.
        const auto copy = std::make_shared<Owned<Material>>(_cache.copyMaterial(*source, texture));
        _tracker.Track([copy] { copy->reset(); });
        return {texture, 0, {.material = copy->handle()}};
    }

    SpineMaterialsCache& _cache;
    const ITracker& _tracker;
    std::map<std::pair<AnyHandle, AnyHandle>, TextureEntry> _byPair;
    Handle<Material> _currentSource;
    std::vector<TextureEntry> _current;
};

} // namespace

void TextureOverrideData::describe(TypeBuilder<TextureOverrideData>& type) {
    type.field("_texture", &TextureOverrideData::texture).notNull();
}

void SkinArgs::OnAttachmentUsed(const AttachmentLocator& locator, AttachmentRef attachment,
                                SpineMaterialsCache::Entry entry) {
    // A place that nobody marked starts at 0 and becomes 1, so it is never hidden. This counts
    // even when no cache is there to write the picture.
    ++attachmentsToRemove[locator];
    materialsCacheEntries.emplace_back(std::move(attachment), std::move(entry));
}

void SkinArgs::Finish(MaterialBatchSetting batchMaterials) {
    // Removals below do not depend on the cache and run without one too.
    if (materialsCache) {
        writePictures(batchMaterials);
        if (forceImmediate) {
            materialsCache->UpdatePaletteTextureIfNeeded();
        }
    }
    removeUnused();
}

void SkinArgs::writePictures(MaterialBatchSetting batchMaterials) {
    // Chosen before anything is written, so a bad setting throws while the skin is still
    // unchanged.
    const MaterialBatcher::Strategy place = MaterialBatcher::strategyFor(batchMaterials);
    if (batchMaterials == MaterialBatchSetting::BatchFourTexturesPerMaterial) {
        // Brings neighbouring slots together so that they can share a material. The sort must be
        // stable: slots 3, 1, 3 become 1, 3, 3 with the later report still last, and the last one
        // written to a place stays.
        std::ranges::stable_sort(materialsCacheEntries, {}, [](const auto& use) { return use.second.slotIndex; });
    }
    MaterialBatcher batcher(*materialsCache, tracker);
    for (const auto& [placeholder, entry] : materialsCacheEntries) {
        const TextureEntry texture = (batcher.*place)(entry.sourceMaterial.sourceMaterialWithPlaceholderTexture,
                                                      entry.spriteReplacement->sprite()->texture());
        const ColorIndices colors = materialsCache->FindColorIndices(entry.maybePalette);
        mainSkin.set(entry.slotIndex, entry.attachmentName,
                     SpineMaterialsCache::GetRemappedCloneOfAttachmentOptimized(*placeholder, entry, texture, colors));
    }
}

void SkinArgs::removeUnused() {
    // Zero means marked and never used; marked and then used twice gives 2, and the place is kept.
    for (const auto& [locator, uses] : attachmentsToRemove) {
        if (logState) {
            Log::Error(uses != 0
                           ? format("Not removing attachment {} because it's still used by {} locators.", locator, uses)
                           : format("Removing attachment {} because it's not used by any locators.", locator));
        }
        if (uses == 0) {
            RemoveAttachment::Remove(mainSkin, skeletonData, {}, locator);
        }
    }
}

} // namespace dv::game
