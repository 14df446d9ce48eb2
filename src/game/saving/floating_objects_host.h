#pragma once

#include "game/forward.h"

namespace dv::game {

/// An object that keeps others afloat inside it, as a gravity chamber does. A record that names it as its object's
/// place gives the object back to it while the location is restored.
class IFloatingObjectsHost {
public:
    virtual ~IFloatingObjectsHost() = default;

    /// Takes the object in, keeping its place in the world; the record then sets its place inside.
    virtual void AddObjectFromSave(InteractableObjectBaseInit& init) = 0;
};

} // namespace dv::game
