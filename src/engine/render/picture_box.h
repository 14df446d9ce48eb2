#pragma once

#include "core/types/type_fwd.h"
#include "engine/collision/drawn_shape.h"
#include "engine/scene/component.h"

namespace dv::engine {

class BoxCollider;
class SpriteRenderer;

/// Keeps the box collider of its object over the picture that the sprite renderer beside it shows, so that a picture
/// chosen for each figure, such as her hair, is touched wherever it is drawn, and only there: a finger in the box on a
/// blank part of the picture passes on. The box is off while the renderer shows
/// nothing, and goes with the object when that is hidden.
class PictureBox final : public Component, public DrawnShape {
public:
    static void describe(TypeBuilder<PictureBox>& type);

    bool drawsAt(Vector2 worldPoint) const override;
    const Renderer* drawerAt(Vector2 worldPoint) const override;

private:
    void onAfterUpdate() override { fit(); }
    void fit();

    Handle<BoxCollider> _box;
    Handle<SpriteRenderer> _renderer;
    /// Whether this switched the box off, and so may switch it on again.
    bool _switchedOff = false;
};

} // namespace dv::engine
