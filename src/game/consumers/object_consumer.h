#pragma once

#include "game/actions/triggered_actions.h"
#include "game/consumers/consumer_drinking.h"
#include "game/consumers/destruction_buffer.h"
#include "game/consumers/interact_animation.h"
#include "game/objects/forwarders.h"
#include "game/objects/property.h"
#include "game/objects/removal_kind.h"
#include "game/saving/property_save_data.h"
#include "game/snapping/snap_types.h"
#include "game/snapping/trigger_role_rules.h"
#include "game/snapping/visit.h"
#include "game/touch/interaction_partners.h"

namespace dv::game {

class IAnimation;
class IHolderSnapType;

/// A part of a composed object that swallows what is dropped on it: a bin, a mouth. While something is held over it,
/// it plays its open actions, and may show a floating picture of the thing; when that leaves, its close actions. A
/// thing let go over it is carried in by its consumption animation and destroyed, food is eaten with crumbs, and then
/// its active actions play. With a buffer it keeps the last things it swallowed, and a tap gives the newest back.
/// With drinking support it drinks from a container held to it.
class ObjectConsumerV2 final : public ISerializedInteractable,
                               public IObjectConsumer,
                               public ITriggerRoleSource,
                               public IClickablePartSerializedInteractable,
                               public ICustomValidation,
                               public IKeepsObjectsOutOfSight,
                               public IRemovalKind {
public:
    using DestructionBuffer = game::DestructionBuffer;
    using DrinkingSupport = ConsumerDrinkingSupport;
    using InteractAnimation = ConsumerInteractAnimation;

    /// Swallowed things shrink to this scale before they go.
    static constexpr float DESTROY_SCALE = 0.2f;
    /// How long a swallowed thing takes to go when it cannot be carried.
    static constexpr float swallowSeconds = 0.25f;

    static void describe(TypeBuilder<ObjectConsumerV2>& type);

    ObjectConsumerV2();
    ~ObjectConsumerV2() override;

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    /// Parks the saved objects in the buffer again, oldest first.
    void SetStateFromSave(std::span<const IObjectId> bufferedObjectsIds, const ObjectResolver& resolver);
    ValidationErrors Validate() const override;

    bool canConsumeFood() const { return _canConsumeFood; }
    RemovalKind removalKind() const override {
        return _canConsumeFood ? RemovalKind::EatsFood : RemovalKind::TakesThingsIn;
    }
    bool canConsumeAndShouldPlayParticles() const { return _canConsumeFood && _shouldPlayParticlesAtFood; }
    Handle<DestructionBuffer> destructionBuffer() const { return _destructionBuffer.handle(); }
    Handle<DrinkingSupport> drinkingSupport() const { return _drinkingSupport.handle(); }
    /// The things that hover over it now, with their pictures.
    const InteractAnimation::Running& interactAnimations() const { return _interactionsSubscriptions; }

    /// What the buffer keeps goes wherever the consumer's object goes, and is saved with it.
    void RunActionOnKeptObjects(const ObjectVisitor& actionOnVisit, int recursionDepth) override;

    bool isBusy() const override { return _isBusy; }
    Handle<TriggerForwarder> specificTriggerForwarder() const override { return _specificTriggerForwarder; }
    Option<ResolvedInteractions> ResolveDrinking(const InteractionQuery& query, IPourable& container) override;
    bool CanDestroy(InteractableObjectBaseInit& init) const override;
    void Open(InteractableObjectBaseInit& init) override;
    void Close(Handle<InteractableObjectBaseInit> init) override;
    void Destroy(InteractableObjectBaseInit& init) override;

    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;
    void assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) override;

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    void PlayOpenActions(bool isForward, Handle<InteractableObjectBaseInit> init);
    Task<> swallow(Handle<InteractableObjectBaseInit> init);
    void retrieve();
    void killInteractAnimations();

    Owned<IAnimation> _objectConsumptionAnimation;
    Owned<InteractAnimation> _objectInteractAnimation;
    std::vector<Owned<IHolderSnapType>> _typesFilter;
    Owned<DestructionBuffer> _destructionBuffer;
    Owned<DrinkingSupport> _drinkingSupport;
    Handle<TriggerForwarder> _specificTriggerForwarder;
    bool _canConsumeFood = true;
    bool _shouldPlayParticlesAtFood = true;
    Handle<Transform> _foodParticlesPosition;
    TriggeredActions _activeActions;
    TriggeredActions _openActions;
    TriggeredActions _closeActions;

    mutable Option<HolderTypeTables> _filterTables;
    CommonArgs _commonArgs;
    InteractAnimation::Running _interactionsSubscriptions;
    bool _isBusy = false;
    /// Cancels the open, close or retrieve run that is still playing when another starts.
    Option<CancellationSource> _openClose;
};

class ObjectConsumerV2Forwarder final : public CustomInteractableObjectForwarder<ObjectConsumerV2> {};

/// What a consumer keeps: the ids of the objects in its buffer, oldest first.
class ObjectConsumerV2SaveData final : public ISerializedInteractableSaveData {
public:
    static constexpr std::string_view BUFFER_KEY = "bfr";

    explicit ObjectConsumerV2SaveData(std::vector<IObjectId> ids) : bufferedObjectsIds(std::move(ids)) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const std::vector<IObjectId> bufferedObjectsIds;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::ObjectConsumerV2; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override { return bufferedObjectsIds; }
    PropertySaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
