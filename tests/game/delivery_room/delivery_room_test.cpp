#include "game/delivery_room/baby_delivery_room.h"

namespace dv::game {
namespace {

TEST(DeliveryRoomPlacesTest, BabiesFillThePlacesInTurn) {
    struct Case {
        std::vector<bool> taken;
        Option<std::size_t> next;
    };
    const std::vector<Case> cases{
        {{false, false, false}, 0},
        {{false, true, false}, 2},  // after the last taken one
        {{false, true, true}, 0},   // then round to the start
        {{true, false, true}, 1},   // a gap before the last taken one, when nothing is free after it
        {{true, true, true}, None}, // all taken: the baby is let fall
        {{}, None},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(BabyDeliveryRoom::NextFreePlace(cases[i].taken), cases[i].next) << "case " << i;
    }
}

} // namespace
} // namespace dv::game
