#pragma once

#include "core/types/type_fwd.h"
#include "engine/skeleton/named_slots.h"

namespace dv::engine {

class BoxCollider;

/// Raises the top of the box collider of its object, after each frame, over what the named slots of the skeleton above
/// it draw as they are posed, in the object's own space, so that a finger on the top of a look that changes, such as a
/// hair style or a hat, finds the box. The sides and the bottom stay where they were made: a box that widened down and
/// to the sides would come before the mouth and the hands for what is brought to them.
///
/// The box is never lower than it was made, or than whatever else last set it, as a state of its object may: a slot
/// that draws nothing leaves it so. It changes only once the pictures have gone past its top or left it well below,
/// since each change of a box ends its contacts and begins them anew, and a figure that breathes would do that every
/// frame.
class SlotsBox final : public SlotsFollower {
public:
    static void describe(TypeBuilder<SlotsBox>& type);

private:
    void fit() override;

    Handle<BoxCollider> _box;
    /// The box as it was made, or as something else last set it, in the object's own space.
    Vector2 _madeSize;
    Vector2 _madeOffset;
    /// The box as this last set it.
    Vector2 _fittedSize;
    Vector2 _fittedOffset;
};

} // namespace dv::engine
