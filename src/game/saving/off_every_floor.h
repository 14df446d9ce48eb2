#pragma once

#include "game/forward.h"

namespace dv::game::Spawning {

/// Moves an object that stands off every floor (in the drawer, or far off where things wait for their place, as a doll
/// of the drawer may, or on the seat of a vehicle that is away) to `at`, so that what it lets go falls where the child
/// sees it and not from that far-off place. Without `at` it goes to the middle of the view, unless it is in view
/// already, as the open drawer's dolls are. An object on a floor stays where it is. Gives whether it moved.
/// `UnsnapEverythingAndDestroy` does this first; a caller that has another place in sight passes it before.
bool BringIntoSightIfOffEveryFloor(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs,
                                   Option<Vector2> at = None);

} // namespace dv::game::Spawning
