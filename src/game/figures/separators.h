#pragma once

// Separators cut a figure's draw order into segments, between which other things are sorted.

#include "engine/scene/component.h"
#include "game/figures/forward.h"
#include "game/figures/names.h"

namespace dv::engine {
class WorldSkeleton;
}

namespace dv::game {

/// Something that is sorted beside a segment.
struct SortableObject {
    static void describe(TypeBuilder<SortableObject>& type);

    Handle<Transform> transform;
    float objectDepth = 0.01f;
};

class SeparatorSlotDataObjects final : public Component {
public:
    static void describe(TypeBuilder<SeparatorSlotDataObjects>& type);

    std::span<const SortableObject> sortableObjects() const { return _sortableObjects; }

private:
    std::vector<SortableObject> _sortableObjects;
};

/// One segment. Unless they are authored, its renderer and transform are made when the figure starts.
class ISeparatorSlotData {
public:
    virtual ~ISeparatorSlotData() = default;
    ISeparatorSlotData() = default;
    ISeparatorSlotData(const ISeparatorSlotData&) = default;
    ISeparatorSlotData& operator=(const ISeparatorSlotData&) = default;

    const Handle<TovoSpineSlotSeparatorTagAsset>& asset() const { return _asset; }
    const Handle<Renderer>& separatorRenderer() const { return _separatorRenderer; }
    const Handle<Transform>& transform() const { return _transform; }

    /// These two append. `filterActive` leaves out what is inactive.
    virtual void GetSortableObjectsBefore(std::vector<SortableObject>& listToPopulate, bool filterActive) const = 0;
    virtual void GetSortableObjectsAfter(std::vector<SortableObject>& listToPopulate, bool filterActive) const = 0;

    /// For the figure.
    void ensureSegment(WorldSkeleton& skeleton, const std::string& firstSlot);

protected:
    Handle<TovoSpineSlotSeparatorTagAsset> _asset;
    Handle<Renderer> _separatorRenderer;
    Handle<Transform> _transform;
};

/// The segment before the first separator.
class FirstSeparatorSegmentData final : public ISeparatorSlotData {
public:
    static void describe(TypeBuilder<FirstSeparatorSegmentData>& type);

    void GetSortableObjectsBefore(std::vector<SortableObject>& listToPopulate, bool filterActive) const override;
    void GetSortableObjectsAfter(std::vector<SortableObject>& listToPopulate, bool filterActive) const override;

private:
    std::vector<SortableObject> _sortableObjectsBefore;
    std::vector<SortableObject> _sortableObjectsServicesBefore;
    std::vector<SortableObject> _sortableObjects;
    std::vector<SortableObject> _sortableObjectsServices;
};

class SeparatorSlotData final : public ISeparatorSlotData {
public:
    static void describe(TypeBuilder<SeparatorSlotData>& type);

    const std::string& startNextSegmentFromSlotName() const { return _startNextSegmentFromSlotName; }

    void GetSortableObjectsBefore(std::vector<SortableObject>&, bool) const override {}
    void GetSortableObjectsAfter(std::vector<SortableObject>& listToPopulate, bool filterActive) const override;
    /// Names the objects of its two lists after its tag.
    void ApplyNames() const;

private:
    std::string _startNextSegmentFromSlotName;
    Handle<SeparatorSlotDataObjects> _objectsToSort;
    Handle<SeparatorSlotDataObjects> _objectsToSortServices;
};

} // namespace dv::game
