#include "game/snapping/size_restriction.h"

#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "game/snapping/object_group_interface.h"
#include "game/snapping/object_queries.h"

namespace dv::game {
namespace {

bool includes(SizeRestrictionAxes axes, SizeRestrictionAxes axis) {
    return (static_cast<int>(axes) & static_cast<int>(axis)) != 0;
}

std::shared_ptr<const RelatedObjects> relatedObjectsOf(IObjectGroup& group) {
    auto related = std::make_shared<RelatedObjects>();
    group.GetAllRelatedObjects(0, *related);
    return related;
}

} // namespace

NestedWorldBounds ISizeRestrictionFitsCache::Get(InteractableObjectBaseInit& objectInit,
                                                 const ISnapperSnapType* snapperType,
                                                 const InteractableObjectBaseInit* maybeSnapperHolder) const {
    return CalculateNestedObjectsWorldBoundsForSnapping(objectInit, snapperType, maybeSnapperHolder);
}

SizeRestrictionFitsNoCache& SizeRestrictionFitsNoCache::instance() {
    static SizeRestrictionFitsNoCache stateless;
    return stateless;
}

std::shared_ptr<const RelatedObjects> SizeRestrictionFitsNoCache::GetSnapperHolderRelatedObjects(IObjectGroup& group) {
    return relatedObjectsOf(group);
}

std::shared_ptr<const RelatedObjects> SizeRestrictionFitsCache::GetSnapperHolderRelatedObjects(IObjectGroup& group) {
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
    if (_sizeRestrictionAxes == SizeRestrictionAxes::None) {
        return true;
    }
    const NestedWorldBounds bounds = cache.Get(objectInit, snapperType, maybeSnapperHolder);
    if (useColliderBounds() && colliderForSizeSampling) {
        const Vector3 extents = colliderForSizeSampling->bounds().extents;
        horizontalExtent = useColliderBoundsX() ? extents.x : horizontalExtent;
        verticalExtent = useColliderBoundsY() ? extents.y : verticalExtent;
    }
    const auto passes = [&](float extent, float size) {
        const float spare = 2 * extent - size;
        return _sizeRestrictionType == SizeRestrictionType::SmallerThanTheBox ? spare >= -threshold
                                                                              : spare <= threshold;
    };
    return (!hasXRestriction() || passes(horizontalExtent, bounds.maxWorldX - bounds.minWorldX)) &&
           (!hasYRestriction() || passes(verticalExtent, bounds.maxWorldY - bounds.minWorldY));
}

std::string SizeRestriction::ToString() const {
    return format("SizeRestriction({}, {}, {} x {})", enumName(_sizeRestrictionType), enumName(_sizeRestrictionAxes),
                  2 * horizontalExtent, 2 * verticalExtent);
}

} // namespace dv::game
