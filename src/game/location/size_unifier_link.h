#pragma once

#include "game/forward.h"

namespace dv::game {

/// From now until the location ends, a stretchable object's footprint follows the size unifier beside its holder.
void SetupUpdatingOfInteractableObjectSortingDataForSizeUnifiers(const CommonArgs& commonArgs);

} // namespace dv::game
