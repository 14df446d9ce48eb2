// The x-ray above the pink bed in the Clinic's wards, played by fingers: switched on, it shows the nurse once she lies
// in the bed, in x-ray skins and without her clothes; an illness adds its germs until it is cured; and after a restart
// the screen is on again and shows her where she was left.

#include "engine/scene/scene_object.h"
#include "game/camera/camera_controller.h"
#include "game/characters/character.h"
#include "game/clickables/toggle_clickable.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_support.h"
#include "game/figures/figure_runtime.h"
#include "game/health/diseases.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/x_ray/x_ray.h"
#include "support/game/play_test.h"

#include "engine/assets/asset_catalogue.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

constexpr auto NURSE = "characters/grown_up%nurse";

class XRayTest : public test::PlayTest {
protected:
    static XRay& xRay() { return *thing("XRay").GetPropertyOrLog<XRay>(); }
    static SpineCharacter& nurse() { return *thing(NURSE).GetPropertyOrLog<SpineCharacter>(); }
    static std::string holderOf(std::string_view id) {
        const auto holder = holderObjectOf(thing(id));
        return holder ? holder->sceneObject().name() : "nothing";
    }
    static bool screenIsOff() { return Handle(thing("XRay").sceneObject().find("Off"))->isActiveSelf(); }
    static std::string skinOf(const SpineCharacter& character, std::string_view slot) {
        for (const auto& part : character.bodyParts()) {
            if (part->slot() && part->slot()->name() == slot) {
                return part->skin().value() ? part->skin().value()->address() : "none";
            }
        }
        return "no such part";
    }
    static bool wearsAnything(const SpineCharacter& character) {
        return std::ranges::any_of(character.bodyParts(), [](const auto& part) {
            return part->clothing() && part->clothing()->equippedClothing();
        });
    }
    /// Drags a person by the head until the hips are there, and lets go.
    void move(std::string_view id, Vector2 to) {
        const auto partOf = [&](std::string_view path) {
            return Vector2(Handle(thing(id).sceneObject().find(path))->transform().position());
        };
        Vector2 finger = partOf("Figure/Head/Grip") + Vector2(0, 0.25f);
        player.down(0, screen(finger));
        step(15);
        for (int frame = 0; frame < 50; ++frame) {
            finger += (to - partOf("Hips")) * 0.15f;
            player.move(0, screen(finger));
        }
        step(15);
        player.up(0);
        stepSeconds(1.5f);
    }
    void shot(const std::string& name) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / (name + ".png"));
        }
    }
    /// How many pixels of the x-ray's screen are of the green that germs are drawn in.
    static int greenOnTheScreen() {
        const engine::Image picture = xRay().renderTexture()->readPixels();
        return static_cast<int>(std::ranges::count_if(picture.pixels(), [](const Color32& pixel) {
            return std::abs(int(pixel.r) - 0xa5) < 24 && std::abs(int(pixel.g) - 0xd6) < 24 &&
                   std::abs(int(pixel.b) - 0x7e) < 24;
        }));
    }
    void openWards() {
        visit("ClinicGroundFloor");
        player.tap("FloorUp");
        stepSeconds(3);
    }
};

TEST_F(XRayTest, TheScreenShowsTheNurseInTheBedInXRaySkinsWithHerIllnessAndAgainAfterARestart) {
    showMap();
    openWards();
    EXPECT_TRUE(screenIsOff());
    EXPECT_TRUE(wearsAnything(nurse()));

    // On, with nobody in the bed: the screen stays dark.
    player.tap("XRay");
    stepSeconds(0.5f);
    EXPECT_TRUE(xRay().renderTexture());
    EXPECT_FALSE(xRay().shownCopy());
    EXPECT_TRUE(screenIsOff());

    move(NURSE, Vector2(thing("PinkBed").sceneObject().find("Sleeper")->transform().position()));
    ASSERT_EQ(holderOf(NURSE), "Sleeper");
    stepSeconds(0.5f);
    ASSERT_TRUE(xRay().shownCopy());
    EXPECT_EQ(xRay().shownCharacter(), Handle(nurse()));
    EXPECT_FALSE(screenIsOff());
    const SpineCharacter& copy = *xRay().shownCopy();
    EXPECT_EQ(skinOf(copy, "top"), "dolls/body/x_ray");
    EXPECT_FALSE(wearsAnything(copy));
    // The nurse herself keeps her clothes, and the copy is drawn only for the x-ray's camera.
    EXPECT_TRUE(wearsAnything(nurse()));
    EXPECT_EQ(copy.rootTransform().sceneObject().layer(), 12);
    shot("x_ray_nurse");

    // An illness shows its germs on the screen, and curing takes them away at once.
    const Handle<DiseaseData> sniffles = engine::assets().load<DiseaseData>("health/diseases/sniffles");
    ASSERT_TRUE(sniffles);
    nurse().diseasesControllerInit()->SetDiseaseData(sniffles);
    EXPECT_EQ(skinOf(*xRay().shownCopy(), "top"), "dolls/body/x_ray_cold");
    nurse().diseasesControllerInit()->ForceCureCurrent();
    EXPECT_EQ(skinOf(*xRay().shownCopy(), "top"), "dolls/body/x_ray");

    // Off and on again: the copy goes with the show that made it.
    const Handle<SceneObject> firstCopy(xRay().shownCopy()->rootTransform().sceneObject());
    player.tap("XRay");
    stepSeconds(0.5f);
    EXPECT_FALSE(xRay().shownCopy());
    EXPECT_TRUE(screenIsOff());
    EXPECT_FALSE(firstCopy);
    player.tap("XRay");
    stepSeconds(0.5f);
    EXPECT_TRUE(xRay().shownCopy());
    leave();

    restart();
    showMap();
    openWards();
    EXPECT_EQ(holderOf(NURSE), "Sleeper");
    ASSERT_TRUE(xRay().shownCopy());
    EXPECT_FALSE(screenIsOff());

    // She gets up, and the screen goes dark.
    lookAt(-7.6f);
    move(NURSE, Vector2(-10.2f, 4.6f));
    EXPECT_NE(holderOf(NURSE), "Sleeper");
    EXPECT_FALSE(xRay().shownCopy());
    EXPECT_TRUE(screenIsOff());
}

// The patient that the ambulance brings, laid in the pink bed under the switched-on x-ray, falls ill while the screen
// shows her: her germs come onto the screen within the second that the copy takes to follow her. The copy's update
// was staggered as a picture's is, every fourth frame, and since it is asked for once a second, at 60 frames a second
// always on a frame of the same phase, it ran only for the characters whose phase that happened to be: for her it never
// did, and the screen kept the picture it was first drawn with, of her healthy.
TEST_F(XRayTest, ThePatientWhoFallsIllUnderTheScreenHasHerGermsShownOnIt) {
    showMap();
    visit("ClinicWards");
    const std::string patient = "characters/child%zoe";
    ASSERT_TRUE(stepUntil([&] { return find(patient) && patientInBed() == patient; }, 60 * 60));
    stepSeconds(12);
    move(patient, Vector2(thing("PinkBed").sceneObject().find("Sleeper")->transform().position()));
    ASSERT_EQ(holderOf(patient), "Sleeper");
    player.tap("XRay");
    stepSeconds(1.5f);
    ASSERT_TRUE(xRay().shownCopy());
    SpineCharacter& her = *thing(patient).GetPropertyOrLog<SpineCharacter>();
    ASSERT_EQ(xRay().shownCharacter(), Handle(her));
    const int healthy = greenOnTheScreen();

    her.diseasesControllerInit()->SetDiseaseData(engine::assets().load<DiseaseData>("health/diseases/sniffles"));
    stepSeconds(1.2f);
    EXPECT_EQ(skinOf(*xRay().shownCopy(), "top"), "dolls/body/x_ray_cold");
    EXPECT_GT(greenOnTheScreen(), healthy + 40) << "no germs came onto the screen";
}

} // namespace
} // namespace dv::game
