/*
 * Hangs what a location needs to know of the room editor on one root value, the open state, which
 * is none while the editor is closed. The constructor derives the selection, the mode and the drag
 * flags from that root, and the query methods read the present values and give a neutral answer
 * when there is no open screen. LoadAndShow loads the screen's template and shows a copy of it,
 * and the copy, while it is built, writes the root through the reference to this object that it is
 * given. The rest serves the open screen and the location: two pools of outline objects made on
 * demand, a loader that checks catalogue items before they are offered, and the answer to a touch
 * on a wall or another paintable surface.
 */
#include "game/room_editor/scene_data.h"

#include "core/values/unmatched_case.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {
namespace {

using OpenedPair = std::pair<SelectionStatePtr, OpenedRoomEditorStatePtr>;

// A closed editor has no mode, and None differs from Some(wanted), so the result is false then,
// whichever mode is asked for.
RxVal<bool> modeIs(const RxVal<Option<RoomEditorMode>>& mode, RoomEditorMode wanted) {
    return mode.Map([wanted](const Option<RoomEditorMode>& current) { return current == Some(wanted); });
}

/// A new scene object for an outline copy, with one component of the kind, and nothing else.
template <class T>
Handle<T> newOutlineObject(bool withRect) {
    SceneObject& object = SceneObject::create("Outline_");
    // Only the raw image pool asks for the rect, which is put on the object before the component
    // itself.
    if (withRect) {
        object.addComponent<UiRect>();
    }
    return Handle<T>(&object.addComponent<T>());
}

template <class T>
kit::ObjectPool<T> makeOutlinePool(bool withRect) {
    // Taking an element switches its object on. Giving it back switches it off and detaches it, so
    // that an idle element is not left under the object it was last placed on.
    return kit::ObjectPool<T>(
        [withRect] { return newOutlineObject<T>(withRect); }, [](T& element) { element.sceneObject().setActive(true); },
        [](T& element) {
            element.sceneObject().setActive(false);
            element.sceneObject().setParent(nullptr);
        },
        typename kit::ObjectPool<T>::Options{.collectionCheck = true,
                                             .initialCapacity = RoomEditorSceneData::POOL_CAPACITY,
                                             .maxSize = RoomEditorSceneData::POOL_MAX_SIZE,
                                             .onDestroy = [](T& element) { element.sceneObject().destroy(); }});
}

} // namespace

RoomEditorSceneData::RoomEditorSceneData(Future<CommonArgs> commonArgsFtr, Transform& cameraTransform,
                                         RoomEditorSettingsInit& settings, IBundleCache& bundleCache,
                                         Handle<Camera> uiCamera, Handle<Sprite> roomEditorPresetsSprite)
    : RoomEditorDataForCurrentScene(Handle<RoomEditorSettingsInit>(&settings)),
      _commonArgsFtr(std::move(commonArgsFtr)),
      _cameraTransform(&cameraTransform),
      _bundleCache(&bundleCache),
      _uiCamera(std::move(uiCamera)),
      _roomEditorPresetsSprite(std::move(roomEditorPresetsSprite)) {
    // The result changes on two occasions: when the screen opens or closes, which swaps the inner
    // source, and when the open screen's own state changes. While closed the inner source is a
    // constant None.
    _openedState = openStateRx_onlySetItFromRoomEditorUiInit.FlatMap(
        [](const Option<OpenedRoomEditorStatePtr>& opened) -> RxVal<Option<OpenedPair>> {
            if (!opened) {
                return RxValStatic(Option<OpenedPair>());
            }
            // The inner function captures this shared pointer by value, so the record stays alive
            // as long as the mapping does, even after the root has been cleared.
            const OpenedRoomEditorStatePtr record = *opened;
            return record->stateRx.Map(
                [record](const SelectionStatePtr& state) { return Some(OpenedPair(state, record)); });
        });
    // None stands both for a closed editor and for an open one with nothing selected; a reader
    // that must tell them apart also needs _isOpen.
    _maybeSelectedAssetInScene = _openedState.Map(
        [](const Option<OpenedPair>& opened) { return opened ? opened->first->maybeSelectedAssetInScene : None; });
    // Taken straight from the root, since whether the editor is open does not depend on the
    // selection state.
    _isOpen = openStateRx_onlySetItFromRoomEditorUiInit.Map(
        [](const Option<OpenedRoomEditorStatePtr>& opened) { return opened.isSome(); });
    _openedMode = _openedState.Map([](const Option<OpenedPair>& opened) {
        return opened.Map([](const OpenedPair& pair) { return pair.first->mode; });
    });
    _backgroundEditMode = modeIs(_openedMode, RoomEditorMode::BackgroundEdit);
    _transporterMode = modeIs(_openedMode, RoomEditorMode::TransporterMode);
    _analyticsZoneMode = modeIs(_openedMode, RoomEditorMode::AnalyticsZoneEdit);
    // Without a mode the flags fall back to NonRoomEditor, so objects have a usable value while
    // the editor is closed too.
    _objectEnableDragFlags = _openedMode.Map([](const Option<RoomEditorMode>& mode) {
        return mode ? ToDragEnum(*mode) : ObjectEnableDragFlags::NonRoomEditor;
    });
    // The handle is empty while the editor is closed, and may be empty while it is open if the
    // screen was built without a paint effect.
    _paintEffectInit =
        openStateRx_onlySetItFromRoomEditorUiInit.Map([](const Option<OpenedRoomEditorStatePtr>& opened) {
            return opened ? (*opened)->paintEffectInit : Handle<RoomEditorPaintEffectInit>();
        });

    // Each derived value follows its source even while nobody else listens.
    const auto ignore = [](const auto&) {};
    // These subscriptions belong to _tracker and end when the destructor disposes it.
    _openedState.Subscribe(_tracker, ignore);
    _maybeSelectedAssetInScene.Subscribe(_tracker, ignore);
    _isOpen.Subscribe(_tracker, ignore);
    _openedMode.Subscribe(_tracker, ignore);
    _backgroundEditMode.Subscribe(_tracker, ignore);
    _transporterMode.Subscribe(_tracker, ignore);
    _analyticsZoneMode.Subscribe(_tracker, ignore);
    _objectEnableDragFlags.Subscribe(_tracker, ignore);
}

// The subscriptions end first, then the pools are emptied. A pool that was not asked for does not
// exist, hence the checks.
RoomEditorSceneData::~RoomEditorSceneData() {
    _tracker.Dispose();
    if (_rawImagesPool) {
        _rawImagesPool->Discard();
    }
    if (_spriteRenderersPool) {
        _spriteRenderersPool->Discard();
    }
}

bool RoomEditorSceneData::isInDebugMode() const {
    // Compares addresses, not contents: another assets object counts as debug mode even if it
    // lists exactly the same items.
    return &settings().currentAssets() != &settings().backing().assetsUser();
}

bool RoomEditorSceneData::showTrashCanInRoomEditor() const {
    return settings().backing().showTrashCanInRoomEditor();
}

bool RoomEditorSceneData::disablesCharacters() const {
    return settings().backing().disableCharacters();
}

bool RoomEditorSceneData::isInCatalogue(const TemplateAddress& address) const {
    return settings().allAssetsInside.contains(address);
}

bool RoomEditorSceneData::isOwnTrashCan(const TemplateAddress& address) const {
    const auto& trashCan = settings().backing().trashCanBundleRef();
    // Without the check for an empty address, settings that name no trash can would match an
    // object that has no address either.
    return !trashCan.addressStr().empty() && trashCan.addressStr() == address.v;
}

Handle<Transform> RoomEditorSceneData::trashCanTr() const {
    const Option<OpenedRoomEditorStatePtr> opened = openStateRx_onlySetItFromRoomEditorUiInit.value();
    // Three things can be lacking: the open screen, its trash can entry, and the object that the
    // entry refers to. Each gives an empty handle.
    if (!opened || !(*opened)->trashCanInit || !*(*opened)->trashCanInit) {
        return {};
    }
    return Handle<Transform>(&(*(*opened)->trashCanInit)->getTransform().transform());
}

const RoomEditorAssets& RoomEditorSceneData::currentAssets() const {
    return settings().currentAssets();
}

void RoomEditorSceneData::ClickedAssetInScene(InteractableObjectBaseInit& init,
                                              Option<Handle<TriggerForwarder>> forwarder) {
    // Only announces the click; the selection changes if a listener, such as the state of the open
    // screen, acts on it.
    _clickedAssetInScene.Push(ClickedAssetEvent(Handle<InteractableObjectBaseInit>(&init), std::move(forwarder)));
}

bool RoomEditorSceneData::trashCanIsActive() const {
    const Option<OpenedPair> opened = _openedState.value();
    return opened && opened->second->availableToDeleteRx.value();
}

bool RoomEditorSceneData::catalogueIsExpanded() const {
    const Option<OpenedPair> opened = _openedState.value();
    if (!opened) {
        return false;
    }
    switch (opened->first->expanded) {
    case ExpandState::Expanded:
        return true;
    case ExpandState::CollapsedManual:
    // A catalogue folded away for a while counts as closed here, whereas unfoldedScreen counts it
    // as open.
    case ExpandState::CollapsedAutoExpandLater:
        return false;
    }
    throw UnmatchedCase(opened->first->expanded);
}

Vector2 RoomEditorSceneData::coveredSides() const {
    const Option<OpenedPair> opened = _openedState.value();
    return opened && opened->second->init ? opened->second->init->coveredSides() : Vector2(0);
}

// The pointer is borrowed from the screen, which is owned by its scene copy, so use it at once and
// do not store it.
const RoomEditorUIInit* RoomEditorSceneData::unfoldedScreen() const {
    const Option<OpenedPair> opened = _openedState.value();
    if (!opened || !opened->second->init) {
        return nullptr;
    }
    switch (opened->first->expanded) {
    case ExpandState::Expanded:
    // During a temporary fold the callers still want the place that the catalogue will return to,
    // so the screen is given as if it were open.
    case ExpandState::CollapsedAutoExpandLater:
        return opened->second->init.get();
    case ExpandState::CollapsedManual:
        return nullptr;
    }
    throw UnmatchedCase(opened->first->expanded);
}

Option<Rect> RoomEditorSceneData::unfoldedCatalogueOnScreen() const {
    const RoomEditorUIInit* screen = unfoldedScreen();
    // None can also come from the screen itself, when it has no measurement for the present screen
    // size. A panel measured at 1920 by 1080 is not reported once the size is 1280 by 720.
    return screen ? screen->unfoldedCatalogueOnScreen() : None;
}

Option<Rect> RoomEditorSceneData::unfoldedFoldButtonOnScreen() const {
    const RoomEditorUIInit* screen = unfoldedScreen();
    return screen ? screen->unfoldedFoldButtonOnScreen() : None;
}

RxVal<bool> RoomEditorSceneData::wasEnteredOnce() const {
    // The flag is kept by RoomEditorUI itself, not by this object, so it is shared between
    // locations. Building a screen sets it to true.
    return RoomEditorUI::wasEnteredOnce();
}

Handle<RoomEditorUIInit> RoomEditorSceneData::openedScreen() const {
    const Option<OpenedPair> opened = _openedState.value();
    return opened ? opened->second->init : Handle<RoomEditorUIInit>();
}

// Every handled failure gives an empty handle. Only a failed load or a failed build is logged;
// arguments that are not there yet are passed over silently, so the caller may simply try again
// later.
Handle<RoomEditorUIInit> RoomEditorSceneData::LoadAndShow(Transform& uiParent) {
    const Option<CommonArgs> commonArgs = _commonArgsFtr.value();
    // The first check is for a future that has not completed, the second for one that completed
    // with an empty value.
    if (!commonArgs || !*commonArgs) {
        return {};
    }
    const auto& address = settings().backing().roomEditorUiTemplate();
    const Handle<RoomEditorUI> screenTemplate = (*commonArgs)->bundleCache().Load(address);
    if (!screenTemplate) {
        Log::Error("UIManager: the room editor's template `" + address.addressStr() + "` could not be loaded.");
        return {};
    }
    try {
        // By the time Show returns, the new screen has set the root, so isOpen and the values
        // derived from it already describe it.
        return Handle<RoomEditorUIInit>(&screenTemplate->Show(uiParent, *this, **commonArgs));
    } catch (...) {
        // Show has already disposed of its half-built copy before the exception arrives here, so
        // nothing needs to be removed.
        Log::Error("UIManager: the room editor could not be opened.");
        Log::Exception(std::current_exception());
        return {};
    }
}

const kit::ObjectPool<RawImage>& RoomEditorSceneData::rawImagesPool() {
    // The reference returned points into this object, so it must not outlive it.
    if (!_rawImagesPool) {
        _rawImagesPool = makeOutlinePool<RawImage>(true);
    }
    return *_rawImagesPool;
}

const kit::ObjectPool<SpriteRenderer>& RoomEditorSceneData::spriteRenderersPool() {
    if (!_spriteRenderersPool) {
        _spriteRenderersPool = makeOutlinePool<SpriteRenderer>(false);
    }
    return *_spriteRenderersPool;
}

} // namespace dv::game

#include "game/dragging/draggable_interface.h"
#include "game/house/room_items.h"
#include "game/house/wall.h"
#include "game/objects/custom_interactable.h"
#include "game/objects/interactable_object_holder.h"
#include "game/room_editor/paintable.h"
#include "game/triggers/trigger_forwarder.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {

std::shared_ptr<SpawnableItemsMemo> CreteAssetLoadingMemo(IBundleCache& bundleCache) {
    using Result = Option<std::shared_ptr<const SpawnableItemWithNoSubCategoryEntry>>;
    const Handle<IBundleCache> cache(&bundleCache);
    // Checks run from the cheapest fact to the most specific, and each failure is logged and
    // yields None instead of throwing, so one bad item does not stop the others from loading.
    return std::make_shared<SpawnableItemsMemo>([cache](const InteractableObjectHolderBundleAssetRef& ref) -> Result {
        const std::string& address = ref.addressStr();
        const Handle<InteractableObjectHolder> holder = cache->Load<InteractableObjectHolder>(TemplateAddress{address});
        if (!holder) {
            Log::Error(format("Failed to load item `{0}`!", address));
            return None;
        }
        if (holder->addressType() != ObjectIdType::SpawnableObjectId) {
            Log::Error(format("Item `{0}` is not a spawnable object!", address), holder);
            return None;
        }
        // A template whose address is not written in it goes by the address that it was loaded from.
        const std::string& ownAddress = holder->resourceAddress().v;
        // Asked for "a/chair", a template that calls itself "a/table" is refused, while one with
        // an empty address of its own is accepted.
        if (!ownAddress.empty() && ownAddress != address) {
            Log::Error(format("Item `{0}` resource address does not match the requested one!", address), holder);
            return None;
        }
        Option<Handle<PaintableUsingSpinePalette>> paintable;
        if (holder->hasInteractableObject()) {
            // Only a CustomInteractable must be draggable. A holder without an object, or with one
            // of another type, passes unchecked and gets no palette.
            if (const auto* custom = dynamic_cast<const CustomInteractable*>(&holder->interactableObject())) {
                if (!GetProperty<IDraggable>(custom->properties())) {
                    Log::Error(format("Item `{0}` does not implement `{1}`!", address, "IDraggable"), holder);
                    return None;
                }
                if (const auto palette = GetProperty<PaintableUsingSpinePalette>(custom->properties())) {
                    paintable = Some(palette);
                }
            }
        }
        // The entry keeps the reference that was asked for, so it can be matched with the
        // catalogue even when the template carries no address.
        return Some(std::make_shared<const SpawnableItemWithNoSubCategoryEntry>(holder, ref, paintable));
    });
}

Option<TouchResult> RoomEditorSceneData::AnswerSceneClick(InteractableObjectBaseInit& init, TriggerForwarder& forwarder,
                                                          bool onRoot) const {
    const Handle<TriggerForwarder> part(&forwarder);
    // A surface's own receiver is asked first. If it gives no answer for this part, the touch goes
    // on to the wall and separator check below instead of ending here.
    if (const Handle<RoomEditorPaintReceiver> receiver = init.GetProperty<RoomEditorPaintReceiver>()) {
        if (auto answer = receiver->OnSceneClick(part)) {
            return answer;
        }
    }
    // A part of a wall or of a separator that takes no paint of its own still chooses it.
    if (!onRoot && (init.HasProperty<RoomEditorWall>() || init.HasProperty<RoomEditorFloorSeparatorVisual>())) {
        return RoomEditorPaintReceiver::OnSceneClickStatic(init, part);
    }
    // Reached by a touch on the root that no receiver answered, and by objects that are neither a
    // wall nor a separator: the editor has no answer for them.
    return None;
}

} // namespace dv::game
