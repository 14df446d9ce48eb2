/*
 * Actions that switch, play, alter, spawn and end particle effects. Some work on systems already
 * in the scene, some play a stock effect from the location's pool, and some copy a template
 * through SpawnParticleStatic. Spawning makes the copy, colours it, waits until it is active in
 * the hierarchy, plays it, and leaves a detached task to destroy it when it is over. A copy takes
 * the name of its template, and DestroySpawnedParticlesAt later finds it by that name among the
 * target's children.
 */
#include "game/actions/presentation/particle_actions.h"

#include "core/collections/pooled.h"
#include "engine/assets/instantiate.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/actions/action_kinds.h"
#include "game/particles/particles_pool.h"
#include "kit/effects/particle_switches.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {
namespace {

/// Works on systems that are part of an object, and can give them the colour of the run first.
class OwnParticlesAction : public TriggeredAction {
public:
    using TriggeredAction::OnTrigger;

    // The colour is set before the base runs the action, so a system that the action plays or
    // switches on has it from the start. Declaring this overload would hide the base's other
    // OnTrigger overloads, which is why the using declaration stands above.
    Task<> OnTrigger(ActionTarget target, ActionRun run) final {
        // Both the flag and a colour are needed; otherwise the systems keep the colour they have.
        // An immediate run is coloured too.
        if (_useColorFromCode && run.colorOverride) {
            for (const Handle<ParticleSystem>& system : systems()) {
                SetStartColor(*system, *run.colorOverride);
            }
        }
        // The run is moved away here, so its colour has to be read before this line.
        return TriggeredAction::OnTrigger(std::move(target), std::move(run));
    }

    AnyHandle ObjectForLogging() const final { return firstOf(systems()); }

protected:
    // The span looks into the fields of the derived action, so it must not be kept beyond the life
    // of the action or a change to its list.
    virtual std::span<const Handle<ParticleSystem>> systems() const = 0;

    Task<> switchEmission(bool enable) const {
        for (const Handle<ParticleSystem>& system : systems()) {
            EnableEmission(*system, enable);
        }
        return {};
    }

    bool _useColorFromCode = false;
};

class EnableParticleEmission final : public OwnParticlesAction {
public:
    static void describe(TypeBuilder<EnableParticleEmission>& type) {
        type.base<TriggeredAction>();
        type.field("_particleSystem", &EnableParticleEmission::_particleSystem).notNull();
        type.field("_enable", &EnableParticleEmission::_enable);
        type.field("_useColorFromCode", &EnableParticleEmission::_useColorFromCode);
    }

private:
    // A span of length one over the single handle lets the base treat one system and a list of
    // them alike.
    std::span<const Handle<ParticleSystem>> systems() const override { return {&_particleSystem, 1}; }
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override { return switchEmission(_enable); }

    Handle<ParticleSystem> _particleSystem;
    bool _enable = true;
};

class EnableParticlesEmissions final : public OwnParticlesAction {
public:
    static void describe(TypeBuilder<EnableParticlesEmissions>& type) {
        type.base<TriggeredAction>();
        type.field("_particleSystems", &EnableParticlesEmissions::_particleSystems).notNull();
        type.field("_enable", &EnableParticlesEmissions::_enable);
        type.field("_useColorFromCode", &EnableParticlesEmissions::_useColorFromCode);
    }

private:
    std::span<const Handle<ParticleSystem>> systems() const override { return _particleSystems; }
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override { return switchEmission(_enable); }

    std::vector<Handle<ParticleSystem>> _particleSystems;
    bool _enable = true;
};

class PlayParticleInteraction final : public OwnParticlesAction {
public:
    static void describe(TypeBuilder<PlayParticleInteraction>& type) {
        type.base<TriggeredAction>();
        type.field("_particleSystem", &PlayParticleInteraction::_particleSystem).notNull();
        type.field("_withChildren", &PlayParticleInteraction::_withChildren);
        type.field("_hasDuration", &PlayParticleInteraction::_hasDuration);
        type.field("_useColorFromCode", &PlayParticleInteraction::_useColorFromCode);
        type.field("_duration", &PlayParticleInteraction::_duration);
    }

    bool isSoundOrParticle() const override { return true; }

private:
    std::span<const Handle<ParticleSystem>> systems() const override { return {&_particleSystem, 1}; }

    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // An immediate run neither plays the system nor waits for the duration.
        if (run.isImmediate) {
            co_return;
        }
        _particleSystem->play(_withChildren);
        // Without a duration the action is over right after play, and nothing here stops the
        // system.
        if (_hasDuration) {
            // A run cut short stops the system as well: nothing of the run is left to stop it then, and a looping one
            // would play on for good.
            const Finally stop([this] {
                // The system may have been destroyed during the delay, so the handle is tested
                // again.
                if (_particleSystem) {
                    _particleSystem->stop(_withChildren);
                }
            });
            co_await delay(_duration, run.token);
        }
    }

    Handle<ParticleSystem> _particleSystem;
    bool _withChildren = false;
    bool _hasDuration = false;
    float _duration = 1;
};

class ChangeParticleProperties final : public TriggeredAction {
public:
    static void describe(TypeBuilder<ChangeParticleProperties>& type) {
        type.base<TriggeredAction>();
        type.field("_particleSystem", &ChangeParticleProperties::_particleSystem).notNull();
        type.field("_startLifeTime", &ChangeParticleProperties::_startLifeTime);
        type.field("_startColor", &ChangeParticleProperties::_startColor);
    }

    AnyHandle ObjectForLogging() const override { return _particleSystem; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        // Taken by reference, so the writes below reach the system itself.
        ParticleStart& start = _particleSystem->start();
        // An unset option writes the present value back, so leaving a field empty keeps what the
        // system has.
        start.lifetime = _startLifeTime.GetOrElse(start.lifetime);
        start.color = _startColor.GetOrElse(start.color);
        return {};
    }

    Handle<ParticleSystem> _particleSystem;
    Option<MinMaxFloat> _startLifeTime;
    Option<ColorRange> _startColor;
};

/// One of the location's stock effects, under a transform.
struct PooledEffect {
    // The parent's field name is a parameter because the two actions that share these fields
    // serialize it differently, as _transform and as _defaultParent.
    template <class T>
    static void describeEffect(TypeBuilder<T>& type, std::string_view parentName) {
        type.field("_particleType", &PooledEffect::particleType);
        type.field(parentName, &PooledEffect::parent).notNull();
        type.field("_duration", &PooledEffect::duration);
        type.field("_maybeColor", &PooledEffect::maybeColor);
    }

    Task<> playUnder(const MovableAbstraction& holder, Option<Vector2> place, const ActionRun& run) const {
        // A set duration wins over the pool's own figure for the type. GetDuration is called in
        // both cases, since its result is an argument of GetOrElse.
        return run.args.commonArgs->particlesPool().PlayParticleAtTransform(
            holder, place, particleType, duration.GetOrElse(ParticlesPool::GetDuration(particleType)), maybeColor);
    }

    ParticleType particleType = ParticleType::FoodParticles;
    Handle<Transform> parent;
    Option<float> duration;
    Option<Color> maybeColor;
};

class PlayParticleFromParticlePool final : public TriggeredAction, public PooledEffect {
public:
    static void describe(TypeBuilder<PlayParticleFromParticlePool>& type) {
        type.base<TriggeredAction>();
        describeEffect(type, "_transform");
    }

    AnyHandle ObjectForLogging() const override { return parent; }
    bool isSoundOrParticle() const override { return true; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // An immediate run gets an empty task, so the pool is not touched.
        return run.isImmediate ? Task<>() : playUnder(*parent, None, run);
    }
};

class PlayParticleFromParticlePoolAt final : public TriggeredActionWithTarget, public PooledEffect {
public:
    static void describe(TypeBuilder<PlayParticleFromParticlePoolAt>& type) {
        type.base<TriggeredActionWithTarget>();
        describeEffect(type, "_defaultParent");
    }

    AnyHandle ObjectForLogging() const override { return parent; }
    bool isSoundOrParticle() const override { return true; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget target, ActionRun run) override {
        if (run.isImmediate) {
            return {};
        }
        // For a position, the default parent is the holder and z is dropped: (1, 2, 3) is passed
        // as (1, 2). An object target is the holder itself, and the default parent is not used.
        return target.isLeft() ? playUnder(*parent, Vector2(*target.ifLeft()), run)
                               : playUnder(*target.ifRight(), None, run);
    }
};

class SpawnParticles final : public TriggeredAction, public ParticleSpawn {
public:
    static void describe(TypeBuilder<SpawnParticles>& type) {
        type.base<TriggeredAction>();
        type.field("_particleSystemPrefab", &SpawnParticles::particleSystemPrefab).notNull();
        type.field("_target", &SpawnParticles::_target).notNull();
        describeSpawn(type);
    }

    AnyHandle ObjectForLogging() const override { return _target; }
    bool isSoundOrParticle() const override { return true; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // Passing the transform as an object, not a position, lets makeCopy hang the copy under
        // it, unless copyPositionOnly is set.
        return SpawnParticleStatic(ActionTarget::Right(_target), *this, run);
    }

    Handle<Transform> _target;
};

class SpawnParticlesAt final : public TriggeredActionWithTarget, public ParticleSpawn {
public:
    static void describe(TypeBuilder<SpawnParticlesAt>& type) {
        type.base<TriggeredActionWithTarget>();
        type.field("_particleSystemPrefab", &SpawnParticlesAt::particleSystemPrefab).notNull();
        type.field("_offset", &SpawnParticlesAt::offset);
        describeSpawn(type);
        type.field("_useColorFromCode", &SpawnParticlesAt::useColorFromCode);
        type.field("_maybeSpecificTransform", &SpawnParticlesAt::maybeSpecificTransform);
    }

    AnyHandle ObjectForLogging() const override { return particleSystemPrefab; }
    bool isSoundOrParticle() const override { return true; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget target, ActionRun run) override {
        return SpawnParticleStatic(target, *this, run);
    }
};

/// Ends the copies of a template that hang on the target. Their particles live out their lives.
class DestroySpawnedParticlesAt final : public TriggeredActionWithTarget {
public:
    static void describe(TypeBuilder<DestroySpawnedParticlesAt>& type) {
        type.base<TriggeredActionWithTarget>();
        type.field("_particleSystemPrefab", &DestroySpawnedParticlesAt::_particleSystemPrefab).notNull();
    }

    AnyHandle ObjectForLogging() const override { return _particleSystemPrefab; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget target, ActionRun run) override {
        // A position has no children to search, so there is nothing to end.
        if (target.isLeft()) {
            co_return;
        }
        // The systems are gathered before the first wait, so the list of children is not walked
        // across a suspension, during which it could change.
        Pooled<std::vector<Handle<ParticleSystem>>> systems;
        for (const SceneObject* child : target.ifRight()->sceneObject().children()) {
            // Copies are recognised by the name makeCopy gave them, so a renamed copy is not
            // found. The search covers direct children of the target; a copy spawned with
            // copyPositionOnly has no parent and is not among them.
            if (child->name() == _particleSystemPrefab->sceneObject().name()) {
                for (ParticleSystem* system : child->componentsInChildren<ParticleSystem>()) {
                    // Emission goes off for the whole set before the first wait, so the systems
                    // fade side by side. The waits below then add up to the longest one, not to
                    // the sum: with particles that last 2 and 3 seconds, the second wait takes
                    // about 1 more second.
                    system->emission().enabled = false;
                    systems->push_back(system);
                }
            }
        }
        for (const Handle<ParticleSystem> system : *systems) {
            // An immediate run does not let the particles live out and destroys the systems at
            // once.
            if (!run.isImmediate) {
                // The handle is tested in the condition, so a system destroyed by something else
                // ends the wait.
                co_await waitWhile([system] { return system && system->particleCount() > 0; });
            }
            DestroySafeSceneObject(system);
        }
    }

    Handle<ParticleSystem> _particleSystemPrefab;
};

// Makes a named, active copy of the template at the target, but neither colours nor plays it;
// SpawnParticleStatic does that.
ParticleSystem& makeCopy(const ActionTarget& target, const ParticleSpawn& spawn) {
    Placement placement{.position = positionOf(target)};
    if (const MovableAbstraction* thing = target.ifRight()) {
        // For an object target the specific transform, when set, takes the place of the object's
        // own as the anchor.
        Transform& anchor = spawn.maybeSpecificTransform ? *spawn.maybeSpecificTransform : thing->transform();
        // With copyPositionOnly the anchor gives its position but does not become the parent, so
        // the copy stays behind when the anchor moves. The offset is added afterwards: an anchor
        // at (1, 2, 0) with an offset of (0, 1, 0) puts the copy at (1, 3, 0).
        placement = {.parent = spawn.copyPositionOnly ? nullptr : &anchor.sceneObject(), .position = anchor.position()};
    }
    *placement.position += spawn.offset;
    ParticleSystem& copy = instantiate(*spawn.particleSystemPrefab, placement);
    // DestroySpawnedParticlesAt compares this name with the template's, so it must stay the same.
    copy.sceneObject().setName(spawn.particleSystemPrefab->sceneObject().name());
    // Makes the copy itself active even if the template is not. An inactive parent can still keep
    // it inactive in the hierarchy, which is what SpawnParticleStatic waits out.
    copy.sceneObject().setActive(true);

    ParticleShape& shape = copy.shape();
    // A sprite shape with no sprite borrows a sprite renderer found under the target, hidden ones
    // included. A sprite set in the template is kept, and a position target has none to offer.
    if (target.isRight() && shape.kind == ParticleShape::Kind::Sprite && !shape.sprite) {
        shape.sprite = target.ifRight()->sceneObject().componentInChildren<SpriteRenderer>(Inactive::Include);
    }
    return copy;
}

void paint(ParticleSystem& copy, Color color, bool withChildren) {
    // The copy is coloured whatever withChildren says; the flag adds the systems found below it.
    SetStartColor(copy, color);
    if (withChildren) {
        for (ParticleSystem* system : copy.sceneObject().componentsInChildren<ParticleSystem>()) {
            SetStartColor(*system, color);
        }
    }
}

// Runs detached from its caller, so it holds its own handle and token instead of references.
Task<> removeWhenOver(Handle<ParticleSystem> copy, CancellationToken token) {
    // Ends when the copy is destroyed, stops playing, or the run is cancelled. A looping copy that
    // nobody stops therefore stays until cancellation or until its duration is over.
    co_await waitWhile([=] { return copy && copy->isPlaying() && !token.isCancelled(); });
    DestroySafeSceneObject(copy);
}

} // namespace

// The arguments are taken by value because a coroutine goes on after its caller has returned;
// references could outlive what they refer to.
Task<> SpawnParticleStatic(ActionTarget target, ParticleSpawn spawn, ActionRun run) {
    // A one-shot effect is left out of an immediate run, but a looping one is still spawned, since
    // it would still be showing afterwards.
    if (run.isImmediate && !spawn.particleSystemPrefab->emission().loop) {
        co_return;
    }
    const Handle<ParticleSystem> copy = makeCopy(target, spawn);
    // The whole of "colorOverride or not useColorFromCode" is the condition here. A colour set on
    // the spawn wins. Without it, useColorFromCode takes the colour of the run, and with the flag
    // off the empty override is chosen. An empty result skips the painting, so the template's
    // colours stay.
    if (const auto color = spawn.colorOverride || !spawn.useColorFromCode ? spawn.colorOverride : run.colorOverride) {
        paint(*copy, *color, spawn.withChildren);
    }
    // Playing is put off until the copy and its parents are active. Cancellation ends the wait
    // too; the steps below still follow, and removeWhenOver then sees the cancelled token and
    // destroys the copy.
    co_await waitWhile([copy, token = run.token] {
        return copy && !copy->sceneObject().isActiveInHierarchy() && !token.isCancelled();
    });
    // The copy may have been destroyed along with its parent during the wait.
    if (!copy) {
        co_return;
    }
    copy->play(spawn.withChildren);
    // This has to come after play: a copy that is not playing yet would count as over and be
    // destroyed.
    removeWhenOver(copy, run.token).forget();
    // With a duration the task lasts that long and then destroys the copy, even one still playing.
    // Without it the task ends here while the copy plays on under removeWhenOver, which also
    // covers a delay cut short, as it watches the same token.
    if (spawn.hasDuration) {
        co_await delay(spawn.duration, run.token);
        DestroySafeSceneObject(copy);
    }
}

void registerParticleActions(TypeRegistry& types) {
    addActions<EnableParticleEmission, EnableParticlesEmissions, PlayParticleInteraction, ChangeParticleProperties,
               PlayParticleFromParticlePool, PlayParticleFromParticlePoolAt, SpawnParticles, SpawnParticlesAt,
               DestroySpawnedParticlesAt>(types);
}

} // namespace dv::game
