#pragma once

#include "game/touch/trigger_consumer.h"

namespace dv::game {

/// A reported contact with what has been worked out about it. Copies share that. Two are equal when their reports
/// are, which is how the end of a contact finds its beginning, even after one of the objects is gone.
class ResolvedTrigger {
public:
    explicit ResolvedTrigger(std::shared_ptr<const ITrigger> trigger);

    const ITrigger& trigger() const { return *_record->trigger; }
    const TriggerObject& object1Init() const { return trigger().object1; }
    const TriggerObject& object2Init() const { return trigger().object2; }

    /// Do both objects still exist?
    bool isAlive() const { return object1Init().init && object2Init().init; }
    /// Does either block interactions?
    bool isBlocked() const;
    /// The side that may enter the other's zones without being dragged, if there is one. Decided at the first call.
    Option<TriggerEvaluation> triggerEvaluationNonDraggedCached() const;
    /// The squared distance between the centres of the colliders now.
    float distance2D() const;
    /// The gap in depth between the colliders now.
    float distanceZ() const;

    std::string ToString() const;
    bool operator==(const ResolvedTrigger& other) const { return trigger() == other.trigger(); }

private:
    struct Record {
        std::shared_ptr<const ITrigger> trigger;
        bool wasTestedNonDragged = false;
        Option<TriggerEvaluation> nonDraggedEvaluation;
    };

    std::shared_ptr<Record> _record;
};

/// The centre of the side's collider in the plane of the screen, if it has one.
Option<Vector2> colliderCentre(const TriggerObject& side);

} // namespace dv::game

template <>
struct std::hash<dv::game::ResolvedTrigger> {
    std::size_t operator()(const dv::game::ResolvedTrigger& pair) const { return pair.trigger().hashcode(); }
};
