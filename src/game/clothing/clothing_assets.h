#pragma once

// The garments of the game. docs/authoring/clothes.md says how one is made.

#include "game/characters/variables_change.h"
#include "game/clothing/item_visual.h"
#include "game/clothing/palette_choices.h"
#include "game/figures/skin_assets.h"

namespace dv::game {

class ZoneEnteringData;

/// A piece or a set of clothing: the skins that it puts on, and how it looks and behaves as a loose item. Its address
/// is its identity, and is loaded only once, so two handles are equal exactly when they mean the same garment.
class ClothingLibraryAssetSpineBase : public Asset {
public:
    using ItemVisual = game::ItemVisual;
    using Skins = std::vector<Handle<TovoSpineAnimationSkinAsset>>;

    static void describe(TypeBuilder<ClothingLibraryAssetSpineBase>& type);

    ClothingLibraryAssetSpineBase();
    ~ClothingLibraryAssetSpineBase() override;

    BundleAssetRef<ClothingLibraryAssetSpineBase> assetId() const {
        return BundleAssetRef<ClothingLibraryAssetSpineBase>(address());
    }

    // Skins

    /// Missing ones are listed too.
    virtual Skins allPossibleSkinAssets() const = 0;
    /// What a slot shows of it; empty when there is no such skin. Throws for a combo.
    virtual Handle<TovoSpineAnimationSkinAsset> GetSkinAsset(int equippedSkinAssetIdx) const = 0;
    /// What the figure of its loose item wears.
    virtual Skins skinsInItemForm() const { return allPossibleSkinAssets(); }
    /// A finger can pull it off even where the body part would not allow that.
    virtual bool forceAllowToDeEquip() const { return false; }

    /// These two append the clothing palettes of all its skins, once for each use.
    void AllPalettes_canHaveDuplicates(Palettes& listToPopulate, ITemplatesCache& templatesCache) const;
    void AllSharedPalettes_canHaveDuplicates(Palettes& listToPopulate, ITemplatesCache& templatesCache) const;

    // In the character editor

    bool hideInCharacterEditor() const;
    /// These two are those of its first skin.
    int orderInCharacterEditor() const;
    float weightToRandomize() const;
    const Option<TovoAnimationColorsPaletteIndexReferenceSerialized>& defaultColorInCharacterEditor() const {
        return _defaultColorInCharacterEditor;
    }

    // As a loose item

    ItemVisual& onGroundVisual() const { return *_onGroundVisual; }
    ItemVisual& draggedVisual() const { return *_draggedVisual; }
    std::span<const Owned<ISnapperSnapType>> additionalSnapTypes() const { return _additionalSnapTypes; }
    std::span<const Owned<ZoneEnteringData>> additionalZoneEnteringTypes() const {
        return _additionalZoneEnteringTypes;
    }
    const SpineCharacterVariablesChange& variablesChangeForHoveringOverClothableBodyPart() const {
        return _variablesChangeForHoveringOverClothableBodyPart;
    }
    /// These two may be empty.
    const Handle<AudioContainer>& fallOnSurfaceAudioOverride() const { return _fallOnSurfaceAudioOverride; }
    const Handle<AudioContainer>& pickUpAudioOverride() const { return _pickUpAudioOverride; }
    bool allowItemFormToBeStackedOn() const { return _allowItemFormToBeStackedOn; }
    bool allowItemFormToStackOnOthers() const { return _allowItemFormToStackOnOthers; }

    std::int32_t GetHashCode() const { return HashOf(address()); }
    bool operator==(const ClothingLibraryAssetSpineBase& other) const { return address() == other.address(); }

private:
    void appendClothingPalettes(Palettes& palettes, bool shared, ITemplatesCache& templatesCache) const;
    Handle<TovoSpineAnimationSkinAsset> firstSkin() const;

    std::vector<Owned<ISnapperSnapType>> _additionalSnapTypes;
    std::vector<Owned<ZoneEnteringData>> _additionalZoneEnteringTypes;
    SpineCharacterVariablesChange _variablesChangeForHoveringOverClothableBodyPart;
    Handle<AudioContainer> _fallOnSurfaceAudioOverride;
    Handle<AudioContainer> _pickUpAudioOverride;
    bool _allowItemFormToBeStackedOn = true;
    bool _allowItemFormToStackOnOthers = true;
    Option<TovoAnimationColorsPaletteIndexReferenceSerialized> _defaultColorInCharacterEditor;
    Owned<ItemVisual> _onGroundVisual = makeOwned<SingleSprite>();
    Owned<ItemVisual> _draggedVisual = makeOwned<UseSpine>();
};

/// One skin for one slot, such as a hat.
class ClothingLibrarySingleSpineAsset final : public ClothingLibraryAssetSpineBase {
public:
    static void describe(TypeBuilder<ClothingLibrarySingleSpineAsset>& type);

    const Handle<TovoSpineAnimationSkinAsset>& asset() const { return _asset; }

    Skins allPossibleSkinAssets() const override { return {_asset}; }
    Handle<TovoSpineAnimationSkinAsset> GetSkinAsset(int) const override { return _asset; }

private:
    Handle<TovoSpineAnimationSkinAsset> _asset;
};

/// A skin for each of the slots that it fits, such as a glove for either hand. It is worn on one of them.
class ClothingLibrarySpineMultiSlotAsset final : public ClothingLibraryAssetSpineBase {
public:
    static void describe(TypeBuilder<ClothingLibrarySpineMultiSlotAsset>& type);

    const Skins& assets() const { return _assets; }
    /// The set that it belongs to; may be empty.
    const Handle<ClothingLibrarySpineComboAsset>& comboAsset() const { return _comboAsset; }
    bool showAllAssetsInItemForm() const { return _showAllAssetsInItemForm; }

    Skins allPossibleSkinAssets() const override { return _assets; }
    Handle<TovoSpineAnimationSkinAsset> GetSkinAsset(int equippedSkinAssetIdx) const override;
    Skins skinsInItemForm() const override;
    bool forceAllowToDeEquip() const override { return _forceAllowToDeEquip; }

private:
    bool _forceAllowToDeEquip = false;
    bool _showAllAssetsInItemForm = false;
    Skins _assets;
    Handle<ClothingLibrarySpineComboAsset> _comboAsset;
};

/// A set that is one item, and is split into its pieces when it is put on: a suit, a pair of gloves.
class ClothingLibrarySpineComboAsset final : public ClothingLibraryAssetSpineBase {
public:
    /// A multi-slot garment on one of its slots.
    struct Piece {
        Handle<ClothingLibrarySpineMultiSlotAsset> asset;
        Handle<TovoSpineAnimationSkinPartsGroup> group;
        int index = 0;

        bool operator==(const Piece& other) const;
    };

    static void describe(TypeBuilder<ClothingLibrarySpineComboAsset>& type);

    std::span<const Handle<ClothingLibrarySingleSpineAsset>> singularAssets() const { return _singularAssets; }
    /// Without the entries whose garment is missing, or has no skin for their group.
    std::vector<Piece> oneOfTheSkinsAssets() const;

    Skins allPossibleSkinAssets() const override;
    Handle<TovoSpineAnimationSkinAsset> GetSkinAsset(int) const override;
    Skins skinsInItemForm() const override;

private:
    Skins singularSkins() const;

    std::vector<Handle<ClothingLibrarySingleSpineAsset>> _singularAssets;
    SerializableDictionary<Handle<TovoSpineAnimationSkinPartsGroup>, Handle<ClothingLibrarySpineMultiSlotAsset>>
        _oneOfTheSkinsAssets;
};

} // namespace dv::game
