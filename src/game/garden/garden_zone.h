#pragma once

#include "game/garden/garden_holders.h"
#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"
#include "game/snapping/snapper_holder_save_data.h"
#include "game/zones/interaction_zone.h"

namespace dv::engine {
class Animator;
}

namespace dv::game {

class GardenZoneInit;
class GardeningStep;
class GardeningStepInit;

/// A way out of a step: holding a tool of one of these kinds over the bed leads to that step.
struct GardeningStepData {
    static void describe(TypeBuilder<GardeningStepData>& type);

    Handle<GardeningStep> nextGardeningStep;
    std::vector<Handle<ZoneTypeObject>> zoneTypes;
};

/// The ways out of one step, in the order in which they are tried.
struct GardeningStepEntry {
    static void describe(TypeBuilder<GardeningStepEntry>& type);

    Handle<GardeningStep> step;
    std::vector<GardeningStepData> ways;
};

/// A garden bed. The player holds tools over it, a seed bag first: each step takes the tools that its ways list, for
/// its duration. The seed bag's seed decides what grows; at its fully grown step the bed spawns that plant with its
/// fruits, and once the last fruit has been picked it clears the plant and goes on.
class GardenZone final : public InteractableObjectBase {
public:
    using Init = GardenZoneInit;
    using GardeningStepData = game::GardeningStepData;

    static void describe(TypeBuilder<GardenZone>& type);

    GardenZone();
    ~GardenZone() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

private:
    friend class GardenZoneInit;

    /// A `GardenBedHolder`, which holds the grown plant and is the bed's zone.
    std::vector<Owned<ISerializedInteractable>> _properties;
    /// Says which of the bed's colliders tools are held to. Its own kinds and actions are not used.
    Owned<InteractionZone> _interactionZone;
    /// Each step sets one of its flags.
    Handle<engine::Animator> _animator;
    Handle<Transform> _snapParent;
    Option<ObjectInFront> _objectInFront;
    Handle<GardeningStep> _firstStep;
    /// A seed bag of this kind plants.
    Handle<ZoneTypeObject> _plantZone;
    std::vector<GardeningStepEntry> _gardeningStepDataMap;
};

/// Holds the bed's plant, and is the area that tools are held over.
class GardenBedHolder final : public GardenHolderCore, public IInteractionZone {
public:
    static void describe(TypeBuilder<GardenBedHolder>& type);

    InteractableObjectBaseInit& GetInit() const override { return owner(); }

    void SnapSomethingOnIt(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                           KeepLocal keep = {}) override;
    void ChangeSnappedObjectsSnapPoints(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                                        KeepLocal keep = {}) override;
    void UnSnap_FromSnapperOnly(ICustomSnapper& snapper) override;

    const ZoneTypeTable& GetTypes() const override;
    void AddType(const ZoneEntry& entry) override;
    void RemoveType(const ZoneEntry& entry) override;
    bool CanInteractWithZone(Handle<TriggerForwarder> forwarder, bool isMainForwarder,
                             const ZoneEnteringData& zoneEnteringData) const override;
    void OnEnterInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                Handle<TriggerForwarder> zoneTrigger) override;
    void OnStayInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                               Handle<TriggerForwarder> zoneTrigger) override;
    void OnLeaveInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                Handle<TriggerForwarder> zoneTrigger) override;
    Handle<TriggerForwarder> specificTriggerForwarder() const override;
    bool canReverseInteract() const override;
    RxVal<ObjectsInZone> activeDraggables() const override;

private:
    GardenZoneInit& bed() const;
    /// Puts the plant into the bed, at its point.
    void standInBed(const HolderData& holderData);
    InteractionZone& zone() const;
};

class GardenZoneInit final : public InteractableObjectBaseInit {
public:
    GardenZoneInit(GardenZone& backing, const Args& args);
    ~GardenZoneInit() override;

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const std::string& currentStage, std::string plantAddress);

    GardenBedHolder& holder() const;
    InteractionZone& interactionZone() const { return *_backing->_interactionZone; }
    Transform& snapParent() const;
    const GardeningStepInit& currentStep() const { return *_currentStep; }
    /// Empty while no seed is planted.
    const std::string& plantAddress() const { return _plantAddress; }

    /// The kinds of tool that the current step takes.
    const ZoneTypeTable& GetTypes() const;
    void OnStayInteractionZone(InteractableObjectBaseInit& obj);
    void OnLeaveInteractionZone();
    /// Switches to the next step, by the first way that takes one of the kinds, or the first way of all.
    void AdvanceToNextStep(const Option<std::vector<Handle<ZoneTypeObject>>>& maybeSpecificZoneType);

private:
    const GardeningStepEntry* entryOf(const GardeningStep& step) const;
    GardeningStepInit* runtimeOf(const GardeningStep& step) const;
    void spawnPlant();
    void watchPlant();

    Handle<GardenZone> _backing;
    /// One for each step that has ways out, in the order of the map.
    std::vector<Owned<GardeningStepInit>> _gardeningStepInitMap;
    CommonArgs _commonArgs;
    GardeningStepInit* _currentStep = nullptr;
    std::string _plantAddress;
    mutable Option<ZoneTypeTable> _types;
};

/// The bed's record: its step by name, the plant its seed grows into, and the plant that stands in it.
class GardenZoneSaveData final : public ISaveData {
public:
    static constexpr std::string_view LOCATION_KEY = "loc";
    static constexpr std::string_view CURRENT_STAGE = "stage";
    static constexpr std::string_view PLANT_REF = "plant";

    GardenZoneSaveData(std::string currentStage, std::string templateAddress, SnapperHolderSaveData holderData,
                       IObjectLocation location)
        : currentStage(std::move(currentStage)),
          templateAddress(std::move(templateAddress)),
          holderData(std::move(holderData)),
          _objectLocation(std::move(location)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const std::string currentStage;
    /// Empty while no seed is planted.
    const std::string templateAddress;
    const SnapperHolderSaveData holderData;

    SaveDataType GetDataType() const override { return SaveDataType::GardenZone; }
    const IObjectLocation& GetLocation() const override { return _objectLocation; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const RestoreArgs& args) const override;

private:
    IObjectLocation _objectLocation;
};

} // namespace dv::game
