#pragma once

#include "core/math/rect.h"
#include "core/math/vector.h"
#include "core/values/option.h"

#include <cstdint>

namespace dv::engine {

class Camera;
class DrawList;

/// What one pass of the frame looks at: the world through a camera, or the overlay that is drawn last.
struct View {
    /// Null in the overlay pass, where positions are screen pixels with y up.
    const Camera* camera = nullptr;
    /// The size of the target in pixels.
    Vector2Int size;
    /// The position in the middle of the target.
    Vector2 center;
    /// From offsets from the centre to the square -1..1 that fills the target. Leaving the centre out of the matrix
    /// keeps a far-away camera precise.
    Matrix4 projection;
    /// The box around all that is in sight, with the depth range as its z.
    Vector3 min;
    Vector3 max;
    /// Pixels of the target to one unit of position.
    float pixelsPerUnit = 1;
    /// Of each pixel of the target: more than one where its edges are smoothed.
    int samples = 1;
    std::uint32_t layerMask = ~0u;

    static View overlay(Vector2Int size);

    bool isOverlay() const { return camera == nullptr; }
    bool showsLayer(int layer) const { return (layerMask >> (layer & 31) & 1) != 0; }
    bool sees(const Bounds& bounds) const;
};

/// A place in the order of drawing. A higher sorting layer is in front; within it a higher order; within that a smaller
/// z; and of equals the higher serial number, so whatever was made later.
struct DrawOrder {
    int sortingLayer = 0;
    int sortingOrder = 0;
    float z = 0;
    std::uint64_t serial = 0;

    /// Inline, since every frame sorts whatever is in sight by it.
    bool isBehind(const DrawOrder& other) const {
        if (sortingLayer != other.sortingLayer) {
            return sortingLayer < other.sortingLayer;
        }
        if (sortingOrder != other.sortingOrder) {
            return sortingOrder < other.sortingOrder;
        }
        return z != other.z ? z > other.z : serial < other.serial;
    }
};

/// Anything that puts triangles into the frame. Most derive from `Renderer`; others, such as canvases, implement this
/// and register with `RenderSystem::add`. Neither function may change the scene.
class Drawable {
public:
    /// Where this is drawn in the pass, or none to stay out of it.
    virtual Option<DrawOrder> placeIn(const View& view) = 0;
    /// Adds its triangles, back to front.
    virtual void draw(DrawList& list) = 0;

protected:
    ~Drawable() = default;

private:
    friend class RenderSystem;

    static constexpr std::size_t UNLISTED = SIZE_MAX;
    std::size_t _listIndex = UNLISTED;
};

} // namespace dv::engine
