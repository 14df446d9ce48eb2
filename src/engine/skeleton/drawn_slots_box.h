#pragma once

#include "core/types/type_fwd.h"
#include "engine/collision/drawn_shape.h"
#include "engine/skeleton/named_slots.h"

namespace dv::engine {

class BoxCollider;

/// Lays the box collider of its object, after each frame, over all that the named slots of the skeleton above it
/// draw, in the object's own space, and switches it off while they draw nothing. A look chosen for each figure, such
/// as her hair, is found where she has it and nowhere else: a bun over her head, hair that hangs beside her face, and
/// nothing over the head of somebody who has none.
///
/// A finger in the box counts only where the skeleton is seen, by the triangles of its slots and the pictures on them,
/// so that the air beside a round bun or between two plaits is nobody's, while an ear that the box reaches over
/// counts as the hair over it would.
///
/// What the box was made as does not count. It changes only once the pictures have gone past it or left it well
/// inside, since each change of a box ends its contacts and begins them anew, and a figure that breathes would do that
/// every frame.
class DrawnSlotsBox final : public SlotsFollower, public DrawnShape {
public:
    static void describe(TypeBuilder<DrawnSlotsBox>& type);

    bool drawsAt(Vector2 worldPoint) const override;
    const Renderer* drawerAt(Vector2 worldPoint) const override;

private:
    void fit() override;

    Handle<BoxCollider> _box;
    /// Whether this switched the box off, and so may switch it on again.
    bool _switchedOff = false;
};

} // namespace dv::engine
