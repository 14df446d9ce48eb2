/*
 * Supplies actions that steer other actions: a pause, a random pick from a list, and runs of a
 * nested list for objects or characters found through a snap reference. The nested ones share a
 * template base that holds the reference and the list, finds the snapped objects and hands the
 * run's immediacy and token on to the list. The subclasses decide which targets get the list and
 * whether the runs follow one another or go side by side. Lookups need an initialized run; without
 * one these actions end at once and do nothing.
 */
#include "core/collections/random_choice.h"
#include "game/actions/action_kinds.h"
#include "game/actions/action_steps.h"
#include "game/actions/triggered_actions.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/visit.h"
#include "game/surfaces/surface.h"

namespace dv::game {
namespace {

using Objects = std::vector<Handle<InteractableObjectBaseInit>>;

class TriggeredDelay final : public TriggeredAction {
public:
    static void describe(TypeBuilder<TriggeredDelay>& type) {
        type.base<TriggeredAction>();
        type.field("delay", &TriggeredDelay::_delay);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // An immediate run gets an empty task, so there is nothing to wait for. Otherwise the
        // token goes along with the delay.
        return run.isImmediate ? Task<>() : delay(_delay, run.token);
    }

    float _delay = 1;
};

class RunRandomAction final : public TriggeredActionWithTarget, public ITriggeredActionInitialization {
public:
    static void describe(TypeBuilder<RunRandomAction>& type) {
        type.base<TriggeredActionWithTarget>();
        type.field("_actions", &RunRandomAction::_actions).notNull();
    }

    // Which action will be picked is not known before the run, so each candidate is initialized up
    // front. The pins only refer to the actions; _actions goes on owning them.
    void Initialize(AudioManagerInit& audio) override {
        std::vector<Pin<ITriggeredActionCommon>> actions;
        for (const auto& action : _actions) {
            actions.emplace_back(action.handle());
        }
        initializeActions(actions, audio);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget target, ActionRun run) override {
        // An empty list has no index to draw, so it has to be caught before RandomItemIndex is
        // asked.
        if (_actions.empty()) {
            Log::Error("No actions in RunRandomAction!");
            return {};
        }
        // The index is drawn anew at each run. The picked action gets the same target and run, and
        // its task is returned, so the caller waits for it.
        return _actions[RandomItemIndex(_actions)]->OnTrigger(target, run);
    }

    std::vector<Owned<ITriggeredActionWithTarget>> _actions;
};

/// Runs a list of its own for whatever it finds through a reference.
template <class Ref, class List>
class NestedListAction : public TriggeredAction, public ITriggeredActionInitialization {
public:
    static void describe(TypeBuilder<NestedListAction>& type) {
        type.template base<TriggeredAction>();
        type.field("_snapperRef", &NestedListAction::_snapperRef);
        type.field("_triggeredActions", &NestedListAction::_triggeredActions);
    }

    void Initialize(AudioManagerInit& audio) override { _triggeredActions.InitializeWithAudio(audio); }
    AnyHandle ObjectForLogging() const override { return _snapperRef.forwarder(); }

protected:
    // Builds fresh run options for the list, into which only the immediacy and the token of the
    // outer run go. The loops pass false for refusesOverlap, since there one list serves several
    // targets and may be started again while an earlier run is unfinished.
    Task<> runFor(const auto& target, const ActionRun& run, bool refusesOverlap) {
        return _triggeredActions.InvokeAction(
            target, run.args,
            {.isImmediate = run.isImmediate, .needToWaitForPreviousRunToRunAgain = refusesOverlap, .token = run.token});
    }

    void logNotFound(std::string_view what) const {
        Log::Error(format("{} {} was not found for {}", what, _snapperRef.forwarder(), shortTypeName(typeid(List))));
    }

    /// What is there as the run starts. Before the location is loaded, nothing is.
    Objects snappedObjects(const ActionRun& run) const {
        if (!run.args.isInitialized) {
            return {};
        }
        ObjectResolver& resolver = *run.args.commonArgs->resolver;
        // Only a missing holder is logged. A holder that is there but has nothing on it is an
        // ordinary case.
        if (_snapperRef.AsISnapperHolderForwarder() && !_snapperRef.holder(resolver)) {
            logNotFound("Snapper holder");
            return {};
        }
        return _snapperRef.AllSnappedInits(resolver);
    }

    Ref _snapperRef;

private:
    List _triggeredActions;
};

// Null at any step, be it no object or an object without the character property, ends in null, so
// callers need to test only the result.
Handle<SpineCharacter> characterOf(const Handle<InteractableObjectBaseInit>& init) {
    const auto character = init ? init->GetProperty<IActionCharacter>() : nullptr;
    return character ? character->asSpineCharacter() : nullptr;
}

/// One object after another; or, recursively, all of them and what is on them at once.
class RunTriggerActionsOnSnappedObjects final
    : public NestedListAction<SerializedRefYouCanSnapTo, TriggeredActionsWithInteractableObjectBaseInit> {
public:
    static void describe(TypeBuilder<RunTriggerActionsOnSnappedObjects>& type) {
        type.base<NestedListAction>();
        type.field("_recursively", &RunTriggerActionsOnSnappedObjects::_recursively);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        std::vector<Task<>> runs;
        // The objects are gathered once. What is snapped on while the runs go on is not visited.
        for (const auto& object : snappedObjects(run)) {
            if (object && _recursively) {
                RunActionOnThisAndAllSnappedObjectsRecursive(*object, [&](InteractableObjectBaseInit& visited) {
                    // The visitor only collects the task and lets the visit go on; the waiting is
                    // done after the loop.
                    runs.push_back(runFor(Handle(visited), run, false));
                    return VisitResult::Continue;
                });
            } else if (object && !run.token.isCancelled()) {
                // Each run is awaited before the next starts, and the token is asked before each.
                // With three objects and a cancel during the first run, the other two are not
                // started.
                co_await runFor(object, run, false);
            }
        }
        // Without recursion nothing was collected, and this ends at once.
        co_await whenAll(std::move(runs));
    }

    bool _recursively = false;
};

class RunTriggerActionsOnSnappedSpineCharacters final
    : public NestedListAction<SerializedRefYouCanSnapTo, TriggeredActionsWithSpineCharacter> {
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        for (const auto& object : snappedObjects(run)) {
            // The character is looked up when its turn comes, after the earlier runs. Objects that
            // are not characters are skipped without a log.
            if (const auto character = characterOf(object); character && !run.token.isCancelled()) {
                co_await runFor(character, run, false);
            }
        }
    }
};

/// For the character that a snapper hangs on.
class RunTriggerActionsOnSnapperSpineCharacter final
    : public NestedListAction<SerializedSnapperRef, TriggeredActionsWithSpineCharacter> {
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (!run.args.isInitialized) {
            return {};
        }
        const Handle<ICustomSnapper> snapper = _snapperRef.snapper(*run.args.commonArgs->resolver);
        if (!snapper) {
            logNotFound("Snapper");
            return {};
        }
        const Option<SnapperData> snap = snapper->IsSnapped();
        // A snapper that hangs on nothing is no error, so it ends quietly, unlike a snapper that
        // cannot be found.
        const auto character = snap ? characterOf(snap->holderObject()) : nullptr;
        // With a single target there is no loop to hold up, so here the list is told to refuse a
        // run that overlaps the previous one.
        return character ? runFor(character, run, true) : Task<>();
    }
};

} // namespace

// The classes above are local to this file, so a new one has to be listed here to reach the
// registry.
void registerFlowActions(TypeRegistry& types) {
    addActions<TriggeredDelay, RunRandomAction, RunTriggerActionsOnSnappedObjects,
               RunTriggerActionsOnSnappedSpineCharacters, RunTriggerActionsOnSnapperSpineCharacter>(types);
}

} // namespace dv::game
