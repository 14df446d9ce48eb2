#include "game/characters/figure_sorting.h"

#include "engine/render/renderer.h"
#include "game/sorting/sorting_helpers.h"

namespace dv::game {

void FigureSortingList::AddAllFrom(const ISeparatorSlotData& slotData) {
    Pooled<std::vector<SortableObject>> objects;
    const auto addObjects = [&] {
        for (const SortableObject& object : *objects) {
            add(object.transform, object.objectDepth);
        }
        // The buffer serves both queries; uncleared, the objects before the separator would be
        // added twice.
        objects->clear();
    };
    slotData.GetSortableObjectsBefore(*objects, true);
    addObjects();
    if (slotData.separatorRenderer() && slotData.transform()) {
        add(*slotData.separatorRenderer(), *slotData.transform());
    }
    slotData.GetSortableObjectsAfter(*objects, true);
    addObjects();
}

void FigureSortingList::add(const Handle<Transform>& transform, float depth) {
    if (transform) {
        add(_standIns.emplace_back(transform, SortingData({0.1f, 0.1f, depth}, {0, 0, 0}, 0.02f)));
    }
}

void FigureSortingList::add(const Renderer& separatorRenderer, Transform& transform) {
    const Bounds bounds = separatorRenderer.bounds();
    const Vector3 size = bounds.size() + Vector3(0, 0, 1);
    // The offset leads from the transform to the centre of the bounds: centre (2, 3, 0) and
    // position (2, 1, 0) give (0, 2, 0).
    add(_standIns.emplace_back(transform, SortingData(size, bounds.center - transform.position(), 0.1f * size.y)));
}

float FigureSortingList::sort(float zSoFar, int recursionDepth, ObjectResolver* maybeResolver) const {
    return SortingHelpers::SortObjectsV2(pieces(), zSoFar, SortingType::Index, nullptr, recursionDepth, maybeResolver);
}

} // namespace dv::game
