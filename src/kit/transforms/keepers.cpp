/*
 * Rewrites an object's own transform on each update to cancel inherited rotation, scale or
 * mirroring.
 */
#include "kit/transforms/keepers.h"

#include "kit/transforms/placement.h"

namespace dv::kit {

void KeepRotationAsIdentity::onUpdate() {
    transform().setRotation({});
}

void KeepScaleIdentity::onUpdate() {
    SetLossyScale(transform(), Vector3(1));
}

void KeepScalePositive::onUpdate() {
    const Vector3 local = transform().localScale();
    // Flips only the axes that are negative in the world: a world scale of (-2, 1, 1) negates
    // local x alone.
    transform().setLocalScale(glm::mix(local, -local, glm::lessThan(transform().lossyScale(), Vector3(0))));
}

} // namespace dv::kit
