#pragma once

#include "game/forward.h"

#include <span>
#include <vector>

namespace dv::game {

class Door;

/// Brings the doors to their recorded state at once. A shut door is opened and shut again, so that both of its lists
/// have settled its look. A flag with no door is logged and passed over.
void RestoreRecordedDoors(Door& door, const std::vector<bool>& areDoorsOpened, CommonArgs args,
                          const InteractableObjectBaseInit& owner);
std::vector<bool> RecordDoors(const Door& door);

} // namespace dv::game
