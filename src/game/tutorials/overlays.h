#pragma once

// The dimming overlay with holes where a finger may touch, and the arrows that point the way. Positions are canvas
// units from the canvas's bottom-left corner.

#include "engine/scene/component.h"
#include "engine/ui/ui_image.h"
#include "game/camera/screen_points.h"
#include "game/tutorials/locations.h"

namespace dv::engine {
class Camera;
class Canvas;
class Material;
class RayCaster;
class UiRect;
} // namespace dv::engine

namespace dv::game::tutorials {

/// The squared distance from `p` to the segment from `v` to `w`.
float DistanceToSegmentSquared(Vector2 p, Vector2 v, Vector2 w);
/// Stretches a band between two canvas points: as long as the distance plus its own height, turned to join them.
void PlaceBetween(UiRect& visual, Vector2 from, Vector2 to);

/// The objects remembered in a slot.
struct CutoutObjectIdentifierData {
    static void describe(TypeBuilder<CutoutObjectIdentifierData>& type);
    ObjectIdentifier _identifier = ObjectIdentifier::Object1;
    Vector3 _offset{};
};

/// The dark image, which a touch inside a hole passes through.
class OverlayCutoutsImage final : public UiImage {
public:
    using Callback = std::function<bool(Vector2 screenPoint, const Camera* eventCamera)>;
    static void describe(TypeBuilder<OverlayCutoutsImage>& type);

    bool hitTest(Vector2 screenPoint, const Camera* camera) const override;

    Callback raycastCallback = [](Vector2, const Camera*) { return true; };
};

/// Draws the dim, and clears it inside the holes when its image's material has a shader that can (that of
/// "tutorials/dim", for up to `MAX_CLEARED_HOLES` holes). Beyond those a hole still lets touches through.
class OverlayCutouts final : public Component {
public:
    static constexpr int MAX_CLEARED_HOLES = 8;

    struct CutoutImageInstance {
        Handle<UiRect> instantiatedVisual;
        std::shared_ptr<CutoutPoint> p1, p2;
        float size = 100;
        Vector2 p1ScreenPos{}, p2ScreenPos{};
    };

    static void describe(TypeBuilder<OverlayCutouts>& type);

    void AddOverlay(std::shared_ptr<CutoutPoint> p1, std::shared_ptr<CutoutPoint> p2, float size);
    /// The first hole of exactly these two points; nothing when there is none.
    void RemoveOverlay(const std::shared_ptr<CutoutPoint>& p1, const std::shared_ptr<CutoutPoint>& p2);
    const Handle<RayCaster>& raycaster() const { return _raycaster; }
    const std::vector<CutoutImageInstance>& overlays() const { return _overlays; }
    /// Whether the dark image takes a touch at this screen point.
    bool takesTouch(Vector2 screenPoint, const Camera* eventCamera) const;
    /// Follows the points now, as after each frame.
    void refresh();

private:
    void onWake() override;
    void onAfterUpdate() override { refresh(); }
    void update(CutoutImageInstance& instance) const;
    void showWhileAny();
    /// Tells the dim's shader where the holes are now.
    void clearHolesInDim();

    Handle<UiRect> _cutoutTemplate;
    Handle<OverlayCutoutsImage> _overlayImage;
    Handle<RayCaster> _raycaster;
    Handle<Canvas> _canvas;
    Handle<Camera> _camera;
    std::vector<CutoutImageInstance> _overlays;
    /// The dim's own copy of its material, which holds the holes.
    Owned<Material> _dimMaterial;
};

/// One end of an arrow, which stays `offsetTowardsOtherPoint` away from it.
class ArrowPoint {
public:
    virtual ~ArrowPoint() = default;
    virtual bool isValid() const = 0;
    virtual float offsetTowardsOtherPoint() const = 0;
    virtual Vector3 GetWorldPosition() const = 0;
    virtual Vector2 GetScreenPosition(const Camera* camera, const Canvas& canvas) const = 0;
    virtual bool isInWorld() const { return false; }
};

class ArrowWorldSpacePointData final : public ArrowPoint {
public:
    static void describe(TypeBuilder<ArrowWorldSpacePointData>& type);
    ArrowWorldSpacePointData() = default;
    ArrowWorldSpacePointData(Handle<Transform> transform, Vector3 offset, float offsetTowardsOtherPoint)
        : _transformToSamplePositionFrom(transform),
          _offset(offset),
          _offsetTowardsOtherPoint(offsetTowardsOtherPoint) {}

    bool isValid() const override { return static_cast<bool>(_transformToSamplePositionFrom); }
    float offsetTowardsOtherPoint() const override { return _offsetTowardsOtherPoint; }
    Vector3 GetWorldPosition() const override;
    Vector2 GetScreenPosition(const Camera* camera, const Canvas& canvas) const override;
    bool isInWorld() const override { return true; }

    Handle<Transform> _transformToSamplePositionFrom;
    Vector3 _offset{};
    float _offsetTowardsOtherPoint = 0;
};

class ArrowScreenSpaceRectData final : public ArrowPoint {
public:
    static void describe(TypeBuilder<ArrowScreenSpaceRectData>& type);

    bool isValid() const override { return static_cast<bool>(_transformToSamplePositionFrom); }
    float offsetTowardsOtherPoint() const override { return _offsetTowardsOtherPoint; }
    Vector3 GetWorldPosition() const override;
    Vector2 GetScreenPosition(const Camera*, const Canvas&) const override { return Vector2(GetWorldPosition()); }

    Handle<UiRect> _transformToSamplePositionFrom;
    Vector3 _offset{};
    float _offsetTowardsOtherPoint = 0;
};

struct ArrowObjectIdentifierData {
    static void describe(TypeBuilder<ArrowObjectIdentifierData>& type);
    ObjectIdentifier _identifier = ObjectIdentifier::Object1;
    Vector3 _offset{};
    float _offsetTowardsOtherPoint = 0;
};

class OverlayArrows final : public Component {
public:
    /// Arrows hide while their ends are closer than their offsets and this.
    static constexpr float MIN_VISIBLE_LENGTH = 15;

    struct ArrowInstance {
        Handle<UiRect> instantiatedVisual;
        std::shared_ptr<ArrowPoint> p1, p2;
        Vector2 p1ScreenPos{}, p2ScreenPos{};
    };

    static void describe(TypeBuilder<OverlayArrows>& type);

    void AddArrow(std::shared_ptr<ArrowPoint> p1, std::shared_ptr<ArrowPoint> p2);
    void RemoveArrow(const std::shared_ptr<ArrowPoint>& p1, const std::shared_ptr<ArrowPoint>& p2);
    const std::vector<ArrowInstance>& overlays() const { return _overlays; }
    void refresh();

private:
    void onWake() override;
    void onAfterUpdate() override { refresh(); }
    void update(ArrowInstance& instance) const;
    void showWhileAny();

    Handle<UiRect> _template;
    Handle<Canvas> _canvas;
    Handle<Camera> _camera;
    std::vector<ArrowInstance> _overlays;
};

} // namespace dv::game::tutorials
