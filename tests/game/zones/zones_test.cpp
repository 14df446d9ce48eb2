/*
 * Drags objects in and out of interaction zones and checks what each side does about it. Most
 * scenes give their actions short notes to write, so one string shows which actions ran and in
 * what order. The rest is read from the published conditions, such as the zones an object is in,
 * its charge or its measured distance. Where an object is dropped, the tests let the scene settle
 * before they look again.
 */
#include "game/zones/distance.h"
#include "game/zones/zone_charged_item.h"
#include "game/zones/zone_entering.h"
#include "support/game/finger_test.h"

namespace dv::game {
namespace {

constexpr auto WATER = R"("InteractionZone": {"zoneTypes": ["kinds/water"], "onEnterActions": [{"Note": "splash"}],
                                              "onExitActions": [{"Note": "drip"}]})";
// Leaving runs two lists, "bye" from actionsOnLeaveForOtherObject and "dry" from actionsOnLeave.
// Their separate words let a test see the order of the two.
constexpr auto GETS_WET = R"("ZoneEntering": {"zoneData": [{"zones": ["kinds/water"],
    "actionsOnEnter": [{"Note": "wet"}], "actionsOnLeave": [{"Note": "dry"}],
    "actionsOnLeaveForOtherObject": [{"Note": "bye"}]}]})";

class ZonesTest : public test::FingerTest {
protected:
    void SetUp() override {
        FingerTest::SetUp();
        addFile("kinds.assets.json", R"({"water": "ZoneTypeObject", "soap": "ZoneTypeObject"})");
    }

    static std::string draggable(std::string_view properties) {
        return R"("Draggable": {}, )" + std::string(properties);
    }
};

TEST_F(ZonesTest, EnteringAndLeavingTellBothSidesOnce) {
    openWith({thing("Tap", {3, GROUND_Y}, WATER), thing("Duck", {-3, GROUND_Y}, draggable(GETS_WET))});
    const auto zone = property<InteractionZone>("Tap").zoneCondition();
    const auto entering = property<ZoneEntering>("Duck").zoneCondition();
    player.down(0, "Duck");
    carry(0, "Duck", {3, GROUND_Y});
    // The zone's action comes before that of the object which enters. Reading the notes also
    // empties them, so each later check sees only what was added since.
    EXPECT_EQ(notes(), "splash wet");
    EXPECT_TRUE(zone.value().hasObjectsInZoneCondition());
    EXPECT_EQ(entering.value().currentZones->size(), 1U);

    hover(0, {-3, 1});
    EXPECT_EQ(notes(), "drip bye dry");
    EXPECT_FALSE(zone.value().hasObjectsInZoneCondition());

    carry(0, "Duck", {3, GROUND_Y});
    // Letting go ends the visit even though the Duck was dropped at the zone. The leaving notes
    // follow the entering ones, and no zone is left in its set.
    player.up(0);
    settle();
    EXPECT_EQ(notes(), "splash wet drip bye dry");
    EXPECT_TRUE(entering.value().currentZones->empty());
    EXPECT_TRUE(object("Duck").IsSnappedToSurface());
}

TEST_F(ZonesTest, OfTwoZonesOnlyTheNearerReactsAndAnUnchangedSetIsNotPublished) {
    openWith({thing("Near", {3, GROUND_Y}, WATER), thing("Far", {3.7f, GROUND_Y}, WATER),
              thing("Duck", {-3, GROUND_Y}, draggable(GETS_WET))});
    player.down(0, "Duck");
    // The Duck is 0.1 from Near and 0.6 from Far, so Near is the one that counts it.
    carry(0, "Duck", {3.1f, GROUND_Y});
    EXPECT_EQ(property<InteractionZone>("Near").activeDraggables().value().size(), 1U);
    EXPECT_EQ(property<InteractionZone>("Far").activeDraggables().value().size(), 0U);

    auto& duck = property<ZoneEntering>("Duck");
    const ZoneCondition before = duck.zoneCondition().value();
    // Entering the farther zone by a direct call must leave the condition equal to the copy taken
    // before, and the notes must hold one splash only.
    duck.EnterZone(*duck.zoneData().at(0), object("Far"));
    EXPECT_EQ(duck.zoneCondition().value(), before);
    EXPECT_EQ(notes(), "splash wet");
}

TEST_F(ZonesTest, ADraggedZoneIsEnteredByWhatItPassesUnlessItWorksOneWayOnly) {
    // The roles are swapped here: the Duck, which reacts to zones, stays put while the zones are
    // dragged to it. The Puddle has no actions of its own, so a note in its round could only come
    // from the Duck.
    openWith({thing("Duck", {3, GROUND_Y}, GETS_WET), thing("Shower", {-3, GROUND_Y}, draggable(WATER)),
              thing("Puddle", {-1, GROUND_Y},
                    draggable(R"("InteractionZone": {"zoneTypes": ["kinds/water"], "canReverseInteract": false})"))});
    for (const auto& [name, expected] : {std::pair("Shower", "splash wet drip bye dry"), std::pair("Puddle", "")}) {
        player.down(0, name);
        carry(0, name, {3, GROUND_Y});
        hover(0, {-5, 1});
        player.up(0);
        settle();
        EXPECT_EQ(notes(), expected) << name;
    }
}

TEST_F(ZonesTest, ADelayedEffectStartsOverAndMayDestroyWhatTheFingerHolds) {
    addTemplate("ice", objectWith("test/toy", R"("ZoneEntering": {"zoneData": [{"zones": ["kinds/water"],
        "delayedEnterEffects": [{"delay": 1, "actions": [{"Note": "melt"}], "destroySelfAfterDuration": 0.2}]}]})"));
    openWith({thing("Tap", {3, GROUND_Y}, WATER)});
    spawn("ice", {-3, GROUND_Y});
    player.down(0, "ice");
    carry(0, "ice", {3, GROUND_Y});
    // Carrying it to the same place again ends the first stay and begins a second, as the "drip"
    // between the two splashes shows. The delay then counts from the second entry.
    carry(0, "ice", {3, GROUND_Y});
    EXPECT_EQ(notes(), "splash drip splash");
    // The 1.2 seconds are the delay of 1 plus the 0.2 until the object destroys itself. Its end
    // counts as leaving the zone, hence "drip" after "melt", and it drops out of the picked-up
    // objects while the finger is still down.
    stepSeconds(1.2f);
    EXPECT_EQ(notes(), "melt drip");
    EXPECT_TRUE(objects("ice").empty());
    EXPECT_TRUE(commonArgs().initParameters->pickedUpObjectsRx.value().empty());
    player.up(0);
}

TEST_F(ZonesTest, AChargedItemRunsDownInOneZoneAndFillsThroughItsOwn) {
    // The Sponge plays both parts: it enters the water, which spends its charge, and is itself the
    // zone that the Soap enters to fill it.
    openWith(
        {thing("Tap", {3, GROUND_Y}, WATER),
         thing("Soap", {-3, GROUND_Y}, draggable(R"("ZoneEntering": {"zoneData": [{"zones": ["kinds/soap"]}]})")),
         thing("Sponge", {0, GROUND_Y}, draggable(GETS_WET) + R"(, "InteractionZone": {"zoneTypes": ["kinds/soap"]},
                  "ZoneChargedItem": {"spendZones": ["kinds/water"], "spendSpeed": 1, "activeSceneObjects": ["Foam"]})",
               R"("children": {"Foam": {}},)")});
    player.down(0, "Sponge");
    carry(0, "Sponge", {3, GROUND_Y});
    EXPECT_TRUE(sceneObject("Foam").isActiveInHierarchy());
    // At a spendSpeed of 1, a full charge of 1 is used up in one second, and the Foam goes with
    // it.
    stepSeconds(1);
    EXPECT_FALSE(sceneObject("Foam").isActiveInHierarchy());
    // The Sponge is taken out of the water before it is dropped, so that it doesn't lie in the
    // zone that drains it while the Soap fills it.
    hover(0, {0, 0});
    player.up(0);
    settle();

    player.down(0, "Soap");
    carry(0, "Soap", object("Sponge").position2D());
    stepSeconds(0.5f);
    EXPECT_TRUE(sceneObject("Foam").isActiveInHierarchy());
    EXPECT_EQ(property<ZoneChargedItem>("Sponge").currentFill(), 1);
}

TEST_F(ZonesTest, DistancesFollowADraggedObjectAndTheCamera) {
    openWith({thing("Bone", {3, GROUND_Y}, R"("Draggable": {})", R"("IDraggableForwarder": {},)"),
              thing("Dog", {0, GROUND_Y}, R"("Distance": {"thisTransform": ".", "otherTarget":
                  {"DraggableDistanceTarget": {"transform": "../Bone", "iDraggableForwarder": "../Bone"}}})"),
              thing("Owl", {-4, GROUND_Y},
                    R"("Distance": {"thisTransform": ".", "otherTarget": "CameraViewportDistanceTarget"})")});
    const auto measured = [&](const char* name) {
        return property<Distance>(name).distanceCondition().value().sqrMagnitude;
    };
    // The Bone lies 3 units away, yet the distance reads 0 because nothing has dragged it so far.
    EXPECT_EQ(measured("Dog"), 0);
    player.down(0, "Bone");
    carry(0, "Bone", object("Dog").position2D() + Vector2(2, 1));
    // The offset (2, 1) gives 2 * 2 + 1 * 1 = 5. The value is kept after the Bone is let go.
    EXPECT_NEAR(measured("Dog"), 5, 0.1f);
    player.up(0);
    settle();
    EXPECT_NEAR(measured("Dog"), 5, 0.1f);

    lookAt(-4);
    step(2);
    // sqrMagnitude carries a sign for this target. With the camera at the Owl's x it is 0.5
    // squared, and with the camera 9.6 units further right it is minus 0.25 squared, so a caller
    // can't take its root unchecked.
    EXPECT_NEAR(measured("Owl"), 0.25f, 0.01f);
    lookAt(5.6f);
    step(2);
    EXPECT_NEAR(measured("Owl"), -0.0625f, 0.01f);
}

} // namespace
} // namespace dv::game
