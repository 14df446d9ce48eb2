/*
 * Turns the places that interface effects aim at into canvas positions. A world point goes through
 * a camera and is scaled to the canvas, while an interface rectangle's own position is used
 * directly, without a camera. `SomeCameraSees` tests the same fallback to the main camera that
 * `WorldToCanvas` relies on, so a caller can ask first and avoid the exception.
 */
#include "game/camera/screen_points.h"

#include "core/types/type_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace dv::game {

bool SomeCameraSees(const Camera* camera) {
    return camera || Camera::main();
}

Vector2 WorldToCanvas(const Canvas& canvas, Vector3 worldPosition, const Camera* camera) {
    const Handle<Camera> main = camera ? Handle<Camera>() : Camera::main();
    const Camera* seeing = camera ? camera : main.get();
    if (!seeing) {
        throw std::logic_error("WorldToCanvas: there is no camera to see the point.");
    }
    // Viewport coordinates are shares of the view, so (0.25, 0.5) on a canvas of 1600 by 900
    // becomes (400, 450). The depth is dropped.
    const Vector3 viewport = seeing->worldToViewport(worldPosition);
    return Vector2(viewport) * canvas.uiRect().size();
}

void CutoutWorldSpacePointData::describe(TypeBuilder<CutoutWorldSpacePointData>& type) {
    type.field("_transformToSamplePositionFrom", &CutoutWorldSpacePointData::_transformToSamplePositionFrom);
    type.field("_offset", &CutoutWorldSpacePointData::_offset);
}

Vector2 CutoutWorldSpacePointData::GetScreenPosition(const Camera* camera, const Canvas& canvas,
                                                     const Transform& transform, Vector3 offset) {
    return WorldToCanvas(canvas, transform.position() + offset, camera);
}

Vector2 CutoutWorldSpacePointData::GetScreenPosition(const Camera* camera, const Canvas& canvas) const {
    // The handle is followed without a test, so `isValid()` must hold before this is called.
    return GetScreenPosition(camera, canvas, *_transformToSamplePositionFrom, _offset);
}

Vector2 CutoutWorldSpacePointData::WorldPosition() const {
    return Vector2(_transformToSamplePositionFrom->position() + _offset);
}

void CutoutScreenSpaceRectData::describe(TypeBuilder<CutoutScreenSpaceRectData>& type) {
    type.field("_transformToSamplePositionFrom", &CutoutScreenSpaceRectData::_transformToSamplePositionFrom);
    type.field("_offset", &CutoutScreenSpaceRectData::_offset);
}

Vector2 CutoutScreenSpaceRectData::WorldPosition() const {
    // The sum is made in three dimensions and then loses its z, so a z in the offset has no
    // effect.
    return Vector2(_transformToSamplePositionFrom->transform().position() + _offset);
}

} // namespace dv::game
