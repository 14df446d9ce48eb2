/*
 * Shifts backdrop layers by a share of the travel of a camera or of a content transform. Both
 * classes work out the range over which view and area overlap, store each layer's start against
 * it, and then map the current position onto -1 to 1 within it. `Parallax` does this in
 * `SetupPositions`, which needs the camera from `PostLoadInit`, and hooks `UpdateLayerPositions`
 * to that camera's rendering. `ParallaxMono` fixes its range once in `onWake`. Each x is computed
 * from the stored start and not from the last x, so repeated updates don't add up.
 */
#include "game/parallax/parallax.h"

#include "core/types/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/camera/camera_controller.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"

namespace dv::game {
namespace {

/// Where the value lies between the two ends, from 0 to 1; 0 when they meet.
float between(float value, float from, float to) {
    return from == to ? 0.f : Clamp01((value - from) / (to - from));
}

/// From -1 at one end to +1 at the other; -1 when they meet.
float signedBetween(float value, float from, float to) {
    // A value of 5 between 0 and 20 gives 2 * 5 / 20 - 1 = -0.5. The check for equal ends prevents
    // a division by zero.
    return from == to ? -1.f : 2 * (Clamp(value, from, to) - from) / (to - from) - 1;
}

} // namespace

void ParallaxLayer::describe(TypeBuilder<ParallaxLayer>& type) {
    type.field("_layerTransform", &ParallaxLayer::_layerTransform).notNull();
    type.field("_parallaxFactor", &ParallaxLayer::_parallaxFactor);
    type.field("_parallaxFactorY", &ParallaxLayer::_parallaxFactorY);
    type.field("_centeringFactor", &ParallaxLayer::_centeringFactor);
    type.field("_centeringFactorY", &ParallaxLayer::_centeringFactorY);
}

ParallaxSizes ParallaxSizes::CalculateCameraSize(const Camera& camera, Vector2 size) {
    ParallaxSizes sizes;
    // The orthographic size is half the height of the view: a size of 5 with an aspect of 1.6 sees
    // 16 by 10.
    sizes.camHeight = 2 * camera.orthographicSize();
    sizes.camWidth = sizes.camHeight * camera.aspect();
    sizes.areaWidth = size.x > 0 ? size.x : sizes.camWidth;
    sizes.areaHeight = size.y > 0 ? size.y : sizes.camHeight;
    return sizes;
}

void Parallax::describe(TypeBuilder<Parallax>& type) {
    type.field("_layers", &Parallax::_layers);
    type.field("_calculateYAxis", &Parallax::_calculateYAxis);
}

void Parallax::Initialize(InteractableObjectBaseInit& init) {
    const DisposableTracker tracker = _tracker;
    init.sceneObjectTracker().Track([tracker] { tracker.Dispose(); });
}

void Parallax::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _camera = commonArgs.cameraController().MainCamera();
    SetupPositions(true);
}

// The start is kept in the object's local space, so it moves and turns with the object. Only x and
// y were stored; z comes from where the layer is now.
Vector2 Parallax::StartingWorldPosition(const ParallaxLayer& layer) const {
    const Transform& movable = owner().transform();
    const float z = movable.inverseTransformPoint(layer._layerTransform->position()).z;
    return XY(movable.transformPoint({layer.startingLocalPositionX, layer.startingLocalPositionY, z}));
}

void Parallax::SetupPositions(bool isInitial) {
    _tracker.Dispose();
    if (!_camera) {
        return;
    }
    const SortingData& footprint = owner().currentSortingData();
    const Vector2 centre = owner().getTransform().position2D() + footprint.localCollisionCenterOffset2D();
    _sizes = ParallaxSizes::CalculateCameraSize(*_camera, XY(footprint.collisionSize()));
    // At this distance between the centres, view and area just touch. A view 10 wide and an area
    // 20 wide give 15, so the camera counts from 15 left of the centre to 15 right of it.
    _maxOffsetX = (_sizes.camWidth + _sizes.areaWidth) / 2;
    _maxOffsetY = (_sizes.camHeight + _sizes.areaHeight) / 2;
    _left = centre.x - _maxOffsetX;
    _right = centre.x + _maxOffsetX;
    _bottom = centre.y - _maxOffsetY;
    _top = centre.y + _maxOffsetY;

    for (ParallaxLayer& layer : _layers) {
        // Later calls find the layers already shifted. Taking their places again would make that
        // shift part of the start.
        if (isInitial) {
            const Vector3 local = owner().transform().inverseTransformPoint(layer._layerTransform->position());
            layer.startingLocalPositionX = local.x;
            layer.startingLocalPositionY = local.y;
        }
        const Vector2 start = StartingWorldPosition(layer);
        // With a range from -15 to 15, a start at 6 and a factor of 0.5, this is 15 * (2 * 0.7 -
        // 1) * 0.5 = 3.
        layer.startingOffsetX = _maxOffsetX * (2 * between(start.x, _left, _right) - 1) * layer._parallaxFactor;
        layer.startingOffsetY = layer._parallaxFactorY * _maxOffsetY * (2 * between(start.y, _bottom, _top) - 1);
    }
    UpdateLayerPositions(_camera->transform().position());

    _hookOwner = makeOwned<Object>();
    const Handle<Parallax> self(*this);
    const Handle<Camera> main = _camera;
    renderSystem().onBeforeRender(_hookOwner.handle(), [self, main](Camera& camera) {
        // Other cameras that draw must not move the layers, so only the one captured at setup
        // passes.
        if (self && main && &camera == main.get()) {
            self->UpdateLayerPositions(camera.transform().position());
        }
    });
    _tracker.Track([self] {
        if (self) {
            self->_hookOwner = {};
        }
    });
}

void Parallax::UpdateLayerPositions(Vector3 cameraPosition) {
    const float nx = signedBetween(cameraPosition.x, _left, _right);
    const float ny = signedBetween(cameraPosition.y, _bottom, _top);
    const float centreOffsetY = owner().currentSortingData().localCollisionCenterOffset2D().y;
    for (const ParallaxLayer& layer : _layers) {
        if (!layer._layerTransform) {
            continue;
        }
        Transform& tr = *layer._layerTransform;
        const Vector2 start = StartingWorldPosition(layer);
        const Vector3 now = tr.position();
        // `_centeringFactor` decides where the camera finds the layer at its start: at 0 over the
        // middle of the area, at 1 over the layer's own start. In the example above, a camera at 6
        // then gives 6 - 3 + 0.4 * 15 * 0.5 = 6.
        const float x =
            start.x - layer.startingOffsetX * layer._centeringFactor + nx * _maxOffsetX * layer._parallaxFactor;
        const float y = _calculateYAxis ? start.y + _sizes.camHeight / 2 + 0.01f + centreOffsetY +
                                              layer._parallaxFactorY * (ny + layer._centeringFactorY) * _maxOffsetY
                                        : now.y;
        tr.setPosition({x, y, now.z});
    }
}

void ParallaxMono::describe(TypeBuilder<ParallaxMono>& type) {
    type.base<Component>();
    type.field("_camera", &ParallaxMono::_camera).notNull();
    type.field("_contentTransform", &ParallaxMono::_contentTransform).notNull();
    type.field("_parallaxSize", &ParallaxMono::_parallaxSize);
    type.field("_layers", &ParallaxMono::_layers);
}

void ParallaxMono::onWake() {
    const ParallaxSizes sizes = ParallaxSizes::CalculateCameraSize(*_camera, _parallaxSize);
    _maxOffset = (sizes.camWidth + sizes.areaWidth) / 2;
    const float x = transform().position().x;
    _left = x - _maxOffset;
    _right = x + _maxOffset;
    for (ParallaxLayer& layer : _layers) {
        layer.startingWorldPositionX = layer._layerTransform->position().x;
        const float u = between(layer.startingWorldPositionX, _left, _right);
        // The share is 1 minus the factor because the content moves here and not the camera: a
        // factor of 1 keeps the layer still, and 0 moves it as far as the content.
        layer.startingOffsetX = (1 - layer._parallaxFactor) * _maxOffset * (2 * u - 1);
    }
}

void ParallaxMono::onAfterUpdate() {
    const float x = _contentTransform->position().x;
    // Outside the range the layers stay where the last update put them.
    if (x < _left || x > _right) {
        return;
    }
    const float n = signedBetween(x, _left, _right);
    for (const ParallaxLayer& layer : _layers) {
        Transform& tr = *layer._layerTransform;
        const Vector3 now = tr.position();
        tr.setPosition({layer.startingWorldPositionX - layer.startingOffsetX * layer._centeringFactor +
                            n * _maxOffset * (1 - layer._parallaxFactor),
                        now.y, now.z});
    }
}

} // namespace dv::game
