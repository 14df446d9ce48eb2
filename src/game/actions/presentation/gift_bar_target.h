#pragma once

#include "core/objects/handle.h"

namespace dv::engine {
class Transform;
}

namespace dv::game {

/// What a flying effect aims at: the slot of the HUD's gift bar that the next present fills.
class IGiftBarTarget {
public:
    virtual ~IGiftBarTarget() = default;
    /// Throws once every slot is full.
    virtual Handle<engine::Transform> currentGiftTransform() const = 0;
};

} // namespace dv::game
