#pragma once

#include "game/forward.h"

#include <string>

namespace dv {
class ITracker;
}

namespace dv::game {

class ICustomSnapperHolder;
class ISurface;

/// While the holder's own object carries the blocker key `key`, what sits in the holder, and whatever that holds in
/// turn, can be neither touched nor dragged, nor take anything: a visitor behind a car's shut door is as far out of
/// reach as the seat she sits in. They are blocked under a key of their own, made from `key`, and let go of as they
/// leave the holder or the key goes, for as long as `tracker` lasts. Whatever comes to be held within them while the
/// key is on, by a finger or by the game, takes the block as well.
void BlockWhatItHoldsWithIt(ICustomSnapperHolder& holder, const std::string& key, const ITracker& tracker);
/// The same for what lies on a surface, as on a car's roof rack while the car drives.
void BlockWhatItHoldsWithIt(ISurface& surface, const std::string& key, const ITracker& tracker);

/// The key under which `BlockWhatItHoldsWithIt` blocks what a holder holds while the holder carries `key`.
std::string KeyOfWhatItHolds(const std::string& key);

} // namespace dv::game
