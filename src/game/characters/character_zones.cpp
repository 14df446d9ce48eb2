/*
 * Connects a character to zones, both as a zone that others enter and as something that enters
 * zones itself, by passing the calls on to two supports that initZones creates. On top of that it
 * keeps one washing entry for each object in contact. The entry's tracker holds all that lasts as
 * long as the contact: the foam loop, the cancelling of the towel and the hook on the object's own
 * end. Leaving, the object's end and the character's end all go through stopWashing.
 */
#include "core/collections/sequences.h"
#include "engine/collision/collider.h"
#include "game/characters/character.h"
#include "game/characters/character_settings.h"
#include "game/objects/game_settings.h"
#include "game/objects/init_parameters.h"
#include "game/particles/particles_pool.h"
#include "game/snapping/trigger_role_rules.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/scheduling/timing.h"

namespace dv::game {

namespace {

constexpr float FOAM_PERIOD_SECONDS = 0.25f;
constexpr float FOAM_SECONDS = 5;

// The handles and the token are taken by value, so that they live in the coroutine while it waits
// for the actions.
Task<> dryWithTowel(Handle<SpineCharacter> character, Handle<SpineCharacterSettings> settings,
                    CancellationToken towelLeft) {
    const InvocationResult result = co_await settings->onTowelStartActions().InvokeAction(
        character, character->commonArgs(), {.needToWaitForPreviousRunToRunAgain = false, .token = towelLeft});
    // Both checks count: the towel may leave after the actions have finished but before this
    // resumes.
    if (result == InvocationResult::Finished && !towelLeft.isCancelled()) {
        character->SetBool(settings->isWetBoolAsset(), false);
    }
}

} // namespace

// Must run before the enter, leave and CanInteractWithZone calls, which use the two supports
// without a null check.
void SpineCharacter::initZones(InteractableObjectBaseInit& init) {
    _mainInteractionZone = makeOwned<InteractionZone>(_zoneInteractionTriggerForwarder, _zoneInteractionTypes);
    _mainInteractionZone->initializeFor(init);
    AssignInteractionZoneTriggerForwarderTypes(init.triggerForwardersToChange(), *_mainInteractionZone);

    _mainZoneEntering = makeOwned<ZoneEntering>(_zoneEnteringDatas);
    _mainZoneEntering->initializeFor(init);
    AssignZoneEnteringTriggerForwarderTypes(init.triggerForwardersToChange(), *_mainZoneEntering);

    init.initParameters().gameSettings->spineCharacterSettings().InitIfNeeded(init.audio());
    // Starts again from begin() each time, because stopWashing removes the entry and would
    // invalidate an iterator held across the call.
    init.sceneObjectTracker().Track([this] {
        while (!_washing.empty()) {
            stopWashing(_washing.begin()->first);
        }
    });
}

bool SpineCharacter::CanInteractWithZone(Handle<TriggerForwarder> forwarder, bool isMainForwarder,
                                         const ZoneEnteringData& zoneEnteringData) const {
    return _mainInteractionZone->CanInteractWithZone(forwarder, isMainForwarder, zoneEnteringData);
}

void SpineCharacter::OnEnterInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                            Handle<TriggerForwarder> zoneTrigger) {
    // The support hears of every entry, even when the washing below is skipped.
    _mainInteractionZone->OnEnterInteractionZone(interactingInit, zoneTrigger);
    if (!_commonArgs || !interactingInit || interactingInit->wasDestroyed() || init().wasDestroyed()) {
        return;
    }
    // An object can enter again while its entry exists. The entry is then reused with its
    // hasToweled, and the hooks and the foam loop are not set up twice.
    const auto [entry, isNew] = _washing.try_emplace(interactingInit);
    const DisposableTracker tracker = entry->second.tracker;
    if (isNew) {
        const Disposable onGone([this, interactingInit] { stopWashing(interactingInit); });
        interactingInit->sceneObjectTracker().Track(onGone);
        // When the contact ends before the object does, its hook is taken back. Otherwise each
        // contact would leave one more callback with a captured `this` on the object.
        tracker.Track(
            [onGone, objectTracker = interactingInit->sceneObjectTracker()] { objectTracker.Untrack(onGone); });
    }

    SpineCharacterSettings& settings = _commonArgs->gameSettings().spineCharacterSettings();
    const auto entering = interactingInit->GetProperty<ZoneEntering>();
    const bool isTowel = entering && Contains(entering->GetZoneTypes(), settings.towelZoneType());
    // The order matters: hasToweled is set only once the character is found wet. A towel that
    // first touches a dry character can therefore still dry it on a later entry of the same
    // contact, but the actions start at most once per contact.
    if (isTowel && GetBool(settings.isWetBoolAsset()) && !std::exchange(entry->second.hasToweled, true)) {
        const CancellationSource towelLeft;
        tracker.Track([towelLeft] { towelLeft.cancel(); });
        dryWithTowel(this, settings, towelLeft.token()).forget();
    }

    // Looked up again, since the towel's actions may have ended the contact already; the foam loop
    // must not start for an entry that is gone.
    if (isNew && _washing.contains(interactingInit)) {
        const auto foam = [this, interactingInit, nextAt = 0.0]() mutable {
            if (clocks().hasReached(Clock::Game, nextAt)) {
                // Counted from now and not from the last due time, so a long frame brings no
                // burst: after a puff at 10 s and an update at 11 s there is one puff, and the
                // next is due at 11.25 s.
                nextAt = clocks().now(Clock::Game) + FOAM_PERIOD_SECONDS;
                emitFoam(*interactingInit);
            }
            return true;
        };
        ASync::OnUpdateTracked(foam, tracker);
    }
}

void SpineCharacter::OnLeaveInteractionZone(Handle<InteractableObjectBaseInit> interactingInit,
                                            Handle<TriggerForwarder> zoneTrigger) {
    _mainInteractionZone->OnLeaveInteractionZone(interactingInit, zoneTrigger);
    stopWashing(interactingInit);
}

void SpineCharacter::stopWashing(const Handle<InteractableObjectBaseInit>& interactingInit) {
    // Taken out of the map before disposal, so a nested call for the same object finds nothing.
    // The extracted node also keeps the key alive when the argument refers to it, as in the loop
    // of initZones.
    if (const auto entry = _washing.extract(interactingInit)) {
        entry.mapped().tracker.Dispose();
    }
}

void SpineCharacter::emitFoam(const InteractableObjectBaseInit& foamMaker) const {
    const auto entering = foamMaker.GetProperty<IZoneEntering>();
    const auto area = _zoneInteractionTriggerForwarder ? _zoneInteractionTriggerForwarder->cachedCollider() : nullptr;
    const Vector2 position = foamMaker.getTransform().position2D();
    // The loop runs for whatever touches the character; only here is it decided whether that makes
    // foam. The object's position itself must lie in the area, so touching its edge is not enough.
    if (entering && Contains(entering->GetZoneTypes(), _foamZoneType) && area && area->contains(position)) {
        _commonArgs->particlesPool()
            .PlayParticleAtTransform(foamMaker.getTransform(), position, ParticleType::FoamParticle, FOAM_SECONDS)
            .forget();
    }
}

void SpineCharacter::EnterZone(ZoneEnteringData& zoneEnteringData, Handle<InteractableObjectBaseInit> zone) {
    _mainZoneEntering->EnterZone(zoneEnteringData, zone);
}

void SpineCharacter::LeaveZone(ZoneEnteringData& zoneEnteringData, Handle<InteractableObjectBaseInit> zone) {
    _mainZoneEntering->LeaveZone(zoneEnteringData, zone);
}

// Here the character is the one that enters a zone; in the other overload it is the zone.
Handle<ZoneEnteringData> SpineCharacter::CanInteractWithZone(const ZoneTypeTable& interactionZoneTypes,
                                                             Handle<TriggerForwarder> forwarder,
                                                             bool isMainForwarder) const {
    return _mainZoneEntering->CanInteractWithZone(interactionZoneTypes, forwarder, isMainForwarder);
}

// Before initZones the types are gathered from the authored data, with duplicates kept. That
// result is a reference to a member which the next such call refills.
const std::vector<Handle<ZoneTypeObject>>& SpineCharacter::GetZoneTypes() const {
    if (_mainZoneEntering) {
        return _mainZoneEntering->GetZoneTypes();
    }
    _authoredZoneTypes.clear();
    for (const auto& data : _zoneEnteringDatas) {
        std::ranges::copy(data->zoneTypes(), std::back_inserter(_authoredZoneTypes));
    }
    return _authoredZoneTypes;
}

} // namespace dv::game
