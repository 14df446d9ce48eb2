#pragma once

#include "game/audio/audio_track.h"
#include "game/objects/property.h"
#include "game/zones/interaction_zone.h"

namespace dv::game {

/// What happens to an object that stays in a zone long enough, as ice that melts.
class DelayedEnterEffects final : public Object {
public:
    static void describe(TypeBuilder<DelayedEnterEffects>& type);

    void Initialize(const InteractableObjectBaseInit& init) { _actions.Initialize(init); }
    /// Starts the delay from zero.
    void OnEnter(InteractableObjectBaseInit& target, const PostLoadInitCommonArgs& commonArgs);
    void OnExit() { std::exchange(_runningDelay, {}).Dispose(); }

private:
    void onExpire() override;
    void fire(InteractableObjectBaseInit& target, const PostLoadInitCommonArgs& commonArgs);

    Duration _delay;
    TriggeredActionsWithTarget _actions;
    /// Then the object shrinks away over this time.
    Option<Duration> _destroySelfAfterDuration;

    Disposable _runningDelay;
};

/// How an object reacts to zones of some kinds.
class ZoneEnteringData final : public Object {
public:
    static void describe(TypeBuilder<ZoneEnteringData>& type);
    ZoneEnteringData() = default;
    explicit ZoneEnteringData(std::vector<Handle<ZoneTypeObject>> zones,
                              Handle<TriggerForwarder> specificTriggerForwarder = {})
        : _zones(std::move(zones)), _specificTriggerForwarder(specificTriggerForwarder) {}

    const std::vector<Handle<ZoneTypeObject>>& zoneTypes() const { return _zones; }
    /// The only collider that counts; empty for any.
    const Handle<TriggerForwarder>& specificTriggerForwarder() const { return _specificTriggerForwarder; }
    bool hasNoSpecificCollider() const { return _specificTriggerForwarder.isEmpty(); }

private:
    friend class ZoneEntering;

    void Initialize(const InteractableObjectBaseInit& init);

    std::vector<Handle<ZoneTypeObject>> _zones;
    Handle<TriggerForwarder> _specificTriggerForwarder;
    TriggeredActionsWithInteractableObjectBaseInit _actionsOnEnter;
    TriggeredActionsWithInteractableObjectBaseInit _actionsOnLeave;
    /// These two run on the zone's object.
    TriggeredActionsWithInteractableObjectBaseInit _actionsOnEnterForOtherObject;
    TriggeredActionsWithInteractableObjectBaseInit _actionsOnLeaveForOtherObject;
    std::vector<Owned<DelayedEnterEffects>> _delayedEnterEffects;
    Handle<AudioContainer> _soundForZone;
};

/// Something that reacts to the zones of other objects.
class IZoneEntering {
public:
    virtual ~IZoneEntering() = default;

    /// After it has been initialised. The caller keeps the reaction alive.
    virtual void AddZoneData(ZoneEnteringData& data) = 0;
    virtual void EnterZone(ZoneEnteringData& zoneEnteringData, Handle<InteractableObjectBaseInit> zone) = 0;
    /// It may come twice, and for a zone that is gone.
    virtual void LeaveZone(ZoneEnteringData& zoneEnteringData, Handle<InteractableObjectBaseInit> zone) = 0;
    /// The first reaction to one of those kinds, if it works through this collider; else empty. `isMainForwarder`: the
    /// collider has the role of entering zones.
    virtual Handle<ZoneEnteringData> CanInteractWithZone(const ZoneTypeTable& interactionZoneTypes,
                                                         Handle<TriggerForwarder> forwarder,
                                                         bool isMainForwarder) const = 0;
    /// The kinds of all its reactions, each once.
    virtual const std::vector<Handle<ZoneTypeObject>>& GetZoneTypes() const = 0;
};

/// Runs its reactions, and knows which kinds of zone its object is in. Kinds are not counted: leaving one of two zones
/// of a kind leaves that kind. Nothing of it is saved.
///
/// Whatever embeds one calls `initializeFor` and `PostLoadInit` on it.
class ZoneEntering final : public ISerializedInteractable, public IZoneEntering {
public:
    static void describe(TypeBuilder<ZoneEntering>& type);
    ZoneEntering() = default;
    /// Over reactions that the caller keeps alive.
    explicit ZoneEntering(std::span<const Owned<ZoneEnteringData>> zoneData);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    /// Its sounds come from there.
    void PostLoadInit(const MovableAbstraction& objectTransform, const PostLoadInitCommonArgs& commonArgs);

    /// The authored reactions, then the added ones.
    std::vector<Handle<ZoneEnteringData>> zoneData() const;
    RxVal<ZoneCondition> zoneCondition() const { return _zoneCondition; }
    const std::set<Handle<InteractableObjectBaseInit>>& currentlyInZones() const { return _currentlyInZones; }

    void AddZoneData(ZoneEnteringData& data) override;
    void EnterZone(ZoneEnteringData& zoneEnteringData, Handle<InteractableObjectBaseInit> zone) override;
    void LeaveZone(ZoneEnteringData& zoneEnteringData, Handle<InteractableObjectBaseInit> zone) override;
    Handle<ZoneEnteringData> CanInteractWithZone(const ZoneTypeTable& interactionZoneTypes,
                                                 Handle<TriggerForwarder> forwarder,
                                                 bool isMainForwarder) const override;
    const std::vector<Handle<ZoneTypeObject>>& GetZoneTypes() const override;

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    bool isInAllZonesOf(const ZoneEnteringData& data) const;
    void playSoundOf(const ZoneEnteringData& data);

    std::vector<Owned<ZoneEnteringData>> _zoneData;

    std::vector<Handle<ZoneEnteringData>> _addedZoneData;
    FrozenSet<Handle<ZoneTypeObject>> _currentZones;
    std::set<Handle<InteractableObjectBaseInit>> _currentlyInZones;
    RxRef<ZoneCondition> _zoneCondition{ZoneCondition{{}, ActionApplyType::ImmediateInitialState}};
    /// Made when first played.
    std::map<Handle<const ZoneEnteringData>, AudioTrack> _audioPlayers;
    Handle<Transform> _soundSource;
    CommonArgs _commonArgs;
    mutable Option<std::vector<Handle<ZoneTypeObject>>> _zoneTypesCache;
};

} // namespace dv::game
