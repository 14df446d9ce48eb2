#pragma once

// What a property or a component implements to be treated specially by the touch routing.

#include "game/forward.h"

namespace dv::game {

/// A property of an object with hands. What they hold interacts with the world while the object is dragged.
class IItemCarrier {
public:
    virtual ~IItemCarrier() = default;

    /// What is in the left hand, the right hand and both hands, in that order and without the empty ones.
    virtual std::vector<Handle<IHandHeld>> itemsInHands() const = 0;
};

/// A property whose object goes on interacting while it rides on something dragged.
class IDrawingTool {
public:
    virtual ~IDrawingTool() = default;

    /// Switches its paint on or off.
    virtual void SetActive(bool active) = 0;
};

/// A property whose object keeps its finger even while its draggable says that it is not dragged: a coat hanger, whose
/// draggable is blocked while it is empty.
class IKeepsFinger {
public:
    virtual ~IKeepsFinger() = default;
};

/// A component beside a collider that belongs to the interface: nothing behind it is touched, and the camera stays.
class IInterfaceCollider {
public:
    virtual ~IInterfaceCollider() = default;
};

/// An object that lets things enter its zones although no finger holds them, as a goal does with a rolling ball. The
/// football and the drawing board answer it.
class IHasZonesForNonDraggedInteractions {
public:
    virtual ~IHasZonesForNonDraggedInteractions() = default;

    virtual std::vector<Handle<ZoneTypeObject>> GetZonesForNonDraggedInteractions() const = 0;
    /// Does that also hold while either of the two lies on a surface?
    virtual bool canBeSnappedToSurfaceForNonDraggedInteractions() const = 0;
};

} // namespace dv::game
