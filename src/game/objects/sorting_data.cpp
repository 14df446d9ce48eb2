/*
 * Works out where an object's collision box, bottom area and picture lie, first relative to its
 * pivot and then in the world. The local methods build on one another: the bottom edge comes from
 * the box, and the bottom area's centre and top come from that edge. The world methods add the
 * mirrored local offset to a position. The picture follows the box until an override is set, and
 * after that the two are independent.
 */
#include "game/objects/sorting_data.h"

#include "core/types/type_builder.h"
#include "kit/transforms/placement.h"

namespace dv::game {
namespace {

constexpr float VISUAL_MARGIN = 0.1f;

} // namespace

void VisualBoundsData::describe(TypeBuilder<VisualBoundsData>& type) {
    type.field("_size", &VisualBoundsData::size);
    type.field("_centerOffset", &VisualBoundsData::centerOffset);
}

void SortingData::describe(TypeBuilder<SortingData>& type) {
    type.field("_size", &SortingData::_size);
    type.field("_centerOffset", &SortingData::_centerOffset);
    type.field("_bottomOffset", &SortingData::_bottomOffset).notCopied();
    type.field("_visualBoundsDataOverride", &SortingData::_visualBoundsDataOverride);
    type.field("_bottomAreaYSize", &SortingData::_bottomAreaYSize);
    type.field("_bottomAreaXSize", &SortingData::_bottomAreaXSize);
    type.field("_bottomAreaOffset", &SortingData::_bottomAreaOffset);
    // A footprint lists no differences of its own, so states that carry one are compared without it.
    type.differsOnlyFromNone();
}

// `_bottomOffset` is not a parameter and keeps its default. With `None` for `bottomAreaXSize` the
// bottom area goes on following the box's width, even when that is changed later.
SortingData::SortingData(Vector3 size, Vector3 centerOffset, float bottomAreaYSize, Option<float> bottomAreaXSize,
                         Vector2 bottomAreaOffset, Option<VisualBoundsData> visualBoundsDataOverride)
    : _size(size),
      _centerOffset(centerOffset),
      _visualBoundsDataOverride(visualBoundsDataOverride),
      _bottomAreaYSize(bottomAreaYSize),
      _bottomAreaXSize(bottomAreaXSize),
      _bottomAreaOffset(bottomAreaOffset) {}

// The middle of the box's lower edge, shifted by `_bottomAreaOffset`. With a centre at y 1, a
// height of 2 and an offset of 0.25, the edge lies at 1 - 1 + 0.25 = 0.25.
Vector2 SortingData::localBottomAreaBottomOffset2D() const {
    return {_centerOffset.x + _bottomAreaOffset.x, _centerOffset.y - _size.y / 2 + _bottomAreaOffset.y};
}

Vector2 SortingData::localBottomAreaCenterOffset2D() const {
    return localBottomAreaBottomOffset2D() + Vector2(0, _bottomAreaYSize / 2);
}

Vector2 SortingData::localBottomAreaTopOffset2D() const {
    return localBottomAreaBottomOffset2D() + Vector2(0, _bottomAreaYSize);
}

// Changes the height alone: the bottom edge stays and `top.x` is ignored. With the bottom edge at
// 0.25, a top of 0.75 gives a height of 0.5. A top level with the bottom edge is accepted and
// gives a height of 0.
void SortingData::setLocalBottomAreaTopOffset2D(Vector2 top) {
    const float height = top.y - localBottomAreaBottomOffset2D().y;
    if (height < 0) {
        Log::toConsole(LogT::Error, format("SortingData: a bottom area cannot have the height {}.", height));
        return;
    }
    _bottomAreaYSize = height;
}

// Size and centre come from the same source, either both from the override or both from the box.
VisualBoundsData SortingData::visualBounds() const {
    return _visualBoundsDataOverride.GetOrElse({collisionSize2D(), _centerOffset});
}

// Creates an override if there is none, which also fixes the centre at its present value: moving
// the collision box afterwards no longer moves the picture's bounds.
void SortingData::setVisualBoundsSize(Vector2 size) {
    _visualBoundsDataOverride = VisualBoundsData{size, localVisualBoundsCenterOffset()};
}

// The counterpart of `setVisualBoundsSize`: here it is the present size that gets fixed in the
// override.
void SortingData::setLocalVisualBoundsCenterOffset(Vector3 offset) {
    _visualBoundsDataOverride = VisualBoundsData{visualBoundsSize(), offset};
}

// The margin is added to the whole width and height around the same centre, so each side gains
// half of it: a box of 1 by 2 gives 1.1 by 2.1. The result is a snapshot, to be taken again after
// the box changes.
void SortingData::CopyCollisionDataToVisualBounds() {
    _visualBoundsDataOverride = VisualBoundsData{collisionSize2D() + VISUAL_MARGIN, _centerOffset};
}

Vector3 SortingData::WorldPosForCollisionCenter3D(const Transform& transform) const {
    return WorldPosForCollisionCenter3D(transform.position(), transform);
}

// These give places in the location, so an offset is mirrored the way the thing shows there: what lies on furniture
// that the room editor has turned round faces the other way from what its own scale says.
Vector3 SortingData::WorldPosForCollisionCenter3D(Vector3 position, const Transform& transform) const {
    return position + _centerOffset * GetWorldScaleForXFlipping(transform);
}

Vector2 SortingData::WorldPosForCollisionCenter2D(const Transform& transform) const {
    return Vector2(WorldPosForCollisionCenter3D(transform));
}

Vector2 SortingData::WorldPosForCollisionCenter2D(Vector3 position, const Transform& transform) const {
    return Vector2(WorldPosForCollisionCenter3D(position, transform));
}

Vector2 SortingData::WorldPosForBottomAreaCenter(const Transform& transform) const {
    // The local centre already includes the box's offset and `_bottomAreaOffset`, so both are
    // mirrored together about the pivot.
    return Vector2(transform.position()) +
           localBottomAreaCenterOffset2D() * Vector2(GetWorldScaleForXFlipping(transform));
}

Vector3 SortingData::WorldPosForVisualBoundsCenter(const Transform& transform) const {
    return transform.position() + localVisualBoundsCenterOffset() * GetWorldScaleForXFlipping(transform);
}

Bounds SortingData::ToBounds(const Transform& transform) const {
    return Bounds::fromSize(WorldPosForCollisionCenter3D(transform), _size);
}

Bounds SortingData::ToRendererBounds(const Transform& transform) const {
    // The picture is flat, so these bounds have no depth, unlike those of `ToBounds`.
    return Bounds::fromSize(WorldPosForVisualBoundsCenter(transform), Vector3(visualBoundsSize(), 0));
}

Vector3 SortingData::GetSortingStartPositionLocal() const {
    // The back face is at the larger z: a box centred at z 0 with a depth of 0.4 starts at 0.2.
    return Vector3(localBottomAreaCenterOffset2D(), _centerOffset.z + _size.z / 2);
}

Vector3 SortingData::GetSortingStartPositionWorld(Vector3 worldPosition, Vector3 scale) const {
    // The full `scale.x` counts here, not just its sign: at a scale of -2 a local x of 1 ends up 2
    // to the left of the position, while y and z keep their local distances.
    return worldPosition + GetSortingStartPositionLocal() * Vector3(scale.x, 1, 1);
}

Vector3 SortingData::GetSortingStartPositionWorld(const Transform& transform) const {
    return GetSortingStartPositionWorld(transform.position(), transform.lossyScale());
}

std::string SortingData::ToString() const {
    return format("SortingData(_size: {}, _centerOffset: {}, _bottomOffset: {}, _visualBoundsDataOverride: {}, "
                  "_bottomAreaYSize: {}, _bottomAreaXSize: {}, _bottomAreaOffset: {})",
                  _size, _centerOffset, _bottomOffset, _visualBoundsDataOverride, _bottomAreaYSize, _bottomAreaXSize,
                  _bottomAreaOffset);
}

} // namespace dv::game
