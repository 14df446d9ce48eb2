/*
 * Builds the hand record from plain flags, and tests and compares distances in squared form,
 * without a square root.
 */
#include "game/states/condition_records.h"

#include "core/values/unmatched_case.h"

namespace dv::game {

HandHeldCondition::HandHeldCondition(bool isHandHeld, bool isLeftHand, ActionApplyType actionApplyType)
    : actionApplyType(actionApplyType) {
    if (isHandHeld) {
        handType = isLeftHand ? HoldingHandSpine_3::FartherHand_Left : HoldingHandSpine_3::CloserHand_Right;
    }
}

bool DistanceCondition::meets(float distanceTarget, DistanceType trueWhen) const {
    // Keeps the sign while squaring: 3 gives 9, but -2 gives -4, which no squared distance falls
    // below. Both tests are strict, so a distance exactly on target meets neither.
    const float sqrTarget = distanceTarget * std::abs(distanceTarget);
    switch (trueWhen) {
    case DistanceType::MoreThanDistanceTarget:
        return sqrTarget < sqrMagnitude;
    case DistanceType::LessThanDistanceTarget:
        return sqrMagnitude < sqrTarget;
    }
    throw UnmatchedCase(trueWhen);
}

bool DistanceCondition::operator==(const DistanceCondition& other) const {
    return Same(sqrMagnitude, other.sqrMagnitude) && actionApplyType == other.actionApplyType;
}

} // namespace dv::game
