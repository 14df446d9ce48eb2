/*
 * Spawns new objects from templates and settles what becomes of them: they are offered to a
 * holder, made to fall, passed to a further list of actions, or laid out in a row. The usual path
 * goes through spawnOrLog, which returns null after logging a failure, so the callers simply stop
 * on null. Most actions then finish by calling letFall when no holder has taken the object. The
 * row variant supplies only templates and a count, and leaves targets, timing and flight to
 * SpawnRowAction. The dispenser is the one coroutine here, since it may have to wait while a save
 * is being loaded.
 */
#include "core/collections/random_choice.h"
#include "game/actions/action_kinds.h"
#include "game/actions/giving.h"
#include "game/actions/triggered_actions.h"
#include "game/actions/world/placing.h"
#include "game/actions/world/spawn_row.h"
#include "game/objects/references.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snap_resolution.h"
#include "game/snapping/snapper.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"

// None of these spawns anything in a run that is not initialised: a mere preview must not add to the saved world.

namespace dv::game {
namespace {

using Template = InteractableObjectHolderBundleAssetRef;

// Shared with the dispenser, which spawns through its own asset reference instead of spawnOrLog
// but reports a failure in the same words.
void logNotSpawned(const Template& what) {
    Log::Error(format("Failed to spawn object `{}`", what.address()));
}

// The position is final only for callers that do not move the object afterwards; the row action
// passes a default one and places the object later.
Handle<InteractableObjectBaseInit> spawnOrLog(const Template& what, Vector3 position,
                                              const PostLoadInitCommonArgs& commonArgs) {
    const auto init = spawnInPlace(what.address(), position, commonArgs);
    if (!init) {
        logNotSpawned(what);
    }
    return init;
}

Handle<InteractableObjectBaseInit> spawnAnimated(const Template& what, Vector3 position, IAnimation* animation,
                                                 const ActionRun& run) {
    const auto init = spawnOrLog(what, position, *run.args.commonArgs);
    // The animation is optional, and a failed spawn has nothing to animate. What Animate returns
    // is not kept, so callers go on to snap or drop the object without waiting for the animation
    // to end.
    if (init && animation) {
        animation->Animate(init->getTransform(), run.isImmediate, {}, TargetData(*init));
    }
    return init;
}

// There are two ways in: OnTrigger with an object's init, and the play method with a general
// target. Both spawn through spawnAt and finish in snapOrFall. The using declaration keeps the
// base's other OnTrigger overloads visible, which the override below would otherwise hide.
class SpawnObjectAt final : public TriggeredActionWithTarget, public IGivingAction {
public:
    using TriggeredActionWithTarget::OnTrigger;

    static void describe(TypeBuilder<SpawnObjectAt>& type) {
        type.base<TriggeredActionWithTarget>();
        type.field("_template", &SpawnObjectAt::_template);
        type.field("_offset", &SpawnObjectAt::_offset);
        type.field("_trySnapping", &SpawnObjectAt::_trySnapping);
        type.field("_animation", &SpawnObjectAt::_animation);
    }

    /// What is spawned at an object lands at once.
    Task<> OnTrigger(Handle<InteractableObjectBaseInit> target, ActionRun run) override {
        if (const auto init = spawnAt(target->position3D(), run)) {
            // Without _trySnapping a null offer is passed, which sends the new object straight to
            // the fall. The fall is immediate even if the run is not, but a snap still follows the
            // run's own setting.
            snapOrFall(*init, _trySnapping ? target : nullptr, true, run);
        }
        return {};
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget target, ActionRun run) override {
        if (const auto init = spawnAt(positionOf(target), run)) {
            // Only a target on the right side has a scene object to search for a holder component.
            // A left target, or a scene object without that component, gives null, and the spawned
            // object falls instead of being snapped.
            const auto* holder = _trySnapping && target.isRight()
                                     ? target.ifRight()->sceneObject().component<InteractableObjectHolder>()
                                     : nullptr;
            snapOrFall(*init, holder ? registeredObject(*holder, run) : nullptr, run.isImmediate, run);
        }
        return {};
    }

    Handle<InteractableObjectBaseInit> spawnAt(Vector3 position, const ActionRun& run) const {
        // The test for an initialised run sits here so that both entry points are covered. Their
        // null check therefore stands for a run that is not initialised as well as for a failed
        // spawn. A target at (1, 2, 0) with an offset of (0, 1, 0) spawns at (1, 3, 0).
        return run.args.isInitialized ? spawnAnimated(_template, position + _offset, _animation.get(), run) : nullptr;
    }

    static void snapOrFall(InteractableObjectBaseInit& init, Handle<InteractableObjectBaseInit> offerTo,
                           bool fallImmediately, const ActionRun& run) {
        // Both steps may give null: there may be nobody to offer the object to, or the one it is
        // offered to may not be a holder. No snap is attempted then, and the default answer takes
        // its place.
        const auto holder = offerTo ? offerTo->GetProperty<ICustomSnapperHolder>() : nullptr;
        const auto answer = holder ? SnappingExts::TrySnappingSomethingOnIt(*holder, init, *run.args.commonArgs,
                                                                            {.isImmediate = run.isImmediate})
                                   : SnappingExts::SnapAnswer();
        // A snap that succeeded can still ask for the object to be dropped, so both parts of the
        // answer have to be tested.
        if (!answer || answer.shouldDrop) {
            letFall(init, fallImmediately);
        }
    }

    Template _template;
    Vector3 _offset;
    bool _trySnapping = false;
    Owned<IAnimation> _animation;
};

class SpawnObjectAtTransform final : public TriggeredAction, public IGivingAction {
public:
    static void describe(TypeBuilder<SpawnObjectAtTransform>& type) {
        type.base<TriggeredAction>();
        type.field("_template", &SpawnObjectAtTransform::_template);
        type.field("_target", &SpawnObjectAtTransform::_target).notNull();
        type.field("_offset", &SpawnObjectAtTransform::_offset);
        type.field("_animation", &SpawnObjectAtTransform::_animation);
    }

    AnyHandle ObjectForLogging() const override { return _target; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (!run.args.isInitialized) {
            return {};
        }
        // The fall begins right after the animation has been started, not after it has ended.
        if (const auto init = spawnAnimated(_template, _target->position() + _offset, _animation.get(), run)) {
            letFall(*init, run.isImmediate);
        }
        return {};
    }

    Template _template;
    Handle<Transform> _target;
    Vector3 _offset;
    Owned<IAnimation> _animation;
};

/// Spawns one of its templates, and leaves it to a list of its own what becomes of that: it does not even fall.
class SpawnObjectAtTransformAndDoTriggerActions final : public TriggeredAction, public IGivingAction {
public:
    static void describe(TypeBuilder<SpawnObjectAtTransformAndDoTriggerActions>& type) {
        using Self = SpawnObjectAtTransformAndDoTriggerActions;
        type.base<TriggeredAction>();
        type.field("_templates", &Self::_templates).nonEmpty();
        type.field("_offset", &Self::_offset);
        type.field("_target", &Self::_target).notNull();
        type.field("_isImmediate", &Self::_isImmediate);
        type.field("_triggeredActionsWithTarget", &Self::_triggeredActionsWithTarget);
    }

    AnyHandle ObjectForLogging() const override { return _target; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (!run.args.isInitialized) {
            return {};
        }
        // A new template is drawn on each run, so repeated runs may give different objects.
        const auto init = spawnOrLog(RandomItem(_templates), _target->position() + _offset, *run.args.commonArgs);
        if (!init) {
            return {};
        }
        // Has to happen before the list is invoked, and needs commonArgs, which the test at the
        // top has secured.
        _triggeredActionsWithTarget.InitializeWithAudio(run.args.commonArgs->audioManager());
        // The new object's transform becomes the target of the list. The list's own task is
        // returned, so whoever awaits this action also waits for what the list does.
        return _triggeredActionsWithTarget.InvokeAction(ActionTarget::Right(init->getTransform()), run.args,
                                                        {.isImmediate = run.isImmediate || _isImmediate});
    }

    std::vector<Template> _templates;
    Vector3 _offset;
    Handle<Transform> _target;
    // Speeds up only the list of actions; the spawn itself does not depend on it.
    bool _isImmediate = false;
    TriggeredActionsWithTarget _triggeredActionsWithTarget;
};

class SpawnObjectsAtTransform final : public SpawnRowAction {
public:
    static void describe(TypeBuilder<SpawnObjectsAtTransform>& type) {
        type.base<SpawnRowAction>();
        type.field("_templates", &SpawnObjectsAtTransform::_templates);
        type.field("_randomizeOrder", &SpawnObjectsAtTransform::_randomizeOrder);
    }

private:
    // The base class takes the smaller of this count and the number of targets: 5 templates and 3
    // targets give a row of 3.
    Row row() const override { return {.available = _templates.size(), .shuffled = _randomizeOrder}; }

    Handle<InteractableObjectBaseInit> spawn(std::size_t index, const PostLoadInitCommonArgs& commonArgs) override {
        // The index has already been through the base's ordering and is below the count given in
        // row(). The position does not matter here, because the base sets the real one right after
        // the spawn.
        return spawnOrLog(_templates[index], {}, commonArgs);
    }

    std::vector<Template> _templates;
    bool _randomizeOrder = true;
};

/// A dispenser. What the holder refuses falls.
class SpawnObjectAndSnap final : public TriggeredAction, public IGivingAction {
public:
    static void describe(TypeBuilder<SpawnObjectAndSnap>& type) {
        type.base<TriggeredAction>();
        type.field("_template", &SpawnObjectAndSnap::_template);
        type.field("_target", &SpawnObjectAndSnap::_target).notNull();
        type.field("_snapOffset", &SpawnObjectAndSnap::_snapOffset);
        type.field("_additionalOffset", &SpawnObjectAndSnap::_additionalOffset);
    }

    AnyHandle ObjectForLogging() const override { return _target; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (!run.args.isInitialized) {
            co_return;
        }
        // While a save is loading, the spawn is put off until two LastUpdate phases have passed.
        // The target or the common arguments may be gone by then, so both are checked again before
        // going on.
        if (run.args.commonArgs->isLoadingSave().value()) {
            // This local lives in the coroutine's frame, so the check after the waits reads no
            // member of the action.
            const Handle<SnapperHolderForwarder> target = *_target;
            co_await nextPhase(Phase::LastUpdate);
            co_await nextPhase(Phase::LastUpdate);
            if (!target || !run.args.commonArgs) {
                co_return;
            }
        }
        // Fetched only after the waits, so that no reference to the holder is held across a
        // suspension.
        SnapperHolder& holder = *_target->GetProperty();
        const auto snapper =
            _template.Spawn(holder.GetSnapParent().position() + _additionalOffset, *run.args.commonArgs);
        if (!snapper) {
            logNotSpawned(_template);
            co_return;
        }
        InteractableObjectBaseInit& init = snapper->GetInit();
        // The offset depends on the spawned object, so the object is first created near the holder
        // and then moved to its exact place. With the snap parent at (2, 1, 0), a snap offset of
        // (0, 0.5) and an additional offset of (1, 0, 0), it ends at (3, 1.5, 0).
        init.getTransform().SetPosition3D(Vector3(snapOffsetOf(init, _snapOffset), 0) +
                                          holder.GetSnapParent(&init).position() + _additionalOffset);
        if (!snap(holder, *snapper, run)) {
            letFall(init, run.isImmediate);
        }
    }

    // Follows the same steps as snapping an existing object, but without unsnapping first, because
    // a newly spawned object has no old place to leave. Any false, whether from a missing pair, a
    // refusal or an unhandled release, makes the caller drop the object.
    static bool snap(SnapperHolder& holder, Snapper& snapper, const ActionRun& run) {
        const auto pair = resolvePairOrLog(holder, snapper);
        if (!pair) {
            return false;
        }
        const auto result =
            holder.CanSnapSomethingOnIt(snapper.GetInit(), *pair, SizeRestrictionFitsNoCache::instance(), true);
        if (!result.AsCanSnap()) {
            Log::Error(format("Failed to snap `{}` to `{}`, result={}", pathOf(snapper.GetInit()),
                              pathOf(holder.GetInit()), result));
            return false;
        }
        return TrySnappingSnapperToHolder(holder, snapper, *pair, result, *run.args.commonArgs,
                                          {.isImmediate = run.isImmediate}) == OnReleaseResult::Handled;
    }

    SnapperBundleAssetRef _template;
    Handle<SnapperHolderForwarder> _target;
    SnapOffset _snapOffset = SnapOffset::TransformCenter;
    Vector3 _additionalOffset;
};

} // namespace

void registerSpawnActions(TypeRegistry& types) {
    addActions<SpawnObjectAt, SpawnObjectAtTransform, SpawnObjectAtTransformAndDoTriggerActions,
               SpawnObjectsAtTransform, SpawnObjectAndSnap>(types);
}

} // namespace dv::game
