/*
 * Decides whether an object, together with all that hangs on it, fits into a box or fills it, and
 * supplies the measurements for that. Fits asks a cache interface for the nested bounds: one
 * implementation measures at every call, the other keeps results by object, snapper type and
 * holder. Kept results do not follow later changes, so that cache must be cleared or dropped once
 * anything moves, snaps or unsnaps.
 */
#include "game/snapping/size_restriction.h"

#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "game/objects/interactable_object.h"
#include "game/snapping/object_group_interface.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/snap_types.h"

namespace dv::game {
namespace {

bool includes(SizeRestrictionAxes axes, SizeRestrictionAxes axis) {
    // Tests one bit: Both (3) & Y (2) is 2, so Y is included, while X (1) & Y (2) is 0. None
    // includes neither axis.
    return (static_cast<int>(axes) & static_cast<int>(axis)) != 0;
}

// Fills a new map at each call, starting the walk at depth 0. The shared pointer lets a caller
// keep the result after a cache has let go of it.
std::shared_ptr<const RelatedObjects> relatedObjectsOf(IObjectGroup& group) {
    auto related = std::make_shared<RelatedObjects>();
    group.GetAllRelatedObjects(0, *related);
    return related;
}

/// 32 bits of a handle's hash; 0 for none.
std::uint32_t hashOf(const AnyHandle& handle) {
    return handle.isEmpty() ? 0 : static_cast<std::uint32_t>(std::hash<AnyHandle>()(handle));
}

} // namespace

CalculateNestedObjectsWorldBoundsForSnappingKey
CalculateNestedObjectsWorldBoundsForSnappingKey::Of(InteractableObjectBaseInit& objectInit,
                                                    const ISnapperSnapType* snapperType,
                                                    const InteractableObjectBaseInit* maybeSnapperHolder) {
    return {objectInit, snapperType, maybeSnapperHolder};
}

std::uint32_t CalculateNestedObjectsWorldBoundsForSnappingKey::hash() const {
    // Unsigned, so that it wraps as it multiplies.
    std::uint32_t h = objectInit.isEmpty() ? 2679353u : (hashOf(objectInit) ^ 6749u) * 397u;
    // Multiplying between the two steps makes the order of the fields matter. Different keys may
    // still share a hash; the map then tells them apart with the key's equality operator.
    h = ((h ^ hashOf(snapperType)) * 397u) ^ hashOf(maybeSnapperHolder);
    return h;
}

std::string CalculateNestedObjectsWorldBoundsForSnappingKey::ToString() const {
    const auto textOf = [](const AnyHandle& handle) {
        return handle.isEmpty() ? std::string("None") : handle.ToString();
    };
    return format("CalculateNestedObjectsWorldBoundsForSnappingKey(objectInit: {}, snapperType: {}, "
                  "maybeSnapperHolder: {})",
                  objectInit.ToString(), textOf(snapperType), textOf(maybeSnapperHolder));
}

// The base version measures afresh each time. SizeRestrictionFitsNoCache inherits it as it is, and
// the caching class falls back on it for a key that it has not seen.
NestedWorldBounds ISizeRestrictionFitsCache::Get(InteractableObjectBaseInit& objectInit,
                                                 const ISnapperSnapType* snapperType,
                                                 const InteractableObjectBaseInit* maybeSnapperHolder) const {
    return CalculateNestedObjectsWorldBoundsForSnapping(objectInit, snapperType, maybeSnapperHolder);
}

SizeRestrictionFitsNoCache& SizeRestrictionFitsNoCache::instance() {
    // It has no fields, so one instance can serve every caller.
    static SizeRestrictionFitsNoCache stateless;
    return stateless;
}

std::shared_ptr<const RelatedObjects> SizeRestrictionFitsNoCache::GetSnapperHolderRelatedObjects(IObjectGroup& group) {
    return relatedObjectsOf(group);
}

NestedWorldBounds SizeRestrictionFitsCache::Get(InteractableObjectBaseInit& objectInit,
                                                const ISnapperSnapType* snapperType,
                                                const InteractableObjectBaseInit* maybeSnapperHolder) const {
    const auto key = CalculateNestedObjectsWorldBoundsForSnappingKey::Of(objectInit, snapperType, maybeSnapperHolder);
    if (const auto known = _bounds.find(key); known != _bounds.end()) {
        return known->second;
    }
    // The class name in front makes this a direct call to the base version; without it, the call
    // would come back to this method and never end.
    const NestedWorldBounds bounds = ISizeRestrictionFitsCache::Get(objectInit, snapperType, maybeSnapperHolder);
    _bounds.emplace(key, bounds);
    return bounds;
}

std::shared_ptr<const RelatedObjects> SizeRestrictionFitsCache::GetSnapperHolderRelatedObjects(IObjectGroup& group) {
    // The lookup inserts a null pointer for a new group, and null means not yet worked out. An
    // empty result is a non-null pointer to an empty map, so it is remembered too. References into
    // a std::map outlast other insertions, so this one can be assigned afterwards.
    auto& related = _relatedObjects[Handle(group)];
    if (!related) {
        related = relatedObjectsOf(group);
    }
    return related;
}

void SizeRestriction::describe(TypeBuilder<SizeRestriction>& type) {
    type.field("horizontalExtent", &SizeRestriction::horizontalExtent).nonZero();
    type.field("verticalExtent", &SizeRestriction::verticalExtent).nonZero();
    type.field("_sizeRestrictionType", &SizeRestriction::_sizeRestrictionType);
    type.field("_sizeRestrictionAxes", &SizeRestriction::_sizeRestrictionAxes);
    type.field("_useColliderBounds", &SizeRestriction::_useColliderBounds);
}

bool SizeRestriction::useColliderBoundsX() const {
    return includes(_useColliderBounds, SizeRestrictionAxes::X);
}

bool SizeRestriction::useColliderBoundsY() const {
    return includes(_useColliderBounds, SizeRestrictionAxes::Y);
}

bool SizeRestriction::hasXRestriction() const {
    return includes(_sizeRestrictionAxes, SizeRestrictionAxes::X);
}

bool SizeRestriction::hasYRestriction() const {
    return includes(_sizeRestrictionAxes, SizeRestrictionAxes::Y);
}

bool SizeRestriction::Fits(InteractableObjectBaseInit& objectInit, const ISnapperSnapType* snapperType,
                           const InteractableObjectBaseInit* maybeSnapperHolder, const ISizeRestrictionFitsCache& cache,
                           const Collider* colliderForSizeSampling, float threshold) {
    // Leaves before the costly measurement, and before any extent is taken from the collider.
    if (_sizeRestrictionAxes == SizeRestrictionAxes::None) {
        return true;
    }
    const NestedWorldBounds bounds = cache.Get(objectInit, snapperType, maybeSnapperHolder);
    if (useColliderBounds() && colliderForSizeSampling) {
        // A collider's extents are half sizes, like the two fields, so they are copied without
        // scaling. An axis that is not flagged keeps its present value.
        const Vector3 extents = colliderForSizeSampling->bounds().extents;
        horizontalExtent = useColliderBoundsX() ? extents.x : horizontalExtent;
        verticalExtent = useColliderBoundsY() ? extents.y : verticalExtent;
    }
    const auto passes = [&](float extent, float size) {
        // Spare is the box's full size minus the object's. With extent 1 and threshold 0.1, an
        // object 2.05 wide leaves -0.05 and still fits, while one of 2.2 leaves -0.2 and does not.
        // For BiggerThanTheBox, a width of 1.95 leaves 0.05 and passes, and 1.5 leaves 0.5 and
        // fails.
        const float spare = 2 * extent - size;
        return _sizeRestrictionType == SizeRestrictionType::SmallerThanTheBox ? spare >= -threshold
                                                                              : spare <= threshold;
    };
    // An axis without a restriction passes by itself, and both must pass. Only sizes are compared,
    // so where the object is relative to the box does not matter.
    return (!hasXRestriction() || passes(horizontalExtent, bounds.maxWorldX - bounds.minWorldX)) &&
           (!hasYRestriction() || passes(verticalExtent, bounds.maxWorldY - bounds.minWorldY));
}

std::string SizeRestriction::ToString() const {
    // Prints full sizes, so extents of 1 and 0.5 read as 2 x 1.
    return format("SizeRestriction({}, {}, {} x {})", enumName(_sizeRestrictionType), enumName(_sizeRestrictionAxes),
                  2 * horizontalExtent, 2 * verticalExtent);
}

} // namespace dv::game
