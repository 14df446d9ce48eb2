/*
 * Tells which of two kinds of target a fall ended on, and writes a landing out as text.
 */
#include "game/sorting/landing.h"

#include "engine/collision/collider.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {

Handle<SurfaceForwarder> PartialFallResult::AsSurfaceForwarder() const {
    // `get_if` gives null when the variant holds the other kind, and the caller then gets an empty
    // handle.
    const auto* forwarder = std::get_if<Handle<SurfaceForwarder>>(&component);
    return forwarder ? *forwarder : nullptr;
}

Handle<IDrawerDropArea> PartialFallResult::AsCharSelection() const {
    const auto* area = std::get_if<Handle<IDrawerDropArea>>(&component);
    return area ? *area : nullptr;
}

std::string ColliderPositionPair::ToString() const {
    // The name printed for index 0 rests on the order of the variant's types, so the two must
    // change together.
    return format("ColliderPositionPair[collider={}, resultTransformWorldPos={}, component=Component({}, {})]",
                  collider ? DebugPath(collider->transform()) : "null",
                  dv::ToString(fallResult.resultTransformWorldPos),
                  fallResult.component.index() == 0 ? "SurfaceForwarder" : "CharSelection",
                  std::visit([](const auto& target) { return target.ToString(); }, fallResult.component));
}

} // namespace dv::game
