#pragma once

namespace dv::game {

class ISurface;

/// An object with a place of its own, as a toilet cubicle's door has before its toilet. A save of an earlier version
/// can list such a fixed piece on a shelf that it does not belong to: the shelf leaves it off, and tells it so, and it
/// goes to its own place as the location finishes loading.
class IHasAPlaceOfItsOwn {
public:
    virtual ~IHasAPlaceOfItsOwn() = default;
    virtual void LeftOffAShelf(const ISurface& shelf) = 0;
};

} // namespace dv::game
