#pragma once

#include "game/snapping/size_restriction.h"

namespace dv::game {

/// The collision boxes of the object and of every active thing on it, while it snaps as that type to that holder.
/// Either may be null.
NestedWorldBounds CalculateNestedObjectsWorldBoundsForSnapping(InteractableObjectBaseInit& objectInit,
                                                               const ISnapperSnapType* snapperType,
                                                               const InteractableObjectBaseInit* maybeSnapperHolder);

/// Is it on a surface, in a group, a holder or a hand, or in a place outside the room?
bool IsSnappedToSomething(const InteractableObjectBaseInit& init);

/// May the loading of a location put it on a surface?
bool HasAbilityToSnapToSurfaces(const InteractableObjectBaseInit& init);

/// Whether what it takes is a transporter's load, which every location shares: the holder or surface is part of the
/// transporter or its vehicle, or of something that rests on them at any depth.
bool RidesAway(IObjectGroup& place);
/// Whether it and all that it holds may go to another location. A piece of this location's scene may not: no other
/// location has it, and another may have a piece of its own by that name. Nor may the house's lift, which serves this
/// location's floors.
bool CanLeaveTheLocation(InteractableObjectBaseInit& init);
/// Whether it is the lift of its location's house, also one that a child placed.
bool IsTheLift(const InteractableObjectBaseInit& init);

} // namespace dv::game
