/*
 * Tracks which zones cover a target and turns the changes into time spent per place. Once a second
 * the manager collects the covering zones, compares them with the previous set and pushes the
 * differences to its subject. The reporter subscribes to that subject and passes each change to
 * Analytics.
 */
#include "services/analytics/zone_manager.h"

#include "core/types/type_builder.h"
#include "engine/loop/routine.h"
#include "engine/scene/transform.h"
#include "services/analytics/analytics.h"

namespace dv::services {

void ZoneManager::describe(TypeBuilder<ZoneManager>& type) {
    type.base<Component>();
    type.field("_target", &ZoneManager::_target).notNull();
    type.field("_zones", &ZoneManager::_zones).notNull();
}

// Adding a zone twice has no effect. Sorting happens here and on waking, so a later change of size
// does not reorder the list by itself.
void ZoneManager::AddZone(Zone& zone) {
    if (std::ranges::find(_zones, Handle(zone)) == _zones.end()) {
        _zones.emplace_back(zone);
        sortZones();
    }
}

void ZoneManager::RemoveZone(const Handle<Zone>& zone) {
    std::erase(_zones, zone);
}

// The list is sorted by area, so the first match is the smallest.
Handle<Zone> ZoneManager::FindZone(Vector2 worldPos) const {
    const auto found = std::ranges::find_if(_zones, [&](const auto& zone) { return zone && zone->covers(worldPos); });
    return found == _zones.end() ? nullptr : *found;
}

void ZoneManager::onStart() {
    startRoutine(watchTarget());
}

void ZoneManager::sortZones() {
    // Empty handles must go first, because the sort key dereferences each one. A 2 by 3 zone has
    // key 6 and precedes a 4 by 2 one with key 8; equal areas keep their order.
    std::erase_if(_zones, std::logical_not());
    std::ranges::stable_sort(_zones, {}, [](const Handle<Zone>& zone) { return zone->size().x * zone->size().y; });
}

Routine ZoneManager::watchTarget() {
    for (;;) {
        setActiveZones(zonesCovering(Vector2(_target->position())));
        co_yield StepWait::seconds(1);
    }
}

std::vector<ZoneManager::Activation> ZoneManager::zonesCovering(Vector2 worldPos) const {
    std::vector<Activation> covering;
    for (const Handle<Zone>& zone : _zones) {
        if (zone && zone->covers(worldPos)) {
            const auto known = std::ranges::find(activeZones, zone, &Activation::zone);
            // A zone already active keeps its old entry, so a rename while the target is inside
            // still ends the time under the name it began with.
            covering.push_back(known == activeZones.end() ? Activation{zone, zone->zoneName(), true} : *known);
        }
    }
    return covering;
}

void ZoneManager::setActiveZones(std::vector<Activation> current) {
    const auto isIn = [](const std::vector<Activation>& zones, const Activation& entry) {
        return std::ranges::find(zones, entry.zone, &Activation::zone) != zones.end();
    };
    // The new set is stored before anything is pushed. From zones A and B to B and C, A is
    // reported as left, then C as entered, and B is not mentioned. An empty set reports all as
    // left.
    const std::vector<Activation> previous = std::exchange(activeZones, current);
    for (const Activation& entry : previous) {
        if (!isIn(current, entry)) {
            _zoneActivationChanged.Push({entry.zone, entry.zoneName, false});
        }
    }
    for (const Activation& entry : current) {
        if (!isIn(previous, entry)) {
            _zoneActivationChanged.Push(entry);
        }
    }
}

void AnalyticsZoneReporter::describe(TypeBuilder<AnalyticsZoneReporter>& type) {
    type.base<Component>();
    type.field("_zoneManager", &AnalyticsZoneReporter::_zoneManager).notNull();
}

void AnalyticsZoneReporter::onWake() {
    // It stays subscribed, so that the manager's last report is heard whichever of the two is destroyed first.
    _zoneManager->zoneActivationChanged().Subscribe([](const ZoneManager::Activation& change) {
        // Captures nothing from the reporter, so it still works after the reporter is destroyed.
        Analytics::instance().LogEventTimeSpent(change.zoneName, change.active);
    });
}

} // namespace dv::services
