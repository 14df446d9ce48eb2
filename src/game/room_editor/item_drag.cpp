/*
 * Turns a press on a catalogue button into a room object, either by a click or by a drag out of
 * the list. Setup wires the button: a press is remembered in PressState, a per-frame update asks
 * TestPress what it has become, and startDrag then builds a Drag that follows the finger until
 * handleResult ends it. A drag shows either a copy of the button, with the object spawned on
 * leaving the list, or a screenshot of an object spawned hidden at the start. The flag behind
 * allowDraggingRef is lowered for the length of a drag and raised again at its end. What a drag
 * sets up hangs on its own tracker, which the button's main tracker holds too, so the end of the
 * button also ends the drag.
 */
#include "game/room_editor/item_drag.h"

#include "core/math/random.h"
#include "core/values/unmatched_case.h"
#include "engine/assets/instantiate.h"
#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/input/input.h"
#include "engine/loop/clocks.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/dragging/draggable_interface.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/room_editor/category_ui_init.h"
#include "game/room_editor/room_editor_ui_init.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/snap_hooks.h"
#include "game/snapping/snapping.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/async.h"
#include "services/analytics/analytics.h"
#include "services/screenshots/screenshot_maker.h"

namespace dv::game::RoomEditorItemDrag {

// Decides what a waiting press has become, from the total travel since it began. Below or at the
// threshold nothing is decided. Past it, sideways travel of more than half the vertical starts a
// drag: 10 across and 15 up gives 20 > 15, a drag, while 5 across and 10 up gives 10 > 10, which
// is false, so the press is forgotten.
PressStep TestPress(Vector2 pressStart, Vector2 pointer, bool primaryHeld, bool allowDragging) {
    // This comes before the distance, so a lifted finger or a drag begun elsewhere on the same
    // flag drops the press even if it never moved.
    if (!primaryHeld || !allowDragging) {
        return PressStep::Forget;
    }
    const float dx = std::abs(pointer.x - pressStart.x);
    const float dy = std::abs(pointer.y - pressStart.y);
    if (dx + dy <= PRESS_TRAVEL_THRESHOLD) {
        return PressStep::KeepWaiting;
    }
    // A mostly vertical move belongs to the list, which scrolls.
    return 2 * dx > dy ? PressStep::StartDrag : PressStep::Forget;
}

// Compares the middle of the picture with the left edge of the list's view, in world x alone.
// Leaving by the top, bottom or right therefore doesn't count as leaving.
DraggingUpdateResult ViewportTest(bool primaryHeld, const std::array<Vector3, 4>& viewportCorners,
                                  const std::array<Vector3, 4>& imageCorners) {
    // Release wins over position: a finger lifted in the same frame as the picture crosses the
    // edge cancels the drag.
    if (!primaryHeld) {
        return DraggingUpdateResult::ReleasedMouseButton;
    }
    // Takes the smallest and largest x of the four corners, so the result doesn't depend on the
    // order of the corners.
    const auto xs = [](const std::array<Vector3, 4>& corners) {
        return std::ranges::minmax(corners | std::views::transform([](const Vector3& corner) { return corner.x; }));
    };
    const float viewportLeft = xs(viewportCorners).min;
    const auto [imageMin, imageMax] = xs(imageCorners);
    const float imageCentre = (imageMin + imageMax) / 2;
    // The edge itself counts as outside. With picture corners from x 2 to x 6 the centre is 4, so
    // a view whose left edge is at 4 has been left, and one at 3.9 has not.
    return imageCentre <= viewportLeft ? DraggingUpdateResult::MovedOutsideOfViewport
                                       : DraggingUpdateResult::StillDragging;
}

// The point lies near the top of the view, shifted sideways by a random whole number. With the
// camera at x 3 and a shift of 2, x is 5 minus CAM_OFFSET.
Vector3 ClickSpawnPosition(Vector2 cameraPosition, int a, float viewTopY) {
    return Vector3(cameraPosition.x + static_cast<float>(a) - CAM_OFFSET, viewTopY - CLICK_SPAWN_BELOW_TOP, 0);
}

// Walks down the hierarchy and switches objects by the prefix of their name. The search stops at a
// match, so anything nested under an outline keeps its own active flag.
void ToggleOutline(Transform& transform, bool value) {
    if (transform.sceneObject().name().starts_with("Outline_")) {
        transform.sceneObject().setActive(value);
        return;
    }
    for (int i = 0; i < transform.childCount(); ++i) {
        ToggleOutline(transform.child(i), value);
    }
}

// Returns true once for a press, in the frame it turns into a drag. The stored point is cleared on
// both final outcomes, so later frames return false until the next press is recorded.
bool PressState::Update(Vector2 pointer, bool primaryHeld) {
    if (!_pressedAt) {
        return false;
    }
    // The flag is read afresh each time, since it is shared and may have changed while the press
    // was waiting.
    switch (TestPress(*_pressedAt, pointer, primaryHeld, *allowDraggingRef)) {
    case PressStep::KeepWaiting:
        return false;
    case PressStep::StartDrag:
        _pressedAt = None;
        return true;
    case PressStep::Forget:
        _pressedAt = None;
        return false;
    }
    // Reached only if the enum holds a value outside the three cases, as each of them returns.
    throw UnmatchedCase(0);
}

// The tracker's action holds its own share of the flag, so it can still raise it after this
// PressState is gone. It must be given the drag's tracker, not the button's, or the list would
// stay blocked after the drag.
void PressState::BeginDrag(const ITracker& dragTracker) const {
    *allowDraggingRef = false;
    // However the drag ends, also by the end of the button's own set-up, the list may drag again.
    dragTracker.Track([allow = allowDraggingRef] { *allow = true; });
}

namespace {

// A missing category, sub-category or entry is logged as an empty string, so the event is sent
// with the same three keys in each case.
void sendSpawnEvent(const char* event, const Args& args) {
    const Option<SelectedCategory> category = args.category.value();
    const std::string categoryName =
        category && category->first ? category->first->categoryData()->analyticsName() : std::string();
    const std::string subCategoryName = category && category->second ? category->second->analyticsName() : "";
    services::Analytics::instance().LogEvent(event, {{"item", args.entry ? args.entry->analyticsName() : ""},
                                                     {"category", categoryName},
                                                     {"subCategory", subCategoryName}});
}

/// The object spawned for a screenshot drag, while it is still over the list.
struct StartedDragging {
    Handle<IDraggable> draggable;
    // The object's own fall settings, saved before the drag replaces them and put back when it
    // leaves the list.
    Handle<FallDownSettings> fallSettings;
};

/// What one set-up of a button shares between its press, its drags and its end.
struct SetupState {
    explicit SetupState(std::shared_ptr<bool> allowDraggingRef) : press(std::move(allowDraggingRef)) {}

    PressState press;
    // While this is set, the hidden object belongs to the button, and whoever ends the drag or the
    // button has to destroy it. Emptying it hands the object over to the room.
    Option<StartedDragging> startedDraggingActualInit;
    /// The finger that pressed the button last: its press and its drag follow that finger alone.
    int finger = 0;
};

using StatePtr = std::shared_ptr<SetupState>;

/// The drag of one press.
struct Drag {
    // Disposing of this undoes the drag: the list is enabled again, the picture destroyed, the
    // per-frame handler ended and the drag flag raised.
    DisposableOneUseTracker tracker{DisposableOneUseTracker::LateUse::Expected};
    // The world point under the finger when the drag began. A button-copy drag spawns here too,
    // although by then the finger has moved on.
    Vector3 spawnPos;
    Handle<ScrollView> scrollView;
    Handle<Canvas> canvas;
    Handle<SceneObject> image;
    // Tells handleResult whether the object is still to be spawned on leaving the list, or already
    // exists hidden in the SetupState.
    bool buttonCopy = false;
    int finger = 0;
};

using DragPtr = std::shared_ptr<Drag>;

void disableUntilEnd(const Handle<ScrollView>& scrollView, const ITracker& tracker) {
    if (!scrollView) {
        return;
    }
    // The earlier value is put back rather than plain true, so a list that was already disabled
    // stays so after the drag.
    const bool wasEnabled = scrollView->isEnabled();
    scrollView->setEnabled(false);
    tracker.Track([scrollView, wasEnabled] {
        if (scrollView) {
            scrollView->setEnabled(wasEnabled);
        }
    });
}

void destroyAtEnd(const Handle<SceneObject>& object, const ITracker& tracker) {
    tracker.Track([object] {
        if (object) {
            object->destroy();
        }
    });
}

std::array<Vector3, 4> viewportCornersOf(const Drag& drag) {
    return drag.scrollView ? drag.scrollView->viewport().worldCorners() : std::array<Vector3, 4>{};
}

/// The finger of a touch that has just come down, else of the first that is down: the one that pressed a button.
int fingerThatPressed() {
    const auto& touches = input().touches();
    auto found = std::ranges::find(touches, TouchPhase::Began, &Touch::phase);
    if (found == touches.end()) {
        found = std::ranges::find_if(touches, &Touch::isDown);
    }
    // With no finger down the answer is 0. placeOfFinger then finds nothing for it, and the next
    // update forgets the press.
    return found != touches.end() ? found->fingerId : 0;
}

/// Where the finger is while it is down. Another finger that is down meanwhile takes nothing over from it.
Option<Vector2> placeOfFinger(int finger) {
    // Callers use an empty result as the sign that the finger was lifted, so a touch that is
    // listed but no longer down must not count.
    for (const Touch& touch : input().touches()) {
        if (touch.fingerId == finger && touch.isDown()) {
            return touch.position;
        }
    }
    return None;
}

/// The list's drag follows the finger that began it and hands what it spawns to that finger alone, so that finger must
/// be free: one that drags a thing of the room, or has pressed one and not yet moved it, is given nothing more. Other
/// fingers, resting on the screen or carrying things of their own, do not stop it.
bool fingerIsFree(const Args& args, int finger) {
    const auto* parameters = args.commonArgs ? args.commonArgs->initParameters.get() : nullptr;
    // Without parameters or without the callback the finger counts as taken, and nothing is
    // spawned for it.
    return parameters && parameters->isFingerFree && parameters->isFingerFree(finger);
}

/// A drag whose picture could not be made goes by the finger: it leaves the list where the finger crosses the left edge
/// of its view. Without a view there is no list to stay in.
DraggingUpdateResult ViewportTestOfFinger(const Drag& drag) {
    const Option<Vector2> finger = placeOfFinger(drag.finger);
    if (!finger) {
        return DraggingUpdateResult::ReleasedMouseButton;
    }
    if (!drag.scrollView) {
        return DraggingUpdateResult::MovedOutsideOfViewport;
    }
    const UiRect& viewport = drag.scrollView->viewport();
    // The finger is brought into the view's own space so that it can be compared with the edge of
    // its rect. A point that can't be converted counts as outside.
    const Option<Vector2> local = viewport.screenToLocal(*finger, drag.canvas ? drag.canvas->eventCamera() : nullptr);
    return !local || local->x <= viewport.rect().xMin() ? DraggingUpdateResult::MovedOutsideOfViewport
                                                        : DraggingUpdateResult::StillDragging;
}

/// Places the copy of the button under the finger, and tests where it is.
DraggingUpdateResult followWithButtonCopy(const Drag& drag, const ButtonParts& parts) {
    const Option<Vector2> finger = placeOfFinger(drag.finger);
    // In the frame of release the finger has no place, so the general pointer position stands in
    // for it.
    const Vector2 pointer = finger.GetOrElse(input().pointerPosition());
    const bool held = finger.isSome();
    if (drag.image) {
        UiRect& rect = UiRect::of(*drag.image);
        Vector2 local = pointer;
        // On an overlay canvas the screen point is used as it is. On other canvases it has to be
        // converted into the parent's space through the canvas camera, with zero as the fallback.
        if (drag.canvas && !drag.canvas->isOverlay()) {
            const UiRect* parentRect = rect.parentRect();
            const Handle<Camera> camera = drag.canvas->camera();
            local = parentRect ? parentRect->screenToLocal(pointer, camera.get()).GetOrElse(Vector2(0)) : Vector2(0);
        }
        rect.setAnchoredPosition(local);
        return ViewportTest(held, viewportCornersOf(drag), rect.worldCorners());
    }
    return ViewportTestOfFinger(drag);
}

/// Places the picture of the hidden object where the object is on screen, at the object's scale.
DraggingUpdateResult followWithScreenshot(const Drag& drag, const CommonArgs& commonArgs, const IDraggable& draggable) {
    // The finger only tells whether the drag is still held. The position comes from the hidden
    // object, so the picture shows where the object itself is.
    const bool held = placeOfFinger(drag.finger).isSome();
    if (!drag.image) {
        return ViewportTestOfFinger(drag);
    }
    UiRect& rect = UiRect::of(*drag.image);
    const InteractableObjectBaseInit& init = draggable.GetInit();
    const Vector3 world = init.getTransform().position3D();
    const Vector2 screen(commonArgs->cameraController().MainCamera().worldToScreen(world));
    if (UiRect* parentRect = rect.parentRect()) {
        const Handle<Camera> camera = drag.canvas ? drag.canvas->camera() : Handle<Camera>();
        // The point is one of the parent's own space, which its anchored position counts from the anchors instead: at
        // another shape of screen the list is another width, and the picture would stand that far from its object.
        if (const auto local =
                parentRect->screenToLocal(screen, drag.canvas && !drag.canvas->isOverlay() ? camera.get() : nullptr)) {
            rect.transform().setLocalPosition(Vector3(*local, rect.transform().localPosition().z));
        }
    }
    // The object starts at scale zero and grows, so copying its scale each frame makes the picture
    // grow with it.
    drag.image->transform().setLocalScale(init.getTransform().localScale());
    return ViewportTest(held, viewportCornersOf(drag), rect.worldCorners());
}

/// Makes the copy of the button that follows the finger.
Handle<SceneObject> makeButtonCopy(const ButtonParts& parts, const Drag& drag) {
    SceneObject& original = parts.item->sceneObject();
    SceneObject& copy = engine::instantiate(original, {.parent = original.parent()});
    // The copy lies under the finger, so its graphics, inactive ones included, must not take
    // touches meant for what is below.
    for (Graphic* graphic : copy.componentsInChildren<Graphic>(Inactive::Include)) {
        graphic->setTouchTarget(false);
    }
    // The copy's own parts are found by the names of the original's.
    const auto same = [&](const Handle<SceneObject>& part) -> SceneObject* {
        // Cuts the original's path and one separator off the part's path: for "List/Button" and
        // "List/Button/Icon" it looks for "Icon" in the copy. The part must therefore lie below
        // the original.
        return part ? copy.find(part->path().substr(original.path().size() + 1)) : nullptr;
    };
    for (const Handle<SceneObject>& part : {parts.hideInProductionGo, parts.paintableIconGo}) {
        // A part that is the button itself has no path below it, and cutting past the end of its
        // path would throw.
        if (part && part.get() != &original) {
            if (SceneObject* found = same(part)) {
                found->setActive(false);
            }
        }
    }
    if (auto* button = copy.componentInChildren<kit::UIButton>(Inactive::Include)) {
        button->setEnabled(false);
    }
    copy.transform().setLocalScale(Vector3(1));
    Canvas* canvas = copy.component<Canvas>();
    // A canvas on the copy itself lets its sorting order be set apart from the rest of the list.
    // One that came along with the button is reused.
    if (!canvas) {
        canvas = &copy.addComponent<Canvas>();
    }
    canvas->setSortingOrder(1);
    return Handle(&copy);
}

} // namespace

// Spawns near the top of the view without a finger, then lets the object fall, leaves it there, or
// looks for something to snap it to. The result is that of the spawn alone: it still holds the
// draggable when no place was found and the object was destroyed. onSpawned is pushed only for an
// object that stays.
Either<std::string, Handle<IDraggable>> SpawnByClick(const Args& args) {
    const PostLoadInitCommonArgs& commonArgs = *args.commonArgs;
    CameraControllerInit& camera = commonArgs.cameraController();
    const Vector2 c(camera.positionRx.value());
    const int a = rng().range(-2, 2);
    const int b = rng().range(-2, 2);
    const Vector2 top = camera.ViewportTopRightWorldSpacePosition();
    const Vector3 at = ClickSpawnPosition(c, a, top.y);
    const Either<std::string, Handle<IDraggable>> spawned = args.spawnInitFunc(at, None);
    const Handle<IDraggable>* maybeDraggable = spawned.ifRight();
    // A failed spawn with an empty message is passed on without a log entry.
    if (!maybeDraggable || !*maybeDraggable) {
        if (const std::string* error = spawned.ifLeft(); error && !error->empty()) {
            Log::Error(*error);
        }
        return spawned;
    }
    sendSpawnEvent("RE_spawnClick", args);
    IDraggable& draggable = **maybeDraggable;
    InteractableObjectBaseInit& init = draggable.GetInit();
    const Handle<InteractableObjectBaseInit> object(&init);
    // A falling object needs no search for a place: it is only given a preferred height around the
    // camera's.
    if (draggable.shouldFallDown()) {
        draggable.Fall(FallOptions{.immediately = false,
                                   .preferredWorldYPosition = c.y + static_cast<float>(b),
                                   .includeInactiveSurfaces = false,
                                   .ignoreCharacterSelection = true,
                                   .isUserAction = false});
        args.onSpawned.Push(object);
        return spawned;
    }
    const Handle<ICustomSnapper> snapper = init.GetProperty<ICustomSnapper>();
    if (!snapper) {
        args.onSpawned.Push(object);
        return spawned;
    }
    const SnappingExts::SnapOptions options{
        .isUserAction = true, .isImmediate = false, .debugLog = false, .force = false, .logErrors = false};
    // The search widens with each attempt. Attempt 0 tests the exact point, and attempt 3 a random
    // point within three times SNAP_SEARCH_STEP of it.
    for (int i = 0; i < SNAP_ATTEMPTS; ++i) {
        // Ray casts read the collision world, so moved transforms have to be brought into it
        // before each search.
        collisionWorld().syncTransforms();
        const Vector2 p = Vector2(at.x, c.y + static_cast<float>(b)) +
                          rng().insideUnitCircle() * static_cast<float>(i) * SNAP_SEARCH_STEP;
        // The direction is zero, so this asks what lies at the point rather than along a line.
        for (const RayHit& hit : collisionWorld().rayCast(p, Vector2(0), SNAP_RAY_LENGTH, SNAP_RAY_LAYER_MASK)) {
            const TriggerForwarder* forwarder =
                hit.collider ? hit.collider->sceneObject().component<TriggerForwarder>() : nullptr;
            const Handle<InteractableObjectBaseInit> parent =
                forwarder ? forwarder->parentObject() : Handle<InteractableObjectBaseInit>();
            const Handle<ICustomSnapperHolder> holder =
                parent ? parent->GetProperty<ICustomSnapperHolder>() : Handle<ICustomSnapperHolder>();
            // A hit without a trigger forwarder, a parent object or a snapper holder is passed
            // over. The first holder that accepts the object ends the search.
            if (holder && SnappingExts::TrySnappingSomethingOnIt(*holder, *snapper, commonArgs, options)) {
                args.onSpawned.Push(object);
                return spawned;
            }
        }
    }
    // Nowhere to hang it: it goes rather than float in the air.
    Spawning::Destroy(init, *commonArgs.resolver, Spawning::DeletePurpose::ForceDestroy, FAILED_CLICK_SHRINK_DURATION);
    return spawned;
}

namespace {

// Ends the drag on either final result. In both cases the tracker is taken off the main tracker
// and disposed of before the object is dealt with, so the picture is gone and the list enabled by
// then.
void handleResult(DraggingUpdateResult result, const DragPtr& drag, const StatePtr& state, const Args& args) {
    switch (result) {
    case DraggingUpdateResult::StillDragging:
        return;
    case DraggingUpdateResult::MovedOutsideOfViewport: {
        args.mainTracker.Untrack(drag->tracker);
        drag->tracker.Dispose();
        // Listeners hear of the exit before the object is spawned or shown.
        args.onMovedOutsideOfViewport.Push(Unit());
        *args.allowDraggingRef = true;
        const PostLoadInitCommonArgs& commonArgs = *args.commonArgs;
        if (drag->buttonCopy) {
            // Asked at the end of the drag because the finger may have taken hold of something
            // else since it began. The drag then ends without spawning.
            if (!fingerIsFree(args, drag->finger)) {
                return;
            }
            const auto spawned = args.spawnInitFunc(drag->spawnPos, Some(drag->finger));
            if (const Handle<IDraggable>* draggable = spawned.ifRight(); draggable && *draggable) {
                commonArgs.sortingEventHandler->onPickUp.Push({Handle(&(*draggable)->GetInit()), *draggable});
            } else if (const std::string* error = spawned.ifLeft(); error && !error->empty()) {
                Log::Error(*error);
            }
            return;
        }
        if (!state->startedDraggingActualInit || !state->startedDraggingActualInit->draggable) {
            Log::Error("dropped2 furniture, but no draggable was created?");
            state->startedDraggingActualInit = None;
            return;
        }
        // Taking the object out of the shared state passes it to the room. Left in, it would be
        // destroyed when the button ends.
        const StartedDragging started = *std::exchange(state->startedDraggingActualInit, None);
        IDraggable& draggable = *started.draggable;
        InteractableObjectBaseInit& init = draggable.GetInit();
        // Undoes what startScreenshotDrag changed: the fall settings here and the interaction
        // block below, which must be lifted with the same key.
        draggable.setFallSettings(started.fallSettings);
        init.SetInteractionsBlockState(DRAGGED_OUT_BLOCK_KEY, false);
        // The pick-up is announced a frame later, when the object has been made active again. The
        // wait hangs on the object's own tracker, and the handles are tested again because things
        // may have gone in the meantime.
        init.sceneObjectTracker().Track(kit::ASync::NextFrame(
            [object = Handle(&init), draggable = started.draggable, handler = commonArgs.sortingEventHandler] {
                if (object && draggable && handler) {
                    handler->onPickUp.Push({object, draggable});
                }
            }));
        init.getTransform().sceneObject().setActive(true);
        ToggleOutline(init.transform(), true);
        return;
    }
    case DraggingUpdateResult::ReleasedMouseButton:
        args.mainTracker.Untrack(drag->tracker);
        drag->tracker.Dispose();
        *args.allowDraggingRef = true;
        // Letting go over the list cancels the drag: the hidden object is unsnapped from whatever
        // holds it and then destroyed at once. A button-copy drag has spawned nothing, so there is
        // nothing to remove.
        if (state->startedDraggingActualInit && state->startedDraggingActualInit->draggable) {
            InteractableObjectBaseInit& init = state->startedDraggingActualInit->draggable->GetInit();
            SnappingExts::UnsnapThisFromEverything(init, true, true);
            Spawning::Destroy(init, *args.commonArgs->resolver, Spawning::DeletePurpose::ForceDestroy, 0);
        }
        state->startedDraggingActualInit = None;
        return;
    }
    throw UnmatchedCase(result);
}

/// The screenshot drag: the object is spawned at once, hidden, and its picture follows it. False when the drag must be
/// given up.
bool startScreenshotDrag(const ButtonParts& parts, const Args& args, const StatePtr& state, const DragPtr& drag,
                         RxRef<DraggingUpdateResult>& resultRx) {
    // Nothing has been set up yet at this point, so giving up leaves only the drag flag for the
    // caller to raise.
    if (!fingerIsFree(args, drag->finger)) {
        return false;
    }
    const Either<std::string, Handle<IDraggable>> spawned = args.spawnInitFunc(drag->spawnPos, Some(drag->finger));
    const Handle<IDraggable>* maybeDraggable = spawned.ifRight();
    if (!maybeDraggable || !*maybeDraggable) {
        if (const std::string* error = spawned.ifLeft(); error && !error->empty()) {
            Log::Error(*error);
        }
        return false;
    }
    sendSpawnEvent("RE_spawnDrag", args);
    if (args.seen) {
        args.seen->SetAsSeen();
    }
    const Handle<IDraggable> draggable = *maybeDraggable;
    InteractableObjectBaseInit& init = draggable->GetInit();
    // The fall settings must be read before the next lines replace them, or the object would keep
    // the no-fall settings for good.
    state->startedDraggingActualInit = StartedDragging{draggable, draggable->fallSettings()};
    if (args.roomEditorSettings) {
        draggable->setFallSettings(args.roomEditorSettings->backing().noFallDownSettings());
    }
    init.SetInteractionsBlockState(DRAGGED_OUT_BLOCK_KEY, true);
    init.SortItself(0, init.getInitialZSoFarForSortingUnconventionally());

    // Tracked only once the object exists, so a failed spawn leaves nothing on the main tracker.
    args.mainTracker.Track(drag->tracker);
    state->press.BeginDrag(drag->tracker);
    // The outline is switched off before the picture is taken, which keeps it out of the picture.
    ToggleOutline(init.transform(), false);
    SceneObject& moving = init.getTransform().sceneObject();
    services::ScreenshotMaker::ScreenshotResult shot;
    if (args.screenshotMakerInit) {
        // Taken while the object is still active and at its full size; it is hidden and shrunk to
        // zero just after. A failure is logged and the drag goes on.
        const auto taken =
            args.screenshotMakerInit->TakeScreenShotByTeleportingItem(moving, drag->tracker, false, None);
        if (const auto* result = taken.ifRight()) {
            shot = *result;
        } else if (const auto* error = taken.ifLeft()) {
            Log::Error("Failed to take screenshot of room editor item: " + *error, &init);
        }
    }
    moving.setActive(false);
    moving.transform().setLocalScale(Vector3(0));

    // It grows to its size as it comes out.
    kit::ASync::OnUpdateTracked(
        [draggable, elapsed = 0.f]() mutable {
            if (!draggable) {
                return false;
            }
            elapsed += clocks().deltaTime();
            // Growth is linear and capped: after half of GROW_DURATION the scale is 0.5, and a
            // long last frame can't push it past 1.
            const float v = std::min(elapsed / GROW_DURATION, 1.f);
            draggable->setTargetScale(v, ScaleTweenPriority::RoomEditor);
            if (v >= 1) {
                // Gives up this drag's claim on the scale once full size is reached.
                draggable->setTargetScale(None, ScaleTweenPriority::RoomEditor);
                return false;
            }
            return true;
        },
        drag->tracker);
    // A drag may end before the growth does. Dropping the target scale and setting full size here
    // keeps the object from staying half grown.
    drag->tracker.Track([draggable] {
        if (draggable) {
            draggable->setTargetScale(None, ScaleTweenPriority::RoomEditor);
            draggable->GetInit().getTransform().SetLossyScale(Vector3(1));
        }
    });
    disableUntilEnd(drag->scrollView, drag->tracker);

    if (parts.imageTemplate) {
        // The picture is placed beside the button under the same parent. Without a template there
        // is no picture, and the drag is judged by the finger instead.
        SceneObject& image = engine::instantiate(*parts.imageTemplate, {.parent = parts.item->sceneObject().parent()});
        image.setActive(true);
        drag->image = Handle(&image);
        destroyAtEnd(drag->image, drag->tracker);
        if (RawImage* raw = image.componentInChildren<RawImage>(Inactive::Include)) {
            raw->setTexture(shot.renderTexture);
            const Camera& camera = args.commonArgs->cameraController().MainCamera();
            const float screenHeight = static_cast<float>(camera.pixelSize().y);
            // The orthographic size is half the height of the view, hence the doubling. A camera
            // 1080 pixels high with size 5 gives 1080 / 10 = 108 pixels per world unit.
            const float pixelsPerUnit = screenHeight / (2 * camera.orthographicSize());
            const float canvasScale = drag->canvas ? drag->canvas->scaleFactor() : 1;
            // Dividing by the canvas scale turns screen pixels into canvas units. At 108 pixels
            // per unit, a used scale of 0.25 and a canvas scale of 2, the side is 4 * 0.5 * 108 /
            // 2 = 108.
            const float side = (1 / shot.scaleUsed) * 0.5f * pixelsPerUnit / canvasScale;
            UiRect& rect = UiRect::of(raw->sceneObject());
            rect.setSize(AXIS_Y, side);
            rect.setSize(AXIS_X, side);
            // Shifts the picture sideways by the offset used for the shot, in the same canvas
            // units as its size.
            rect.transform().setLocalPosition(Vector3(shot.offsetUsed.x * pixelsPerUnit / canvasScale, 0, 0));
        }
    }
    kit::ASync::onUpdate().Subscribe(drag->tracker, [drag, draggable, resultRx, commonArgs = args.commonArgs] {
        if (draggable) {
            const DragPtr ownDrag = drag;
            RxRef<DraggingUpdateResult> rx = resultRx;
            rx.setValue(followWithScreenshot(*ownDrag, commonArgs, *draggable));
        }
    });
    return true;
}

// Builds the drag for the finger that pressed and picks one of the two kinds. Both report through
// resultRx, which the subscription at the end turns into calls of handleResult.
void startDrag(const ButtonParts& parts, const Args& args, const StatePtr& state) {
    Log::Debug("start dragging item button");
    *args.allowDraggingRef = false;
    const auto drag = std::make_shared<Drag>();
    drag->finger = state->finger;
    const Camera& camera = args.commonArgs->cameraController().MainCamera();
    const Vector3 onScreen = camera.screenToWorld(placeOfFinger(drag->finger).GetOrElse(input().pointerPosition()));
    // The depth is counted from the camera, so the object starts a fixed distance from it along z
    // wherever the camera stands.
    drag->spawnPos = Vector3(Vector2(onScreen), camera.transform().position().z + SPAWN_DISTANCE);
    SceneObject& buttonObject = parts.item->sceneObject();
    drag->scrollView = Handle(buttonObject.componentInParents<ScrollView>(Inactive::Include));
    drag->canvas = Handle(buttonObject.componentInParents<Canvas>(Inactive::Include));

    RxRef<DraggingUpdateResult> resultRx(DraggingUpdateResult::StillDragging);
    if (args.showPreviewAsScreenshotOfButtonWhenDragged) {
        drag->buttonCopy = true;
        args.mainTracker.Track(drag->tracker);
        state->press.BeginDrag(drag->tracker);
        (*args.showPreviewAsScreenshotOfButtonWhenDragged)();
        drag->image = makeButtonCopy(parts, *drag);
        disableUntilEnd(drag->scrollView, drag->tracker);
        destroyAtEnd(drag->image, drag->tracker);
        kit::ASync::onUpdate().Subscribe(drag->tracker, [drag, parts, resultRx] {
            // Its result may end the drag's tracker, which owns this handler: it works on copies.
            const DragPtr ownDrag = drag;
            RxRef<DraggingUpdateResult> rx = resultRx;
            rx.setValue(followWithButtonCopy(*ownDrag, parts));
        });
    } else if (!startScreenshotDrag(parts, args, state, drag, resultRx)) {
        *args.allowDraggingRef = true;
        // BeginDrag was never reached on this path, so no tracker will raise the flag, and it has
        // to be done by hand before leaving.
        return;
    }
    // Handling a result ends the drag's tracker, which owns this handler: it works on copies.
    resultRx.SubscribeWithoutEmit(drag->tracker, [drag, state, args](DraggingUpdateResult result) {
        const DragPtr ownDrag = drag;
        const StatePtr ownState = state;
        const Args ownArgs = args;
        handleResult(result, ownDrag, ownState, ownArgs);
    });
}

} // namespace

// Joins the parts of one button through a shared SetupState, which the handlers keep alive. They
// all hang on the main tracker, so ending it takes the button out of use.
void Setup(const ButtonParts& parts, const Args& args) {
    const auto state = std::make_shared<SetupState>(args.allowDraggingRef);
    const ITracker& tracker = args.mainTracker;
    if (args.spawnOnClick) {
        parts.button->onClick().Subscribe(tracker, [args] { SpawnByClick(args); });
    }
    // Covers a button that ends in the middle of a screenshot drag: the hidden object, not yet
    // handed to the room, is destroyed with it.
    tracker.Track([state, resolver = args.commonArgs->resolver] {
        const Option<StartedDragging> started = std::exchange(state->startedDraggingActualInit, None);
        if (started && started->draggable && resolver) {
            Spawning::Destroy(started->draggable->GetInit(), *resolver, Spawning::DeletePurpose::ForceDestroy, 0);
        }
    });
    parts.button->isPressed().SubscribeWithoutEmit(tracker, [state, button = parts.button](bool pressed) {
        if (pressed) {
            // The button's own record of its finger is preferred, and the touch list is the
            // fallback.
            state->finger = button ? button->pressingFinger().GetOrElse(fingerThatPressed()) : fingerThatPressed();
            state->press.Pressed(placeOfFinger(state->finger).GetOrElse(input().pointerPosition()));
        }
    });
    // There is no handler for release: a lifted finger shows as an empty place, and Update forgets
    // the press. The button's item is tested as well, since startDrag reads it.
    kit::ASync::onUpdate().Subscribe(tracker, [state, parts, args] {
        const Option<Vector2> finger = placeOfFinger(state->finger);
        if (state->press.Update(finger.GetOrElse(input().pointerPosition()), finger.isSome()) && parts.item) {
            startDrag(parts, args, state);
        }
    });
}

} // namespace dv::game::RoomEditorItemDrag
