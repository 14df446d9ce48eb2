// What a finger lets go lands where the child sees it and takes it again: clear of the round buttons at the screen's
// sides where the view cannot pan it out from under them, and neither wholly behind another thing nor hiding one.

#include "engine/collision/collider.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/panel_in_sight.h"
#include "game/hud/ui_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/surfaces/surface_interface.h"
#include "support/game/play_test.h"

#include <filesystem>
#include <tuple>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

class LandingsInSightTest;

struct LetGo {
    const char* name;
    /// Lets something go there, and gives what must then be seen and taken: what was let go first.
    std::vector<std::string> (LandingsInSightTest::*play)();
};

class LandingsInSightTest : public test::PlayTest, public testing::WithParamInterface<std::tuple<LetGo, Vector2Int>> {
public:
    static Vector2 size() { return Vector2(std::get<1>(GetParam())); }
    static Vector2 middleOf(const Init& thing) {
        return thing.currentSortingData().WorldPosForCollisionCenter2D(thing.transform());
    }
    static Bounds boxOf(const Init& thing) { return thing.currentSortingData().ToBounds(thing.transform()); }
    static std::string placeOf(std::string_view id) {
        const auto surface = thing(id).IsSnappedToSurface();
        return surface ? surface->GetInit().sceneObject().name() : "nothing";
    }
    /// The round buttons at the screen's left and right sides, the drawer's among them, that draw something, on the
    /// screen. The one in the top middle is left out: the view pans what lies under it out either way.
    static std::vector<std::pair<std::string, Rect>> sideButtons() {
        std::vector<Handle<engine::UiRect>> buttons = commonArgs().uiManager->shownButtons();
        buttons.push_back(engine::app().scenes().findObject("DrawerButton")->component<engine::UiRect>());
        std::vector<std::pair<std::string, Rect>> sides;
        for (const Handle<engine::UiRect>& button : buttons) {
            const Rect hud = screenRectOf(*button);
            if (button->sceneObject().isActiveInHierarchy() && std::abs(hud.center().x - size().x / 2) > size().x / 4 &&
                !button->sceneObject().componentsInChildren<engine::UiImage>().empty()) {
                sides.emplace_back(button->sceneObject().name(), hud);
            }
        }
        return sides;
    }
    static Rect onScreen(const Bounds& world) {
        const Vector2 a = screen(XY(world.min()));
        const Vector2 b = screen(XY(world.max()));
        return Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
    }
    /// The boxes of the things near it that are drawn in front of it.
    static std::vector<Bounds> inFrontOf(const Init& thing) {
        std::vector<Bounds> before;
        const Bounds box = boxOf(thing);
        for (const auto& [other, holder] : commonArgs().resolver->initToHolder()) {
            if (!other || other.get() == &thing || other->wasDestroyed() ||
                !other->sceneObject().isActiveInHierarchy() || other->position3D().z >= thing.position3D().z ||
                other->backing().surfaceCutoutsBehavior() != SurfaceCutoutsBehavior::RegularItem ||
                other->isCharacter()) {
                continue;
            }
            const Bounds near = boxOf(*other);
            if (near.min().x < box.max().x && near.max().x > box.min().x && near.min().y < box.max().y &&
                near.max().y > box.min().y) {
                before.push_back(near);
            }
        }
        return before;
    }
    /// A point of it, as near its middle as there is one, that neither a thing in front of it nor a side button
    /// covers.
    static Option<Vector2> openPointOf(const Init& thing) {
        const Bounds box = boxOf(thing);
        const std::vector<Bounds> before = inFrontOf(thing);
        const auto buttons = sideButtons();
        Option<Vector2> best;
        constexpr int STEPS = 9;
        for (int column = 0; column < STEPS; ++column) {
            for (int row = 0; row < STEPS; ++row) {
                const Vector2 point =
                    XY(box.min()) + XY(box.size()) * (Vector2(column, row) + 0.5f) / static_cast<float>(STEPS);
                const Vector2 seen = screen(point);
                const bool covered =
                    std::ranges::any_of(before,
                                        [&](const Bounds& other) { return other.contains(Vector3(point, 0)); }) ||
                    std::ranges::any_of(buttons, [&](const auto& button) { return button.second.contains(seen); }) ||
                    seen.x < 0 || seen.x > size().x || seen.y < 0 || seen.y > size().y;
                if (!covered &&
                    (!best || glm::distance(point, Vector2(box.center)) < glm::distance(*best, Vector2(box.center)))) {
                    best = point;
                }
            }
        }
        return best;
    }

protected:
    void configure(engine::ApplicationOptions& options) override {
        PlayTest::configure(options);
        options.screenSize = std::get<1>(GetParam());
    }

    void open(float x) {
        showMap();
        visit("HomeGroundFloor");
        stepSeconds(1);
        lookAt(x);
        stepSeconds(1);
    }
    /// Pans to an end of the floor, until the view stops.
    void panToTheEnd(int side) {
        for (int pan = 0; pan < 20; ++pan) {
            const float before = cameraX();
            const Vector2 from(size().x * (side > 0 ? 0.8f : 0.2f), size().y - 10);
            player.drag(from, Vector2(size().x - from.x, from.y));
            stepSeconds(1);
            if (std::abs(cameraX() - before) < 0.01f) {
                return;
            }
        }
    }
    /// Picks it up, steers it until its middle is at `to`, and lets go.
    void carry(std::string_view id, Vector2 to) {
        Vector2 finger = middleOf(thing(id));
        player.down(0, screen(finger));
        step(15);
        for (int frame = 0; frame < 50; ++frame) {
            finger += (to - middleOf(thing(id))) * 0.15f;
            player.move(0, screen(finger));
        }
        step(15);
        ASSERT_EQ(placeOf(id), "nothing") << id << " is carried";
        player.up(0);
        stepSeconds(2);
    }
    void picture(const std::string& what) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::ranges::replace(test, '/', '_');
            player.shot(std::filesystem::path(folder) / format("{}_{}.png", test, what));
        }
    }

public:
    // The view that Home's ground floor opens with is the kitchen's end, with the drawer's button at the bottom left.
    std::vector<std::string> thePotInTheKitchensFarCorner() {
        open(-12);
        panToTheEnd(-1);
        const Bounds floor = thing("pot").IsSnappedToSurface()->cachedCollider().bounds();
        carry("pot", XY(floor.min()) + Vector2(0.5f, 0.3f));
        return {"pot"};
    }
    // The bookcase's top shelf reaches to the living room's right end, under the button that goes a floor down.
    std::vector<std::string> theBallOnTheTopShelfAtTheLivingRoomsRightEnd() {
        open(12);
        panToTheEnd(1);
        carry("ball", thing("Bookcase").position2D() + Vector2(0.75f, 3.7f));
        return {"ball", "cactus", "vase"};
    }
    // With the vase and the cactus taken down, the ball is let go on the top shelf, and the snow globe on the ball,
    // wherever it has come to rest: the shelf's middle, where it fits, reaches under the button that goes a floor
    // down with the view at the floor's right end, and the ball falls past.
    std::vector<std::string> theSnowGlobeOnTheBallLetGoOnTheTopShelf() {
        open(11.5f);
        const Vector2 bookcase = thing("Bookcase").position2D();
        carry("vase", bookcase + Vector2(-1.8f, 0.5f));
        carry("cactus", bookcase + Vector2(-2.6f, 0.5f));
        carry("ball", bookcase + Vector2(-0.3f, 3.7f));
        carry("snow_globe", middleOf(thing("ball")) + Vector2(0, 0.2f));
        return {"snow_globe", "ball"};
    }
    // The right counter holds the glass and the blender; a toy car from the drawer is let go over its middle.
    std::vector<std::string> aToyFromTheDrawerOnTheFullCounter() {
        open(-4.7f);
        player.tap("DrawerButton");
        stepSeconds(1);
        player.tap("Tab_things");
        stepSeconds(1);
        carry("travel_car", Vector2(-4.7f, -0.2f));
        player.tap("DrawerButton");
        stepSeconds(1);
        return {"travel_car", "glass", "blender"};
    }
    // The strip of counter beside the sink is narrower than an apple, and holds the sponge at its middle; the apple is
    // let go just above it.
    std::vector<std::string> theAppleOverTheSpongeBesideTheSink() {
        open(-8.5f);
        carry("apple", middleOf(thing("sponge")) + Vector2(-0.2f, 1.6f));
        return {"apple", "sponge"};
    }
    // The apple is let go before the blender's foot, below its jar, which would take it, and comes to the counter's
    // front; then the knife over the blender.
    std::vector<std::string> theKnifeOverTheBlenderAndTheApple() {
        // Between the two, so that on a narrow screen the view shows the apple by the sink and the blender both.
        open(-7);
        carry("apple", middleOf(thing("blender")) + Vector2(0, -0.4f));
        carry("knife", middleOf(thing("blender")) + Vector2(0, 0.6f));
        return {"knife", "apple"};
    }
    // The television stand's niche, a low shelf, holds a book; the cactus is let go on the floor just before it.
    std::vector<std::string> theCactusBeforeTheTelevisionStandsNiche() {
        open(11.5f);
        const engine::SceneObject* niche = thing("TelevisionStand").sceneObject().find("Niche");
        const auto piece =
            niche ? commonArgs().resolver->TryGetObjectInit(
                        Handle(niche->requireComponent<InteractableObjectHolder>().interactableObject()), true)
                  : nullptr;
        const auto shelf = piece ? piece->GetProperty<ISurface>() : nullptr;
        const LyingObjects lying = shelf ? shelf->snappedObjects() : LyingObjects();
        EXPECT_FALSE(lying.empty()) << "the niche holds nothing";
        const Vector2 before = thing("TelevisionStand").position2D() + Vector2(0, -0.25f);
        carry("cactus", before + Vector2(0, 0.4f));
        std::vector<std::string> seen{"cactus"};
        for (const Handle<Init>& each : lying) {
            const auto spawned = each->objectId().AsSpawnableObjectId();
            seen.push_back(spawned ? spawned->v : each->holder().sceneObjectId().v);
        }
        return seen;
    }
    // The ambulance parked at the wards' end holds its heart starter on a rail inside; a finger lets it go with the
    // germ that lies at the back of the mint bed's blanket under it, where it comes down on the blanket's back edge.
    // The nurse stands before the bed's foot end.
    std::vector<std::string> theHeartStarterOverTheGermOnTheMintBed() {
        showMap();
        visit("ClinicWards");
        // It fetches its first patient meanwhile, and stands open.
        stepSeconds(20);
        panToTheEnd(-1);
        player.drag("Defibrillator", screen(middleOf(thing("germ"))));
        stepSeconds(2);
        return {"AmbulanceDefibrillator", "germ"};
    }
    // With the nurse taken aside, past the pink bed, the teddy from that bed's foot is let go over the two of them.
    std::vector<std::string> theTeddyOverTheHeartStarterAndTheGerm() {
        theHeartStarterOverTheGermOnTheMintBed();
        lookAt((thing("germ").position2D().x + thing("clinic_teddy").position2D().x) / 2);
        carryByHead("nurse", Vector2(-0.6f, thing("nurse").position2D().y + 1));
        EXPECT_GT(thing("nurse").position2D().x, -1.2f) << "She was not taken aside.";
        player.drag("teddy", screen(middleOf(thing("germ"))));
        stepSeconds(2);
        return {"clinic_teddy", "AmbulanceDefibrillator", "germ"};
    }
};

// Each is seen where it has come to rest: on the screen, with at least half of it shown past the things drawn in front
// of it, and what was let go clear of the side buttons. A press on a point of each that nothing covers then takes it up
// again.
TEST_P(LandingsInSightTest, WhatIsLetGoLandsWhereItIsSeenAndAPressTakesIt) {
    constexpr float SLACK = 4;
    const LetGo& letGo = std::get<0>(GetParam());
    const std::vector<std::string> seen = (this->*letGo.play)();
    picture("landed");
    for (const std::string& id : seen) {
        SCOPED_TRACE(id + " on " + placeOf(id));
        const Init& each = thing(id);
        const Rect area = onScreen(boxOf(each));
        EXPECT_TRUE(area.xMin() >= -SLACK && area.xMax() <= size().x + SLACK && area.yMin() >= -SLACK &&
                    area.yMax() <= size().y + SLACK)
            << "off the screen: " << area.xMin() << ", " << area.yMin() << " to " << area.xMax() << ", " << area.yMax();
        const std::vector<Bounds> before = inFrontOf(each);
        EXPECT_GE(shownOf(boxOf(each), before), 0.5f) << "hidden behind " << before.size() << " things";
        if (id == seen.front()) {
            for (const auto& [name, hud] : sideButtons()) {
                EXPECT_FALSE(area.xMax() > hud.xMin() + SLACK && area.xMin() < hud.xMax() - SLACK &&
                             area.yMax() > hud.yMin() + SLACK && area.yMin() < hud.yMax() - SLACK)
                    << "under " << name << ": " << area.xMin() << ", " << area.yMin() << " to " << area.xMax() << ", "
                    << area.yMax();
            }
        }
    }
    for (const std::string& id : seen) {
        SCOPED_TRACE(id);
        const Option<Vector2> point = openPointOf(thing(id));
        ASSERT_TRUE(point) << "nothing of it is open to a finger";
        player.down(0, screen(*point));
        step(15);
        player.move(0, screen(*point + Vector2(0, 0.3f)));
        step(10);
        EXPECT_EQ(placeOf(id), "nothing") << "the press did not take it";
        player.move(0, screen(*point));
        step(5);
        player.up(0);
        stepSeconds(2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, LandingsInSightTest,
    testing::Combine(
        testing::Values(
            LetGo{"PotInTheKitchensFarCorner", &LandingsInSightTest::thePotInTheKitchensFarCorner},
            LetGo{"BallOnTheTopShelfAtTheRightEnd", &LandingsInSightTest::theBallOnTheTopShelfAtTheLivingRoomsRightEnd},
            LetGo{"SnowGlobeOnTheBall", &LandingsInSightTest::theSnowGlobeOnTheBallLetGoOnTheTopShelf},
            LetGo{"ToyOnTheFullCounter", &LandingsInSightTest::aToyFromTheDrawerOnTheFullCounter},
            LetGo{"AppleOverTheSpongeBesideTheSink", &LandingsInSightTest::theAppleOverTheSpongeBesideTheSink},
            LetGo{"KnifeOverTheBlenderAndTheApple", &LandingsInSightTest::theKnifeOverTheBlenderAndTheApple},
            LetGo{"CactusBeforeTheLowShelf", &LandingsInSightTest::theCactusBeforeTheTelevisionStandsNiche},
            LetGo{"HeartStarterOverTheGerm", &LandingsInSightTest::theHeartStarterOverTheGermOnTheMintBed},
            LetGo{"TeddyOverTheHeartStarterAndTheGerm", &LandingsInSightTest::theTeddyOverTheHeartStarterAndTheGerm}),
        testing::Values(Vector2Int(800, 600), Vector2Int(1280, 720), Vector2Int(2520, 1080))),
    [](const testing::TestParamInfo<std::tuple<LetGo, Vector2Int>>& info) {
        const Vector2Int screenSize = std::get<1>(info.param);
        return format("{}_{}x{}", std::get<0>(info.param).name, screenSize.x, screenSize.y);
    });

} // namespace
} // namespace dv::game
