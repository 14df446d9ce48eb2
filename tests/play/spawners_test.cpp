// The workshop's spawners and robot arm upstairs, and the garden's theatre, played by touch and found as they were
// left after a restart.

#include "engine/render/camera.h"
#include "game/camera/camera_controller.h"
#include "game/floors/floor_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/spawners/object_spawner_draggable.h"
#include "game/stage/stage_controller.h"
#include "game/surfaces/surface_interface.h"
#include "support/game/play_test.h"

#include <filesystem>
#include <map>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

constexpr float UPSTAIRS = 7.8f;

/// The box that a thing takes on the screen, as its sorting knows it.
Bounds boxOf(const Init& object) {
    return object.currentSortingData().ToBounds(object.transform());
}

/// Whether two boxes share some of their area.
bool overlap(const Bounds& one, const Bounds& other) {
    return one.min().x < other.max().x && one.max().x > other.min().x && one.min().y < other.max().y &&
           one.max().y > other.min().y;
}

class SpawnersPlayTest : public test::PlayTest {
protected:
    static std::string nameOf(const Init& object) {
        const auto spawned = object.objectId().AsSpawnableObjectId();
        return spawned ? spawned->instanceId.v : object.holder().sceneObjectId().v;
    }
    /// The live objects of a template, whatever their names.
    static std::vector<Handle<Init>> made(std::string_view address) {
        std::vector<Handle<Init>> found;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            const auto template_ = object->maybeTemplateAddress();
            if (template_ && template_->v == address && !object->wasDestroyed()) {
                found.push_back(object);
            }
        }
        return found;
    }
    static Init& thing(std::string_view name) {
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (nameOf(*object) == name) {
                return *object;
            }
        }
        throw std::runtime_error(format("The location has no {}.", name));
    }
    static std::string placeOf(std::string_view name) {
        if (const auto holder = holderObjectOf(thing(name))) {
            return nameOf(*holder);
        }
        const auto surface = thing(name).IsSnappedToSurface();
        return surface ? nameOf(surface->GetInit()) : "nothing";
    }
    static Vector2 middleOf(const Init& object) {
        return object.currentSortingData().WorldPosForCollisionCenter2D(object.transform());
    }
    static Vector2 at(std::string_view object, std::string_view part) {
        return XY(thing(object).sceneObject().find(part)->transform().position());
    }
    static std::size_t spawned(std::string_view spawner) {
        return dynamic_cast<ObjectSpawnerInit&>(thing(spawner)).spawnedObjects().size();
    }
    static StageControllerInit& stage() { return dynamic_cast<StageControllerInit&>(thing("GardenStage")); }
    static std::vector<int> decorations() {
        std::vector<int> numbers;
        for (const auto& changer : stage().stateChangers()) {
            numbers.push_back(changer->currentDecoration());
        }
        return numbers;
    }
    static bool shows(std::string_view part) { return thing("GardenStage").sceneObject().find(part)->isActiveSelf(); }
    /// How far the arm's claw is from the grip of its ball.
    static float reachGap() { return glm::distance(at("RobotArm", "Shoulder/Elbow/Hand"), at("ArmOrb", "Grip")); }

    void open(const std::string& floorButton, float x) {
        showMap();
        visit(floorButton);
        lookAt(x);
    }
    /// Pans along the ceiling, where nothing is in the way.
    /// A finger comes down at one place in the world, goes to another a little each frame, and lifts.
    void pull(Vector2 from, Vector2 to) {
        player.down(0, screen(from));
        step(15);
        for (int frame = 1; frame <= 40; ++frame) {
            player.move(0, screen(from + (to - from) * (frame / 40.f)));
        }
        step(5);
        player.up(0);
        stepSeconds(0.8f);
    }
    void carry(const Init& object, Vector2 to) { pull(middleOf(object), to); }
    void tapAt(Vector2 world, float seconds = 1) {
        player.tap(screen(world));
        stepSeconds(seconds);
    }
    void picture(std::string_view name) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / format("Spawners_{}.png", name));
        }
    }
};

TEST_F(SpawnersPlayTest, ThingsComeOutOfTheWorkshopsSpawnersTheArmFollowsItsBallAndAllIsAsLeftAfterARestart) {
    open("WorkshopUpstairs", -2.5f);
    ASSERT_EQ(spawned("LabFlaskCabinet"), 0u);

    // A finger on the cabinet comes away with a flask, and sets it down on the floor.
    pull(middleOf(thing("LabFlaskCabinet")), {-4.6f, UPSTAIRS - 2.9f});
    ASSERT_EQ(spawned("LabFlaskCabinet"), 1u);
    const auto& flask = *dynamic_cast<ObjectSpawnerInit&>(thing("LabFlaskCabinet")).spawnedObjects().front();
    EXPECT_NEAR(flask.position2D().x, -4.6f, 0.5f);
    EXPECT_LT(flask.position2D().y, UPSTAIRS - 1.8f) << "It has come down to the floor.";
    const std::string flaskName = nameOf(flask);
    const Vector2 flaskAt = flask.position2D();

    // The red button lets a red capsule into the tray once the machine has shaken.
    tapAt(at("CapsuleMachine", "RedButton"), 0.2f);
    EXPECT_TRUE(made("spawners/capsule_red").empty());
    stepSeconds(1);
    ASSERT_EQ(made("spawners/capsule_red").size(), 1u);
    EXPECT_EQ(spawned("CapsuleMachine"), 1u);
    const Init& capsule = *made("spawners/capsule_red").front();
    const std::string capsuleName = nameOf(capsule);
    const Vector2 capsuleAt = capsule.position2D();
    const std::string capsuleOn = placeOf(capsuleName);
    EXPECT_EQ(capsuleOn, "UpstairsLabGround") << "It has settled in the tray, on the floor below it.";

    // A tap on the party box drops something to wear beside it.
    const auto box = thing("party_box").GetProperty<ObjectSpawnerDraggable>();
    tapAt(middleOf(thing("party_box")));
    ASSERT_EQ(box->spawnedObjects().size(), 1u);
    const auto& worn = *box->spawnedObjects().front();
    EXPECT_LT(glm::distance(worn.position2D(), thing("party_box").position2D()), 1.2f);
    picture("left");

    // The choosing machine: the arrow turns its screen to the magnet, and the big button lets one out.
    lookAt(5);
    tapAt(at("ChoosingMachine", "Next"));
    tapAt(at("ChoosingMachine", "Go"));
    EXPECT_TRUE(made("spawners/rocket").empty());
    ASSERT_EQ(made("spawners/magnet").size(), 1u);
    const std::string magnetName = nameOf(*made("spawners/magnet").front());
    const Vector2 magnetAt = made("spawners/magnet").front()->position2D();
    const std::string magnetOn = placeOf(magnetName);

    // The ball is carried to the other side of the arm, and the claw follows it there.
    carry(thing("ArmOrb"), {5.9f, UPSTAIRS - 3.1f});
    const Vector2 ballAt = thing("ArmOrb").position2D();
    EXPECT_LT(ballAt.x, 6.3f);
    EXPECT_LT(reachGap(), 0.2f);
    picture("right");
    leave();

    restart();
    open("WorkshopUpstairs", 5);
    EXPECT_LT(glm::distance(thing(flaskName).position2D(), flaskAt), 0.01f);
    EXPECT_EQ(spawned("LabFlaskCabinet"), 1u);
    EXPECT_EQ(spawned("CapsuleMachine"), 1u);
    EXPECT_LT(glm::distance(thing(capsuleName).position2D(), capsuleAt), 0.01f) << "The capsule waits in its tray.";
    EXPECT_EQ(placeOf(capsuleName), capsuleOn);
    EXPECT_EQ(spawned("ChoosingMachine"), 1u);
    EXPECT_EQ(thing("party_box").GetProperty<ObjectSpawnerDraggable>()->spawnedObjects().size(), 1u);
    EXPECT_EQ(made("spawners/magnet").size(), 1u);
    EXPECT_LT(glm::distance(thing(magnetName).position2D(), magnetAt), 0.01f) << "The magnet waits where it came out.";
    EXPECT_EQ(placeOf(magnetName), magnetOn);
    EXPECT_LT(glm::distance(thing("ArmOrb").position2D(), ballAt), 0.01f);
    EXPECT_LT(reachGap(), 0.2f) << "The arm reaches for the ball where it was left.";
    picture("after_restart");
}

// Capsules let out one after another, and toys from the choosing machine, each lie on the floor in front of the
// machine, clear of the others and of what lay there already, as a flask let go in the capsule machine's tray and the
// party box beside it, where a child sees and takes each: they fell one onto the other into a column of overlapping
// things, then lay over what lay there, and what went out sideways fell back against the wall.
TEST_F(SpawnersPlayTest, WhatTheCapsuleAndChoosingMachinesLetOutLiesSideBySideInFrontOfThemAndClearOfWhatLiesThere) {
    struct Case {
        const char* machine;
        float x;
        std::vector<const char*> buttons;
        std::vector<const char*> made;
    };
    open("WorkshopUpstairs", -3.1f);
    pull(middleOf(thing("LabFlaskCabinet")), at("CapsuleMachine", "Tray") - Vector2(0.1f, 0.3f));
    const std::string flask = nameOf(*dynamic_cast<ObjectSpawnerInit&>(thing("LabFlaskCabinet")).spawnedObjects()[0]);
    for (const Case& machine :
         {Case{"CapsuleMachine", -3.1f, {"RedButton", "BlueButton"}, {"spawners/capsule_red", "spawners/capsule_blue"}},
          Case{"ChoosingMachine", 5.1f, {"Go"}, {"spawners/rocket"}}}) {
        SCOPED_TRACE(machine.machine);
        lookAt(machine.x);
        std::map<std::string, Bounds> there;
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (nameOf(*object) != machine.machine && placeOf(nameOf(*object)) == "UpstairsLabGround") {
                there[nameOf(*object)] = boxOf(*object);
            }
        }
        if (std::string_view(machine.machine) == "CapsuleMachine") {
            ASSERT_TRUE(there.contains(flask) && there.contains("party_box"));
            EXPECT_TRUE(overlap(there[flask], boxOf(thing(machine.machine)))) << "The flask lies in the tray";
        }
        for (int press = 0; press < 6; ++press) {
            tapAt(at(machine.machine, machine.buttons[press % machine.buttons.size()]), 1.5f);
        }
        std::vector<Handle<Init>> out;
        for (const char* address : machine.made) {
            for (const Handle<Init>& object : made(address)) {
                out.push_back(object);
            }
        }
        ASSERT_EQ(out.size(), 6u);
        const float feet = boxOf(thing(machine.machine)).min().y;
        for (std::size_t i = 0; i < out.size(); ++i) {
            SCOPED_TRACE(format("number {}", i + 1));
            EXPECT_EQ(placeOf(nameOf(*out[i])), "UpstairsLabGround");
            const Bounds one = boxOf(*out[i]);
            EXPECT_LT(one.min().y, feet) << "It lies in front of the machine, and not back against the wall.";
            EXPECT_NEAR(one.min().y, boxOf(*out[0]).min().y, 0.05f) << "All lie as far back as the first.";
            for (std::size_t j = i + 1; j < out.size(); ++j) {
                const Bounds other = boxOf(*out[j]);
                EXPECT_FALSE(overlap(one, other))
                    << "from (" << one.min().x << ", " << one.min().y << "), overlaps number " << j + 1 << ", from ("
                    << other.min().x << ", " << other.min().y << ")";
            }
            for (const auto& [name, box] : there) {
                EXPECT_FALSE(overlap(one, box)) << "from (" << one.min().x << ", " << one.min().y << "), overlaps "
                                                << name << ", from (" << box.min().x << ", " << box.min().y << ")";
            }
        }
        picture(machine.machine);
    }
}

// What the capsule machine lets out as the lift starts to take the view down from the workshop's upper floor lies in
// front of the machine clear of the flask in its tray, as it does with the view there: its place beside what lay there
// was looked for among what lay on the floor that the view rode to, and it fell from there onto that floor's ground.
TEST_F(SpawnersPlayTest, WhatTheCapsuleMachineLetsOutAsTheViewRidesAwayLiesClearOfWhatLiesInItsTray) {
    open("WorkshopUpstairs", -3.1f);
    pull(middleOf(thing("LabFlaskCabinet")), at("CapsuleMachine", "Tray") - Vector2(0.1f, 0.3f));
    const std::string flask = nameOf(*dynamic_cast<ObjectSpawnerInit&>(thing("LabFlaskCabinet")).spawnedObjects()[0]);
    ASSERT_TRUE(overlap(boxOf(thing(flask)), boxOf(thing("CapsuleMachine")))) << "The flask lies in the tray";

    tapAt(at("CapsuleMachine", "RedButton"), 0.1f);
    player.tap("FloorDown");
    ASSERT_TRUE(commonArgs().floorManager->isChangingFloor());
    ASSERT_TRUE(made("spawners/capsule_red").empty()) << "The capsule came out before the ride began.";
    ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }, 60 * 10));
    stepSeconds(1);
    const std::vector<Handle<Init>> out = made("spawners/capsule_red");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(placeOf(nameOf(*out[0])), "UpstairsLabGround");
    const Bounds capsule = boxOf(*out[0]);
    EXPECT_FALSE(overlap(capsule, boxOf(thing(flask))))
        << "from (" << capsule.min().x << ", " << capsule.min().y << "), over the flask";
    EXPECT_LT(capsule.min().y, boxOf(thing("CapsuleMachine")).min().y) << "It lies in front of the machine.";
}

TEST_F(SpawnersPlayTest, TheFlaskCabinetEmptiedOfItsSixFlasksLooksEmptyAndGivesNoneAlsoAfterARestart) {
    const auto showsFlasks = [] { return thing("LabFlaskCabinet").sceneObject().find("Flasks")->isActiveSelf(); };
    open("WorkshopUpstairs", -2.5f);
    EXPECT_TRUE(showsFlasks());
    for (int flask = 0; flask < 6; ++flask) {
        pull(middleOf(thing("LabFlaskCabinet")), {-5.6f + 0.5f * static_cast<float>(flask), UPSTAIRS - 2.9f});
    }
    ASSERT_EQ(spawned("LabFlaskCabinet"), 6u);
    EXPECT_FALSE(showsFlasks()) << "The sixth flask has emptied it.";
    picture("cabinet_emptied");
    leave();

    restart();
    open("WorkshopUpstairs", -2.5f);
    EXPECT_EQ(spawned("LabFlaskCabinet"), 6u);
    EXPECT_FALSE(showsFlasks()) << "Its six flasks are still about, so it is still empty.";
    pull(middleOf(thing("LabFlaskCabinet")), {-2.6f, UPSTAIRS - 2.9f});
    EXPECT_EQ(spawned("LabFlaskCabinet"), 6u) << "It gives no seventh.";
    EXPECT_FALSE(showsFlasks());
    picture("cabinet_after_restart");
}

TEST_F(SpawnersPlayTest, ANeighbourStandsOnTheStageItsButtonsChangeItAndItIsAsLeftAfterARestart) {
    open("GardenLawn", 1);
    EXPECT_EQ(decorations(), (std::vector{0, 0, 0}));
    EXPECT_TRUE(shows("Scene/Castle"));

    carry(thing("kenji"), {-2.1f, 0.1f});
    picture("carried");
    EXPECT_EQ(placeOf("kenji"), "StagePlatform/Top");

    tapAt(at("GardenStage", "Panel/BackdropButton"));
    tapAt(at("GardenStage", "Panel/SceneryButton"));
    tapAt(at("GardenStage", "Panel/SpotButton"));
    EXPECT_EQ(decorations(), (std::vector{1, 1, 1}));
    EXPECT_TRUE(shows("Scene/Forest"));
    EXPECT_FALSE(shows("Scene/Castle")) << "The first tap hides what the first visit showed.";
    EXPECT_NEAR(at("GardenStage", "Scene/Spot").x, at("GardenStage", "Scene/SpotMarkLeft").x, 0.01f);
    const float wavesUp = at("GardenStage", "Scene/Waves").y;
    EXPECT_GT(wavesUp, at("GardenStage", "Scene/Bushes").y + 0.3f) << "The waves have risen and the bushes gone down.";
    picture("stage");
    leave();

    restart();
    open("GardenLawn", 1);
    EXPECT_EQ(decorations(), (std::vector{1, 1, 1}));
    EXPECT_TRUE(shows("Scene/Forest"));
    EXPECT_FALSE(shows("Scene/Castle"));
    EXPECT_FALSE(shows("Scene/Sea"));
    EXPECT_NEAR(at("GardenStage", "Scene/Waves").y, wavesUp, 0.01f);
    EXPECT_NEAR(at("GardenStage", "Scene/Spot").x, at("GardenStage", "Scene/SpotMarkLeft").x, 0.01f);
    EXPECT_EQ(placeOf("kenji"), "StagePlatform/Top");
    tapAt(at("GardenStage", "Panel/BackdropButton"));
    EXPECT_TRUE(shows("Scene/Sea"));
    EXPECT_FALSE(shows("Scene/Forest"));
    picture("stage_after_restart");
}

} // namespace
} // namespace dv::game
