#pragma once

#include "game/snapping/snap_types.h"

namespace dv::game {

/// The tables of what a consumer's filter of snap types names: plain holder types by snap type, character holder types
/// by their character type. Other entries are ignored.
HolderTypeTables consumerFilterTables(std::span<const Owned<IHolderSnapType>> filter);

/// Does the thing's snapper fit the filter? False for one without a snapper.
bool fitsConsumerFilter(const InteractableObjectBaseInit& init, const HolderTypeTables& filter);

/// Has it food that may be eaten?
bool isEdibleFood(const InteractableObjectBaseInit& init);

} // namespace dv::game
