/*
 * Lends out instances of effect templates, one for each play, and keeps them for reuse. A play
 * takes an idle instance or clones one, hangs it on its target or sets it at a point, corrects its
 * scale, starts it and waits. When the wait ends, the instance returns under the spawn transform
 * and is switched off. Plays of one type share its idle list, and an instance is off that list
 * while it plays, so overlapping plays never get the same one.
 */
#include "game/particles/particles_pool.h"

#include "core/types/enum_values.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/assets/instantiate.h"
#include "engine/loop/waits.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/skeleton/world_skeleton.h"

namespace dv::game {
namespace {

constexpr std::size_t MOST_IDLE_INSTANCES = 10'000;

/// How far in front of the figure that it comes from an effect is drawn.
constexpr float IN_FRONT_OF_FIGURE = 0.002f;

/// The parts of a figure, as its mouth, follow its bones at the depth of its back layer, while its face, hair and hands
/// are drawn by layers further to the front; an effect on such a part, as the crumbs of a bite, comes in front of them
/// all, or the face would hide it.
void bringInFrontOfFigure(Transform& effect, const Transform& source) {
    const WorldSkeleton* figure = source.sceneObject().componentInParents<WorldSkeleton>();
    if (!figure) {
        return;
    }
    // Smaller z is nearer the viewer. With layers at 0.03 and -0.01, front ends at -0.01 and an
    // effect at 0 moves to -0.012; one already at -0.5 stays there.
    float front = figure->bounds().center.z;
    for (const SkeletonSegment* layer : figure->sceneObject().componentsInChildren<SkeletonSegment>()) {
        front = std::min(front, layer->bounds().center.z);
    }
    Vector3 position = effect.position();
    position.z = std::min(position.z, front - IN_FRONT_OF_FIGURE);
    effect.setPosition(position);
}

void place(Transform& effect, const ParticlesPoolInit::SpawnAt& at) {
    if (const Vector3* position = at.ifRight()) {
        effect.setPosition(*position);
        return;
    }
    const auto& [movable, worldPosition] = *at.ifLeft();
    effect.setParent(&movable.transform());
    if (worldPosition) {
        // The caller gives only x and y, so the depth comes from the thing itself.
        effect.setPosition(Vector3(*worldPosition, movable.z()));
    } else {
        effect.setLocalPosition({0, 0, 0});
    }
    // Must follow the positioning above, which would overwrite the depth set here.
    bringInFrontOfFigure(effect, movable.transform());
}

/// Gives the effect its template's size, whatever it hangs on.
void scale(Transform& effect, ParticleScaling scaling, Vector3 templateScale) {
    switch (scaling) {
    case ParticleScaling::Hierarchy:
        // With a local scale of 1, lossyScale() reads what the parents alone contribute. A
        // template of 0.5 under a parent of 2 gets 0.25, so it still shows at 0.5. Only x is used,
        // and a parent scale of zero leaves the local scale at 1, avoiding a division by zero.
        effect.setLocalScale({1, 1, 1});
        if (const float inherited = effect.lossyScale().x; inherited != 0) {
            effect.setLocalScale(Vector3(templateScale.x / inherited));
        }
        return;
    case ParticleScaling::Local:
        effect.setLocalScale(templateScale);
        return;
    case ParticleScaling::Shape:
        return;
    }
    throw UnmatchedCase(scaling);
}

} // namespace

void ParticlesPool::describe(TypeBuilder<ParticlesPool>& type) {
    type.base<Component>();
    type.field("_particlesSpawnTransform", &ParticlesPool::_particlesSpawnTransform);
    type.field("_particleData", &ParticlesPool::_particleData);
}

float ParticlesPool::GetDuration(ParticleType particleType) {
    switch (particleType) {
    case ParticleType::FoodParticles:
    case ParticleType::WaterSplash:
        return 1;
    case ParticleType::PoofParticle:
        return 0.85f;
    case ParticleType::FoamParticle:
        return 5;
    }
    // Reached only by a value outside the enum, as the switch names every type.
    return 0;
}

ValidationErrors ParticlesPool::Validate() const {
    ValidationErrors errors;
    const auto types = enumValues<ParticleType>();
    // A wrong count is reported besides the missing types: three of four authored gives two
    // errors.
    if (_particleData.size() != types.size()) {
        errors.emplace_back("Particles pool is not setup", ErrorCategory::Critical_BadSetup);
    }
    for (const ParticleType type : types) {
        if (!_particleData.contains(type)) {
            errors.emplace_back(format("Type @{} is missing from the pool", enumName(type)),
                                ErrorCategory::TodoForRelease_BadSetupMightNotFullyWork);
        }
    }
    return errors;
}

ParticlesPoolInit::ParticlesPoolInit(const ParticlesPool& backing)
    : _spawnTransform(backing._particlesSpawnTransform ? *backing._particlesSpawnTransform : backing.transform()) {
    for (const auto& [type, effectTemplate] : backing._particleData) {
        _pools.set(type, {effectTemplate, {}});
    }
}

TaskScope* ParticlesPoolInit::taskScope() const {
    return _spawnTransform ? _spawnTransform->taskScope() : nullptr;
}

Task<> ParticlesPoolInit::PlayParticleAt(SpawnAt particleSpawnAt, ParticleType type, float duration,
                                         Option<Color> maybeColor) {
    ParticlePoolWithType* pool = _pools.find(type);
    const auto* target = particleSpawnAt.ifLeft();
    // Leaves before anything is taken, so there is nothing to give back.
    if (!pool || !pool->effectTemplate || !_spawnTransform || (target && !target->first)) {
        co_return;
    }
    // Held as a handle because the instance may be destroyed with its target during the wait;
    // giveBack() then finds it empty.
    const Handle<ParticleSystem> instance = take(*pool);
    // Runs however the coroutine ends, even if it is destroyed while waiting.
    const Finally giveItBack([&] { giveBack(*pool, instance); });

    place(instance->transform(), particleSpawnAt);
    // Comes after place(), since the inherited scale depends on the parent set there.
    scale(instance->transform(), instance->scaling(), pool->effectTemplate->transform().localScale());
    // A reused instance still has the duration and colour of its last play, so both are set every
    // time.
    instance->emission().duration = duration;
    instance->start().color = ColorRange::of(maybeColor.GetOrElse(Color::white()));
    instance->play();
    co_await delay(duration);
}

Task<> ParticlesPoolInit::PlayParticleAtTransform(MovableAbstraction particleSpawnTransform,
                                                  Option<Vector2> particleWorldPosition, ParticleType type,
                                                  float duration, Option<Color> maybeColor) {
    return PlayParticleAt(SpawnAt::Left({particleSpawnTransform, particleWorldPosition}), type, duration, maybeColor);
}

ParticleSystem& ParticlesPoolInit::take(ParticlePoolWithType& pool) {
    // Idle instances can be destroyed while they wait; dropping their empty handles first means
    // back() below refers to a live one.
    std::erase_if(pool.idle, [](const Handle<ParticleSystem>& idle) { return !idle; });
    if (pool.idle.empty()) {
        Owned<SceneObject> copy = cloneDetached(pool.effectTemplate->sceneObject());
        copy->setActive(false);
        pool.idle.push_back(copy->requireComponent<ParticleSystem>());
        // Otherwise switching the instance on below could start it before it has its place,
        // duration and colour.
        pool.idle.back()->emission().playOnEnable = false;
        _spawnTransform->sceneObject().adopt(std::move(copy));
    }
    ParticleSystem& instance = *pool.idle.back();
    pool.idle.pop_back();
    instance.sceneObject().setActive(true);
    return instance;
}

void ParticlesPoolInit::giveBack(ParticlePoolWithType& pool, Handle<ParticleSystem> instance) {
    // It has gone with its target, or is about to go with the location.
    if (!instance || !_spawnTransform || !_spawnTransform->sceneObject().scene()->isLoaded()) {
        return;
    }
    // Taken off the target first, so that it no longer goes when the target does.
    instance->transform().setParent(_spawnTransform.get());
    instance->sceneObject().setActive(false);
    if (pool.idle.size() < MOST_IDLE_INSTANCES) {
        pool.idle.push_back(instance);
    }
}

} // namespace dv::game
