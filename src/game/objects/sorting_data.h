#pragma once

#include "core/types/type_fwd.h"
#include "game/forward.h"

namespace dv::game {

/// The rectangle that an object's picture takes up, where that differs from its collision box.
struct VisualBoundsData {
    static void describe(TypeBuilder<VisualBoundsData>& type);

    Vector2 size;
    Vector3 centerOffset;

    bool operator==(const VisualBoundsData&) const = default;
};

/// An object's footprint: its collision box, whose depth is the thickness of its slab in the draw order, and its
/// bottom area, the patch of floor or shelf that it stands on.
///
/// Offsets are from the object's pivot. They are mirrored in x with the object, but never scaled.
class SortingData {
public:
    /// The thickness of a thin default strip.
    static constexpr float DEFAULT_BOTTOM_DEPTH = 0.025f;

    static void describe(TypeBuilder<SortingData>& type);

    SortingData() = default;
    SortingData(Vector3 size, Vector3 centerOffset, float bottomAreaYSize = 0, Option<float> bottomAreaXSize = None,
                Vector2 bottomAreaOffset = {}, Option<VisualBoundsData> visualBoundsDataOverride = None);

    // The collision box
    Vector3 collisionSize() const { return _size; }
    Vector2 collisionSize2D() const { return Vector2(_size); }
    float depth() const { return _size.z; }
    Vector3 localCollisionCenterOffset() const { return _centerOffset; }
    Vector2 localCollisionCenterOffset2D() const { return Vector2(_centerOffset); }
    void setCollisionSize(Vector3 size) { _size = size; }
    void setCollisionSize2D(Vector2 size) { _size = Vector3(size, _size.z); }
    void setDepth(float depth) { _size.z = depth; }
    void setLocalCollisionCenterOffset(Vector3 offset) { _centerOffset = offset; }
    void setLocalCollisionCenterOffset2D(Vector2 offset) { _centerOffset = Vector3(offset, _centerOffset.z); }

    // The bottom area. Without a width of its own it is as wide as the collision box.
    float bottomAreaYSize() const { return _bottomAreaYSize; }
    Option<float> bottomAreaXSize() const { return _bottomAreaXSize; }
    Vector2 bottomAreaOffset() const { return _bottomAreaOffset; }
    Vector2 bottomArea2DSize() const { return {_bottomAreaXSize.GetOrElse(_size.x), _bottomAreaYSize}; }
    Vector2 localBottomAreaBottomOffset2D() const;
    Vector2 localBottomAreaCenterOffset2D() const;
    Vector2 localBottomAreaTopOffset2D() const;
    void setBottomAreaYSize(float height) { _bottomAreaYSize = height; }
    void setBottomAreaXSize(Option<float> width) { _bottomAreaXSize = width; }
    void setBottomAreaOffset(Vector2 offset) { _bottomAreaOffset = offset; }
    /// Moves the top edge to `top.y`. An edge below the bottom one is logged and refused.
    void setLocalBottomAreaTopOffset2D(Vector2 top);

    // The picture. Without an override it is the collision box.
    const Option<VisualBoundsData>& visualBoundsDataOverride() const { return _visualBoundsDataOverride; }
    Vector2 visualBoundsSize() const { return visualBounds().size; }
    Vector3 localVisualBoundsCenterOffset() const { return visualBounds().centerOffset; }
    void setVisualBoundsDataOverride(Option<VisualBoundsData> bounds) { _visualBoundsDataOverride = bounds; }
    void setVisualBoundsSize(Vector2 size);
    void setLocalVisualBoundsCenterOffset(Vector3 offset);
    /// Makes the override the collision box, a little larger.
    void CopyCollisionDataToVisualBounds();

    // In the world. The forms with a position say where it would be if the object stood there.
    Vector3 WorldPosForCollisionCenter3D(const Transform& transform) const;
    Vector3 WorldPosForCollisionCenter3D(Vector3 position, const Transform& transform) const;
    Vector2 WorldPosForCollisionCenter2D(const Transform& transform) const;
    Vector2 WorldPosForCollisionCenter2D(Vector3 position, const Transform& transform) const;
    Vector2 WorldPosForBottomAreaCenter(const Transform& transform) const;
    Vector3 WorldPosForVisualBoundsCenter(const Transform& transform) const;
    Bounds ToBounds(const Transform& transform) const;
    Bounds ToRendererBounds(const Transform& transform) const;

    /// The middle of the bottom area, at the back face of the box. In the world its x alone is scaled.
    Vector3 GetSortingStartPositionLocal() const;
    Vector3 GetSortingStartPositionWorld(Vector3 worldPosition, Vector3 scale) const;
    Vector3 GetSortingStartPositionWorld(const Transform& transform) const;

    std::string ToString() const;
    bool operator==(const SortingData&) const = default;

private:
    VisualBoundsData visualBounds() const;

    Vector3 _size;
    Vector3 _centerOffset;
    /// Stored and compared, but no geometry reads it.
    Vector2 _bottomOffset;
    Option<VisualBoundsData> _visualBoundsDataOverride;
    float _bottomAreaYSize = 0;
    Option<float> _bottomAreaXSize;
    Vector2 _bottomAreaOffset;
};

} // namespace dv::game
