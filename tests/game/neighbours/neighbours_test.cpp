#include "core/json/json.h"
#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/liquids/liquid_container.h"
#include "game/neighbours/character.h"
#include "game/saving/object_resolver.h"
#include "game/saving/save_data.h"
#include "support/game/location_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace dv::test;

constexpr const char* TORSO = "Figure/Root/rig_Pelvis/rig_Torso/";

class NeighbourTest : public LocationTest {
protected:
    CharacterInit& nia() const { return dynamic_cast<CharacterInit&>(object("nia")); }
    Vector2 partOf(std::string_view path) const {
        return Vector2(Handle(nia().sceneObject().find(path))->transform().position());
    }
    Vector2 head() const { return partOf(std::string(TORSO) + "Head/Grip"); }
    Vector2 whole() const { return partOf("Whole"); }
    std::vector<std::string> worn() const {
        std::vector<std::string> names;
        for (const ClothingPiece& piece : nia().appliedClothes().value()) {
            names.push_back(piece.templateAddress.v);
        }
        return names;
    }
    static std::string nameOf(const Option<SnappedState>& slot) {
        return slot && slot->holderData.snapperObject ? slot->holderData.snapperObject->name() : "";
    }
    void openWithNia() {
        open();
        spawn("neighbours/nia", {0, GROUND_Y});
        settle();
    }
};

TEST_F(NeighbourTest, ClothesGoOnOverTheUndergarmentsAndWhatTheyReplaceIsDropped) {
    openWithNia();
    EXPECT_EQ(worn(), (std::vector<std::string>{"neighbours/clothes/tee_coral", "neighbours/clothes/shorts_green"}));
    spawn("neighbours/clothes/sundress", {3, GROUND_Y});
    drag("sundress", whole());
    EXPECT_EQ(worn(), std::vector<std::string>{"neighbours/clothes/sundress"});
    // The top and the shorts that the dress replaced lie beside her as new loose pieces.
    EXPECT_EQ(objects("tee_coral").size(), 1u);
    EXPECT_EQ(objects("shorts_green").size(), 1u);
    EXPECT_LT(std::abs(object("tee_coral").position2D().x - nia().position2D().x), 0.26f);

    spawn("neighbours/clothes/striped_top", {3, GROUND_Y});
    drag("striped_top", whole());
    EXPECT_EQ(worn(), std::vector<std::string>{"neighbours/clothes/striped_top"}) << "The dress goes off.";
    EXPECT_EQ(objects("sundress").size(), 1u);
    // The legs, which the dress covered, show the underpants now.
    const auto& pants = nia().skeleton().bottomClothingLayer().clothesLibraryAsset();
    ASSERT_TRUE(pants);
    EXPECT_EQ(pants->name(), "undergarments");

    spawn("neighbours/clothes/trousers", {3, GROUND_Y});
    drag("trousers", whole());
    spawn("neighbours/clothes/trainers", {3, GROUND_Y});
    drag("trainers", whole());
    EXPECT_EQ(worn(), (std::vector<std::string>{"neighbours/clothes/striped_top", "neighbours/clothes/trousers",
                                                "neighbours/clothes/trainers"}));
    // The trousers go over the shoes.
    const float shin = Handle(nia().skeleton().legs()._rLeg2Pants)->position().z;
    const float shoe = Handle(nia().skeleton().legs()._rLeg3AClothing)->position().z;
    EXPECT_LT(shin, shoe);

    reopen();
    EXPECT_EQ(worn(), (std::vector<std::string>{"neighbours/clothes/striped_top", "neighbours/clothes/trousers",
                                                "neighbours/clothes/trainers"}));
}

TEST_F(NeighbourTest, AHelmetHidesTheHairAndTakesOffTheGlassesAndASecondHatKnocksTheFirstOff) {
    openWithNia();
    spawn("neighbours/headgear/glasses", {3, GROUND_Y});
    drag("glasses", head());
    EXPECT_EQ(nameOf(nia().head().maybeGlasses()), "glasses");

    spawn("neighbours/headgear/helmet", {-3, GROUND_Y});
    drag("helmet", head());
    EXPECT_EQ(nameOf(nia().head().maybeHat()), "helmet");
    EXPECT_EQ(nameOf(nia().head().maybeGlasses()), "") << "The helmet took the glasses off.";
    EXPECT_EQ(object("glasses").IsSnappedToSurface().isEmpty(), false) << "They fell to the ground.";
    stepSeconds(0.5f);
    EXPECT_FALSE(nia().sceneObject().find(std::string(TORSO) + "Head/HairPivot/Hair")->isActiveInHierarchy());

    spawn("neighbours/headgear/top_hat", {3, GROUND_Y});
    drag("top_hat", head());
    EXPECT_EQ(nameOf(nia().head().maybeHat()), "top_hat");
    EXPECT_TRUE(object("helmet").IsSnappedToSurface());
    stepSeconds(0.5f);
    EXPECT_TRUE(nia().sceneObject().find(std::string(TORSO) + "Head/HairPivot/Hair")->isActiveInHierarchy());
}

} // namespace
} // namespace dv::game
