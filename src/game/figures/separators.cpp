/*
 * Gathers the objects to sort around each segment of a figure and gives a segment its renderer and
 * transform. The Get methods pass their lists through one append helper, which does the filtering,
 * with service objects ahead of the others. The first segment can have objects on both sides, a
 * later one only after it. Unless both are authored, ensureSegment must run before the renderer
 * and transform are read.
 */
#include "game/figures/separators.h"

#include "core/types/type_builder.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/world_skeleton.h"

namespace dv::game {
namespace {

// With the filter on, an object needs a transform whose scene object is active; the null test
// comes first so that an empty transform is not followed. With it off, empty ones pass too: of one
// active, one inactive and one empty object, true appends 1 and false appends 3.
void append(std::span<const SortableObject> objects, std::vector<SortableObject>& list, bool filterActive) {
    std::ranges::copy_if(objects, std::back_inserter(list), [&](const SortableObject& object) {
        return !filterActive || (object.transform && object.transform->sceneObject().isActiveInHierarchy());
    });
}

} // namespace

void SortableObject::describe(TypeBuilder<SortableObject>& type) {
    type.field("_transform", &SortableObject::transform).notNull();
    type.field("_objectDepth", &SortableObject::objectDepth);
}

void SeparatorSlotDataObjects::describe(TypeBuilder<SeparatorSlotDataObjects>& type) {
    type.field("_sortableObjects", &SeparatorSlotDataObjects::_sortableObjects);
}

// Each part is filled only while empty, so authored ones stay. The renderer comes first, since a
// missing transform is taken from it.
void ISeparatorSlotData::ensureSegment(WorldSkeleton& skeleton, const std::string& firstSlot) {
    if (!_separatorRenderer) {
        _separatorRenderer = skeleton.addSegment(firstSlot);
    }
    if (!_transform) {
        _transform = _separatorRenderer->transform();
    }
}

void FirstSeparatorSegmentData::describe(TypeBuilder<FirstSeparatorSegmentData>& type) {
    using Self = FirstSeparatorSegmentData;
    type.field("_asset", &Self::_asset);
    type.field("_separatorRenderer", &Self::_separatorRenderer);
    type.field("_transform", &Self::_transform);
    type.field("_sortableObjectsBefore", &Self::_sortableObjectsBefore);
    type.field("_sortableObjectsServicesBefore", &Self::_sortableObjectsServicesBefore);
    type.field("_sortableObjects", &Self::_sortableObjects);
    type.field("_sortableObjectsServices", &Self::_sortableObjectsServices);
}

void FirstSeparatorSegmentData::GetSortableObjectsBefore(std::vector<SortableObject>& listToPopulate,
                                                         bool filterActive) const {
    // The list is not cleared: unfiltered, 2 entries already there, 1 service object and 3 others
    // make 6, with the service object third.
    append(_sortableObjectsServicesBefore, listToPopulate, filterActive);
    append(_sortableObjectsBefore, listToPopulate, filterActive);
}

void FirstSeparatorSegmentData::GetSortableObjectsAfter(std::vector<SortableObject>& listToPopulate,
                                                        bool filterActive) const {
    append(_sortableObjectsServices, listToPopulate, filterActive);
    append(_sortableObjects, listToPopulate, filterActive);
}

void SeparatorSlotData::describe(TypeBuilder<SeparatorSlotData>& type) {
    type.field("_asset", &SeparatorSlotData::_asset).notNull();
    type.field("_startNextSegmentFromSlotName", &SeparatorSlotData::_startNextSegmentFromSlotName).nonEmpty();
    type.field("_objectsToSort", &SeparatorSlotData::_objectsToSort);
    type.field("_objectsToSortServices", &SeparatorSlotData::_objectsToSortServices);
    type.field("_separatorRenderer", &SeparatorSlotData::_separatorRenderer);
    type.field("_transform", &SeparatorSlotData::_transform);
}

void SeparatorSlotData::GetSortableObjectsAfter(std::vector<SortableObject>& listToPopulate, bool filterActive) const {
    // Either component may be missing, and then adds nothing.
    for (const Handle<SeparatorSlotDataObjects>& container : {_objectsToSortServices, _objectsToSort}) {
        if (container) {
            append(container->sortableObjects(), listToPopulate, filterActive);
        }
    }
}

void SeparatorSlotData::ApplyNames() const {
    // The tag must be set, as its name is read before either list is checked.
    const std::string name = format("`{}` objects to sort", _asset->name());
    if (_objectsToSort) {
        _objectsToSort->sceneObject().setName(name);
    }
    if (_objectsToSortServices) {
        _objectsToSortServices->sceneObject().setName(name + " (services)");
    }
}

} // namespace dv::game
