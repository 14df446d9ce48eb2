/*
 * Tracks which kinds of zone an object is in and runs the effects of entering and leaving them.
 * CanInteractWithZone picks the matching ZoneEnteringData, which the caller then hands to
 * EnterZone and LeaveZone. These keep two records: the zone objects it is in, and the set of
 * kinds, which decides whether the object's own effects run. PostLoadInit must come before either
 * of them, because it stores the arguments that the actions and sounds use. Delayed effects start
 * on entering and are ended on leaving.
 */
#include "game/zones/zone_entering.h"

#include "core/collections/sequences.h"
#include "core/types/type_builder.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/objects/init_parameters.h"
#include "game/saving/spawning.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/scheduling/async.h"

namespace dv::game {

void DelayedEnterEffects::describe(TypeBuilder<DelayedEnterEffects>& type) {
    type.field("_delay", &DelayedEnterEffects::_delay);
    type.field("_actions", &DelayedEnterEffects::_actions);
    type.field("_destroySelfAfterDuration", &DelayedEnterEffects::_destroySelfAfterDuration);
}

void DelayedEnterEffects::OnEnter(InteractableObjectBaseInit& target, const PostLoadInitCommonArgs& commonArgs) {
    // Ends an earlier wait first, since there is one _runningDelay to hold it.
    OnExit();
    // The callback runs later, so it takes a handle and its own copy of the arguments, and checks
    // that both the target and the arguments are still there.
    _runningDelay = ASync::WithDelay(_delay, [this, target = Handle(target), args = CommonArgs(commonArgs)] {
        if (target && !target->wasDestroyed() && args) {
            fire(*target, *args);
        }
    });
}

void DelayedEnterEffects::onExpire() {
    OnExit();
}

void DelayedEnterEffects::fire(InteractableObjectBaseInit& target, const PostLoadInitCommonArgs& commonArgs) {
    // Without a duration the actions follow the target's transform and the object stays.
    if (!_destroySelfAfterDuration) {
        _actions.InvokeAction(ActionTarget::Right(target.getTransform()), commonArgs).forget();
        return;
    }
    // The actions outlast the object, so they get its place.
    _actions.InvokeAction(ActionTarget::Left(target.position3D()), commonArgs).forget();
    // Destruction is requested after the actions are started, with the configured duration in
    // seconds.
    Spawning::Destroy(target, *commonArgs.resolver, Spawning::DeletePurpose::Destroy,
                      _destroySelfAfterDuration->totalSeconds());
}

void ZoneEnteringData::describe(TypeBuilder<ZoneEnteringData>& type) {
    type.field("_zones", &ZoneEnteringData::_zones).nonEmpty();
    type.field("_specificTriggerForwarder", &ZoneEnteringData::_specificTriggerForwarder);
    type.field("_actionsOnEnter", &ZoneEnteringData::_actionsOnEnter);
    type.field("_actionsOnLeave", &ZoneEnteringData::_actionsOnLeave);
    type.field("_actionsOnEnterForOtherObject", &ZoneEnteringData::_actionsOnEnterForOtherObject);
    type.field("_actionsOnLeaveForOtherObject", &ZoneEnteringData::_actionsOnLeaveForOtherObject);
    type.field("_delayedEnterEffects", &ZoneEnteringData::_delayedEnterEffects).notNull();
    type.field("_soundForZone", &ZoneEnteringData::_soundForZone);
}

void ZoneEnteringData::Initialize(const InteractableObjectBaseInit& init) {
    for (auto* actions :
         {&_actionsOnEnter, &_actionsOnLeave, &_actionsOnEnterForOtherObject, &_actionsOnLeaveForOtherObject}) {
        actions->Initialize(init);
    }
    for (const Owned<DelayedEnterEffects>& effects : _delayedEnterEffects) {
        effects->Initialize(init);
    }
}

void ZoneEntering::describe(TypeBuilder<ZoneEntering>& type) {
    type.field("_zoneData", &ZoneEntering::_zoneData).notNull();
}

ZoneEntering::ZoneEntering(std::span<const Owned<ZoneEnteringData>> zoneData)
    : _addedZoneData(ToVector(zoneData, &Owned<ZoneEnteringData>::handle)) {}

std::vector<Handle<ZoneEnteringData>> ZoneEntering::zoneData() const {
    std::vector<Handle<ZoneEnteringData>> all = ToVector(_zoneData, &Owned<ZoneEnteringData>::handle);
    all.insert(all.end(), _addedZoneData.begin(), _addedZoneData.end());
    // Data given from outside may be gone by now; dropping empty handles here lets the callers use
    // the rest without checking.
    std::erase_if(all, [](const auto& data) { return !data; });
    return all;
}

void ZoneEntering::Initialize(InteractableObjectBaseInit& init) {
    // The kinds are collected again on next use, as the data may differ from when they were
    // cached.
    _zoneTypesCache = None;
    for (const Handle<ZoneEnteringData>& data : zoneData()) {
        data->Initialize(init);
    }
}

void ZoneEntering::AddZoneData(ZoneEnteringData& data) {
    _addedZoneData.emplace_back(data);
    // Without this, GetZoneTypes would go on answering without the new kinds.
    _zoneTypesCache = None;
    // Needs the owner, so data can be added only after this property has been initialized.
    data.Initialize(owner());
}

void ZoneEntering::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    PostLoadInit(owner().getTransform(), commonArgs);
}

void ZoneEntering::PostLoadInit(const MovableAbstraction& objectTransform, const PostLoadInitCommonArgs& commonArgs) {
    // Kept for later, since zones are entered and left long after this call returns.
    _commonArgs = commonArgs;
    _soundSource = objectTransform.transform();
    if (!hasOwner()) {
        Log::Error(objectTransform.DebugPath() + " ZoneEntering was not initialized!", _soundSource);
    }
}

const std::vector<Handle<ZoneTypeObject>>& ZoneEntering::GetZoneTypes() const {
    if (!_zoneTypesCache) {
        auto& types = _zoneTypesCache.emplace();
        for (const Handle<ZoneEnteringData>& data : zoneData()) {
            for (const Handle<ZoneTypeObject>& type : data->zoneTypes()) {
                // Several data may name the same kind; it is listed once, at its first place.
                if (!Contains(types, type)) {
                    types.push_back(type);
                }
            }
        }
    }
    return *_zoneTypesCache;
}

Handle<ZoneEnteringData> ZoneEntering::CanInteractWithZone(const ZoneTypeTable& interactionZoneTypes,
                                                           Handle<TriggerForwarder> forwarder,
                                                           bool isMainForwarder) const {
    const auto isOffered = [&](const Handle<ZoneTypeObject>& type) { return interactionZoneTypes.contains(type); };
    for (const Handle<ZoneEnteringData>& data : zoneData()) {
        if (std::ranges::any_of(data->zoneTypes(), isOffered)) {
            const bool counts =
                data->hasNoSpecificCollider() ? isMainForwarder : data->specificTriggerForwarder() == forwarder;
            // The first data with an offered kind settles the answer. If its collider does not
            // fit, the result is null, and later data with an offered kind are not tried, so their
            // order matters.
            return counts ? data : nullptr;
        }
    }
    return {};
}

bool ZoneEntering::isInAllZonesOf(const ZoneEnteringData& data) const {
    // For data with kinds A and B, being in A alone does not count, so entering still runs the
    // object's own effects.
    return std::ranges::all_of(data.zoneTypes(), [this](const auto& type) { return _currentZones->contains(type); });
}

void ZoneEntering::playSoundOf(const ZoneEnteringData& data) {
    if (!data._soundForZone || !_soundSource) {
        return;
    }
    // One player per data is made on first use and played again afterwards. A null result is
    // stored too, so creation is not tried a second time.
    const auto [entry, isNew] = _audioPlayers.try_emplace(data);
    if (isNew) {
        entry->second = _commonArgs->audioManager().CreateAudio(*_soundSource, *data._soundForZone);
    }
    if (entry->second) {
        entry->second->PlayOnce().forget();
    }
}

void ZoneEntering::EnterZone(ZoneEnteringData& data, Handle<InteractableObjectBaseInit> zone) {
    _currentlyInZones.insert(zone);
    // Runs on every call, even when the object is already in these kinds through another zone; the
    // effects below do not.
    data._actionsOnEnterForOtherObject.InvokeAction(zone, _commonArgs).forget();
    if (!isInAllZonesOf(data)) {
        playSoundOf(data);
        data._actionsOnEnter.InvokeAction(maybeOwner(), _commonArgs).forget();
        for (const Owned<DelayedEnterEffects>& effects : data._delayedEnterEffects) {
            effects->OnEnter(owner(), *_commonArgs);
        }
        // A changed copy replaces the set, so the one that earlier conditions were given is not
        // edited.
        auto zones = *_currentZones;
        zones.insert(data.zoneTypes().begin(), data.zoneTypes().end());
        _currentZones = std::move(zones);
    }
    // Published even if the set has not changed, and after the actions above have been started.
    _zoneCondition.setValue({_currentZones, ActionApplyType::OverTime});
}

void ZoneEntering::LeaveZone(ZoneEnteringData& data, Handle<InteractableObjectBaseInit> zone) {
    // Letting go inside a zone leaves it, and so does the end of the interaction right afterwards.
    if (_currentlyInZones.erase(zone) > 0 && zone) {
        data._actionsOnLeaveForOtherObject.InvokeAction(zone, _commonArgs).forget();
    }
    // A repeated leave finds the kinds already removed, so the object's own leave actions do not
    // run twice.
    if (isInAllZonesOf(data)) {
        auto zones = *_currentZones;
        std::erase_if(zones, [&](const auto& type) { return Contains(data.zoneTypes(), type); });
        _currentZones = std::move(zones);
        // The kinds are removed before these actions start, while on entering the actions start
        // before the kinds are added. In both cases they find the object outside.
        data._actionsOnLeave.InvokeAction(maybeOwner(), _commonArgs).forget();
        for (const Owned<DelayedEnterEffects>& effects : data._delayedEnterEffects) {
            // Ends delays that have not fired yet: with a delay of 2 seconds, leaving after 1
            // means that the effect does not happen.
            effects->OnExit();
        }
    }
    _zoneCondition.setValue({_currentZones, ActionApplyType::OverTime});
}

} // namespace dv::game
