#pragma once

#include "core/reactive/tracker.h"
#include "engine/scene/component.h"
#include "game/objects/property.h"

namespace dv::engine {
class Camera;
}

namespace dv::game {

/// A backdrop layer that follows the camera by a share of its travel.
class ParallaxLayer {
public:
    static void describe(TypeBuilder<ParallaxLayer>& type);

    ParallaxLayer() = default;
    ParallaxLayer(Handle<Transform> layerTransform, float parallaxFactor)
        : _layerTransform(layerTransform), _parallaxFactor(parallaxFactor) {}

    Handle<Transform> _layerTransform;
    /// 0 follows none of the camera's travel, 1 all of it.
    float _parallaxFactor = 0;
    float _parallaxFactorY = 0;
    /// How much of the starting offset is taken back.
    float _centeringFactor = 0;
    float _centeringFactorY = 0;

    float startingLocalPositionX = 0;
    float startingWorldPositionX = 0;
    float startingOffsetX = 0;
    float startingLocalPositionY = 0;
    float startingWorldPositionY = 0;
    float startingOffsetY = 0;
};

/// The size of what a camera sees, and of the area that the layers span.
struct ParallaxSizes {
    float camWidth = 0;
    float camHeight = 0;
    float areaWidth = 0;
    float areaHeight = 0;

    /// A size that is not positive is the camera's view.
    static ParallaxSizes CalculateCameraSize(const Camera& camera, Vector2 size);
};

/// Moves its object's backdrop layers with the game camera, so that they seem to lie at different depths. The area is
/// the object's footprint: where the camera stands in the range from which it sees that area decides each layer's
/// shift. The layers move just before the game camera draws. Nothing is saved.
class Parallax final : public ISerializedInteractable {
public:
    static void describe(TypeBuilder<Parallax>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    /// Again whenever the object has moved or changed its size; only the first takes the layers' places.
    void SetupPositions(bool isInitial);
    void UpdateLayerPositions(Vector3 cameraPosition);

    std::span<const ParallaxLayer> layers() const { return _layers; }

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    Vector2 StartingWorldPosition(const ParallaxLayer& layer) const;

    std::vector<ParallaxLayer> _layers;
    bool _calculateYAxis = false;

    ParallaxSizes _sizes;
    float _left = 0;
    float _right = 0;
    float _bottom = 0;
    float _top = 0;
    float _maxOffsetX = 0;
    float _maxOffsetY = 0;
    Handle<Camera> _camera;
    DisposableTracker _tracker;
    /// The camera hook lives as long as this.
    Owned<Object> _hookOwner;
};

/// The same kind of layers for a view of their own, which follow the horizontal place of a content transform seen by
/// a fixed camera.
class ParallaxMono final : public Component {
public:
    static void describe(TypeBuilder<ParallaxMono>& type);

    std::span<const ParallaxLayer> layers() const { return _layers; }

private:
    void onWake() override;
    void onAfterUpdate() override;

    Handle<Camera> _camera;
    Handle<Transform> _contentTransform;
    Vector2 _parallaxSize{10, 5};
    std::vector<ParallaxLayer> _layers;

    float _maxOffset = 0;
    float _left = 0;
    float _right = 0;
};

} // namespace dv::game
