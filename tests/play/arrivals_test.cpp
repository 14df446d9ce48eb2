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

} // namespace
} // namespace dv::game
