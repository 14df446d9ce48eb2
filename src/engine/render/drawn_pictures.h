#pragma once

#include "core/types/type_fwd.h"
#include "engine/collision/drawn_shape.h"
#include "engine/scene/component.h"

namespace dv::engine {

class SceneObject;
class SpriteRenderer;

/// Beside a box collider that is laid over the pictures of its object's children, such as a computer's screen on its
/// thin foot or a shut laptop lying flat, says that the box counts for a finger only where one of those pictures is
/// seen: on the air beside the foot, or above the shut lid, the finger passes on to whoever is seen there behind it.
/// The box keeps its size, as what it touches and what sorts by it rely on that. A child with a box of its own is
/// touched by that, and is left out.
class DrawnPictures final : public Component, public DrawnShape {
public:
    static void describe(TypeBuilder<DrawnPictures>& type);

    bool drawsAt(Vector2 worldPoint) const override;
    const Renderer* drawerAt(Vector2 worldPoint) const override;

private:
    void onStart() override;
    /// The first picture shown below the object that is seen at the point, or null.
    const SpriteRenderer* seenAt(const SceneObject& object, Vector2 worldPoint) const;
};

} // namespace dv::engine
