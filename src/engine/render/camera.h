#pragma once

#include "core/math/color.h"
#include "core/types/type_fwd.h"
#include "engine/render/drawable.h"
#include "engine/scene/component.h"

namespace dv::engine {

class RenderTexture;

enum class ClearMode {
    /// The picture starts as the background colour.
    Color,
    /// The camera draws over what earlier ones drew.
    Keep,
};

/// An orthographic camera that looks towards greater z; it may be turned about that axis. Every enabled camera draws
/// the whole screen each frame, in rising `order`, unless it has a target texture: then it draws into that, and only
/// that, before the screen is drawn.
///
/// Screen points are pixels from the bottom left corner, and viewport points run from (0, 0) there to (1, 1). The z of
/// both is the distance in front of the camera. Conversions follow a move or a resize at once.
class Camera : public Component {
public:
    static void describe(TypeBuilder<Camera>& type);

    /// The enabled camera that is marked as the main one; of several, the last enabled.
    static Handle<Camera> main();
    void setMain(bool isMain) { _isMain = isMain; }

    /// Half the height of the view in world units.
    float orthographicSize() const { return _orthographicSize; }
    void setOrthographicSize(float size) { _orthographicSize = size; }
    /// The distances between which things are seen.
    float nearClip() const { return _nearClip; }
    float farClip() const { return _farClip; }
    void setClipRange(float nearClip, float farClip);
    /// One bit for each layer of scene objects that it sees.
    std::uint32_t cullingMask() const { return _cullingMask; }
    void setCullingMask(std::uint32_t mask) { _cullingMask = mask; }
    ClearMode clearMode() const { return _clearMode; }
    void setClearMode(ClearMode mode) { _clearMode = mode; }
    const Color& background() const { return _background; }
    void setBackground(const Color& color) { _background = color; }
    float order() const { return _order; }
    void setOrder(float order) { _order = order; }

    Vector2Int pixelSize() const;
    /// Width over height.
    float aspect() const;
    /// The upright rectangle of the world that is in sight.
    Rect visibleRect() const;

    Vector3 worldToViewport(Vector3 world) const;
    Vector3 viewportToWorld(Vector3 viewport) const;
    Vector3 worldToScreen(Vector3 world) const;
    Vector3 screenToWorld(Vector3 screenPoint) const;
    Vector3 screenToWorld(Vector2 screenPoint) const { return screenToWorld(Vector3(screenPoint, 0)); }

    /// A live picture of what it sees, kept up to date every frame while the camera is enabled. With `ClearMode::Keep`
    /// each frame paints over the last, so that what it once saw stays. Null draws on the screen again.
    const Handle<RenderTexture>& targetTexture() const { return _targetTexture; }
    void setTargetTexture(Handle<RenderTexture> target);

    /// What it would see on a target of that many pixels.
    View view(Vector2Int targetSize) const;
    /// Draws what it sees into the texture now, in the texture's proportions. The camera need not be enabled.
    void renderInto(RenderTexture& target);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Vector2 halfExtent(Vector2Int targetSize) const;
    /// The direction of the picture's x axis in the world.
    Vector2 rightward() const;

    float _orthographicSize = 3.6f;
    float _nearClip = 0.3f;
    float _farClip = 1000;
    std::uint32_t _cullingMask = ~0u;
    ClearMode _clearMode = ClearMode::Color;
    Color _background{0, 0, 0, 1};
    float _order = 0;
    bool _isMain = false;
    Handle<RenderTexture> _targetTexture;
    /// The frame whose picture is in the target texture; -1 for none.
    int _drawnFrame = -1;

    friend class RenderSystem;
};

} // namespace dv::engine
