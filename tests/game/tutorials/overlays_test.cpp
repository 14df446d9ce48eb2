// The holes of the dimming overlay, which let a touch through, and the arrows between two points.

#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/register_types.h"
#include "game/tutorials/overlays.h"
#include "support/services/services_test.h"

namespace dv::game::tutorials {
namespace {

/// A point that stays where a test puts it, in canvas units.
struct FixedCutoutPoint final : CutoutPoint {
    explicit FixedCutoutPoint(Vector2 at) : at(at) {}
    bool isValid() const override { return valid; }
    Vector2 GetScreenPosition(const Camera*, const Canvas&) const override { return at; }
    Vector2 WorldPosition() const override { return at; }
    Vector2 at;
    bool valid = true;
};

struct FixedArrowPoint final : ArrowPoint {
    FixedArrowPoint(Vector2 at, float offset) : at(at), offset(offset) {}
    bool isValid() const override { return true; }
    float offsetTowardsOtherPoint() const override { return offset; }
    Vector3 GetWorldPosition() const override { return Vector3(at, 0); }
    Vector2 GetScreenPosition(const Camera*, const Canvas&) const override { return at; }
    Vector2 at;
    float offset;
};

constexpr auto OVERLAY = R"({
  "Canvas": {}, "RayCaster": {},
  "children": {
    "Holes": {
      "active": false, "UiRect": {"anchor": "Fill"},
      "OverlayCutouts": {"cutoutTemplate": "Hole", "overlayImage": "Dim", "raycaster": "..", "canvas": ".."},
      "children": {
        "Dim": {"UiRect": {"anchor": "Fill"}, "OverlayCutoutsImage": {"material": "/tutorials/dim"}},
        "Hole": {"UiRect": {"anchor": "BottomLeft", "pivot": 0.5, "size": 100}, "UiImage": {"touchTarget": false}}
      }
    },
    "Arrows": {
      "active": false, "UiRect": {"anchor": "Fill"},
      "OverlayArrows": {"template": "Arrow", "canvas": ".."},
      "children": {"Arrow": {"UiRect": {"anchor": "BottomLeft", "pivot": 0.5, "size": [120, 60]}, "UiImage": {}}}
    }
  }
})";

class OverlaysTest : public test::ServicesTest {
protected:
    void registerTypes(TypeRegistry& types) override { game::registerTypes(types); }

    void onStarted() override {
        ServicesTest::onStarted();
        assets().addFile("overlay.template.json", OVERLAY);
        root = &instantiate(*assets().load<SceneObject>("overlay"));
        holes = root->find("Holes")->component<OverlayCutouts>();
        arrows = root->find("Arrows")->component<OverlayArrows>();
    }

    /// Whether the dim takes a touch at that point of the canvas.
    bool taken(Vector2 at) const {
        const Canvas& canvas = *root->component<Canvas>();
        return holes->takesTouch(at * canvas.scaleFactor(), nullptr);
    }

    SceneObject* root = nullptr;
    OverlayCutouts* holes = nullptr;
    OverlayArrows* arrows = nullptr;
};

TEST_F(OverlaysTest, ATouchPassesOnlyStrictlyInsideAHoleAndTheLastHoleTakesTheDimWithIt) {
    const auto p = std::make_shared<FixedCutoutPoint>(Vector2(300, 300));
    const auto q = std::make_shared<FixedCutoutPoint>(Vector2(600, 300));
    holes->AddOverlay(p, p, 100);
    holes->AddOverlay(p, q, 60);
    EXPECT_TRUE(holes->sceneObject().isActiveSelf());
    EXPECT_FALSE(taken({250.5f, 300}));
    EXPECT_TRUE(taken({250, 300}));  // at half the size from the point: the dim
    EXPECT_FALSE(taken({450, 329})); // inside the band of the second hole
    EXPECT_TRUE(taken({450, 331}));

    // A hole whose point has gone is dropped after the frame; the one that is removed by its points goes at once.
    holes->RemoveOverlay(p, q);
    EXPECT_EQ(holes->overlays().size(), 1U);
    holes->RemoveOverlay(p, q);
    EXPECT_EQ(holes->overlays().size(), 1U);
    p->valid = false;
    step();
    EXPECT_TRUE(holes->overlays().empty());
    EXPECT_FALSE(holes->sceneObject().isActiveSelf());
}

TEST_F(OverlaysTest, AnArrowHidesWhileItsEndsAreTooCloseAndStopsShortOfBoth) {
    const auto from = std::make_shared<FixedArrowPoint>(Vector2(100, 100), 10);
    const auto to = std::make_shared<FixedArrowPoint>(Vector2(130, 100), 10);
    arrows->AddArrow(from, to);
    ASSERT_EQ(arrows->overlays().size(), 1U);
    const Handle<UiRect> visual = arrows->overlays().front().instantiatedVisual;
    EXPECT_FALSE(visual->sceneObject().isActiveSelf());

    to->at = {100, 200};
    step();
    const OverlayArrows::ArrowInstance& arrow = arrows->overlays().front();
    EXPECT_TRUE(visual->sceneObject().isActiveSelf());
    EXPECT_FLOAT_EQ(arrow.p1ScreenPos.y, 110);
    EXPECT_FLOAT_EQ(arrow.p2ScreenPos.y, 190);
    EXPECT_FLOAT_EQ(visual->width(), 80 + 60);
    EXPECT_FLOAT_EQ(visual->anchoredPosition().y, 150);

    arrows->RemoveArrow(from, to);
    EXPECT_FALSE(arrows->sceneObject().isActiveSelf());
}

TEST_F(OverlaysTest, TheDimIsClearedAlongEachHoleAndNoWhereOnceTheyHaveGone) {
    const auto p = std::make_shared<FixedCutoutPoint>(Vector2(300, 300));
    const auto q = std::make_shared<FixedCutoutPoint>(Vector2(600, 300));
    holes->AddOverlay(p, q, 60);
    // The dim has a copy of its own, since the holes are its own.
    const Material& dim = *root->find("Holes/Dim")->component<OverlayCutoutsImage>()->material();
    ASSERT_NE(&dim, assets().load<Material>("/tutorials/dim").get());
    ASSERT_EQ(dim.integer("_HoleCount"), 1);
    // The segment's ends and the radius, in the world where the dim is drawn: centred on the hole's picture, and as
    // long against the radius as the hole is against its size.
    const Vector4 ends = dim.vector("_Hole0");
    const float radius = dim.vector("_HoleRadii0").x;
    const Vector3 centre = holes->overlays().front().instantiatedVisual->transform().position();
    EXPECT_NEAR((ends.x + ends.z) / 2, centre.x, 0.01f);
    EXPECT_NEAR((ends.y + ends.w) / 2, centre.y, 0.01f);
    EXPECT_NEAR(glm::distance(Vector2(ends.x, ends.y), Vector2(ends.z, ends.w)) / radius, 300.f / 30, 0.01f);

    // No more holes are cleared than the dim's shader can take.
    for (int i = 0; i < OverlayCutouts::MAX_CLEARED_HOLES + 2; ++i) {
        holes->AddOverlay(p, p, 100);
    }
    EXPECT_EQ(dim.integer("_HoleCount"), OverlayCutouts::MAX_CLEARED_HOLES);
    p->valid = false;
    step();
    EXPECT_EQ(dim.integer("_HoleCount"), 0);
}

} // namespace
} // namespace dv::game::tutorials
