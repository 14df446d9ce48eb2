// The neighbours, who are built of sprites, played with by fingers alone.

#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/picture_box.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_controller.h"
#include "game/characters/character.h"
#include "game/dragging/draggable_interface.h"
#include "game/liquids/liquid_container.h"
#include "game/location/game_controller.h"
#include "game/neighbours/character.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/surfaces/surface_interface.h"
#include "game/touch/interactions_manager.h"
#include "support/game/play_test.h"
#include "support/services/services_test.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <map>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

constexpr const char* HEAD = "Figure/Root/rig_Pelvis/rig_Torso/Head/Grip";
constexpr const char* PELVIS = "Figure/Root/rig_Pelvis";
constexpr const char* RIGHT_HAND = "Figure/Root/rig_Pelvis/rig_Torso/rig_RArm1/rig_RArm2/rig_RArm3/Grip";
constexpr const char* HAIR = "Figure/Root/rig_Pelvis/rig_Torso/Head/HairPivot/Hair";
constexpr const char* LEFT_HAND = "Figure/Root/rig_Pelvis/rig_Torso/rig_LArm1/rig_LArm2/rig_LArm3/Grip";
constexpr const char* CAST = "Figure/Root/rig_Pelvis/rig_Torso/rig_LArm1/rig_LArm2/LArm2/Cast";

class NeighboursTest : public test::PlayTest {
protected:
    static std::string nameOf(const Init& object) {
        const auto spawned = object.objectId().AsSpawnableObjectId();
        return spawned ? spawned->instanceId.v : object.holder().sceneObjectId().v;
    }
    static CharacterInit& neighbour(std::string_view name) { return dynamic_cast<CharacterInit&>(thing(name)); }
    static std::string placeOf(std::string_view name) {
        if (const auto holder = holderObjectOf(thing(name))) {
            return nameOf(*holder);
        }
        const auto surface = thing(name).IsSnappedToSurface();
        return surface ? nameOf(surface->GetInit()) : "nothing";
    }
    static Vector2 middleOf(std::string_view name) {
        return thing(name).currentSortingData().WorldPosForCollisionCenter2D(thing(name).transform());
    }
    static std::vector<std::string> wornBy(std::string_view name) {
        std::vector<std::string> names;
        for (const ClothingPiece& piece : neighbour(name).appliedClothes().value()) {
            names.push_back(piece.templateAddress.v.substr(std::string_view("neighbours/clothes/").size()));
        }
        return names;
    }
    static std::string wornOnHead(const Option<SnappedState>& slot) {
        return slot && slot->holderData.snapperObject ? nameOf(*slot->holderData.snapperObject) : "";
    }
    /// The loose pieces of that garment.
    static std::vector<Init*> piecesOf(std::string_view garment) {
        std::vector<Init*> pieces;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            const Option<TemplateAddress> address = object ? object->maybeTemplateAddress() : None;
            if (address && !object->wasDestroyed() && address->v == format("neighbours/clothes/{}", garment)) {
                pieces.push_back(object.get());
            }
        }
        return pieces;
    }
    static std::size_t objectsOf(std::string_view garment) { return piecesOf(garment).size(); }
    static ExpressionType face(std::string_view name) {
        return neighbour(name).head().emotionsController().shownType();
    }

    void open(const std::string& floorButton, float x) {
        showMap();
        visit(floorButton);
        lookAt(x);
    }
    /// Takes the thing there with a finger, and holds it there for some frames more. The finger stays down.
    Vector2 bring(std::string_view name, const std::function<Vector2()>& to, int framesThere = 0,
                  Vector2 grip = {0, 0}) {
        Vector2 finger = middleOf(name) + grip;
        player.down(0, screen(finger));
        step(15);
        for (int frame = 0; frame < 90 + framesThere && find(name); ++frame) {
            finger += (to() - middleOf(name)) * 0.15f;
            player.move(0, screen(finger));
        }
        return finger;
    }
    void give(std::string_view name, const std::function<Vector2()>& to, Vector2 grip = {0, 0}) {
        bring(name, to, 0, grip);
        player.up(0);
        stepSeconds(1.5f);
    }
    /// Takes a thing that lies far along the lawn to the view at `x`: it is carried at the screen's edge, where the
    /// view follows it, until the view is there, and let go on the lawn at the edge, or brought in to `letGoAt` first.
    void fetch(std::string_view name, float x, Option<Vector2> letGoAt = None) {
        lookAt(middleOf(name).x);
        const Vector2 finger = screen(middleOf(name));
        const bool toTheRight = x > cameraX();
        player.down(0, finger);
        step(15);
        const Vector2 edge(toTheRight ? static_cast<float>(engine::screen().width()) - 4 : 4, finger.y);
        for (int frame = 1; frame <= 30; ++frame) {
            player.move(0, finger + (edge - finger) * (frame / 30.0f));
        }
        for (int frame = 0; frame < 60 * 30 && (toTheRight ? cameraX() < x : cameraX() > x); ++frame) {
            player.move(0, edge);
        }
        ASSERT_TRUE(toTheRight ? cameraX() >= x : cameraX() <= x) << "The view follows " << name << ".";
        if (letGoAt) {
            const Vector2 to = screen(*letGoAt);
            for (int frame = 1; frame <= 30; ++frame) {
                player.move(0, edge + (to - edge) * (frame / 30.0f));
            }
            step(10);
        }
        player.up(0);
        stepSeconds(1.5f);
        ASSERT_EQ(placeOf(name), "LawnGround");
    }
    /// Carries a neighbour by the head, or by another part, until the hips are there, and lets go.
    void move(std::string_view name, Vector2 to, std::string_view grip = HEAD) {
        liftAndCarry(name, partOf(name, grip), std::string_view(PELVIS), to, 10, 1.5f);
    }
    /// With DV_PICTURES set to a folder, the screen is saved there.
    void picture(const std::string& what) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / format("Neighbours_{}.png", what));
        }
    }
};

TEST_F(NeighboursTest, NiaIsDressedDrinksEatsLiesDownAndGoesHomeInTheDrawerAndIsFoundSoAfterARestart) {
    open("GardenLawn", 10.0f);
    EXPECT_EQ(wornBy("nia"), (std::vector<std::string>{"tee_coral", "shorts_green", "trainers"}));
    EXPECT_EQ(face("nia"), ExpressionType::NeutralBackground);
    picture("neutral");

    // Picked up, she dangles; let go, she lands upright.
    Vector2 finger = partOf("nia", "Whole");
    player.down(0, screen(finger));
    step(20);
    for (int frame = 0; frame < 20; ++frame) {
        finger += Vector2(-0.04f, 0.03f);
        player.move(0, screen(finger));
    }
    EXPECT_TRUE(neighbour("nia").IsDragged());
    picture("lifted");
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_FALSE(neighbour("nia").IsDragged());
    EXPECT_NEAR(thing("nia").sceneObject().find("Figure")->transform().localEulerAngles().z, 0, 0.5f);

    give("neighbours_glasses", [] { return partOf("nia", HEAD); });
    EXPECT_EQ(wornOnHead(neighbour("nia").head().maybeGlasses()), "neighbours_glasses");

    bring("neighbours_striped_top", [] { return partOf("nia", "Whole"); });
    player.up(0);
    step(12);
    EXPECT_EQ(face("nia"), ExpressionType::Positive);
    picture("positive");
    stepSeconds(1.5f);
    give("neighbours_trousers", [] { return partOf("nia", "Whole"); });
    EXPECT_EQ(wornBy("nia"), (std::vector<std::string>{"trainers", "striped_top", "trousers"}));
    EXPECT_EQ(find("neighbours_striped_top"), Handle<Init>()) << "What she put on is hers now.";
    EXPECT_EQ(objectsOf("tee_coral"), 1u) << "What the top replaced lies beside her.";

    // The helmet lies by Kenji, far along the lawn.
    const float view = cameraX();
    ASSERT_NO_FATAL_FAILURE(fetch("neighbours_helmet", view, Vector2(8.85f, -3.0f)));
    lookAt(view);
    // What she took off lies beside her as it fell, and may lie over the helmet's middle: the helmet is taken where a
    // finger reaches it.
    const Option<Vector2> helmet = player.reach(thing("neighbours_helmet").sceneObject().name());
    ASSERT_TRUE(helmet) << "The helmet is in sight.";
    give(
        "neighbours_helmet", [] { return partOf("nia", HEAD) + Vector2(0, 0.3f); },
        XY(commonArgs().cameraController().MainCamera().screenToWorld(*helmet)) - middleOf("neighbours_helmet"));
    EXPECT_EQ(wornOnHead(neighbour("nia").head().maybeHat()), "neighbours_helmet");
    EXPECT_EQ(wornOnHead(neighbour("nia").head().maybeGlasses()), "") << "The helmet takes the glasses off.";
    EXPECT_FALSE(thing("nia").sceneObject().find(HAIR)->isActiveInHierarchy()) << "It hides her hair.";
    picture("dressed");

    // A cup of lemonade into her hand, and from there to her mouth.
    give("neighbours_lemonade", [] { return partOf("nia", RIGHT_HAND); });
    const Option<NeighbourHandHeldData> held = neighbour("nia").TryGetHandHeldData(false, HandHeldType::HandHeld);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->interactableObject, find("neighbours_lemonade"));
    const auto lemonade = [] {
        return thing("neighbours_lemonade").GetProperty<LiquidContainer>()->state().liquids.fillAmount();
    };
    EXPECT_FLOAT_EQ(lemonade(), 1);
    // Taken in the middle of its box, which is in front of her hand and tilted with it.
    const Vector2 cup(thing("neighbours_lemonade").sceneObject().component<engine::Collider>()->bounds().center);
    bring(
        "neighbours_lemonade", [] { return partOf("nia", HEAD) + Vector2(0.05f, 0.1f); }, 60,
        cup - middleOf("neighbours_lemonade"));
    ASSERT_EQ(placeOf("nia"), "LawnGround") << "The finger took the cup, not her.";
    EXPECT_TRUE(neighbour("nia").isDrinking());
    EXPECT_EQ(face("nia"), ExpressionType::Drink);
    picture("drink");
    EXPECT_LT(lemonade(), 1) << "She drinks it.";
    player.up(0);
    stepSeconds(1);
    EXPECT_FALSE(neighbour("nia").isDrinking());

    // A biscuit: her mouth opens for it, and she eats it.
    bring("neighbours_cookie", [] { return partOf("nia", HEAD); }, 10);
    EXPECT_TRUE(neighbour("nia").mouthIsOpenForEating());
    EXPECT_EQ(face("nia"), ExpressionType::Open);
    picture("open");
    player.up(0);
    step(6);
    EXPECT_EQ(face("nia"), ExpressionType::Eat);
    picture("eat");
    stepSeconds(2);
    EXPECT_EQ(find("neighbours_cookie"), Handle<Init>());

    // She lies back on the sun lounger, with her hands behind her head.
    move("nia", partOf("neighbours_sun_lounger", "Rest"));
    EXPECT_EQ(placeOf("nia"), "neighbours_sun_lounger");
    // Her hips come down onto its bed rather than float above it.
    const float overTheBed = partOf("nia", PELVIS).y - partOf("neighbours_sun_lounger", "Rest").y;
    EXPECT_GT(overTheBed, 0.15f);
    EXPECT_LT(overTheBed, 0.3f);
    EXPECT_TRUE(neighbour("nia").IsHandDisabledBySnapperHolder(CharacterTouchType::LeftHand));
    // Her hands lie behind her head: within her face's outline, above her chin, and drawn behind it, rather than held
    // up in front of her chin.
    {
        const auto order = [](const engine::Renderer& renderer) {
            return engine::DrawOrder{renderer.sortingLayer(), renderer.sortingOrder(), renderer.bounds().center.z,
                                     renderer.serial()};
        };
        std::map<std::string, const engine::Renderer*> parts;
        for (const engine::Renderer* renderer : thing("nia").sceneObject().componentsInChildren<engine::Renderer>()) {
            if (renderer->isVisible()) {
                parts.emplace(renderer->sceneObject().name(), renderer);
            }
        }
        ASSERT_TRUE(parts.contains("Face"));
        const engine::Renderer& faceShown = *parts.at("Face");
        const Rect head = faceShown.bounds().rect();
        for (const char* hand : {"body_RArm3", "body_LArm3"}) {
            SCOPED_TRACE(hand);
            ASSERT_TRUE(parts.contains(hand));
            const Rect shown = parts.at(hand)->bounds().rect();
            EXPECT_GT(shown.xMin(), head.xMin());
            EXPECT_LT(shown.xMax(), head.xMax());
            EXPECT_GT(shown.center().y, head.yMin() + 0.15f * head.height) << "above her chin";
            EXPECT_TRUE(order(*parts.at(hand)).isBehind(order(faceShown))) << "behind her head";
        }
    }
    picture("lying");

    // Into the drawer, to Home, and out of the drawer into the kitchen.
    player.tap("DrawerButton");
    stepSeconds(1);
    picture("drawer_open");
    move("nia", {11.7f, -3.0f});
    EXPECT_TRUE(thing("nia").hasSpecialLocation());
    player.tap("DrawerButton");
    stepSeconds(1);
    leave();
    visit("HomeGroundFloor");
    lookAt(-7.6f);
    player.tap("DrawerButton");
    stepSeconds(1);
    picture("home_drawer");
    // The drawer is drawn by the interface's camera: where to touch her there, the player knows.
    const Option<Vector2> inDrawer = player.reach("nia");
    ASSERT_TRUE(inDrawer);
    player.down(0, *inDrawer);
    step(15);
    for (int frame = 1; frame <= 30; ++frame) {
        player.move(0, Lerp(*inDrawer, Vector2(700, 450), static_cast<float>(frame) / 30));
    }
    step(10);
    player.up(0);
    stepSeconds(1.5f);
    player.tap("DrawerButton");
    stepSeconds(1);
    EXPECT_FALSE(thing("nia").hasSpecialLocation());
    const Vector2 there = thing("nia").position2D();
    picture("at_home");

    restart();
    showMap();
    visit("HomeGroundFloor");
    EXPECT_LT(glm::distance(thing("nia").position2D(), there), 0.01f);
    EXPECT_EQ(wornBy("nia"), (std::vector<std::string>{"trainers", "striped_top", "trousers"}));
    EXPECT_EQ(wornOnHead(neighbour("nia").head().maybeHat()), "neighbours_helmet");
    stepSeconds(0.5f);
    EXPECT_FALSE(thing("nia").sceneObject().find(HAIR)->isActiveInHierarchy());
}

TEST_F(NeighboursTest, AWindmillInTheHandKeepsOmarChatteringUntilAFlowerTakesItsPlace) {
    // The windmill lies on the path by the beehive, far along the lawn.
    open("GardenLawn", -5.0f);
    ASSERT_NO_FATAL_FAILURE(fetch("neighbours_windmill", 13.5f));
    lookAt(14.5f);
    give("neighbours_windmill", [] { return partOf("omar", RIGHT_HAND); });
    ASSERT_TRUE(neighbour("omar").TryGetHandHeldData(false, HandHeldType::HandHeld));
    stepSeconds(0.5f);
    EXPECT_EQ(face("omar"), ExpressionType::TalkBackground);
    picture("talk");

    // The flower goes into the same hand, and the windmill falls.
    give("neighbours_flower", [] { return partOf("omar", RIGHT_HAND); });
    const Option<NeighbourHandHeldData> held = neighbour("omar").TryGetHandHeldData(false, HandHeldType::HandHeld);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->interactableObject, find("neighbours_flower"));
    EXPECT_NE(placeOf("neighbours_windmill"), "nothing") << "It has landed.";
    EXPECT_TRUE(stepUntil([] { return face("omar") == ExpressionType::NeutralBackground; }, 300))
        << "With the windmill gone, so is the chatter.";
}

// A flower in Omar's hand is as large as it lay on the lawn, and still so in his hand after a restart.
TEST_F(NeighboursTest, AFlowerInOmarsHandIsAsLargeAsOnTheLawnAndStillSoAfterARestart) {
    open("GardenLawn", 14.5f);
    const Vector3 own = glm::abs(thing("neighbours_flower").transform().lossyScale());
    const auto expectItInHisHand = [&] {
        const Option<NeighbourHandHeldData> held = neighbour("omar").TryGetHandHeldData(false, HandHeldType::HandHeld);
        ASSERT_TRUE(held);
        ASSERT_EQ(held->interactableObject, find("neighbours_flower"));
        const Vector3 size = glm::abs(thing("neighbours_flower").transform().lossyScale());
        // His chest breathes, and his hand with it, by less than this.
        EXPECT_LT(glm::distance(size, own), 0.01f) << ToString(size) << " where it was " << ToString(own);
    };
    give("neighbours_flower", [] { return partOf("omar", RIGHT_HAND); });
    expectItInHisHand();

    restart();
    open("GardenLawn", 14.5f);
    stepSeconds(1);
    expectItInHisHand();
}

// A hat that a neighbour wears comes off his head in the finger that takes it, and lands on the lawn; the game looks
// for where the hat sat by the hat itself, since a head has a place for each kind of headgear.
TEST_F(NeighboursTest, ASunHatTakenOffOmarsHeadComesAwayInTheFingerAndLandsOnTheLawn) {
    // The hat lies by Kenji, far along the lawn.
    open("GardenLawn", 0);
    ASSERT_NO_FATAL_FAILURE(fetch("neighbours_sun_hat", thing("omar").position2D().x));

    // The front of the hat is drawn before his hair and his face, and a finger there takes the hat, with the view
    // centred on him as well as further along.
    for (const float view : {thing("omar").position2D().x, 15.5f}) {
        SCOPED_TRACE(format("The view at {}.", view));
        lookAt(view);
        give("neighbours_sun_hat", [] { return partOf("omar", HEAD) + Vector2(0, 0.3f); });
        ASSERT_EQ(wornOnHead(neighbour("omar").head().maybeHat()), "neighbours_sun_hat");

        const Vector2 from = middleOf("neighbours_sun_hat");
        const Option<Vector2> onTheHat = player.reach(thing("neighbours_sun_hat").sceneObject().name());
        ASSERT_TRUE(onTheHat);
        player.down(0, *onTheHat);
        step(15);
        for (int frame = 1; frame <= 30; ++frame) {
            player.move(0, *onTheHat + (screen(from + Vector2(1.5f, 0.5f)) - screen(from)) * (frame / 30.0f));
        }
        step(10);
        EXPECT_EQ(wornOnHead(neighbour("omar").head().maybeHat()), "") << "The finger took the hat, not him.";
        EXPECT_EQ(placeOf("omar"), "LawnGround");
        EXPECT_GT(middleOf("neighbours_sun_hat").x, from.x + 1) << "It is carried.";
        player.up(0);
        stepSeconds(1.5f);
        EXPECT_EQ(placeOf("neighbours_sun_hat"), "LawnGround");
        EXPECT_EQ(wornOnHead(neighbour("omar").head().maybeHat()), "");
    }
}

TEST_F(NeighboursTest, KenjiHurtsHisArmInATumbleIsStillHurtAfterARestartAndAMittenOnThatHandMakesItBetter) {
    open("GardenLawn", -3.0f);
    const auto hurt = [] { return neighbour("kenji").isHurt().value(); };
    const auto castShows = [] { return thing("kenji").sceneObject().find(CAST)->isActiveInHierarchy(); };
    EXPECT_FALSE(hurt());
    EXPECT_FALSE(castShows());

    // Lifted high above the lawn and let go, he tumbles down and hurts his left arm.
    move("kenji", partOf("kenji", PELVIS) + Vector2(0, 5));
    EXPECT_TRUE(hurt());
    EXPECT_TRUE(castShows());
    picture("hurt");

    restart();
    showMap();
    visit("GardenLawn");
    lookAt(-3.0f);
    EXPECT_TRUE(hurt()) << "He is still hurt after a restart.";
    EXPECT_TRUE(castShows());

    // The warm mitten on his hurt hand makes it better.
    give("neighbours_mitten", [] { return partOf("kenji", LEFT_HAND); });
    ASSERT_TRUE(neighbour("kenji").TryGetHandHeldData(true, HandHeldType::Glove));
    EXPECT_FALSE(hurt());
    EXPECT_FALSE(castShows());
    ASSERT_EQ(test::analyticsEvents("illness_healed").size(), 1u);
    EXPECT_EQ(test::analyticsEvents("illness_healed")[0].parameters,
              (Analytics::Parameters{{"item", std::string("BrokenLeftArm")},
                                     {"character", neighbour("kenji").GetObjectName()}}));
    picture("healed");

    restart();
    showMap();
    visit("GardenLawn");
    EXPECT_FALSE(hurt());
    EXPECT_FALSE(castShows());
}

// The arm sling is a top that heals a broken arm of either side: put on Kenji when his arm is in a cast, it makes the
// arm better, and he still wears it after a restart.
TEST_F(NeighboursTest, KenjisHurtArmIsMadeBetterByTheArmSlingPutOnHimAndHeStillWearsItAfterARestart) {
    open("GardenLawn", -3.0f);
    const auto hurt = [] { return neighbour("kenji").isHurt().value(); };
    const auto castShows = [] { return thing("kenji").sceneObject().find(CAST)->isActiveInHierarchy(); };
    move("kenji", partOf("kenji", PELVIS) + Vector2(0, 5));
    ASSERT_TRUE(hurt());

    give("neighbours_arm_sling", [] { return partOf("kenji", "Whole"); });
    EXPECT_EQ(wornBy("kenji"), (std::vector<std::string>{"shorts_blue", "trainers", "arm_sling"}));
    EXPECT_FALSE(hurt());
    EXPECT_FALSE(castShows());
    EXPECT_EQ(objectsOf("tee_mint"), 1u) << "The tee that the sling replaced lies beside him.";
    ASSERT_EQ(test::analyticsEvents("illness_healed").size(), 1u);
    picture("sling");

    restart();
    showMap();
    visit("GardenLawn");
    EXPECT_FALSE(hurt());
    EXPECT_EQ(wornBy("kenji"), (std::vector<std::string>{"shorts_blue", "trainers", "arm_sling"}));
}

// What a new top replaces drops below the wearer's feet. Kenji stands at the front of the lawn, so that the tee starts
// its fall below the lawn's ground, where the drawer that has begun to open is all that lies below it, and the drawer
// takes nothing that falls by itself: the tee lands on the lawn beside him, and nothing is warned of.
TEST_F(NeighboursTest, TheTeeThatATopReplacesOnKenjiAtTheFrontOfTheLawnLandsOnTheLawnBesideHim) {
    open("GardenLawn", -3.0f);
    const Vector2 feet = thing("kenji").position2D();
    ASSERT_EQ(placeOf("kenji"), "LawnGround");
    bring("neighbours_arm_sling", [] { return partOf("kenji", "Whole"); });
    player.tap("DrawerButton");
    player.up(0);
    stepSeconds(1.5f);
    ASSERT_EQ(wornBy("kenji"), (std::vector<std::string>{"shorts_blue", "trainers", "arm_sling"}));
    const std::vector<Init*> tees = piecesOf("tee_mint");
    ASSERT_EQ(tees.size(), 1u);
    const Handle<ISurface> surface = tees[0]->IsSnappedToSurface();
    ASSERT_TRUE(surface);
    EXPECT_EQ(nameOf(surface->GetInit()), "LawnGround");
    EXPECT_NEAR(tees[0]->position2D().x, feet.x, 0.5f);
    EXPECT_NEAR(tees[0]->position2D().y, feet.y, 0.5f);
    EXPECT_EQ(log.take("Failed to find valid hit"), 0);
}

// The neighbours' mitten is a glove that a doll does not wear: a doll's hand takes it as it takes any other thing,
// and still holds it after a restart.
TEST_F(NeighboursTest, TheNeighboursMittenBroughtToADollsHandIsHeldAndStillHeldAfterARestart) {
    // Carried along the lawn to Rosa, a view at a time.
    open("GardenLawn", -4.0f);
    for (const float x : {-8.0f, -12.0f}) {
        player.drag(screen(middleOf("neighbours_mitten")), screen({x - 2, middleOf("neighbours_mitten").y}));
        stepSeconds(1);
        lookAt(x);
    }
    const auto holds = [] {
        const auto items = thing("rosa").GetProperty<SpineCharacter>()->itemsInHands();
        return items.size() == 1 && &items[0]->init() == &thing("neighbours_mitten");
    };
    give("neighbours_mitten", [] { return partOf("rosa", "Figure/HoldRight/Hand"); });
    EXPECT_TRUE(holds());
    picture("doll_holds_mitten");

    restart();
    showMap();
    visit("GardenLawn");
    EXPECT_TRUE(holds()) << "She still holds it after a restart.";
}

} // namespace
// The neighbours stand near the front of the lawn, with less room before their feet than a thing brought out from
// behind somebody's legs is given elsewhere: a boot let go over Nia's shins comes forward as far as the lawn reaches,
// in front of her feet, where it is seen and a finger can take it again, and not behind her legs.
TEST_F(NeighboursTest, ABootLetGoOverNiasShinsLandsOnTheLawnInFrontOfHerFeetAndNotBehindHerLegs) {
    open("GardenLawn", 9.0f);
    const Vector2 feet = thing("nia").position2D();
    const auto order = [](const engine::Renderer& renderer) {
        return engine::DrawOrder{renderer.sortingLayer(), renderer.sortingOrder(), renderer.bounds().center.z,
                                 renderer.serial()};
    };
    const engine::Renderer* shin = nullptr;
    for (const engine::Renderer* renderer : thing("nia").sceneObject().componentsInChildren<engine::Renderer>()) {
        if (renderer->isVisible() && renderer->sceneObject().name() == "LLeg2") {
            shin = renderer;
        }
    }
    ASSERT_NE(shin, nullptr);
    for (const float above : {0.3f, 0.4f}) {
        give("field_boot", [feet, above] { return feet + Vector2(0, above); });
        const Init& boot = thing("field_boot");
        EXPECT_EQ(placeOf("field_boot"), "LawnGround");
        EXPECT_LT(boot.position2D().y, feet.y) << "Let go " << above << " above her feet";
        EXPECT_FALSE(order(*boot.sceneObject().componentsInChildren<engine::Renderer>()[0]).isBehind(order(*shin)));
        give("field_boot", [feet] { return feet + Vector2(-1.5f, -0.1f); });
    }
    EXPECT_EQ(log.take("Failed to find valid hit"), 0);
}

// Nia, a neighbour built of sprites, let go by the football boot on the lawn, behind it, over it or before it, lands
// where both stay in sight: the boot does not cover her feet, nor does she stand before it, since the lawn took her
// for a thing and let her go down before the boot, hiding it, or behind it with her shoes under it.
TEST_F(NeighboursTest, NiaLetGoByTheFootballBootLandsWhereHerFeetAndTheBootStayInSight) {
    open("GardenLawn", 9.0f);
    const Vector2 aside = thing("nia").position2D() + Vector2(-3, 0);
    for (const float by : {0.25f, 0.1f, 0.f, -0.1f, -0.25f}) {
        SCOPED_TRACE(format("her feet let go {} behind the boot's", by));
        const Init& boot = thing("field_boot");
        const Vector2 hips = partOf("nia", PELVIS) - thing("nia").position2D();
        move("nia", boot.position2D() + Vector2(0, by) + hips);
        ASSERT_EQ(placeOf("nia"), "LawnGround");
        const Init& nia = thing("nia");
        const Bounds her = nia.currentSortingData().ToBounds(nia.transform());
        const Bounds its = boot.currentSortingData().ToBounds(boot.transform());
        if (nia.transform().position().z < boot.transform().position().z) {
            EXPECT_GE(shownOf(its, her), 0.45f) << "Nia at " << format("{}", nia.position2D());
        } else {
            EXPECT_GE(shownOf(her, its, 0.3f), 0.9f) << "Nia at " << format("{}", nia.position2D());
        }
        EXPECT_LT(glm::distance(nia.position2D(), boot.position2D() + Vector2(0, by)), 1.5f);
        EXPECT_EQ(placeOf("field_boot"), "LawnGround");
        move("nia", aside + hips);
    }
}

// In a new game the football boot lies on the lawn beside the pitch, in sight and in reach, and clear of everybody's
// feet, since it lay across Nia's trainer as if she wore one football boot.
TEST_F(NeighboursTest, TheFootballBootStartsOnTheLawnBesideThePitchClearOfEverybodysFeet) {
    open("GardenLawn", 9.0f);
    const Init& boot = thing("field_boot");
    EXPECT_EQ(placeOf("field_boot"), "LawnGround");
    EXPECT_TRUE(player.reach(boot.sceneObject().name()));
    const Bounds its = boot.currentSortingData().ToBounds(boot.transform());
    const Bounds pitch = thing("FootballField").currentSortingData().ToBounds(thing("FootballField").transform());
    EXPECT_GT(its.min().x, pitch.max().x) << "The boot lies right of the pitch, off its grass.";
    for (const char* name : {"nia", "omar", "granny_rosa", "kenji", "rosa"}) {
        const Init& person = thing(name);
        const Bounds their = person.currentSortingData().ToBounds(person.transform());
        EXPECT_TRUE(its.max().x < their.min().x || its.min().x > their.max().x)
            << name << " from " << their.min().x << " to " << their.max().x << ", the boot from " << its.min().x
            << " to " << its.max().x;
    }
}

// In a new game the neighbours who stand side by side on the lawn stand apart, each wholly in sight: not a pixel of one
// is drawn where the other is, however they sway as they stand, since Rosa's head covered Omar's ear. Nor does Rosa
// cover the flower that she has brought, which stands beside her.
TEST_F(NeighboursTest, InANewGameTheNeighboursBesideEachOtherCoverNeitherEachOtherNorTheFlowerBesideThem) {
    open("GardenLawn", 10.0f);
    const auto figureOf = [](std::string_view name) -> engine::SceneObject& {
        engine::SceneObject& whole = thing(name).sceneObject();
        engine::SceneObject* figure = whole.find("Figure");
        return figure ? *figure : whole;
    };
    const std::pair<const char*, const char*> pairs[] = {
        {"nia", "omar"}, {"omar", "granny_rosa"}, {"granny_rosa", "neighbours_flower"}};
    for (const auto& [one, other] : pairs) {
        lookAt((thing(one).position2D().x + thing(other).position2D().x) / 2);
        for (int moment = 0; moment < 4; ++moment) {
            SCOPED_TRACE(format("{} and {}, moment {}", one, other, moment));
            stepSeconds(0.5f);
            engine::SceneObject& first = figureOf(one);
            engine::SceneObject& second = figureOf(other);
            first.setActive(false);
            const engine::Image onlySecond = engine::renderSystem().capture();
            second.setActive(false);
            const engine::Image neither = engine::renderSystem().capture();
            first.setActive(true);
            const engine::Image onlyFirst = engine::renderSystem().capture();
            second.setActive(true);
            int drawnOfBoth = 0;
            int drawnOfFirst = 0;
            int drawnOfSecond = 0;
            for (int y = 0; y < neither.height(); ++y) {
                for (int x = 0; x < neither.width(); ++x) {
                    const bool ofFirst = onlyFirst.at(x, y) != neither.at(x, y);
                    const bool ofSecond = onlySecond.at(x, y) != neither.at(x, y);
                    drawnOfFirst += ofFirst ? 1 : 0;
                    drawnOfSecond += ofSecond ? 1 : 0;
                    drawnOfBoth += ofFirst && ofSecond ? 1 : 0;
                }
            }
            EXPECT_GE(std::min(drawnOfFirst, drawnOfSecond), 200) << "both are in the view";
            EXPECT_EQ(drawnOfBoth, 0) << "pixels where both are drawn";
        }
    }
}

// All of a neighbour's hair that is seen lifts her, a bun over the head or puffs beside it as much as the hair over the
// forehead, whatever lies behind it there, and the air around her hair, where nothing of her is drawn, lifts nobody,
// beyond the pictures of her hair or inside them beside what they draw. The points are those of a grid over the
// pictures of her hair and around them: hair where her hair makes a difference to the screen and no other box is before
// her, air where she makes none.
TEST_F(NeighboursTest, AllOfANeighboursHairLiftsHerAndTheAirAroundHerHeadDoesNot) {
    open("GardenLawn", 10.0f);
    int besideHair = 0;
    constexpr std::array NAMES = {"nia", "granny_rosa", "omar", "kenji"};
    for (const char* name : NAMES) {
        SCOPED_TRACE(name);
        lookAt(thing(name).transform().position().x);
        stepSeconds(0.5f);
        engine::SceneObject& her = thing(name).sceneObject();
        engine::SceneObject& hair = *her.find(HAIR);
        engine::SceneObject& figure = *her.find("Figure");
        const engine::Image withHer = engine::renderSystem().capture();
        hair.setActive(false);
        const engine::Image withoutHair = engine::renderSystem().capture();
        figure.setActive(false);
        const engine::Image withoutHer = engine::renderSystem().capture();
        figure.setActive(true);
        hair.setActive(true);
        step();
        const auto differs = [&](const engine::Image& other, Vector2 point) {
            const Vector2 at = screen(point);
            for (int dy = -2; dy <= 2; dy += 2) {
                for (int dx = -2; dx <= 2; dx += 2) {
                    if (withHer.at(int(at.x) + dx, int(at.y) + dy) == other.at(int(at.x) + dx, int(at.y) + dy)) {
                        return false;
                    }
                }
            }
            return true;
        };
        const auto nothingOfHers = [&](Vector2 point) {
            const Vector2 at = screen(point);
            for (int dy = -4; dy <= 4; ++dy) {
                for (int dx = -4; dx <= 4; ++dx) {
                    if (withHer.at(int(at.x) + dx, int(at.y) + dy) != withoutHer.at(int(at.x) + dx, int(at.y) + dy)) {
                        return false;
                    }
                }
            }
            return true;
        };
        const float hers = her.find(HEAD)->transform().position().z;
        const auto behindAnother = [&](Vector2 point) {
            return std::ranges::any_of(
                engine::collisionWorld().overlapPoint(point), [&](const Handle<engine::Collider>& collider) {
                    return !collider->sceneObject().isWithin(her) && collider->transform().position().z < hers;
                });
        };
        const auto takesHer = [&](Vector2 point) {
            return location().interactionManager()->picksUpAt(0, screen(point)).get() ==
                   thing(name).GetProperty<IDraggable>().get();
        };
        const auto grid = [](const Rect& area, const std::function<void(Vector2)>& look) {
            constexpr int STEPS = 15;
            for (int column = 0; column < STEPS; ++column) {
                for (int row = 0; row < STEPS; ++row) {
                    look(area.min() + area.size() * (Vector2(column, row) + 0.5f) / static_cast<float>(STEPS));
                }
            }
        };
        // Each picture of her hair, as far as it is not blank.
        std::vector<Rect> pictures;
        Option<Rect> drawn;
        for (const engine::SpriteRenderer* renderer : hair.componentsInChildren<engine::SpriteRenderer>()) {
            const Rect whole = renderer->localBounds().rect();
            const Rect& opaque = renderer->sprite()->opaqueArea();
            const Vector2 low = whole.min() + opaque.min() * whole.size();
            const Vector2 high = whole.min() + opaque.max() * whole.size();
            const Vector2 a = XY(renderer->transform().transformPoint(Vector3(low, 0)));
            const Vector2 b = XY(renderer->transform().transformPoint(Vector3(high, 0)));
            const Rect rect = Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
            pictures.push_back(rect);
            drawn =
                drawn ? Rect::fromMinMax(glm::min(drawn->min(), rect.min()), glm::max(drawn->max(), rect.max())) : rect;
        }
        ASSERT_TRUE(drawn);
        int looked = 0;
        std::vector<std::string> missed;
        grid(*drawn, [&](Vector2 point) {
            if (!differs(withoutHair, point) || behindAnother(point)) {
                return;
            }
            ++looked;
            if (!takesHer(point)) {
                missed.push_back(format("({:.2f}, {:.2f})", point.x - drawn->xMin(), point.y - drawn->yMin()));
            }
        });
        EXPECT_GE(looked, 10);
        EXPECT_TRUE(missed.empty()) << "no hair is taken at " << format("{}", fmt::join(missed, " "))
                                    << " from the foot of the left of her hair";
        int empty = 0;
        std::vector<std::string> taken;
        const Rect around = Rect::fromMinMax(drawn->min() - drawn->size() / 4.f, drawn->max() + drawn->size() / 4.f);
        const Vector2 margin(0.05f);
        grid(around, [&](Vector2 point) {
            if (!nothingOfHers(point) || std::ranges::any_of(pictures, [&](const Rect& picture) {
                    return Rect::fromMinMax(picture.min() - margin, picture.max() + margin).contains(point);
                })) {
                return;
            }
            ++empty;
            if (takesHer(point)) {
                taken.push_back(format("({:.2f}, {:.2f})", point.x - drawn->xMin(), point.y - drawn->yMin()));
            }
        });
        EXPECT_GE(empty, 20);
        EXPECT_TRUE(taken.empty()) << "the air takes her at " << format("{}", fmt::join(taken, " "))
                                   << " from the foot of the left of her hair";

        // Inside the pictures of her hair, where nothing of her is seen and only the boxes of her hair reach, as
        // beside the round of a bun, a finger lifts nobody either.
        const auto onlyHairBoxes = [&](Vector2 point) {
            return std::ranges::none_of(engine::collisionWorld().overlapPoint(point),
                                        [&](const Handle<engine::Collider>& collider) {
                                            return collider->sceneObject().isWithin(her) &&
                                                   !collider->sceneObject().component<engine::PictureBox>();
                                        });
        };
        // Another neighbour in front may hide her hair where he has no box of his own, as Omar's face hides the end of
        // Rosa's: that is not air.
        const auto onAnother = [&](Vector2 point) {
            return std::ranges::any_of(NAMES, [&](const char* other) {
                if (std::string_view(other) == name) {
                    return false;
                }
                return std::ranges::any_of(thing(other).sceneObject().componentsInChildren<engine::Renderer>(),
                                           [&](const engine::Renderer* renderer) {
                                               const Bounds bounds = renderer->bounds();
                                               return point.x >= bounds.min().x && point.x <= bounds.max().x &&
                                                      point.y >= bounds.min().y && point.y <= bounds.max().y;
                                           });
            });
        };
        std::vector<std::string> takenBeside;
        for (const Rect& picture : pictures) {
            grid(picture, [&](Vector2 point) {
                if (!picture.contains(point) || !nothingOfHers(point) || !onlyHairBoxes(point) ||
                    behindAnother(point) || onAnother(point)) {
                    return;
                }
                ++besideHair;
                if (takesHer(point)) {
                    takenBeside.push_back(format("({:.2f}, {:.2f})", point.x - drawn->xMin(), point.y - drawn->yMin()));
                }
            });
        }
        EXPECT_TRUE(takenBeside.empty()) << "the air beside her hair takes her at "
                                         << format("{}", fmt::join(takenBeside, " "))
                                         << " from the foot of the left of her hair";
    }
    EXPECT_GE(besideHair, 10) << "points beside the hair inside its pictures";
}

// Where one neighbour stands in front of another, a finger on him takes him wherever he is seen over her, and not her
// by her hair or her face hidden behind him: his ear and the edge of his face, where his head's box does not reach,
// took Rosa by the bun and the face behind them.
TEST_F(NeighboursTest, AFingerOnANeighbourSeenInFrontOfAnotherTakesHimAndNotHer) {
    open("GardenLawn", 10.0f);
    // Rosa is carried up close beside him, where the edge of his head comes over hers, once the flower that lies
    // between them has been taken aside, as nobody is let go over it.
    lookAt(thing("granny_rosa").position2D().x);
    give("neighbours_flower", [] { return Vector2(thing("granny_rosa").position2D().x + 2.5f, -3.2f); });
    move("granny_rosa", Vector2(thing("omar").position2D().x + 1.4f, partOf("granny_rosa", PELVIS).y));
    const float between = (thing("omar").transform().position().x + thing("granny_rosa").transform().position().x) / 2;
    lookAt(between);
    stepSeconds(0.5f);
    engine::SceneObject& him = *thing("omar").sceneObject().find("Figure");
    engine::SceneObject& her = *thing("granny_rosa").sceneObject().find("Figure");
    const engine::Image all = engine::renderSystem().capture();
    him.setActive(false);
    const engine::Image withoutHim = engine::renderSystem().capture();
    her.setActive(false);
    const engine::Image withoutEither = engine::renderSystem().capture();
    her.setActive(true);
    him.setActive(true);
    step();
    const auto differs = [](const engine::Image& one, const engine::Image& other, Vector2 at) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (one.at(int(at.x) + dx, int(at.y) + dy) == other.at(int(at.x) + dx, int(at.y) + dy)) {
                    return false;
                }
            }
        }
        return true;
    };
    const Handle<IDraggable> omar = thing("omar").GetProperty<IDraggable>();
    int looked = 0;
    std::vector<std::string> wrong;
    const Vector2Int size = all.size();
    for (int y = 2; y < size.y - 2; ++y) {
        for (int x = 2; x < size.x - 2; ++x) {
            const Vector2 at(x, y);
            // He is seen there, and she is behind him.
            if (!differs(all, withoutHim, at) || !differs(withoutHim, withoutEither, at)) {
                continue;
            }
            ++looked;
            if (location().interactionManager()->picksUpAt(0, at) != omar) {
                wrong.push_back(format("({}, {})", x, y));
            }
        }
    }
    EXPECT_GE(looked, 100) << "pixels of him over her";
    EXPECT_TRUE(wrong.empty()) << "he is not taken at the pixels " << format("{}", fmt::join(wrong, " "));
}

// Let go higher up over a neighbour, where his body rather than his legs would hide it, a thing comes forward in front
// of his feet too: the mitten let go over Kenji's chest landed a unit behind his feet, out of sight, where a finger
// took Kenji instead of it.
TEST_F(NeighboursTest, AMittenLetGoOverKenjisChestOrHeadLandsInFrontOfHisFeetWhereAFingerTakesItAgain) {
    open("GardenLawn", -1.6f);
    const Vector2 feet = thing("kenji").position2D();
    const Bounds body = thing("kenji").currentSortingData().ToBounds(thing("kenji").transform());
    const Vector2 aside(-3.6f, -3.1f);
    for (const float above : {1.2f, 1.8f, 2.3f}) {
        give("neighbours_mitten", [feet, above] { return feet + Vector2(0, above); });
        const Init& mitten = thing("neighbours_mitten");
        const Vector2 at = mitten.position2D();
        const Bounds own = mitten.currentSortingData().ToBounds(mitten.transform());
        EXPECT_EQ(placeOf("neighbours_mitten"), "LawnGround") << "Let go " << above << " above his feet";
        const bool inFront = at.y < feet.y;
        const bool beside = own.max().x < body.min().x || own.min().x > body.max().x;
        EXPECT_TRUE(inFront || beside) << "Let go " << above << " above his feet, at (" << at.x << ", " << at.y
                                       << "), his feet at (" << feet.x << ", " << feet.y << ")";
        // A finger on it takes the mitten, and not him.
        give("neighbours_mitten", [aside] { return aside; });
        EXPECT_LT(glm::distance(middleOf("neighbours_mitten"), aside), 0.3f) << "Let go " << above << " above his feet";
        EXPECT_LT(glm::distance(thing("kenji").position2D(), feet), 0.01f) << "Let go " << above << " above his feet";
    }
}

// Grown-ups among the neighbours lie on the sun lounger as the children do: let go with the hips over its bed or on
// it, Rosa lies back on it; let go standing on the lawn in front of it, she stands there.
TEST_F(NeighboursTest, RosaLiesBackOnTheSunLoungerWhenLetGoOverItAndStandsInFrontOfIt) {
    open("GardenLawn", 12);
    const float lawn = thing("neighbours_sun_lounger").position2D().y;
    const float hips = partOf("granny_rosa", PELVIS).y - thing("granny_rosa").position2D().y;
    for (const float over : {0.3f, 0.f}) {
        move("granny_rosa", partOf("neighbours_sun_lounger", "Rest") + Vector2(0, over));
        EXPECT_EQ(placeOf("granny_rosa"), "neighbours_sun_lounger") << "let go " << over << " over its bed";
    }
    picture("rosa_lying");
    move("granny_rosa", {partOf("neighbours_sun_lounger", "Rest").x, lawn - 0.6f + hips});
    EXPECT_EQ(placeOf("granny_rosa"), "LawnGround");
}

// A beach ball is held with both hands in front of the tummy, below the mouth, and so again after a restart: it hung
// from a place so high on the chest that the ball, which stands on its foot, covered Kenji's mouth.
TEST_F(NeighboursTest, ABeachBallGivenToKenjiIsHeldWithBothHandsInFrontOfHisTummyBelowHisMouth) {
    const auto shown = [](std::string_view id, std::string_view part) {
        for (const engine::Renderer* renderer : thing(id).sceneObject().componentsInChildren<engine::Renderer>()) {
            if (renderer->isVisible() && renderer->sceneObject().name() == part) {
                return renderer->bounds().rect();
            }
        }
        throw std::runtime_error(format("{} shows no {}.", id, part));
    };
    const auto expectItInFrontOfHisTummy = [&] {
        for (const bool isLeftHand : {true, false}) {
            const Option<NeighbourHandHeldData> held =
                neighbour("kenji").TryGetHandHeldData(isLeftHand, HandHeldType::HandHeld);
            ASSERT_TRUE(held) << (isLeftHand ? "left" : "right");
            ASSERT_EQ(held->interactableObject, find("neighbours_beach_ball"));
        }
        const Rect ball = shown("neighbours_beach_ball", "Picture");
        const Rect mouth = shown("kenji", "Mouth");
        EXPECT_LT(ball.yMax(), mouth.yMin()) << "It hides none of his mouth.";
        EXPECT_GT(ball.center().y, partOf("kenji", PELVIS).y) << "It is held up, not at his knees.";
        EXPECT_LT(ball.center().y, partOf("kenji", "Figure/Root/rig_Pelvis/rig_Torso/rig_LArm1").y)
            << "It is below his shoulders.";
        EXPECT_LT(std::abs(ball.center().x - partOf("kenji", PELVIS).x), 0.1f) << "It is in front of him.";
    };
    open("GardenLawn", -1.6f);
    give("neighbours_beach_ball", [] { return partOf("kenji", "Figure/Root/rig_Pelvis/rig_Torso/TorsoZone"); });
    expectItInFrontOfHisTummy();
    picture("beach_ball");

    restart();
    open("GardenLawn", -1.6f);
    stepSeconds(1);
    expectItInFrontOfHisTummy();
}

} // namespace dv::game
