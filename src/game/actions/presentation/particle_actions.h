#pragma once

#include "game/actions/triggered_action.h"

namespace dv::engine {
class ParticleSystem;
}

namespace dv::game {

/// A copy of a particle template that removes itself when it has played. It is named after the template.
struct ParticleSpawn {
    /// The authored fields, for an action that has this as a base.
    template <class T>
    static void describeSpawn(TypeBuilder<T>& type) {
        type.field("_withChildren", &ParticleSpawn::withChildren);
        type.field("_hasDuration", &ParticleSpawn::hasDuration);
        type.field("_duration", &ParticleSpawn::duration);
        type.field("_copyPositionOnly", &ParticleSpawn::copyPositionOnly);
        type.field("_colorOverride", &ParticleSpawn::colorOverride);
    }

    Handle<ParticleSystem> particleSystemPrefab;
    /// Where it goes in place of the target's own transform.
    Handle<Transform> maybeSpecificTransform;
    /// It stays behind when the target moves.
    bool copyPositionOnly = false;
    bool withChildren = false;
    Vector3 offset;
    bool hasDuration = false;
    float duration = 1;
    /// Takes the run's colour, unless it has one of its own.
    bool useColorFromCode = false;
    Option<Color> colorOverride;
};

/// An immediate run spawns only what loops. With a duration the task lasts that long, else it ends at once.
Task<> SpawnParticleStatic(ActionTarget target, ParticleSpawn spawn, ActionRun run);

} // namespace dv::game
