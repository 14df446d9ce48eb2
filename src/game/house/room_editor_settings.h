#pragma once

#include "core/collections/serializable_dictionary.h"
#include "core/math/curve.h"
#include "core/math/gradient.h"
#include "engine/assets/asset.h"
#include "game/drawer/drawer_settings.h"
#include "game/objects/references.h"
#include "game/room_editor/room_editor_state.h"
#include "kit/lists/object_pool.h"

namespace dv::engine {
class Material;
class RawImage;
class Sprite;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::game {

class FallDownSettings;
class OutlineMonoHelper;
class PaintableUsingSpinePaletteAsset;
class PaintableUsingSpinePaletteAssets;
class RoomEditorAssets;
class RoomEditorCategoryData;
class RoomEditorInGameGizmoButton;
class RoomEditorPack;
class RoomEditorPaintEffectEntry;
class RoomEditorPaintEffectInit;
class RoomEditorSettingsInit;
class RoomEditorSubCategoryData;
class RoomEditorUI;

/// Which placed objects show an outline in the room editor.
enum class ShowOutlineSetting { DontShow = 0, ShowForSelectedItem = 1, ShowForAllItems = 2 };

/// A colour that runs through a gradient once every period of game time, and starts again.
class ColorChangeGradientAnimation final : public Object {
public:
    static void describe(TypeBuilder<ColorChangeGradientAnimation>& type);

    Color Sample() const;

private:
    Gradient _gradient;
    float _duration = 1;
};

/// Everything that configures the room editor. The preloader loads it once and builds its `Init`.
class RoomEditorSettings final : public Asset {
public:
    using Init = RoomEditorSettingsInit;
    using ObjectEnableDragFlags = game::ObjectEnableDragFlags;
    using ShowOutlineSetting = game::ShowOutlineSetting;
    using ColorChangeGradientAnimation = game::ColorChangeGradientAnimation;
    using PaintEffectEntry = RoomEditorPaintEffectEntry;
    using PaintEffectInit = RoomEditorPaintEffectInit;

    /// How far a predicted resting place may lie from where a dragged object is before its placement counts as illegal.
    static constexpr float SNAP_HOLDER_POSITION_THRESHOLD = 0.05f;

    static void describe(TypeBuilder<RoomEditorSettings>& type);

    // Surfaces that are painted as one share an id.

    /// A new one, from 1 up, that no other surface has had since the game started.
    static int getNewPaintableSurfaceId();
    /// At start-up.
    static void ResetStatics();

    /// The demonstration catalogue when it is asked for, else the player's.
    RoomEditorAssets& assetsToUse() const;
    /// Listed anywhere in either catalogue?
    bool IsAssetPresent(const TemplateAddress& address) const;
    /// The player's catalogue has no such category with such a sub-category, by their analytics names.
    bool IsSubCategoryHidden(const RoomEditorCategoryData& cat, const RoomEditorSubCategoryData& subCat) const;

    // The global paint effect

    static void SetGlobalPaintEffectOn(int id, float radius, Vector2 worldPos);
    static void SetGlobalPaintEffectOff();
    static int _PaintIdGlobal();
    static void set_PaintIdGlobal(int value);
    static float _PaintRadius();
    static void set_PaintRadius(float value);
    static Vector2 _PaintWorldPos();
    static void set_PaintWorldPos(Vector2 value);

    // Outlines in the room editor

    /// Outlines a preview image of the catalogue until the tracker ends.
    static void SetupOutlineForUiObject(RawImage& img, const ITracker& tracker, const std::string& suffix,
                                        const Option<kit::ObjectPool<RawImage>>& imagesPool);
    /// Outlines a placed object and all that is drawn as part of it until the tracker ends. While it is dragged, the
    /// colour tells whether it would stay where it is.
    static void SetupOutlineForInSceneObject(InteractableObjectBaseInit& init, const ITracker& tracker, float zOffset,
                                             const std::string& nameSuffix,
                                             const Option<kit::ObjectPool<RawImage>>& imagesPool,
                                             const Option<kit::ObjectPool<SpriteRenderer>>& spriteRenderersPool);
    /// For the validator: renderers that an outline would be drawn at the wrong depth for.
    static ValidationErrors ValidateRenderersForOutlines(InteractableObjectBaseInit& mockInit, Transform& tr);

    // Fields

    const BundleAssetRef<RoomEditorUI>& roomEditorUiTemplate() const { return _roomEditorUiTemplate; }
    const InteractableObjectHolderBundleAssetRef& trashCanBundleRef() const { return _trashCanBundleRef; }
    bool showTrashCanInRoomEditor() const { return _showTrashCanInRoomEditor; }
    const Handle<RoomEditorInGameGizmoButton>& roomEditorInGameGizmoButtonTemplate() const {
        return _roomEditorInGameGizmoButtonTemplate;
    }
    const Handle<FallDownSettings>& noFallDownSettings() const { return _noFallDownSettings; }
    bool disableCharacters() const { return _disableCharacters; }
    const Handle<PaintableUsingSpinePaletteAsset>& singleColorPaintableAsset() const {
        return _singleColorPaintableAsset;
    }
    const Handle<PaintableUsingSpinePaletteAssets>& wallPaintableAssets() const { return _wallPaintableAssets; }
    const Handle<PaintableUsingSpinePaletteAssets>& floorPaintableAssets() const { return _floorPaintableAssets; }
    RoomEditorAssets& assetsUser() const { return *_assets; }
    RoomEditorAssets& assetsDemo() const { return *_assetsDemo; }
    bool useDemoAssets() const { return _useDemoAssets; }
    const Handle<Sprite>& allItemsPackIcon() const { return _allItemsPackIcon; }
    std::span<const Handle<RoomEditorPack>> packs() const { return _packs; }
    const Handle<Material>& spriteRendererOverlayMaterial() const { return _spriteRendererOverlayMaterial; }
    const Handle<Material>& coloredWithPaletteOverlayMaterial() const { return _coloredWithPaletteOverlayMaterial; }
    std::span<const std::string> editorTemplatePaths() const { return _editorTemplatePaths; }
    const SerializableHashSet<InteractableObjectHolderBundleAssetRef>& assetsLightSwitches() const {
        return _assetsLightSwitches;
    }
    const SerializableHashSet<InteractableObjectHolderBundleAssetRef>& assetsDoors() const { return _assetsDoors; }
    const SerializableHashSet<InteractableObjectHolderBundleAssetRef>& assetsLightSwitchesWholeFloor() const {
        return _assetsLightSwitchesWholeFloor;
    }
    const ColorChangeGradientAnimation& colorOfSelectedItemInScene() const { return *_colorOfSelectedItemInScene; }
    const ColorChangeGradientAnimation& colorOfOfIllegalPlacementOfItemInScene() const {
        return *_colorOfOfIllegalPlacementOfItemInScene;
    }
    ShowOutlineSetting outlineShowingSetting() const { return _outlineShowingSetting; }
    const Handle<OutlineMonoHelper>& objectOutlineHelperTemplate() const { return _objectOutlineHelperTemplate; }
    bool usePooling() const { return _usePooling; }

private:
    friend class RoomEditorPaintEffectInit;

    BundleAssetRef<RoomEditorUI> _roomEditorUiTemplate;
    InteractableObjectHolderBundleAssetRef _trashCanBundleRef;
    bool _showTrashCanInRoomEditor = true;
    Handle<RoomEditorInGameGizmoButton> _roomEditorInGameGizmoButtonTemplate;
    Handle<FallDownSettings> _noFallDownSettings;
    bool _disableCharacters = false;
    Handle<PaintableUsingSpinePaletteAsset> _singleColorPaintableAsset;
    Handle<PaintableUsingSpinePaletteAssets> _wallPaintableAssets;
    Handle<PaintableUsingSpinePaletteAssets> _floorPaintableAssets;
    Handle<RoomEditorAssets> _assets;
    Handle<RoomEditorAssets> _assetsDemo;
    bool _useDemoAssets = false;
    Handle<Sprite> _allItemsPackIcon;
    std::vector<Handle<RoomEditorPack>> _packs;
    Handle<Material> _spriteRendererOverlayMaterial;
    Handle<Material> _coloredWithPaletteOverlayMaterial;
    std::vector<std::string> _editorTemplatePaths;
    SerializableHashSet<InteractableObjectHolderBundleAssetRef> _assetsLightSwitches;
    SerializableHashSet<InteractableObjectHolderBundleAssetRef> _assetsDoors;
    SerializableHashSet<InteractableObjectHolderBundleAssetRef> _assetsLightSwitchesWholeFloor;
    Owned<ColorChangeGradientAnimation> _colorOfSelectedItemInScene;
    Owned<ColorChangeGradientAnimation> _colorOfOfIllegalPlacementOfItemInScene;
    Handle<OutlineMonoHelper> _objectOutlineHelperTemplate;
    ShowOutlineSetting _outlineShowingSetting = ShowOutlineSetting::ShowForSelectedItem;
    bool _usePooling = false;
    Curve _paintEffectCurve = Curve::linear(0, 1, 1, 0);
    Curve _paintEffectCurveBackwards = Curve::linear(0, 1, 1, 0);
    float _paintEffectDuration = 1;
    float _paintEffectDurationBackwards = 1;
};

/// Where in the catalogue in use an item is listed.
struct RoomEditorAssetPlacement {
    Handle<RoomEditorCategoryData> cat;
    Handle<RoomEditorSubCategoryData> subCat;
    bool hiddenMenu = false;
};

/// The settings as the running game uses them. Built once.
class RoomEditorSettingsInit final : public Object, public ITemplatesThatWorkTheRooms {
public:
    RoomEditorSettingsInit(RoomEditorSettings& backing, RoomEditorAssets& currentAssets);

    RoomEditorSettings& backing() const { return *_backing; }
    /// The settings of the one that was built last; null before the first.
    static const RoomEditorSettings* Current();
    RoomEditorAssets& currentAssets() const { return *_currentAssets; }

    const std::set<TemplateAddress> doorsAddresses;
    const std::set<TemplateAddress> lightSwitchesAddresses;
    const std::set<TemplateAddress> lightSwitchesForWholeFloorAddresses;
    /// Whether the template is one of its doors or its light switches, of a room or of a whole floor.
    bool WorksTheRooms(const TemplateAddress& address) const override;
    /// Every template that the catalogue in use lists, with each place it is listed at, in catalogue order. Doors and
    /// light switches are here even when no page lists them, with no place; whole-floor light switches are not.
    const OrderedMap<TemplateAddress, std::vector<RoomEditorAssetPlacement>> allAssetsInside;

private:
    Handle<RoomEditorSettings> _backing;
    Handle<RoomEditorAssets> _currentAssets;
};

} // namespace dv::game
