// Actions that blend, fill, wash and turn up the heat.

#include "core/collections/sequences.h"
#include "game/actions/action_kinds.h"
#include "game/food/burner_control.h"
#include "game/food/food.h"
#include "game/food/food_settings.h"
#include "game/food/washable.h"
#include "game/liquids/liquid_container.h"
#include "game/saving/spawning.h"
#include "game/snapping/snap_references.h"
#include "game/surfaces/surface.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {
namespace {

using InitHandle = Handle<InteractableObjectBaseInit>;
using Objects = std::vector<InitHandle>;

// Only the first object counts. If it is not a liquid container the result is null, even when a
// second object is one.
Handle<LiquidContainer> containerOfFirst(const Objects& objects) {
    return objects.empty() ? nullptr : objects.front()->GetProperty<LiquidContainer>();
}

// The tests build on each other: the owner may be asked for only once the handle is set and
// hasOwner has said yes.
bool isThere(const Handle<LiquidContainer>& container) {
    return container && container->hasOwner() && !container->owner().wasDestroyed();
}

/// Turns food into a drink of its colour, one piece after another. A piece that is taken back out is left whole.
class FoodConversion : public TriggeredAction {
public:
    static void describe(TypeBuilder<FoodConversion>& type) {
        type.base<TriggeredAction>();
        type.field("_applyProgressTween", &FoodConversion::_applyProgressTween);
        type.field("_conversionRate", &FoodConversion::_conversionRate);
    }

protected:
    /// What is in the machine now.
    virtual Objects sources(ObjectResolver& resolver) const = 0;
    /// Empty when there is nothing to pour into.
    virtual Handle<LiquidContainer> target(ObjectResolver& resolver) const = 0;

private:
    // In an immediate run no frame passes between the steps, so this limit is what ends a transfer
    // that would keep changing a little forever.
    static constexpr int MOST_STEPS = 10000;
    // Takes the place of _conversionRate in immediate runs. At 1000 containers a second, a time
    // step of a thousandth of a second already covers a full one.
    static constexpr float IMMEDIATE_SPEED = 1000;

    // Subclasses only say where the food lies and where the drink goes; the course of the
    // conversion is fixed here. The container is chosen once at the start, and the list of pieces
    // is a snapshot, so food added later waits for another run.
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) final {
        const auto container = run.args.isInitialized ? target(*run.args.commonArgs->resolver) : nullptr;
        if (!container) {
            co_return;
        }
        for (const InitHandle& source : sources(*run.args.commonArgs->resolver)) {
            // Converting the earlier pieces took frames in which this one may have been removed.
            // It is skipped rather than ending the loop, so that the remaining pieces still get
            // their turn.
            if (!canGoOn(source, container, run)) {
                continue;
            }
            const auto food = source->GetProperty<IFood>();
            if (!food) {
                Log::Error("Snapped object is not supported: " + pathOf(*source), source);
                continue;
            }
            // Reset before the piece, so that its progress starts from the beginning, and again
            // after it, so that the timeline does not stay halfway when the piece was taken out.
            resetProgress();
            co_await convert(source, food->GetColor(), container, run);
            resetProgress();
            // Asked again after the conversion, because convert also returns when the piece or the
            // container has gone. A piece still in place is destroyed even if the container could
            // not take all of its drink.
            if (canGoOn(source, container, run)) {
                Spawning::Destroy(*source, *run.args.commonArgs->resolver, Spawning::DeletePurpose::Destroy, 0);
            }
        }
    }

    // The parameters are taken by value because the coroutine goes on using them after it has been
    // suspended, frame by frame.
    Task<> convert(InitHandle source, Color color, Handle<LiquidContainer> container, ActionRun run) {
        // Read once before anything is poured, as the values below describe the mixture the piece
        // meets. An empty container gives an endAmount of 0, one with one or two drinks 0.5, and
        // one with three 0.6666.
        const LiquidsState before = container->state().liquids;
        // What will be left over, since each colour gets only its share.
        const float endAmount = !before.drink1 ? 0 : before.drink3 ? 0.6666f : 0.5f;
        // Settled before the first step, since the pour itself brings this colour into the
        // container and a later test could answer differently.
        const bool isSameLiquid = before.hasDrinkOf(color);
        // The piece's drink exists only in this variable. It starts full and shrinks with each
        // step, while the other half of each transfer is written to the real container.
        LiquidContainerState left{LiquidsState::fullOf(color)};
        // canGoOn is asked before each step, and so after each awaited frame, before the handles
        // are used again. At the default rate of 0.1, a full container's worth takes about ten
        // seconds, or some 600 steps at 60 frames a second.
        for (int steps = 0; steps < MOST_STEPS && canGoOn(source, container, run); ++steps) {
            const LiquidTransfer step = LiquidContainer::TransferLiquids(
                left, container->state(), run.isImmediate ? IMMEDIATE_SPEED : _conversionRate, isSameLiquid);
            // Maps the fill from 1 down to endAmount onto a progress of 0 to 1. With an endAmount
            // of 0.5, a fill of 0.75 left over gives a progress of 0.5.
            if (_applyProgressTween) {
                _applyProgressTween->timeline()->setTimePassedPercentage(
                    RemapClamped(step.source.liquids.fillAmount(), 1, endAmount, 0, 1));
            }
            // Nothing moved in this step, so further steps would not help. The test comes after
            // the tween update, which has then shown the last fill.
            if (step.source == left) {
                break;
            }
            left = step.source;
            container->setState(step.target);
            // An immediate run takes its steps one after another without giving up the frame.
            if (!run.isImmediate) {
                co_await nextFrame();
            }
        }
    }

    // Tells whether the conversion may take another step. isAlive comes first because the later
    // lookups read this action's own fields. Both ends are then looked up afresh: if the cup is
    // exchanged for another during the pour, target returns a different container and the pour
    // stops instead of going on into the new one. The run must be initialized, which
    // PlayAction_CallFromBaseOnly has made sure of by then.
    bool canGoOn(const InitHandle& source, const Handle<LiquidContainer>& container, const ActionRun& run) const {
        if (!isAlive() || !source || source->wasDestroyed() || !isThere(container)) {
            return false;
        }
        ObjectResolver& resolver = *run.args.commonArgs->resolver;
        return Contains(sources(resolver), source) && target(resolver) == container;
    }

    void resetProgress() const {
        if (_applyProgressTween) {
            _applyProgressTween->timeline()->resetAllElementsToStart();
        }
    }

    Handle<FlowTweenManagerV2> _applyProgressTween;
    /// Full containers a second.
    float _conversionRate = 0.1f;
};

// Pours into a container that is set on the action itself; only the food is looked up through a
// holder.
class TurnSnappedItemIntoLiquid final : public FoodConversion {
public:
    static void describe(TypeBuilder<TurnSnappedItemIntoLiquid>& type) {
        type.base<FoodConversion>();
        type.field("_sourceSnapperHolder", &TurnSnappedItemIntoLiquid::_sourceSnapperHolder).notNull();
        type.field("_targetLiquidContainer", &TurnSnappedItemIntoLiquid::_targetLiquidContainer).notNull();
    }

    AnyHandle ObjectForLogging() const override { return _sourceSnapperHolder; }

private:
    Objects sources(ObjectResolver&) const override {
        // Without a holder there are no pieces, so the conversion has nothing to do.
        return _sourceSnapperHolder ? _sourceSnapperHolder->GetProperty()->TryGetSnappedInits() : Objects();
    }
    Handle<LiquidContainer> target(ObjectResolver&) const override { return _targetLiquidContainer->GetProperty(); }

    Handle<SnapperHolderForwarder> _sourceSnapperHolder;
    Handle<LiquidContainerForwarder> _targetLiquidContainer;
};

// Both ends are looked up through references. Since the target is the first object on its holder,
// a conversion also stops when a different object becomes the first.
class TurnSnappedItemIntoLiquidAndPourIntoSnappedItem final : public FoodConversion {
public:
    static void describe(TypeBuilder<TurnSnappedItemIntoLiquidAndPourIntoSnappedItem>& type) {
        type.base<FoodConversion>();
        type.field("_sourceHolder", &TurnSnappedItemIntoLiquidAndPourIntoSnappedItem::_sourceHolder);
        type.field("_targetHolder", &TurnSnappedItemIntoLiquidAndPourIntoSnappedItem::_targetHolder);
    }

private:
    Objects sources(ObjectResolver& resolver) const override { return _sourceHolder.AllSnappedInits(resolver); }
    Handle<LiquidContainer> target(ObjectResolver& resolver) const override {
        return containerOfFirst(_targetHolder.AllSnappedInits(resolver));
    }

    SerializedRefYouCanSnapTo _sourceHolder;
    SerializedRefYouCanSnapTo _targetHolder;
};

/// Fills the container on a holder from a source that never runs dry, until it is full or taken away.
class FillSnappedLiquidContainer final : public TriggeredAction {
public:
    static void describe(TypeBuilder<FillSnappedLiquidContainer>& type) {
        type.base<TriggeredAction>();
        type.field("_ref", &FillSnappedLiquidContainer::_ref).notNull();
        type.field("_liquidPourSpeedPerSecondOverride", &FillSnappedLiquidContainer::_liquidPourSpeedPerSecondOverride);
        type.field("_liquidOrFloater", &FillSnappedLiquidContainer::_liquidOrFloater).notNull();
    }

    AnyHandle ObjectForLogging() const override { return _ref; }

private:
    // At 60 frames a second this is a little over 80 seconds.
    static constexpr int MOST_FRAMES = 5000;

    // A liquid gives a state full of its colour and without floaters; a floater type gives one
    // with floaters alone and no drink.
    LiquidContainerState endlessSource() const {
        return _liquidOrFloater.Fold(
            [](const Handle<LiquidType>& liquid) {
                return LiquidContainerState{LiquidsState::fullOf(liquid->color())};
            },
            [](const Handle<FloatersInLiquidType>& floaters) {
                return LiquidContainerState{{}, FloaterState{floaters->name(), Percentage(1)}};
            });
    }

    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        const auto holder = run.args.isInitialized ? _ref->GetProperty(*run.args.commonArgs->resolver) : nullptr;
        const auto container = holder ? containerOfFirst(holder->TryGetSnappedInits()) : nullptr;
        if (!container) {
            co_return;
        }
        const LiquidContainerState source = endlessSource();
        const float ownSpeed = _liquidPourSpeedPerSecondOverride ? _liquidPourSpeedPerSecondOverride->totalSeconds()
                                                                 : container->defaultPourSpeed();
        // The mean of the pour's own speed and what the container allows: 0.2 and 0.4 give 0.3.
        const float speed = (ownSpeed + container->GetMaxTransferSpeed()) * 0.5f;
        const bool isSameLiquid = container->state().liquids.hasDrinkOf(source.liquids.color1ForShader());
        // The source is passed unchanged each time, which is why it never runs dry. The
        // container's state is read at each call, and the result takes effect only when it is
        // handed to LiquidInUpdate.
        const auto pour = [&] {
            return LiquidContainer::TransferLiquids(source, container->state(), speed, isSameLiquid);
        };
        // A trial transfer whose result is not applied. If the source would lose nothing, the
        // container has no room for it, and the action ends before the first update.
        if (pour().source == source) {
            co_return;
        }
        // The container must still exist and its object must still be on the holder. isThere has
        // to come before owner is used for the search.
        const auto isInPlace = [&] {
            return holder && isThere(container) && holder->currentlySnapped().value().find(container->owner());
        };
        for (int frames = 0; frames < MOST_FRAMES && isInPlace(); ++frames) {
            const LiquidContainerState filled = pour().target;
            // A transfer that changes nothing means that the container is full, so the loop need
            // not run to its limit.
            if (filled == container->state()) {
                break;
            }
            container->LiquidInUpdate(filled);
            co_await nextFrame();
        }
    }

    Handle<ISnapperHolderForwarder> _ref;
    Option<Duration> _liquidPourSpeedPerSecondOverride;
    Either<Handle<LiquidType>, Handle<FloatersInLiquidType>> _liquidOrFloater;
};

// Makes the object that the action is run for dirty or clean, depending on _clean.
class ChangeWashableStateForThis final : public TriggeredActionWithInteractableObjectBaseInitProperty<Washable>,
                                         public IValidationFieldsBlacklist {
public:
    static void describe(TypeBuilder<ChangeWashableStateForThis>& type) {
        type.base<TriggeredActionWithInteractableObjectBaseInit>();
        type.field("_clean", &ChangeWashableStateForThis::_clean);
        type.field("_dirtColor", &ChangeWashableStateForThis::_dirtColor).nonZero();
        type.field("_playVisualEffects", &ChangeWashableStateForThis::_playVisualEffects);
        type.field("_emptyLiquidContainers", &ChangeWashableStateForThis::_emptyLiquidContainers);
    }

    Task<> PlayAction_CallFromBaseOnly2(Handle<Washable> target, ActionRun run) override {
        if (!_clean) {
            // A colour that comes with the run wins over the one set on the action.
            target->MakeDirty(run.colorOverride.GetOrElse(_dirtColor));
            co_return;
        }
        // The effects are awaited first, so the object stays dirty until they are over.
        if (_playVisualEffects) {
            co_await foodSettingsOf(target->owner())
                .cleanActions()
                .InvokeAction(target->owner().centerPositionInFrontOfThisObjectAndItsChildren(), run.args,
                              sharedRun(run.isImmediate, run.colorOverride));
        }
        // Tested again because the object may have vanished while the effects played.
        if (target && target->hasOwner()) {
            target->MakeClean(_emptyLiquidContainers);
        }
    }

    std::string debugName() const override {
        return format("ChangeWashableStateForThis(_clean: {}, _dirtColor: {}, _playVisualEffects: {}, "
                      "_emptyLiquidContainers: {}, _isNonSkippable: {})",
                      ToString(_clean), _dirtColor, ToString(_playVisualEffects), ToString(_emptyLiquidContainers),
                      ToString(isNonSkippable()));
    }

    // When cleaning, the dirt colour is not used, so it is exempt from the check that it is not
    // zero.
    std::vector<std::string> BlacklistedValidationFields() const override {
        return _clean ? std::vector<std::string>{"_dirtColor"} : std::vector<std::string>();
    }

private:
    bool _clean = false;
    Color _dirtColor{0.66f, 0.27f, 0};
    bool _playVisualEffects = false;
    bool _emptyLiquidContainers = false;
};

// Applies the same change to a fixed object instead of the one the action is run for, by lending
// its run to an inner action.
class ChangeWashableState final : public TriggeredAction {
public:
    static void describe(TypeBuilder<ChangeWashableState>& type) {
        type.base<TriggeredAction>();
        type.field("_target", &ChangeWashableState::_target).notNull();
        type.field("_state", &ChangeWashableState::_state).notNull();
    }

    AnyHandle ObjectForLogging() const override { return _target; }
    std::string debugName() const override {
        return format("ChangeWashableState(_target: {}, _state: {}, _isNonSkippable: {})", _target, _state->debugName(),
                      ToString(isNonSkippable()));
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // Drops any colour that came with the run, so that the inner action falls back on its own
        // _dirtColor.
        run.colorOverride = None;
        // Calls the inner action's step directly instead of triggering it, with the target it
        // would otherwise be given.
        return _state->PlayAction_CallFromBaseOnly2(_target->GetProperty(), std::move(run));
    }

    Handle<WashableForwarder> _target;
    Owned<ChangeWashableStateForThis> _state = makeOwned<ChangeWashableStateForThis>();
};

class ChangeBurnerControlSpeed final : public TriggeredAction {
public:
    static void describe(TypeBuilder<ChangeBurnerControlSpeed>& type) {
        type.base<TriggeredAction>();
        type.field("_ref", &ChangeBurnerControlSpeed::_ref).notNull();
        type.field("_speed", &ChangeBurnerControlSpeed::_speed);
    }

    AnyHandle ObjectForLogging() const override { return _ref; }

private:
    // Sets the speed and returns an empty task. Nothing of the run is needed, so it also works
    // before initialization.
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        _ref->GetProperty()->SetSpeed(_speed);
        return {};
    }

    Handle<BurnerControlForwarder> _ref;
    float _speed = 0;
};

} // namespace

// An action class missing from this list is not registered here, whatever its describe says.
void registerKitchenActions(TypeRegistry& types) {
    addActions<ChangeBurnerControlSpeed, ChangeWashableState, ChangeWashableStateForThis, FillSnappedLiquidContainer,
               TurnSnappedItemIntoLiquid, TurnSnappedItemIntoLiquidAndPourIntoSnappedItem>(types);
}

} // namespace dv::game
