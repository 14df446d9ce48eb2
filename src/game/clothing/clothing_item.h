#pragma once

#include "core/reactive/subject.h"
#include "game/clothing/clothing_assets.h"
#include "game/objects/references.h"
#include "game/snapping/default_snap_types.h"
#include "game/snapping/initial_look.h"
#include "game/snapping/object_group_interface.h"
#include "game/snapping/snap_hooks.h"
#include "game/snapping/trigger_role_rules.h"
#include "kit/toggles/state_toggle.h"

namespace dv::engine {
class MeshRenderer;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::game {

class ClothingItemSaveData;

using SpineCharacterClothingItemAddressableRef = PropertyBundleAssetRef<SpineCharacterClothingItem>;

/// Makes its object a garment that nobody wears. One template serves for all: `SetState` gives it a garment and its
/// colours, and from those follow its picture, its size, its colliders and what it snaps to. A template of its own,
/// which the room editor's catalogue can offer, may name the garment that it starts as.
///
/// It has one look for lying about and one for being carried.
class SpineCharacterClothingItem final : public ISerializedInteractable,
                                         public IObjectGroup,
                                         public ISnapsAfterRestoring,
                                         public ITriggerRoleSource,
                                         public IInitialLook {
public:
    using SaveData = ClothingItemSaveData;

    /// No side of its footprint or of a collider is longer.
    static constexpr float MAX_SIZE = 3;

    /// The two halves of one way to stack.
    struct StackableData {
        static void describe(TypeBuilder<StackableData>& type);

        Owned<DefaultSnapperType> snapType;
        Owned<DefaultHolderType> holderType;
    };

    /// The garment that a new one of its template is, and its colours, by their addresses as a record has them.
    struct StartingGarment {
        static void describe(TypeBuilder<StartingGarment>& type);

        std::string garment;
        /// The id of the chosen entry, by the address of each palette.
        SerializableDictionary<std::string, std::string> palettes;
    };

    static void describe(TypeBuilder<SpineCharacterClothingItem>& type);

    SpineCharacterClothingItem();
    ~SpineCharacterClothingItem() override;

    /// It may be called again. The snap types, zone reactions and sounds of the earlier garment then stay.
    void SetState(ClothingLibraryAssetSpineBase& clothingAsset, PaletteChoices palettes,
                  const ClothesSettingsInit& clothesSettings);
    /// Empty until it has a garment.
    const Handle<ClothingLibraryAssetSpineBase>& skinAsset() const { return _skinAsset; }
    const PaletteChoices& palettes() const { return _palettes; }

    /// The only collider through which it is put on; empty for any.
    const Handle<TriggerForwarder>& specificEquipClothingTriggerForwarder() const {
        return _specificEquipClothingTriggerForwarder;
    }
    /// Where others stack on it: its own holder, or that of its object in front. May be empty.
    Handle<ICustomSnapperHolder> GetSnapperHolder() const;
    void dropWhatIsStacked() const;
    /// Empty until a look has needed it.
    const Handle<TovoSpineAnimationInit>& spineAnimation() const { return _spineAnimation.handle(); }
    bool usesSpineAnim() const { return _usesSpineAnim; }

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    std::shared_ptr<const ISerializedInteractableSaveData> CreateSaveData() const override;
    /// Analytics tell one garment from the other copies of its template, as they do characters.
    bool namesObjectByInstance() const override { return true; }
    /// An item whose garment no longer exists is logged, and shrinks away once it is post-loaded.
    void SetStateFromSave(const SaveData& saveData, const PostLoadInitCommonArgs& commonArgs);
    Option<std::string> kindToWaitFor() const override { return "clothing item"; }
    void assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) override;
    Option<SortingData> GetCustomSortingDataForSnapping(const ISnapperSnapType* snapType,
                                                        const InteractableObjectBaseInit*) const override;

    /// The catalogue's picture of a template that starts as a garment shows it lying about, as a new one lies.
    InitialLookStep initialLookStep() const override { return InitialLookStep::Garment; }
    void showInitialLook(Transform& tr, const InitialLookArgs& args) override;

    InteractableObjectBaseInit& GetInit() const override { return owner(); }
    Option<ObjectInFront> objectInFront() const override { return _objectInFront; }
    float SortItself(int recursionDepth, float zSoFar) override;
    void RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) override;
    void GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) override;

private:
    /// What was measured of a visual.
    struct Look {
        /// From the object to the middle of the picture, before that is centred.
        Vector3 centerOffset;
        Vector2 colliderSize;
        SortingData footprint;
    };

    void Initialize(InteractableObjectBaseInit& init) override;
    Handle<InteractableObjectBaseInit> frontObject() const;
    void SetAdditionalSnapperTypes(const ClothesSettingsInit& clothesSettings);
    void followHandling();
    /// The garment that `_startsAs` names, with its colours in `palettes`; logged and empty where it is gone.
    Handle<ClothingLibraryAssetSpineBase> loadStartingGarment(const IBundleCache& cache,
                                                              PaletteChoices& palettes) const;
    void startAsItsGarment(const PostLoadInitCommonArgs& commonArgs);
    bool showsDraggedLook(bool isDragged, const Option<SnapperData>& snap) const;

    // clothing_item_looks.cpp
    TovoSpineAnimationInit& figure();
    void postLoadFigure() const;
    void dressFigure(const UseSpine& visual);
    Transform& visualParentFor(const ItemVisual& visual) const;
    void showPictures(const ItemVisual& visual, const ITracker& tracker);
    void showTexture(MeshRenderer& renderer, const TexturesProviderForTovo& texture, const ItemVisual& visual,
                     const ITracker& tracker) const;
    /// The look's pictures, in the garment's own space and units.
    Option<Bounds> measure(const ItemVisual& visual);
    Look lookOf(ItemVisual& visual);
    /// The footprint, the grip and the place of the middle of a look whose pictures take up `bounds`.
    static Look lookMeasured(const ItemVisual& visual, const Option<Bounds>& bounds);
    void applyLook(ItemVisual& visual, const ITracker& tracker);
    void fitStackHolder(ICustomSnapperHolder& holder, const Look& look) const;

    Handle<TovoSpineAnimation> _animationTemplate;
    Handle<TovoSpineAnimationControllerBase> _animationController;
    Handle<Transform> _spritesVisualParent;
    Handle<Transform> _spineVisualParent;
    std::vector<Owned<DefaultSnapperType>> _useDraggedVisualForSnapTypes;
    std::vector<StackableData> _stackSnapTypes;
    std::vector<Owned<DefaultSnapperType>> _ironingSnapTypes;
    std::vector<Owned<DefaultSnapperType>> _hangingSnapTypes;
    Handle<SpriteRenderer> _spriteVisual1;
    Handle<SpriteRenderer> _spriteVisual2;
    Handle<MeshRenderer> _textureRenderer;
    Handle<MeshRenderer> _textureRenderer2;
    /// Such as "figures/palette_preview": a figure's own material can colour only a figure.
    Handle<Material> _textureMaterial;
    SerializableDictionary<TovoSpineBoolSerialized, bool> _defaultBools;
    std::vector<TovoSpineEnumCase> _defaultEnums;
    Handle<TriggerForwarder> _specificEquipClothingTriggerForwarder;
    std::vector<Handle<TovoSpineAnimationSkinAssetBase>> _additionalSkinsToApplyBefore;
    StateToggleEnum<ItemVisual::Case> _visualStateToggle;
    Option<ObjectInFront> _objectInFront;
    Option<StartingGarment> _startsAs;
    /// Owns the pictures that a copy of its template shows for the catalogue, until the copy goes.
    DisposableTracker _initialLookTracker;

    CommonArgs _commonArgs;
    Handle<ClothingLibraryAssetSpineBase> _skinAsset;
    PaletteChoices _palettes;
    /// Owns what the present garment has started.
    DisposableTracker _currentStateTracker;
    std::map<Handle<ItemVisual>, Look> _looks;
    Option<SortingData> _sortingDataForSnappingUsingFoldedVisual;
    Owned<TovoSpineAnimationInit> _spineAnimation;
    Subject2<Unit> _updateFigure;
    std::array<Owned<Mesh>, 2> _textureMeshes;
    std::vector<Owned<ZoneEnteringData>> _addedZoneData;
    bool _usesSpineAnim = false;
    bool _destroyInPostLoad = false;
};

} // namespace dv::game
