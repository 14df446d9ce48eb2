#pragma once

#include "engine/scene/component.h"

namespace dv::game {

/// Stands where a new object is going, and is its parent on the way there. No save knows of the anchor, so the object
/// is saved as if it had arrived.
class ArrivalAnchor final : public Component {};

} // namespace dv::game
