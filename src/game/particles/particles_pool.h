#pragma once

#include "core/async/task.h"
#include "core/collections/serializable_dictionary.h"
#include "core/validation/validation.h"
#include "core/values/either.h"
#include "engine/scene/component.h"
#include "game/forward.h"
#include "kit/transforms/movable_abstraction.h"

namespace dv::engine {
class ParticleSystem;
}

namespace dv::game {

enum class ParticleType { FoodParticles = 0, PoofParticle = 1, FoamParticle = 2, WaterSplash = 3 };

/// The templates of the short effects that anything in a location may play.
class ParticlesPool final : public Component, public ICustomValidation {
public:
    using Init = ParticlesPoolInit;
    using ParticleType = game::ParticleType;

    static void describe(TypeBuilder<ParticlesPool>& type);

    /// For callers that have no duration of their own.
    static float GetDuration(ParticleType particleType);

    ValidationErrors Validate() const override;

private:
    friend class ParticlesPoolInit;

    /// Where idle effects wait. Unauthored, it is the pool's own transform.
    Handle<Transform> _particlesSpawnTransform;
    SerializableDictionary<ParticleType, Handle<ParticleSystem>> _particleData;
};

/// Plays those effects, and keeps the instances for the next time. Plays overlap freely.
class ParticlesPoolInit final : public Object, public TaskOwner {
public:
    /// On a moving thing, at its origin or at a place in the world; or just at a place.
    using SpawnAt = Either<std::pair<MovableAbstraction, Option<Vector2>>, Vector3>;

    explicit ParticlesPoolInit(const ParticlesPool& backing);

    /// Ends after `duration` seconds of game time, or at once for a type that has no template. White without a colour.
    Task<> PlayParticleAt(SpawnAt particleSpawnAt, ParticleType type, float duration, Option<Color> maybeColor = None);
    Task<> PlayParticleAtTransform(MovableAbstraction particleSpawnTransform, Option<Vector2> particleWorldPosition,
                                   ParticleType type, float duration, Option<Color> maybeColor = None);

    TaskScope* taskScope() const override;

private:
    struct ParticlePoolWithType {
        Handle<ParticleSystem> effectTemplate;
        std::vector<Handle<ParticleSystem>> idle;
    };

    ParticleSystem& take(ParticlePoolWithType& pool);
    void giveBack(ParticlePoolWithType& pool, Handle<ParticleSystem> instance);

    Handle<Transform> _spawnTransform;
    OrderedMap<ParticleType, ParticlePoolWithType> _pools;
};

} // namespace dv::game
