/*
 * Lets actions open or shut doors and set off transmutations. The door action collects the task of
 * each tap and waits for them all, while the two transmuting ones start the change and return at
 * once. One of these works on a fixed list, the other on the object it is run for. All three do
 * nothing in a run that is not initialized.
 */
#include "game/actions/action_kinds.h"
#include "game/clickables/clickable_part.h"
#include "game/props/door.h"
#include "game/props/transmute_on_condition.h"

namespace dv::game {
namespace {

/// Taps every leaf that is not yet open, or shut, and waits for them all.
class ChangeDoorsState final : public TriggeredAction {
public:
    static void describe(TypeBuilder<ChangeDoorsState>& type) {
        type.base<TriggeredAction>();
        type.field("_ref", &ChangeDoorsState::_ref).notNull();
        type.field("_state", &ChangeDoorsState::_state);
    }

    AnyHandle ObjectForLogging() const override { return _ref; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (!run.args.isInitialized) {
            return {};
        }
        std::vector<Task<>> taps;
        for (const auto& leaf : _ref->GetProperty()->initDoors()) {
            // A tap switches a leaf over, so one already in the wanted state must be left out.
            // With _state true, one leaf open and one shut, only the shut one is tapped.
            if (leaf->IsOpened().value() != _state) {
                taps.push_back(leaf->InvokeAction(run.args.commonArgs, run.isImmediate));
            }
        }
        // With no leaf to tap the list is empty, and there is nothing to wait for.
        return whenAll(std::move(taps));
    }

    Handle<DoorForwarder> _ref;
    bool _state = false;
};

/// Starts the transmutations, and does not wait for them.
class DoTransmute final : public TriggeredActionWithTarget {
public:
    static void describe(TypeBuilder<DoTransmute>& type) {
        type.base<TriggeredActionWithTarget>();
        type.field("_transmuteOnConditionForwarders", &DoTransmute::_transmuteOnConditionForwarders).nonEmpty();
        type.field("_immediately", &DoTransmute::_immediately);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget, ActionRun run) override {
        if (run.args.isInitialized) {
            for (const auto& forwarder : _transmuteOnConditionForwarders) {
                // Either the run or the action's own setting is enough to make the change
                // immediate. The token is passed on, since the returned task no longer covers the
                // transmutation.
                forwarder->GetProperty()->TransformSelf(run.args.commonArgs, run.isImmediate || _immediately,
                                                        run.token);
            }
        }
        return {};
    }

    std::vector<Handle<TransmuteOnConditionForwarder>> _transmuteOnConditionForwarders;
    bool _immediately = false;
};

// Finds its target through the base class, which hands over the TransmuteOnCondition of the object
// concerned.
class DoTransmuteSelf final : public TriggeredActionWithInteractableObjectBaseInitProperty<TransmuteOnCondition> {
public:
    static void describe(TypeBuilder<DoTransmuteSelf>& type) {
        type.base<TriggeredActionWithInteractableObjectBaseInit>();
        type.field("_immediately", &DoTransmuteSelf::_immediately);
    }

    Task<> PlayAction_CallFromBaseOnly2(Handle<TransmuteOnCondition> target, ActionRun run) override {
        if (run.args.isInitialized) {
            target->TransformSelf(run.args.commonArgs, run.isImmediate || _immediately, run.token);
        }
        return {};
    }

private:
    bool _immediately = false;
};

} // namespace

// Makes the three local classes known to the registry; a new one has to be added to the list.
void registerPropActions(TypeRegistry& types) {
    addActions<ChangeDoorsState, DoTransmute, DoTransmuteSelf>(types);
}

} // namespace dv::game
