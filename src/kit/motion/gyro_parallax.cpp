/*
 * Adds up the gyroscope's turning rate into one clamped, decaying offset, and shifts objects by
 * it. `GyroOffset` updates that shared offset from a frame hook, and each `GyroParallaxed` reads
 * it in its own update.
 */
#include "kit/motion/gyro_parallax.h"

#include "core/types/type_builder.h"
#include "engine/input/input.h"
#include "engine/scene/transform.h"

namespace dv::kit {

void GyroOffset::setEnabled(bool enabled) {
    if (!enabled) {
        offset = {};
        _updateJob.reset();
        return;
    }
    input().gyroscope().setEnabled(true);
    // Enabling twice keeps the one hook, so the rate is not added twice a frame.
    if (!_updateJob) {
        _updateJob = app().addHook(Phase::Update, [this] { Update(); });
        Update();
    }
}

void GyroOffset::Update() {
    if (const Gyroscope& gyro = input().gyroscope(); gyro.isEnabled()) {
        CalculateOffset(gyro);
    }
}

void GyroOffset::CalculateOffset(const Gyroscope& gyro) {
    // Rate times frame time is the angle turned in this frame.
    const Vector3 turned = gyro.rotationRate() * clocks().deltaTime();
    const Vector2 tilted(Clamp(offset.x + turned.y, -axisLocks.x, axisLocks.x),
                         Clamp(offset.y - turned.x, -axisLocks.y, axisLocks.y));
    // With a friction of 0.01, an offset of 0.5 becomes 0.495.
    offset = tilted - tilted * Clamp01(friction);
}

void GyroParallaxed::describe(TypeBuilder<GyroParallaxed>& type) {
    type.field("_verticalSpeed", &GyroParallaxed::_verticalSpeed);
    type.field("_horizontalSpeed", &GyroParallaxed::_horizontalSpeed);
}

void GyroParallaxed::onStart() {
    initialLocalPosition = transform().localPosition();
}

void GyroParallaxed::onUpdate() {
    const Vector2 shift = GyroOffset::instance().offset * Vector2(_horizontalSpeed, _verticalSpeed);
    // Starts from the initial position each time, so shifts do not pile up.
    transform().setLocalPosition(initialLocalPosition + WithZ(shift, 0));
}

} // namespace dv::kit
