#pragma once

#include "core/reactive/simple_subject.h"
#include "services/analytics/zone.h"

namespace dv::services {

/// Knows a location's zones, and looks once a second which of them its target is in.
class ZoneManager final : public Component {
public:
    struct Activation {
        /// It may have been destroyed by the time it is left.
        Handle<Zone> zone;
        /// The name that it had when it was entered.
        std::string zoneName;
        bool active = false;
    };

    static void describe(TypeBuilder<ZoneManager>& type);

    void AddZone(Zone& zone);
    void RemoveZone(const Handle<Zone>& zone);
    /// The smallest zone that covers the point, if any.
    Handle<Zone> FindZone(Vector2 worldPos) const;

    /// The target has entered or left a zone. Within one check, leaving comes first.
    const IRxObservable<Activation>& zoneActivationChanged() const { return _zoneActivationChanged; }

private:
    void onWake() override { sortZones(); }
    void onStart() override;
    void onDestroy() override { setActiveZones({}); }

    void sortZones();
    Routine watchTarget();
    std::vector<Activation> zonesCovering(Vector2 worldPos) const;
    void setActiveZones(std::vector<Activation> current);

    Handle<Transform> _target;
    /// Smallest first.
    std::vector<Handle<Zone>> _zones;

    Subject<Activation> _zoneActivationChanged;
    std::vector<Activation> activeZones;
};

/// Counts the time in each zone of a manager as time spent in a place of that name.
class AnalyticsZoneReporter final : public Component {
public:
    static void describe(TypeBuilder<AnalyticsZoneReporter>& type);

private:
    void onWake() override;

    Handle<ZoneManager> _zoneManager;
};

} // namespace dv::services
