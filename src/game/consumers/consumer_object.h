#pragma once

#include "game/actions/triggered_actions.h"
#include "game/consumers/consumer_drinking.h"
#include "game/objects/interactable_object.h"
#include "game/objects/removal_kind.h"
#include "game/saving/save_data.h"
#include "game/snapping/snap_types.h"
#include "game/snapping/trigger_role_rules.h"
#include "game/touch/interaction_partners.h"

namespace dv::game {

class IAnimation;
class ObjectConsumerInit;

/// The points of a flight into a bin, in order, and how long it takes.
struct ObjectConsumerDisposePath {
    static void describe(TypeBuilder<ObjectConsumerDisposePath>& type);

    std::vector<Handle<Transform>> path;
    float duration = 0;
};

/// A bin that is an object of its own, not a part of a composed one: what is let go over it flies along a path into
/// it, or plays an animation, or flies to its destination, and is destroyed; food is eaten there with crumbs. It may
/// itself be dragged, held, snapped and have variants and states: those are its properties.
class ObjectConsumer final : public InteractableObjectBase {
public:
    using Init = ObjectConsumerInit;
    static constexpr std::string_view EXTRA_OPTIONS = "Extra options";

    using DisposePath = ObjectConsumerDisposePath;

    static void describe(TypeBuilder<ObjectConsumer>& type);

    ObjectConsumer();
    ~ObjectConsumer() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

    bool maybeSpecificDisposePathIsSome() const { return _maybeSpecificDisposePath.isSome(); }
    bool maybeDestroyAnimationIsSome() const { return static_cast<bool>(_maybeDestroyAnimation); }

private:
    friend class ObjectConsumerInit;

    Option<DisposePath> _maybeSpecificDisposePath;
    Owned<IAnimation> _maybeDestroyAnimation;
    Handle<Transform> _destination;
    bool _extraOptions = false;
    /// Any of a `Draggable`, a `HandHeld`, a `Snapper`, a `ManyVariantsProperty`, `AnimatorEffects` and an
    /// `ObjectStateController`. The part through which the rest of the game finds the bin comes first at run time.
    std::vector<Owned<ISerializedInteractable>> _properties;
    std::vector<Owned<IHolderSnapType>> _typesFilter;
    Owned<ConsumerDrinkingSupport> _drinkingSupport;
    bool _canConsumeFood = true;
    bool _shouldPlayParticlesAtFood = true;
    TriggeredActions _activeActions;
    TriggeredActions _openActions;
    TriggeredActions _closeActions;
};

class ObjectConsumerInit final : public InteractableObjectBaseInit, public IObjectConsumer, public IRemovalKind {
public:
    ObjectConsumerInit(ObjectConsumer& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;

    bool canConsumeFood() const { return _backing->_canConsumeFood; }
    RemovalKind removalKind() const override {
        return canConsumeFood() ? RemovalKind::EatsFood : RemovalKind::TakesThingsIn;
    }
    Handle<ConsumerDrinkingSupport> drinkingSupport() const { return _backing->_drinkingSupport.handle(); }

    bool isBusy() const override { return _isBusy; }
    bool isWholeObject() const override { return true; }
    /// Every collider of the bin swallows.
    Handle<TriggerForwarder> specificTriggerForwarder() const override { return {}; }
    Option<ResolvedInteractions> ResolveDrinking(const InteractionQuery& query, IPourable& container) override;
    bool CanDestroy(InteractableObjectBaseInit& init) const override;
    void Open(InteractableObjectBaseInit& init) override;
    void Close(Handle<InteractableObjectBaseInit> init) override;
    void Destroy(InteractableObjectBaseInit& init) override;

private:
    void PlayOpenActions(bool isForward);
    Task<> swallow(Handle<InteractableObjectBaseInit> init);

    Handle<ObjectConsumer> _backing;
    CommonArgs _commonArgs;
    mutable Option<HolderTypeTables> _filterTables;
    bool _isBusy = false;
};

/// The part of a whole bin through which touches and snapping find it.
class ObjectConsumerPart final : public ISerializedInteractable, public IObjectConsumer, public ITriggerRoleSource {
public:
    static void describe(TypeBuilder<ObjectConsumerPart>& type) {}

    bool isBusy() const override { return bin().isBusy(); }
    bool isWholeObject() const override { return true; }
    Handle<TriggerForwarder> specificTriggerForwarder() const override { return {}; }
    Option<ResolvedInteractions> ResolveDrinking(const InteractionQuery& query, IPourable& container) override {
        return bin().ResolveDrinking(query, container);
    }
    bool CanDestroy(InteractableObjectBaseInit& init) const override { return bin().CanDestroy(init); }
    void Open(InteractableObjectBaseInit& init) override { bin().Open(init); }
    void Close(Handle<InteractableObjectBaseInit> init) override { bin().Close(init); }
    void Destroy(InteractableObjectBaseInit& init) override { bin().Destroy(init); }
    void assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) override;

private:
    ObjectConsumerInit& bin() const { return dynamic_cast<ObjectConsumerInit&>(owner()); }
};

/// The record of a whole bin: where it is, and its variants.
class ObjectConsumerSaveData final : public ISaveData {
public:
    ObjectConsumerSaveData(BaseSaveData base, std::vector<std::string> variantStates)
        : baseSaveData(std::move(base)), variantStates(std::move(variantStates)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;
    /// Empty for a bin without variants.
    const std::vector<std::string> variantStates;

    SaveDataType GetDataType() const override { return SaveDataType::Trashcan; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    void WriteToJObject(Json& obj) const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return Some(baseSaveData.position); }
    void restore(const RestoreArgs& args) const override;
};

} // namespace dv::game
