#pragma once

// The room editor of one location, as its objects and its HUD see it, whether or not the screen is open.

#include "core/async/future.h"
#include "core/reactive/subject.h"
#include "game/objects/touch_result.h"
#include "game/room_editor/room_editor_ui_init.h"
#include "kit/lists/object_pool.h"

namespace dv::engine {
class RawImage;
class Sprite;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::game {

/// A click on a placed object, with the part of it that was hit.
using ClickedAssetEvent = std::pair<Handle<InteractableObjectBaseInit>, Option<Handle<TriggerForwarder>>>;

/// The room editor of a location that supports it. It lives as long as the game camera's object.
class RoomEditorSceneData final : public Object, public RoomEditorDataForCurrentScene, public ISceneClickAnswers {
public:
    static constexpr int POOL_CAPACITY = 15;
    static constexpr int POOL_MAX_SIZE = 10000;

    RoomEditorSceneData(Future<CommonArgs> commonArgsFtr, Transform& cameraTransform, RoomEditorSettingsInit& settings,
                        IBundleCache& bundleCache, Handle<Camera> uiCamera, Handle<Sprite> roomEditorPresetsSprite);
    ~RoomEditorSceneData() override;

    const Future<CommonArgs>& commonArgsFtr() const { return _commonArgsFtr; }
    Transform& cameraTransform() const { return *_cameraTransform; }
    IBundleCache& bundleCache() const { return *_bundleCache; }
    const Handle<Camera>& uiCamera() const { return _uiCamera; }
    const Handle<Sprite>& roomEditorPresetsSprite() const { return _roomEditorPresetsSprite; }

    Observable<ClickedAssetEvent> clickedAssetInScene() const { return _clickedAssetInScene; }
    /// Only the open screen sets it, and its closing clears it.
    const RxRef<Option<OpenedRoomEditorStatePtr>> openStateRx_onlySetItFromRoomEditorUiInit{None};
    /// The present state and the open screen's record; none while it is closed.
    RxVal<Option<std::pair<SelectionStatePtr, OpenedRoomEditorStatePtr>>> openedState() const { return _openedState; }
    RxVal<Option<SelectedAssetInScene>> maybeSelectedAssetInScene() const { return _maybeSelectedAssetInScene; }
    RxVal<bool> backgroundEditMode() const { return _backgroundEditMode; }
    RxVal<bool> transporterMode() const { return _transporterMode; }
    RxVal<bool> analyticsZoneMode() const { return _analyticsZoneMode; }

    // What the location's objects ask.

    RxVal<bool> isOpen() const override { return _isOpen; }
    RxVal<Option<RoomEditorMode>> openedMode() const override { return _openedMode; }
    RxVal<ObjectEnableDragFlags> objectEnableDragFlags() const override { return _objectEnableDragFlags; }
    bool isInDebugMode() const override;
    bool showTrashCanInRoomEditor() const override;
    bool disablesCharacters() const override;
    bool isInCatalogue(const TemplateAddress& address) const override;
    bool isOwnTrashCan(const TemplateAddress& address) const override;
    Handle<Transform> trashCanTr() const override;
    const RoomEditorAssets& currentAssets() const override;
    RxVal<Handle<RoomEditorPaintEffectInit>> paintEffectInit() const override { return _paintEffectInit; }
    void ClickedAssetInScene(InteractableObjectBaseInit& init) override { ClickedAssetInScene(init, None); }
    void ClickedAssetInScene(InteractableObjectBaseInit& init, Option<Handle<TriggerForwarder>> forwarder);
    /// A touch on a surface that takes paint, on a wall or on a floor separator selects it, with the part touched.
    Option<TouchResult> AnswerSceneClick(InteractableObjectBaseInit& init, TriggerForwarder& forwarder,
                                         bool onRoot) const override;
    void OutlineDraggable(InteractableObjectBaseInit& init, float zOffset, ObjectEnableDragFlags dragFlags) override;
    bool trashCanIsActive() const override;
    /// Throws for a fold that is none of the known ones.
    bool catalogueIsExpanded() const override;
    Vector2 coveredSides() const override;
    /// The open screen, while its catalogue is open or about to open again by itself.
    const RoomEditorUIInit* unfoldedScreen() const;
    Option<Rect> unfoldedCatalogueOnScreen() const override;
    Option<Rect> unfoldedFoldButtonOnScreen() const override;
    RxVal<bool> wasEnteredOnce() const override;
    bool isReadyToOpen() const override { return _commonArgsFtr.isCompleted(); }
    Handle<RoomEditorUIInit> openedScreen() const override;
    Handle<RoomEditorUIInit> LoadAndShow(Transform& uiParent) override;

    /// Made on first use; their idle elements go with the camera's object.
    const kit::ObjectPool<RawImage>& rawImagesPool();
    const kit::ObjectPool<SpriteRenderer>& spriteRenderersPool();

private:
    Future<CommonArgs> _commonArgsFtr;
    Handle<Transform> _cameraTransform;
    Handle<IBundleCache> _bundleCache;
    Handle<Camera> _uiCamera;
    Handle<Sprite> _roomEditorPresetsSprite;
    DisposableTracker _tracker;

    Subject2<ClickedAssetEvent> _clickedAssetInScene;
    RxVal<Option<std::pair<SelectionStatePtr, OpenedRoomEditorStatePtr>>> _openedState;
    RxVal<Option<SelectedAssetInScene>> _maybeSelectedAssetInScene;
    RxVal<bool> _isOpen;
    RxVal<Option<RoomEditorMode>> _openedMode;
    RxVal<bool> _backgroundEditMode;
    RxVal<bool> _transporterMode;
    RxVal<bool> _analyticsZoneMode;
    RxVal<ObjectEnableDragFlags> _objectEnableDragFlags;
    RxVal<Handle<RoomEditorPaintEffectInit>> _paintEffectInit;
    Option<kit::ObjectPool<RawImage>> _rawImagesPool;
    Option<kit::ObjectPool<SpriteRenderer>> _spriteRenderersPool;
};

} // namespace dv::game
