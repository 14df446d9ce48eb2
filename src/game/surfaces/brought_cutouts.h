#pragma once

// What lies on a surface and brings something else along whose cut-outs the surface keeps clear as well.

#include "core/objects/handle.h"

#include <vector>

namespace dv::engine {
class Collider;
}

namespace dv::game {

class InteractableObjectBaseInit;

/// A property of a thing lying on a surface: the colliders of what it brings with it (a spot's vehicle), which cut
/// into the surface as the thing's own do.
class IBringsCutouts {
public:
    virtual ~IBringsCutouts() = default;

    virtual std::vector<Handle<engine::Collider>> broughtCutoutColliders() const = 0;
    /// Objects that cut into the surface by their own rules, as if they lay on it themselves.
    virtual std::vector<Handle<InteractableObjectBaseInit>> broughtCutoutObjects() const { return {}; }
};

} // namespace dv::game
