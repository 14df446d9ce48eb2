/*
 * Plays object spawners in a running location and checks what comes out, what counts towards the
 * limit and what the save record holds. Apart from the last test, which only parses records, each
 * test registers a JSON template, opens a location whose object extends it, and drives it with
 * taps, drags and waited frames. A template has to be added before the location that extends it is
 * opened. Limit actions and spawn sequences run later than the touch that causes them, so the
 * checks depend on how much time has passed.
 */
#include "core/json/json.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/save_data.h"
#include "game/saving/spawning.h"
#include "game/spawners/object_spawner_draggable.h"
#include "game/spawners/select_and_spawn.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

/// A spawner with a flag that its limit raises and another that a later try raises.
constexpr auto LIMITED_SPAWNER = R"({
  "extends": "test/thing",
  "InteractableObjectHolder": {"interactableObject": {"ObjectSpawner": {
    "sortingData": {"size": [1, 1, 0.01], "centerOffset": [0, 0.5, 0], "bottomAreaYSize": 0.1},
    "spawnerBehaviour": {"ClickAndDrag": {"objectsToSpawn": ["test/toy"]}},
    "spawnTransform": "Spout",
    "limitData": {"count": 3,
      "onLimitReachedActions": [{"EnablerDisablerAction": {"objects": {"enableObjects": ["Full"]}}}],
      "onTryToGetAfterLimitReachedActions": [{"EnablerDisablerAction": {"objects": {"enableObjects": ["Empty"]}}}]}
  }}},
  "children": {"Spout": {"position": [0, 0.5]}, "Full": {"active": false}, "Empty": {"active": false}}
})";

class SpawnersTest : public LocationTest {
protected:
    // The cast to a reference throws std::bad_cast when the named object is of another kind, so a
    // wrong template fails the test at once instead of handing on a null pointer.
    ObjectSpawnerInit& spawner(std::string_view name = "Spawner") const {
        return dynamic_cast<ObjectSpawnerInit&>(object(name));
    }
    /// A child of the spawner.
    bool isActive(const std::string& child) const {
        // A child that is not found reads as inactive, so a name must be spelled as in the
        // template for an EXPECT_FALSE on it to mean anything.
        SceneObject* found = object("Spawner").sceneObject().find(child);
        return found && found->isActiveSelf();
    }
    // Goes through the converter to JSON, so that the tests check the keys and numbers that are
    // written out and not the fields of the save object.
    Json record(const InteractableObjectBaseInit& init) const {
        return SaveDataConverter::WriteJson(*init.CreateSaveData());
    }
    // A whole drag from press to release. Tests that need to look at the spawner while the finger
    // is still down have to play the touch step by step.
    void takeOne(float x) { drag("Spawner", {x, GROUND_Y}); }
};

// The limit is 3. Two takes leave both markers down, the third raises Full, and only a try beyond
// the limit raises Empty.
TEST_F(SpawnersTest, TheThirdSpawnReachesTheLimitAFrameLaterAndTheFourthSpawnsNothing) {
    addTemplate("test/spawner", LIMITED_SPAWNER);
    open(R"({"Spawner": {"extends": "test/spawner", "position": [-3, -2.5]}})");

    takeOne(-1);
    takeOne(1);
    EXPECT_EQ(objects("toy").size(), 2u);
    EXPECT_FALSE(isActive("Full"));

    // Played by hand because the delay can only be seen between the press and the next frame. The
    // spawner stands at (-3, -2.5), so the touch lands half a unit above its origin, at the height
    // of the Spout.
    player.down(0, screen({-3, -2}));
    EXPECT_EQ(objects("toy").size(), 3u) << "A touch takes out a toy at once.";
    EXPECT_FALSE(isActive("Full")) << "The limit's actions wait for the next frame.";
    // The toy is still held during this wait, which shows that the limit's actions depend on the
    // spawn and not on the release.
    player.wait(2);
    EXPECT_TRUE(isActive("Full"));
    player.move(0, screen({3, -2}));
    player.up(0);
    settle();
    EXPECT_EQ(objects("toy").size(), 3u);
    for (const auto& toy : objects("toy")) {
        EXPECT_FALSE(toy->IsNestedObjectOf(spawner())) << "What was carried off is no longer in the spawner.";
    }

    // Reaching the limit must not raise this marker. Checked before the tap, it proves that the
    // tap below is what raises it.
    EXPECT_FALSE(isActive("Empty"));
    player.tap(screen({-3, -2}));
    player.wait(2);
    EXPECT_EQ(objects("toy").size(), 3u);
    EXPECT_TRUE(isActive("Empty"));
    // Toys that were carried off still take up their places, and the failed fourth try adds
    // nothing, so the list stays at 3.
    EXPECT_EQ(spawner().spawnedObjects().size(), 3u);
}

// Follows the count through a restart: 2 taken, 1 destroyed, 1 saved and loaded, and 2 more taken
// make 3, which reaches the limit. Were the destroyed toy still counted after loading, the first
// new take would fill the limit and only 2 toys would exist at the end.
TEST_F(SpawnersTest, ItRemembersWhatStillExistsAcrossARestartAndStillCountsIt) {
    addTemplate("test/spawner", LIMITED_SPAWNER);
    open(R"({"Spawner": {"extends": "test/spawner", "position": [-3, -2.5]}})");
    takeOne(-1);
    takeOne(1);
    ASSERT_EQ(objects("toy").size(), 2u);

    const Json saved = record(spawner());
    // The literal number and keys pin the stored format. A test that only wrote and read back
    // would not notice a renamed key, although records already written would no longer be read.
    EXPECT_EQ(saved.at("t").asInt(), 4);
    EXPECT_EQ(saved.at("spwn").size(), 2u);
    EXPECT_TRUE(saved.contains("loc"));
    EXPECT_FALSE(saved.contains("pos"));

    const auto first = objects("toy").front();
    Spawning::Destroy(*first, resolver(), Spawning::DeletePurpose::Destroy, 0, 0);
    player.wait(2);
    EXPECT_EQ(spawner().spawnedObjects().size(), 2u) << "A destroyed one counts until the next load.";
    EXPECT_EQ(record(spawner()).at("spwn").size(), 1u) << "but it is not saved.";

    // The spawner's list is filled from the record here. The destroyed toy was left out of it, so
    // the count falls from 2 to 1 and one place becomes free.
    relaunch();
    EXPECT_EQ(spawner().spawnedObjects().size(), 1u);
    takeOne(0);
    takeOne(2);
    EXPECT_EQ(objects("toy").size(), 3u);
    EXPECT_TRUE(isActive("Full"));
}

// The after-spawn actions depend on an object really coming out. With a limit of 1 the first drag
// uses up the spawner, and the tap that follows has nothing to take.
TEST_F(SpawnersTest, AnObjectTakenRunsTheActionsAfterASpawnButATouchOnAnEmptySpawnerDoesNot) {
    addTemplate("test/spawner", R"({"extends": "test/thing",
      "InteractableObjectHolder": {"interactableObject": {"ObjectSpawner": {
        "spawnerBehaviour": {"ClickAndDrag": {"objectsToSpawn": ["test/toy"], "maybeTriggerActionsAfterSpawn": [
          {"EnablerDisablerAction": {"objects": {"enableObjects": ["Clink"]}}}
        ]}},
        "spawnTransform": "Spout",
        "limitData": {"count": 1}}}},
      "children": {"Spout": {"position": [0, 0.5]}, "Clink": {"active": false}}})");
    open(R"({"Spawner": {"extends": "test/spawner", "position": [-3, -2.5]}})");
    takeOne(-1);
    EXPECT_TRUE(isActive("Clink"));
    // Lowered by hand because nothing in the template lowers it. A marker still up from the first
    // take would hide whether the tap had raised it again.
    object("Spawner").sceneObject().find("Clink")->setActive(false);
    player.tap(screen({-3, -2}));
    settle();
    EXPECT_EQ(objects("toy").size(), 1u);
    EXPECT_FALSE(isActive("Clink")) << "Nothing was taken";
}

// The limit of 1 is reached by the press itself, so the spawner's own limit action removes it
// while its toy is still in the hand. The toy has to outlive the spawner and the release that
// follows.
TEST_F(SpawnersTest, ALimitThatDestroysTheSpawnerLeavesTheLastObjectInTheRoom) {
    addTemplate("test/spawner", R"({"extends": "test/thing",
      "InteractableObjectHolder": {"interactableObject": {"ObjectSpawner": {
        "spawnerBehaviour": {"ClickAndDrag": {"objectsToSpawn": ["test/toy"]}},
        "spawnTransform": "Spout",
        "limitData": {"count": 1, "onLimitReachedActions": [{"DestroyObject": {"holder": ".", "force": true}}]}}}},
      "children": {"Spout": {"position": [0, 0.5]}}})");
    open(R"({"Spawner": {"extends": "test/spawner", "position": [-3, -2.5]}})");
    player.down(0, screen({-3, -2}));
    ASSERT_EQ(objects("toy").size(), 1u);
    // The finger stays down through these frames so that the spawner goes first. If it were lifted
    // before, the test would only cover a toy already put down.
    player.wait(4);
    player.up(0);
    settle();
    EXPECT_TRUE(objects("Spawner").empty());
    ASSERT_EQ(objects("toy").size(), 1u);
    EXPECT_FALSE(objects("toy").front()->wasDestroyed());
}

// The block has no Draggable, so the touch that creates it has nothing to carry. The press still
// spawns it, but the rest of the drag leaves it where it came out.
TEST_F(SpawnersTest, ASpawnedObjectWithoutDraggableTakesTheTouchAndStaysAtTheSpout) {
    addTemplate("test/block",
                R"({"extends": "test/thing", "InteractableObjectHolder": {"addressType": "SpawnableObjectId"}})");
    addTemplate("test/spawner", R"({"extends": "test/thing",
      "InteractableObjectHolder": {"interactableObject": {"ObjectSpawner": {
        "spawnerBehaviour": {"ClickAndDrag": {"objectsToSpawn": ["test/block"]}}, "spawnTransform": "Spout"}}},
      "children": {"Spout": {"position": [0, 2]}}})");
    open(R"({"Spawner": {"extends": "test/spawner", "position": [-3, -2.5]}})");
    // The finger travels five units, from x = -3 to x = 2, so a block that followed it would show
    // up clearly in its parent and position.
    player.drag(screen({-3, -2}), screen({2, -2}));
    settle();
    ASSERT_EQ(objects("block").size(), 1u);
    Transform& block = objects("block").front()->transform();
    EXPECT_EQ(block.parent(), &object("Spawner").sceneObject().find("Spout")->transform());
    // The Spout is 2 above a spawner at -2.5, which gives -0.5. A block that had fallen would be
    // lower.
    EXPECT_NEAR(block.position().y, -0.5f, 1e-3f);
}

/// Two pairs, each with a part to tap and an animator, and a marker that the after-actions raise.
constexpr auto CLICK_AND_SPAWN = R"({"extends": "test/thing",
  "InteractableObjectHolder": {"interactableObject": {"ObjectSpawner": {
    "spawnerBehaviour": {"ClickAndSpawn": {
      "spawnerPairs": ["Left", "Right"],
      "maybeTriggerActionsAfterSpawn": [{"EnablerDisablerAction": {"objects": {"enableObjects": ["Done"]}}}]}},
    "spawnTransform": "Spout"}}},
  "BoxCollider": null, "TriggerForwarder": null,
  "children": {
    "Spout": {"position": [0, 0.1]},
    "Done": {"active": false},
    "Left": {"position": [-1, 0.5], "BoxCollider": {"size": [0.8, 0.8]}, "TriggerForwarder": {}, "ClickablePart": {},
             "Animator": {}, "ClickableSpawnerPair": {"clickablePart": ".", "objectToSpawn": "test/toy",
                                                      "animator": ".", "parameterName": "pour", "duration": 0.5}},
    "Right": {"position": [1, 0.5], "BoxCollider": {"size": [0.8, 0.8]}, "TriggerForwarder": {}, "ClickablePart": {},
              "Animator": {}, "ClickableSpawnerPair": {"clickablePart": ".", "objectToSpawn": "test/trinket",
                                                       "animator": ".", "parameterName": "pour", "duration": 0.5}}
  }})";

// Taps are queued: one made while a sequence plays is neither lost nor run alongside it. Left sits
// at (-1, 0.5) in a spawner at (0, -2.5), so it is touched at (-1, -2), and Right at (1, -2).
TEST_F(SpawnersTest, QuickTapsOnAClickAndSpawnPartSpawnOneAfterTheOther) {
    addTemplate("test/tap", CLICK_AND_SPAWN);
    open(R"({"Spawner": {"extends": "test/tap", "position": [0, -2.5]}})");
    EXPECT_TRUE(spawner().isClickable());

    player.tap(screen({-1, -2}));
    player.tap(screen({-1, -2}));
    EXPECT_TRUE(objects("toy").empty()) << "Nothing comes out before the animation has played.";
    // The bound is only an upper limit on the steps, so the exact moment of the spawn stays open.
    // The assertion ends the test if no toy has come by then.
    ASSERT_TRUE(stepUntil([&] { return objects("toy").size() == 1; }, 60));
    EXPECT_TRUE(isActive("Done"));
    // This is half of the pair's duration of 0.5, too short for a second animation to have played
    // through even if it had begun when the first toy came out.
    stepSeconds(0.25f);
    EXPECT_EQ(objects("toy").size(), 1u) << "The second waits for the whole of the first sequence.";
    ASSERT_TRUE(stepUntil([&] { return objects("toy").size() == 2; }, 60));

    player.tap(screen({1, -2}));
    ASSERT_TRUE(stepUntil([&] { return objects("trinket").size() == 1; }, 60));
    // Both pairs feed the one list of the spawner: two toys and one trinket make 3.
    EXPECT_EQ(spawner().spawnedObjects().size(), 3u);
}

// The choice belongs to the display and not to a button. It starts at the toy, Next moves it to
// the trinket, both spawn buttons then give a trinket, and Previous brings the toy back.
TEST_F(SpawnersTest, SelectAndSpawnSpawnsTheChoiceShownFromEitherButton) {
    addTemplate("test/select", R"({"extends": "test/thing",
      "InteractableObjectHolder": {"interactableObject": {"ObjectSpawner": {
        "spawnerBehaviour": {"SelectAndSpawn": {
          "leftButton": "Previous", "rightButton": "Next", "spawnButton": ["Go", "AlsoGo"], "display": "Display",
          "spawnObjects": [{"spawnObject": "test/toy", "objectSprite": "ball_games/football"},
                           {"spawnObject": "test/trinket", "objectSprite": "ball_games/boot"}]}},
        "spawnTransform": "Spout"}}},
      "BoxCollider": null, "TriggerForwarder": null,
      "children": {
        "Spout": {"position": [0, 0.1]},
        "Display": {"position": [0, 1.5], "children": {
          "Left": {"position": [-0.4, 0]}, "Right": {"position": [0.4, 0]}, "Centre": {},
          "Picture": {"SpriteRenderer": {}}},
          "ObjectsDisplay": {"leftPosition": "Left", "rightPosition": "Right", "centerPosition": "Centre",
                             "movingPart": "Picture"}},
        "Previous": {"position": [-1.5, 0.5], "BoxCollider": {"size": [0.6, 0.6]}, "TriggerForwarder": {}, "ClickablePart": {}},
        "Next": {"position": [-0.5, 0.5], "BoxCollider": {"size": [0.6, 0.6]}, "TriggerForwarder": {}, "ClickablePart": {}},
        "Go": {"position": [0.5, 0.5], "BoxCollider": {"size": [0.6, 0.6]}, "TriggerForwarder": {}, "ClickablePart": {}},
        "AlsoGo": {"position": [1.5, 0.5], "BoxCollider": {"size": [0.6, 0.6]}, "TriggerForwarder": {}, "ClickablePart": {}}
      }})");
    open(R"({"Spawner": {"extends": "test/select", "position": [0, -2.5]}})");
    // Unlike the ClickAndSpawn spawner above, this one does not report itself as clickable, though
    // its buttons take taps through their own ClickablePart.
    EXPECT_FALSE(spawner().isClickable());
    // The behaviour is held by the backing ObjectSpawner and not by the init object. Both casts
    // throw if the template has built something else.
    const auto& behaviour =
        dynamic_cast<const SelectAndSpawn&>(dynamic_cast<ObjectSpawner&>(spawner().backing()).spawnerBehaviour());
    EXPECT_EQ(behaviour.BlacklistedValidationFields(), std::vector<std::string>{"_soundTransform"});

    player.tap(screen({0.5, -2}));
    ASSERT_TRUE(stepUntil([&] { return objects("toy").size() == 1; }, 10)) << "Without actions it spawns at once.";

    player.tap(screen({-0.5, -2}));
    // Lets the change of choice finish before a spawn button is pressed, so taps made during the
    // change are not covered here.
    stepSeconds(0.5f);
    player.tap(screen({0.5, -2}));
    player.tap(screen({1.5, -2}));
    // One trinket from each spawn button. The unchanged number of toys then shows that neither
    // button kept to the earlier choice.
    ASSERT_TRUE(stepUntil([&] { return objects("trinket").size() == 2; }, 10));
    EXPECT_EQ(objects("toy").size(), 1u);

    player.tap(screen({-1.5, -2}));
    stepSeconds(0.5f);
    player.tap(screen({1.5, -2}));
    ASSERT_TRUE(stepUntil([&] { return objects("toy").size() == 2; }, 10)) << "Back to the first.";
}

// A null entry in spawnerPairs makes the setup fail. The failure is logged, the location still
// opens, and the spawner stays in it without a behaviour.
TEST_F(SpawnersTest, ASpawnerThatCannotBeSetUpIsLoggedAndAnswersNoTouch) {
    addTemplate("test/broken", R"({"extends": "test/thing",
      "InteractableObjectHolder": {"interactableObject": {"ObjectSpawner": {
        "spawnerBehaviour": {"ClickAndSpawn": {"spawnerPairs": [null]}}, "spawnTransform": "."}}}})");
    open(R"({"Spawner": {"extends": "test/broken", "position": [0, -2.5]}})");
    EXPECT_EQ(log.take("Object spawner is not set up -> "), 1);
    // A failed setup shows as a null behaviour, so code that asks a spawner for its behaviour has
    // to allow for null.
    EXPECT_EQ(spawner().spawnBehaviour(), nullptr);
    player.tap(screen({0, -2}));
    EXPECT_TRUE(objects("toy").empty());
}

// With a limit of 1, a single spawn counted by mistake would raise Full. The missing asset must
// therefore leave both the list and the limit untouched.
TEST_F(SpawnersTest, AMissingGarmentIsLoggedAndCountsForNothing) {
    addTemplate("test/wardrobe", R"({"extends": "test/thing",
      "InteractableObjectHolder": {"interactableObject": {"ObjectSpawner": {
        "spawnerBehaviour": {"ClickAndDrag": {"objectsToSpawn": [["test/no_such_hat", "SpineCharacterClothingItem"]]}},
        "spawnTransform": ".",
        "limitData": {"count": 1, "onLimitReachedActions": [{"EnablerDisablerAction": {"objects": {"enableObjects": ["Full"]}}}]}}}},
      "children": {"Full": {"active": false}}})");
    open(R"({"Spawner": {"extends": "test/wardrobe", "position": [0, -2.5]}})");
    player.tap(screen({0, -2}));
    // One more than the wait that was enough for the limit's actions in the first test, so a limit
    // reached by mistake would have shown by now.
    player.wait(3);
    EXPECT_GE(log.take("Clothing asset `BundleAssetRef(_address: test/no_such_hat)` not found!"), 1);
    // Takes whatever other errors the failed load has logged, without checking their text.
    log.takeErrors();
    EXPECT_TRUE(spawner().spawnedObjects().empty());
    EXPECT_FALSE(isActive("Full")) << "Nothing came out, so the limit is not reached.";
}

/// A sack that a tap makes drop one of its toys beside it, twice at most.
constexpr auto SACK = R"({"extends": "test/toy",
  "InteractableObjectHolder": {"interactableObject": {"properties": {"Draggable": null,
    "ObjectSpawnerDraggable": {"objectsToSpawn": ["test/trinket"], "spawnTransform": "Mouth",
                               "limitData": {"count": 2}}}}},
  "children": {"Mouth": {"position": [0, 0.8]}}})";

// The sack replaces the toy's Draggable with ObjectSpawnerDraggable, which has to tell a tap from
// a drag. A tap uses up one of the two places, while a drag moves the sack and uses up none.
TEST_F(SpawnersTest, ATapOnADraggableSpawnerDropsAThingBesideItAndADragCarriesIt) {
    addTemplate("test/sack", SACK);
    open(
        R"({"Sack": {"extends": "test/sack", "position": [-2, -2.5], "InteractableObjectHolder": {"addressType": "StaticObjectId"}}})");
    tap("Sack");
    settle();
    ASSERT_EQ(objects("trinket").size(), 1u);
    const Vector2 dropped = objects("trinket").front()->position2D();
    // The sack stands at x = -2, so adding 2 gives the distance from it: a trinket at -2.6 is 0.6
    // away.
    EXPECT_LT(std::abs(dropped.x + 2), 1.f) << "It lands beside the sack.";
    EXPECT_LT(dropped.y, -1.5f) << "on the ground.";
    EXPECT_FALSE(objects("trinket").front()->IsNestedObjectOf(object("Sack")));

    drag("Sack", {3, GROUND_Y});
    EXPECT_EQ(objects("trinket").size(), 1u) << "Carrying it spawns nothing.";
    EXPECT_NEAR(object("Sack").position2D().x, 3, 0.5f);

    // One place of two is left, so the first of these taps drops the second trinket and the other
    // drops nothing.
    tap("Sack");
    tap("Sack");
    settle();
    EXPECT_EQ(objects("trinket").size(), 2u) << "Its limit holds.";

    // Here the spawner is a property of the sack and not its interactable, so it is written by
    // SerializedInteractableConverter and not through record().
    const auto spawner = object("Sack").GetProperty<ObjectSpawnerDraggable>();
    const Json saved = SerializedInteractableConverter::WriteJson(spawner->CreateSaveData());
    EXPECT_EQ(saved.at("t").asInt(), 38);
    EXPECT_EQ(saved.at("sp").size(), 2u);
    EXPECT_TRUE(saved.at("d").isObject());
    relaunch();
    // Fetched again because the handle from before the relaunch belongs to the earlier sack. Two
    // of two places are restored, so the tap below drops nothing.
    EXPECT_EQ(object("Sack").GetProperty<ObjectSpawnerDraggable>()->spawnedObjects().size(), 2u);
    tap("Sack");
    settle();
    EXPECT_EQ(objects("trinket").size(), 2u);
}

// A record without the list and one with a null list must both load as a spawner that has spawned
// nothing.
TEST_F(SpawnersTest, ADraggableSpawnersRecordWithoutItsListReadsAsEmpty) {
    for (const char* text : {R"({"t": 38, "d": {}})", R"({"t": 38, "d": {}, "sp": null})"}) {
        // The cast gives null if the number 38 leads to another class, so the assertion below
        // checks the choice of type as well.
        const auto read = std::dynamic_pointer_cast<const ObjectSpawnerDraggableSaveData>(
            SerializedInteractableConverter::ReadJson(Json::parse(text)));
        ASSERT_TRUE(read) << text;
        EXPECT_TRUE(read->spawnedInits.empty()) << text;
    }
    // The plain spawner's reader is stricter: a record that lacks spwn is refused and not read as
    // empty.
    EXPECT_ANY_THROW(ObjectSpawnerSaveData::ReadFromJObject(Json::parse(R"({"t": 4, "loc": {"t": 0, "id": "x"}})")));
}

} // namespace
} // namespace dv::game
