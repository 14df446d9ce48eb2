// The garden's beds, seed stand, watering can and hoop, played by touch and found as they were left.

#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/data_folder.h"
#include "game/basketball/basketball_game.h"
#include "game/camera/camera_controller.h"
#include "game/characters/character.h"
#include "game/dragging/draggable_interface.h"
#include "game/garden/garden_plant.h"
#include "game/garden/garden_zone.h"
#include "game/garden/gardening_step.h"
#include "game/garden/seed_bag.h"
#include "game/neighbours/character.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/premium/premium_item_spawner.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/snapper_holder.h"
#include "game/sorting/sorting_manager.h"
#include "game/surfaces/surface_interface.h"
#include "support/game/old_saves.h"
#include "support/game/play_test.h"

#include <filesystem>
#include <set>
#include <string_view>
#include <utility>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

class GardenPlayTest : public test::PlayTest {
protected:
    static std::vector<Handle<Init>> all(std::string_view name) {
        std::vector<Handle<Init>> found;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (object->sceneObject().name() == name && !object->wasDestroyed()) {
                found.push_back(object);
            }
        }
        return found;
    }
    static Init& thing(std::string_view name) {
        const auto found = all(name);
        if (found.empty()) {
            throw std::runtime_error(format("The garden has no {}.", name));
        }
        return *found.front();
    }
    static GardenZoneInit& bed() { return dynamic_cast<GardenZoneInit&>(thing("BedLeft")); }
    static std::string step() { return bed().currentStep().backing().name(); }
    static GardenPlantInit* plant() {
        const auto snapped = bed().holder().TryGetSnappedInits();
        return snapped.empty() ? nullptr : dynamic_cast<GardenPlantInit*>(snapped[0].get());
    }
    static PremiumItemSpawnerInit& stand() { return dynamic_cast<PremiumItemSpawnerInit&>(thing("SeedStand")); }
    /// The names of what the seed stand holds out, oldest first.
    static std::vector<std::string> heldOut() {
        std::vector<std::string> names;
        for (const auto& held : stand().holder().TryGetSnappedInits()) {
            names.push_back(held->sceneObject().name());
        }
        return names;
    }
    /// Picks a thing up, carries it to a place in the world in small steps, holds it there, and puts it down there or
    /// somewhere else.
    void carry(Init& object, Vector2 to, int holdFrames, Option<Vector2> putDownAt = None) {
        Vector2 finger = pickUpAndCarry(object, to);
        player.wait(holdFrames);
        if (putDownAt) {
            for (int frame = 0; frame < 30; ++frame) {
                finger += (*putDownAt - middleOf(object)) * 0.2f;
                player.move(0, screen(finger));
            }
            player.wait(10);
        }
        player.up(0);
        player.wait(60);
    }
    /// Holds a tool over the bed for a while, and sets it down in front of it, at `putDownX` from its middle.
    void work(Init& tool, int frames, float putDownX) {
        const Vector2 over = bed().position2D() + Vector2(0.3f, 0.9f);
        carry(tool, over, frames, Some(bed().position2D() + Vector2(putDownX, -0.9f)));
    }
    /// From the map into the garden, and a second to settle.
    void arrive() {
        showMap();
        visit("GardenLawn");
        player.wait(60);
    }
    void picture(std::string_view name) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / format("Garden_{}.png", name));
        }
    }
};

TEST_F(GardenPlayTest, ASeedGrowsIntoATomatoPlantThatIsPickedAndABallGoesThroughTheHoopAndAllStaysAfterARestart) {
    showMap();
    visit("GardenLawn");
    player.wait(60);
    picture("arrived");
    ASSERT_EQ(step(), "mound");
    ASSERT_EQ(stand().spawnedObjectsCount(), 1) << "The stand holds out the tomato seeds";

    // The seeds go from the stand into the bed, and the stand holds out the next packet.
    Init& seeds = thing("seed_bag_tomato");
    work(seeds, 90, 2.2f);
    EXPECT_EQ(step(), "seeded");
    EXPECT_EQ(bed().plantAddress(), "garden/tomato_plant");
    EXPECT_EQ(dynamic_cast<GardenSeedBagInit&>(seeds).usesOfSeeds(), 1);
    EXPECT_EQ(stand().spawnedObjectsCount(), 2);
    picture("seeded");

    // Watered twice, it grows into a plant with three tomatoes.
    Init& can = thing("watering_can");
    work(can, 90, 0.9f);
    EXPECT_EQ(step(), "watered");
    picture("watered");
    work(can, 90, 0.9f);
    EXPECT_EQ(step(), "grown");
    ASSERT_NE(plant(), nullptr);
    player.wait(60);
    picture("grown");
    EXPECT_EQ(plant()->snappedIndexes(), (std::vector{0, 1, 2}));

    // The middle tomato is picked.
    const auto hanging = plant()->fruits().TryGetSnappedInits();
    ASSERT_EQ(hanging.size(), 3u);
    carry(*hanging[1], bed().position2D() + Vector2(2.2f, 1.2f), 10, Some(bed().position2D() + Vector2(2.4f, -0.8f)));
    EXPECT_EQ(plant()->snappedIndexes(), (std::vector{0, 2}));
    picture("picked");

    // A ball let go at the ring flies through it and lands below.
    Init& ball = thing("ball");
    Init& hoop = thing("Hoop");
    carry(ball, hoop.position2D() + Vector2(0.2f, 2.6f), 5);
    player.wait(90);
    picture("shot");
    EXPECT_FALSE(ball.GetProperty<ICustomSnapper>()->IsSnapped());
    EXPECT_NEAR(ball.position2D().x, hoop.position2D().x, 0.6f) << "It has come down under the ring";
    const Vector2 ballLanded = ball.position2D();
    const Vector2 grownAt = plant()->position2D();
    leave();

    restart();
    showMap();
    visit("GardenLawn");
    EXPECT_EQ(step(), "grown");
    ASSERT_NE(plant(), nullptr);
    EXPECT_EQ(plant()->snappedIndexes(), (std::vector{0, 2}));
    EXPECT_EQ(plant()->fruits().TryGetSnappedInits().size(), 2u);
    EXPECT_EQ(stand().spawnedObjectsCount(), 2);
    EXPECT_EQ(dynamic_cast<GardenSeedBagInit&>(thing("seed_bag_tomato")).usesOfSeeds(), 1);
    EXPECT_LT(glm::distance(thing("ball").position2D(), ballLanded), 0.01f);
    picture("after_restart");

    // The plant stands in its bed as it grew, is switched on with its tomatoes, and another one can be picked.
    EXPECT_LT(glm::distance(plant()->position2D(), grownAt), 0.01f);
    EXPECT_TRUE(plant()->sceneObject().isActiveInHierarchy());
    const auto left = plant()->fruits().TryGetSnappedInits();
    ASSERT_EQ(left.size(), 2u);
    for (const auto& fruit : left) {
        EXPECT_TRUE(fruit->sceneObject().isActiveInHierarchy());
        EXPECT_LT(glm::distance(fruit->position2D(), grownAt), 2.f) << "It hangs on the plant";
    }
    carry(*left[0], bed().position2D() + Vector2(2.2f, 1.2f), 10, Some(bed().position2D() + Vector2(2.4f, -0.8f)));
    EXPECT_EQ(plant()->snappedIndexes(), (std::vector{2}));
}

TEST_F(GardenPlayTest, ATomatoPutOnOneThatStillHangsOnThePlantStacksThereAndTheHangingOneStaysOnThePlant) {
    arrive();
    work(thing("seed_bag_tomato"), 90, 2.2f);
    Init& can = thing("watering_can");
    work(can, 90, 0.9f);
    work(can, 90, 0.9f);
    ASSERT_NE(plant(), nullptr);
    player.wait(60);
    const auto hanging = plant()->fruits().TryGetSnappedInits();
    ASSERT_EQ(hanging.size(), 3u);

    // The lowest tomato is picked and let go on the one that hangs to its right, which turns into a slice under it
    // and goes on hanging where it grew.
    Init& picked = *hanging[0];
    Init& below = *hanging[1];
    const Vector2 belowAt = below.position2D();
    carry(picked, middleOf(below) + Vector2(0, 0.2f), 10);
    const auto snapper = picked.GetProperty<ICustomSnapper>();
    ASSERT_TRUE(snapper->IsSnapped()) << "It stacks on the hanging tomato";
    EXPECT_EQ(snapper->IsSnapped()->holderObject().get(), &below);
    EXPECT_EQ(plant()->fruits().TryGetSnappedInits().size(), 2u);
    EXPECT_EQ(plant()->snappedIndexes(), (std::vector{1, 2}));
    ASSERT_TRUE(below.GetProperty<ICustomSnapper>()->IsSnapped());
    EXPECT_EQ(below.GetProperty<ICustomSnapper>()->IsSnapped()->holderObject().get(), plant());
    player.wait(60);
    EXPECT_LT(glm::distance(below.position2D(), belowAt), 0.05f) << "It stays on its point";
    const std::string belowId = below.objectId().ToString();
    const std::string pickedId = picked.objectId().ToString();
    leave();

    restart();
    arrive();
    ASSERT_NE(plant(), nullptr);
    EXPECT_EQ(plant()->snappedIndexes(), (std::vector{1, 2}));
    const auto again = plant()->fruits().TryGetSnappedInits();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0]->objectId().ToString(), belowId);
    EXPECT_LT(glm::distance(again[0]->position2D(), belowAt), 0.05f);
    const auto onTop = again[0]->GetProperty<ICustomSnapperHolder>()->TryGetSnappedInits();
    ASSERT_EQ(onTop.size(), 1u);
    EXPECT_EQ(onTop[0]->objectId().ToString(), pickedId);
}

TEST_F(GardenPlayTest, ABallSetOnTheSeedStandPushesThePacketOffAndHoldsTheStandAloneUntilItIsTakenAway) {
    const auto packets = [] { return all("seed_bag_tomato").size() + all("seed_bag_apple").size(); };
    arrive();
    ASSERT_EQ(heldOut(), std::vector<std::string>{"seed_bag_tomato"});

    // The tomato seeds make room for the ball, and no new packet squeezes in beside it.
    Init& ball = thing("ball");
    carry(ball, stand().position2D() + Vector2(0.6f, 1.6f), 10, Some(stand().position2D() + Vector2(0, 1.2f)));
    EXPECT_EQ(heldOut(), std::vector<std::string>{"ball"});
    EXPECT_EQ(stand().spawnedObjectsCount(), 1);
    EXPECT_EQ(packets(), 1u);
    leave();
    visit("GardenLawn");
    player.wait(60);
    EXPECT_EQ(heldOut(), std::vector<std::string>{"ball"}) << "after a visit";
    EXPECT_FALSE(thing("seed_bag_tomato").GetProperty<ICustomSnapper>()->IsSnapped());

    // Once the ball is taken away, the next packet is held out.
    carry(thing("ball"), stand().position2D() + Vector2(2.5f, 0.5f), 10,
          Some(stand().position2D() + Vector2(2.5f, -0.6f)));
    EXPECT_EQ(heldOut(), std::vector<std::string>{"seed_bag_apple"});
    EXPECT_EQ(stand().spawnedObjectsCount(), 2);
}

TEST_F(GardenPlayTest, ABallLetGoInFrontOfTheSeedStandsLegsLandsOnTheLawnThereAndLeavesThePacketOnTheCounter) {
    arrive();
    ASSERT_EQ(heldOut(), std::vector<std::string>{"seed_bag_tomato"});

    // Held low by the legs, under the counter, the ball still covers their feet.
    Init& ball = thing("ball");
    const Vector2 foot = stand().position2D();
    for (const float side : {-0.35f, 0.35f}) {
        carry(ball, foot + Vector2(side, 0.22f), 10);
        EXPECT_FALSE(ball.GetProperty<ICustomSnapper>()->IsSnapped()) << side;
        EXPECT_EQ(heldOut(), std::vector<std::string>{"seed_bag_tomato"}) << side;
        EXPECT_NEAR(ball.position2D().x, foot.x + side, 0.1f);
        EXPECT_NEAR(ball.position2D().y, foot.y, 0.15f);
    }
}

// The food on the picnic blanket, only tapped, comes down just where it lay on the lawn, as whatever else is tapped
// does: the grapes, whose foot lies within the reach of the carrot's top in the row before them, were stacked on the
// carrot at a tap, and hid it, with two snaps.
TEST_F(GardenPlayTest, TheFoodOnThePicnicBlanketTappedComesDownWhereItLay) {
    arrive();
    for (const char* name : {"grapes", "orange", "strawberry"}) {
        SCOPED_TRACE(name);
        Init& food = thing(name);
        lookAt(food.position2D().x);
        stepSeconds(1);
        const Vector2 lay = food.position2D();
        ASSERT_FALSE(holderObjectOf(food));
        player.tap(screen(middleOf(food)));
        stepSeconds(1);
        EXPECT_FALSE(holderObjectOf(food));
        EXPECT_LT(distance(food.position2D(), lay), 0.05f);
    }
}

// A raised bed hides the lawn behind it: the watering can, let go where it waters the bed, comes down in front of it,
// in sight, and not on the lawn just behind it.
TEST_F(GardenPlayTest, TheWateringCanLetGoOverABedLandsInFrontOfItAndNotBehindIt) {
    arrive();
    Init& can = thing("watering_can");
    for (const char* name : {"BedLeft", "BedRight"}) {
        SCOPED_TRACE(name);
        const Vector2 foot = thing(name).position2D();
        for (const float side : {-0.6f, 0.3f}) {
            carry(can, foot + Vector2(side, 0.9f), 30);
            player.wait(60);
            picture(format("can_let_go_over_{}", name));
            EXPECT_LT(can.position2D().y, foot.y) << side << ": it stands behind the bed";
            EXPECT_NEAR(can.position2D().x, foot.x + side, 0.5f) << side;
        }
    }
}

// Let go just past a raised bed's end, a little behind its front, the ball comes down clear of the bed, before it or
// beside it, and does not tuck half behind the bed's end, where its soil would hide it.
TEST_F(GardenPlayTest, ABallLetGoJustPastABedsEndLandsClearOfTheBedAndNotHalfBehindIt) {
    arrive();
    Init& ball = thing("ball");
    for (const auto& [name, side] : {std::pair{"BedLeft", -1.f}, std::pair{"BedRight", 1.f}}) {
        SCOPED_TRACE(name);
        const Init& bed = thing(name);
        const Bounds soil = bed.currentSortingData().ToBounds(bed.transform());
        const float end = side < 0 ? soil.min().x : soil.max().x;
        carry(ball, Vector2(end + side * 0.15f, bed.position2D().y + 0.35f), 10);
        picture(format("ball_past_the_end_of_{}", name));
        const Bounds own = ball.currentSortingData().ToBounds(ball.transform());
        const bool inFront = ball.position2D().y < bed.position2D().y;
        const bool beside = side < 0 ? own.max().x <= soil.min().x + 0.01f : own.min().x >= soil.max().x - 0.01f;
        EXPECT_TRUE(inFront || beside) << "at (" << ball.position2D().x << ", " << ball.position2D().y
                                       << "), the bed from " << soil.min().x << " to " << soil.max().x
                                       << " with its foot at " << bed.position2D().y;
        EXPECT_EQ(ball.IsSnappedToSurface()->GetInit().holder().sceneObjectId().v, "LawnGround");
    }
}

TEST_F(GardenPlayTest, ThePacketHeldOutByTheSeedStandIsStillOnItsShelfAfterARestart) {
    arrive();
    ASSERT_EQ(heldOut(), std::vector<std::string>{"seed_bag_tomato"});

    // The tomato seeds are taken off and left on the lawn, and the apple seeds take their place.
    Init& tomatoes = thing("seed_bag_tomato");
    carry(tomatoes, stand().position2D() + Vector2(2.5f, 0.5f), 10, Some(stand().position2D() + Vector2(2.5f, -0.6f)));
    ASSERT_EQ(heldOut(), std::vector<std::string>{"seed_bag_apple"});
    // The apple seeds are lifted, which brings out the pear seeds, and put back, which pushes those off.
    Init& apples = thing("seed_bag_apple");
    const Vector2 shelf = apples.position2D();
    carry(apples, shelf + Vector2(1.5f, 0.8f), 10, Some(shelf + Vector2(0, 0.1f)));
    ASSERT_EQ(heldOut(), std::vector<std::string>{"seed_bag_apple"});
    const Vector2 applesAt = thing("seed_bag_apple").position2D();
    const Vector2 tomatoesAt = tomatoes.position2D();
    const Vector2 pearsAt = thing("seed_bag_pear").position2D();
    leave();

    // Once back again in the same launch, and once after a restart.
    for (int launch = 0; launch < 2; ++launch) {
        if (launch == 1) {
            restart();
            showMap();
        }
        visit("GardenLawn");
        player.wait(60);
        EXPECT_EQ(heldOut(), std::vector<std::string>{"seed_bag_apple"}) << "after launch " << launch;
        EXPECT_LT(glm::distance(thing("seed_bag_apple").position2D(), applesAt), 0.01f);
        EXPECT_EQ(stand().spawnedObjectsCount(), 3);
        EXPECT_LT(glm::distance(thing("seed_bag_tomato").position2D(), tomatoesAt), 0.01f);
        EXPECT_LT(glm::distance(thing("seed_bag_pear").position2D(), pearsAt), 0.01f);
        leave();
    }
}

TEST_F(GardenPlayTest, TheSkyAndTheHillsDriftSlowerThanTheLawnAsTheViewPansAndStayOneBackdropAfterARestart) {
    const auto backdrops = [] {
        std::vector<Handle<Init>> found;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            const auto id = object->objectId().AsSpawnableObjectId();
            if (id && id->templateAddress.v == "garden/backdrop" && !object->wasDestroyed()) {
                found.push_back(object);
            }
        }
        return found;
    };
    const auto layerX = [](const Init& backdrop, std::string_view layer) {
        return Handle(backdrop.sceneObject().find(layer))->transform().position().x;
    };
    const auto cameraX = [] { return commonArgs().cameraController().transform().position().x; };
    for (int visit = 0; visit < 2; ++visit) {
        showMap();
        this->visit("GardenLawn");
        player.wait(60);
        const auto found = backdrops();
        ASSERT_EQ(found.size(), 1U);
        const Init& backdrop = *found.front();
        // It lies behind everything, and spans the lawn less a view to each side.
        EXPECT_EQ(commonArgs().sortingManager->parallax(), found.front());
        EXPECT_GT(backdrop.currentSortingData().collisionSize().x, 10);
        const float hedgeZ = Handle(thing("Backdrop").sceneObject().find("Rooms/Hedge"))->transform().position().z;
        EXPECT_GT(Handle(backdrop.sceneObject().find("Hills"))->transform().position().z, hedgeZ);
        const float sky = layerX(backdrop, "Sky");
        const float hills = layerX(backdrop, "Hills");
        const float from = cameraX();
        player.drag(Vector2(900, 712), Vector2(300, 712));
        player.wait(60);
        const float panned = cameraX() - from;
        ASSERT_GT(panned, 2);
        EXPECT_NEAR(layerX(backdrop, "Sky") - sky, 0.85f * panned, 0.05f);
        EXPECT_NEAR(layerX(backdrop, "Hills") - hills, 0.6f * panned, 0.05f);
        picture(visit == 0 ? "backdrop" : "backdrop_after_restart");
        leave();
        restart();
    }
}

TEST_F(GardenPlayTest, TheWagonPulledAlongItsRoadIsDrawnBehindWhatStandsInFrontOfItAndInFrontOfWhatStandsBehindIt) {
    showMap();
    visit("GardenLawn");
    player.wait(150);
    Init& wagon = thing("wagon");
    // To the far end of its road, past the seed stand and into the left bed.
    carry(wagon, wagon.position2D() + Vector2(6, 0), 10);
    const auto* body = wagon.getTransform().sceneObject().component<engine::Renderer>();
    ASSERT_NE(body, nullptr);
    const auto order = [](const engine::Renderer& renderer) {
        return engine::DrawOrder{renderer.sortingLayer(), renderer.sortingOrder(), renderer.bounds().center.z,
                                 renderer.serial()};
    };
    int met = 0;
    for (const char* name : {"SeedStand", "BedLeft"}) {
        Init& other = thing(name);
        const bool wagonIsNearer = wagon.position2D().y < other.position2D().y;
        for (const engine::Renderer* renderer :
             other.getTransform().sceneObject().componentsInChildren<engine::Renderer>()) {
            if (!renderer->isActiveAndEnabled() || !renderer->bounds().rect().overlaps(body->bounds().rect())) {
                continue;
            }
            ++met;
            EXPECT_EQ(order(*body).isBehind(order(*renderer)), !wagonIsNearer)
                << name << "/" << renderer->sceneObject().name() << " at " << other.position2D().y << ", the wagon at "
                << wagon.position2D().y;
        }
    }
    EXPECT_GT(met, 0) << "The wagon has come to the seed stand and the bed";
}

/// The garden opened on a screen of another shape.
class GardenScreensTest : public GardenPlayTest, public testing::WithParamInterface<Vector2Int> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        GardenPlayTest::configure(options);
        options.screenSize = GetParam();
    }
};

// The garden opens at its left end, where a child first touches the girl by the gate, and the emotions menu's button
// then stands beside the drawer's in the corner for as long as she is chosen: the basketball lies on the lawn clear of
// both buttons, and is still within a finger's reach.
TEST_P(GardenScreensTest, TheBasketballIsWithinReachBesideTheCornerButtonsOnceTheGirlIsChosen) {
    showMap();
    visit("GardenLawn");
    player.wait(60);
    ASSERT_TRUE(player.reach("ball"));
    player.tap(screen(partOf("rosa", "Figure/Head/Grip")));
    player.wait(60);
    foldEmotionsMenu();
    ASSERT_TRUE(player.reach("EmotionsMain")) << "The girl is chosen.";
    EXPECT_TRUE(player.reach("ball"));
}

INSTANTIATE_TEST_SUITE_P(Screens, GardenScreensTest,
                         ::testing::Values(Vector2Int(1280, 720), Vector2Int(1024, 768), Vector2Int(1680, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

/// A save of an earlier version, in which the girl of the garden stood on the wagon with the football of its pitch in
/// her hand, and the wagon's file kept it there with her: it opens first in the location of the parameter.
class GardenFootballOnTheWagonTest : public GardenPlayTest, public testing::WithParamInterface<const char*> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        GardenPlayTest::configure(options);
        if (!std::exchange(_copied, true)) {
            test::copySaves(std::filesystem::path(DV_SOURCE_DIR) /
                                "tests/play/fixtures/garden_child_on_the_wagon_holding_the_football",
                            options.dataFolder);
        }
    }

    /// She is still on the wagon, with nothing in her hands.
    static void expectRidingEmptyHanded() {
        Init& girl = test::PlayTest::thing("rosa");
        const Handle<ISurface> under = girl.IsSnappedToSurface();
        ASSERT_TRUE(under);
        EXPECT_EQ(under->GetInit().name(), "Bed") << "She stands on the wagon.";
        EXPECT_TRUE(girl.GetProperty<SpineCharacter>()->itemsInHands().empty());
    }
    /// The football lies on its pitch, and nobody holds it.
    static void expectTheFootballOnItsPitch() {
        Init& ball = test::PlayTest::thing("FieldBall");
        const Handle<ISurface> under = ball.IsSnappedToSurface();
        ASSERT_TRUE(under);
        EXPECT_EQ(under->GetInit().name(), "Pitch");
        EXPECT_TRUE(test::PlayTest::thing("rosa").GetProperty<SpineCharacter>()->itemsInHands().empty());
    }

private:
    bool _copied = false;
};

INSTANTIATE_TEST_SUITE_P(FirstOpened, GardenFootballOnTheWagonTest, ::testing::Values("HomeGroundFloor", "GardenLawn"));

// Wherever the save is first opened, no location looks for the football in her hand, where the wagon would take it to
// every location again: she rides on with nothing in her hands, the wagon's file no longer has the football, and it
// lies on its pitch in the garden, also after a restart.
TEST_P(GardenFootballOnTheWagonTest, SheRidesOnWithNothingInHerHandsAndTheFootballStaysOnItsPitch) {
    showMap();
    for (const char* floor :
         {GetParam(), GetParam() == std::string_view("GardenLawn") ? "HomeGroundFloor" : "GardenLawn"}) {
        SCOPED_TRACE(floor);
        visit(floor);
        player.wait(60);
        expectRidingEmptyHanded();
        if (floor == std::string_view("GardenLawn")) {
            expectTheFootballOnItsPitch();
        }
        leave();
        EXPECT_THAT(*dataFolder().read("Save_Transporter.dat"), testing::Not(testing::HasSubstr("FieldBall")));
    }
    restart();
    showMap();
    visit("GardenLawn");
    player.wait(60);
    expectRidingEmptyHanded();
    expectTheFootballOnItsPitch();
}

// In a new garden nothing that a finger picks up lies drawn over another such thing or over anybody, counted by the
// points where the pictures of both are solid: the lemonade stood over the trousers and the helmet, Nia over the sun
// lounger and the striped top, and Omar over the windmill. What lies in a holder, such as the stage's set or what a
// neighbour wears, is part of that holder and left out. The garden leaves out what is far from the view, so the view
// goes along the lawn.
TEST_F(GardenPlayTest, InANewGardenNothingToPickUpLiesOverAnotherThingOrAnybody) {
    struct Drawn {
        std::string name;
        bool isPerson = false;
        std::vector<const engine::Renderer*> pictures;
        Rect box;
    };
    const auto drawnNow = [] {
        std::vector<Drawn> drawn;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (!object || object->wasDestroyed() || !object->sceneObject().isActiveInHierarchy()) {
                continue;
            }
            const bool isPerson =
                object->GetProperty<SpineCharacter>() || dynamic_cast<const CharacterInit*>(object.get());
            if (!isPerson && (!object->GetProperty<IDraggable>() || holderObjectOf(*object))) {
                continue;
            }
            Drawn each{object->sceneObject().name(), isPerson};
            for (const engine::Renderer* picture :
                 object->sceneObject().componentsInChildren<engine::Renderer>(engine::Inactive::Skip)) {
                // What a person wears or holds is drawn with her; a thing's own pictures are those of no other thing.
                const auto* owner = picture->sceneObject().componentInParents<InteractableObjectHolder>();
                if (!picture->isActiveAndEnabled() ||
                    (!isPerson && (!owner || &owner->sceneObject() != &object->sceneObject()))) {
                    continue;
                }
                const Rect box = picture->bounds().rect();
                each.box = each.pictures.empty() ? box
                                                 : Rect::fromMinMax(glm::min(each.box.min(), box.min()),
                                                                    glm::max(each.box.max(), box.max()));
                each.pictures.push_back(picture);
                const_cast<engine::Renderer*>(picture)->prepareHiding();
            }
            if (!each.pictures.empty()) {
                drawn.push_back(std::move(each));
            }
        }
        return drawn;
    };
    const auto solidAt = [](const Drawn& thing, Vector2 point) {
        return std::ranges::any_of(thing.pictures,
                                   [point](const engine::Renderer* picture) { return picture->hidesAt(point); });
    };

    showMap();
    visit("GardenLawn");
    std::set<std::string> seen;
    std::set<std::pair<std::string, std::string>> looked;
    for (float view = -24; view <= 28; view += 4) {
        lookAt(view);
        stepSeconds(0.5f);
        const std::vector<Drawn> drawn = drawnNow();
        constexpr float STEP = 0.02f;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            seen.insert(drawn[i].name);
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                const Drawn& a = drawn[i];
                const Drawn& b = drawn[j];
                if ((a.isPerson && b.isPerson) || !a.box.overlaps(b.box) || !looked.emplace(a.name, b.name).second) {
                    continue;
                }
                const Vector2 from = glm::max(a.box.min(), b.box.min());
                const Vector2 to = glm::min(a.box.max(), b.box.max());
                int both = 0;
                for (float y = from.y; y < to.y; y += STEP) {
                    for (float x = from.x; x < to.x; x += STEP) {
                        both += solidAt(a, {x, y}) && solidAt(b, {x, y}) ? 1 : 0;
                    }
                }
                EXPECT_EQ(both, 0) << a.name << " and " << b.name << " are drawn over one another around ("
                                   << (from.x + to.x) / 2 << ", " << (from.y + to.y) / 2 << ")";
            }
        }
    }
    EXPECT_GT(seen.size(), 30u);
    for (const char* name : {"lemonade", "trousers", "helmet", "sun_lounger", "striped_top", "windmill", "nia", "omar",
                             "sun_hat", "flower", "banana", "broccoli"}) {
        EXPECT_TRUE(seen.contains(name)) << name;
    }
}

} // namespace
} // namespace dv::game
