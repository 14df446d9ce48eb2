#pragma once

// Small helpers that the pieces of the house share.

#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_base.h"

namespace dv::game::house {

/// The footprint that sorting reads now, which the walls change in place. Each object has its own.
inline SortingData& footprintOf(InteractableObjectBaseInit& init) {
    SortingData* tagged = init.GetSortingDataByTag(init.sortingDataTagRx().value());
    return tagged ? *tagged : init.backing().sortingDataDefault();
}

/// The straight distance between two corners, in the world.
inline float edgeLength(const Transform& top, const Transform& bottom) {
    return glm::length(Vector2(top.position()) - Vector2(bottom.position()));
}

/// Marks the floor that is shown dirty, once the location's objects all exist. A piece calls this for itself.
void SetWholeFloorDirty(const ISerializedInteractable& piece);

/// The room editor's catalogue in use is the player's own, or there is no room editor.
bool isUserAssets(const InteractableObjectInitParameters& parameters);

/// True while the room editor is open in the mode in which walls are edited; always false without one.
RxVal<bool> canEditWalls(const InteractableObjectInitParameters& parameters);

} // namespace dv::game::house
