#pragma once

// Finding a free place for an item in an area where others already stand.

#include "core/values/min_max.h"
#include "game/motion/item_animation.h"

namespace dv::game {

/// The patch that an object takes up.
struct CutoutEntry {
    MovableAbstraction transform;
    /// The object's pivot, in the world.
    Vector2 wp;
    Vector2 size;
    /// From the pivot to the middle of the patch. It is mirrored with the object.
    Vector2 offset;
};

/// What a placed item keeps clear of: a box, circle or four-cornered collider, or a patch.
using Cutout = Either<Handle<Collider>, CutoutEntry>;

/// What is let go, as far as what it must keep clear of goes.
struct Droppable {
    /// Its collision box.
    Vector2 size;
    /// The height of its bottom area.
    float depth = 0;
    SurfaceCutoutsBehavior behavior = SurfaceCutoutsBehavior::RegularItem;
    /// Somebody, whatever she is built of, who must be seen beside the others there, and keep what lies there in
    /// sight.
    bool isPerson = false;
    /// The width of its bottom area, which is what is fitted in among the cut-outs. None: as wide as its box.
    Option<float> footprintWidth;
    /// It may not leave the location, as a piece of the location's own, and so does not ride in a vehicle that takes
    /// what it carries to other locations.
    bool staysInTheLocation = false;
    /// What falls, where it is known: its pictures tell how high it is drawn over each part of its box.
    const InteractableObjectBaseInit* object = nullptr;
};

/// Appends the cut-outs that an item must avoid.
using CollectSurfaceCutouts = std::function<void(const Droppable& droppable, std::vector<Cutout>& results)>;

enum class AllowPlacingOutsideColliderYTopEdge {
    Disallow = 0,
    Allow = 1,
    /// Half a unit of the item stays inside.
    AllowWithLimit = 2,
};

/// Where an item may stick out of the area, and in which order places are tried.
struct PlacementRules {
    /// World heights that the whole item must stay between.
    Option<MinMaxFloat> clampYWp;
    bool allowOutsideLeft = false;
    bool allowOutsideRight = false;
    bool allowOutsideBottom = false;
    AllowPlacingOutsideColliderYTopEdge allowOutsideTop = AllowPlacingOutsideColliderYTopEdge::Disallow;
    /// Look straight down before looking around.
    bool prioritizeDroppingFirst = false;
    /// Whether the item, its pivot at a place in the world, is seen there among what stands about it. Of the free
    /// places the first that it answers true for is taken, and the first free one where it answers true for none.
    /// Without it every free place will do.
    std::function<bool(Vector2 pivot)> isInSight;
};

/// The world position for the target's pivot at the first place, outwards from where it is, that lies in the collider
/// and touches no cut-out. Cut-outs of the target itself, and of what it carries, do not count.
Option<Vector2> CalculateBestPositionForPlacement(const Collider& fitIntoCollider, const CutoutEntry& target,
                                                  std::span<const Cutout> cutouts, const PlacementRules& rules);

/// Where an object comes to rest that falls from `startPos` onto a floor with things on it. Of the rules it reads the
/// heights and the two sides; the rest follow from the kind of object.
Option<Vector2> TypicalSurfaceFallForObject(const TargetData& targetData, const MovableAbstraction& initTransform,
                                            Vector2 startPos, const Collider& fitIntoCollider,
                                            std::span<const Cutout> cutouts, PlacementRules rules);

} // namespace dv::game
