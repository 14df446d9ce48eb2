/*
 * Moves a fill level between 0 and 1 with two per-frame tasks, one for each direction. Conditions
 * from the object's ZoneEntering start and stop the draining, those from its InteractionZone the
 * charging, and both tasks go through setCurrentFill, which also shows or hides the scene objects.
 */
#include "game/zones/zone_charged_item.h"

#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "game/objects/interactable_object.h"
#include "game/zones/zone_entering.h"
#include "kit/scheduling/async.h"

namespace dv::game {

void ZoneChargedItem::describe(TypeBuilder<ZoneChargedItem>& type) {
    type.field("_spendZones", &ZoneChargedItem::_spendZones).notNull();
    type.field("_chargeSpeed", &ZoneChargedItem::_chargeSpeed);
    type.field("_spendSpeed", &ZoneChargedItem::_spendSpeed);
    type.field("_activeSceneObjects", &ZoneChargedItem::_activeSceneObjects).notNull();
}

void ZoneChargedItem::PostLoadInit(const PostLoadInitCommonArgs&) {
    const auto entering = owner().GetProperty<ZoneEntering>();
    const auto zone = owner().GetProperty<InteractionZone>();
    if (!entering || !zone) {
        return;
    }
    const ITracker& tracker = owner().sceneObjectTracker();
    // Both tasks capture this, so they are stopped along with the object's tracker.
    tracker.Track([this] {
        _charging.Stop();
        _draining.Stop();
    });
    entering->zoneCondition().SubscribeWithoutEmit(tracker, [this](const ZoneCondition& condition) {
        const auto isEntered = [&](const auto& type) { return condition.currentZones->contains(type); };
        // One matching kind is enough, and more of them do not drain faster.
        keepChanging(_draining, std::ranges::any_of(_spendZones, isEntered), -_spendSpeed);
    });
    zone->zoneCondition().SubscribeWithoutEmit(tracker, [this](const HasObjectsInZoneCondition& condition) {
        keepChanging(_charging, condition.hasObjectsInZoneCondition(), _chargeSpeed);
    });
}

void ZoneChargedItem::keepChanging(IRoutine& task, bool shouldRun, float perSecond) {
    if (!shouldRun) {
        // Leaves an empty handle behind, so a later start sees no running task.
        std::exchange(task, {}).Stop();
    } else if (!task.IsRunning()) {
        task = ASync::EveryFrame([this, perSecond] {
            // With the default speeds a full item drains in 5 seconds and an empty one fills in
            // 0.5; with both tasks running the net change is +1.8 per second.
            setCurrentFill(_currentFill + clocks().deltaTime() * perSecond);
            return true;
        });
    }
}

void ZoneChargedItem::setCurrentFill(float fill) {
    fill = std::clamp(fill, 0.f, 1.f);
    // Objects are switched only when the fill crosses zero. The field starts at 0, so the
    // setCurrentFill(1) of Initialize counts as a crossing and shows them.
    if ((fill > 0) != (_currentFill > 0)) {
        for (const Handle<SceneObject>& object : _activeSceneObjects) {
            if (object) {
                object->setActive(fill > 0);
            }
        }
    }
    _currentFill = fill;
}

} // namespace dv::game
