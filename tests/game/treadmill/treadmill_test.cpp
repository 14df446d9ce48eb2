#include "core/json/json.h"
#include "engine/text/text_mesh.h"
#include "game/props/texture_moving_uv.h"
#include "game/treadmill/treadmill.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

class TreadmillTest : public LocationTest {
protected:
    TreadmillInit& treadmill() const { return dynamic_cast<TreadmillInit&>(object("Treadmill")); }
    std::string pulse() const {
        return object("Treadmill").sceneObject().find("Screen/Pulse")->component<engine::TextMesh>()->text();
    }
};

TEST_F(TreadmillTest, TheButtonStepsThroughTheSpeedsAndRoundAgain) {
    open(R"({"Treadmill": {"extends": "treadmill/treadmill", "position": [0, -3]},
             "Headband": {"extends": "treadmill/headband", "position": [3, -2.5],
                 "InteractableObjectHolder": {"addressType": "StaticObjectId"}}})");
    settle();
    ASSERT_EQ(treadmill().appliedState(), Some(std::size_t{0})) << "The first state, from the first frame.";
    EXPECT_EQ(treadmill().belt().speed(), 0);
    EXPECT_EQ(pulse(), "---") << "Nobody wears the headband.";

    for (const auto& [state, speed] : std::vector<std::pair<std::size_t, float>>{{1, 0.6f}, {2, 1.4f}, {0, 0}}) {
        tap("SpeedButton");
        ASSERT_TRUE(stepUntil([&] { return treadmill().appliedState() == Some(state); }, 60)) << state;
        EXPECT_EQ(treadmill().belt().speed(), speed) << state;
    }
    EXPECT_EQ(treadmill().clicks(), 3);
    const Json record = SaveDataConverter::WriteJson(*treadmill().CreateSaveData());
    EXPECT_EQ(record.at("t").asInt(), 26);
    reopen();
    EXPECT_EQ(treadmill().appliedState(), Some(std::size_t{0})) << "Nothing of the speed is saved.";
}

TEST_F(TreadmillTest, ThePulseShowsARangeAndBlinksAndDashesWithoutOne) {
    open(R"({"Treadmill": {"extends": "treadmill/treadmill", "position": [0, -3]}})");
    settle();
    treadmill().StartPulseUpdate(Some(MinMaxInt{100, 104}));
    engine::SceneObject& heart = *object("Treadmill").sceneObject().find("Screen/Heart");
    const bool shown = heart.isActiveSelf();
    const int first = std::stoi(pulse());
    EXPECT_GE(first, 100);
    EXPECT_LE(first, 104);
    stepSeconds(0.55f);
    EXPECT_NE(heart.isActiveSelf(), shown) << "It blinks every half second.";
    treadmill().StartPulseUpdate(None);
    EXPECT_EQ(pulse(), "---");
    EXPECT_FALSE(heart.isActiveSelf());
    stepSeconds(1);
    EXPECT_EQ(pulse(), "---") << "The old routine has stopped.";
}

} // namespace
} // namespace dv::game
