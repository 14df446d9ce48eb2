// Where a falling object would land.

#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "game/dragging/draggable_interface.h"
#include "game/dragging/hand_held_interface.h"
#include "game/floors/elevator.h"
#include "game/floors/floor_manager.h"
#include "game/objects/layers.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/object_group.h"
#include "game/sorting/closest_ground.h"
#include "game/sorting/sorting_manager.h"
#include "game/surfaces/surface.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {
namespace {

using Layers::maskOf;

constexpr float FALL_RAY_LENGTH = 100;
constexpr std::size_t MAX_HITS = 100;
constexpr int MAX_RESTARTS = 5;
/// Where less than this is left between a blocker and the next landing, no surface is looked for in between.
constexpr float RESTART_GAP = 1;
constexpr float BELOW_BLOCKER = 0.01f;
/// Of a blocker's own area.
constexpr float MIN_BLOCKING_OVERLAP = 0.01f;
constexpr std::uint32_t BLOCKER_LAYERS = maskOf(Layers::DEFAULT) | maskOf(Layers::NO_INTERACTION) |
                                         maskOf(Layers::INTERACTABLE_SNAPPED) | maskOf(Layers::ACTIVE_INTERACTIONS) |
                                         maskOf(Layers::RECEIVER_INTERACTIONS) | maskOf(Layers::ALWAYS_INTERACTIONS);
constexpr Vector2 DOWN{0, -1};
constexpr Vector2 UP{0, 1};
/// The farthest that any surface reaches below its top for what a finger lets go.
constexpr float MAX_REACH_BELOW_TOP = 1;
/// How far above a surface's top the search looks down from when it takes what is let go below its top.
constexpr float ABOVE_THE_TOP = 0.01f;

struct Attempt {
    Vector2 start;
    /// Zero asks what lies right behind the start.
    Vector2 direction;
    bool useStartPosForCutouts = false;
    int iterations = 0;
};

struct Candidate {
    ColliderPositionPair landing;
    Vector2 hitPoint;
    /// Where it meets the surface once fitted there, which may lie aside from the hit, in front of what it must not
    /// vanish behind.
    Vector2 fittedPoint;

    float y() const { return landing.fallResult.resultTransformWorldPos.y; }
};

/// Small things on a surface do not hide it, but furniture does.
bool isSmallThingOn(const InteractableObjectBaseInit& init, const Collider& surfaceCollider) {
    const SurfaceCutoutsBehavior behavior = init.backing().surfaceCutoutsBehavior();
    const Handle<ISurface> surface = init.IsSnappedToSurface();
    return behavior != SurfaceCutoutsBehavior::ItemsLikeBigFurniture &&
           behavior != SurfaceCutoutsBehavior::ItemsLikeSmallAppliences && surface &&
           &surface->cachedCollider() == &surfaceCollider;
}

/// Whether the forwarder is only the reach of one of the thing's holders, on a part of its own that shows nothing, as
/// the taller reach by which food catches other food let go over it.
bool isOnlyAReachOf(const TriggerForwarder& forwarder, const InteractableObjectBaseInit& init) {
    if (&forwarder.sceneObject() == &init.sceneObject()) {
        return false;
    }
    return std::ranges::any_of(init.HasProperties<ICustomSnapperHolder>(),
                               [&](const Handle<ICustomSnapperHolder>& holder) {
                                   return holder && holder->specificTriggerForwarder().get() == &forwarder;
                               });
}

/// A thing that lies nowhere yet, on no surface, on no holder, in no hand, in no special place and in nobody's fingers,
/// is on its way to a place of its own, as the slices that a loaf opens into are while the first of them is put down
/// and the rest wait to be stacked on it: it hides nothing of the place where another lands.
bool isOnItsWay(const InteractableObjectBaseInit& init) {
    const auto draggable = init.GetProperty<IDraggable>();
    if (!draggable || draggable->IsDragged() || draggable->isFalling()) {
        return false;
    }
    const auto snapper = init.GetProperty<ICustomSnapper>();
    const auto handHeld = init.GetProperty<IHandHeld>();
    return !init.IsSnappedToSurface() && !init.hasSpecialLocation() && !(snapper && snapper->IsSnapped()) &&
           !(handHeld && handHeld->IsHandHeldSnapped()) && !init.transform().parent();
}

/// Whether the point lies within the box of the thing as it is drawn.
bool isWithinTheBoxOf(const InteractableObjectBaseInit& init, Vector2 point) {
    const Bounds box = init.currentSortingData().ToBounds(init.transform());
    return point.x >= box.min().x && point.x <= box.max().x && point.y >= box.min().y && point.y <= box.max().y;
}

/// What the open drawer shows is not in the room, and hides nothing that stands behind the drawer.
bool isInDrawer(const InteractableObjectBaseInit& init) {
    const Option<ItemPositionRuntime>& place = init.maybeSpecialLocationRx().value();
    return place && place->specialLocationEnum() == SpecialLocationEnum::CharacterSelection;
}

bool overlapsEnough(const Bounds& blocker, const Bounds& surface) {
    const Vector2 size(blocker.max() - blocker.min());
    const Vector2 shared =
        glm::max(Vector2(glm::min(blocker.max(), surface.max()) - glm::max(blocker.min(), surface.min())), Vector2());
    return shared.x * shared.y >= MIN_BLOCKING_OVERLAP * size.x * size.y;
}

class Search {
public:
    Search(const SortingManager& sorting, const FloorManagerInit& floors, std::span<const LoosePiece> loose,
           InteractableObjectBaseInit& init, const FallSearch& options)
        : _sorting(sorting), _floors(floors), _loose(loose), _init(init), _options(options) {}

    /// The top of the lowest surface over the start of the fall that takes the object and that the object is seen
    /// let go on, if any: one that reaches down below its top as far as the object's middle, or a thin top, as a
    /// table's, that the object's middle is no lower than the underside of, and that is nowhere thicker than the
    /// object's upper half. A knife let go with its middle at the dining table's top starts its fall a little below
    /// that top, so that the fall passed it, and the knife came down on the floor in front of the table. A wagon's bed,
    /// which reaches down to the road, is no thin top, and the ground along a storey's front is of no furniture.
    Option<float> topReachingDown() const {
        const Vector2 flip = XY(_init.getTransform().GetScaleForXFlipping());
        const auto& sorting = _init.currentSortingData();
        const float middle =
            _options.pos.y + (sorting.localCollisionCenterOffset2D().y - _init.startOffsetForFalling().y) * flip.y;
        const float half = sorting.collisionSize2D().y / 2;
        for (const RayHit& hit :
             collisionWorld().rayCast(_options.pos, UP, MAX_REACH_BELOW_TOP, maskOf(Layers::SURFACE))) {
            const bool passes = isOwn(*hit.collider) || isOnAnotherFloor(*hit.collider);
            const Handle<Surface> surface = passes ? nullptr : takingSurface(hit);
            const Bounds box = hit.collider->bounds();
            const float top = box.max().y;
            if (!surface || top < _options.pos.y) {
                continue;
            }
            const bool reaches = surface->reachBelowTop() > 0 && top - middle <= surface->reachBelowTop();
            const bool crosses = hit.point.y > _options.pos.y && hit.point.y <= middle && top - box.min().y <= half &&
                                 isOfFurniture(*surface);
            if (reaches || crosses) {
                return top;
            }
        }
        return None;
    }

    /// Whether the surface is of a piece of furniture or an appliance, or of a part of one, and not of the house.
    static bool isOfFurniture(const Surface& surface) {
        const InteractableObjectBaseInit* whole = &surface.GetInit();
        if (const Handle<IObjectGroup>& group = whole->objectGroupData()) {
            whole = &group->GetInit();
        }
        const SurfaceCutoutsBehavior behavior = whole->backing().surfaceCutoutsBehavior();
        return behavior == SurfaceCutoutsBehavior::ItemsLikeBigFurniture ||
               behavior == SurfaceCutoutsBehavior::ItemsLikeSmallAppliences;
    }

    Option<ColliderPositionPair> TryRaycast(const Attempt& attempt) const {
        std::vector<RayHit> hits =
            collisionWorld().rayCast(attempt.start, attempt.direction, FALL_RAY_LENGTH, maskOf(Layers::SURFACE));
        // A thing that carries a surface, as the lift its cabin's floor, starts its fall within that surface. The
        // drawer lies across the bottom of the view, under every floor's area: where it will not take the thing, it is
        // as good as shut, and what falls from below the area, as the garment that a neighbour at the front of the lawn
        // drops below his feet, meets nothing and takes the nearest ground.
        std::erase_if(hits, [this](const RayHit& hit) {
            return isOwn(*hit.collider) || isOnAnotherFloor(*hit.collider) || refusesAsDrawer(*hit.collider);
        });
        if (hits.empty()) {
            return None;
        }
        hits.resize(std::min(hits.size(), MAX_HITS));
        const std::vector<Candidate> candidates = candidatesOf(hits, attempt);
        // Above the drawer, surfaces that will not have it are as good as none: the search goes on from the ground.
        if (candidates.empty() && attempt.direction == UP) {
            return None;
        }
        // A surface that takes it may have no room for it near where it falls, as the floor under a car that it keeps
        // clear, with what lies beside the car: it goes farther along, where there is room.
        if (candidates.empty() && _options.goesFartherAlong && attempt.direction == DOWN) {
            if (Option<ColliderPositionPair> farther = fartherAlong(hits, attempt)) {
                return farther;
            }
        }
        // Nothing here will have it, as when it is let go past the end of a floor's ground over a parked car that
        // takes nothing, or over the lift while it travels during a change of floor. Where a surface within reach takes
        // it, the caller looks for its place elsewhere, as the drop does on the nearest ground; only where none takes
        // it at all has the search failed.
        if (candidates.empty()) {
            if (anySurfaceWithinReachTakesIt()) {
                return None;
            }
            Log::Warning(
                format("Failed to find valid hit for position {} and direction {}. eligibleSurfaceHits count=0",
                       dv::ToString(attempt.start), dv::ToString(attempt.direction)),
                &_init.transform());
            return None;
        }

        // The open drawer covers the ground, so what is let go on it goes in, whatever lies behind.
        for (const Candidate& candidate : candidates) {
            if (candidate.landing.fallResult.AsCharSelection() && candidate.hitPoint == attempt.start) {
                return candidate.landing;
            }
        }

        const bool mayRestart = attempt.iterations < MAX_RESTARTS;
        Option<float> nextY;
        for (const Candidate& candidate : candidates) {
            if (const Option<float> belowBlockers = heightBelowBlockersOf(candidate)) {
                nextY = std::min(*belowBlockers, nextY.GetOrElse(*belowBlockers));
            } else if (nextY && mayRestart && *nextY - candidate.hitPoint.y > RESTART_GAP) {
                break;
            } else if (candidate.landing.fallResult.AsCharSelection() && attempt.iterations == 0) {
                // The drawer takes only what is let go over it, not what falls towards it from above.
                return TryRaycast({attempt.start, UP, attempt.useStartPosForCutouts, 1});
            } else if (isFittedBackBehindBlockers(candidate, attempt)) {
                // Started again below what hid the place, the search meets a surface that fits the thing in among what
                // lies on it from where it was let go, and so back where it is hidden again: a small thing, which is
                // to land in sight, is fitted in from below that instead. A floor that reaches back behind a kitchen
                // unit put a knife let go in front of the unit back behind it, where it was drawn over the unit's
                // drawers as if it hung there. People and furniture may stand behind others.
                return TryRaycast({attempt.start, attempt.direction, true, attempt.iterations});
            } else {
                return candidate.landing;
            }
        }
        return mayRestart ? TryRaycast({{attempt.start.x, *nextY},
                                        attempt.direction,
                                        attempt.useStartPosForCutouts,
                                        attempt.iterations + 1})
                          : None;
    }

private:
    /// The highest first, unless it looks up.
    std::vector<Candidate> candidatesOf(std::span<const RayHit> hits, const Attempt& attempt) const {
        std::vector<Candidate> candidates;
        for (const RayHit& hit : hits) {
            Option<PartialFallResult> fall = landingOnSurface(hit, attempt);
            if (!fall) {
                fall = landingInDrawer(hit);
            }
            if (fall && !std::isnan(fall->resultTransformWorldPos.y)) {
                const Vector2 fitted =
                    fall->AsSurfaceForwarder() ? fall->resultTransformWorldPos + fallOffset() : hit.point;
                candidates.push_back({{hit.collider, *fall}, hit.point, fitted});
            }
        }
        if (attempt.direction == UP) {
            std::ranges::stable_sort(candidates, {}, &Candidate::y);
        } else {
            // A surface that fits the thing in further back than where the fall meets it is met there all the same: it
            // comes no earlier than another that the fall meets there too, which takes it where it was let go and, met
            // as soon, is drawn in front. A sun hat let go over the wagon's bed went onto the floor behind the wagon,
            // which fitted it in a hair further back, and lay hidden behind the wagon's body.
            const Vector2 offset = fallOffset();
            std::ranges::stable_sort(candidates, std::greater{}, [offset](const Candidate& candidate) {
                return candidate.fittedPoint.y > candidate.hitPoint.y ? candidate.hitPoint.y - offset.y : candidate.y();
            });
            putWhatRestsOnASurfaceFirst(candidates, _init.HasProperty<IDraggable>());
        }
        return candidates;
    }

    /// A surface that lies on another lies in front of it, even where the other reaches higher: what is let go over a
    /// board on the floor goes onto the board, and not onto the floor behind it. A thing that nobody carries stands
    /// where it was put, on the surface under its foot: a board further down, in front of it, is not its place.
    static void putWhatRestsOnASurfaceFirst(std::vector<Candidate>& candidates, bool isCarried) {
        for (std::size_t pass = 0; pass < candidates.size(); ++pass) {
            bool moved = false;
            for (std::size_t lower = 0; lower < candidates.size() && !moved; ++lower) {
                for (std::size_t upper = lower + 1; upper < candidates.size() && !moved; ++upper) {
                    if ((isCarried || candidates[upper].hitPoint.y >= candidates[lower].hitPoint.y) &&
                        restsOn(candidates[upper], candidates[lower])) {
                        std::rotate(candidates.begin() + static_cast<std::ptrdiff_t>(lower),
                                    candidates.begin() + static_cast<std::ptrdiff_t>(upper),
                                    candidates.begin() + static_cast<std::ptrdiff_t>(upper) + 1);
                        moved = true;
                    }
                }
            }
            if (!moved) {
                return;
            }
        }
    }

    /// Whether the owner of one landing's surface, or the piece of furniture that it belongs to, stands on the other's.
    static bool restsOn(const Candidate& upper, const Candidate& lower) {
        const auto surfaceOf = [](const Candidate& candidate) {
            const Handle<SurfaceForwarder> forwarder = candidate.landing.fallResult.AsSurfaceForwarder();
            return forwarder ? forwarder->GetProperty() : nullptr;
        };
        const Handle<Surface> top = surfaceOf(upper);
        const Handle<Surface> ground = surfaceOf(lower);
        if (!top || !ground || top == ground || !top->hasOwner()) {
            return false;
        }
        const auto standsOnGround = [&](const InteractableObjectBaseInit& object) {
            return object.IsSnappedToSurface().get() == static_cast<ISurface*>(ground.get());
        };
        const InteractableObjectBaseInit& owner = top->GetInit();
        const Handle<IObjectGroup>& group = owner.objectGroupData();
        return standsOnGround(owner) || (group && standsOnGround(group->GetInit()));
    }

    /// The surface of the collider that was hit, when it takes the object.
    Handle<Surface> takingSurface(const RayHit& hit) const {
        SceneObject& object = hit.collider->sceneObject();
        auto* forwarder = object.component<SurfaceForwarder>();
        if (!forwarder || (!object.isActiveInHierarchy() && !_options.includeDisabledSurfaceSceneObjects)) {
            return nullptr;
        }
        const Handle<Surface> surface = forwarder->GetProperty();
        return surface && takes(*surface) ? surface : nullptr;
    }

    bool takes(Surface& surface) const {
        return surface.hasOwner() && &surface.GetInit() != &_init &&
               surface.CanSnap(_init, _options.includeDeactivatedSurfaces, SizeRestrictionFitsNoCache::instance()) &&
               !surface.GetInit().shouldBlockInteractions();
    }

    /// The floor whose surfaces the search meets.
    const FloorInit& floor() const { return _options.floor ? *_options.floor : _floors.currentFloor(); }

    /// Whether a surface of the floor searched, or the lift's, would take the object somewhere, fall where it may.
    bool anySurfaceWithinReachTakesIt() const {
        const auto isThere = [this](const Surface& surface) {
            return _options.includeDisabledSurfaceSceneObjects ||
                   surface.cachedCollider().sceneObject().isActiveInHierarchy();
        };
        for (const Handle<ObjectGroup>& group : floor().rootObjectGroups) {
            for (const Handle<Surface>& surface : group->GetAllObjectsWithProperty<Surface>(true)) {
                if (surface && isThere(*surface) && takes(*surface)) {
                    return true;
                }
            }
        }
        const Handle<Elevator> elevator = _floors.elevatorOptRx.value();
        const Handle<Surface> cabin =
            elevator && elevator->surface() ? elevator->surface()->GetProperty() : Handle<Surface>();
        return cabin && isThere(*cabin) && takes(*cabin);
    }

    Option<PartialFallResult> landingOnSurface(const RayHit& hit, const Attempt& attempt) const {
        const Handle<Surface> surface = takingSurface(hit);
        if (!surface) {
            return None;
        }
        auto& forwarder = *hit.collider->sceneObject().component<SurfaceForwarder>();
        if (_options.ignoresCutouts) {
            return Surface::FallIgnoringCutouts(forwarder, hit.point, _init);
        }
        const Option<Vector3> start = attempt.useStartPosForCutouts ? Some(Vector3(attempt.start, 0))
                                      : _options.fitFrom            ? Some(Vector3(*_options.fitFrom, 0))
                                                                    : None;
        return Surface::TypicalFallForObject(*surface, forwarder, hit.point, _init, start, true, nullptr, {},
                                             _options.mindsTheMenu);
    }

    /// The nearest free place farther along the surfaces that were hit and take the object, which nothing in front
    /// hides.
    Option<ColliderPositionPair> fartherAlong(std::span<const RayHit> hits, const Attempt& attempt) const {
        const Vector2 fitFrom =
            attempt.useStartPosForCutouts ? attempt.start : _options.fitFrom.GetOrElse(_init.position2D());
        Option<Candidate> nearest;
        const auto distanceOf = [&](const Candidate& candidate) { return distance(candidate.hitPoint, attempt.start); };
        for (const RayHit& hit : hits) {
            const Handle<Surface> surface = takingSurface(hit);
            if (!surface) {
                continue;
            }
            auto& forwarder = *hit.collider->sceneObject().component<SurfaceForwarder>();
            const Option<PartialFallResult> fall =
                FreePlaceFartherAlong(*surface, forwarder, hit.point, attempt.start, _init, fitFrom);
            if (!fall) {
                continue;
            }
            // Where it meets the surface there, for what may stand in front of that place.
            const Vector2 fitted = fall->resultTransformWorldPos + fallOffset();
            const Candidate candidate{{hit.collider, *fall}, fitted, fitted};
            if (!heightBelowBlockersOf(candidate) && (!nearest || distanceOf(candidate) < distanceOf(*nearest))) {
                nearest = candidate;
            }
        }
        return nearest.Map([](const Candidate& candidate) { return candidate.landing; });
    }

    Option<PartialFallResult> landingInDrawer(const RayHit& hit) const {
        auto* area = hit.collider->sceneObject().component<IDrawerDropArea>();
        if (!area || !takes(*area)) {
            return None;
        }
        return PartialFallResult{Handle<IDrawerDropArea>(area), hit.point};
    }

    bool takes(const IDrawerDropArea& area) const {
        return !_options.ignoreCharacterSelection && area.CanBePlacedIntoCharacterSelection(_init);
    }

    /// The drawer's drop area, when the drawer will not have the thing.
    bool refusesAsDrawer(const Collider& collider) const {
        auto* area = collider.sceneObject().component<IDrawerDropArea>();
        return area && !takes(*area);
    }

    bool isOwn(const Collider& collider) const {
        auto* forwarder = collider.sceneObject().component<SurfaceForwarder>();
        const Handle<Surface> surface = forwarder ? forwarder->GetProperty() : nullptr;
        return surface && surface->hasOwner() && &surface->GetInit() == &_init;
    }

    /// The surfaces of other floors are met during a change of floor: those of the current floor as well, while the
    /// search is for the floor that the view is leaving.
    bool isOnAnotherFloor(const Collider& collider) const {
        auto* forwarder = collider.sceneObject().component<SurfaceForwarder>();
        const Handle<Surface> surface = forwarder ? forwarder->GetProperty() : nullptr;
        return surface && surface->hasOwner() && !isWithinReach(*surface);
    }

    /// On the floor searched, or in the lift.
    bool isWithinReach(const Surface& surface) const {
        const auto holdsIt = [above = Handle(surface.GetInit().transform().parent())](const auto& group) {
            return IsParentOf(above, group->GetInit().transform());
        };
        const Handle<Elevator> elevator = _floors.elevatorOptRx.value();
        return std::ranges::any_of(floor().rootObjectGroups, holdsIt) ||
               (elevator && elevator->surface() && elevator->surface()->GetProperty() == &surface) ||
               isOfALoosePiece(surface.GetInit());
    }

    /// Whether the object is, or belongs to, a loose piece that still counts as part of the floor searched.
    bool isOfALoosePiece(const InteractableObjectBaseInit& init) const {
        const InteractableObjectBaseInit* whole = &init;
        while (const Handle<IObjectGroup>& group = whole->objectGroupData()) {
            whole = &group->GetInit();
        }
        return whole != &_init &&
               std::ranges::any_of(_loose, [whole](const LoosePiece& piece) { return piece.get() == whole; });
    }

    /// How far the object's pivot stands from the point where its fall meets a surface.
    Vector2 fallOffset() const {
        return _init.startOffsetForFalling() * XY(_init.getTransform().GetWorldScaleForXFlipping());
    }

    bool isFittedBackBehindBlockers(const Candidate& candidate, const Attempt& attempt) const {
        return attempt.iterations > 0 && !attempt.useStartPosForCutouts && !_options.keepsItsPlace &&
               _init.backing().surfaceCutoutsBehavior() == SurfaceCutoutsBehavior::RegularItem &&
               candidate.fittedPoint != candidate.hitPoint &&
               heightBelowBlockersAt(candidate.fittedPoint, *candidate.landing.collider);
    }

    /// None when nothing in front hides the place. Where the surface fits the thing in elsewhere than the hit, clear of
    /// what it must not vanish behind, a place that nothing hides there will do as well, since it stands there: the hit
    /// of a ball let go behind somebody who stands before the wagon lies within the wagon's box, while it is fitted in
    /// front of her feet. What is put in its place, as a preset lays its pieces, stands there whatever is in front.
    Option<float> heightBelowBlockersOf(const Candidate& candidate) const {
        if (_options.keepsItsPlace) {
            return None;
        }
        const Option<float> belowHit = heightBelowBlockersAt(candidate.hitPoint, *candidate.landing.collider);
        if (belowHit && candidate.fittedPoint != candidate.hitPoint &&
            !heightBelowBlockersAt(candidate.fittedPoint, *candidate.landing.collider)) {
            return None;
        }
        return belowHit;
    }

    Option<float> heightBelowBlockersAt(Vector2 point, const Collider& surface) const {
        Option<float> lowest;
        // The camera looks straight along z, so its line of sight is one point of the plane.
        for (const Handle<Collider>& collider : collisionWorld().overlapPoint(point, BLOCKER_LAYERS)) {
            if (hides(*collider, surface, point)) {
                const float below = collider->bounds().min().y - BELOW_BLOCKER;
                lowest = std::min(below, lowest.GetOrElse(below));
            }
        }
        return lowest;
    }

    bool hides(const Collider& blocker, const Collider& surface, Vector2 point) const {
        const auto* forwarder = blocker.sceneObject().component<TriggerForwarder>();
        const InteractableObjectBaseInit* owner = forwarder ? forwarder->parentObject().get() : nullptr;
        // A reach that stands out above a thing, as a slice of cake's on a shelf does up to the shelf over it, hides
        // only where the thing itself is drawn: what is let go on the shelf above stays there.
        if (owner && !owner->wasDestroyed() && isOnlyAReachOf(*forwarder, *owner) && !isWithinTheBoxOf(*owner, point)) {
            return false;
        }
        // What has been destroyed is gone, though its collider stays in the world until the frame ends: the egg that
        // a duckling hatches from would hide the place where it lay from the duckling's own fall.
        if (!owner || owner->wasDestroyed() || owner == &_init || owner->HasProperty<IHouseStructure>() ||
            holderObjectOf(*owner) || isSmallThingOn(*owner, surface) || isInDrawer(*owner)) {
            return false;
        }
        if (isOnItsWay(*owner)) {
            return false;
        }
        if (const Handle<IObjectGroup>& group = owner->objectGroupData()) {
            const InteractableObjectBaseInit& whole = group->GetInit();
            const auto structure = whole.GetProperty<IHouseStructure>();
            if (&whole == &_init || (structure && structure->includesGroupMembers()) ||
                isSmallThingOn(whole, surface)) {
                return false;
            }
        }
        if (!overlapsEnough(blocker.bounds(), surface.bounds())) {
            return false;
        }
        const InteractableObjectBaseInit* const compared[] = {owner, ownerOfSurface(surface)};
        _sorting.SortBeforeComparing(compared);
        return blocker.transform().position().z < surface.transform().position().z;
    }

    static const InteractableObjectBaseInit* ownerOfSurface(const Collider& collider) {
        const auto* forwarder = collider.sceneObject().component<SurfaceForwarder>();
        const Handle<Surface> surface = forwarder ? forwarder->GetProperty() : nullptr;
        return surface && surface->hasOwner() ? &surface->GetInit() : nullptr;
    }

    const SortingManager& _sorting;
    const FloorManagerInit& _floors;
    std::span<const LoosePiece> _loose;
    InteractableObjectBaseInit& _init;
    const FallSearch& _options;
};

} // namespace

Option<ColliderPositionPair> SortingManager::TryGetFallPosition(InteractableObjectBaseInit& init,
                                                                const FallSearch& search) const {
    const LoosePieces loose = loosePiecesOf(search.floor ? *search.floor : _args.floorManager->currentFloor());
    const Search rays(*this, *_args.floorManager, loose, init, search);
    Option<ColliderPositionPair> landing;
    if (search.allowToRaycastForwards) {
        landing = rays.TryRaycast({search.pos, Vector2()});
    }
    if (!landing && search.preferredWorldYPosition) {
        landing = rays.TryRaycast({{search.pos.x, *search.preferredWorldYPosition}, DOWN, true});
    }
    if (!landing && !search.preferredWorldYPosition && search.isLetGo) {
        if (const Option<float> top = rays.topReachingDown()) {
            landing = rays.TryRaycast({{search.pos.x, *top + ABOVE_THE_TOP}, DOWN});
        }
    }
    if (!landing) {
        landing = rays.TryRaycast({search.pos, DOWN});
    }
    // Where a thing is brought forward from behind somebody's legs is a place on the surface that has been chosen: had
    // the surfaces been ranked by it, one behind her that the fall passes as well, as a wagon's bed, would have won.
    if (const Handle<SurfaceForwarder> forwarder = landing ? landing->fallResult.AsSurfaceForwarder() : nullptr) {
        if (const Handle<Surface> surface = forwarder->GetProperty()) {
            Surface::KeepInSightOfPeople(*surface, init, landing->fallResult);
        }
    }
    return landing;
}

} // namespace dv::game
