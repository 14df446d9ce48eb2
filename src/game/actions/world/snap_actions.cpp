/*
 * Moves existing objects into holders. The usual path finds the object's init and snapper, finds
 * the holder, resolves a snap pair, asks the holder whether it accepts, and only then takes the
 * object from its old place and snaps it. Three actions share that path through Snap and trySnap,
 * two leave it to SnappingExts::TrySnappingSomethingOnIt, and the hand-over between holders runs
 * its own version so that refused objects stay put. The actions do nothing in a run that is not
 * initialised, because the resolver, the registry lookups and the snapping itself need commonArgs.
 */
#include "core/collections/sequences.h"
#include "game/actions/action_kinds.h"
#include "game/actions/world/placing.h"
#include "game/dragging/draggable_interface.h"
#include "game/snapping/object_group.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snap_resolution.h"
#include "game/snapping/snapper.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"

namespace dv::game {
namespace {

bool trySnap(ICustomSnapper& snapper, ICustomSnapperHolder& holder, const SnapStepOptions& options,
             const PostLoadInitCommonArgs& commonArgs) {
    InteractableObjectBaseInit& init = snapper.GetInit();
    // The pair is resolved once and then serves both the question to the holder and the snap
    // itself, so the two cannot disagree about it.
    const auto pair = resolvePairOrLog(holder, snapper);
    if (!pair) {
        return false;
    }
    // The holder is asked while the object still sits in its old place. Both refusals return
    // before anything has been unsnapped, which is what lets a refused object stay where it was.
    const auto result = holder.CanSnapSomethingOnIt(init, *pair, SizeRestrictionFitsNoCache::instance(), false);
    if (!result.AsCanSnap()) {
        Log::Error(format("Failed to snap {} to {}, canSnapResult={}", pathOf(init), pathOf(holder.GetInit()), result));
        return false;
    }
    // Only its place changes: somebody seated elsewhere keeps all she wears and holds.
    SnappingExts::UnsnapThisFromItsPlace(init, true);
    // By now the object has left its old place, so any result other than Handled can leave it
    // nowhere. The false returned then makes Snap check whether it has to fall.
    return TrySnappingSnapperToHolder(holder, snapper, *pair, result, commonArgs, options) == OnReleaseResult::Handled;
}

/// Takes the object from wherever it is. One that is refused stays there, or falls if it is nowhere.
void Snap(ICustomSnapper& snapper, ICustomSnapperHolder& holder, const SnapStepOptions& options, const ActionRun& run) {
    InteractableObjectBaseInit& init = snapper.GetInit();
    // The order matters: IsSnappedToSomething is asked only after a failed attempt, since that
    // attempt may already have unsnapped the object. If the holder refused at once, the object is
    // still in its old holder and nothing more happens.
    if (trySnap(snapper, holder, options, *run.args.commonArgs) || IsSnappedToSomething(init)) {
        return;
    }
    // An object in the middle of a drag is left to the drag. One without an IDraggable cannot be
    // dragged, and falls like one that is not being dragged.
    if (const auto draggable = init.GetProperty<IDraggable>(); !draggable || !draggable->IsDragged()) {
        letFall(init, options.isImmediate);
    }
}

// Needs an initialised run, because it dereferences commonArgs for the resolver. A null result has
// already been logged, so callers only test for it and add no message of their own.
Handle<ICustomSnapperHolder> holderOrLog(const ISnapperHolderForwarder& forwarder, const ActionRun& run) {
    const auto holder = forwarder.GetProperty(*run.args.commonArgs->resolver);
    if (!holder) {
        Log::Error("Failed to get snapper holder for `" + forwarder.sceneObject().path() + "`");
    }
    return holder;
}

/// Snaps the first object at or below a transform.
class SnapToSnapperHolder final : public TriggeredAction {
public:
    static void describe(TypeBuilder<SnapToSnapperHolder>& type) {
        type.base<TriggeredAction>();
        type.field("_snapperParent", &SnapToSnapperHolder::_snapperParent).notNull();
        type.field("_target", &SnapToSnapperHolder::_target).notNull();
        type.field("_keepLocalScale", &SnapToSnapperHolder::_keepLocalScale);
        type.field("_allowStacking", &SnapToSnapperHolder::_allowStacking);
    }

    AnyHandle ObjectForLogging() const override { return _target; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (!run.args.isInitialized) {
            return {};
        }
        SnapperHolder& holder = *_target->GetProperty();
        const auto* found = _snapperParent->sceneObject().componentInChildren<InteractableObjectHolder>();
        // Each step needs the one before it: the component, then its registered init, then its
        // snapper. The init declared in the second condition stays in scope for the branches below
        // it, which is why the last message can still give the path of the object.
        if (!found) {
            Log::Error("Cannot find InteractableObjectHolder in " + _snapperParent->sceneObject().path());
        } else if (const auto init = registeredObject(*found, run); !init) {
            Log::Error("Failed to get object init for `" + found->sceneObject().path() + "`", &found->transform());
        } else if (const auto snapper = init->GetProperty<ICustomSnapper>()) {
            Snap(*snapper, holder, {.isImmediate = run.isImmediate, .keepLocalScale = _keepLocalScale}, run);
        } else {
            Log::Error("Failed to resolve snap pair between " + pathOf(holder.GetInit()) + " and " + pathOf(*init));
        }
        return {};
    }

    Handle<Transform> _snapperParent;
    Handle<SnapperHolderForwarder> _target;
    bool _keepLocalScale = false;
    /// No snap depends on it: the holder alone decides about stacking.
    bool _allowStacking = true;
};

class SnapToSnapperHolder2 final : public TriggeredAction {
public:
    static void describe(TypeBuilder<SnapToSnapperHolder2>& type) {
        type.base<TriggeredAction>();
        type.field("_snapper", &SnapToSnapperHolder2::_snapper).notNull();
        type.field("_target", &SnapToSnapperHolder2::_target).notNull();
        type.field("_keepLocalScale", &SnapToSnapperHolder2::_keepLocalScale);
        type.field("_forceImmediate", &SnapToSnapperHolder2::_forceImmediate);
    }

    AnyHandle ObjectForLogging() const override { return _target; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (run.args.isInitialized) {
            // Either flag is enough: a run that is not immediate still snaps at once when
            // _forceImmediate is set, while an immediate run cannot be slowed down by clearing it.
            Snap(*_snapper->GetProperty(), *_target->GetProperty(),
                 {.isImmediate = run.isImmediate || _forceImmediate, .keepLocalScale = _keepLocalScale}, run);
        }
        return {};
    }

    Handle<SnapperForwarder> _snapper;
    Handle<SnapperHolderForwarder> _target;
    bool _keepLocalScale = false;
    bool _forceImmediate = false;
};

/// Leaves an object alone that is in a holder already.
class SnapToISnapperHolder final : public TriggeredAction {
public:
    static void describe(TypeBuilder<SnapToISnapperHolder>& type) {
        type.base<TriggeredAction>();
        type.field("_snapper", &SnapToISnapperHolder::_snapper).notNull();
        type.field("_target", &SnapToISnapperHolder::_target).notNull();
        type.field("_keepLocalScale", &SnapToISnapperHolder::_keepLocalScale);
    }

    AnyHandle ObjectForLogging() const override { return _target; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // A run that is not initialised yields null without calling holderOrLog, so it stays
        // silent, whereas a holder that cannot be found is logged there.
        if (const auto holder = run.args.isInitialized ? holderOrLog(*_target, run) : nullptr) {
            Snapper& snapper = *_snapper->GetProperty();
            // Both sides are asked: the snapper whether it is snapped anywhere, and the holder
            // whether its own list has the object. Either one is enough to leave the object alone,
            // so this action never pulls it out of another holder as the two actions above can.
            if (!snapper.IsSnapped() && !holder->currentlySnapped().value().find(snapper.GetInit())) {
                Snap(snapper, *holder, {.isImmediate = run.isImmediate, .keepLocalScale = _keepLocalScale}, run);
            }
        }
        return {};
    }

    Handle<SnapperForwarder> _snapper;
    Handle<ISnapperHolderForwarder> _target;
    bool _keepLocalScale = false;
};

/// Lays a holder's objects out anew, at once. Before the location is loaded there is no registry to find the holder by.
class ReSnapEverythingOnISnapperHolder final : public TriggeredAction {
public:
    static void describe(TypeBuilder<ReSnapEverythingOnISnapperHolder>& type) {
        type.base<TriggeredAction>();
        type.field("_target", &ReSnapEverythingOnISnapperHolder::_target).notNull();
    }

    AnyHandle ObjectForLogging() const override { return _target; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // Only initialised runs look the holder up, so an early run ends without a log entry.
        if (const auto holder = run.args.isInitialized ? holderOrLog(*_target, run) : nullptr) {
            for (const auto& snapper : holder->TryGetSnappedObjects()) {
                // The object has to leave the holder before it is offered to it again. This is
                // done one object at a time, so while one is being laid out anew, those later in
                // the list are still in their old places.
                snapper->TryUnsnap(false);
                // The answer is not looked at, so an object that does not get back in is neither
                // logged nor made to fall by this action.
                SnappingExts::TrySnappingSomethingOnIt(*holder, *snapper, *run.args.commonArgs,
                                                       {.isImmediate = true, .force = true});
            }
        }
        return {};
    }

    Handle<ISnapperHolderForwarder> _target;
};

class SnapTargetSnapperToHolder final : public TriggeredActionWithTarget {
public:
    static void describe(TypeBuilder<SnapTargetSnapperToHolder>& type) {
        type.base<TriggeredActionWithTarget>();
        type.field("_holder", &SnapTargetSnapperToHolder::_holder).notNull();
        type.field("_immediately", &SnapTargetSnapperToHolder::_immediately);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget target, ActionRun run) override {
        // A run that is not initialised and a target without a registered init both end up as null
        // here, and the method returns without a message of its own.
        const auto init = run.args.isInitialized ? registeredObject(target, run) : nullptr;
        if (!init) {
            return {};
        }
        const auto holder = _holder->GetProperty(*run.args.commonArgs->resolver);
        const auto snapper = init->GetProperty<ICustomSnapper>();
        // The holder is reported first: if both the holder and the snapper are missing, only the
        // holder's message appears.
        if (!holder) {
            Log::Error(format("Failed to get SnapperHolder from `{}`", _holder));
        } else if (!snapper) {
            // The snap itself happens inside the next condition, which is reached only when both
            // holder and snapper are there. Moving it ahead of the two tests would dereference
            // null.
            Log::Error("Target `" + pathOf(*init) + "` does not have a snapper");
        } else if (!SnappingExts::TrySnappingSomethingOnIt(*holder, *snapper, *run.args.commonArgs,
                                                           {.isImmediate = run.isImmediate || _immediately})) {
            Log::Error(pathOf(*init) + " cannot be snapped to " + pathOf(holder->GetInit()));
        }
        return {};
    }

    Handle<ISnapperHolderForwarder> _holder;
    bool _immediately = false;
};

/// Hands what one holder holds over to the target. What that refuses stays.
class SnapSnappedObjectsToTargetHolder final : public TriggeredActionWithTarget {
public:
    static void describe(TypeBuilder<SnapSnappedObjectsToTargetHolder>& type) {
        using Self = SnapSnappedObjectsToTargetHolder;
        type.base<TriggeredActionWithTarget>();
        type.field("_source", &Self::_source).notNull();
        type.field("_useRootSnapperHolderProperty", &Self::_useRootSnapperHolderProperty);
        type.field("_snapTypes", &Self::_snapTypes);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget target, ActionRun run) override {
        const auto init = run.args.isInitialized ? registeredObject(target, run) : nullptr;
        if (!init) {
            return {};
        }
        const auto source = _source->GetProperty(*run.args.commonArgs->resolver);
        if (!source) {
            Log::Error(format("Failed to get source holder from `{}`", _source));
            return {};
        }
        const auto holder = holderIn(*init);
        if (!holder) {
            Log::Error("Target `" + pathOf(*init) + "` does not have a snapper holder");
            return {};
        }
        // Kept as a local value and not as a reference into the source, because handOver unsnaps
        // objects from that same source while the loop is still running.
        const SnappedList entries = source->currentlySnapped().value();
        for (const SnappedState& entry : entries) {
            // Can be null when the resolved pair has no default type. Such an entry passes only if
            // no filter is set: with a filter of type A, entries of type A, type B and no type
            // leave just the first to be handed over.
            const Handle<SnapType> snapType = entry.holderData.resolvedPair.maybeDefaultSnapType();
            // Whether the entry is alive is tested before its snapper is dereferenced. A filter
            // that is set but empty lets nothing through, unlike one that is not set.
            if (entry.isAlive() && (!_snapTypes || (snapType && Contains(*_snapTypes, snapType)))) {
                handOver(*entry.holderData.snapper, *holder, run);
            }
        }
        return {};
    }

    // Looks first at the target's own holder, if the flag allows it, and then through the objects
    // snapped in its group. The result is null if neither has one, and the caller logs that.
    Handle<ICustomSnapperHolder> holderIn(const InteractableObjectBaseInit& init) const {
        auto found = _useRootSnapperHolderProperty ? init.GetProperty<ICustomSnapperHolder>() : nullptr;
        const auto look = [&](InteractableObjectBaseInit& visited) {
            if (const auto holder = visited.GetProperty<ICustomSnapperHolder>()) {
                // Keeps the first holder found, so even if the walk visits more objects after a
                // Break, a later one cannot replace it.
                found = found ? found : holder;
                return VisitResult::Break;
            }
            // An object without a holder lets the walk continue only if it is a group itself.
            return visited.HasProperty<ObjectGroup>() ? VisitResult::Continue : VisitResult::Break;
        };
        // The walk is skipped once the target's own holder has been found, so that one takes
        // precedence over anything inside the group. With the flag off, found is still null here
        // and the group is the only place searched.
        if (const auto group = init.GetProperty<IObjectGroup>(); group && !found) {
            group->RunActionOnSnappedObjectsRecursive(look, 0);
        }
        return found;
    }

    // Differs from Snap in that a refusal changes nothing: the object neither falls nor leaves its
    // source. A pair that cannot be resolved ends the hand-over for this object alone, and the
    // caller's loop goes on to the next.
    static void handOver(ICustomSnapper& snapper, ICustomSnapperHolder& holder, const ActionRun& run) {
        const auto pair = resolvePairOrLog(holder, snapper);
        if (!pair) {
            return;
        }
        const auto result =
            holder.CanSnapSomethingOnIt(snapper.GetInit(), *pair, SizeRestrictionFitsNoCache::instance(), true);
        if (result.AsCanSnap()) {
            // Must come after the check above and before the snap below. Unsnapping earlier would
            // take refused objects out of the source, while the snap expects an object that has
            // already been released.
            snapper.TryUnsnap(run.isImmediate);
            TrySnappingSnapperToHolder(holder, snapper, *pair, result, *run.args.commonArgs,
                                       {.isImmediate = run.isImmediate});
        } else {
            Log::Error(format("{} cannot be snapped to {}, cond={}", pathOf(snapper.GetInit()),
                              pathOf(holder.GetInit()), result));
        }
    }

    Handle<ISnapperHolderForwarder> _source;
    /// Otherwise it is the first holder inside the target's group.
    bool _useRootSnapperHolderProperty = true;
    // Not set means that every type is handed over.
    Option<std::vector<Handle<SnapType>>> _snapTypes;
};

} // namespace

// The classes live in an unnamed namespace, so this function is the only way for other code to
// reach them. A new action in this namespace has to be added to the list as well.
void registerSnapActions(TypeRegistry& types) {
    addActions<SnapToSnapperHolder, SnapToSnapperHolder2, SnapToISnapperHolder, ReSnapEverythingOnISnapperHolder,
               SnapTargetSnapperToHolder, SnapSnappedObjectsToTargetHolder>(types);
}

} // namespace dv::game
