#pragma once

// What another property of a dragged object implements to have a say in the drag or the fall.

#include "game/forward.h"

namespace dv::game {

/// Hears that its object has come down from a fall, as food does that may leave a stain. The object lies on its surface
/// by then, if it found one. A fall that is caught halfway, or that takes no time, tells nobody.
class ILandingListener {
public:
    virtual ~ILandingListener() = default;
    virtual void Landed(Vector2 position, float fallDistance) = 0;
};

/// May turn its object upright when that is picked up. The draggable then keeps the grip under the finger meanwhile.
class IHasDefaultRotation {
public:
    virtual ~IHasDefaultRotation() = default;
    virtual bool HasDefaultRotation() const = 0;
    /// Whether that rotation is the one of this transform itself, and not only of a part of the object inside it.
    virtual bool SetsRotationOf(const Transform& transform) const = 0;
};

/// May hold its object rigid, so that a stack which stands on that does not sway.
class IMayBeFrozen {
public:
    virtual ~IMayBeFrozen() = default;
    virtual bool isFrozen() const = 0;
};

/// Turns faster than the finger swings it while it floats in a gravity chamber: by this factor of the swing.
class ISpinsInGravityChamber {
public:
    virtual ~ISpinsInGravityChamber() = default;
    virtual float gravityChamberSpin() const = 0;
};

/// Marks a piece of wire. With a home holder, it goes back there and not to where it was taken from.
class IWireElement {
public:
    virtual ~IWireElement() = default;
};

} // namespace dv::game
