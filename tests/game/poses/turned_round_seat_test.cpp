// Somebody who gets up from a chair that the room editor has turned round.

#include "core/math/scalar.h"
#include "game/dragging/draggable_interface.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snapping.h"
#include "support/game/character_test.h"

namespace dv::game {
namespace {

class TurnedRoundSeatTest : public test::CharacterTest {
protected:
    struct Leaving {
        /// The way that she faced in the world while she sat, and once she stands.
        float sat = 0;
        float stands = 0;
        /// How far her body stands clear of the seat.
        float clearance = 0;
    };

    /// Seats a doll who turns round as she is carried, whose body lies off her feet, in a chair that faces that way,
    /// has another doll take the seat from the left, and tells how the first one gets up.
    Leaving putOut(float chairFacing, bool turnedRound) {
        addTemplate("leaning", R"({"extends": "test/doll", "InteractableObjectHolder": {"interactableObject": {
          "sortingData": {"size": [1, 2.3, 0.01], "centerOffset": [0.4, 1.15, 0], "bottomAreaYSize": 0.1},
          "properties": {"Draggable": {"flipWhenDragging": true}}}}})");
        open(
            format(R"({{"Chair": {}}})",
                   objectWith("test/chair", "", format(R"("position": [3, -2.5], "scale": [{}, 1, 1])", chairFacing))));
        ICustomSnapperHolder& chair = property<ICustomSnapperHolder>("Chair");
        SpineCharacter& leaving = spawnDoll(6, "leaning");
        if (turnedRound) {
            leaving.init().GetProperty<IDraggable>()->ForceFlip(true);
        }
        SpineCharacter& coming = spawnDoll(-3);
        Leaving seen;
        const Transform& her = leaving.init().transform();
        EXPECT_TRUE(SnappingExts::TrySnappingSomethingOnIt(chair, leaving, commonArgs()).accepted);
        settle();
        seen.sat = Sign(her.lossyScale().x);
        EXPECT_TRUE(SnappingExts::TrySnappingSomethingOnIt(chair, coming, commonArgs()).accepted);
        settle();
        EXPECT_TRUE(coming.IsSnapped());
        EXPECT_FALSE(leaving.IsSnapped());
        seen.stands = Sign(her.lossyScale().x);
        const InteractableObjectBaseInit& init = leaving.init();
        seen.clearance = chair.GetSnapParent().position().x -
                         init.currentSortingData().WorldPosForCollisionCenter2D(init.transform()).x;
        return seen;
    }
};

// She keeps the way that she faced in the chair, which a turned-round chair showed mirrored, and her body, which lies
// off her feet the way that she faces, stands half of each body and the gap clear of the one who sits there now.
TEST_F(TurnedRoundSeatTest, SomebodyPutOutOfATurnedRoundSeatFacesAsSheSatAndStandsClearOfWhoeverTakesIt) {
    struct Case {
        float chair;
        bool turnedRound;
    };
    for (const Case c : {Case{1, false}, Case{-1, false}, Case{1, true}, Case{-1, true}}) {
        const Leaving seen = putOut(c.chair, c.turnedRound);
        const std::string name = format("chair {}, turned round {}", c.chair, c.turnedRound);
        EXPECT_EQ(seen.stands, seen.sat) << name;
        EXPECT_NEAR(seen.clearance, 1.1f, 1e-3f) << name;
    }
}

} // namespace
} // namespace dv::game
