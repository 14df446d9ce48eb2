#pragma once

#include "core/types/type_fwd.h"
#include "engine/loop/application.h"
#include "engine/scene/component.h"

namespace dv::engine {
class Gyroscope;
}

namespace dv::kit {

/// How far the device has lately been tilted. It drifts back to zero while the device is held still.
class GyroOffset {
public:
    /// The first use switches the gyroscope on, for good.
    static GyroOffset& instance() { return app().local<GyroOffset>(); }
    GyroOffset() { setEnabled(true); }

    bool enabled() const { return _updateJob.isSome(); }
    /// Disabling it also zeroes the offset.
    void setEnabled(bool enabled);

    /// In radians.
    Vector2 offset;
    /// The largest offset on each axis.
    Vector2 axisLocks{1, 1};
    /// The share of the offset that is lost each frame.
    float friction = 0.01f;

private:
    void Update();
    void CalculateOffset(const Gyroscope& gyro);

    Option<FrameHook> _updateJob;
};

/// Shifts its object as the device is tilted, so that it seems to lie nearer or further than the rest.
class GyroParallaxed : public Component {
public:
    static void describe(TypeBuilder<GyroParallaxed>& type);

private:
    void onStart() override;
    void onUpdate() override;

    /// Local units for each radian.
    float _verticalSpeed = 100;
    float _horizontalSpeed = 100;
    Vector3 initialLocalPosition;
};

} // namespace dv::kit
