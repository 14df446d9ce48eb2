#pragma once

#include "game/forward.h"

namespace dv::game {

/// What analytics call that place in the location; "???" outside every zone.
std::string zoneNameAt(const InteractableObjectInitParameters& parameters, Vector2 worldPos);

} // namespace dv::game
