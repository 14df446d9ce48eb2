#pragma once

#include "core/reactive/tracker.h"

namespace dv::engine {
class Camera;
class RenderTexture;
class SceneObject;
} // namespace dv::engine

namespace dv::services {

/// Takes pictures of single objects, with a camera far from the world. That camera belongs to the scene that is active
/// when the maker is made, and goes with it unless `camera` is destroyed first. Only sprites and meshes count towards
/// an object's size; without any, the result is the text "NO RENDERERS".
class ScreenshotMaker {
public:
    struct ScreenshotResult {
        Handle<RenderTexture> renderTexture;
        float scaleUsed = 1;
        /// From the item's pivot to its centre, before scaling.
        Vector2 offsetUsed;
    };

    ScreenshotMaker();

    /// For throw-away copies: the item loses its parent and its scale. `customBounds` are where the item is now.
    Either<std::string, ScreenshotResult> TakeScreenShotByTeleportingItem(SceneObject& item, RenderTexture& texture,
                                                                          bool includeInactiveRenderers,
                                                                          const Option<Bounds>& customBounds) const;
    /// Leaves the item alone, and shows what is around it too.
    Either<std::string, Handle<RenderTexture>> TakeScreenShotByMovingCamera(SceneObject& item, RenderTexture& texture,
                                                                            bool includeInactiveRenderers) const;

    /// A margin around teleported items, in their own units.
    float addToScaleExtra = 0;

    const Handle<Camera>& camera() const { return _screenshotCamera; }

private:
    Handle<Camera> _screenshotCamera;
};

/// The same into textures of one size. Each is the caller's until the tracker given with it is disposed.
class ScreenshotMakerWithPooledRenderTextures {
public:
    /// Disposing `tracker` frees the idle textures, and the others as they come back, and takes the maker's camera
    /// away: made afresh each time the room editor opens, the cameras would otherwise pile up in the location.
    ScreenshotMakerWithPooledRenderTextures(Vector2Int renderTextureSize, const ITracker& tracker);

    Either<std::string, ScreenshotMaker::ScreenshotResult>
    TakeScreenShotByTeleportingItem(SceneObject& item, const ITracker& tracker, bool includeInactiveRenderers,
                                    const Option<Bounds>& customBounds) const;
    Either<std::string, Handle<RenderTexture>> TakeScreenShotByMovingCamera(SceneObject& item, const ITracker& tracker,
                                                                            bool includeInactiveRenderers) const;

    ScreenshotMaker maker;

private:
    struct Pool;

    RenderTexture& borrow(const ITracker& tracker) const;

    std::shared_ptr<Pool> _renderTexturesPool;
};

} // namespace dv::services
