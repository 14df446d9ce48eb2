#pragma once

// Points that something on the interface aims at: a place in the world that a camera sees, or a rectangle of the
// interface itself. Positions on a canvas are canvas units from its bottom-left corner.

#include "core/types/type_builder.h"
#include "engine/scene/transform.h"

namespace dv::engine {
class Camera;
class Canvas;
class UiRect;
} // namespace dv::engine

namespace dv::game {

/// A world point seen by `camera`, in canvas units; the main camera stands in for none. Throws when there is neither.
Vector2 WorldToCanvas(const Canvas& canvas, Vector3 worldPosition, const Camera* camera);
/// Whether `camera`, or else a main camera, is there to see world points.
bool SomeCameraSees(const Camera* camera);

/// One end of a hole of the dimming overlay, or the start of a flight across the interface.
class CutoutPoint {
public:
    virtual ~CutoutPoint() = default;
    virtual bool isValid() const = 0;
    virtual Vector2 GetScreenPosition(const Camera* camera, const Canvas& canvas) const = 0;
    virtual Vector2 WorldPosition() const = 0;
    /// A point in the world needs a camera to be placed on the canvas.
    virtual bool isInWorld() const { return false; }
};

/// A transform's position plus an offset.
class CutoutWorldSpacePointData final : public CutoutPoint {
public:
    static void describe(TypeBuilder<CutoutWorldSpacePointData>& type);
    CutoutWorldSpacePointData() = default;
    CutoutWorldSpacePointData(Handle<Transform> transform, Vector3 offset)
        : _transformToSamplePositionFrom(transform), _offset(offset) {}

    static Vector2 GetScreenPosition(const Camera* camera, const Canvas& canvas, const Transform& transform,
                                     Vector3 offset);
    bool isValid() const override { return static_cast<bool>(_transformToSamplePositionFrom); }
    Vector2 GetScreenPosition(const Camera* camera, const Canvas& canvas) const override;
    Vector2 WorldPosition() const override;
    bool isInWorld() const override { return true; }
    const Handle<Transform>& transformToSamplePositionFrom() const { return _transformToSamplePositionFrom; }
    Vector3 offset() const { return _offset; }

    Handle<Transform> _transformToSamplePositionFrom;
    Vector3 _offset{};
};

/// A rectangle of the interface, whose world position counts as canvas units.
class CutoutScreenSpaceRectData final : public CutoutPoint {
public:
    static void describe(TypeBuilder<CutoutScreenSpaceRectData>& type);
    CutoutScreenSpaceRectData() = default;
    CutoutScreenSpaceRectData(Handle<UiRect> rect, Vector3 offset)
        : _transformToSamplePositionFrom(rect), _offset(offset) {}

    bool isValid() const override { return static_cast<bool>(_transformToSamplePositionFrom); }
    Vector2 GetScreenPosition(const Camera*, const Canvas&) const override { return WorldPosition(); }
    Vector2 WorldPosition() const override;

    Handle<UiRect> _transformToSamplePositionFrom;
    Vector3 _offset{};
};

} // namespace dv::game
