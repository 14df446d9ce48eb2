#pragma once

#include "core/types/type_fwd.h"
#include "engine/collision/drawn_shape.h"
#include "engine/scene/component.h"

namespace dv::engine {

class BoxCollider;
class WorldSkeleton;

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
class DrawnSlotsBox final : public Component, public DrawnShape {
public:
    static void describe(TypeBuilder<DrawnSlotsBox>& type);

    const std::vector<std::string>& slotNames() const { return _slots; }

    bool drawsAt(Vector2 worldPoint) const override;

protected:
    void onAttached() override { findSkeleton(); }
    void onParentChanged() override { findSkeleton(); }

private:
    void onAfterUpdate() override { fit(); }

    void findSkeleton();
    void fit();

    std::vector<std::string> _slots;

    Handle<WorldSkeleton> _skeleton;
    Handle<BoxCollider> _box;
    /// The indices of the named slots in the skeleton's rig, found once it has one.
    std::vector<int> _slotIndices;
    bool _found = false;
    /// Whether this switched the box off, and so may switch it on again.
    bool _switchedOff = false;
};

} // namespace dv::engine
