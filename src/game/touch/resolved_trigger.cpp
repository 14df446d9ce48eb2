/*
 * Works out facts about a reported contact: whether it is blocked, which side may enter the
 * other's zones undragged, and how far apart the colliders are. The undragged answer is kept in
 * the record that copies share, so it is computed once for all of them, while distances are
 * measured anew at each call. isBlocked tests that both objects exist before asking them;
 * triggerEvaluationNonDraggedCached does not, so its first call needs both alive.
 */
#include "game/touch/resolved_trigger.h"

#include "engine/collision/collider.h"
#include "game/objects/interactable_object.h"
#include "game/touch/touch_traits.h"
#include "game/triggers/trigger_forwarder.h"
#include "game/zones/zone_entering.h"

namespace dv::game {

namespace {

// The result when either side has no collider, so that no measured contact compares as farther
// away.
constexpr float FARTHEST = std::numeric_limits<float>::max();

Option<Bounds> boundsOf(const TriggerObject& side) {
    const Handle<Collider> collider = side.forwarder ? side.forwarder->cachedCollider() : Handle<Collider>();
    return collider ? Some(collider->bounds()) : None;
}

bool CheckPair(const TriggerObject& entering, const TriggerObject& other,
               const IHasZonesForNonDraggedInteractions& provider) {
    const Handle<IZoneEntering> zoneEntering = entering.init->GetProperty<IZoneEntering>();
    if (!zoneEntering) {
        return false;
    }
    if (!provider.canBeSnappedToSurfaceForNonDraggedInteractions() &&
        (entering.init->IsSnappedToSurface() || other.init->IsSnappedToSurface())) {
        return false;
    }
    // One zone type in common is enough. If either list is empty, nothing matches and the pair is
    // refused.
    const auto& entered = zoneEntering->GetZoneTypes();
    return std::ranges::find_first_of(entered, provider.GetZonesForNonDraggedInteractions()) != entered.end();
}

Option<TriggerEvaluation> CreateTriggerEvaluationNonDragged(const TriggerObject& first, const TriggerObject& second) {
    // When both sides have a provider, the first side's is used and the second's is not asked.
    auto provider = first.init->GetProperty<IHasZonesForNonDraggedInteractions>();
    if (!provider) {
        provider = second.init->GetProperty<IHasZonesForNonDraggedInteractions>();
    }
    if (!provider) {
        return None;
    }
    // Either side may be the one that enters, even the one with the provider, so both directions
    // are tried. The side that enters becomes the main object, and isBeingDragged keeps its
    // default of false.
    if (CheckPair(first, second, *provider)) {
        return TriggerEvaluation{first, second};
    }
    return CheckPair(second, first, *provider) ? Some(TriggerEvaluation{second, first}) : None;
}

} // namespace

ResolvedTrigger::ResolvedTrigger(std::shared_ptr<const ITrigger> trigger) : _record(std::make_shared<Record>()) {
    _record->trigger = std::move(trigger);
}

bool ResolvedTrigger::isBlocked() const {
    return !isAlive() || object1Init().init->shouldBlockInteractions() || object2Init().init->shouldBlockInteractions();
}

Option<TriggerEvaluation> ResolvedTrigger::triggerEvaluationNonDraggedCached() const {
    // A separate flag is needed because None is a valid answer: the empty Option alone could not
    // tell an untested pair from one without a match.
    if (!_record->wasTestedNonDragged) {
        _record->nonDraggedEvaluation = CreateTriggerEvaluationNonDragged(object1Init(), object2Init());
        _record->wasTestedNonDragged = true;
    }
    return _record->nonDraggedEvaluation;
}

Option<Vector2> colliderCentre(const TriggerObject& side) {
    return boundsOf(side).Map([](const Bounds& bounds) { return Vector2(bounds.center); });
}

float ResolvedTrigger::distance2D() const {
    const auto squaredDistance = [](const Bounds& a, const Bounds& b) {
        // The conversion to Vector2 drops the depth: centres 3 apart in x and 4 in y give 25,
        // whatever their z.
        const Vector2 between(a.center - b.center);
        return dot(between, between);
    };
    return Zip(boundsOf(object1Init()), boundsOf(object2Init()), squaredDistance).GetOrElse(FARTHEST);
}

float ResolvedTrigger::distanceZ() const {
    const auto gap = [](const Bounds& a, const Bounds& b) {
        // Ranges 0 to 1 and 3 to 4 give 3 - 1 = 2. Ranges 0 to 2 and 1 to 3 overlap and give 1 - 2
        // = -1, which is raised to 0.
        return std::max(0.f, std::max(a.min().z, b.min().z) - std::min(a.max().z, b.max().z));
    };
    return Zip(boundsOf(object1Init()), boundsOf(object2Init()), gap).GetOrElse(FARTHEST);
}

std::string ResolvedTrigger::ToString() const {
    return format("Trigger={}\nObject1={}\nObject2={}", trigger().ToString(), object1Init().AsString(),
                  object2Init().AsString());
}

} // namespace dv::game
