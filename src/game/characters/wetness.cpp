/*
 * Sets the wet bool on characters that reach the target while the water runs. PostLoadInit follows
 * isOn, and when it turns true the wetThrough overload for the target's kind subscribes to
 * arrivals with a tracker that lasts only until the value changes. All three overloads end in
 * TryInvokeActionsAndSetIsWet, so they may pass on objects of any sort. Separately from the water,
 * a draggable surface lets go of its characters when it is dragged.
 */
#include "game/characters/wetness.h"

#include "core/collections/sequences.h"
#include "core/types/type_builder.h"
#include "game/characters/character.h"
#include "game/characters/character_settings.h"
#include "game/clickables/clickable_forwarders.h"
#include "game/dragging/draggable.h"
#include "game/objects/game_settings.h"
#include "game/objects/init_parameters.h"
#include "game/snapping/snap_references.h"
#include "game/surfaces/surface.h"
#include "game/zones/zone_entering_forwarder.h"

namespace dv::game {

namespace {

void wetAll(const std::vector<Handle<InteractableObjectBaseInit>>& objects) {
    std::ranges::for_each(objects, &CharacterIsWetProperty::TryInvokeActionsAndSetIsWet);
}

// Subscribes for those who come later, then wets those who lie there already: they would otherwise
// stay dry when the tap is turned on under them.
void wetThrough(const SurfaceForwarder& forwarder, const ITracker& tracker) {
    const Surface& surface = *forwarder.GetProperty();
    surface.onSnap().Subscribe(tracker, &CharacterIsWetProperty::TryInvokeActionsAndSetIsWet);
    wetAll(surface.snappedObjects());
}

void wetThrough(const ZoneEnteringForwarder& forwarder, const ITracker& tracker) {
    const Handle<ZoneEntering> entering = forwarder.GetProperty();
    entering->zoneCondition().Subscribe(tracker, [entering](const ZoneCondition& condition) {
        // One current zone of a matching type is enough, and then the whole of currentlyInZones is
        // wetted.
        for (const auto& type : ToVector(entering->GetZoneTypes())) {
            if (condition.currentZones->contains(type)) {
                wetAll(ToVector(entering->currentlyInZones()));
            }
        }
    });
}

void wetThrough(const SnapperHolderForwarder& forwarder, const ITracker& tracker) {
    const SnapperHolder& holder = *forwarder.GetProperty();
    holder.onSnap().Subscribe(tracker, [](const SnappedState& state) { wetAll({state.holderData.snapperObject}); });
    wetAll(holder.TryGetSnappedInits());
}

} // namespace

void CharacterIsWetProperty::Target::describe(TypeBuilder<Target>& type) {
    // The names stand in the order of the variant's alternatives.
    type.unionOf(&Target::value, {"_surface", "_zoneEntering", "_snapperHolder"});
}

void CharacterIsWetProperty::describe(TypeBuilder<CharacterIsWetProperty>& type) {
    type.field("_target", &CharacterIsWetProperty::_target);
    type.field("_clickable", &CharacterIsWetProperty::_clickable);
}

RxVal<bool> CharacterIsWetProperty::isOn() const {
    if (_clickable.isEmpty()) {
        return RxValStatic(true);
    }
    // A tap without a toggle state counts as off.
    return _clickable->GetProperty()->maybeToggleState().Map(
        [](const Option<IsToggleableEnabledCondition>& state) { return state && state->enabled; });
}

void CharacterIsWetProperty::PostLoadInit(const PostLoadInitCommonArgs&) {
    const ITracker& tracker = owner().sceneObjectTracker();
    isOn().SubscribeWithSubTracker(tracker, [this](bool runs, const ITracker& meanwhile) {
        if (runs) {
            HandleGettingWetSubscriptions(meanwhile);
        }
    });

    // The rest matters only for a surface that can itself be carried, and it uses the object's own
    // tracker, so it holds with the water off too.
    const auto* surface = std::get_if<Handle<SurfaceForwarder>>(&_target.value);
    const auto draggable = owner().GetProperty<Draggable>();
    if (!surface || !draggable) {
        return;
    }
    draggable->draggedCondition().Subscribe(
        tracker, [surface = (*surface)->GetProperty()](const DraggedCondition& now) {
            // One branch builds a new LyingObjects, so the conditional yields a temporary, and the
            // loop does not walk the surface's own list while objects are unsnapped from it. When
            // nothing is dragged, the list is empty and the loop does nothing.
            for (const auto& object : now.isDragged ? surface->snappedObjects() : LyingObjects()) {
                if (object && object->isCharacter()) {
                    object->TrySurfaceUnsnap();
                }
            }
        });
}

void CharacterIsWetProperty::HandleGettingWetSubscriptions(const ITracker& tracker) const {
    std::visit([&](const auto& forwarder) { wetThrough(*forwarder, tracker); }, _target.value);
}

void CharacterIsWetProperty::TryInvokeActionsAndSetIsWet(const Handle<InteractableObjectBaseInit>& interactableInit) {
    const auto character = interactableInit ? interactableInit->GetProperty<SpineCharacter>() : nullptr;
    if (!character) {
        return;
    }
    // The character may not have been post-loaded yet.
    SpineCharacterSettings& settings = interactableInit->initParameters().gameSettings->spineCharacterSettings();
    // The actions are not awaited, so the bool below is set without waiting for them to finish.
    settings.onIsWetActions()
        .InvokeAction(character, interactableInit->maybeCommonArgs(), {.needToWaitForPreviousRunToRunAgain = false})
        .forget();
    character->SetBool(settings.isWetBoolAsset(), true);
}

} // namespace dv::game
