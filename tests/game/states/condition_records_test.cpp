/*
 * Checks the equality and comparison rules of the small condition values that requirements are
 * judged by.
 */
#include "game/states/condition_records.h"

#include <gtest/gtest.h>

namespace dv::game {
namespace {

constexpr ActionApplyType OVER_TIME = ActionApplyType::OverTime;

TEST(ConditionRecords, AChangeOfApplyTypeOrOfCollectionInstanceIsAChange) {
    EXPECT_NE((DraggedCondition{true, OVER_TIME}), (DraggedCondition{true, ActionApplyType::Immediate}));

    using Zones = std::set<Handle<ZoneTypeObject>>;
    const Zones zones{Handle<ZoneTypeObject>()};
    // The frozen set is compared by instance: two sets built from the same zones differ, while the
    // record's own set passed on is equal.
    const ZoneCondition inZones{FrozenSet<Handle<ZoneTypeObject>>(zones), OVER_TIME};
    EXPECT_EQ(inZones, (ZoneCondition{inZones.currentZones, OVER_TIME}));
    EXPECT_NE(inZones, (ZoneCondition{FrozenSet<Handle<ZoneTypeObject>>(zones), OVER_TIME}));
}

TEST(ConditionRecords, TheHandCountsOnlyWhileItHolds) {
    // When nothing is held the hand argument is dropped, so the record equals empty() although a
    // hand was given.
    EXPECT_EQ(HandHeldCondition(false, true, OVER_TIME), HandHeldCondition::empty());
    EXPECT_EQ(HandHeldCondition(true, true, OVER_TIME).handType, HoldingHandSpine_3::FartherHand_Left);
    EXPECT_EQ(HandHeldCondition(true, false, OVER_TIME).handType, HoldingHandSpine_3::CloserHand_Right);
}

TEST(ConditionRecords, ADistanceIsComparedStrictlyAndIsMoreThanAnyNegativeTarget) {
    // The record holds the squared distance, 4 for two units. A target of 1.9 squares to 3.61 and
    // 2.1 to 4.41, while 2 ties and meets neither comparison. A plain square of -3 would be 9 and
    // count as farther, so the target's sign has to be kept.
    const DistanceCondition twoAway{4, OVER_TIME};
    for (const auto& [target, isMore, isLess] :
         {std::tuple(1.9f, true, false), {2.f, false, false}, {2.1f, false, true}, {-3.f, true, false}}) {
        EXPECT_EQ(twoAway.meets(target, DistanceType::MoreThanDistanceTarget), isMore) << target;
        EXPECT_EQ(twoAway.meets(target, DistanceType::LessThanDistanceTarget), isLess) << target;
    }
}

} // namespace
} // namespace dv::game
