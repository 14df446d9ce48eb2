#pragma once

#include "engine/scene/scene_object.h"
#include "game/objects/interactable_object.h"

#include <stdexcept>

namespace dv::test {

/// Where a part of a thing is in the world, by its path below the thing, such as "Figure/Head/Grip". Throws when the
/// thing has no such part.
inline Vector2 worldPointOf(const game::InteractableObjectBaseInit& thing, std::string_view path) {
    const engine::SceneObject* part = thing.sceneObject().find(path);
    if (!part) {
        throw std::runtime_error(format("{} has no part {}.", thing.sceneObject().name(), path));
    }
    return Vector2(part->transform().position());
}

} // namespace dv::test
