// Putting down an object that was let go.

#include "engine/collision/collision_world.h"
#include "engine/collision/polygon_collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/camera/camera_controller.h"
#include "game/camera/move_camera.h"
#include "game/dragging/draggable_interface.h"
#include "game/dragging/hand_held_interface.h"
#include "game/floors/floor.h"
#include "game/floors/floor_manager.h"
#include "game/objects/game_settings.h"
#include "game/objects/layers.h"
#include "game/objects/log_failure.h"
#include "game/room_editor/room_editor_state.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/size_restriction.h"
#include "game/snapping/snapping.h"
#include "game/sorting/closest_ground.h"
#include "game/sorting/sorting_manager.h"

#include "core/async/task.h"
#include "game/sorting/surface_outline.h"
#include "game/surfaces/surface.h"
#include "kit/scheduling/async.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {
namespace {

/// Whether a holder or a character's hand has it.
bool isHeld(const InteractableObjectBaseInit& init) {
    const auto snapper = init.GetProperty<ICustomSnapper>();
    const auto handHeld = init.GetProperty<IHandHeld>();
    return (snapper && snapper->IsSnapped()) || (handHeld && handHeld->IsHandHeldSnapped());
}

Vector2 flipOf(const InteractableObjectBaseInit& init) {
    return Vector2(init.getTransform().GetWorldScaleForXFlipping());
}

/// `from` is where the object would stand, when its fall is not from where it stands.
Vector2 startOfFall(const InteractableObjectBaseInit& init, Option<Vector2> from = None) {
    const auto draggable = init.GetProperty<IDraggable>();
    const Vector2 scale = draggable ? draggable->currentScalingFactor() : Vector2(1, 1);
    return from.GetOrElse(init.position2D()) + init.startOffsetForFalling() * flipOf(init) * scale;
}

/// The nearest centre for that width between the two; the middle when it is too wide.
float fitBetween(float left, float right, float center, float width) {
    if (width > right - left) {
        return (left + right) / 2;
    }
    return std::min(std::max(center, left + width / 2), right - width / 2);
}

/// Somebody is held over a piece that people stand on, as the garden's stage, when her chest is over its front though
/// her feet hang below it, over the floor in front: that is where a child sees her, and she lands on the piece's top.
/// Her fall would start from her feet and meet only the floor. The middle of her chest is about this share of the way
/// up from her hips to the top of her box, at every age.
constexpr float CHEST_UP_THE_BODY = 0.15f;

bool isPerson(const InteractableObjectBaseInit& init) {
    return init.backing().surfaceCutoutsBehavior() == SurfaceCutoutsBehavior::ItemsLikeCharacter || init.isCharacter();
}

/// Where the fall of somebody held so starts instead: just on the top of the piece, above her feet. None where she is
/// not held over such a piece, or her feet are over it already.
Option<Vector2> startOnThePieceBefore(InteractableObjectBaseInit& person, Vector2 feet) {
    const Handle<ICustomSnapper> snapper = person.GetProperty<ICustomSnapper>();
    if (!isPerson(person) || !snapper) {
        return None;
    }
    const float hips = snapper->GetSittingTransform().position().y;
    const float top = person.currentSortingData().ToBounds(person.transform()).max().y;
    if (top <= feet.y || hips < feet.y) {
        return None;
    }
    const float chest = hips + CHEST_UP_THE_BODY * (top - hips);
    for (const RayHit& hit :
         collisionWorld().rayCast(feet, Vector2(0, 1), top - feet.y, Layers::maskOf(Layers::SURFACE))) {
        auto* forwarder = hit.collider->sceneObject().component<SurfaceForwarder>();
        const Handle<Surface> surface = forwarder ? forwarder->GetProperty() : Handle<Surface>();
        if (!surface || !surface->hasOwner() || !hit.collider->sceneObject().isActiveInHierarchy() ||
            surface->GetInit().shouldBlockInteractions() ||
            !surface->CanSnap(person, false, SizeRestrictionFitsNoCache::instance())) {
            continue;
        }
        const InteractableObjectBaseInit& owner = surface->GetInit();
        const Handle<IObjectGroup>& group = owner.objectGroupData();
        const Collider* piece = (group ? group->GetInit() : owner).sceneObject().component<Collider>();
        if (!piece) {
            continue;
        }
        const float front = piece->bounds().min().y;
        if (feet.y < front && chest >= front) {
            return Vector2(feet.x, hit.collider->bounds().max().y);
        }
    }
    return None;
}

constexpr float HIDDEN_FLOOR_RETRY_SECONDS = 0.1f;
/// A tap lifts a thing no further than this from where it lay, with the lift that a finger gives what it picks up.
constexpr float TAPPED_REACH = 1.5f;
constexpr std::string_view STACKING = "Stacking";
/// How far a thing let go over a stack must reach across it to come down on it.
constexpr float STACK_OVERLAP = 0.05f;
/// Feet nearer than this in height stand as far back as each other.
constexpr float SAME_DEPTH = 0.1f;
constexpr int MAX_STACK_HEIGHT = 100;

bool isAFloorShown(const FloorManagerInit& floors) {
    return floors.isAnyFloorShown();
}

bool isShown(const FloorInit& floor) {
    return floor.backing().sceneObject().isActiveInHierarchy();
}

/// Whether the floor reaches over that height, between its bottom and its top.
bool reachesOver(const FloorInit& floor, float y) {
    const FloorBorders& borders = floor.floorBorders();
    return borders.floorBottomPt && borders.floorTopPt && y > borders.floorBottomPt->position().y &&
           y < borders.floorTopPt->position().y;
}

/// The floor that is hidden while another is shown and that reaches over that height.
const FloorInit* hiddenFloorAt(const FloorManagerInit& floors, float y) {
    if (!isAFloorShown(floors)) {
        return nullptr;
    }
    for (const Owned<FloorInit>& floor : floors.floors()) {
        if (!isShown(*floor) && reachesOver(*floor, y)) {
            return floor.get();
        }
    }
    return nullptr;
}

const FloorInit* floorHolding(const FloorManagerInit& floors, const SceneObject& object) {
    return floors.floorHolding(object);
}

const FloorInit* floorHolding(const FloorManagerInit& floors, const InteractableObjectBaseInit& init) {
    return floors.floorHolding(init.sceneObject());
}

/// The floor that reaches over that point, shown or not.
const FloorInit* floorReachingOver(const FloorManagerInit& floors, Vector2 point) {
    const auto reaching = std::ranges::find_if(
        floors.floors(), [&](const Owned<FloorInit>& floor) { return reachesOver(*floor, point.y); });
    return reaching == floors.floors().end() ? nullptr : reaching->get();
}

/// A thing's box, at the size at which it is shown.
struct ShownBox {
    float left;
    float right;
    float bottom;
    float top;

    float middleY() const { return (bottom + top) / 2; }
    float overlapX(const ShownBox& other) const { return std::min(right, other.right) - std::max(left, other.left); }
};

ShownBox shownBoxOf(const InteractableObjectBaseInit& init) {
    const SortingData& footprint = init.currentSortingData();
    const Vector2 middle = footprint.WorldPosForCollisionCenter2D(init.transform());
    const Vector2 half = footprint.collisionSize2D() * glm::abs(XY(init.transform().lossyScale())) / 2.f;
    return {middle.x - half.x, middle.x + half.x, middle.y - half.y, middle.y + half.y};
}

/// A holder that things are stacked on, as a block is.
bool stacksThings(const ICustomSnapperHolder& holder) {
    const auto& types = holder.GetSnapperHolderDefaultSnapTypes_RuntimeCached();
    return std::ranges::any_of(types, [](const auto& entry) { return entry.first && entry.first->name() == STACKING; });
}

/// A thing that goes onto a stack, as a block does.
bool goesOnStacks(const ICustomSnapper& snapper) {
    const auto& types = snapper.GetDefaultSnapTypes_RuntimeCached();
    return std::ranges::any_of(types, [](const auto& entry) { return entry.first && entry.first->name() == STACKING; });
}

/// The lowest thing of the stack that the thing stands in, which stands on no stack itself: the thing itself when it
/// stands on none.
const InteractableObjectBaseInit& footOfStack(const InteractableObjectBaseInit& init) {
    const InteractableObjectBaseInit* foot = &init;
    for (int depth = 0; depth < MAX_STACK_HEIGHT; ++depth) {
        const auto snapper = foot->GetProperty<ICustomSnapper>();
        const Option<SnapperData> snap = snapper ? snapper->IsSnapped() : None;
        const Handle<InteractableObjectBaseInit> below = snap ? snap->holderObject() : nullptr;
        if (!below || !snap->snappedTo || !stacksThings(*snap->snappedTo)) {
            break;
        }
        foot = below.get();
    }
    return *foot;
}

/// Whether the thing lies still where a finger sees it, and nothing else has it.
bool isAtRest(const InteractableObjectBaseInit& init) {
    const auto draggable = init.GetProperty<IDraggable>();
    return init.sceneObject().isActiveInHierarchy() && !init.wasDestroyed() && !init.shouldBlockInteractions() &&
           !init.hasSpecialLocation() && !(draggable && (draggable->IsDragged() || draggable->isFalling()));
}

/// How far sideways, in the world, what a finger lets go in the room editor moves to come down between the borders of
/// the floor shown, between which the view rests in play; 0 where its box lies between them already. The editor's view
/// pans on past those borders by as much as its buttons and its catalogue cover of the screen's sides, so that what
/// lies under them at the floor's end comes out, and in the gaps between those buttons it shows a strip of the world
/// beyond the border, which the view in play never shows: a picture let go there, over the brick end of Home's attic,
/// lay on the floor half beyond the left edge of the view in play and behind the tent, where a finger found only a
/// sliver of it. `pivot` is where the object would stand.
float intoTheViewOfPlay(const InteractableObjectBaseInit& init, const FloorManagerInit& floors, Vector2 pivot) {
    const CommonArgs commonArgs = init.maybeCommonArgs();
    if (!commonArgs || !commonArgs->roomEditorIsOpen() || !isAFloorShown(floors) || !init.getTransform()) {
        return 0;
    }
    const FloorBorders& borders = floors.currentFloor().floorBorders();
    if (!borders.leftBorder || !borders.rightBorder) {
        return 0;
    }
    // Its box where it would stand, at the size that it has once it is no longer held, which a finger enlarges around
    // where it stands.
    const auto draggable = init.GetProperty<IDraggable>();
    const float scale = std::max(draggable ? draggable->currentScalingFactor().x : 1.f, 0.01f);
    const Bounds box = init.currentSortingData().ToBounds(init.transform());
    const float at = init.position2D().x;
    const float left = pivot.x + (box.min().x - at) / scale;
    const float right = pivot.x + (box.max().x - at) / scale;
    const float middle = (left + right) / 2;
    return fitBetween(borders.leftBorder->position().x, borders.rightBorder->position().x, middle, right - left) -
           middle;
}

/// The room left between a round button fixed to the screen's side and a small thing let go beside it, in the world.
constexpr float FIXED_BUTTON_GAP = 0.1f;

/// How far sideways, in the world, what a finger lets go moves to come to rest clear of the round buttons fixed to the
/// screen's sides where they hide the world for good, as the drawer's button at the bottom left with the view at the
/// floor's left end, where a finger on it finds the button: a sugar bowl let go in the room editor low over the front
/// of Home's floors at their left end came down on the storey's own ground there, whose fall does not mind the
/// buttons, wholly under the drawer's button but for a sliver at the screen's bottom. It moves towards the floor's
/// middle; 0 where no button covers it, and for what is no small thing, which shows beside the button, and for
/// somebody. `pivot` is where it would stand, and `middle` the floor's middle.
float outFromUnderTheFixedButtons(const InteractableObjectBaseInit& init, Vector2 pivot, float middle) {
    const CommonArgs commonArgs = init.maybeCommonArgs();
    if (!commonArgs || !init.getTransform() || init.isCharacter() ||
        init.backing().surfaceCutoutsBehavior() != SurfaceCutoutsBehavior::RegularItem) {
        return 0;
    }
    // Its box where it would stand, at the size that it has once it is no longer held.
    const auto draggable = init.GetProperty<IDraggable>();
    const Vector2 scale = glm::max(draggable ? draggable->currentScalingFactor() : Vector2(1, 1), Vector2(0.01f));
    const Bounds held = init.currentSortingData().ToBounds(init.transform());
    const Vector2 at = init.position2D();
    const Vector2 low = pivot + (XY(held.min()) - at) / scale;
    const Vector2 high = pivot + (XY(held.max()) - at) / scale;
    for (const MinMaxVector2& button : hiddenUnderTheFixedButtons(commonArgs)) {
        const Vector2 size = button.max - button.min;
        const bool covered =
            low.x < button.max.x && high.x > button.min.x && low.y < button.max.y && high.y > button.min.y;
        if (!covered || high.x - low.x > 2 * size.x || high.y - low.y > 2 * size.y) {
            continue;
        }
        return (button.min.x + button.max.x) / 2 < middle ? button.max.x + FIXED_BUTTON_GAP - low.x
                                                          : button.min.x - FIXED_BUTTON_GAP - high.x;
    }
    return 0;
}

/// The sorting manager of the object's location, once it has one.
SortingManager* sortingManagerOf(const InteractableObjectBaseInit& init) {
    const CommonArgs commonArgs = init.maybeCommonArgs();
    return commonArgs ? commonArgs->sortingManager.get() : nullptr;
}

} // namespace

void SortingManager::NoteFloorLeft(const InteractableObjectBaseInit& init, const InteractableObjectBaseInit& source) {
    if (SortingManager* sorting = sortingManagerOf(source); sorting && sorting->_args.floorManager) {
        sorting->rememberFloorLeft(init, floorHolding(*sorting->_args.floorManager, source));
    }
}

void SortingManager::NoteFloorLeft(const InteractableObjectBaseInit& init, const SceneObject& place) {
    if (SortingManager* sorting = sortingManagerOf(init); sorting && sorting->_args.floorManager) {
        sorting->rememberFloorLeft(init, floorHolding(*sorting->_args.floorManager, place));
    }
}

void SortingManager::NoteFloorLeft(const InteractableObjectBaseInit& init, Vector2 point) {
    if (SortingManager* sorting = sortingManagerOf(init); sorting && sorting->_args.floorManager) {
        sorting->rememberFloorLeft(init, floorReachingOver(*sorting->_args.floorManager, point));
    }
}

void SortingManager::rememberFloorLeft(const InteractableObjectBaseInit& init, const FloorInit* floor) {
    std::erase_if(_floorsLeft, [&](const auto& left) { return !left.first || left.first == &init; });
    if (floor) {
        _floorsLeft.emplace_back(Handle(init), Handle(floor));
    }
}

const FloorInit* SortingManager::floorOfFall(const InteractableObjectBaseInit& init, Vector2 start) {
    const FloorManagerInit& floors = *_args.floorManager;
    if (!isAFloorShown(floors)) {
        return nullptr; // it waits for a floor to show, and still belongs to the one it left
    }
    Handle<const FloorInit> left;
    if (const auto entry = std::ranges::find_if(_floorsLeft, [&](const auto& left) { return left.first == &init; });
        entry != _floorsLeft.end()) {
        left = entry->second;
        _floorsLeft.erase(entry);
    }
    const FloorInit* own = floorHolding(floors, init);
    if (!own) {
        own = left.get();
    }
    // What has been taken into the reach of another floor meanwhile, as a thing that is sent down to the floor shown
    // is, falls as what is there does.
    if (own && std::ranges::any_of(floors.floors(), [&](const Owned<FloorInit>& floor) {
            return floor.get() != own && reachesOver(*floor, start.y);
        })) {
        return nullptr;
    }
    return own;
}

SortingManager::ClearOfTheCatalogue SortingManager::outFromUnderTheCatalogue(InteractableObjectBaseInit& init,
                                                                             const EndInteractionData& data,
                                                                             Vector2 start) const {
    const Option<Rect> catalogue =
        _args.roomEditorDataOpt ? _args.roomEditorDataOpt->unfoldedCatalogueOnScreen() : Option<Rect>();
    if (!catalogue || !_args.cameraController || !init.getTransform()) {
        return {};
    }
    const Camera& camera = _args.cameraController->MainCamera();
    // Its box at the size that it has once it is no longer held, which a finger enlarges around where it stands.
    const auto draggable = init.GetProperty<IDraggable>();
    const Vector3 scale(glm::max(draggable ? draggable->currentScalingFactor() : Vector2(1, 1), Vector2(0.01f)), 1);
    const Bounds held = init.currentSortingData().ToBounds(init.transform());
    const Vector3 at = init.position3D();
    const Vector2 a = XY(camera.worldToScreen(at + (held.min() - at) / scale));
    const Vector2 b = XY(camera.worldToScreen(at + (held.max() - at) / scale));
    const Rect seen = Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
    // The catalogue stands at the screen's right side: what it would cover moves left, into the room. What reaches up
    // or down to its fold button, which sticks out of its edge halfway up, keeps clear of the button too, where a tap
    // on it would fold the catalogue away.
    const Option<Rect> fold = _args.roomEditorDataOpt->unfoldedFoldButtonOnScreen();
    const bool besideTheFold = fold && seen.yMin() < fold->yMax() && seen.yMax() > fold->yMin();
    if (catalogue->center().x < static_cast<float>(screen().width()) / 2 ||
        !(seen.overlaps(*catalogue) || (besideTheFold && seen.overlaps(*fold)))) {
        return {};
    }
    const float edge = besideTheFold ? std::min(catalogue->xMin(), fold->xMin()) : catalogue->xMin();
    const float pixels = edge - CATALOGUE_GAP_PIXELS - seen.xMax();
    if (pixels >= 0) {
        return {};
    }
    const float unitsPerPixel =
        std::abs(XY(camera.screenToWorld(Vector2(1, 0))).x - XY(camera.screenToWorld(Vector2(0, 0))).x);
    const float by = pixels * unitsPerPixel;
    // It moves only along what it would come down on, as the floor: what is put on a shelf or a table standing there
    // stays on it, where the view panned aside shows them both, and nothing is moved onto another thing farther in.
    const auto onWhat = [&](Vector2 from) -> const InteractableObjectHolder* {
        const Option<ColliderPositionPair> landing =
            TryGetFallPosition(init, {.pos = from,
                                      .ignoreCharacterSelection = data.ignoreCharacterSelection,
                                      .includeDeactivatedSurfaces = data.includeInactiveSurfaces,
                                      .isLetGo = true,
                                      .mindsTheMenu = true});
        const Handle<SurfaceForwarder> surface = landing ? landing->fallResult.AsSurfaceForwarder() : nullptr;
        return surface ? surface->Holder().get() : nullptr;
    };
    const InteractableObjectHolder* here = onWhat(start);
    return {.by = by, .onTheSameThing = here && here == onWhat(start + Vector2(by, 0))};
}

Option<ColliderPositionPair> SortingManager::drawerHiding(InteractableObjectBaseInit& init, Vector2 pivot) const {
    if (!init.getTransform()) {
        return None;
    }
    // Its box where it will stand, at the size that it has once it is no longer held.
    const auto draggable = init.GetProperty<IDraggable>();
    const Vector2 scale = draggable ? draggable->currentScalingFactor() : Vector2(1, 1);
    const Bounds box = init.currentSortingData().ToBounds(init.transform());
    const Vector2 at = init.position2D();
    const float top = pivot.y + (box.max().y - at.y) / std::max(scale.y, 0.01f);
    const float left = pivot.x + (box.min().x - at.x) / std::max(scale.x, 0.01f);
    const float right = pivot.x + (box.max().x - at.x) / std::max(scale.x, 0.01f);
    Option<ColliderPositionPair> found;
    for (const float x : {left, (left + right) / 2, right}) {
        const Vector2 corner(x, top);
        bool covered = false;
        for (const Handle<Collider>& collider :
             collisionWorld().overlapPoint(corner, Layers::maskOf(Layers::SURFACE))) {
            auto* area = collider && collider->sceneObject().isActiveInHierarchy()
                             ? collider->sceneObject().component<IDrawerDropArea>()
                             : nullptr;
            if (area && area->CanBePlacedIntoCharacterSelection(init)) {
                covered = true;
                if (!found) {
                    found = ColliderPositionPair{collider, PartialFallResult{Handle<IDrawerDropArea>(area), corner}};
                }
                break;
            }
        }
        if (!covered) {
            return None;
        }
    }
    return found;
}

Option<ColliderPositionPair> SortingManager::whereItLayAgain(const EndInteractionData& data) const {
    if (!data.tappedWhereItLay || !data.isUserAction) {
        return None;
    }
    const Handle<ISurface>& surface = data.tappedWhereItLay->surface;
    InteractableObjectBaseInit& init = *data.init;
    if (distance(init.position2D(), data.tappedWhereItLay->position) > TAPPED_REACH) {
        return None;
    }
    // What a finger lets go is kept on the floor in view: tapped as the view leaves for another floor, it comes along
    // there as anything let go then does.
    const FloorManagerInit& floors = *_args.floorManager;
    if (&floors.GetFloorByPosition(data.tappedWhereItLay->position.y) != &floors.currentFloor()) {
        return None;
    }
    // What it lay on may have gone meanwhile, or been switched off, or been taken away from under it: it is then let
    // go as anything else.
    auto* taking = surface ? dynamic_cast<Surface*>(surface.get()) : nullptr;
    if (!taking || !taking->hasOwner() || surface->GetInit().wasDestroyed() ||
        surface->GetInit().shouldBlockInteractions() ||
        !surface->cachedCollider().sceneObject().isActiveInHierarchy() ||
        !taking->CanSnap(init, data.includeInactiveSurfaces, SizeRestrictionFitsNoCache::instance())) {
        return None;
    }
    auto* forwarder = surface->cachedCollider().sceneObject().component<SurfaceForwarder>();
    if (!forwarder) {
        return None;
    }
    return ColliderPositionPair{
        Handle<Collider>(&surface->cachedCollider()),
        PartialFallResult{Handle<SurfaceForwarder>(forwarder), data.tappedWhereItLay->position, false}};
}

void SortingManager::Drop(const EndInteractionData& data) {
    InteractableObjectBaseInit& init = *data.init;
    if (init.doNotSort()) {
        return;
    }
    const Finally underWay([this, was = std::exchange(_landing, true)] { _landing = was; });
    if (Option<ColliderPositionPair> again = whereItLayAgain(data)) {
        land(data, *again, true);
        return;
    }
    Vector2 start = startOfFall(init, data.fallsFrom);
    Option<Vector2> fitFrom = data.fallsFrom;
    // What a finger lets go in the room editor where its catalogue stands once it opens again, as it does by itself
    // after a drag, comes down just clear of the catalogue's edge: behind it, only a chair's legs showed below it, and
    // the buttons that follow the chosen thing stood away from it, over the room. What would come down on something
    // else there, as a book let go on the kitchen's table, stays where it was let go, and the view glides aside by as
    // much, so that the catalogue does not hide it: the book lay under the catalogue, and its buttons stood over the
    // stove, beside nothing.
    if (data.fingerLetGo) {
        if (const ClearOfTheCatalogue clear = outFromUnderTheCatalogue(init, data, start); clear.onTheSameThing) {
            fitFrom = data.fallsFrom.GetOrElse(init.position2D()) + Vector2(clear.by, 0);
            start.x += clear.by;
        } else if (clear.by != 0 && init.maybeCommonArgs()) {
            MoveCameraToPosition(_args.cameraController->transform().position().x - clear.by, None,
                                 init.maybeCommonArgs(), false)
                .forget();
        }
    }
    if (data.isUserAction) {
        if (const Option<Vector2> onThePiece = startOnThePieceBefore(init, start)) {
            fitFrom = fitFrom.GetOrElse(init.position2D()) + (*onThePiece - start);
            start = *onThePiece;
        }
    }
    // What a finger lets go with its box beyond the border of the floor shown moves in by this much, unless it lands
    // between the borders all the same, as on the top of a bookcase at the floor's end, which fits it in along itself.
    const float intoTheView =
        data.isUserAction ? intoTheViewOfPlay(init, *_args.floorManager, fitFrom.GetOrElse(init.position2D())) : 0;
    const bool keepsItsPlace = _puttingInPlace == &init;
    // What falls by itself keeps to the floor that holds it, or that it was let go from, whichever floor the view is
    // on. One that is hidden, as the wards are when what lay on their trolley falls as the trolley is taken away while
    // the ground floor is shown, has its surfaces out of the world: they are looked through for its landing. One that
    // the view is leaving is drawn until the view has arrived, though it is no longer the current floor: the search
    // meets its surfaces, and not those of the current floor, which lies below it as the lift takes the view down and
    // would take what falls past its ground. What a finger lets go, and what comes from outside every floor, as from
    // the gift bar at the top of the view, lands on the floor shown.
    const FloorInit* own = floorOfFall(init, start);
    if (own && !isShown(*own) && !data.isUserAction) {
        if (Option<ColliderPositionPair> hidden = GetLandingOnFloor(*own, start, init, data.includeInactiveSurfaces)) {
            land(data, *hidden, false);
            return;
        }
    }
    const FloorInit* keptTo = own && isShown(*own) && !data.isUserAction ? own : nullptr;
    const auto seek = [&] {
        return TryGetFallPosition(init, {.pos = start,
                                         .ignoreCharacterSelection = data.ignoreCharacterSelection,
                                         .includeDeactivatedSurfaces = data.includeInactiveSurfaces,
                                         .includeDisabledSurfaceSceneObjects = !data.isUserAction,
                                         .preferredWorldYPosition = data.preferredWorldYPosition,
                                         .keepsItsPlace = keepsItsPlace,
                                         .fitFrom = fitFrom,
                                         .goesFartherAlong = true,
                                         .isLetGo = data.isUserAction,
                                         .floor = keptTo,
                                         .mindsTheMenu = data.isUserAction});
    };
    Option<ColliderPositionPair> landing = seek();
    // What belongs to no floor yet, as the luggage of a patient who arrives in the wards while the ground floor is
    // shown, and that meets nothing below it, lands on the hidden floor that reaches over where it falls from, rather
    // than on the nearest ground of the floor shown.
    if (!landing && !data.isUserAction && !own) {
        if (const FloorInit* reaching = hiddenFloorAt(*_args.floorManager, start.y)) {
            if (Option<ColliderPositionPair> hidden =
                    GetLandingOnFloor(*reaching, start, init, data.includeInactiveSurfaces)) {
                land(data, *hidden, false);
                return;
            }
        }
    }
    if (!landing && !isAFloorShown(*_args.floorManager)) {
        // Something that falls behind the editor, as a character it sends back does, has nothing to land on yet.
        dropWhenAFloorShows(data);
        return;
    }
    // A drop that does not move the thing, as that of a fixture without a fall of its own, only tells what it lies on:
    // the surface under it, though that keeps no room for it there, as the storey's ground before the toilet that a
    // cubicle's door stands in front of. The nearest ground elsewhere would list it on a surface that it is not on, as
    // the top of the basin beside that door, and the next load would put it onto that surface. Where nothing lies
    // under it, as under a bench whose foot stands below the front edge of the ground, it is listed on the surface of
    // its own floor that lies straight below it or nearest, where it stays: listed on nothing, it would be saved off
    // its floor. It is never listed on another floor, which it does not stand on, as the floor shown while its own is
    // hidden, when nothing of its own takes it.
    if (!landing && !data.setSortingPosition && !data.fallAction) {
        const FloorInit* standsOn = data.isUserAction ? keptTo : own;
        landing = TryGetFallPosition(init, {.pos = start,
                                            .ignoreCharacterSelection = data.ignoreCharacterSelection,
                                            .includeDeactivatedSurfaces = data.includeInactiveSurfaces,
                                            .includeDisabledSurfaceSceneObjects = !data.isUserAction,
                                            .preferredWorldYPosition = data.preferredWorldYPosition,
                                            .ignoresCutouts = true,
                                            .floor = standsOn});
        if (!landing) {
            const FloorInit& floor = standsOn ? *standsOn : _args.floorManager->GetFloorByPosition(start.y);
            landing = GetLandingOnFloor(floor, start, init, data.includeInactiveSurfaces);
        }
        if (!landing) {
            return;
        }
    }
    const auto closestGround = [&]() -> Option<ColliderPositionPair> {
        try {
            return GetClosestGround(data, start, keptTo);
        } catch (...) {
            Log::Error(format("Exception while trying to find closest ground for `{}`. See next exception.",
                              init.getTransform().DebugPath()),
                       data.init);
            Log::Exception(std::current_exception());
            return None;
        }
    };
    if (!landing && !(landing = closestGround())) {
        return;
    }
    // Only where it would come down with its box beyond the border too is it let go farther in, once, and its landing
    // sought again from there.
    if (intoTheView != 0 &&
        intoTheViewOfPlay(init, *_args.floorManager, landing->fallResult.resultTransformWorldPos) != 0) {
        fitFrom = fitFrom.GetOrElse(init.position2D()) + Vector2(intoTheView, 0);
        start.x += intoTheView;
        Option<ColliderPositionPair> within = seek();
        if (!within && !(within = closestGround())) {
            return;
        }
        landing = within;
    }
    // What a finger lets go where it would come to rest under a round button fixed to the screen's side is let go
    // beside the button instead, once, and its landing sought again from there.
    if (data.fingerLetGo && isAFloorShown(*_args.floorManager)) {
        const FloorBorders& borders = _args.floorManager->currentFloor().floorBorders();
        const float middle = borders.leftBorder && borders.rightBorder
                                 ? (borders.leftBorder->position().x + borders.rightBorder->position().x) / 2
                                 : init.position2D().x;
        if (const float by = outFromUnderTheFixedButtons(init, landing->fallResult.resultTransformWorldPos, middle);
            by != 0) {
            fitFrom = fitFrom.GetOrElse(init.position2D()) + Vector2(by, 0);
            start.x += by;
            Option<ColliderPositionPair> beside = seek();
            if (!beside) {
                beside = closestGround();
            }
            if (beside) {
                landing = beside;
            }
        }
    }

    // What lands on a surface is held to a floor too, but never off the surface, inside whatever it belongs to. A
    // surface above the floor's top, such as the top of furniture piled up high, is out of the floor: the search
    // starts again from the top. One that is only lower than the bottom of the floor nearest to it lies in the gap
    // below that floor, on something of the floor underneath, and what lands there stays on it.
    bool keepsItsHeight = false;
    if (landing->fallResult.AsSurfaceForwarder()) {
        const float height = landing->fallResult.resultTransformWorldPos.y;
        const float clamped = clampToFloor(data, height);
        if (clamped < height) {
            const Option<ColliderPositionPair> within =
                TryGetFallPosition(init, {.pos = Vector2(start.x, clamped),
                                          .ignoreCharacterSelection = data.ignoreCharacterSelection,
                                          .includeDeactivatedSurfaces = data.includeInactiveSurfaces,
                                          .includeDisabledSurfaceSceneObjects = !data.isUserAction,
                                          .keepsItsPlace = keepsItsPlace,
                                          .fitFrom = data.fallsFrom,
                                          .goesFartherAlong = true,
                                          .floor = keptTo,
                                          .mindsTheMenu = data.isUserAction});
            if (within && within->fallResult.resultTransformWorldPos.y <= clamped) {
                landing = within;
            } else {
                keepsItsHeight = true; // nothing within the floor is in reach below: it stays on the top it found
            }
        } else if (clamped > height) {
            keepsItsHeight = true;
        }
    }

    // What a finger lets go just above the open drawer, over a wall that nothing stands on, falls to the ground that
    // the drawer's strip lies over, where it would stay wholly out of sight until the drawer shuts: the drawer takes it
    // instead, as if it had been let go on the strip. What still shows above the strip there lands where it falls.
    if (data.fingerLetGo && !data.ignoreCharacterSelection && landing->fallResult.AsSurfaceForwarder()) {
        if (Option<ColliderPositionPair> drawer = drawerHiding(init, landing->fallResult.resultTransformWorldPos)) {
            landing = drawer;
        }
    }
    land(data, *landing, keepsItsHeight);
}

// A block let go over another block meets its top on the way down, as a child sees it, although the finger that
// carried it lies some way below it: the block below takes only what is let go over its upper half, and the fall's
// search meets only surfaces, and none of a block, so that the fall would end on what lies under the block, the floor
// behind it, at the place where it stands and where the last one let go there lies. The block takes it on its way
// down, before the floor would fit it in among what lies there: a floor that keeps small things in sight of each
// other would put it in front of the block, just because the block stands where it falls.
bool SortingManager::PutOnTheStackBelow(InteractableObjectBaseInit& init, bool ignoreCharacterSelection) {
    const auto snapper = init.GetProperty<ICustomSnapper>();
    const CommonArgs commonArgs = init.maybeCommonArgs();
    if (!snapper || !commonArgs || !_args.objectResolver || init.doNotSort()) {
        return false;
    }
    // A toy that answers a tap and was let go before it was lifted still stands where it was, and does not fall: its
    // place is not looked for, which in the lift on its way up, over the floor that it left, it would not find.
    if (init.IsSnappedToSurface() || init.hasSpecialLocation() || snapper->IsSnapped()) {
        return false;
    }
    const Finally underWay([this, was = std::exchange(_landing, true)] { _landing = was; });
    const Option<ColliderPositionPair> landing =
        TryGetFallPosition(init, {.pos = startOfFall(init),
                                  .ignoreCharacterSelection = ignoreCharacterSelection,
                                  .goesFartherAlong = true,
                                  .ignoresCutouts = true});
    if (!landing || !landing->fallResult.AsSurfaceForwarder()) {
        return false;
    }
    const ShownBox falling = shownBoxOf(init);
    const float landsAt = falling.bottom + landing->fallResult.resultTransformWorldPos.y - init.position2D().y;
    // Across its top and above the middle of the lowest thing of its stack, where its fall ends no nearer than that
    // stands: let go just over the top, over the stack, or falling past its top, to where the stack stands or behind
    // it, where the stack would hide it. A stack need not stand at the back of the floor, where what is let go high
    // over the floor comes down: a floor that fits things in among what stands there may have put it further to the
    // front.
    const auto isOver = [&](const ShownBox& top, const ShownBox& foot) {
        const bool isJustOver = falling.bottom <= top.top + (falling.top - falling.bottom);
        const bool fallsPastItsTop = landsAt <= std::max(top.top, foot.bottom + SAME_DEPTH);
        return falling.overlapX(top) >= STACK_OVERLAP && falling.bottom >= foot.middleY() &&
               landsAt >= foot.bottom - SAME_DEPTH && (isJustOver || fallsPastItsTop);
    };
    Handle<ICustomSnapperHolder> highest;
    float highestTop = std::numeric_limits<float>::lowest();
    // A stack may be crowned by a thing that takes nothing on it, as the roof block: what is let go over it does not
    // fall past it to the floor behind, where it would peek over the roof as though it were stacked, but comes down
    // beside the stack, fitted in among what stands there from where the stack stands.
    Option<Vector2> crownedStackStands;
    for (const auto& [other, holder] : _args.objectResolver->initToHolder()) {
        if (!other || other.get() == &init || IsParentOf(&other->transform(), &init.transform()) || !isAtRest(*other)) {
            continue;
        }
        const auto stack = other->GetProperty<ICustomSnapperHolder>();
        if (!stack || !stacksThings(*stack)) {
            continue;
        }
        const InteractableObjectBaseInit& lowest = footOfStack(*other);
        const ShownBox foot = shownBoxOf(lowest);
        for (const SnappedState& state : stack->currentlySnapped().value()) {
            const Handle<InteractableObjectBaseInit>& crown = state.holderData.snapperObject;
            const auto takes = crown ? crown->GetProperty<ICustomSnapperHolder>() : nullptr;
            const auto stacked = crown ? crown->GetProperty<ICustomSnapper>() : nullptr;
            if (!crown || crown.get() == &init || (takes && stacksThings(*takes)) || !stacked ||
                !goesOnStacks(*stacked) || !goesOnStacks(*snapper) || !isAtRest(*crown)) {
                continue;
            }
            const ShownBox top = shownBoxOf(*crown);
            if (top.top > highestTop && isOver(top, foot)) {
                highest = nullptr;
                highestTop = top.top;
                crownedStackStands = lowest.position2D();
            }
        }
        const ShownBox top = shownBoxOf(*other);
        if (!isOver(top, foot) || top.top <= highestTop ||
            !SnappingExts::CanSnapSomethingOnIt(*stack, *snapper, {.logErrors = false})) {
            continue;
        }
        highest = stack;
        highestTop = top.top;
        crownedStackStands = None;
    }
    if (crownedStackStands) {
        const auto draggable = init.GetProperty<IDraggable>();
        if (!draggable) {
            return false;
        }
        draggable->Fall({.ignoreCharacterSelection = ignoreCharacterSelection,
                         .isUserAction = true,
                         .fallsFrom = Vector2(init.position2D().x, crownedStackStands->y)});
        return true;
    }
    const SnappingExts::SnapAnswer answer =
        highest ? SnappingExts::TrySnappingSomethingOnIt(*highest, init, *commonArgs, {.isUserAction = true})
                : SnappingExts::SnapAnswer{};
    if (!answer || answer.shouldDrop) {
        return false;
    }
    if (!_args.disableSortingWhenDropped.value()) {
        askForASortAfterLanding(init);
    }
    if (_args.sortingEventHandler) {
        _args.sortingEventHandler->onStacked.Push(Handle(init));
    }
    return true;
}

bool SortingManager::PutInItsPlace(InteractableObjectBaseInit& init, const FallOptions& options) {
    _puttingInPlace = Handle(init);
    bool fell = false;
    logFailureOf([&] { fell = init.TryFalling(options); });
    _puttingInPlace = nullptr;
    return fell;
}

void SortingManager::land(const EndInteractionData& data, ColliderPositionPair& landing, bool keepsItsHeight) {
    Vector2& position = landing.fallResult.resultTransformWorldPos;
    if (!keepsItsHeight) {
        position.y = clampToFloor(data, position.y);
    }
    if (SnapAndSetPosition(data, landing) && data.fallAction) {
        data.fallAction(position);
    }
    if (!_args.disableSortingWhenDropped.value()) {
        askForASortAfterLanding(*data.init);
    }
}

void SortingManager::dropWhenAFloorShows(const EndInteractionData& data) {
    ASync::EveryXSeconds(HIDDEN_FLOOR_RETRY_SECONDS, [self = Handle(this), data] {
        // What has found a place in the meantime stays there: on a surface, on a holder, as a chair that seats a
        // character anew and lets her fall for a moment as she gets up, or taken in by the gravity chamber or the
        // drawer, which a landing on the ground would leave thinking they still hold it. What is going meanwhile, as
        // the luggage that a visitor's next visit takes away, shrinks away where it is: landed, it would go while the
        // ground still listed it.
        const Handle<ObjectResolver> resolver = data.init ? data.init->maybeObjectResolver() : nullptr;
        if (!self || !data.init || data.init->wasDestroyed() ||
            (resolver && resolver->IsAnnouncedForDestruction(*data.init)) || data.init->IsSnappedToSurface() ||
            data.init->hasSpecialLocation() || isHeld(*data.init)) {
            return false;
        }
        if (!isAFloorShown(*self->_args.floorManager)) {
            return true;
        }
        logFailureOf([&] { self->Drop(data); });
        return false;
    });
}

LoosePieces SortingManager::loosePiecesOf(const FloorInit& floor) const {
    LoosePieces loose;
    if (!_args.floorManager || !isAFloorShown(*_args.floorManager)) {
        return loose;
    }
    for (const auto& [piece, left] : _floorsLeft) {
        // Nothing holds it, and nobody carries it: it has not been taken anywhere else meanwhile.
        const auto draggable = piece ? piece->GetProperty<IDraggable>() : nullptr;
        if (left.get() == &floor && piece && !piece->wasDestroyed() && !piece->transform().parent() &&
            !piece->hasSpecialLocation() && !(draggable && (draggable->IsDragged() || draggable->isFalling()))) {
            loose.push_back(piece);
        }
    }
    return loose;
}

ColliderPositionPair SortingManager::GetClosestGround(const EndInteractionData& data, Vector2 start,
                                                      const FloorInit* keptTo) const {
    InteractableObjectBaseInit& init = *data.init;
    // What a finger lets go is kept on the current floor, also while the one that is being left is still nearer, and
    // what falls by itself on the floor that it keeps to.
    const FloorInit& current = _args.floorManager->currentFloor();
    const FloorInit* floor = data.isUserAction ? &current : keptTo;
    const ColliderPositionPair ground =
        GetClosestPosition(*_args.floorManager, start, init, data.includeInactiveSurfaces, floor,
                           loosePiecesOf(floor ? *floor : current))
            .landing;
    // That place may be hidden behind something, so the usual search starts again from just above it, and fits the
    // thing in among what the surface keeps clear from there too: fitted from where the thing is, as over a car that
    // the floor keeps clear under, it found no room again. The open drawer may lie across the view there, in front of
    // the floor: it takes only what is let go over it, so the search passes it by, which would otherwise end the search
    // at once and leave the thing in the hidden place, as behind a machine that a baby taken out of the drawer was let
    // go over.
    const SortingData& footprint = init.currentSortingData();
    const Vector2 above = ground.fallResult.resultTransformWorldPos +
                          footprint.localCollisionCenterOffset2D() * flipOf(init) +
                          Vector2(0, footprint.collisionSize2D().y / 2);
    return TryGetFallPosition(init, {.pos = above,
                                     .ignoreCharacterSelection = true,
                                     .includeDeactivatedSurfaces = data.includeInactiveSurfaces && !data.isUserAction,
                                     .includeDisabledSurfaceSceneObjects = !data.isUserAction,
                                     .fitFrom = ground.fallResult.resultTransformWorldPos,
                                     .goesFartherAlong = true,
                                     .floor = floor,
                                     .mindsTheMenu = data.isUserAction})
        .GetOrElse(ground);
}

float SortingManager::clampToFloor(const EndInteractionData& data, float y) const {
    const InteractableObjectBaseInit& init = *data.init;
    const FloorManagerInit& floors = *_args.floorManager;
    // What falls by itself keeps to the floor that it lands on, which need not be the one nearest to where it was: a
    // thing let go above the top of a floor lands on that floor's ground, and not in the air under the next one.
    const FloorBorders& borders =
        (data.isUserAction ? floors.currentFloor() : floors.GetFloorByPosition(y)).floorBorders();

    const bool maySink = init.backing().allowPlacingBelowScreenEdge() && data.isUserAction &&
                         (data.ignoreCharacterSelection || !init.initParameters().characterEditorIsVisibleRx.value());
    const float bottom =
        borders.floorBottomPt->position().y - (maySink ? init.currentSortingData().collisionSize2D().y / 2 : 0);
    return y < bottom ? bottom : std::min(y, borders.floorTopPt->position().y);
}

bool SortingManager::SnapAndSetPosition(const EndInteractionData& data, ColliderPositionPair& landing) {
    InteractableObjectBaseInit& init = *data.init;
    const Surface* top = nullptr;
    if (const Handle<SurfaceForwarder> forwarder = landing.fallResult.AsSurfaceForwarder()) {
        const auto owner = _args.objectResolver->TryGetObjectInit(forwarder->Holder()->interactableObject(), true);
        if (const auto surface = owner ? owner->GetPropertyOrLog<ISurface>() : nullptr) {
            surface->SnapSomethingToIt(init, false);
            top = dynamic_cast<const Surface*>(surface.get());
        }
    } else if (data.ignoreCharacterSelection) {
        Log::Error("How did we end up here if character selection is ignored?", data.init);
    } else {
        landing.fallResult.AsCharSelection()->onLand(init);
        return false;
    }

    if (data.setSortingPosition) {
        Vector2& position = landing.fallResult.resultTransformWorldPos;
        if (landing.fallResult.shouldCheckForIllegalPlacementInsideSurface) {
            position = fitIntoOutline(data, landing);
        }
        // However the place was found, it is on the top or the shelf that takes the thing, as a load would put it back
        // there: a place kept from before, as where a tapped thing lay, is not fitted again, and one beyond an end
        // would leave the thing in the air, counted on the top, until the next load moved it in.
        if (top && init.IsSnappedToSurface().get() == top) {
            position.x = top->KeptOnIt(init, position.x);
        }
        const Vector3 ground(position + init.localOffsetForSorting() * flipOf(init), 0);
        init.SetLocalSortingPosition(SortingPosition::InferParentFromWp(init.transform(), ground));
    }
    return true;
}

Vector2 SortingManager::fitIntoOutline(const EndInteractionData& data, const ColliderPositionPair& landing) const {
    Vector2 position = landing.fallResult.resultTransformWorldPos;
    const Handle<PolygonCollider> outline = landing.collider.as<PolygonCollider>();
    if (!outline) {
        return position;
    }
    const InteractableObjectBaseInit& init = *data.init;
    const SortingData& footprint = data.sortingData;
    const Vector2 start = position + footprint.localBottomAreaTopOffset2D() * flipOf(init);
    const OutlineCut cut = CalcLeftRight(*outline, start);
    if (!cut.edge) {
        Log::Error(format("Could not find solid position for the object {}, startPos={}, rp={}!",
                          init.objectLocation().AsString(*_args.objectResolver), dv::ToString(start),
                          dv::ToString(position)),
                   data.init);
        return position;
    }

    // An end at exactly 0 counts as unknown.
    if (cut.edge->left == 0 || cut.edge->right == 0) {
        return position;
    }

    const float margin = _args.gameSettings->globalSurfaceOffsetFromEdges();
    const float shift = init.startOffsetForFalling().x * flipOf(init).x;
    position.x = fitBetween(cut.edge->left + margin, cut.edge->right - margin, position.x + shift,
                            footprint.bottomArea2DSize().x) -
                 shift;
    if (std::abs(cut.topY - position.y) < OutlineCut::TOLERANCE) {
        position.y -= footprint.bottomAreaYSize() / 2;
    } else {
        position.y = std::max(position.y, cut.bottomY - footprint.localBottomAreaBottomOffset2D().y);
    }
    return position;
}

} // namespace dv::game
