#pragma once

#include "core/math/random.h"
#include "engine/particles/particle_settings.h"
#include "engine/scene/component.h"

namespace dv::engine {

struct Particle {
    /// In the space of `ParticleSystem::particlesToWorld`.
    Vector2 position;
    Vector2 velocity;
    float startSize = 0;
    float degrees = 0;
    float spin = 0;
    Color startColor;
    float age = 0;
    float lifetime = 0;
};

enum class ParticleStop {
    /// The live particles vanish.
    Clear,
    /// The live particles live out their lives.
    FadeOut,
};

/// Makes and moves particles, after each frame's update, in game time. A `ParticleRenderer` beside it shows them.
/// The settings may be changed at any time. Being disabled or deactivated stops and clears it.
///
/// `withChildren` takes in the systems on active descendants.
class ParticleSystem : public Component {
public:
    static void describe(TypeBuilder<ParticleSystem>& type);

    ParticleEmission& emission() { return _emission; }
    const ParticleEmission& emission() const { return _emission; }
    ParticleShape& shape() { return _shape; }
    const ParticleShape& shape() const { return _shape; }
    ParticleStart& start() { return _start; }
    const ParticleStart& start() const { return _start; }
    ParticleLife& overLife() { return _overLife; }
    const ParticleLife& overLife() const { return _overLife; }
    ParticleScaling scaling() const { return _scaling; }
    void setScaling(ParticleScaling scaling) { _scaling = scaling; }

    /// Starts from the delay. Does nothing to a system that is inactive, or still in its delay or its cycles.
    void play(bool withChildren = true);
    void stop(bool withChildren = true, ParticleStop how = ParticleStop::FadeOut);
    /// Removes the live particles, and goes on.
    void clear(bool withChildren = true);

    /// True from `play` until its cycles are over or stopped and its last particle has died.
    bool isPlaying() const { return _isEmitting || !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }

    /// Oldest first.
    std::span<const Particle> particles() const { return _particles; }
    Matrix4 particlesToWorld() const;

private:
    /// What has happened since `play`.
    struct Run {
        double time = 0;
        double cycle = -1;
        /// The part of a particle that the rates have earned so far.
        float due = 0;
        /// None until the first step, so that placing a system after `play` leaves no trail.
        Option<Vector2> lastPosition;
    };

    void onEnable() override;
    void onDisable() override;
    void onAfterUpdate() override;

    std::vector<ParticleSystem*> family(bool withChildren);
    Vector3 motionScale() const;
    Matrix4 systemToWorld() const;
    Vector2 toSystem(Vector2 worldVector) const;

    void moveParticles(float seconds);
    void runCycles(float seconds);
    /// Spreads the new particles over the last `seconds`, and along the `way` that the system came in them.
    void emit(int count, float cycleShare, float seconds, Vector2 way);
    Particle makeParticle(float cycleShare);
    /// A place and a direction in degrees, in the system's own space.
    std::pair<Vector2, float> pickFromShape();

    ParticleEmission _emission;
    ParticleShape _shape;
    ParticleStart _start;
    ParticleLife _overLife;
    ParticleScaling _scaling = ParticleScaling::Hierarchy;

    std::vector<Particle> _particles;
    /// Its own dice, so that the number of particles never changes what the game's dice give.
    Random _random{0};
    bool _isEmitting = false;
    Run _run;
};

} // namespace dv::engine
