/*
 * Tells whether an entry's anchors span an axis from 0 to 1, and compares spacers by size within
 * 1e-5.
 */
#include "kit/lists/layout_entry.h"

namespace dv::kit {

bool IDynamicLayoutEntry::extendsAlong(Axis axis) const {
    const Anchors tied = anchors();
    return tied.min[axis] == 0 && tied.max[axis] == 1;
}

bool DynamicLayoutSpacing::equals(const IDynamicLayoutEntry& other) const {
    return typeid(other) == typeid(*this) && SqrMagnitude(other.rectSize() - rectSize()) < 1e-5f * 1e-5f;
}

} // namespace dv::kit
