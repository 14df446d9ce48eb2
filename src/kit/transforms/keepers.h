#pragma once

#include "engine/scene/component.h"

// Components that undo, every frame, what an object's ancestors do to it.

namespace dv::kit {

/// Stays upright.
class KeepRotationAsIdentity : public Component {
    void onUpdate() override;
};

/// Stays its natural size.
class KeepScaleIdentity : public Component {
    void onUpdate() override;
};

/// Is never mirrored, as lettering must not be.
class KeepScalePositive : public Component {
    void onUpdate() override;
};

} // namespace dv::kit
