// What comes into a location once it is open.

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_controller.h"
#include "game/floors/floor_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/spawning.h"
#include "support/game/play_test.h"

namespace dv::game {
namespace {

class ArrivalsPlayTest : public test::PlayTest {
protected:
    /// The page of the picture of a thing, which nothing else shows yet.
    static const engine::Texture& pageOf(const InteractableObjectHolderInit& thing) {
        const engine::SceneObject* picture = thing.interactableInit().sceneObject().find("Picture");
        const engine::Sprite* sprite =
            picture ? picture->requireComponent<engine::SpriteRenderer>().sprite().get() : nullptr;
        if (!sprite || !sprite->texture()) {
            throw std::runtime_error("It has no picture.");
        }
        if (sprite->texture()->hasSeenMap()) {
            throw std::runtime_error("Its page is read already: nothing then tells that its arrival asked for it.");
        }
        return *sprite->texture();
    }
};

// A thing that comes once Home is open, as one bought from the catalogue does, has the page of its picture read for
// where it hides what is behind it a couple of frames after it came, as what was there at the opening had, so that the
// first finger on it, or on somebody behind it, does not wait for the page to be read. One that comes far along the
// floor, as a visitor comes into the taxi while it is away, is switched off until the view comes near, and has its
// page read as the view comes to it.
TEST_F(ArrivalsPlayTest, AThingThatComesOnceALocationIsOpenHasThePageOfItsPictureReadOnceItIsShown) {
    showMap();
    visit("HomeGroundFloor");
    stepSeconds(1);
    const Vector2 view(commonArgs().cameraController().transform().position());
    // Of the garden's pages, which nothing at Home shows.
    const Handle<InteractableObjectHolderInit> lounger =
        Spawning::Spawn(Vector3(view, 0), {"neighbours/things/sun_lounger"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(lounger);
    const engine::Texture& loungers = pageOf(*lounger);
    step(2);
    EXPECT_TRUE(loungers.hasSeenMap());

    const float far = commonArgs().floorManager->currentFloor().floorBorders().rightBorder->position().x - 2;
    const Handle<InteractableObjectHolderInit> planet =
        Spawning::Spawn(Vector3(far, view.y, 0), {"holograms/planet"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(planet);
    const engine::Texture& planets = pageOf(*planet);
    step(2);
    ASSERT_FALSE(planet->interactableInit().sceneObject().isActiveInHierarchy()) << "It is not switched off far away.";
    lookAt(far);
    ASSERT_TRUE(planet->interactableInit().sceneObject().isActiveInHierarchy());
    EXPECT_TRUE(planets.hasSeenMap());
}

// Only what comes on is looked at, so a thing must be taken up again each time it comes on until it has been shown for
// a whole frame: one switched off again on the frame after it came, before it was shown for a frame, and one that
// comes on only with what it lies in, as somebody seated in a car that is away, have their pages read once they have
// been shown for a frame, and not before.
TEST_F(ArrivalsPlayTest, AThingSwitchedOffBeforeItWasShownForAFrameOrComingOnWithWhatItLiesInHasItsPageReadWhenShown) {
    showMap();
    visit("HomeGroundFloor");
    stepSeconds(1);
    const Vector2 view(commonArgs().cameraController().transform().position());
    const Handle<InteractableObjectHolderInit> lounger =
        Spawning::Spawn(Vector3(view, 0), {"neighbours/things/sun_lounger"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(lounger);
    const engine::Texture& loungers = pageOf(*lounger);
    InteractableObjectBaseInit& thing = lounger->interactableInit();
    step(1);
    thing.SetDisableObjectTag("test", true);
    step(3);
    ASSERT_FALSE(thing.sceneObject().isActiveInHierarchy());
    EXPECT_FALSE(loungers.hasSeenMap()) << "It was read before it had been shown for a whole frame.";
    thing.SetDisableObjectTag("test", false);
    step(1);
    EXPECT_FALSE(loungers.hasSeenMap()) << "It was read on the frame that it came on again.";
    step(1);
    EXPECT_TRUE(loungers.hasSeenMap()) << "It was not read once it had come on again.";

    engine::SceneObject& car = engine::SceneObject::create("Car");
    car.transform().setPosition(Vector3(view, 0));
    car.setActive(false);
    const Handle<InteractableObjectHolderInit> planet =
        Spawning::Spawn(Vector3(view + Vector2(1, 0), 0), {"holograms/planet"}, commonArgs());
    ASSERT_TRUE(planet);
    planet->backing().sceneObject().setParent(&car);
    const engine::Texture& planets = pageOf(*planet);
    step(3);
    ASSERT_TRUE(planet->interactableInit().sceneObject().isActiveSelf());
    ASSERT_FALSE(planet->interactableInit().sceneObject().isActiveInHierarchy());
    EXPECT_FALSE(planets.hasSeenMap());
    car.setActive(true);
    step(2);
    ASSERT_TRUE(planet->interactableInit().sceneObject().isActiveInHierarchy());
    EXPECT_TRUE(planets.hasSeenMap()) << "It was not read once what it lies in came on.";
}

} // namespace
} // namespace dv::game
