/*
 * Sends things into the black hole of a hologram board that shows space, and follows them as they
 * spiral in, shrink, wait in store and are spewed out. Tests begin with openSpace, which the other
 * accessors rely on, and mostly put things in through the spawner's own call. Swallowing takes
 * many frames, so they poll until the blocking key or the store's list shows the stage they want.
 * The board stays the holder of a thing throughout, which is how stored things survive a reload.
 * The spawner's own objects follow separate rules: they are limited in number and destroyed when
 * swallowed.
 */
#include "core/json/json.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/black_hole/black_hole.h"
#include "game/dragging/draggable_interface.h"
#include "game/holograms/hologram_board.h"
#include "game/location/game_controller.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/snapping.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace dv::test;
using Objects = std::vector<Handle<InteractableObjectBaseInit>>;

class BlackHoleTest : public LocationTest {
protected:
    /// The board on, showing space.
    void openSpace(std::string_view lower = "") {
        // The extra text goes inside the same JSON object, right after the board, so when it is
        // not empty it must begin with a comma.
        open(R"({"Board": {"extends": "holograms/board", "position": [0, -2.0]})" + std::string(lower) + "}");
        settle();
        player.tap(screen(Vector2(part("SpaceSwitch").transform().position())));
        // The switch takes some frames to act, and the tests need space enabled before they put
        // anything in.
        ASSERT_TRUE(stepUntil([&] { return space().isEnabled(); }, 60));
    }
    HologramBoardInit& board() const { return dynamic_cast<HologramBoardInit&>(object("Board")); }
    HologramInit& space() const { return board().hologram(0); }
    BlackHoleInit& hole() const { return *space().blackHole(); }
    BlackHoleObjectSpawnerInit& spawner() const { return *hole().objectSpawners()[0]; }
    engine::SceneObject& part(std::string_view path) const { return *object("Board").sceneObject().find(path); }
    // Returns a copy of the list, so a caller can keep it as a snapshot while the store changes.
    Objects stored() const { return hole().destroyedObjectsList().value(); }
    /// Into space through the black hole's own way in, as its spawner does.
    InteractableObjectBaseInit& into(const std::string& address, Vector2 at) {
        InteractableObjectBaseInit& thing = spawn(address, at);
        // A spawned thing may already be held by a surface, so it is freed from everything before
        // the spawner places it.
        SnappingExts::UnsnapThisFromEverything(thing, true);
        spawner().SnapOrDropObject(thing);
        return thing;
    }
    // Compares by identity: another object of the same kind does not count.
    bool isIn(const InteractableObjectBaseInit& thing, const Objects& list) const {
        return std::ranges::any_of(list, [&](const auto& each) { return each == &thing; });
    }
};

TEST_F(BlackHoleTest, WhatSpiralsInIsKeptOutOfSightStillHeldAndATapOnTheHoleSpewsItWithFreshOnes) {
    openSpace();
    InteractableObjectBaseInit& planet = into("holograms/planet", {3, -2.5});
    // The holder is the board itself, not the hologram or the hole.
    ASSERT_EQ(holderObjectOf(planet), Handle<InteractableObjectBaseInit>(board()));
    const Vector3 scale = planet.transform().localScale();
    // The limit of 600 frames is generous, as the wait ends as soon as the planet is stored.
    ASSERT_TRUE(stepUntil([&] { return isIn(planet, stored()); }, 10 * 60));
    EXPECT_EQ(planet.transform().parent(), &part("Projection/Space/Store").transform());
    // The planet shrinks on its way in, but gets its full scale back in store, where being
    // inactive is what hides it. The interaction block is lifted by then as well.
    EXPECT_EQ(planet.transform().localScale(), scale);
    EXPECT_FALSE(planet.sceneObject().isActiveInHierarchy());
    EXPECT_FALSE(planet.AreInteractionsBlockedBy(BlackHole::BLOCKING_KEY));
    EXPECT_TRUE(space().currentlySnapped().value().find(planet)) << "It stays held, and so saved.";

    reopen();
    // Exactly one planet must come back, and it is looked up anew because the earlier reference
    // belongs to the scene before the reload.
    ASSERT_EQ(objects("planet").size(), 1U);
    InteractableObjectBaseInit& again = object("planet");
    // Sixty frames instead of 600: a saved thing goes back to the store without the long spiral.
    ASSERT_TRUE(stepUntil([&] { return isIn(again, stored()); }, 60)) << "Back in store at once.";

    // One in store: it comes out with three new ones, and all fall, unheld and full size.
    player.tap(screen(Vector2(part("Projection/Space/Hole").transform().position())));
    step(2);
    EXPECT_TRUE(stored().empty());
    EXPECT_FALSE(holderObjectOf(again));
    EXPECT_EQ(spawner().spawnedObjects().value().size(), 3U);
    settle();
    EXPECT_TRUE(again.sceneObject().isActiveInHierarchy());
    EXPECT_NEAR(again.transform().localScale().x, 1, 1e-4);
    // The height of -1.5 lies between the hole and the ground, so being below it means that the
    // thing has dropped out of space.
    EXPECT_LT(again.position2D().y, -1.5) << "It fell to the ground.";
    for (const auto& fresh : spawner().spawnedObjects().value()) {
        EXPECT_FALSE(holderObjectOf(*fresh));
        EXPECT_LT(fresh->position2D().y, -1.5);
    }
}

TEST_F(BlackHoleTest, TheTenthInStoreSpewsOutTheFiveOldestAndItsOwnSpawnsAreDestroyed) {
    openSpace();
    Objects things;
    for (int i = 0; i < 10; ++i) {
        things.emplace_back(into("holograms/star", {-5.f + static_cast<float>(i), -2.5f}));
        // One at a time, so that the store's order is theirs.
        ASSERT_TRUE(stepUntil([&] { return i == 9 ? stored().size() == 5 : isIn(*things.back(), stored()); }, 10 * 60))
            << i;
    }
    const Objects kept = stored();
    ASSERT_EQ(kept.size(), 5U);
    // The survivors are things 5 to 9 in the order they went in, so the store is emptied from its
    // oldest end.
    EXPECT_TRUE(std::ranges::equal(kept, std::span(things).subspan(5)));
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(holderObjectOf(*things[i])) << i;
    }

    const Handle<InteractableObjectBaseInit> made = spawner().SpawnRandomObject();
    ASSERT_TRUE(made);
    spawner().SnapOrDropObject(*made);
    // A destroyed object may show as an empty handle or as one marked destroyed, and either ends
    // the wait.
    ASSERT_TRUE(stepUntil([&] { return !made || made->wasDestroyed(); }, 10 * 60));
    // The spawner's own object is destroyed instead of stored, so the five already there are
    // untouched.
    EXPECT_EQ(stored().size(), 5U);
    EXPECT_TRUE(spawner().spawnedObjects().value().empty());
}

// A rubber duck that the player turned round spirals into space, is kept and is spewed out again: it shrinks, waits and
// comes out turned round, the way that it went in.
TEST_F(BlackHoleTest, ADuckTurnedRoundShrinksInAndComesBackOutTurnedRound) {
    openSpace();
    InteractableObjectBaseInit& duck = spawn("bathroom/rubber_duck", {3, -2.5});
    settle();
    // Flipping makes the x scale negative, and the checks below follow that sign through each
    // stage.
    duck.GetProperty<IDraggable>()->ForceFlip(true);
    const Vector3 scale = duck.transform().localScale();
    ASSERT_LT(scale.x, 0);
    // The same steps as into, done by hand because the duck has to be turned round between
    // spawning and entering.
    SnappingExts::UnsnapThisFromEverything(duck, true);
    spawner().SnapOrDropObject(duck);
    ASSERT_EQ(holderObjectOf(duck), Handle<InteractableObjectBaseInit>(board()));
    ASSERT_TRUE(stepUntil([&] { return duck.AreInteractionsBlockedBy(BlackHole::BLOCKING_KEY); }, 10 * 60));
    // The size is taken without its sign, since a flipped duck's x scale nears zero from below and
    // would pass a plain comparison at once.
    ASSERT_TRUE(stepUntil([&] { return std::abs(duck.transform().localScale().x) < 0.05f; }, 10 * 60));
    EXPECT_LT(duck.transform().localScale().x, 0) << "It shrinks facing as it went in";
    ASSERT_TRUE(stepUntil([&] { return isIn(duck, stored()); }, 10 * 60));
    EXPECT_EQ(duck.transform().localScale(), scale);

    player.tap(screen(Vector2(part("Projection/Space/Hole").transform().position())));
    // One frame after the tap the duck is still on its way out, so the sign is checked before it
    // has settled.
    step();
    EXPECT_LT(duck.transform().localScale().x, 0) << "It comes out facing as it went in";
    settle();
    EXPECT_FALSE(holderObjectOf(duck));
    EXPECT_TRUE(duck.GetProperty<IDraggable>()->isFlipped());
    EXPECT_NEAR(duck.transform().localScale().x, -1, 1e-4);
}

TEST_F(BlackHoleTest, ThingsTakenOutInTheMiddleOfBeingSwallowedComeBackWhole) {
    openSpace();
    InteractableObjectBaseInit& star = into("holograms/star", {3, -2.5});
    const Vector3 scale = star.transform().localScale();
    // The block marks the start of the swallowing, which is the stage to interrupt.
    ASSERT_TRUE(stepUntil([&] { return star.AreInteractionsBlockedBy(BlackHole::BLOCKING_KEY); }, 10 * 60));
    // Five frames are enough for the star to be visibly smaller, but not for it to reach the
    // store.
    step(5);
    EXPECT_LT(star.transform().localScale().x, scale.x);
    star.GetProperty<ICustomSnapper>()->TryUnsnap(true);
    step(2);
    EXPECT_FALSE(star.AreInteractionsBlockedBy(BlackHole::BLOCKING_KEY));
    EXPECT_TRUE(star.GetProperty<IDraggable>()->IsInteractable());
    // Compared exactly: the old scale must be put back, not left at a shrunken value.
    EXPECT_EQ(star.transform().localScale(), scale);
    // The extra second shows that the interrupted swallowing does not carry on and store the star
    // after all.
    stepSeconds(1);
    EXPECT_FALSE(isIn(star, stored()));
}

TEST_F(BlackHoleTest, ASpawnerKeepsWhatItMadeAcrossAReloadPassingOverWhatIsGoneAndKeepsToItsLimit) {
    openSpace();
    // The board is on, so its own spawner drops a first one into space after a while.
    const Handle<InteractableObjectBaseInit> first = spawner().SpawnRandomObject();
    ASSERT_TRUE(first);
    const IObjectId firstId = first->objectId();
    // The missing id stands before the real one, so the restore must go on past a failed lookup to
    // find the star.
    const BlackHoleSpawnerSaveData withMissing({IObjectId(SpawnableObjectId{"holograms/star%gone"}), firstId},
                                               spawner().uniqueId());
    spawner().SetStateFromSave(withMissing, resolver());
    EXPECT_EQ(log.take("Could not find object with id"), 1);
    ASSERT_EQ(spawner().spawnedObjects().value().size(), 1U);

    const Json saved = withMissing.WriteToJObject();
    EXPECT_EQ(saved.at("uid").asString(), "6f1d5f7e-space-hologram-stars");
    // Reading the data back keeps both ids. The missing one is dropped when the state is applied,
    // not when the JSON is read.
    EXPECT_EQ(BlackHoleSpawnerSaveData::ReadFromJObject(saved).objectIds.size(), 2U);

    // With five alive, a sixth takes the place of the oldest.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(spawner().SpawnRandomObject());
    }
    ASSERT_EQ(spawner().spawnedObjects().value().size(), 5U);
    ASSERT_TRUE(spawner().SpawnRandomObject());
    // Leaves time for the oldest to be destroyed. The count stays at five because one goes for the
    // one that came.
    stepSeconds(0.5f);
    EXPECT_TRUE(!first || first->wasDestroyed());
    EXPECT_EQ(spawner().spawnedObjects().value().size(), 5U);
}

// While the location is being left it takes nothing new, and the spawner's countdown waits, rather than reporting a
// spawn that was refused; the next visit's countdown makes stars again.
TEST_F(BlackHoleTest, ASpawnersCountdownWaitsWhileTheLocationIsLeft) {
    openSpace();
    controller().leave();
    // Ten seconds is also the longest that the wait after reopening allows for a star, so a
    // countdown that kept running would have had time to act.
    stepSeconds(10);
    EXPECT_TRUE(spawner().spawnedObjects().value().empty());
    // An empty list alone would not tell waiting from a refused attempt, so the log must hold no
    // errors either.
    EXPECT_TRUE(log.takeErrors().empty());
    reopen();
    EXPECT_TRUE(stepUntil([&] { return !spawner().spawnedObjects().value().empty(); }, 60 * 10));
}

} // namespace
} // namespace dv::game
