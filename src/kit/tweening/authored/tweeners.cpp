/*
 * Gives two tweeners the steps that the shared templates lack: one can keep depth, the other
 * renews layout.
 */
#include "kit/tweening/authored/tweeners.h"

#include "engine/ui/layout.h"

namespace dv::kit::Tweeners {

void PositionBetweenTargets::describe(TypeBuilder<PositionBetweenTargets>& type) {
    type.base<SerializedTweenerV2>();
    type.field("_ignoreZ", &PositionBetweenTargets::_ignoreZ);
}

void PositionBetweenTargets::set(const Vector3& value) {
    // Depth is read at each step, so changes made to it elsewhere survive.
    BetweenTargets::set(_ignoreZ ? WithZ(value, get().z) : value);
}

void UpdateLayout::applyStateAt(float) {
    if (canApply()) {
        markLayoutForRebuild(*target());
    }
}

} // namespace dv::kit::Tweeners
