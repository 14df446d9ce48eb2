/*
 * Turns a loose garment into a record of addresses and palette entry ids, and back. Saving runs
 * from CreateSaveData to WriteToJObject; loading runs from ReadFromJObject through restore to
 * SetStateFromSave, which looks the addresses up in the bundle cache. A garment that cannot be
 * loaded marks the item for destruction, while a missing palette costs only its colours.
 */
#include "game/clothing/clothing_item_save_data.h"

#include "game/clothing/clothing_item.h"
#include "game/figures/figure_runtime.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/saving/record_json.h"
#include "kit/scheduling/async.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {

// Both members may be absent: the palettes then stay empty and the asset stays None.
PropertySaveDataPtr ClothingItemSaveData::ReadFromJObject(const Json& obj) {
    auto record = makeShared<ClothingItemSaveData>();
    if (const Json* palettes = optionalMember(obj, "p")) {
        for (const auto& [palette, entry] : palettes->members()) {
            record->palettes.set(palette, entry.asString());
        }
    }
    if (const Json* asset = optionalMember(obj, "a")) {
        record->asset = asset->asString();
    }
    return record;
}

void ClothingItemSaveData::WriteToJObject(Json& obj) const {
    // `choices` refers into `obj`, so it is filled before "a" is added, as an insertion might move
    // the members. "p" is written even when no palette was chosen.
    Json& choices = obj["p"] = Json::object();
    for (const auto& [palette, entry] : palettes) {
        choices[palette] = entry;
    }
    obj["a"] = asset ? Json(*asset) : Json();
}

// The common arguments are dereferenced unchecked, so the object must have them by now. An object
// without the clothing property is passed over.
void ClothingItemSaveData::restore(const PropertyRestore& restore) const {
    if (const auto item = restore.GetProperty<SpineCharacterClothingItem>()) {
        item->SetStateFromSave(*this, *restore.init.maybeCommonArgs());
    }
}

PaletteChoices LoadPaletteChoices(const OrderedMap<std::string, std::string>& palettes, const IBundleCache& cache) {
    PaletteChoices choices;
    for (const auto& [address, entry] : palettes) {
        const BundleAssetRef<TovoAnimationColorsPalette> paletteRef(address);
        if (const auto palette = cache.Load(paletteRef, false, false)) {
            // Only the palette is looked up; the entry id is taken over without checking that the
            // palette has it.
            choices.set(palette, TovoAnimationColorsPaletteIndex(entry));
        } else {
            Log::Error(format("Palette `{}` not found!", paletteRef));
        }
    }
    return choices;
}

PropertySaveDataPtr SpineCharacterClothingItem::CreateSaveData() const {
    auto record = makeShared<ClothingItemSaveData>();
    for (const auto& [palette, index] : _palettes) {
        record->palettes.set(palette->address(), index.paletteId());
    }
    record->asset = _skinAsset ? Some(_skinAsset->address()) : None;
    return record;
}

// The garment is loaded before anything is changed, so on failure the item keeps its previous
// state and is only marked for destruction.
void SpineCharacterClothingItem::SetStateFromSave(const SaveData& saveData, const PostLoadInitCommonArgs& commonArgs) {
    const IBundleCache& cache = commonArgs.bundleCache();
    const BundleAssetRef<ClothingLibraryAssetSpineBase> garmentRef(saveData.asset.GetOrElse(""));
    const auto garment = cache.Load(garmentRef, false, false);
    if (!garment) {
        _destroyInPostLoad = true;
        Log::Error(format("Skin asset `{}` not found!", garmentRef));
        return;
    }
    SetState(*garment, LoadPaletteChoices(saveData.palettes, cache), commonArgs.clothesSettings());

    // This only reports: the new state is already set. The state should be restored before the
    // item is snapped, since it can change the sizes that snapping goes by.
    if (const auto snapper = owner().GetProperty<ICustomSnapper>(); snapper && snapper->IsSnapped()) {
        Log::Error("Setting state of clothing item `" + owner().AsString() +
                       "` that is already snapped. This can lead to bad snap point for animations.",
                   &owner().transform());
    }
    if (_spineAnimation) {
        owner().sceneObjectTracker().Track(ASync::NextFrame([this] { _updateFigure.Push(); }));
    }
}

} // namespace dv::game
