/*
 * Takes objects out of what they are snapped to. UnsnapFromHolder walks through one holder by
 * itself, with filters, a count and an order, and waits for each object before it takes the next.
 * The other three pass their options to SnappingExts in a single call: two free one object from
 * everything that holds it, and the last strips an object of what is on it. Those three can be
 * made immediate by a field even when the run is not.
 */
#include "core/collections/sequences.h"
#include "game/actions/action_kinds.h"
#include "game/actions/world/drop_beside.h"
#include "game/dragging/draggable.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"

namespace dv::game {
namespace {

/// Empties a holder, oldest first, or takes only some objects out of it.
class UnsnapFromHolder final : public TriggeredAction {
public:
    static void describe(TypeBuilder<UnsnapFromHolder>& type) {
        type.base<TriggeredAction>();
        type.field("_snapperHolder", &UnsnapFromHolder::_snapperHolder).notNull();
        type.field("_snapTypeFilters", &UnsnapFromHolder::_snapTypeFilters).notNull();
        type.field("_countToUnsnap", &UnsnapFromHolder::_countToUnsnap);
        type.field("_reverseUnsnapOrder", &UnsnapFromHolder::_reverseUnsnapOrder);
        type.field("_dropItemOnTheGroundNextToContainer", &UnsnapFromHolder::_dropItemOnTheGroundNextToContainer);
    }

    AnyHandle ObjectForLogging() const override { return _snapperHolder; }

    // Holds for the action as a whole, even if its filters or count would leave everything in
    // place.
    bool unsnapsFromHolders() const override { return true; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (!run.args.isInitialized) {
            co_return;
        }
        const Handle<SnapperHolder> holder = _snapperHolder->GetProperty();
        // The loop follows the list as it stood at the start, while the holder's own list shrinks
        // with each object taken out.
        const SnappedList entries = holder->currentlySnapped().value();
        // Without a count the limit is the largest number there is, so in practice everything
        // goes. A count of 0 takes nothing.
        std::uint32_t remaining = _countToUnsnap.GetOrElse(std::numeric_limits<std::uint32_t>::max());
        // The holder is tested at each step, because it may disappear while a drop is awaited.
        for (std::size_t step = 0; step < entries.size() && remaining > 0 && holder; ++step) {
            // In reverse, three entries are visited as 2, 1, 0, so the newest goes first.
            const HolderData& entry = entries[_reverseUnsnapOrder ? entries.size() - 1 - step : step].holderData;
            // During an earlier drop the child may have taken it.
            const bool isHere = entry.snapperObject && holder->currentlySnapped().value().find(*entry.snapperObject);
            // An object that the filters reject does not use up the count. With a count of 1 and a
            // filter that fits only the second object, the first stays and the second is taken.
            if (isHere && passesFilters(entry.resolvedPair)) {
                --remaining;
                entry.snapper->TryUnsnap(run.isImmediate);
                // Waiting here makes the drops follow one another. When objects simply fall, the
                // task is already done and the loop goes straight on.
                co_await release(entry.snapperObject, run);
            }
        }
    }

    /// A character always does.
    bool passesFilters(const IResolvedSnapTypePair& pair) const {
        // No filters means that everything passes. Otherwise only a pair with a default form is
        // compared, and it passes if its snap type is one of those listed.
        return _snapTypeFilters.empty() || !pair.asDefault() || Contains(_snapTypeFilters, pair.maybeDefaultSnapType());
    }

    // With drop data the object is put down beside the container, and the returned task lasts as
    // long as that does. Without it the object is let fall from where it is, and nothing is waited
    // for.
    Task<> release(Handle<InteractableObjectBaseInit> object, const ActionRun& run) const {
        if (const auto& drop = _dropItemOnTheGroundNextToContainer) {
            return DropItemOnTheGroundNextToContainer(object, drop->container(*run.args.commonArgs),
                                                      run.args.commonArgs, drop->duration, run.isImmediate);
        }
        letFall(*object, run.isImmediate);
        return {};
    }

    Handle<SnapperHolderForwarder> _snapperHolder;
    std::vector<Handle<SnapType>> _snapTypeFilters;
    Option<std::uint32_t> _countToUnsnap;
    bool _reverseUnsnapOrder = false;
    Option<DropItemOnTheGroundNextToContainerData> _dropItemOnTheGroundNextToContainer;
};

class UnsnapFromEverything final : public TriggeredAction {
public:
    static void describe(TypeBuilder<UnsnapFromEverything>& type) {
        type.base<TriggeredAction>();
        type.field("_iDraggableForwarder", &UnsnapFromEverything::_iDraggableForwarder).notNull();
        type.field("_forceImmediate", &UnsnapFromEverything::_forceImmediate);
    }

    AnyHandle ObjectForLogging() const override { return _iDraggableForwarder; }

    bool unsnapsFromHolders() const override { return true; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // The draggable is found through the resolver, so before loading there is none, and the
        // action ends quietly.
        if (const auto draggable =
                run.args.isInitialized ? _iDraggableForwarder->GetProperty(*run.args.commonArgs->resolver) : nullptr) {
            // The field can only add to the run's own setting: false does not slow down a run that
            // is already immediate.
            SnappingExts::UnsnapThisFromEverythingAndFall(draggable->GetInit(), run.isImmediate || _forceImmediate);
        }
        return {};
    }

    Handle<IDraggableForwarder> _iDraggableForwarder;
    bool _forceImmediate = false;
};

class UnsnapTargetFromEverything final : public TriggeredActionWithInteractableObjectBaseInitProperty<IDraggable> {
public:
    static void describe(TypeBuilder<UnsnapTargetFromEverything>& type) {
        type.base<TriggeredActionWithInteractableObjectBaseInit>();
        type.field("_forceImmediate", &UnsnapTargetFromEverything::_forceImmediate);
        type.field("_ignoreCharacterSelection", &UnsnapTargetFromEverything::_ignoreCharacterSelection);
    }

    // Does to the object that the list runs for what UnsnapFromEverything does to a named one, and
    // also lets the setup choose whether the character selection is ignored.
    Task<> PlayAction_CallFromBaseOnly2(Handle<IDraggable> target, ActionRun run) override {
        SnappingExts::UnsnapThisFromEverythingAndFall(target->GetInit(), run.isImmediate || _forceImmediate,
                                                      _ignoreCharacterSelection);
        return {};
    }

private:
    bool _forceImmediate = false;
    bool _ignoreCharacterSelection = false;
};

/// Takes off whatever is on an object.
class UnsnapEverything final : public TriggeredAction {
public:
    static void describe(TypeBuilder<UnsnapEverything>& type) {
        type.base<TriggeredAction>();
        type.field("_target", &UnsnapEverything::_target).notNull();
        type.field("_forceImmediate", &UnsnapEverything::_forceImmediate);
        type.field("_fall", &UnsnapEverything::_fall);
        type.field("_unsnapFromNestedObjects", &UnsnapEverything::_unsnapFromNestedObjects);
    }

    AnyHandle ObjectForLogging() const override { return _target; }

    bool unsnapsFromHolders() const override { return true; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // Before loading, or when the object is not registered, nothing happens.
        if (const auto init = run.args.isInitialized ? registeredObject(*_target, run) : nullptr) {
            // The character selection is always ignored here and cannot be set up, unlike in
            // UnsnapTargetFromEverything.
            SnappingExts::UnsnapEverythingAndFall(*init, {.immediate = run.isImmediate || _forceImmediate,
                                                          .unsnapFromNestedObjects = _unsnapFromNestedObjects,
                                                          .ignoreCharacterSelection = true,
                                                          .fall = _fall});
        }
        return {};
    }

    Handle<InteractableObjectHolder> _target;
    bool _forceImmediate = false;
    // Off by default, so despite the name of the call the objects are taken off without being told
    // to fall.
    bool _fall = false;
    bool _unsnapFromNestedObjects = false;
};

} // namespace

// Each action above must be in this list to be registered.
void registerUnsnapActions(TypeRegistry& types) {
    addActions<UnsnapFromHolder, UnsnapFromEverything, UnsnapTargetFromEverything, UnsnapEverything>(types);
}

} // namespace dv::game
