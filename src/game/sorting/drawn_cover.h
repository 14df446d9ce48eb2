#pragma once

// What an object draws, picture by picture, and how much of a box that hides: where a thing in front is seen, rather
// than the box that it is placed or touched by, which reaches over the empty space under a table's top as well.

#include "core/values/min_max.h"
#include "game/forward.h"

#include <functional>
#include <span>

namespace dv::engine {
class Renderer;
}

namespace dv::game {

/// The pictures that draw the object now, with those of whatever is shown under it, as what lies on it, sits in it or
/// is held by it: each that is enabled, on an object that is active.
std::vector<const engine::Renderer*> PicturesOf(const engine::SceneObject& object);

/// Of `PicturesOf`, each that draws on its own, as a box of the world. A picture that holds others, as a figure holds
/// the layers that she is drawn in, reaches as far as all of them together, beside her legs as well: each of those is
/// counted instead.
void AddPictureBoxesOf(const engine::SceneObject& object, std::vector<MinMaxVector2>& boxes);

/// Of `AddPictureBoxesOf`, as `person` is drawn where she stands, whether the view is there or not. The view far along
/// a floor switches her off, and with her the updates that dress and pose her figure, which then shows her as she last
/// stood in sight, or not at all where she has not been in sight since the location opened: her figure is shaped where
/// she stands first, and what is off only with her counts as it shows once the view comes near.
void AddPictureBoxesOfSomebody(const InteractableObjectBaseInit& person, std::vector<MinMaxVector2>& boxes);

/// The share of `box`, from 0 to 1, that `pictures` hide: where one of them is drawn all but opaque
/// (`Renderer::hidesAt`), looked at in `pointsAlong` points along each side. With `counted`, only the points where it
/// holds are looked at, as where what is behind is itself drawn, and all of them where it holds at none. A box without
/// area is wholly uncovered.
float HiddenShare(const MinMaxVector2& box, std::span<const engine::Renderer* const> pictures, int pointsAlong,
                  const std::function<bool(Vector2)>& counted = nullptr);

} // namespace dv::game
