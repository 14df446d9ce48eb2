// From a finger to whoever owns it.

#include "core/async/scope_hold.h"
#include "engine/collision/collider.h"
#include "engine/collision/drawn_shape.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ray_caster.h"
#include "game/camera/camera_controller.h"
#include "game/clickables/clickable_interface.h"
#include "game/dragging/draggable.h"
#include "game/dragging/draggable_interface.h"
#include "game/drawer/drawer_parts.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/layers.h"
#include "game/objects/touch_result.h"
#include "game/snapping/object_queries.h"
#include "game/sorting/sorting_manager.h"
#include "game/touch/interactions_manager.h"
#include "game/touch/touch_traits.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/transforms/placement.h"
#include "services/popups/popup_manager.h"

namespace dv::game {

namespace {

using Result = TryToTouchObjectResult;

constexpr float TOUCH_RAY_LENGTH = 1500;
constexpr std::size_t MAX_HITS = 100;

float depthOf(const RayHit& hit) {
    const float z = hit.collider->transform().position().z;
    return std::isnan(z) ? std::numeric_limits<float>::max() : z;
}

/// Some objects wait a moment before they are picked up, or are never really picked up at all.
bool keepsFinger(const InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs) {
    return init.HasProperty<IClickable>() || init.HasProperty<IKeepsFinger>() ||
           (init.isPartOfRoomEditor() && commonArgs.roomEditorIsOpen());
}

/// How far a tap lifts what it takes, with room to spare: what a finger held still has risen further.
constexpr float TAPPED_LIFT = 0.15f;

/// Whether the finger went up where it came down, as in a tap.
bool letGoWhereLifted(const DraggedObjectData& data, const TouchPositions& positions) {
    return data.downPosition &&
           distance(*data.downPosition, Vector2(positions.mousePosition)) <= InteractionsManagerInit::TAP_DISTANCE;
}

/// The open drawer hides the feet of whoever stands behind it, and a thing lands where its feet are: a finger that
/// went down and up again on a head above the drawer only touched her, and does not put her away. What is tapped on
/// the drawer, as what lies in it is, still goes in.
bool onlyTapped(const DraggedObjectData& data, const TouchPositions& positions) {
    if (!letGoWhereLifted(data, positions)) {
        return false;
    }
    const std::vector<Handle<Collider>> under =
        collisionWorld().overlapPoint(Vector2(positions.ray.origin), Layers::maskOf(Layers::SURFACE));
    return std::ranges::none_of(under, [](const Handle<Collider>& collider) {
        return collider->sceneObject().component<CharacterSelectionSurfaceCollider>() != nullptr;
    });
}

/// Somebody whom a finger only tapped where she stood, and took off the floor or whatever she stood on, was only
/// touched: she goes into no holder that she stood before. A child standing before the big bed has her face in front of
/// its blanket, and a tap on her face laid her down in it.
bool wasOnlyTouchedWhereSheStood(IDraggable& draggable, bool tapped) {
    const auto* own = dynamic_cast<const Draggable*>(&draggable);
    return tapped && draggable.GetInit().isCharacter() && own && own->wasTakenOffASurface();
}

/// Whether the picture under a box is seen at the point: drawn there, and not hidden by what is drawn in front of it.
/// The other pictures of its own thing hide nothing, since a finger on them finds the same thing: her face in front
/// of her own hair still shows her. Those of another, even one that she wears or holds, do.
bool isSeenAt(const engine::DrawnShape& shape, const engine::SceneObject& box, Vector2 point) {
    if (!shape.drawsAt(point)) {
        return false;
    }
    const engine::Renderer* drawer = shape.drawerAt(point);
    if (!drawer) {
        return true;
    }
    const auto* owner = box.componentInParents<InteractableObjectHolder>();
    return !engine::renderSystem().isHiddenAt(point, *drawer, [&](const engine::Renderer& other) {
        return owner && other.sceneObject().componentInParents<InteractableObjectHolder>() == owner;
    });
}

/// Once its location is being left, no finger acts on it any more.
bool isBeingLeft(const InteractionsManagerInit& manager) {
    const TaskScope* scope = manager.taskScope();
    return scope && ScopeHold::of(*scope).isHeld();
}

} // namespace

void InteractionsManagerInit::OnTouchDown(int fingerId, const TouchPositions& positions) {
    // A location that is being left is no longer played.
    if (isBeingLeft(*this)) {
        return;
    }
    _fingersWhereTheyCameDown.insert_or_assign(fingerId, Vector2(positions.mousePosition));
    const Result result = TryTouchObject(fingerId, positions, true);
    if (const auto* object = std::get_if<Result::InteractedWithObject>(&result.touchConsumedBy)) {
        // The pick-up may have destroyed the object, or have handed the finger on to another.
        if (object->draggable && !object->draggable->GetInit().wasDestroyed()) {
            AddDraggable(*object->draggable, fingerId,
                         {.shouldBlockClickable = object->shouldBlockClickable,
                          .downPosition = Vector2(positions.mousePosition)});
        }
    } else if (std::holds_alternative<Result::UITouch>(result.touchConsumedBy)) {
        Log::Debug(format("new UI touch = {}", fingerId));
    } else if (!_cameraTouch.value()) {
        _cameraTouch.setValue(fingerId);
        // The camera follows the finger from where the held finger will be reported, which is kept away from the
        // sides: from where it went down, a finger resting near a side seemed to have moved on the next frame, so
        // that the view jumped and a tap there missed what it had touched.
        moveCamera(_inputManager->HeldPositions(Vector2(positions.mousePosition)).ray.origin,
                   CameraTouch::Type::TouchDown);
    }
    if (result.waitForTouchUp) {
        Log::Debug("waitForTouchUp = " + result.waitForTouchUp->objectIdentifier.ToString());
        _actionToRunOnTouchUp.insert_or_assign(fingerId,
                                               PendingTap{*result.waitForTouchUp, Vector2(positions.mousePosition)});
    }
}

bool InteractionsManagerInit::pansAt(int fingerId, Vector2 screenPoint) {
    if (_cameraTouch.value()) {
        return false;
    }
    const Result result = TryTouchObject(fingerId, _inputManager->CreatePositions(screenPoint), false);
    return std::holds_alternative<Result::CameraGesture>(result.touchConsumedBy) && !result.waitForTouchUp;
}

Handle<IDraggable> InteractionsManagerInit::picksUpAt(int fingerId, Vector2 screenPoint) {
    const Result result = TryTouchObject(fingerId, _inputManager->CreatePositions(screenPoint), false);
    const auto* object = std::get_if<Result::InteractedWithObject>(&result.touchConsumedBy);
    return object ? object->draggable : nullptr;
}

std::vector<Handle<InteractableObjectBaseInit>> InteractionsManagerInit::takenAt(int fingerId, Vector2 screenPoint) {
    const Result result = TryTouchObject(fingerId, _inputManager->CreatePositions(screenPoint), false);
    std::vector<Handle<InteractableObjectBaseInit>> taken;
    if (const auto* object = std::get_if<Result::InteractedWithObject>(&result.touchConsumedBy);
        object && object->object) {
        taken.push_back(object->object);
    }
    if (result.waitForTouchUp && result.waitForTouchUp->objectIdentifier) {
        taken.push_back(result.waitForTouchUp->objectIdentifier);
    }
    return taken;
}

Result InteractionsManagerInit::TryTouchObject(int fingerId, const TouchPositions& positions, bool doSideEffects) {
    if (const auto operations = _args.initParameters->anyAsyncOpIsOngoing.value(); !operations.empty()) {
        Log::Info(format("TryTouchObject ignored, async operations in progress: {}", fmt::join(operations, ", ")));
        return {Result::UITouch()};
    }

    // Any piece of the interface ends the search, so only the foremost matters.
    const std::vector<UIRaycastHit> uiHits = RaycastUI(positions);
    const Option<float> interfaceZ = uiHits.empty() ? None : Some(std::ranges::min(uiHits, {}, &UIRaycastHit::z).z);

    const Ray& ray = positions.ray;
    std::vector<RayHit> hits = collisionWorld().rayCast(Vector2(ray.origin), Vector2(ray.direction), TOUCH_RAY_LENGTH,
                                                        Layers::TOUCH_RAYCAST_MASK);
    // A box laid over a picture, as over somebody's hair, is touched only where the picture is seen: a finger on a gap
    // in it, on the air beside it, or on something else drawn in front of it there, goes on to what lies behind, or
    // to the view.
    std::erase_if(hits, [&](const RayHit& hit) {
        const auto* shape = hit.collider ? hit.collider->sceneObject().component<engine::DrawnShape>() : nullptr;
        return shape && !isSeenAt(*shape, hit.collider->sceneObject(), Vector2(ray.origin));
    });
    hits.resize(std::min(hits.size(), MAX_HITS));
    std::ranges::stable_sort(hits, {}, depthOf);

    Option<WaitForTouchUp> tap;
    for (const RayHit& hit : hits) {
        if (!hit.collider) {
            continue;
        }
        if ((interfaceZ && *interfaceZ <= depthOf(hit)) ||
            hit.collider->sceneObject().component<IInterfaceCollider>()) {
            return {Result::UITouch()};
        }
        const Option<TouchResult> answer = askObject(*hit.collider, hits, fingerId, ray, doSideEffects);
        if (!answer) {
            continue;
        }
        if (const auto* consumed = answer->as<TouchResult::Consumed>()) {
            return {Result::InteractedWithObject{.object = consumed->init}, tap};
        }
        // What is drawn in front and lets a finger through to what lies behind, as the locked present does, keeps
        // the tap for itself: what lies behind may be carried out from there, but a tap does not also play it, nor
        // take the tap from the one in front that it is hidden by.
        if (const auto* drag = answer->as<TouchResult::Drag>()) {
            return {Result::InteractedWithObject{drag->draggable, drag->shouldBlockClickable || tap.isSome(),
                                                 answer->init()},
                    tap};
        }
        const auto* wait = answer->as<TouchResult::WaitForTouchUp>();
        if (wait && !tap) {
            tap = WaitForTouchUp{wait->init, wait->action};
        }
        if (!wait || !wait->allowClickingThroughWhenDragging) {
            return {Result::CameraGesture(), tap};
        }
    }
    return interfaceZ ? Result{Result::UITouch()} : Result{Result::CameraGesture(), tap};
}

Option<TouchResult> InteractionsManagerInit::askObject(Collider& collider, std::span<const RayHit> hits, int fingerId,
                                                       const Ray& ray, bool doSideEffects) {
    auto* forwarder = collider.sceneObject().component<TriggerForwarder>();
    if (!forwarder) {
        return None;
    }
    const Handle<InteractableObjectBaseInit> init = forwarder->parentObject();
    if (!init) {
        Log::Error("Forwarder " + forwarder->sceneObject().name() + " was not initialized.", forwarder);
        return None;
    }
    const auto ask = [&](bool withSideEffects) {
        return init->TryHandleClickInternal(
            {hits, *_commonArgs, ray, *forwarder, fingerId, *_inputManager, withSideEffects});
    };
    // What one finger holds must not be picked up again by a second.
    if (doSideEffects && _draggedObjects.count() > 0) {
        const Option<TouchResult> answer = ask(false);
        if (const auto* drag = answer ? answer->as<TouchResult::Drag>() : nullptr;
            drag && _draggedObjects.Contains(drag->draggable)) {
            return TouchResult(TouchResult::Consumed{init});
        }
    }
    return ask(doSideEffects);
}

std::vector<UIRaycastHit> InteractionsManagerInit::RaycastUI(const TouchPositions& positions) const {
    if (const auto popups = services::PopupManager::Instance(); popups && popups->maybeCurrentPopup()) {
        return {{UIRaycastTarget::Popup}};
    }
    if (_args.initParameters->characterEditorIsVisibleRx.value()) {
        return {{UIRaycastTarget::CharacterEditor}};
    }
    std::vector<UIRaycastHit> targets;
    std::vector<Handle<RayCaster>> casters = _args.graphicRaycasters;
    std::ranges::copy(_args.initParameters->graphicRaycastersForUI.value(), std::back_inserter(casters));
    for (const Handle<RayCaster>& caster : casters) {
        if (!caster) {
            continue;
        }
        for (const UiHit& hit : caster->cast(Vector2(positions.mousePosition))) {
            if (const Canvas* canvas = hit.graphic->canvas(); canvas && canvas->mode() == CanvasMode::World) {
                targets.push_back({UIRaycastTarget::WorldSpaceUI, hit.graphic->transform().position().z});
            } else {
                targets.push_back({UIRaycastTarget::OverlayUI});
            }
        }
    }
    return targets;
}

void InteractionsManagerInit::OnTouchHeld(int fingerId, const Ray& ray) {
    const auto entry = _draggedObjects.Get(fingerId);
    if (!entry) {
        if (_cameraTouch.value() == Some(fingerId)) {
            moveCamera(ray.origin, CameraTouch::Type::TouchHeld);
        }
        return;
    }
    const Handle<IDraggable> draggable = entry->key;
    if (!draggable) {
        _draggedObjects.Remove(fingerId);
        return;
    }
    InteractableObjectBaseInit& init = draggable->GetInit();
    if (const auto running = _interactedObjects->GetActiveInteraction(init);
        running && running->resolvedInteractions.onTriggerStay) {
        running->resolvedInteractions.onTriggerStay();
        if (!_draggedObjects.Contains(draggable)) {
            return;
        }
    }
    if (draggable->IsDragged() || keepsFinger(init, *_commonArgs)) {
        draggable->ApplyPosition(Vector2(ray.origin));
    } else {
        RemoveDraggedObject(*draggable);
    }
}

void InteractionsManagerInit::OnTouchUp(int fingerId, const TouchPositions& positions) {
    const bool stayedClose = _fingersWhereTheyCameDown.erase(fingerId) > 0;
    if (const auto entry = _draggedObjects.Get(fingerId)) {
        // Whatever the release throws, the finger is free again.
        const Finally freeFinger([&] { _draggedObjects.Remove(fingerId); });
        if (entry->key) {
            letGo(*entry->key, entry->value, positions, stayedClose && letGoWhereLifted(entry->value, positions));
        }
    }
    if (_cameraTouch.value() == Some(fingerId)) {
        moveCamera(positions.ray.origin, CameraTouch::Type::TouchUp);
        _cameraTouch.setValue(None);
    }
    if (const auto pending = _actionToRunOnTouchUp.extract(fingerId)) {
        RunAction(pending.mapped(), fingerId, positions);
    }
}

void InteractionsManagerInit::letGo(IDraggable& draggable, const DraggedObjectData& data,
                                    const TouchPositions& positions, bool tapped) {
    InteractableObjectBaseInit& init = draggable.GetInit();
    // Asked before the thing is let go, as letting it go puts the bin away.
    const bool leftSideWasFree = _inputManager && _inputManager->leftSideIsFree();
    // Asked before the thing is let go too, as letting it go forgets where it was taken from.
    const bool onlyTouched = wasOnlyTouchedWhereSheStood(draggable, tapped);
    // Contacts are looked at only now and then: one that began since, as with the place that a quick finger brought
    // the thing to, or the bed that a tap lifted somebody out of, is what it is let go into all the same.
    if (_commonArgs) {
        _interactedObjects->ReevaluateInteractionsOfFinger(_draggedObjects, *_commonArgs, draggable);
    }
    bool shouldDrop = true;
    if (init.isPartOfRoomEditor() || init.isCharacter()) {
        shouldDrop = init.EndInteractionIDraggableForRoomEditor(draggable, data.shouldBlockClickable);
    } else {
        draggable.EndInteraction(data.shouldBlockClickable);
    }

    // Nothing is put into what the player cannot see, behind a popup or a panel, nor into what stays behind on the
    // floor that the view is leaving: it lands on the floor that the view goes to.
    if (const auto uiHits = RaycastUI(positions); (uiHits.empty() || uiHits[0].target == UIRaycastTarget::OverlayUI) &&
                                                  !touchesAnotherFloor(init) && !onlyTouched) {
        // A zone that the thing was carried into, as a patient into the germ that lies on a bed, acts as it is entered
        // and takes nothing: a holder that the thing is let go over, the bed, still takes it.
        const Option<InteractionData> running = _interactedObjects->GetActiveInteraction(Handle(init));
        const bool onlyInAZone = running && running->resolvedInteractions.type == InteractionType::ZoneInteraction;
        // Only tapped where it lay on a surface, and lifted no further than a tap lifts it, it comes down there again:
        // a holder whose reach it lay in, as the top of the carrot that the grapes beside it on the picnic blanket
        // reach down to, does not take it, nor does the hand of somebody who stands beside it, as Granny's beside the
        // glasses on the floor. Held still for a while, it has risen to where the child lets it go.
        const Handle<Draggable> plain = init.GetProperty<Draggable>();
        const Option<float> away = plain ? plain->distanceFromWhereItLay() : None;
        const bool backWhereItLay = tapped && !init.isCharacter() && away && *away <= TAPPED_LIFT && running &&
                                    (running->resolvedInteractions.type == InteractionType::Snapping ||
                                     running->resolvedInteractions.type == InteractionType::HoldInHands);
        if (const Option<OnReleaseResult> result = backWhereItLay ? None : release(init)) {
            shouldDrop = *result == OnReleaseResult::ShouldDrop;
        }
        if (shouldDrop && onlyInAZone && _commonArgs && !init.wasDestroyed()) {
            if (const Option<OnReleaseResult> result =
                    _interactedObjects->ReleaseIntoTouchedHolder(_draggedObjects, *_commonArgs, draggable)) {
                shouldDrop = *result == OnReleaseResult::ShouldDrop;
            }
        }
    }
    if (const auto place = init.maybeSpecialLocationRx().value(); place && place->AsGravityChamberId()) {
        shouldDrop = false;
    }
    if (shouldDrop && !init.wasDestroyed()) {
        if (leftSideWasFree) {
            keepClearOfTheLeftSide(draggable, positions);
        }
        const bool ignoreDrawer = onlyTapped(data, positions);
        const Handle<SortingManager> sorting = _commonArgs ? _commonArgs->sortingManager : nullptr;
        if (!draggable.shouldFallDown() || !sorting || !sorting->PutOnTheStackBelow(init, ignoreDrawer)) {
            draggable.Fall({.ignoreCharacterSelection = ignoreDrawer,
                            .isUserAction = true,
                            .fingerLetGo = true,
                            .onlyTapped = tapped});
        }
    }
    if (const auto listener = init.GetProperty<ITouchListener>()) {
        listener->Touching(false);
    }
    RemoveDraggedObject(draggable);
}

void InteractionsManagerInit::keepClearOfTheLeftSide(IDraggable& draggable, const TouchPositions& positions) const {
    // The finger went there on its way to the room editor's bin and let go beside it: the thing lands as far in as play
    // lets a finger take it, since the drawer's button stands in that corner once the editor is closed, and what lay
    // under it at a floor's end, where the view goes no further, could never be reached in play. What still lies where
    // it was, as an appliance that a tap only switched on, was never carried there, and stays: moved along its counter,
    // it would stand over the counter's end, on nothing.
    if (IsSnappedToSomething(draggable.GetInit())) {
        return;
    }
    const Vector3 inPlay = _inputManager->HeldPositionsInPlay(Vector2(positions.mousePosition)).ray.origin;
    if (const float step = inPlay.x - positions.ray.origin.x; step > 0) {
        Transform& moved = draggable.GetTransform();
        SetX(moved, moved.position().x + step);
    }
}

void InteractionsManagerInit::RunAction(const PendingTap& pending, int fingerId, const TouchPositions& positions) {
    // A tap that ends after the location began to be left is not one.
    if (isBeingLeft(*this) || distance(pending.downPosition, Vector2(positions.mousePosition)) > TAP_DISTANCE) {
        return;
    }
    const Option<WaitForTouchUp> now = TryTouchObject(fingerId, positions, false).waitForTouchUp;
    if (now && now->objectIdentifier == pending.tap.objectIdentifier) {
        pending.tap.action();
    }
}

void InteractionsManagerInit::moveCamera(Vector3 position, CameraTouch::Type type) const {
    _args.initParameters->gameCamera->cameraTouchReceiver.Push({position, type});
}

} // namespace dv::game
