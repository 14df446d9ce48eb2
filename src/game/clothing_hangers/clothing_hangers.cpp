/*
 * Keeps the hangers of a rack spaced along a rail, or one hanger at a fixed point, and draws the
 * clothes to them. PostLoadInit gathers the hangers, reads their offsets, subscribes to their
 * holders and drags, and settles everything once. Later, UpdatePositions runs for a while after
 * clothes were hung and in each frame in which a dragged hanger follows the finger. The offset
 * links the two halves: the finger writes it, and the spacing step corrects it before the objects
 * move.
 */
#include "game/clothing_hangers/clothing_hangers.h"

#include "core/geometry/segments.h"
#include "core/reactive/changes.h"
#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "game/dragging/draggable.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder.h"
#include "kit/scheduling/async.h"
#include "kit/transforms/placement.h"

namespace dv::game {
namespace {

/// Clothes on a hanger stay on it: only the hanger answers a finger.
constexpr auto HANGER_KEY = "hanger";
/// An empty hanger cannot be picked up.
constexpr auto EMPTY_KEY = "hack";
/// How long the hangers go on moving after clothes were hung.
constexpr int FRAMES_AFTER_HANGING = 100;
/// Clothes this near their place are there, even in a frame without time: a restart puts them back about this near.
constexpr float ARRIVED = 1e-3f;

// Copies the handles out of the list, so callers go through objects and not snap states; states
// that are no longer alive are left out.
std::vector<Handle<InteractableObjectBaseInit>> hangingOn(const SnappedList& snapped) {
    std::vector<Handle<InteractableObjectBaseInit>> objects;
    for (const SnappedState& state : snapped) {
        if (state.isAlive()) {
            objects.push_back(state.holderData.snapperObject);
        }
    }
    return objects;
}

// Blocks the object's interactions and, if it has a draggable, its dragging too. Blocking and
// releasing must use the same key.
void setBlocked(const SnappedList& objects, bool blocked) {
    for (const Handle<InteractableObjectBaseInit>& object : hangingOn(objects)) {
        object->SetInteractionsBlockState(HANGER_KEY, blocked);
        if (const Handle<IDraggable> draggable = object->GetProperty<IDraggable>()) {
            draggable->SetBlockedState(HANGER_KEY, blocked);
        }
    }
}

} // namespace

void ClothingHanger::describe(TypeBuilder<ClothingHanger>& type) {
    type.field("_snapperHolder", &ClothingHanger::_snapperHolder).notNull();
    type.field("_draggable", &ClothingHanger::_draggable).notNull();
}

SnapperHolder& ClothingHanger::snapperHolder() const {
    return *_snapperHolder->GetProperty();
}

Draggable& ClothingHanger::draggable() const {
    return *_draggable->GetProperty();
}

InteractableObjectBaseInit& ClothingHanger::init() const {
    return snapperHolder().owner();
}

Vector3 ClothingHanger::snapPoint() const {
    return snapperHolder().GetSnapParent().position();
}

void ClothingHangers::RackPoints::describe(TypeBuilder<RackPoints>& type) {
    type.field("_startPoint", &RackPoints::startPoint).notNull();
    type.field("_endPoint", &RackPoints::endPoint).notNull();
    type.field("_hangers", &RackPoints::hangers).notNull();
}

ValidationErrors ClothingHangers::RackPoints::Validate() const {
    // Empty points are left to the notNull rules above; here they only must not be dereferenced.
    if (startPoint && endPoint && glm::length(endPoint->position() - startPoint->position()) < 1e-4f) {
        return {{"The rail's start and end points must not coincide", ErrorCategory::Critical_BadSetup}};
    }
    return {};
}

void ClothingHangers::SingleRackPoint::describe(TypeBuilder<SingleRackPoint>& type) {
    type.field("_hanger", &SingleRackPoint::hanger).notNull();
}

void ClothingHangers::describe(TypeBuilder<ClothingHangers>& type) {
    type.field("_rackPoints", &ClothingHangers::_rackPoints);
    type.field("_hangerSize", &ClothingHangers::_hangerSize).nonNegative();
    type.field("_moveSpeed", &ClothingHangers::_moveSpeed).nonNegative();
    type.field("_unsnapDistance", &ClothingHangers::_unsnapDistance).nonNegative();
}

// For a rail from (0, 0) to (4, 0), a point at (3, 2) gives 3 and one at (6, 1) gives 4. Call it
// only with a rail, as the result of rail() is dereferenced.
float ClothingHangers::OffsetFromStart(Vector3 p) const {
    const RackPoints& points = *rail();
    const Vector3 start = points.startPoint->position();
    const Vector3 end = points.endPoint->position();
    // Too short to have a direction, so everything counts as being at the start.
    if (glm::length(end - start) < 1e-6f) {
        return 0;
    }
    return glm::length(ClosestPointToLineSegment(p, start, end).point - start);
}

void ClothingHangers::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    // Starting from an empty list keeps a repeated call from adding the same hangers twice.
    _hangers.clear();
    if (const RackPoints* points = rail()) {
        for (const Handle<ClothingHangerForwarder>& forwarder : points->hangers) {
            _hangers.push_back(forwarder->GetProperty());
        }
    } else {
        _hangers.push_back(_rackPoints.ifRight()->hanger->GetProperty());
    }

    if (const Handle<ObjectGroup> group = owner().GetProperty<ObjectGroup>()) {
        for (const Handle<ClothingHanger>& hanger : _hangers) {
            const Transform& own = hanger->init().transform();
            // Base objects of the group are compared by the address of their transform, so a
            // hanger that is already authored there is not added again.
            const bool isBase = std::ranges::any_of(
                group->baseObjects(), [&](const auto& base) { return base && &base->transform() == &own; });
            if (!isBase) {
                group->AddObject(hanger->init());
            }
        }
    }
    for (const Handle<ClothingHanger>& hanger : _hangers) {
        if (rail()) {
            // Taken from where the hanger stands now. Without it all would begin at offset 0, and
            // UpdatePositions would push them apart from there and lose their order.
            hanger->offset = OffsetFromStart(hanger->init().transform().position());
        }
        followHanger(hanger);
    }
    // One pass may leave hangers too close, as clamping to the rail undoes part of a push. With a
    // size of 0.5, offsets 0.1 and 0.3 become -0.05 and 0.45, then 0 and 0.45; the next pass gives
    // 0 and 0.475.
    for (int i = 0; i < 3; ++i) {
        UpdatePositions();
    }
    // What hung there when the location was saved hangs there again from the start, rather than sliding up to the
    // hanger's bar from where its holder put it back: it is then where loading left it, which keeps its depth in the
    // next save for as long as its floor is not shown.
    for (const Handle<ClothingHanger>& hanger : _hangers) {
        if (hanger) {
            // No distance exceeds an infinite step, so the clothes skip the slide and take their
            // exact place at once.
            moveHangingClothes(*hanger, std::numeric_limits<float>::infinity());
        }
    }
}

// Sets up three reactions for one hanger: blocking what hangs on it, moving the rack after a
// change, and following a drag. They are tracked by the rack's owner, and the handlers check their
// handles because a hanger or holder may be gone by then.
void ClothingHangers::followHanger(const Handle<ClothingHanger>& hanger) {
    const ITracker& tracker = owner().sceneObjectTracker();
    SnapperHolder& holder = hanger->snapperHolder();
    const Handle<SnapperHolder> holderHandle(holder);

    ChangesOpt<SnappedList>(holder.currentlySnapped())
        .Subscribe(tracker, [holderHandle](const std::pair<Option<SnappedList>, SnappedList>& change) {
            if (!holderHandle) {
                return;
            }
            // The old list is released before the new one is blocked. In the other order, clothes
            // that are in both lists would end up free to be dragged.
            if (change.first) {
                setBlocked(*change.first, false);
            }
            setBlocked(change.second, true);
        });

    holder.currentlySnapped().SubscribeWithSubTracker(
        tracker, [this, hanger](const SnappedList& snapped, const ITracker& whileSo) {
            if (!snapped.empty()) {
                const ITracker rack = owner().sceneObjectTracker();
                auto framesLeft = std::make_shared<int>(FRAMES_AFTER_HANGING);
                // The callback has to end its own subscription, which exists only once Subscribe
                // has returned; the shared pointer lets it reach the value that is assigned
                // afterwards.
                auto own = std::make_shared<Subscription>();
                *own = ASync::onUpdate().Subscribe(whileSo, [this, framesLeft, own, rack] {
                    UpdatePositions();
                    // Counts down from 100, so UpdatePositions runs 100 times unless the holder's
                    // content changes first, which ends whileSo.
                    if (--*framesLeft <= 0) {
                        // Taken off the rack's tracker before it ends, so that finished
                        // subscriptions do not pile up there with every garment hung.
                        rack.Untrack(*own);
                        own->Unsubscribe();
                    }
                });
                rack.Track(*own);
            }
            if (hanger) {
                snapped.empty() ? hanger->draggable().Disable(EMPTY_KEY) : hanger->draggable().Enable(EMPTY_KEY);
            }
        });

    hanger->draggable().draggedCondition().SubscribeWithSubTracker(
        tracker, [this, hanger](const DraggedCondition& dragged, const ITracker& whileDragged) {
            if (!hanger) {
                return;
            }
            if (!dragged.isDragged) {
                // After a drag the hanger goes back under the rack, if something else has become
                // its parent meanwhile.
                if (Transform& own = hanger->init().transform(); own.parent() != &owner().transform()) {
                    SetParentAdvanced(own, &owner().transform());
                }
                return;
            }
            onDragged(hanger, whileDragged);
        });
}

// Runs a drag from its start, with all its work tracked by whileDragged so that it ends with the
// drag. The finger first holds the hanger; handOn passes it to the first garment hanging there,
// and does nothing if there is none or it cannot be dragged.
void ClothingHangers::onDragged(const Handle<ClothingHanger>& hanger, const ITracker& whileDragged) {
    const auto handOn = [exchange = owner().initParameters().exchangePickedUpObject](ClothingHanger& from) {
        const auto hanging = hangingOn(from.snapperHolder().currentlySnapped().value());
        if (hanging.empty()) {
            return;
        }
        if (const Handle<IDraggable> clothes = hanging.front()->GetProperty<IDraggable>()) {
            exchange(from.draggable(), *clothes);
        }
    };
    // At a single point there is no rail to slide along, so a drag is meant for the clothes and is
    // passed on without waiting for a pull.
    if (!rail() && !hanger->snapperHolder().currentlySnapped().value().empty()) {
        whileDragged.Track(ASync::NextFrame([hanger, handOn] {
            // The finger may have been lifted, or the hanger removed, in the frame between.
            if (hanger && hanger->draggable().IsDragged()) {
                handOn(*hanger);
            }
        }));
    }
    // The grip starts at the bar, so the pull that takes clothes off is measured from there and
    // not from where the hanger was touched.
    SetWorldPosition2D(hanger->draggable().GetTransform(), Vector2(hanger->snapPoint()));
    whileDragged.Track(ASync::EveryFrame([this, hanger, handOn] {
        if (!hanger) {
            return false;
        }
        const bool goesOn = followFinger(hanger);
        if (!goesOn) {
            handOn(*hanger);
        }
        return goesOn;
    }));
}

// The grip's position stands for the finger. On a rail it sets the offset the hanger is to reach,
// and the hanger itself then moves in UpdatePositions.
bool ClothingHangers::followFinger(const Handle<ClothingHanger>& hanger) {
    Transform& grip = hanger->draggable().GetTransform();
    const Vector3 finger = grip.position();
    if (rail()) {
        hanger->offset = OffsetFromStart(finger);
    }
    const Vector3 snapPoint = hanger->snapPoint();
    // Compared with where the bar is now, not with its target: the hanger lags behind at its
    // limited speed, so a quick pull along the rail can take clothes off too. With 0.5 as the
    // limit, 0.6 away does and exactly 0.5 does not. An empty hanger never lets go here.
    if (!hanger->snapperHolder().currentlySnapped().value().empty() &&
        glm::length(Vector2(snapPoint) - Vector2(finger)) > _unsnapDistance) {
        // The grip returns to the bar before the caller hands the finger on.
        SetWorldPosition2D(grip, Vector2(snapPoint));
        return false;
    }
    UpdatePositions();
    return true;
}

Option<Bounds> ClothingHangers::railBounds() const {
    const RackPoints* points = rail();
    if (!points || !points->startPoint || !points->endPoint) {
        return None;
    }
    // Begins as a box without size at the start and grows to take in the end, so a level rail
    // gives a box without height.
    Bounds bounds = Bounds::fromSize(points->startPoint->position(), Vector3(0));
    bounds.enclose(points->endPoint->position());
    return bounds;
}

void ClothingHangers::UpdatePositions() {
    if (const RackPoints* points = rail()) {
        UpdateMultiplePositions(*points);
    } else {
        UpdateSinglePosition();
    }
}

// Works in a fixed order: drop dead hangers, sort by offset, push close ones apart, clamp to the
// rail, then move the objects by at most one step.
void ClothingHangers::UpdateMultiplePositions(const RackPoints& points) {
    const Vector3 startWp = points.startPoint->position();
    const Vector3 vec = points.endPoint->position() - startWp;
    const float lineLength = glm::length(vec);
    // Must come before the sort, which dereferences every handle.
    std::erase_if(_hangers, [](const Handle<ClothingHanger>& hanger) { return !hanger; });
    // Stable, so hangers with equal offsets keep their order in the list.
    std::ranges::stable_sort(_hangers, {}, [](const Handle<ClothingHanger>& hanger) { return hanger->offset; });

    const std::size_t count = _hangers.size();
    for (std::size_t i = 0; i + 1 < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            ClothingHanger& a = *_hangers[i];
            ClothingHanger& b = *_hangers[j];
            const float apart = std::abs(a.offset - b.offset);
            if (apart < _hangerSize) {
                // Each of the two gives way by half of what is lacking. With a size of 0.5,
                // offsets 1.0 and 1.2 lack 0.3 and become 0.85 and 1.35.
                const float e = (_hangerSize - apart) / 2;
                // Equal offsets part as well: two at 1.0 become 1.25 and 0.75.
                const float sign = a.offset < b.offset ? 1.f : -1.f;
                a.offset -= sign * e;
                b.offset += sign * e;
            }
        }
    }

    const float maxStep = _moveSpeed * clocks().deltaTime();
    for (const Handle<ClothingHanger>& hanger : _hangers) {
        // Clamped only after the pushes, which can carry a hanger past either end.
        hanger->offset = std::clamp(hanger->offset, 0.f, lineLength);
        // A rail without length has its hangers at its start, rather than nowhere.
        const Vector3 target = lineLength > 0 ? startWp + vec / lineLength * hanger->offset : startWp;
        // Along the rail in x and y; the depth is the sorting's.
        const MovableAbstraction& movable = hanger->init().getTransform();
        const Vector3 now = movable.position3D();
        if (Vector2(now) != Vector2(target)) {
            movable.SetPosition3D(Vector3(MoveTowards(Vector2(now), Vector2(target), maxStep), now.z));
        }
        // After the hanger's own move, because the clothes aim at the bar's position as it is now.
        moveHangingClothes(*hanger, maxStep);
    }
}

// The hanger stays where it is and only its clothes move. Removed hangers stay in the list here,
// so each handle is checked.
void ClothingHangers::UpdateSinglePosition() {
    const float maxStep = _moveSpeed * clocks().deltaTime();
    for (const Handle<ClothingHanger>& hanger : _hangers) {
        if (hanger) {
            hanger->offset = 0;
            moveHangingClothes(*hanger, maxStep);
        }
    }
}

void ClothingHangers::moveHangingClothes(ClothingHanger& hanger, float maxStep) const {
    const Vector3 snapPoint = hanger.snapPoint();
    for (const Handle<InteractableObjectBaseInit>& clothes :
         hangingOn(hanger.snapperHolder().currentlySnapped().value())) {
        const MovableAbstraction& movable = clothes->getTransform();
        const Vector3 now = movable.position3D();
        const Vector2 top(clothes->positionAtTop());
        if (glm::distance(top, Vector2(snapPoint)) > std::max(maxStep, ARRIVED)) {
            // The top is what has to meet the bar, so the pivot is shifted by the same step as the
            // top: from (0, 0) towards (0, 1) with a step of 0.25, both move by (0, 0.25).
            movable.SetPosition3D(now + Vector3(MoveTowards(top, Vector2(snapPoint), maxStep) - top, 0));
            continue;
        }
        // Arrived: at the one place that follows from the hanger's bar alone, and not from where the clothes came
        // from or from the last bits of the world's coordinates, so that they hang there exactly as they do after a
        // restart. The depth stays the sorting's.
        const SortingData& footprint = clothes->currentSortingData();
        // From the pivot to the collision centre, then up by half the height. An offset of (0,
        // 0.2) at scale 1 and a height of 1 give (0, 0.7).
        const Vector3 fromPivotToTop =
            Vector3(footprint.localCollisionCenterOffset2D(), 0) * movable.GetWorldScaleForXFlipping() +
            Vector3(0, footprint.collisionSize().y / 2, 0);
        const Transform& bar = hanger.snapperHolder().GetSnapParent();
        const Option<Handle<Transform>> transform = movable.AsUnsafeGetTransform();
        if (transform && (*transform)->parent() == &bar) {
            const Vector3 local = (*transform)->localPosition();
            // In the bar's own space the bar is the origin, so the pivot lies at the reversed
            // offset, whatever the rack's place in the world.
            const Vector2 place(bar.inverseTransformVector(-fromPivotToTop));
            // Written only when it differs, so clothes at rest are not set anew in each update.
            if (Vector2(local) != place) {
                (*transform)->setLocalPosition(Vector3(place, local.z));
            }
        } else {
            // Not a child of the bar, so the place is worked out in the world: a bar at (2, 3) and
            // an offset of (0, 0.7) put the pivot at (2, 2.3).
            movable.SetPosition3D(Vector3(Vector2(snapPoint) - Vector2(fromPivotToTop), now.z));
        }
    }
}

} // namespace dv::game
