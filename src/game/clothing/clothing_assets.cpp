/*
 * Answers questions about a garment by asking the skins it is made of. The base class works out
 * palettes, visibility in the character editor, order and random weight from the virtual
 * allPossibleSkinAssets, so the list a subclass returns, and its order, decides all of these. A
 * multi-slot garment picks one skin by index, while a combo pairs its multi-slot garments with
 * groups and finds the index for each. The describe functions register the serialized fields, with
 * the checks that some accessors lean on.
 */
#include "game/clothing/clothing_assets.h"

#include "core/collections/sequences.h"
#include "core/types/type_builder.h"
#include "game/audio/audio_container.h"
#include "game/snapping/snap_types.h"
#include "game/zones/zone_entering.h"

namespace dv::game {

using Skins = ClothingLibraryAssetSpineBase::Skins;

void ClothingLibraryAssetSpineBase::describe(TypeBuilder<ClothingLibraryAssetSpineBase>& type) {
    using Self = ClothingLibraryAssetSpineBase;
    type.field("_additionalSnapTypes", &Self::_additionalSnapTypes).notNull();
    type.field("_additionalZoneEnteringTypes", &Self::_additionalZoneEnteringTypes).notNull();
    type.field("_variablesChangeForHoveringOverClothableBodyPart",
               &Self::_variablesChangeForHoveringOverClothableBodyPart);
    type.field("_fallOnSurfaceAudioOverride", &Self::_fallOnSurfaceAudioOverride);
    type.field("_pickUpAudioOverride", &Self::_pickUpAudioOverride);
    type.field("_allowItemFormToBeStackedOn", &Self::_allowItemFormToBeStackedOn);
    type.field("_allowItemFormToStackOnOthers", &Self::_allowItemFormToStackOnOthers);
    type.field("_defaultColorInCharacterEditor", &Self::_defaultColorInCharacterEditor);
    // onGroundVisual() and draggedVisual() dereference these two without a test, so neither may be
    // null.
    type.field("_onGroundVisual", &Self::_onGroundVisual).notNull();
    type.field("_draggedVisual", &Self::_draggedVisual).notNull();
}

ClothingLibraryAssetSpineBase::ClothingLibraryAssetSpineBase() = default;
ClothingLibraryAssetSpineBase::~ClothingLibraryAssetSpineBase() = default;

void ClothingLibraryAssetSpineBase::AllPalettes_canHaveDuplicates(Palettes& listToPopulate,
                                                                  ITemplatesCache& templatesCache) const {
    appendClothingPalettes(listToPopulate, false, templatesCache);
}

void ClothingLibraryAssetSpineBase::AllSharedPalettes_canHaveDuplicates(Palettes& listToPopulate,
                                                                        ITemplatesCache& templatesCache) const {
    appendClothingPalettes(listToPopulate, true, templatesCache);
}

// Appends to whatever the list already holds, and leaves out palettes whose purpose is not
// Clothing. If two skins both use palette A, A arrives twice.
void ClothingLibraryAssetSpineBase::appendClothingPalettes(Palettes& palettes, bool shared,
                                                           ITemplatesCache& templatesCache) const {
    Palettes used;
    for (const auto& skin : allPossibleSkinAssets()) {
        // A set may name a piece that is missing, and that piece has no colours.
        if (!skin) {
            continue;
        }
        // The scratch list is filled anew for each skin; without the clear, the palettes of the
        // first skin would be copied again along with those of the second.
        used.clear();
        skin->appendPalettes(used, shared, templatesCache);
        std::ranges::copy_if(used, std::back_inserter(palettes), [](const auto& palette) {
            return palette->purpose() == TovoAnimationColorsPalette::Purpose::Clothing;
        });
    }
}

// One hidden skin hides the whole garment. Missing skins are passed over, and a garment without
// skins is not hidden.
bool ClothingLibraryAssetSpineBase::hideInCharacterEditor() const {
    return std::ranges::any_of(allPossibleSkinAssets(),
                               [](const auto& skin) { return skin && skin->hideInCharacterEditor(); });
}

// Takes the first entry as it is and looks no further: for {missing, shirt} the result is empty,
// and the order and weight taken from it are 0. An empty list gives the same.
Handle<TovoSpineAnimationSkinAsset> ClothingLibraryAssetSpineBase::firstSkin() const {
    return HeadOption(allPossibleSkinAssets()).GetOrElse({});
}

int ClothingLibraryAssetSpineBase::orderInCharacterEditor() const {
    const auto skin = firstSkin();
    return skin ? skin->orderInCharacterEditor() : 0;
}

float ClothingLibraryAssetSpineBase::weightToRandomize() const {
    const auto skin = firstSkin();
    return skin ? skin->weightToRandomize() : 0;
}

void ClothingLibrarySingleSpineAsset::describe(TypeBuilder<ClothingLibrarySingleSpineAsset>& type) {
    type.base<ClothingLibraryAssetSpineBase>();
    type.field("_asset", &ClothingLibrarySingleSpineAsset::_asset).notNull();
}

void ClothingLibrarySpineMultiSlotAsset::describe(TypeBuilder<ClothingLibrarySpineMultiSlotAsset>& type) {
    using Self = ClothingLibrarySpineMultiSlotAsset;
    type.base<ClothingLibraryAssetSpineBase>();
    type.field("_forceAllowToDeEquip", &Self::_forceAllowToDeEquip);
    type.field("_showAllAssetsInItemForm", &Self::_showAllAssetsInItemForm);
    type.field("_assets", &Self::_assets).nonEmpty();
    type.field("_comboAsset", &Self::_comboAsset);
}

// An index outside the list gives an empty handle and no error, so the caller has to test the
// result.
Handle<TovoSpineAnimationSkinAsset> ClothingLibrarySpineMultiSlotAsset::GetSkinAsset(int equippedSkinAssetIdx) const {
    return Get(_assets, equippedSkinAssetIdx).GetOrElse({});
}

Skins ClothingLibrarySpineMultiSlotAsset::skinsInItemForm() const {
    // The || binds tighter than the ?:, so an empty list is returned whole and front() is never
    // called on it. Without the flag, {left, right} gives {left}.
    return _showAllAssetsInItemForm || _assets.empty() ? _assets : Skins{_assets.front()};
}

// Groups are compared by asset name, the garment by its handle and the slot by its index.
bool ClothingLibrarySpineComboAsset::Piece::operator==(const Piece& other) const {
    return asset == other.asset && ByAssetName()(group, other.group) && index == other.index;
}

void ClothingLibrarySpineComboAsset::describe(TypeBuilder<ClothingLibrarySpineComboAsset>& type) {
    type.base<ClothingLibraryAssetSpineBase>();
    type.field("_singularAssets", &ClothingLibrarySpineComboAsset::_singularAssets).notNull();
    type.field("_oneOfTheSkinsAssets", &ClothingLibrarySpineComboAsset::_oneOfTheSkinsAssets);
}

// Turns each dictionary entry into a garment and the position of its skin for that group. For a
// glove with the skins {left, right} and an entry for the right hand's group, the piece has index
// 1.
std::vector<ClothingLibrarySpineComboAsset::Piece> ClothingLibrarySpineComboAsset::oneOfTheSkinsAssets() const {
    std::vector<Piece> pieces;
    for (const auto& [group, garment] : _oneOfTheSkinsAssets.pairsInSerializedOrder()) {
        const auto fillsGroup = [&](const auto& skin) { return skin && ByAssetName()(skin->group(), group); };
        // The garment is tested before its skins are read. The Option keeps "not found" apart from
        // index 0, which is a valid match.
        if (const Option<int> index = garment ? IndexOf(garment->assets(), fillsGroup) : None) {
            pieces.push_back({garment, group, *index});
        }
    }
    return pieces;
}

// A missing garment leaves an empty handle in its place, so the result has as many entries as
// _singularAssets.
Skins ClothingLibrarySpineComboAsset::singularSkins() const {
    return ToVector(_singularAssets, [](const auto& garment) { return garment ? garment->asset() : nullptr; });
}

// Singular pieces come first, so when there are any, the first of them decides the set's order and
// weight in the character editor.
Skins ClothingLibrarySpineComboAsset::allPossibleSkinAssets() const {
    Skins skins = singularSkins();
    for (const auto& garment : _oneOfTheSkinsAssets.valuesInSerializedOrder()) {
        if (garment) {
            std::ranges::copy(garment->assets(), std::back_inserter(skins));
        }
    }
    return skins;
}

Handle<TovoSpineAnimationSkinAsset> ClothingLibrarySpineComboAsset::GetSkinAsset(int) const {
    throw std::logic_error("Not possible to get skin asset from combo asset, as it gets split into multiple assets!");
}

// Takes one skin for each usable entry. A glove with {left, right} that is entered for both hands
// adds two skins here, but four in allPossibleSkinAssets.
Skins ClothingLibrarySpineComboAsset::skinsInItemForm() const {
    Skins skins = singularSkins();
    for (const Piece& piece : oneOfTheSkinsAssets()) {
        skins.push_back(piece.asset->GetSkinAsset(piece.index));
    }
    return skins;
}

} // namespace dv::game
