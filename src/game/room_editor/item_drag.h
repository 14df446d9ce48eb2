#pragma once

// Clicking a catalogue button drops its object into the room; pressing it and moving sideways pulls the entry out of
// the list, and once its picture leaves the list's view over the room, the real object is under the finger.

#include "game/room_editor/item_ui.h"
#include "game/room_editor/selection_state.h"

namespace dv::services {
class ScreenshotMakerWithPooledRenderTextures;
}

namespace dv::game {

class RoomEditorSceneData;

namespace RoomEditorItemDrag {

using DraggingUpdateResult = RoomEditorItemUI::DraggingUpdateResult;

/// A press turns into a drag once the finger has travelled further than this, in screen pixels, both ways together.
constexpr float PRESS_TRAVEL_THRESHOLD = 20;
/// How far along the camera's ray through the finger a dragged object starts.
constexpr float SPAWN_DISTANCE = 2;
/// How far left of the view's middle a click drops its object.
constexpr float CAM_OFFSET = 2;
/// How far below the top of the view a click drops its object.
constexpr float CLICK_SPAWN_BELOW_TOP = 1.5f;
constexpr int SNAP_ATTEMPTS = 150;
constexpr float SNAP_SEARCH_STEP = 0.25f;
constexpr float SNAP_RAY_LENGTH = 1500;
/// Layers 0, 21 and 23.
constexpr std::uint32_t SNAP_RAY_LAYER_MASK = 0xA00001;
constexpr float GROW_DURATION = 0.1f;
constexpr float FAILED_CLICK_SHRINK_DURATION = 0.25f;
constexpr auto DRAGGED_OUT_BLOCK_KEY = "RoomEditorItemUI_DraggedOut";

/// What a press that is still held does this frame.
enum class PressStep {
    /// Not far enough yet: the press stays.
    KeepWaiting,
    /// Far enough and sideways: the drag starts, and the press is over.
    StartDrag,
    /// Released, too vertical (the list scrolls), or another drag is on: the press is over.
    Forget
};

PressStep TestPress(Vector2 pressStart, Vector2 pointer, bool primaryHeld, bool allowDragging);

/// Whether the picture of a dragged entry has left the list across the left edge of its view. Corners are in the world.
DraggingUpdateResult ViewportTest(bool primaryHeld, const std::array<Vector3, 4>& viewportCorners,
                                  const std::array<Vector3, 4>& imageCorners);

/// Where a click drops its object: `a` is an integer from -2 to 1, which moves it sideways.
Vector3 ClickSpawnPosition(Vector2 cameraPosition, int a, float viewTopY);

/// Shows or hides the outline copies among the transform and its descendants: the first named "Outline_..." on each
/// branch.
void ToggleOutline(Transform& transform, bool value);

/// What a press and a drag of one button follow. One for each set-up of a button, shared with its drags.
class PressState {
public:
    explicit PressState(std::shared_ptr<bool> allowDraggingRef) : allowDraggingRef(std::move(allowDraggingRef)) {}

    /// The button went down with the finger there.
    void Pressed(Vector2 pointer) { _pressedAt = pointer; }
    /// True when a drag should start now.
    bool Update(Vector2 pointer, bool primaryHeld);
    bool isPressed() const { return _pressedAt.isSome(); }

    /// A drag starts: no other button may start one until it ends, which the tracker's end says, however it ends.
    void BeginDrag(const ITracker& dragTracker) const;

    /// True while no entry of the list is being dragged out; shared by all its buttons.
    const std::shared_ptr<bool> allowDraggingRef;

private:
    Option<Vector2> _pressedAt;
};

/// The parts of the button that dragging uses.
struct ButtonParts {
    Handle<RoomEditorItemUI> item;
    Handle<kit::UIButton> button;
    Handle<SceneObject> hideInProductionGo;
    Handle<SceneObject> paintableIconGo;
    Handle<SceneObject> imageTemplate;
};

/// Everything that clicking and dragging one button out of the list needs.
struct Args {
    ITracker mainTracker;
    CommonArgs commonArgs;
    RoomEditorItemUI::SpawnInitFunc spawnInitFunc;
    /// When set, a copy of the button follows the finger, and this runs as it starts; else the object is spawned at
    /// once, hidden, and a picture of it follows.
    Option<std::function<void()>> showPreviewAsScreenshotOfButtonWhenDragged;
    bool spawnOnClick = false;
    RxVal<Option<SelectedCategory>> category;
    std::shared_ptr<bool> allowDraggingRef;
    Handle<RoomEditorSettingsInit> roomEditorSettings;
    std::shared_ptr<services::ScreenshotMakerWithPooledRenderTextures> screenshotMakerInit;
    /// Its analytics name goes with the events.
    ItemDataPtr entry;
    SeenItemsStorageEntryPtr seen;
    /// Raised when a drag left the list's view, and for every object that a click left in the room; a dragged one is
    /// picked up instead.
    Subject2<Unit> onMovedOutsideOfViewport;
    Subject2<Handle<InteractableObjectBaseInit>> onSpawned;
};

/// Wires the button's clicks and drags until the main tracker ends, which also ends a running drag and removes the
/// object spawned for it.
void Setup(const ButtonParts& parts, const Args& args);

/// Drops the entry's object into the room as a click does; it snaps onto a holder or falls. The object, or why not.
Either<std::string, Handle<IDraggable>> SpawnByClick(const Args& args);

} // namespace RoomEditorItemDrag

} // namespace dv::game
