// The tutorials of a first start, followed by fingers alone. The title's play button and the map's ground floor lead to
// Home, where the apple goes onto the plate; in the garden the seeds go from the stand into a bed, which is watered
// until the plant has grown. Each goes on after a restart until it is done, and never comes back until the save is
// cleared.

#include "engine/render/camera.h"
#include "engine/storage/preferences.h"
#include "game/camera/camera_controller.h"
#include "game/garden/garden_zone.h"
#include "game/garden/gardening_step.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/tutorials/manager.h"
#include "game/tutorials/tutorial_behavior.h"
#include "services/settings/links.h"
#include "services/settings/settings.h"
#include "support/game/play_test.h"

#include <filesystem>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;
using tutorials::TutorialBehavior;

class GardenTutorialTest : public test::PlayTest {
protected:
    GardenTutorialTest() { showTutorials = true; }

    // The title's and Home's tutorials are past, as for a child who comes to the garden later.
    void onStarted() override {
        engine::preferences().setInt("totalTimesShown_MainMenuFirstStart", 1);
        engine::preferences().setInt("totalTimesShown_HomeFirstVisit", 1);
        PlayTest::onStarted();
    }

    static Init& thing(std::string_view name) {
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (object->sceneObject().name() == name && !object->wasDestroyed()) {
                return *object;
            }
        }
        throw std::runtime_error(format("The garden has no {}.", name));
    }
    static TutorialBehavior& tutorial() {
        const auto* object = app().scenes().findObject("GardenFirstSeed");
        if (!object || !object->component<TutorialBehavior>()) {
            throw std::runtime_error("The garden has no tutorial.");
        }
        return *object->component<TutorialBehavior>();
    }
    /// The title of the garden tutorial's active step, or nothing.
    static std::string activeStep() {
        const auto manager = tutorial().registeredManager;
        if (!manager || !manager->state().activeTutorial) {
            return "";
        }
        const auto& active = *manager->state().activeTutorial;
        return active.tutorial.get() == &tutorial() ? active.step()._title : "another tutorial";
    }
    static bool dims() {
        const auto* holes = app().scenes().findObject("GardenFirstSeed");
        const auto* dim = holes ? holes->parent()->find("Holes") : nullptr;
        return dim && dim->isActiveInHierarchy();
    }
    static GardenZoneInit& bed() { return dynamic_cast<GardenZoneInit&>(thing("BedLeft")); }
    static std::string bedStep() { return bed().currentStep().backing().name(); }
    static Vector2 middleOf(const Init& object) {
        return object.currentSortingData().WorldPosForCollisionCenter2D(object.transform());
    }
    static Vector2 overBed() { return bed().position2D() + Vector2(0.3f, 0.9f); }

    /// Moves the held thing to a place in the world in small steps.
    void carryTo(const Init& object, Vector2& finger, Vector2 to) {
        for (int frame = 0; frame < 40; ++frame) {
            finger += (to - middleOf(object)) * 0.2f;
            player.move(0, screen(finger));
        }
    }
    /// Holds a tool over the bed until its work is done, and sets it down in front of the bed.
    void work(const Init& tool, int frames, float putDownX) {
        Vector2 finger = middleOf(tool);
        player.down(0, screen(finger));
        player.wait(15);
        carryTo(tool, finger, overBed());
        player.wait(frames);
        carryTo(tool, finger, bed().position2D() + Vector2(putDownX, -0.9f));
        player.wait(10);
        player.up(0);
        player.wait(60);
    }
    void picture(std::string_view name) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / format("GardenTutorial_{}.png", name));
        }
    }
};

/// The title of the active step of a tutorial, "" when none is active, and "another tutorial" when one is.
std::string activeStepOf(const TutorialBehavior& tutorial) {
    const auto manager = tutorial.registeredManager;
    if (!manager || !manager->state().activeTutorial) {
        return "";
    }
    const auto& active = *manager->state().activeTutorial;
    return active.tutorial.get() == &tutorial ? active.step()._title : "another tutorial";
}

class FirstStartTutorialTest : public test::PlayTest {
protected:
    FirstStartTutorialTest() { showTutorials = true; }

    // The banner is shown only with a store address, which the game does not ship with.
    void onStarted() override {
        services::settings().set(services::LinkSettings::MORE_APPS, "https://example.org/store");
        PlayTest::onStarted();
    }

    static TutorialBehavior& tutorial(std::string_view name) {
        const auto* object = app().scenes().findObject(name);
        if (!object || !object->component<TutorialBehavior>()) {
            throw std::runtime_error(format("There is no tutorial {}.", name));
        }
        return *object->component<TutorialBehavior>();
    }
    static std::string menuStep() { return activeStepOf(tutorial("MenuFirstStart")); }
    static std::string homeStep() { return activeStepOf(tutorial("HomeFirstVisit")); }
    static Init& thing(std::string_view name) {
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (object->sceneObject().name() == name && !object->wasDestroyed()) {
                return *object;
            }
        }
        throw std::runtime_error(format("Home has no {}.", name));
    }
    static float viewX() { return commonArgs().cameraController().transform().position().x; }
    void toFloor(const std::string& button) {
        player.tap("BackToMap");
        player.until(button);
        player.wait(90);
        player.tap(button);
        player.until("BackToMap");
        player.wait(120);
    }
};

TEST_F(FirstStartTutorialTest, FingersAloneAreLedFromTheTitleThroughTheAppleUntilTheSaveIsCleared) {
    player.wait(90);
    player.dismiss("IntroPrivacyPopup/Window/Close");
    player.until("Play");
    player.wait(60);
    ASSERT_EQ(menuStep(), "Press play");

    // Outside the hole the dim takes the touch, and the title stays; inside it the play button works. The corner
    // buttons, slid in by now, lie under the dim as well.
    player.wait(100);
    for (const std::string corner :
         {"GrownUpsIcon/Button", "MoreAppsBanner/Button", "IntroPrivacyPolicyButton/Button"}) {
        EXPECT_TRUE(player.place(corner)) << corner;
        EXPECT_FALSE(player.reach(corner)) << corner;
    }
    EXPECT_TRUE(player.reach("Play"));
    player.tap(Vector2(420, 560));
    player.wait(60);
    EXPECT_EQ(menuStep(), "Press play");
    player.tap("Play");
    player.wait(120);
    EXPECT_EQ(menuStep(), "Open the ground floor");
    player.tap(Vector2(640, 350));
    player.wait(60);
    EXPECT_EQ(menuStep(), "Open the ground floor") << "The first floor's button lies outside the hole";
    player.tap("HomeGroundFloor");
    player.until("BackToMap");
    player.wait(120);
    EXPECT_EQ(engine::preferences().getInt("totalTimesShown_MainMenuFirstStart"), 1);
    ASSERT_EQ(homeStep(), "Pick up the apple");

    // The tomato beside the apple cannot be moved; the apple is picked up, and let go too early it falls back.
    Init& tomato = thing("tomato");
    const Vector2 tomatoAt = tomato.position2D();
    player.drag(std::string("tomato"), Vector2(300, 600));
    player.wait(30);
    EXPECT_LT(glm::distance(tomato.position2D(), tomatoAt), 0.01f);
    player.down(0, std::string("apple"));
    player.move(0, Vector2(500, 400));
    player.wait(30);
    EXPECT_EQ(homeStep(), "Carry it to the plate");
    player.move(0, Vector2(520, 640));
    player.wait(20);
    player.up(0);
    player.wait(40);
    EXPECT_EQ(homeStep(), "Pick up the apple");

    // The dim lies over the HUD's buttons as well: each is on the screen and out of reach, and a tap where the room
    // editor's button shows opens nothing.
    for (const std::string button : {"BackToMap", "RoomEditor", "CharacterEditor", "FloorUp"}) {
        EXPECT_TRUE(player.place(button)) << button;
        EXPECT_FALSE(player.reach(button)) << button;
    }
    player.tap(*player.place("RoomEditor"));
    player.wait(120);
    EXPECT_FALSE(player.reach("TopLeft/Exit")) << "The room editor opened under the dim";
    EXPECT_EQ(homeStep(), "Pick up the apple");

    // Leaving the game in the middle of it leaves nothing locked on another floor: the camera pans there.
    player.pause();
    restart();
    showMap();
    visit("HomeFirstFloor");
    EXPECT_EQ(homeStep(), "");
    const float before = viewX();
    player.drag(Vector2(900, 712), Vector2(60, 712));
    player.wait(60);
    EXPECT_GT(viewX() - before, 3);
    toFloor("HomeGroundFloor");
    EXPECT_EQ(homeStep(), "Pick up the apple");

    // Over the plate only the plate's hole is left, and letting go there finishes the tutorial.
    player.down(0, std::string("apple"));
    player.move(0, Vector2(600, 450));
    player.wait(20);
    player.move(0, std::string("plate_sky"));
    player.wait(30);
    EXPECT_EQ(homeStep(), "Let go over the plate");
    player.up(0);
    player.wait(60);
    EXPECT_EQ(homeStep(), "");
    EXPECT_EQ(tutorial("HomeFirstVisit").timesTutorialWasShown(), 1);
    leave();

    // After a restart neither comes back: the first floor opens from the map, and the tomato moves.
    restart();
    showMap();
    visit("HomeFirstFloor");
    leave();
    visit("HomeGroundFloor");
    EXPECT_FALSE(tutorial("HomeFirstVisit").registeredManager);
    Init& tomatoAgain = thing("tomato");
    const Vector2 tomatoNow = tomatoAgain.position2D();
    player.drag(std::string("tomato"), Vector2(300, 600));
    player.wait(60);
    EXPECT_GT(glm::distance(tomatoAgain.position2D(), tomatoNow), 0.5f);

    // Clearing the save from the title brings them back.
    player.tap("BackToMap");
    player.until("HomeGroundFloor");
    player.wait(90);
    player.tap("BackToTitle");
    player.wait(150);
    player.tap("Corner/Reset");
    player.wait(90);
    player.tap("Window/Reset");
    player.wait(240);
    EXPECT_EQ(engine::preferences().getInt("totalTimesShown_MainMenuFirstStart"), 0);
    EXPECT_EQ(engine::preferences().getInt("totalTimesShown_HomeFirstVisit"), 0);
    EXPECT_EQ(engine::preferences().getInt("totalTimesShown_GardenFirstSeed"), 0);
    player.tap("Play");
    player.wait(120);
    player.tap("HomeGroundFloor");
    player.until("BackToMap");
    player.wait(120);
    EXPECT_EQ(homeStep(), "Pick up the apple");
}

TEST_F(GardenTutorialTest, ItLeadsFromTheSeedsToAGrownPlantGoesOnAfterARestartAndNeverComesBack) {
    showMap();
    visit("GardenLawn");
    player.wait(60);
    picture("seeds");
    ASSERT_EQ(activeStep(), "Take the seeds");
    EXPECT_TRUE(dims());
    EXPECT_EQ(bedStep(), "mound");

    // The watering can lies outside the hole: a finger on it is swallowed, and it stays where it is.
    Init& can = thing("watering_can");
    const Vector2 canAt = can.position2D();
    player.drag(screen(middleOf(can)), screen(middleOf(can) + Vector2(2, 1)));
    player.wait(30);
    EXPECT_LT(glm::distance(can.position2D(), canAt), 0.01f);
    EXPECT_EQ(activeStep(), "Take the seeds");

    // The seeds are picked up and carried over the bed, but let go before they are in: the step falls back.
    Init& seeds = thing("seed_bag_tomato");
    Vector2 finger = middleOf(seeds);
    player.down(0, screen(finger));
    player.wait(15);
    carryTo(seeds, finger, overBed());
    player.wait(10);
    EXPECT_EQ(activeStep(), "Hold them over the bed");
    picture("over_bed");
    carryTo(seeds, finger, bed().position2D() + Vector2(2.2f, -0.9f));
    player.up(0);
    player.wait(30);
    EXPECT_EQ(activeStep(), "Take the seeds");
    EXPECT_EQ(bedStep(), "mound");

    // Held there long enough, the seed goes in, and the tutorial points at the watering can.
    work(seeds, 90, 2.2f);
    EXPECT_EQ(bedStep(), "seeded");
    EXPECT_EQ(activeStep(), "Water it");
    picture("water");
    // The dim lies over the way back to the map: pausing saves, as a child's leaving the game does.
    player.pause();

    // After a restart the seeded bed brings the tutorial back at the watering.
    restart();
    showMap();
    visit("GardenLawn");
    player.wait(60);
    EXPECT_EQ(activeStep(), "Water it");
    EXPECT_EQ(tutorial().timesTutorialWasShown(), 0);

    work(thing("watering_can"), 90, 0.9f);
    EXPECT_EQ(bedStep(), "watered");
    EXPECT_EQ(activeStep(), "Water it");
    work(thing("watering_can"), 90, 0.9f);
    EXPECT_EQ(bedStep(), "grown");
    player.wait(30);
    EXPECT_EQ(activeStep(), "");
    EXPECT_FALSE(dims());
    EXPECT_EQ(tutorial().timesTutorialWasShown(), 1);
    picture("grown");
    leave();

    // Done once, it is not shown again: the other bed is a mound, the seeds lie on the stand, and nothing dims.
    restart();
    showMap();
    visit("GardenLawn");
    player.wait(60);
    EXPECT_EQ(activeStep(), "");
    EXPECT_FALSE(tutorial().registeredManager);
    EXPECT_FALSE(dims());
    Init& canAgain = thing("watering_can");
    const Vector2 canNow = canAgain.position2D();
    player.drag(screen(middleOf(canAgain)), screen(middleOf(canAgain) + Vector2(1.5f, 0)));
    player.wait(60);
    EXPECT_GT(glm::distance(canAgain.position2D(), canNow), 0.5f) << "Nothing holds the can any more";
}

} // namespace
} // namespace dv::game
