#pragma once

#include "game/actions/triggered_actions.h"
#include "game/liquids/liquid_fills.h"
#include "game/motion/item_animation.h"
#include "game/objects/forwarders.h"
#include "game/poses/food_hooks.h"
#include "game/snapping/initial_look.h"
#include "game/snapping/trigger_role_rules.h"
#include "game/states/condition_providers.h"
#include "game/touch/interaction_partners.h"
#include "game/touch/weighable.h"

namespace dv::engine {
class ParticleSystem;
}

namespace dv::game {

class ISnapperHolderForwarder;
class SnappedList;
class ToggleClickable;

/// Whatever can be poured from or into, and drunk from. `LiquidContainer` is the only one.
class ILiquidContainer : public IPourable, public IDrinkable {
public:
    using IPourable::CanGiveTo;
    using IPourable::specificGivingTriggerForwarder;
    using IPourable::StopPouring;

    /// One frame of pouring out, which leaves it in `newState`. False, with nothing changed, until the delay before
    /// pouring is over. `thisItemHolder` is the dragged one of the two objects, whichever of them gives.
    virtual bool LiquidOutUpdate(InteractableObjectBaseInit& thisItemHolder, InteractableObjectBaseInit& nonDraggedInit,
                                 const LiquidContainerState& newState) = 0;
    virtual void LiquidInUpdate(const LiquidContainerState& newState) = 0;
    virtual bool CanGiveAnything() const = 0;
    virtual bool CanReceiveAnything() const = 0;
    virtual LiquidContainerState state() const = 0;
    virtual void setState(const LiquidContainerState& state) = 0;
    virtual bool isContagious() const = 0;
    /// Shows it empty, or with its first drink, without changing its state.
    virtual void ResetWithoutInitialized(Handle<FloatersInLiquidTypeSettings> floatersInLiquidTypeSettings,
                                         bool fillWithAutoFillIfHasIt) = 0;
};

/// Holds drinks. It neither gives nor receives until the location is loaded.
class LiquidContainer final : public ISerializedInteractable,
                              public ILiquidContainer,
                              public ILiquidConditions,
                              public IWeighable,
                              public IUpdatable,
                              public IInitialLook,
                              public ITriggerRoleSource {
public:
    using State = LiquidContainerState;
    using SaveData = LiquidContainerSaveData;

    static void describe(TypeBuilder<LiquidContainer>& type);

    /// Moves as much as the speed, in full containers a second, allows in this frame. A colour that the target lacks
    /// becomes its top layer, at the cost of the bottom one if there are three. Each colour ends up with an equal
    /// share; with `allowFillingSameLiquidAgain` what is poured drives out the rest.
    static LiquidTransfer TransferLiquids(const State& source, const State& target, float maxTransferSpeed,
                                          bool allowFillingSameLiquidAgain);
    /// While true, each step of that is logged.
    static bool& logTransferLiquids();

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override { return makeShared<SaveData>(state()); }
    void SetStateFromSave(const SaveData& saveData);

    // What is in it
    State state() const override { return _stateRx.value(); }
    void setState(const State& state) override { _stateRx.setValue(state); }
    RxVal<State> stateRx() const { return _stateRx; }
    float fillAmount() const override { return state().liquids.fillAmount(); }
    RxVal<float> fillAmountRx() const override;
    bool hasAnyLiquids() const override { return state().hasAnyLiquids(); }
    Color color1ForShaderOrWhenEmpty() const override { return state().liquids.color1ForShaderOrWhenEmpty(); }
    float GetWeight() const override { return fillAmount(); }
    bool isInfinite() const override { return _isInfinite; }
    bool isContagious() const override { return false; }

    // With whom it deals
    Handle<LiquidContainerType> ContainerType() const override { return _selfContainerType; }
    bool CanGiveTo(const Handle<LiquidContainerType>& type) const override { return allows(_canGiveTo, type); }
    bool CanPourToIfNotDragged(Handle<LiquidContainerType> type) const override {
        return allows(_canGiveToWhenNotDragged, type);
    }
    bool CanReceiveFrom(Handle<LiquidContainerType> type) const override { return allows(_canReceiveFrom, type); }
    bool CanGiveAnything() const override { return !_canGiveTo.empty() || !_canGiveToWhenNotDragged.empty(); }
    bool CanReceiveAnything() const override { return !_canReceiveFrom.empty(); }
    Handle<TriggerForwarder> specificGivingTriggerForwarder() const override { return _specificGivingTriggerForwarder; }
    bool hasNoSpecificCollider() const { return _specificGivingTriggerForwarder.isEmpty(); }
    /// False while the object's toggle is on, as a lid is.
    bool IsPouringAvailable() const override;
    bool shouldPerformInteraction() const { return _shouldPerformInteraction; }
    void ToggleShouldPerformInteraction(bool toggle) { _shouldPerformInteraction = toggle; }
    void setShouldPerformInteraction(bool should) override { ToggleShouldPerformInteraction(should); }

    // Pouring
    float GetMaxTransferSpeed() const override;
    float defaultPourSpeed() const override;
    bool LiquidOutUpdate(InteractableObjectBaseInit& thisItemHolder, InteractableObjectBaseInit& nonDraggedInit,
                         const State& newState) override;
    void LiquidInUpdate(const State& newState) override { setState(newState); }
    void StopPouring() override;
    RxVal<IsPouringLiquidCondition> isPouring() const override { return _isPouring; }
    bool pourStepInto(IPourable& receiver, InteractableObjectBaseInit& dragged,
                      InteractableObjectBaseInit& other) override;
    bool pourInto(InteractableObjectBaseInit& drinker, float speed) override;
    bool drain(float speed) override;

    void ResetWithoutInitialized(Handle<FloatersInLiquidTypeSettings> floatersInLiquidTypeSettings,
                                 bool fillWithAutoFillIfHasIt) override;
    InitialLookStep initialLookStep() const override { return InitialLookStep::Liquid; }
    void showInitialLook(Transform& tr, const InitialLookArgs& args) override;
    void assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) override;
    void Update() override;

private:
    using Kinds = std::vector<Handle<LiquidContainerType>>;

    struct Pouring {
        float startTime;
        bool playEffects;
    };

    void Initialize(InteractableObjectBaseInit& init) override;
    bool allows(const Kinds& kinds, const Handle<LiquidContainerType>& type) const;
    LiquidsState automaticFilling() const;
    void show(const State& state) const;
    void inheritColor(const Option<SnappedList>& before, const SnappedList& now);
    bool isCovered(const InteractableObjectBaseInit& object) const;
    void playEffects(IAnimation* animation, const InteractableObjectBaseInit& item, TriggeredActionsWithTarget& actions,
                     const Color& color);

    /// Its seconds are read as full containers a second.
    Option<Duration> _liquidPourSpeedPerSecondOverride;
    /// What the pouring animations move.
    Handle<Transform> _glassTransform;
    Handle<TriggerForwarder> _specificGivingTriggerForwarder;
    Owned<IAnimation> _maybeStartPouringAnimation;
    Owned<IAnimation> _maybeEndPouringAnimation;
    TriggeredActionsWithTarget _startPouringActions;
    TriggeredActionsWithTarget _endPouringActions;
    Handle<LiquidContainerType> _selfContainerType;
    Kinds _canReceiveFrom;
    Kinds _canGiveTo;
    Kinds _canGiveToWhenNotDragged;
    /// With one of these on it, such as a straw, it pours without tilting.
    std::vector<Handle<SnapType>> _snapTypesToDisableDrinkAnimation;
    bool _isInfinite = false;
    Handle<ISnapperHolderForwarder> _inheritColorFromSnappedItems;
    Handle<LiquidType> _automaticallyFillWith;
    Handle<FloatersInLiquidType> _automaticallyFillWithFloaters;
    Handle<ParticleSystem> _maybeSetParticleSystemColorByLiquidColor;
    Owned<ILiquidFillType> _liquidFillType = makeOwned<EmptyLiquidFill>();

    RxRef<State> _stateRx;
    RxRef<IsPouringLiquidCondition> _isPouring{
        IsPouringLiquidCondition{.actionApplyType = ActionApplyType::ImmediateInitialState}};
    CommonArgs _commonArgs;
    AnimationDispose _currentAnimation;
    std::vector<Sloshing> _sloshing;
    Handle<ToggleClickable> _maybeToggleable;
    Option<Pouring> _maybeLiquidPouringState;
    bool _shouldPerformInteraction = false;
};

class LiquidContainerForwarder final : public CustomInteractableObjectForwarder<LiquidContainer> {};

} // namespace dv::game
