#pragma once

#include "core/math/vector.h"

namespace dv::engine {
class Collider;
class SceneObject;
} // namespace dv::engine

namespace dv::drive {

/// The game's `ThingOfCollider`. These two are a library of their own, since the rest of the driver knows only the
/// engine.
engine::SceneObject* gameThingOf(engine::Collider& collider);

/// The game's `PansAt`, for the location that is open; on the map, and while a location opens, nowhere.
bool gamePansAt(int finger, Vector2 screenPoint);

/// What a finger that came down at that point of the screen (y up) would pick up and carry, as the location that is
/// open answers it; null where it would touch anything else, or nothing.
engine::SceneObject* gamePicksUpAt(int finger, Vector2 screenPoint);

} // namespace dv::drive
