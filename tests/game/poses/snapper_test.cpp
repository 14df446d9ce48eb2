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
    /// Seats a doll whose body lies off her feet in a chair that faces that way, has another doll take the seat from
    /// the left, and gives how far her body then stands clear of the seat.
    float clearanceOfWhoeverIsPutOut(float facing) {
        addTemplate("leaning", R"({"extends": "test/doll", "InteractableObjectHolder": {"interactableObject": {
          "sortingData": {"size": [1, 2.3, 0.01], "centerOffset": [0.4, 1.15, 0], "bottomAreaYSize": 0.1}}}})");
        open(format(R"({{"Chair": {}}})",
                    objectWith("test/chair", "", format(R"("position": [3, -2.5], "scale": [{}, 1, 1])", facing))));
        ICustomSnapperHolder& chair = property<ICustomSnapperHolder>("Chair");
        SpineCharacter& leaving = spawnDoll(6, "leaning");
        SpineCharacter& coming = spawnDoll(-3);
        for (SpineCharacter* character : {&leaving, &coming}) {
            EXPECT_TRUE(SnappingExts::TrySnappingSomethingOnIt(chair, *character, commonArgs()).accepted);
            settle();
        }
        EXPECT_TRUE(coming.IsSnapped());
        EXPECT_FALSE(leaving.IsSnapped());
        const InteractableObjectBaseInit& her = leaving.init();
        return chair.GetSnapParent().position().x -
               her.currentSortingData().WorldPosForCollisionCenter2D(her.transform()).x;
    }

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

// Half of each body and the gap between them, whichever way the chair faces. In one that the room editor has turned
// round she faces the location's way while she sits; this doll cannot be turned round, so she lands with her own
// scale, which faces the other way, and her body must be reckoned off her feet by that scale.
TEST_F(SnapperTest, SomebodyPutOutOfASeatStandsClearOfWhoeverTakesIt) {
    EXPECT_NEAR(clearanceOfWhoeverIsPutOut(1), 1.1f, 1e-3f);
}

TEST_F(SnapperTest, SomebodyPutOutOfATurnedRoundSeatStandsClearOfWhoeverTakesIt) {
    EXPECT_NEAR(clearanceOfWhoeverIsPutOut(-1), 1.1f, 1e-3f);
}

} // namespace
} // namespace dv::game
