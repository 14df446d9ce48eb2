#include "engine/render/camera.h"
#include "game/camera/camera_controller.h"
#include "game/parallax/parallax.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

class ParallaxTest : public LocationTest {
protected:
    /// A backdrop 4 wide at x = 2 with a far layer that follows the camera by half, and a near one that stays.
    void openBackdrop() {
        open(
            R"({"Backdrop": {"extends": "test/thing", "position": [2, 0], "InteractableObjectHolder": {"interactableObject": {
                     "sortingData": {"size": [4, 2, 0.01]},
                     "properties": {"Parallax": {"layers": [
                         {"layerTransform": "Far", "parallaxFactor": 0.5, "centeringFactor": 1},
                         {"layerTransform": "Near", "parallaxFactor": 0}]}}}},
                     "children": {"Far": {"position": [0, 0.5]}, "Near": {"position": [0.5, 0.2]}}},
                 "Other": {"position": [40, 0, -10], "Camera": {"orthographicSize": 1, "cullingMask": 0, "order": 10}}})");
        settle();
    }
    float x(std::string_view layer) const {
        return object("Backdrop").sceneObject().find(layer)->transform().position().x;
    }
    Camera& camera() const { return commonArgs().cameraController().MainCamera(); }
};

TEST_F(ParallaxTest, AFarLayerFollowsHalfTheCamerasTravelAndANearOneStays) {
    openBackdrop();
    const float width = 2 * camera().orthographicSize() * camera().aspect();
    const float maxOffset = (width + 4) / 2;
    Parallax& parallax = property<Parallax>("Backdrop");

    // With the camera at the backdrop's middle, a fully centred layer is where it was authored.
    parallax.UpdateLayerPositions({2, 0, -10});
    EXPECT_NEAR(x("Far"), 2, 1e-4f);
    EXPECT_NEAR(x("Near"), 2.5f, 1e-4f);

    // Half way to the right end of the range, it has moved a quarter of the range's half.
    parallax.UpdateLayerPositions({2 + maxOffset / 2, 0, -10});
    EXPECT_NEAR(x("Far"), 2 + maxOffset / 4, 1e-3f);
    EXPECT_NEAR(x("Near"), 2.5f, 1e-4f);

    // Beyond the left end it stands as at the end.
    parallax.UpdateLayerPositions({2 - maxOffset - 5, 0, -10});
    EXPECT_NEAR(x("Far"), 2 - maxOffset / 2, 1e-3f);

    // The backdrop moves, and set up again the layers keep their places on it.
    object("Backdrop").getTransform().SetPosition2D({5, 0});
    parallax.SetupPositions(false);
    parallax.UpdateLayerPositions({5, 0, -10});
    EXPECT_NEAR(x("Far"), 5, 1e-3f);
    EXPECT_NEAR(x("Near"), 5.5f, 1e-3f);

    // Each frame the game camera, about to draw, puts the layers where it stands; another camera that draws after it
    // moves nothing.
    parallax.UpdateLayerPositions({5 - maxOffset, 0, -10});
    const float aside = x("Far");
    step(1);
    const float drawn = x("Far");
    parallax.UpdateLayerPositions(camera().transform().position());
    EXPECT_NEAR(x("Far"), drawn, 1e-4f);
    EXPECT_GT(std::abs(drawn - aside), 0.1f);
}

TEST_F(ParallaxTest, AStandAloneBackdropFollowsItsContentOnlyWithinItsRange) {
    open(R"({"Mono": {"position": [1, 0], "ParallaxMono": {"camera": "Lens", "contentTransform": "../MonoContent",
                 "parallaxSize": [4, 2], "layers": [{"layerTransform": "Still", "parallaxFactor": 1},
                                                    {"layerTransform": "Follows", "parallaxFactor": 0}]},
                 "children": {"Lens": {"position": [0, 0, -10],
                                       "Camera": {"orthographicSize": 1, "cullingMask": 0, "order": -1}},
                              "Still": {"position": [0.5, 0]}, "Follows": {}}},
             "MonoContent": {"position": [1, 0]}})");
    settle();
    const auto at = [&](std::string_view path) { return sceneObject(path).transform().position().x; };
    const Camera& lens = *sceneObject("Lens").component<Camera>();
    const float right = 1 + (2 * lens.orthographicSize() * lens.aspect() + 4) / 2;

    // A factor of 0 follows the content all the way, one of 1 keeps still.
    sceneObject("MonoContent").transform().setPosition({2, 0, 0});
    step(1);
    EXPECT_NEAR(at("Follows"), 2, 1e-4f);
    EXPECT_NEAR(at("Still"), 1.5f, 1e-4f);

    // Beyond the end of its range the layers stay where they were.
    sceneObject("MonoContent").transform().setPosition({right + 1, 0, 0});
    step(1);
    EXPECT_NEAR(at("Follows"), 2, 1e-4f);
    sceneObject("MonoContent").transform().setPosition({right - 0.5f, 0, 0});
    step(1);
    EXPECT_NEAR(at("Follows"), right - 0.5f, 1e-4f);
}

} // namespace
} // namespace dv::game
