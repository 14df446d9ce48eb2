// A character as the thing that sits in a holder.

#include "game/poses/character_runtime.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/surfaces/surface_interface.h"
#include "support/game/character_test.h"

namespace dv::game {
namespace {

class SnapperTest : public test::CharacterTest {
protected:
    void seat() {
        open(format(R"({{"Chair": {}}})", objectWith("test/chair", "", R"("position": [3, -2.5])")));
        spawnDoll();
        carry("doll", {3, -0.5f});
        letGo();
        ASSERT_TRUE(doll().IsSnapped());
    }
};

TEST_F(SnapperTest, EveryBlockerMustGoBeforeTheCharacterSnapsAgain) {
    seat();
    doll().SetSnapperBlockedState("wet", true, {});
    EXPECT_FALSE(doll().IsSnapped());
    EXPECT_FALSE(doll().IsSnapperInteractable({}));
    doll().SetSnapperBlockedState("frozen", true, {});
    doll().SetSnapperBlockedState("wet", true, {});
    for (const auto& [key, interactable] :
         {std::pair("wet", false), std::pair("unknown", false), std::pair("frozen", true)}) {
        doll().SetSnapperBlockedState(key, false, {});
        EXPECT_EQ(doll().IsSnapperInteractable({}), interactable) << key;
    }
}

TEST_F(SnapperTest, ASeatStandingAloneEndsTheChainAtTheCharacter) {
    seat();
    EXPECT_EQ(doll().maybeLastItemInASnapperOrObjectGroupChainInit().value(), &doll().init());
    EXPECT_FALSE(doll().GetSnappedToSpineCharacterRx().value());

    RelatedObjects related;
    doll().GetAllRelatedObjects(IObjectGroup::MAX_RELATED_DEPTH, related);
    doll().GetAllRelatedObjects(IObjectGroup::MAX_RELATED_DEPTH + 1, related);
    EXPECT_TRUE(log.take("Recursion depth exceeded for GetAllRelatedObjects: 101"));
    EXPECT_TRUE(related.empty());
}

TEST_F(SnapperTest, ACharacterThatMustMakeRoomInItsSeatGetsUpAndLandsOnTheGroundOnce) {
    seat();
    SpineCharacter& other = spawnDoll(-3);
    ASSERT_TRUE(
        SnappingExts::TrySnappingSomethingOnIt(property<ICustomSnapperHolder>("Chair"), other, commonArgs()).accepted);
    settle();
    EXPECT_TRUE(other.IsSnapped());
    EXPECT_FALSE(doll().IsSnapped());
    ASSERT_TRUE(doll().init().IsSnappedToSurface());
    EXPECT_EQ(doll().init().IsSnappedToSurface()->GetInit().name(), "Ground");
    EXPECT_EQ(log.take("Surface already contains"), 0);
}

} // namespace
} // namespace dv::game
