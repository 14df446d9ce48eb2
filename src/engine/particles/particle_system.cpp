/*
 * Emits particles and steps them along after each frame's update. onAfterUpdate first moves the
 * live ones, then runCycles turns elapsed time and travelled distance into counts, which emit
 * fills through makeParticle and pickFromShape. New particles are built in the system's own space
 * and stay there when _overLife.followsSystem is set; otherwise emit takes them into world space.
 * play resets the run's clock and reseeds the dice, while particles left from an earlier run live
 * on.
 */
#include "engine/particles/particle_system.h"

#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <glm/ext/matrix_transform.hpp>

namespace dv::engine {
namespace {

// A duration of zero or less is raised to this, as runCycles divides by it.
constexpr float SHORTEST_CYCLE = 0.001f;

Vector2 directionOf(float degrees) {
    return {std::cos(degrees * DEGREES_TO_RADIANS), std::sin(degrees * DEGREES_TO_RADIANS)};
}

} // namespace

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& type) {
    type.base<Component>();
    type.field("_emission", &ParticleSystem::_emission);
    type.field("_shape", &ParticleSystem::_shape);
    type.field("_start", &ParticleSystem::_start);
    type.field("_overLife", &ParticleSystem::_overLife);
    type.field("_scaling", &ParticleSystem::_scaling);
}

void ParticleSystem::play(bool withChildren) {
    for (ParticleSystem* system : family(withChildren)) {
        if (system->_isEmitting || !system->isActiveAndEnabled()) {
            continue;
        }
        system->_isEmitting = true;
        system->_run = {};
        system->_random = Random(looksRng().bits());
    }
}

void ParticleSystem::stop(bool withChildren, ParticleStop how) {
    for (ParticleSystem* system : family(withChildren)) {
        system->_isEmitting = false;
    }
    if (how == ParticleStop::Clear) {
        clear(withChildren);
    }
}

void ParticleSystem::clear(bool withChildren) {
    for (ParticleSystem* system : family(withChildren)) {
        system->_particles.clear();
    }
}

Matrix4 ParticleSystem::particlesToWorld() const {
    if (_overLife.followsSystem) {
        return systemToWorld();
    }
    // World-space particles already carry x and y, so only the system's depth is added.
    return glm::translate(Matrix4(1), Vector3(0, 0, transform().position().z));
}

void ParticleSystem::onEnable() {
    if (_emission.playOnEnable) {
        play(false);
    }
}

void ParticleSystem::onDisable() {
    stop(false, ParticleStop::Clear);
}

void ParticleSystem::onAfterUpdate() {
    if (!isPlaying()) {
        return;
    }
    const float seconds = clocks().deltaTime();
    // Moving comes before emitting, because emit gives new particles their own share of this step
    // and moving them again would carry them too far.
    moveParticles(seconds);
    if (_isEmitting && seconds > 0) {
        runCycles(seconds);
    }
}

std::vector<ParticleSystem*> ParticleSystem::family(bool withChildren) {
    if (withChildren) {
        return sceneObject().componentsInChildren<ParticleSystem>();
    }
    return {this};
}

Vector3 ParticleSystem::motionScale() const {
    if (_scaling == ParticleScaling::Shape) {
        return Vector3(1);
    }
    return _scaling == ParticleScaling::Local ? transform().localScale() : transform().lossyScale();
}

Matrix4 ParticleSystem::systemToWorld() const {
    if (_scaling == ParticleScaling::Hierarchy) {
        return transform().localToWorld();
    }
    return glm::scale(glm::translate(Matrix4(1), transform().position()) * glm::mat4_cast(transform().rotation()),
                      motionScale());
}

Vector2 ParticleSystem::toSystem(Vector2 worldVector) const {
    const glm::mat2 axes(systemToWorld());
    return glm::determinant(axes) == 0 ? Vector2() : glm::inverse(axes) * worldVector;
}

void ParticleSystem::moveParticles(float seconds) {
    const Vector2 down = _overLife.followsSystem ? Normalized(toSystem({0, -1})) : Vector2(0, -1);
    // Exponential decay makes drag independent of the frame rate: a drag of 2 keeps about 37% of
    // the speed over half a second, in one step or in many.
    const float keptSpeed = std::exp(-_overLife.drag * seconds);
    for (Particle& particle : _particles) {
        particle.age += seconds;
        particle.velocity = (particle.velocity + down * _overLife.gravity * seconds) * keptSpeed;
        particle.position += particle.velocity * seconds;
        particle.degrees += particle.spin * seconds;
    }
    // Erasing keeps the order of the survivors, which particles() promises to be oldest first.
    std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

void ParticleSystem::runCycles(float seconds) {
    const Vector2 position(transform().position());
    const Vector2 way = position - _run.lastPosition.GetOrElse(position);
    // Noted even during the delay, so that distance covered before emission starts earns no
    // particles.
    _run.lastPosition = position;

    const double duration = std::max(_emission.duration, SHORTEST_CYCLE);
    const double from = std::max(_run.time - _emission.delay, 0.0);
    _run.time += seconds;
    double to = _run.time - _emission.delay;
    if (to <= 0) {
        return;
    }
    if (!_emission.loop && to >= duration) {
        // The start of the step can lie past the duration when that was shortened during the run;
        // taking the larger keeps the emitting time from going negative.
        to = std::max(duration, from);
        _isEmitting = false;
    }
    const double cycle = _emission.loop ? std::floor(to / duration) : 0;
    // The stored cycle starts at -1, so the first step past the delay also counts as a beginning.
    // With a duration of 2, a step from 1.9 to 2.1 raises the cycle from 0 to 1 and bursts; a step
    // that spans several cycles still bursts once.
    const bool beginsCycle = std::exchange(_run.cycle, cycle) < cycle;
    if (!_emission.enabled) {
        return;
    }

    const float cycleShare = static_cast<float>(to / duration - cycle);
    if (beginsCycle) {
        emit(_emission.burst, cycleShare, 0, {});
    }
    const float emittingSeconds = static_cast<float>(to - from);
    // Fractions carry over: 10 per second at 0.016 s adds 0.16 a step, so the seventh step reaches
    // 1.12, emits one and keeps 0.12.
    _run.due += _emission.perSecond * emittingSeconds + _emission.perUnit * glm::length(way);
    const int count = FloorToInt(_run.due);
    _run.due -= std::floor(_run.due);
    emit(count, cycleShare, emittingSeconds, way);
}

void ParticleSystem::emit(int count, float cycleShare, float seconds, Vector2 way) {
    // What does not fit under maxCount is dropped, not owed. A negative result, after maxCount was
    // lowered, skips the loop.
    count = std::min(count, std::max(_emission.maxCount, 0) - particleCount());
    // Counts down so that the oldest is stored first. Four particles get an earliness of 0.75,
    // 0.5, 0.25 and 0, the share of the step since each one left.
    for (int later = count - 1; later >= 0; --later) {
        const float earliness = static_cast<float>(later) / static_cast<float>(count);
        Particle particle = makeParticle(cycleShare);
        if (!_overLife.followsSystem) {
            const Matrix4 toWorld = systemToWorld();
            particle.position = Vector2(toWorld * Vector4(particle.position, 0, 1)) - way * earliness;
            particle.velocity = glm::mat2(toWorld) * particle.velocity;
            particle.startSize *= std::abs(motionScale().x);
        }
        particle.position += particle.velocity * seconds * earliness;
        _particles.push_back(particle);
    }
}

Particle ParticleSystem::makeParticle(float cycleShare) {
    const auto pick = [&](const MinMaxFloat& range) { return range.Lerp(_random.fraction()); };
    const auto [position, degrees] = pickFromShape();
    // Braced initializers run in order, so the dice are thrown in a fixed sequence; moving a field
    // changes what a given seed yields.
    return {.position = position,
            .velocity = directionOf(degrees + _shape.spread * _random.range(-0.5f, 0.5f)) * pick(_start.speed),
            .startSize = pick(_start.size),
            .degrees = pick(_start.rotation),
            .spin = pick(_start.spin),
            .startColor = _start.color.pick(cycleShare, _random.fraction()),
            .lifetime = pick(_start.lifetime)};
}

std::pair<Vector2, float> ParticleSystem::pickFromShape() {
    const Vector2 chance{_random.range(-0.5f, 0.5f), _random.range(-0.5f, 0.5f)};
    const Vector2 stretch = _scaling == ParticleScaling::Shape ? Vector2(transform().lossyScale()) : Vector2(1);
    if (_shape.kind == ParticleShape::Kind::Box) {
        return {chance * _shape.size * stretch, _shape.direction};
    }
    if (_shape.kind == ParticleShape::Kind::Arc) {
        // With direction 90 and arc 60 the angle runs from 60 to 120, and it serves as the
        // particle's heading too.
        const float degrees = _shape.direction + chance.x * _shape.arc;
        return {directionOf(degrees) * _shape.radius * stretch, degrees};
    }
    if (_shape.kind == ParticleShape::Kind::Sprite && _shape.sprite) {
        const Bounds area = _shape.sprite->localBounds();
        const Vector3 point = _shape.sprite->transform().transformPoint(area.center + Vector3(chance, 0) * area.size());
        return {toSystem(Vector2(point - transform().position())), _shape.direction};
    }
    // A sprite shape without a sprite also ends here and emits from the system's origin.
    return {{}, _shape.direction};
}

} // namespace dv::engine
