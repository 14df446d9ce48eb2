#pragma once

#include "engine/render/renderer.h"

namespace dv::engine {

class Sprite;

/// Shows the particles of the `ParticleSystem` on its scene object, all at that object's depth and the newest in front.
class ParticleRenderer : public Renderer {
public:
    static void describe(TypeBuilder<ParticleRenderer>& type);

    /// The picture of each particle, which keeps its proportions. Without one, particles are plain squares.
    const Handle<Sprite>& sprite() const { return _sprite; }
    void setSprite(Handle<Sprite> sprite) { _sprite = sprite; }

    Bounds localBounds() const override;
    Bounds bounds() const override;
    void draw(DrawList& list) override;

private:
    /// Calls `visit(corners, color)` with the world corners of each particle, counter-clockwise from the bottom left.
    template <class Visit>
    void forEachQuad(Visit visit) const;

    Handle<Sprite> _sprite;
};

} // namespace dv::engine
