#pragma once

#include "core/math/vector.h"
#include "core/objects/handle.h"
#include "core/values/option.h"

#include <functional>
#include <vector>

namespace dv::engine {
class Collider;
class SceneObject;
} // namespace dv::engine

namespace dv::drive {

/// The thing that a finger on this collider means, or null if fingers go through it.
using ThingOfCollider = std::function<engine::SceneObject*(engine::Collider&)>;

/// Whether a finger that came down at that point of the screen (y up) now would drag the view along, since nothing
/// there would take it.
using PansAt = std::function<bool(int finger, Vector2 screenPoint)>;

/// An object of the interface that takes presses or drags, or a thing in the world with colliders.
struct Touchable {
    Handle<engine::SceneObject> object;
    /// Where on the screen (y up) a finger reaches it: near its middle, and clear of what lies in front if possible.
    /// None when it is out of sight, behind the interface, or part of an interface that is switched off.
    Option<Vector2> point;
    /// The point lies under something else that is in front, which may take the finger instead.
    bool isCovered = false;
};

/// The touchable things among an object and its active descendants, in the order of the hierarchy.
std::vector<Touchable> findTouchables(engine::SceneObject& root, const ThingOfCollider& thingOf);

/// Where a finger reaches a thing of the world with nothing else in front of it, on any of its colliders; None when
/// every point of it is covered or out of sight.
Option<Vector2> clearPointOf(engine::SceneObject& thing, const ThingOfCollider& thingOf);

/// Whether a finger at that point of the screen would meet the interface before a thing of the world at depth `z`.
bool isBehindInterface(Vector2 screenPoint, float z);

/// Where any object is on the screen, or would be: the middle of its rectangle or collider, or else its position.
/// None for a world object while there is no camera.
Option<Vector2> screenPlaceOf(engine::SceneObject& object);

bool isOnScreen(Vector2 point);

/// Whether a finger at that point of the screen would meet neither the interface nor a thing of the world.
bool isBare(Vector2 screenPoint, const ThingOfCollider& thingOf);

} // namespace dv::drive
