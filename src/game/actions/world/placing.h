#pragma once

// The steps by which actions put objects into holders, without a finger.

#include "game/actions/triggered_action.h"
#include "game/snapping/snap_types.h"

namespace dv::game {

/// From the point of the object that is to land on a place, to its pivot.
Vector2 snapOffsetOf(const InteractableObjectBaseInit& init, SnapOffset kind);

/// None, after an error, when no snap types match.
Option<IResolvedSnapTypePair> resolvePairOrLog(const ICustomSnapperHolder& holder, const ICustomSnapper& snapper);

/// Snaps the object if it fits, without asking recipes and without a word if it does not.
bool snapIfItFits(ICustomSnapperHolder& holder, InteractableObjectBaseInit& object, bool isImmediate);

} // namespace dv::game
