#pragma once

#include "core/async/task.h"
#include "core/collections/serializable_dictionary.h"
#include "game/characters/forward.h"
#include "game/figures/asset_identity.h"
#include "game/figures/locators.h"
#include "game/objects/references.h"

namespace dv::game {

class CharacterEditorFormDataWithCharacterRef;
class CharacterEditorUI;
class EmotionsMenuUI;
class ClothesCatalogue;
class FullScreenWorldCanvas;
class TovoSpineAnimationSkinAsset;
class TovoSpineCharacterHandHeldEmotionRegular;
class TriggeredActionsWithTarget;
class TriggeredActionsWithTargetSO;

/// Which garments and skins exist, what can be done with loose ones, and the defaults of all characters.
class ClothesSettings final : public Asset {
public:
    using InitForWorkingWithAnimationsInGame = ClothesSettingsInit;
    using InitForWorkingWithClothing = ClothesCatalogue;
    using Groups = std::vector<Handle<TovoSpineAnimationSkinPartsGroup>>;
    using HandEmotionRef = BundleAssetRef<TovoSpineCharacterHandHeldEmotionRegular>;

    // The forms are the character editor's own type, which this folder does not see: the editor defines these two,
    // and describes the forms' field through `describeCharacterForms`.
    ClothesSettings();
    ~ClothesSettings() override;

    static void describe(TypeBuilder<ClothesSettings>& type);

    /// The object that every loose garment is.
    PropertyBundleAssetRef<SpineCharacterClothingItem> defaultClothingItemTemplate;
    BundleAssetRef<Material> defaultSpineMaterialForColoring;
    BundleAssetRef<TovoSpineAnimation> defaultSpineAnimationForColoring;
    AttachmentLocator defaultSpineLocatorForColoring;

    // A loose garment can do each of these if all of its skins are of the listed groups.
    Groups groupsToAllowToBeHanged;
    Groups groupsToAllowToBeIroned;
    Groups groupsToAllowToBeStackedOn;
    Groups groupsToAllowToBeOnOtherStacks;

    HandEmotionRef defaultHandHeldAnimationForLeftHand;
    HandEmotionRef defaultHandHeldAnimationForRightHand;
    HandEmotionRef defaultHandReachAnimationForLeftHand;
    HandEmotionRef defaultHandReachAnimationForRightHand;
    /// They run on the body part that has been dressed.
    BundleAssetRef<TriggeredActionsWithTargetSO> applyClothesActions;

    /// The kinds of character that the character editor makes, in the order in which it offers them. The first is
    /// that of every new character.
    std::vector<CharacterEditorFormDataWithCharacterRef> characterForms;
    /// The window of the character editor, which the HUD and the menu open.
    BundleAssetRef<CharacterEditorUI> characterEditorUITemplate;
    /// The HUD's emotions menu. Empty where a location has none.
    BundleAssetRef<EmotionsMenuUI> emotionsMenuUITemplate;
    BundleAssetRef<Camera> worldCameraTemplateSameAsInGame;
    BundleAssetRef<FullScreenWorldCanvas> worldCanvasTemplate;
    BundleAssetRef<Sprite> characterSelectionTabIcon;
    BundleAssetRef<Sprite> characterSelectionTabIconSelected;
    BundleAssetRef<Sprite> characterSelectionTabBackground;

private:
    friend class ClothesCatalogue;

    SerializableHashSet<BundleAssetRef<ClothingLibraryAssetSpineBase>> _allClothes;
    SerializableHashSet<BundleAssetRef<TovoSpineAnimationSkinAsset>> _allSkins;
};

/// Adds the character editor's forms to the description of the clothes settings. The character editor defines it.
void describeCharacterForms(TypeBuilder<ClothesSettings>& type);
/// Only the emotions menu knows what its template is.
void describeEmotionsMenuTemplate(TypeBuilder<ClothesSettings>& type);

/// The few assets that every character needs during play. One serves all locations. What fails to load is logged, and
/// its handle stays empty.
class ClothesSettingsInit final : public Object {
public:
    ClothesSettingsInit(ClothesSettings& backing, const IBundleCache& bundleCache);

    const Handle<ClothesSettings> backing;
    const Handle<TriggeredActionsWithTargetSO> applyClothesActions;
    const Handle<TovoSpineCharacterHandHeldEmotionRegular> defaultHandHeldAnimationForLeftHand;
    const Handle<TovoSpineCharacterHandHeldEmotionRegular> defaultHandHeldAnimationForRightHand;
    const Handle<TovoSpineCharacterHandHeldEmotionRegular> defaultHandReachAnimationForLeftHand;
    const Handle<TovoSpineCharacterHandHeldEmotionRegular> defaultHandReachAnimationForRightHand;
};

/// Every garment and every skin, loaded and filed, for the screens that offer them. All lists are sorted by name but
/// that of the multi-slot garments.
class ClothesCatalogue {
public:
    template <class A>
    using ByGroup =
        OrderedMap<Handle<TovoSpineAnimationSkinPartsGroup>, std::vector<Handle<A>>, ByAssetName, ByAssetName>;

    /// Takes at least a frame. What is missing or has no group is logged and left out, but a set is always listed.
    static Task<ClothesCatalogue> Create(Handle<ClothesSettingsInit> backing, Handle<IBundleCache> bundleCache);

    Handle<ClothesSettingsInit> backing;
    ByGroup<ClothingLibrarySingleSpineAsset> allSingleClothingItemsByGroup;
    std::vector<Handle<ClothingLibrarySpineComboAsset>> allComboClothingItemsByGroup;
    std::vector<Handle<ClothingLibrarySpineMultiSlotAsset>> allClothingLibrarySpineMultiSlotAssets;
    ByGroup<TovoSpineAnimationSkinAsset> allSkinItemsByGroup;

    const PropertyBundleAssetRef<SpineCharacterClothingItem>& defaultClothingItemTemplate() const {
        return backing->backing->defaultClothingItemTemplate;
    }
    TriggeredActionsWithTarget& applyClothesActions() const;

private:
    void addClothing(const Handle<ClothingLibraryAssetSpineBase>& clothing);
    void addSkin(const Handle<TovoSpineAnimationSkinAsset>& skin);
};

} // namespace dv::game
