/*
 * Keeps a container's drinks in one reactive state and moves them out frame by frame while it
 * pours. Changes go through `setState`, and once `PostLoadInit` has run, a subscription passes the
 * new state to `show`, so the pouring methods draw nothing themselves. A pour works out the next
 * state with `TransferLiquids` and offers it to `LiquidOutUpdate`, which holds it back until the
 * start delay is over. `_maybeLiquidPouringState` carries the start time from frame to frame until
 * `StopPouring` clears it.
 */
#include "game/liquids/liquid_container.h"

#include "core/collections/sequences.h"
#include "core/reactive/changes.h"
#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/clickables/toggle_clickable.h"
#include "game/dragging/draggable_interface.h"
#include "game/food/food.h"
#include "game/food/food_settings.h"
#include "game/objects/init_parameters.h"
#include "game/snapping/default_snap_types.h"
#include "game/snapping/snap_references.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {
namespace {

using PourState = IsPouringLiquidCondition::PourState;

// `LiquidOutUpdate` compares two of these positions to choose the side to tilt to.
float footX(const InteractableObjectBaseInit& init) {
    return init.currentSortingData().GetSortingStartPositionWorld(init.transform()).x;
}

/// What a container is left with after a frame's sip; None when nothing would come out.
Option<LiquidContainerState> afterSip(const LiquidContainerState& state, float speed) {
    // The sip goes into an empty container that is then thrown away. If that one is still empty
    // after the transfer, nothing moved, and the callers take it that there is nothing to pour.
    const LiquidTransfer sip = LiquidContainer::TransferLiquids(state, {}, speed, false);
    return sip.target == LiquidContainerState() ? None : Some(sip.source);
}

} // namespace

// Fields without `notNull` may be left unset, and the code tests the optional animations, drinks,
// holder and particle system before using them. A new optional field needs such a test too.
void LiquidContainer::describe(TypeBuilder<LiquidContainer>& type) {
    type.field("_liquidPourSpeedPerSecondOverride", &LiquidContainer::_liquidPourSpeedPerSecondOverride);
    type.field("_glassTransform", &LiquidContainer::_glassTransform).notNull();
    type.field("_specificGivingTriggerForwarder", &LiquidContainer::_specificGivingTriggerForwarder);
    type.field("_maybeStartPouringAnimation", &LiquidContainer::_maybeStartPouringAnimation);
    type.field("_maybeEndPouringAnimation", &LiquidContainer::_maybeEndPouringAnimation);
    type.field("_startPouringActions", &LiquidContainer::_startPouringActions);
    type.field("_endPouringActions", &LiquidContainer::_endPouringActions);
    type.field("_selfContainerType", &LiquidContainer::_selfContainerType).notNull();
    type.field("_canReceiveFrom", &LiquidContainer::_canReceiveFrom).notNull();
    type.field("_canGiveTo", &LiquidContainer::_canGiveTo).notNull();
    type.field("_canGiveToWhenNotDragged", &LiquidContainer::_canGiveToWhenNotDragged).notNull();
    type.field("_snapTypesToDisableDrinkAnimation", &LiquidContainer::_snapTypesToDisableDrinkAnimation).notNull();
    type.field("_isInfinite", &LiquidContainer::_isInfinite);
    type.field("_inheritColorFromSnappedItems", &LiquidContainer::_inheritColorFromSnappedItems);
    type.field("_automaticallyFillWith", &LiquidContainer::_automaticallyFillWith);
    type.field("_automaticallyFillWithFloaters", &LiquidContainer::_automaticallyFillWithFloaters);
    type.field("_maybeSetParticleSystemColorByLiquidColor",
               &LiquidContainer::_maybeSetParticleSystemColorByLiquidColor);
    type.field("_liquidFillType", &LiquidContainer::_liquidFillType).notNull();
}

// Both the runtime state and the look of a copy that has no runtime object start from this.
LiquidsState LiquidContainer::automaticFilling() const {
    return _automaticallyFillWith ? LiquidsState::fullOf(_automaticallyFillWith->color()) : LiquidsState::empty();
}

void LiquidContainer::Initialize(InteractableObjectBaseInit& init) {
    State first{automaticFilling()};
    if (_automaticallyFillWithFloaters) {
        first.floater = FloaterState{_automaticallyFillWithFloaters->name(), Percentage(1)};
    }
    setState(first);
    _startPouringActions.Initialize(init);
    _endPouringActions.Initialize(init);
}

void LiquidContainer::SetStateFromSave(const SaveData& saveData) {
    State saved = saveData.state;
    const Color color = saved.liquids.color1ForShaderOrWhenEmpty();
    // A record whose colour is clear takes the automatic drink's colour for its empty look, if
    // there is such a drink. The amounts stay as saved, so a container that was emptied is not
    // refilled by loading.
    saved.liquids.colorWhenEmpty =
        isSameColor(color, Color::clear()) && _automaticallyFillWith ? _automaticallyFillWith->color() : color;
    setState(saved);
}

void LiquidContainer::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    _shouldPerformInteraction = true;
    const ITracker& tracker = owner().sceneObjectTracker();
    // An animation may still be running when the tracker lets go, so it is ended here. The handle
    // is tested because the container itself may be gone by then.
    tracker.Track([self = Handle(this)] {
        if (self) {
            self->_currentAnimation();
        }
    });
    _stateRx.Subscribe(tracker, [this](const State& now) { show(now); });
    _maybeToggleable = owner().GetProperty<ToggleClickable>();

    if (const auto holder = _inheritColorFromSnappedItems
                                ? _inheritColorFromSnappedItems->GetProperty(*commonArgs.resolver)
                                : nullptr) {
        ChangesOpt(holder->currentlySnapped()).Subscribe(tracker, [this](const auto& change) {
            inheritColor(change.first, change.second);
        });
    }
    // `Update` relies on both conditions: it casts the fill to `ShaderLiquidFillV2` and
    // dereferences the `IDraggable` without a test, which holds because `_sloshing` stays empty
    // otherwise.
    if (const auto* layered = dynamic_cast<ShaderLiquidFillV2*>(_liquidFillType.get());
        layered && owner().HasProperty<IDraggable>()) {
        for (const auto& sprite : layered->spritesToColorWithShader()) {
            _sloshing.emplace_back(sprite->transform());
        }
    }
}

void LiquidContainer::show(const State& state) const {
    _liquidFillType->SetState(state, owner().initParameters().floatersInLiquidTypeSettings);
    if (_maybeSetParticleSystemColorByLiquidColor) {
        const Color color = state.hasFloatersInIt() ? state.liquids.topColor() : Color::white();
        // Particles vary between the colour and one that is 0.1 lower in each channel, alpha
        // included: white gives a range from 0.9 to 1.
        _maybeSetParticleSystemColorByLiquidColor->start().color = {
            .mode = ColorRange::Mode::TwoColors, .color = color - Color(0.1f, 0.1f, 0.1f, 0.1f), .minColor = color};
    }
}

// Recolours all the layers after the first newly snapped food and ignores any further ones in the
// same change. The food's colour is also passed as the colour for the empty look, so a container
// with nothing in it takes it on as well.
void LiquidContainer::inheritColor(const Option<SnappedList>& before, const SnappedList& now) {
    for (const SnappedState& entry : now) {
        // With no earlier list, each living entry counts as new. The test for life comes first
        // because `snapperObject` is dereferenced on the strength of it.
        const bool isNew = entry.isAlive() && !(before && before->contains(entry));
        if (const auto food = isNew ? entry.holderData.snapperObject->GetProperty<IFood>() : nullptr) {
            const Color color = food->GetColor();
            const auto recolor = [&](const DrinkState& drink) { return drink.WithColor(color); };
            const LiquidsState old = state().liquids;
            setState(state().WithLiquids(
                {old.drink1.Map(recolor), old.drink2.Map(recolor), old.drink3.Map(recolor), color}));
            return;
        }
    }
}

void LiquidContainer::Update() {
    if (_sloshing.empty() || !state().hasFloatersInIt()) {
        return;
    }
    for (Sloshing& sloshing : _sloshing) {
        sloshing.update(static_cast<ShaderLiquidFillV2&>(*_liquidFillType), *owner().GetProperty<IDraggable>());
    }
}

RxVal<float> LiquidContainer::fillAmountRx() const {
    return _stateRx.Map([](const State& state) { return state.liquids.fillAmount(); });
}

// Giving and receiving both ask here, so clearing `_shouldPerformInteraction` stops both at once.
// `CanGiveAnything` and `CanReceiveAnything` look at the lists alone, so trigger roles do not
// depend on it.
bool LiquidContainer::allows(const Kinds& kinds, const Handle<LiquidContainerType>& type) const {
    return _shouldPerformInteraction && Contains(kinds, type);
}

bool LiquidContainer::IsPouringAvailable() const {
    return !_maybeToggleable || !_maybeToggleable->isOn();
}

float LiquidContainer::GetMaxTransferSpeed() const {
    // A larger duration means a faster pour: 0.5 seconds is read as half a container a second, so
    // a full one takes two seconds to empty.
    return _liquidPourSpeedPerSecondOverride ? _liquidPourSpeedPerSecondOverride->totalSeconds() : defaultPourSpeed();
}

float LiquidContainer::defaultPourSpeed() const {
    return foodSettingsOf(owner()).defaultLiquidPourSpeedPerSecond().totalSeconds();
}

// The object asked may be the other party to the pour, but the list of snap types is this
// container's own. An object without a snapper holder counts as uncovered.
bool LiquidContainer::isCovered(const InteractableObjectBaseInit& object) const {
    const auto holder = object.GetProperty<ICustomSnapperHolder>();
    return holder && std::ranges::any_of(holder->GetSnapped(), [this](const Handle<DefaultSnapperType>& snapped) {
               return Contains(_snapTypesToDisableDrinkAnimation, snapped->snapType());
           });
}

void LiquidContainer::playEffects(IAnimation* animation, const InteractableObjectBaseInit& item,
                                  TriggeredActionsWithTarget& actions, const Color& color) {
    if (animation) {
        // The previous animation is ended before its dispose function is overwritten; otherwise
        // nothing could stop it, and two animations would move the same glass.
        _currentAnimation();
        _currentAnimation = animation->Animate(MovableAbstraction(*_glassTransform), false, {}, TargetData(item));
    }
    if (actions.hasActions()) {
        actions.InvokeAction(MovableAbstraction(*_glassTransform), _commonArgs, {.colorOverride = color}).forget();
    }
}

bool LiquidContainer::LiquidOutUpdate(InteractableObjectBaseInit& thisItemHolder,
                                      InteractableObjectBaseInit& nonDraggedInit, const State& newState) {
    const float now = clocks().gameTime();
    if (!_maybeLiquidPouringState) {
        // Whether effects play is settled on the first frame and kept for the whole pour, so
        // snapping something on halfway does not change it.
        _maybeLiquidPouringState = Pouring{now, !isCovered(thisItemHolder)};
    }
    const Pouring pouring = *_maybeLiquidPouringState;
    // With a delay of 0.3 seconds and a start at 10.0, frames up to 10.3 give false and the next
    // one pours. As equality still waits, even a delay of zero costs the first frame.
    if (now <= pouring.startTime + foodSettingsOf(owner()).liquidPourStartDelay().totalSeconds()) {
        return false;
    }
    if (pouring.playEffects) {
        // The dragged object tilts towards the other one: at x = 3 beside an object at x = 1, it
        // pours to the left. A covered one skips this block, so `isPouring` does not report it.
        const bool toTheLeft = footX(thisItemHolder) > footX(nonDraggedInit);
        _isPouring.setValue({toTheLeft ? PourState::PouringToTheLeft : PourState::PouringToTheRight});
        playEffects(_maybeStartPouringAnimation.get(), thisItemHolder, _startPouringActions,
                    newState.liquids.topColor());
    }
    // An infinite container keeps its state but still returns true, so the receiver is filled all
    // the same.
    if (!_isInfinite) {
        setState(newState);
    }
    return true;
}

void LiquidContainer::StopPouring() {
    // The pour is cleared as it is read, so a second call plays no end effects, and the next pour
    // has to wait out the delay again.
    if (const Option<Pouring> pouring = std::exchange(_maybeLiquidPouringState, None);
        pouring && pouring->playEffects && !owner().wasDestroyed()) {
        playEffects(_maybeEndPouringAnimation.get(), owner(), _endPouringActions, state().liquids.topColor());
    }
    _isPouring.setValue({PourState::NotPouring});
}

// False means that nothing would move, as when the source is empty. While the delay lasts the
// result is true although neither side has changed, so a caller must not read true as liquid
// moved.
bool LiquidContainer::pourStepInto(IPourable& receiver, InteractableObjectBaseInit& dragged,
                                   InteractableObjectBaseInit& other) {
    auto& target = dynamic_cast<ILiquidContainer&>(receiver);
    // The slower side sets the pace: 0.5 against 0.2 pours at 0.2.
    const float speed = std::min(GetMaxTransferSpeed(), target.GetMaxTransferSpeed());
    const LiquidTransfer step = TransferLiquids(state(), target.state(), speed, false);
    if (step.target == target.state()) {
        return false;
    }
    if (LiquidOutUpdate(dragged, other, step.source)) {
        target.LiquidInUpdate(step.target);
    }
    return true;
}

// The drinker has no liquid state to fill, so what leaves is gone. Unlike `pourStepInto`, this
// gives false during the delay too, and it calls `StopPouring` itself once nothing is left.
bool LiquidContainer::pourInto(InteractableObjectBaseInit& drinker, float speed) {
    const Option<State> left = afterSip(state(), speed);
    if (!left) {
        StopPouring();
        return false;
    }
    return LiquidOutUpdate(owner(), drinker, *left);
}

// Takes effect in the same frame, with no delay, animation or actions, and leaves a pour in
// progress alone.
bool LiquidContainer::drain(float speed) {
    const Option<State> left = afterSip(state(), speed);
    if (left) {
        setState(*left);
    }
    return left.isSome();
}

void LiquidContainer::ResetWithoutInitialized(Handle<FloatersInLiquidTypeSettings> floatersInLiquidTypeSettings,
                                              bool fillWithAutoFillIfHasIt) {
    // This writes straight to the fill and takes the settings as a parameter, because a copy that
    // was not initialized has no owner to ask for them.
    _liquidFillType->SetState({fillWithAutoFillIfHasIt ? automaticFilling() : LiquidsState::empty()},
                              floatersInLiquidTypeSettings);
}

void LiquidContainer::showInitialLook(Transform&, const InitialLookArgs& args) {
    ResetWithoutInitialized(args.commonArgs->initParameters->floatersInLiquidTypeSettings, true);
}

void LiquidContainer::assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) {
    constexpr auto ROLE = TriggerForwarderType::LiquidContainer;
    if (rule != RoleRule::LiquidContainer) {
        return;
    }
    if (!hasNoSpecificCollider() || CanGiveAnything()) {
        addToSpecificOrAll(ROLE, forwarders, _specificGivingTriggerForwarder);
    }
    // Receiving is not tied to the giving collider: a container with a specific one can still be
    // filled through the object's other triggers.
    if (CanReceiveAnything()) {
        AddToAllTriggerForwardersStatic(ROLE, forwarders);
    }
}

} // namespace dv::game
