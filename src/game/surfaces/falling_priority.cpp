#include "game/surfaces/falling_priority.h"

#include "engine/collision/collider.h"
#include "game/dragging/draggable_interface.h"
#include "game/snapping/object_group.h"
#include "game/surfaces/surface.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {

namespace {

constexpr float TALLEST_FURNITURE_ON_FURNITURE = 1;
/// The share of the smaller collider that the other must cover.
constexpr float LEAST_COVER = 0.5f;
constexpr std::size_t BUSY_FRAME_CONTACTS = 1000;

bool isTooTallFor(const InteractableObjectBaseInit& dragged, const InteractableObjectBaseInit& other) {
    const SurfaceCutoutsBehavior behavior = dragged.backing().surfaceCutoutsBehavior();
    if (behavior != SurfaceCutoutsBehavior::ItemsLikeBigFurniture &&
        behavior != SurfaceCutoutsBehavior::ItemsLikeSmallAppliences) {
        return false;
    }
    const float height = dragged.currentSortingData().collisionSize().y;
    return height > TALLEST_FURNITURE_ON_FURNITURE || height >= other.currentSortingData().collisionSize().y;
}

bool coverEachOther(const Handle<TriggerForwarder>& first, const Handle<TriggerForwarder>& second) {
    if (!first || !second || !first->cachedCollider() || !second->cachedCollider()) {
        return true;
    }
    const Bounds a = first->cachedCollider()->bounds();
    const Bounds b = second->cachedCollider()->bounds();
    const Vector2 overlap = XY(glm::min(a.max(), b.max()) - glm::max(a.min(), b.min()));
    const float smallerArea = std::min(RectangleArea(XY(a.size())), RectangleArea(XY(b.size())));
    return overlap.x > 0 && overlap.y > 0 && RectangleArea(overlap) >= LEAST_COVER * smallerArea;
}

} // namespace

bool CalculatePrioritizeZForFallingOnSurfaces(const TriggerEvaluation& evaluation,
                                              ISizeRestrictionFitsCache& sizeRestrictionFitsCache) {
    const auto& [dragged, draggedCollider] = evaluation.mainObject;
    const auto& [other, otherCollider] = evaluation.secondaryObject;
    if (!dragged || !other || isTooTallFor(*dragged, *other) || !evaluation.isBeingDragged ||
        !other->maybeTemplateAddress() || !other->HasProperty<IDraggable>()) {
        return false;
    }
    const auto draggable = dragged->GetProperty<IDraggable>();
    const auto group = other->GetProperty<ObjectGroup>();
    if (!draggable || !draggable->shouldFallDown() || !group || !coverEachOther(draggedCollider, otherCollider) ||
        !other->hasChildSurfaces()) {
        return false;
    }
    // Whoever is a character, the neighbours built of sprites as well as the children, is asked whether a surface
    // takes her: a surface refuses people as it refuses no small thing, and a surface that does not take her is no
    // place for her to fall onto, however well she covers its piece.
    return std::ranges::any_of(group->GetAllObjects(true), [&](const Handle<InteractableObjectBaseInit>& part) {
        const auto surface = part ? part->GetProperty<Surface>() : nullptr;
        return surface && (!dragged->isCharacter() || surface->CanSnap(*dragged, false, sizeRestrictionFitsCache));
    });
}

PrioritizeZForFallingOnSurfacesCache::PrioritizeZForFallingOnSurfacesCache(
    ISizeRestrictionFitsCache& sizeRestrictionFitsCache)
    : _answers(BUSY_FRAME_CONTACTS), _sizeRestrictionFitsCache(sizeRestrictionFitsCache) {}

bool PrioritizeZForFallingOnSurfacesCache::PrioritizeZForFallingOnSurfaces(const TriggerEvaluation& evaluation) {
    if (const auto known = _answers.find(evaluation); known != _answers.end()) {
        return known->second;
    }
    return _answers[evaluation] = CalculatePrioritizeZForFallingOnSurfaces(evaluation, _sizeRestrictionFitsCache);
}

} // namespace dv::game
