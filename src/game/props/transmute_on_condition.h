#pragma once

#include "game/actions/triggered_actions.h"
#include "game/objects/forwarders.h"
#include "game/saving/property_save_data.h"

namespace dv::game {

class SnapType;
class TransmuteSaveData;

/// When an object transmutes by itself. An object that lacks what a condition watches never does.
class ITransmuteCondition : public Object {
public:
    /// Calls `transmute` whenever it is met, now included, for as long as the object lasts.
    virtual void arm(InteractableObjectBaseInit& init, const std::function<void()>& transmute) {}
};

class DontTransmuteAutomatically final : public ITransmuteCondition {};

class TransmuteOnStart final : public ITransmuteCondition {
public:
    void arm(InteractableObjectBaseInit& init, const std::function<void()>& transmute) override { transmute(); }
};

class TransmuteOnSurfaceSnap final : public ITransmuteCondition {
public:
    void arm(InteractableObjectBaseInit& init, const std::function<void()>& transmute) override;
};

class TransmuteOnSomethingEnteringInteractionZone final : public ITransmuteCondition {
public:
    void arm(InteractableObjectBaseInit& init, const std::function<void()>& transmute) override;
};

class TransmuteOnEnteringInteractionZone final : public ITransmuteCondition {
public:
    void arm(InteractableObjectBaseInit& init, const std::function<void()>& transmute) override;
};

class TransmuteOnSnap final : public ITransmuteCondition {
public:
    static void describe(TypeBuilder<TransmuteOnSnap>& type);
    void arm(InteractableObjectBaseInit& init, const std::function<void()>& transmute) override;

private:
    std::vector<Handle<SnapType>> _snapType;
};

class TransmuteOnUnSnap final : public ITransmuteCondition {
public:
    static void describe(TypeBuilder<TransmuteOnUnSnap>& type);
    void arm(InteractableObjectBaseInit& init, const std::function<void()>& transmute) override;

private:
    std::vector<Handle<SnapType>> _snapType;
};

/// Never by itself. Slicing the food runs these actions and lets it transmute once more.
class TransmuteOnDemandWithFoodIsSlicedCheck final : public ITransmuteCondition {
public:
    static void describe(TypeBuilder<TransmuteOnDemandWithFoodIsSlicedCheck>& type);

    TriggeredActions foodIsSlicedActions;
};

/// Turns an object into something else by running actions, usually once. After a load they are replayed at once, and
/// those that choose at random make the same choice.
class TransmuteOnCondition final : public ISerializedInteractable {
public:
    using SaveData = TransmuteSaveData;

    static void describe(TypeBuilder<TransmuteOnCondition>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const TransmuteSaveData& saveData);

    bool isTransmuted() const { return _isTransmuted && !_hasInfiniteUses; }
    /// Once it is transmuted, only an immediate call does anything.
    void TransformSelf(CommonArgs commonArgs, bool isImmediately, CancellationToken maybeCancellationToken = {});

private:
    Task<> runActions(ActionRun run);
    void prepareActions();
    void followSlicing(TriggeredActions& foodIsSlicedActions, CommonArgs commonArgs);

    Owned<ITransmuteCondition> _condition;
    bool _hasInfiniteUses = false;
    std::vector<Owned<TriggeredAction>> _transmuteActions;

    Option<int> _maybeRandomValue;
    bool _isTransmuted = false;
};

class TransmuteOnConditionForwarder final : public CustomInteractableObjectForwarder<TransmuteOnCondition> {};

class TransmuteSaveData final : public ISerializedInteractableSaveData {
public:
    TransmuteSaveData(bool isTransmuted, int randomValue) : isTransmuted(isTransmuted), randomValue(randomValue) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const bool isTransmuted;
    const int randomValue;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::TransformOnCondition; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
