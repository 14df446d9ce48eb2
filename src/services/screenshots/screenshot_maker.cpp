/*
 * Renders one object at a time into a texture, with a camera that is otherwise disabled. Either
 * the item is carried to the camera and scaled to its fixed view, or the camera is carried to the
 * item, fitted to it and put back. Both ways need the item's bounds first and return a text when
 * there are none. The pooled maker adds textures that are lent out per tracker and reused.
 */
#include "services/screenshots/screenshot_maker.h"

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/world_skeleton.h"
#include "kit/effects/renderers.h"
#include "kit/transforms/hierarchy.h"

namespace dv::services {
namespace {

constexpr Vector3 CAMERA_POSITION{10000, 10000, 10000};
// Its x and y must equal the camera's, because offsets measured after the move are taken from the
// camera. The 50 units in z lie within the clip range.
constexpr Vector3 TELEPORT_POSITION{10000, 10000, 10050};
const std::string NO_RENDERERS = "NO RENDERERS";

Option<Bounds> boundsOf(SceneObject& item, bool includeInactive) {
    auto renderers = item.componentsInChildren<Renderer>(includeInactive ? Inactive::Include : Inactive::Skip);
    // A skeleton is a mesh of its slots' pictures, as a garment carried out of the room editor's catalogue shows.
    std::erase_if(renderers, [](Renderer* renderer) {
        return !dynamic_cast<MeshRenderer*>(renderer) && !dynamic_cast<SpriteRenderer*>(renderer) &&
               !dynamic_cast<WorldSkeleton*>(renderer);
    });
    const Option<Bounds> bounds = CombinedBounds(renderers);
    if (!bounds) {
        Log::Error("No renderers found on " + item.name() + "!", &item);
    }
    return bounds;
}

// Depth is left out, as it does not change the size of an orthographic picture.
float longerSide(const Bounds& bounds) {
    return std::max(bounds.size().x, bounds.size().y);
}

} // namespace

ScreenshotMaker::ScreenshotMaker() : _screenshotCamera(SceneObject::create("ScreenshotCamera").addComponent<Camera>()) {
    _screenshotCamera->setEnabled(false);
    _screenshotCamera->setMain(false);
    _screenshotCamera->transform().setPosition(CAMERA_POSITION);
    // This is half the height, so the view is 0.5 units high.
    _screenshotCamera->setOrthographicSize(0.25f);
    _screenshotCamera->setOrder(20);
    _screenshotCamera->setClipRange(0.3f, 1000);
    _screenshotCamera->setClearMode(ClearMode::Color);
    // With an alpha of 0, what the item does not cover stays transparent.
    _screenshotCamera->setBackground({0.18f, 0.52f, 1, 0});
}

Either<std::string, ScreenshotMaker::ScreenshotResult>
ScreenshotMaker::TakeScreenShotByTeleportingItem(SceneObject& item, RenderTexture& texture,
                                                 bool includeInactiveRenderers,
                                                 const Option<Bounds>& customBounds) const {
    Transform& place = item.transform();
    const Vector3 home = place.position();
    const Vector3 camera = _screenshotCamera->transform().position();
    item.setParent(nullptr);
    place.setPosition(TELEPORT_POSITION);
    // Given bounds are shifted as if the pivot stood at the camera. With the item at (1, 2) and a
    // centre at (1, 3), the offset below comes out as (0, 1), the same as when measured after the
    // move.
    const Option<Bounds> bounds = customBounds
                                      ? Some(Bounds{customBounds->center + (camera - home), customBounds->extents})
                                      : boundsOf(item, includeInactiveRenderers);
    if (!bounds) {
        return NO_RENDERERS;
    }

    // Fits the longer side and the margin into the view. A side of 2 with a margin of 0.5 gives
    // 0.5 / 2.5 = 0.2, so the item fills 0.4 of the 0.5 units.
    const float scale = 2 * _screenshotCamera->orthographicSize() / (addToScaleExtra + longerSide(*bounds));
    const Vector2 offset(bounds->center - camera);
    place.setLocalScale(Vector3(scale));
    // Scaling happens around the pivot, so the offset shrinks too. An offset of (0, 1) at scale
    // 0.2 puts the pivot 0.2 below the camera, and the centre in the middle.
    place.setPosition(Vector3(Vector2(camera) - offset * scale, TELEPORT_POSITION.z));
    _screenshotCamera->renderInto(texture);
    place.setPosition(home);
    place.setLocalScale(Vector3(1));
    return ScreenshotResult{texture, scale, offset};
}

Either<std::string, Handle<RenderTexture>>
ScreenshotMaker::TakeScreenShotByMovingCamera(SceneObject& item, RenderTexture& texture,
                                              bool includeInactiveRenderers) const {
    const Option<Bounds> bounds = boundsOf(item, includeInactiveRenderers);
    if (!bounds) {
        return NO_RENDERERS;
    }
    Camera& camera = *_screenshotCamera;
    const Vector3 position = camera.transform().position();
    const float size = camera.orthographicSize();
    // Half the longer side plus a tenth: an item of 2 by 1 gives 1.1, a view 2.2 units high.
    camera.setOrthographicSize(longerSide(*bounds) * 0.5f * 1.1f);
    // Standing 100 units off in z keeps the item within the clip range set in the constructor.
    camera.transform().setPosition(WithZ(bounds->center, item.transform().position().z - 100));
    camera.renderInto(texture);
    camera.transform().setPosition(position);
    camera.setOrthographicSize(size);
    return Handle(texture);
}

struct ScreenshotMakerWithPooledRenderTextures::Pool {
    static constexpr int SAMPLES = 4;

    Vector2Int size;
    std::vector<Owned<RenderTexture>> idle;
    std::size_t mostIdle = 10000;
};

ScreenshotMakerWithPooledRenderTextures::ScreenshotMakerWithPooledRenderTextures(Vector2Int renderTextureSize,
                                                                                 const ITracker& tracker)
    : _renderTexturesPool(std::make_shared<Pool>(Pool{renderTextureSize})) {
    // The callback shares the pool and copies the camera handle, so it does not need the maker to
    // be alive.
    tracker.Track([pool = _renderTexturesPool, camera = maker.camera()] {
        pool->idle.clear();
        // A limit of 0 turns away the textures still lent out, so they are freed on their return.
        pool->mostIdle = 0;
        kit::DestroySafeSceneObject(camera);
    });
}

RenderTexture& ScreenshotMakerWithPooledRenderTextures::borrow(const ITracker& tracker) const {
    Pool& pool = *_renderTexturesPool;
    if (pool.idle.empty()) {
        // Each shot clears it first.
        pool.idle.push_back(makeOwned<RenderTexture>(pool.size, Pool::SAMPLES));
        pool.idle.back()->setSamplesOnlyWhileDrawing(true);
    }
    // The shared pointer keeps the texture owned by the callback even if that is copied.
    const auto lent = std::make_shared<Owned<RenderTexture>>(std::move(pool.idle.back()));
    pool.idle.pop_back();
    // Refers to the texture itself, so moving its owner back into the pool does not change the
    // address.
    RenderTexture& texture = **lent;
    tracker.Track([pool = _renderTexturesPool, lent] {
        if (pool->idle.size() < pool->mostIdle) {
            pool->idle.push_back(std::move(*lent));
        }
        lent->reset();
    });
    return texture;
}

Either<std::string, ScreenshotMaker::ScreenshotResult>
ScreenshotMakerWithPooledRenderTextures::TakeScreenShotByTeleportingItem(SceneObject& item, const ITracker& tracker,
                                                                         bool includeInactiveRenderers,
                                                                         const Option<Bounds>& customBounds) const {
    // The texture is borrowed before the item is measured, so a result without renderers also
    // holds one until the tracker is disposed.
    return maker.TakeScreenShotByTeleportingItem(item, borrow(tracker), includeInactiveRenderers, customBounds);
}

Either<std::string, Handle<RenderTexture>>
ScreenshotMakerWithPooledRenderTextures::TakeScreenShotByMovingCamera(SceneObject& item, const ITracker& tracker,
                                                                      bool includeInactiveRenderers) const {
    return maker.TakeScreenShotByMovingCamera(item, borrow(tracker), includeInactiveRenderers);
}

} // namespace dv::services
