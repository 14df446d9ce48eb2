/*
 * Seats a doll on a chair that a cubicle watches and checks the cubicle's red and green signs, its
 * door and its save record. openCubicle builds chair and cubicle, a tap on the cubicle both moves
 * the door and makes the sign look at the chair again, and sign() and isOpen() read the result.
 * Reopening after each tap checks the door in both states.
 */
#include "core/json/json.h"
#include "engine/scene/scene_object.h"
#include "game/locks/toilet_door.h"
#include "game/props/door.h"
#include "support/game/character_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

/// A cubicle at x = 2 with one door, whose sign looks at the chair at x = -4.
class WCDoorTest : public CharacterTest {
protected:
    // Both signs start inactive, so a green one after the load has been switched on by the cubicle
    // itself. The watched holder is reached by the path "../Chair", which ties the two names
    // together.
    void openCubicle() {
        open(R"({"Chair": {"extends": "test/chair", "position": [-4, -2.5], "SnapperHolderForwarder": {}},
            "Cubicle": {"position": [2, -2.5], "active": true,
              "InteractableObjectHolder": {"interactableObject": {"WCDoor": {
                "sortingData": {"size": [1.2, 1.6, 0.01], "centerOffset": [0, 0.8, 0], "bottomAreaYSize": 0.1},
                "characterSnapperHolders": ["../Chair"],
                "properties": {"Door": {"doors": ["Leaf"]}},
                "redSign": "Red", "greenSign": "Green"}}},
              "BoxCollider": {"size": [1.2, 1.6], "offset": [0, 0.8]}, "TriggerForwarder": {},
              "children": {"Leaf": {"extends": "things/doors", "BoxCollider": {"size": [1, 1.4], "offset": [0, 0.7]}},
                           "Red": {"active": false}, "Green": {"active": false}}}})");
    }
    WCDoorInit& cubicle() const { return dynamic_cast<WCDoorInit&>(object("Cubicle")); }
    /// "red", "green", or what else the two signs show.
    std::string sign() const {
        const bool red = object("Cubicle").sceneObject().find("Red")->isActiveInHierarchy();
        const bool green = object("Cubicle").sceneObject().find("Green")->isActiveInHierarchy();
        // Showing both signs or none gives a third text, so such a state fails a comparison with
        // either colour.
        return red && !green ? "red" : green && !red ? "green" : "both or neither";
    }
    bool isOpen() const { return cubicle().door().isAnyDoorOpened().value().isOpen; }
};

TEST_F(WCDoorTest, ItsSignTurnsRedAtTheNextTouchOnceSomeoneIsInsideAndItsDoorIsFoundAsItWasLeft) {
    openCubicle();
    spawnDoll(0);
    EXPECT_EQ(sign(), "green") << "Free once the location has loaded";
    EXPECT_FALSE(isOpen());

    carry("doll", {-4, -0.5f});
    letGo();
    step(4);
    // Makes sure that the chair is taken before the sign is read; otherwise green would prove
    // nothing.
    ASSERT_EQ(holderObjectOf(object("doll")), &object("Chair"));
    EXPECT_EQ(sign(), "green") << "Nobody watches it";

    // The point 0.7 above the cubicle's position is the middle of the leaf's collider.
    player.tap(screen(object("Cubicle").position2D() + Vector2(0, 0.7f)));
    stepSeconds(1);
    EXPECT_EQ(sign(), "red") << "A touch looks again";
    EXPECT_TRUE(isOpen());
    const Json record = SaveDataConverter::WriteJson(*cubicle().CreateSaveData());
    EXPECT_EQ(record.at("t").asInt(), 16);
    EXPECT_EQ(record.at("drs").elements().size(), 1u);
    EXPECT_TRUE(record.at("drs").elements()[0].asBool());

    reopen();
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(sign(), "red");

    // The same tap now shuts the door, so the second reopening covers a saved false as the first
    // covered a saved true.
    player.tap(screen(object("Cubicle").position2D() + Vector2(0, 0.7f)));
    stepSeconds(1);
    EXPECT_FALSE(isOpen());
    reopen();
    EXPECT_FALSE(isOpen()) << "A shut door is found shut";
}

} // namespace
} // namespace dv::game
