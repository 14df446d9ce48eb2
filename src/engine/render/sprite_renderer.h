#pragma once

#include "engine/render/renderer.h"
#include "engine/render/sprite_drawing.h"

namespace dv::engine {

/// Shows a sprite with its pivot at the object's position.
class SpriteRenderer : public Renderer {
public:
    static void describe(TypeBuilder<SpriteRenderer>& type);

    const Handle<Sprite>& sprite() const { return _sprite; }
    void setSprite(Handle<Sprite> sprite) { _sprite = sprite; }

    const Color& color() const { return _color; }
    void setColor(const Color& color) { _color = color; }

    /// Flips mirror the picture about its pivot.
    bool flipX() const { return _flipX; }
    void setFlipX(bool flip) { _flipX = flip; }
    bool flipY() const { return _flipY; }
    void setFlipY(bool flip) { _flipY = flip; }

    SpriteDrawMode drawMode() const { return _drawMode; }
    void setDrawMode(SpriteDrawMode mode) { _drawMode = mode; }
    /// The area that a sliced or tiled sprite fills, in local units; the sprite's own size until one is set.
    Vector2 size() const;
    void setSize(Vector2 size) { _size = size; }

    Bounds localBounds() const override;
    void draw(DrawList& list) override;

    /// Whether its picture is seen at this point of the world, or just beside it, as a finger on it should find; with
    /// `solid`, whether it is all but opaque there. Without a texture, or sliced or tiled, it is seen wherever it is
    /// drawn, but is not known to be solid anywhere.
    bool showsAt(Vector2 worldPoint, bool solid) const;
    bool hidesAt(Vector2 worldPoint) const override;
    void prepareHiding() override;

private:
    /// In local units. A flip makes the width or the height negative.
    Rect area(const Sprite& sprite) const;

    Handle<Sprite> _sprite;
    Color _color{1, 1, 1, 1};
    bool _flipX = false;
    bool _flipY = false;
    SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
    Option<Vector2> _size;
};

} // namespace dv::engine
