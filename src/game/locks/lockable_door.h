#pragma once

#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"
#include "game/states/condition_providers.h"
#include "game/zones/interaction_zone.h"

namespace dv::game {

class Door;
class LockableDoorInit;

/// Doors that a key works: held by a finger in the object's zone for a while, the key taps every door once, so that
/// shut ones open and open ones shut. It counts as locked while no door is open.
class LockableDoor final : public InteractableObjectBase {
public:
    using Init = LockableDoorInit;

    static void describe(TypeBuilder<LockableDoor>& type);

    LockableDoor();
    ~LockableDoor() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

    Door& door() const;
    InteractionZone& interactionZone() const;
    float unlockingDuration() const { return _unlockingDuration; }

private:
    /// The `Door`, then how the object answers as a zone (`LockableDoorZone`), then the `InteractionZone` in which the
    /// key must stay. Only the first and the last are authored.
    std::vector<Owned<ISerializedInteractable>> _properties;
    /// How long, in seconds, a key must be held in the zone before the doors are tapped.
    float _unlockingDuration = 1;
};

/// The object's answer as an interaction zone and as a lock: its zone, with the key's timer on top.
class LockableDoorZone final : public ISerializedInteractable, public IInteractionZone, public ILockConditions {
public:
    static void describe(TypeBuilder<LockableDoorZone>& type) {}

    const ZoneTypeTable& GetTypes() const override { return zone().GetTypes(); }
    void AddType(const ZoneEntry& entry) override { zone().AddType(entry); }
    void RemoveType(const ZoneEntry& entry) override { zone().RemoveType(entry); }
    bool CanInteractWithZone(Handle<TriggerForwarder> forwarder, bool isMainForwarder,
                             const ZoneEnteringData& zoneEnteringData) const override {
        return zone().CanInteractWithZone(forwarder, isMainForwarder, zoneEnteringData);
    }
    void OnEnterInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                Handle<TriggerForwarder> zoneTrigger) override;
    void OnStayInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                               Handle<TriggerForwarder> zoneTrigger) override;
    void OnLeaveInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                Handle<TriggerForwarder> zoneTrigger) override;
    Handle<TriggerForwarder> specificTriggerForwarder() const override { return zone().specificTriggerForwarder(); }
    bool canReverseInteract() const override { return zone().canReverseInteract(); }
    InteractableObjectBaseInit& GetInit() const override { return zone().GetInit(); }
    RxVal<ObjectsInZone> activeDraggables() const override { return zone().activeDraggables(); }

    RxVal<DoorIsLockedCondition> isLocked() const override;

private:
    LockableDoorInit& door() const;
    InteractionZone& zone() const;
};

class LockableDoorSaveData final : public ISaveData {
public:
    static constexpr std::string_view ARE_DOORS_OPENED = "drs";

    LockableDoorSaveData(BaseSaveData base, std::vector<bool> areDoorsOpened)
        : baseSaveData(std::move(base)), areDoorsOpened(std::move(areDoorsOpened)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;
    const std::vector<bool> areDoorsOpened;

    SaveDataType GetDataType() const override { return SaveDataType::LockableDoor; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    void WriteToJObject(Json& obj) const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return Some(baseSaveData.position); }
    void restore(const RestoreArgs& args) const override;
    std::string ToString() const override;
};

class LockableDoorInit final : public InteractableObjectBaseInit {
public:
    LockableDoorInit(LockableDoor& backing, const Args& args);

    void SetStateFromSave(const LockableDoorSaveData& saveData);
    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;

    /// Locked while no door is open.
    RxVal<DoorIsLockedCondition> isLocked() const;
    /// A key held in the zone for this frame.
    void CountDownWithKeyHeld();
    void ResetUnlockProgress() { _unlockingTimeLeft = _backing->unlockingDuration(); }
    float unlockingTimeLeft() const { return _unlockingTimeLeft; }
    Door& door() const { return _backing->door(); }

private:
    void SetSaveData();

    Handle<LockableDoor> _backing;
    float _unlockingTimeLeft = 0;
    /// The restored record, until the post-load applies it.
    std::optional<LockableDoorSaveData> _maybeSaveData;
    Option<float> _recordedDepth;
    Vector3 _positionAfterLoading{};
};

} // namespace dv::game
