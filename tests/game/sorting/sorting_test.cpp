#include "engine/collision/polygon_collider.h"
#include "engine/render/camera.h"
#include "game/camera/camera_controller.h"
#include "game/dragging/draggable_interface.h"
#include "game/floors/floor.h"
#include "game/floors/floor_manager.h"
#include "game/objects/game_settings.h"
#include "game/saving/item_position.h"
#include "game/saving/spawning.h"
#include "game/snapping/object_group_interface.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/sorting/sorting_helpers.h"
#include "game/sorting/sorting_manager.h"
#include "game/sorting/surface_outline.h"
#include "game/surfaces/surface.h"
#include "support/game/finger_test.h"

#include <fstream>

namespace dv::game {
namespace {

class Slab final : public ISortable {
public:
    Slab(std::string name, Vector2 position, int priority = 0)
        : _transform(SceneObject::create(std::move(name)).transform()), _position(position), _priority(priority) {}

    int sortingPriority() const override { return _priority; }
    SortingPosition sortingPosition() const override { return {_position, nullptr}; }
    const MovableAbstraction& getTransform() const override { return _transform; }
    const SortingData& currentSortingData() const override { return _footprint; }
    std::uint64_t hashCode() const override { return _transform.unsafeGetTransform().serial(); }

private:
    MovableAbstraction _transform;
    SortingData _footprint{{1, 1, 1}, {}};
    Vector2 _position;
    int _priority;
};

using SlabsTest = test::AppTest;

TEST_F(SlabsTest, EachTakesItsDepthAndAGap) {
    Slab slab("a", {});
    EXPECT_FLOAT_EQ(slab.SortItself(120, 10), 8.98f);
    EXPECT_FLOAT_EQ(slab.getTransform().z(), 9.5f);
    EXPECT_FLOAT_EQ(slab.getInitialZSoFarForSortingUnconventionally(), 10);
    EXPECT_EQ(slab.SortItself(121, 5), 5);
    EXPECT_TRUE(log.take("Recursion depth exceeded"));
}

TEST_F(SlabsTest, PriorityComesFirstAndThenTheOrderAskedFor) {
    constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
    std::array slabs{Slab("p", {0, 9}, 1), Slab("a", {2, 1}), Slab("b", {1, 2}), Slab("c", {3, 1}),
                     Slab("n", Vector2(NOT_A_NUMBER))};
    using enum SortingType;
    for (const auto& [type, backToFront] :
         {std::pair(YPosition, "bcanp"), std::pair(YPositionReversed, "nacbp"), std::pair(XPosition, "cabnp"),
          std::pair(XPositionReversed, "nbacp"), std::pair(OldestToNewest, "abcnp"), std::pair(NewestToOldest, "ncbap"),
          std::pair(Index, "pabcn")}) {
        SortingHelpers::SortObjectsV2(
            slabs, [](const Slab& slab) { return const_cast<Slab*>(&slab); }, 10, type, nullptr, 0, nullptr);
        std::map<float, std::string> byDepth;
        for (const Slab& slab : slabs) {
            byDepth[-slab.getTransform().z()] = slab.getTransform().name();
        }
        EXPECT_EQ(fmt::to_string(fmt::join(byDepth | std::views::values, "")), backToFront);
    }
}

TEST_F(SlabsTest, AnOutlineIsCutAtItsNearestSolidStretch) {
    auto& outline = spawn<PolygonCollider>();
    outline.setPoints({{1, 0}, {7, 0}, {7, 2}, {5, 2}, {5, 1}, {3, 1}, {3, 2}, {1, 2}});
    for (const auto& [point, left, right] : {std::tuple(Vector2(2, 0.5f), 1, 7), std::tuple(Vector2(3.8f, 1.5f), 1, 3),
                                             std::tuple(Vector2(4.2f, 1.5f), 5, 7)}) {
        const OutlineCut cut = CalcLeftRight(outline, point);
        EXPECT_EQ(cut.edge->left, left);
        EXPECT_EQ(cut.edge->right, right);
    }
    EXPECT_FALSE(CalcLeftRight(outline, {2, 2.1f}).edge);

    // A shelf that is drawn wider has its collider's offset widened with it, and is cut where its shape really ends.
    auto& widened = spawn<PolygonCollider>();
    widened.setPoints({{0, 0}, {3, 0}, {3, 1}, {0, 1}});
    widened.setOffset({1, 0});
    widened.transform().setLocalScale({2, 1, 1});
    const OutlineCut cut = CalcLeftRight(widened, {4, 0.5f});
    ASSERT_TRUE(cut.edge);
    EXPECT_EQ(cut.edge->left, 2);
    EXPECT_EQ(cut.edge->right, 8);
}

/// A layer that is deeper each time it is laid out. It notes where each layout of it ended.
class Bellows final : public ISerializedInteractable, public IObjectGroup {
public:
    static void describe(TypeBuilder<Bellows>&) {}

    InteractableObjectBaseInit& GetInit() const override { return owner(); }
    Option<ObjectInFront> objectInFront() const override { return None; }
    float SortItself(int, float zSoFar) override {
        ends.push_back(SortingHelpers::SetWorldPosForSorting(owner().getTransform(), zSoFar,
                                                             static_cast<float>(ends.size() + 1), 0));
        return ends.back();
    }
    void RunActionOnSnappedObjectsRecursive(const ObjectVisitor&, int) override {}
    void GetAllRelatedObjects(int, RelatedObjects& related) override { related.set(maybeOwner(), maybeOwner()); }

    std::vector<float> ends;
};

class DrawOrderTest : public test::FingerTest {
protected:
    void registerTypes(TypeRegistry& types) override {
        FingerTest::registerTypes(types);
        types.add<Bellows>("Bellows");
    }
};

TEST_F(DrawOrderTest, EachLayerBehindTheFloorsGoesBackToTheDepthAtWhichItBegan) {
    locationMembers = R"("children": {"House": {
        "FloorManager": {"floors": ["Lower", "Upper"],
                         "objectsBefore": [{"transform": "Bellows"}, {"transform": "Backdrop", "objectDepth": 1}]},
        "children": {"Bellows": {"extends": "test/thing", "position": [0, 100],
                                 "InteractableObjectHolder": {"doNotSort": true, "interactableObject": {
                                     "properties": {"Bellows": {}}}}},
                     "Backdrop": {"position": [0, 100]}}}})";
    openWith({});
    commonArgs().sortingManager->SortGroupsV2();
    const std::vector<float>& ends = property<Bellows>("Bellows").ends;
    ASSERT_GE(ends.size(), 2U);
    // Laid out before the floors, and again afterwards from where it began: its second layout ended deeper.
    const float backdropBegan = ends[ends.size() - 2];
    EXPECT_LT(ends.back(), backdropBegan);
    EXPECT_FLOAT_EQ(sceneObject("Backdrop").transform().position().z, backdropBegan - 0.5f);

    const Camera& camera = commonArgs().cameraController().MainCamera();
    EXPECT_FLOAT_EQ(object("Bellows").position3D().z,
                    camera.transform().position().z + camera.farClip() - 0.02f - static_cast<float>(ends.size()) / 2);
}

class LandingTest : public test::FingerTest {
protected:
    /// Its surface is 3 wide and 0.2 deep. A top, which takes no furniture, keeps what lies on it within its ends.
    static std::string shelf(std::string_view name, Vector2 position, std::string_view surface = R"("Surface": {})") {
        return thing(name, position, surface, R"("children": {"Top": {"layer": 8,
            "PolygonCollider": {"points": [[-1.5, 1], [1.5, 1], [1.5, 1.2], [-1.5, 1.2]]},
            "SurfaceForwarder": {"holder": ".."}}},)");
    }

    /// Lets "Toy" go at that place, and names what it lands on.
    std::string drop(Vector2 position, bool byHand = true) {
        InteractableObjectBaseInit& toy = object("Toy");
        toy.TrySurfaceUnsnap();
        toy.getTransform().SetPosition2D(position);
        toy.TryFalling({.immediately = true, .isUserAction = byHand});
        step();
        return toy.IsSnappedToSurface() ? toy.IsSnappedToSurface()->GetInit().name() : "nothing";
    }

    /// Asks for "Toy" to be put down from that place by a finger, fitted by that footprint, and gives where its fall
    /// was sent.
    Option<Vector2> dropWith(Vector2 position, const SortingData& footprint) {
        InteractableObjectBaseInit& item = object("Toy");
        item.TrySurfaceUnsnap();
        item.getTransform().SetPosition2D(position);
        Option<Vector2> fellTo;
        commonArgs().sortingManager->Drop({.init = item,
                                           .fallAction = [&](Vector2 landing) { fellTo = landing; },
                                           .setSortingPosition = true,
                                           .sortingData = footprint,
                                           .isUserAction = true});
        return fellTo;
    }

    /// From now on what falls onto "Ground" finds it taken from its left end to x = 10, or with `wholly` all of it.
    void takeGround(bool wholly) {
        if (wholly) {
            takeGround(Cutout(Handle(property<Surface>("Ground").cachedCollider())));
        } else {
            takeGround({-2, GROUND_Y}, {24, 2});
        }
    }

    /// The same, for the stretch of that size around `middle`.
    void takeGround(Vector2 middle, Vector2 size) {
        takeGround(Cutout(CutoutEntry{object("Ground").getTransform(), middle, size, {}}));
    }

    bool isOnTheGround(Vector2 place) const {
        const Bounds area = property<Surface>("Ground").cachedCollider().bounds();
        return place.y >= area.min().y && place.y <= area.max().y;
    }

    const std::string toy = thing("Toy", {-5, GROUND_Y}, R"("Draggable": {})");

private:
    void takeGround(const Cutout& taken) {
        _taken = {taken};
        property<Surface>("Ground").setGetCutoutsList([this](const Droppable&, std::vector<Cutout>& cutouts) {
            cutouts.insert(cutouts.end(), _taken.begin(), _taken.end());
        });
    }

    std::vector<Cutout> _taken;
};

TEST_F(LandingTest, AThingLandsOnTheHighestShelfBelowItAndClearOfItsEnds) {
    openWith({toy, shelf("Low", {2, -2.5f}), shelf("High", {2, -1.8f})});
    const float top = object("High").position2D().y + 1.2f;
    EXPECT_EQ(drop({2.5f, 2}), "High");
    EXPECT_NEAR(object("Toy").position2D().x, 2.5f, 1e-3f);
    EXPECT_NEAR(object("Toy").position2D().y, top - 0.1f, 0.11f);
    EXPECT_LT(object("Toy").position3D().z, object("High").position3D().z);

    EXPECT_EQ(drop({3.45f, 2}), "High");
    const float halfWidth = object("Toy").currentSortingData().bottomArea2DSize().x / 2;
    EXPECT_NEAR(object("Toy").position2D().x,
                3.5f - commonArgs().gameSettings().globalSurfaceOffsetFromEdges() - halfWidth, 1e-3f);
    EXPECT_EQ(drop({3, top - 0.5f}), "Low");
}

TEST_F(LandingTest, AFootprintIsFittedBetweenTheEndsOfTheShelfsOutline) {
    openWith({toy, shelf("Shelf", {2, -2})});
    ASSERT_EQ(object("Toy").startOffsetForFalling().x, 0);
    // The shelf's top reaches from 0.5 to 3.5; a thing keeps the margin from either end, and one too wide for it is
    // centred on it.
    const float margin = commonArgs().gameSettings().globalSurfaceOffsetFromEdges();
    for (const auto& [x, width, fitted] : {std::tuple(1.5f, 1.f, 1.5f), std::tuple(0.6f, 1.f, 0.5f + margin + 0.5f),
                                           std::tuple(3.4f, 1.f, 3.5f - margin - 0.5f), std::tuple(2.6f, 4.f, 2.f)}) {
        SortingData footprint = object("Toy").currentSortingData();
        footprint.setBottomAreaXSize(width);
        const Option<Vector2> fellTo = dropWith({x, 2}, footprint);
        ASSERT_TRUE(fellTo);
        EXPECT_NEAR(fellTo->x, fitted, 1e-3f) << "let go at " << x << ", " << width << " wide";
    }
    EXPECT_EQ(object("Toy").IsSnappedToSurface(), &property<Surface>("Shelf"));
}

TEST_F(LandingTest, WhereATappedThingLayIsKeptWithinTheEndsOfTheTopThatItLayOn) {
    openWith({toy, shelf("Top", {2, -2}, R"("Surface": {"preventFurnitureFromSnapping": true})")});
    InteractableObjectBaseInit& item = object("Toy");
    const float height = object("Top").position2D().y + 1.2f;
    const float halfWidth = item.currentSortingData().bottomArea2DSize().x / 2;
    const float margin = commonArgs().gameSettings().globalSurfaceOffsetFromEdges();
    // The top reaches from 0.5 to 3.5. A place where the thing lay comes back as it was, unless it lies beyond an end,
    // which no fall onto the top would have found.
    for (const auto& [x, kept] : {std::pair(3.f, 3.f), std::pair(3.9f, 3.5f - margin - halfWidth),
                                  std::pair(0.1f, 0.5f + margin + halfWidth)}) {
        item.TrySurfaceUnsnap();
        item.getTransform().SetPosition2D({x, height});
        Option<Vector2> fellTo;
        commonArgs().sortingManager->Drop(
            {.init = item,
             .fallAction = [&](Vector2 landing) { fellTo = landing; },
             .setSortingPosition = true,
             .sortingData = item.currentSortingData(),
             .isUserAction = true,
             .tappedWhereItLay = EndInteractionData::Lay{Handle<ISurface>(&property<Surface>("Top")), {x, height}}});
        ASSERT_TRUE(fellTo) << "tapped at " << x;
        EXPECT_EQ(item.IsSnappedToSurface(), &property<Surface>("Top")) << "tapped at " << x;
        EXPECT_NEAR(fellTo->x, kept, 1e-3f) << "tapped at " << x;
        EXPECT_NEAR(fellTo->y, height, 1e-3f) << "tapped at " << x;
    }
}

TEST_F(LandingTest, AFootprintThatMissesTheShelfsOutlineIsLoggedByWhereTheThingIsKeptAndLeftWhereItFell) {
    openWith({toy, shelf("Shelf", {2, -2})});
    // The footprint asked for stands five above the one the search fits: its top lies over the shelf, where the
    // outline has no stretch to fit it between.
    SortingData footprint = object("Toy").currentSortingData();
    footprint.setBottomAreaOffset(footprint.bottomAreaOffset() + Vector2(0, 5));
    const Option<Vector2> fellTo = dropWith({3.4f, 2}, footprint);
    EXPECT_EQ(log.take("Could not find solid position for the object SceneLocation[objectId="), 1);
    EXPECT_EQ(object("Toy").IsSnappedToSurface(), &property<Surface>("Shelf"));
    ASSERT_TRUE(fellTo);
    EXPECT_NEAR(fellTo->x, 3.4f, 1e-3f) << "not fitted between the shelf's ends";
}

TEST_F(LandingTest, ItFallsPastAShelfWhereSomethingInFrontHidesIt) {
    openWith({toy, shelf("Shelf", {2, -2}), thing("Cupboard", {3, -2.3f}, "", R"("scale": [1, 2.5],)")});
    ASSERT_LT(object("Cupboard").position3D().z, object("Shelf").position3D().z);
    EXPECT_EQ(drop({3, 2}), "Ground");
    EXPECT_EQ(drop({1.5f, 2}), "Shelf");
    // Once the cupboard is destroyed it hides nothing, in the very frame as well, as something that takes its place
    // falls there at once.
    Spawning::Destroy(object("Cupboard"), resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
    EXPECT_EQ(drop({3, 2}), "Shelf");
}

// The crate has come down in front of the shelf within this frame, where it stands, and it is still drawn where it lay
// before, behind the shelf: the toy let go over the shelf there in the same frame meets the shelf hidden by the crate
// where the crate is now drawn, and falls past it, as a frame later. Judged by the draw order of the frame before, it
// came to lie on the shelf behind the crate.
TEST_F(LandingTest, WhatCameDownEarlierInTheFrameHidesTheShelfWhereItNowStands) {
    openWith({toy, shelf("Shelf", {2, -2}), thing("Crate", {3, -2.3f}, R"("Draggable": {})", R"("scale": [1, 2.5],)")});
    InteractableObjectBaseInit& crate = object("Crate");
    const float shelfDepth = object("Shelf").position3D().z;
    ASSERT_LT(crate.position3D().z, shelfDepth);
    crate.getTransform().SetPositionZ(shelfDepth + 0.5f);
    commonArgs().sortingEventHandler->Sort();
    EXPECT_EQ(drop({3, 2}), "Ground");
    EXPECT_LT(crate.position3D().z, shelfDepth);
}

// The crate comes down in front of the shelf within the frame, still drawn where it lay before, behind the shelf. The
// ball let go far from both, over another shelf with a box in front of it, meets only what has lain still since the
// last sort, and lands by the order as it stands, which stays until the frame ends: past that shelf too. The toy let go
// over the first shelf meets the crate there, and lands by the order with the crate drawn where it now stands: it falls
// past the shelf that the crate hides.
TEST_F(LandingTest, OnlyALandingThatMeetsWhatCameDownEarlierInTheFrameSortsTheSceneFirst) {
    openWith({toy, thing("Ball", {-5, GROUND_Y}, R"("Draggable": {})"), shelf("Far", {-7, -2}),
              thing("Box", {-6, -2.3f}, R"("Draggable": {})", R"("scale": [1, 2.5],)"), shelf("Shelf", {2, -2}),
              thing("Crate", {3, -2.3f}, R"("Draggable": {})", R"("scale": [1, 2.5],)")});
    InteractableObjectBaseInit& crate = object("Crate");
    InteractableObjectBaseInit& ball = object("Ball");
    InteractableObjectBaseInit& toyThere = object("Toy");
    for (auto [thing, place] : {std::pair{&toyThere, Vector2(3, 2)}, std::pair{&ball, Vector2(-6, 2)}}) {
        thing->TrySurfaceUnsnap();
        thing->getTransform().SetPosition2D(place);
    }
    step();
    const float shelfDepth = object("Shelf").position3D().z;
    crate.getTransform().SetPositionZ(shelfDepth + 0.5f);
    crate.TryFalling({.immediately = true});
    ASSERT_EQ(crate.IsSnappedToSurface()->GetInit().name(), "Ground");

    ball.TryFalling({.immediately = true, .isUserAction = true});
    ASSERT_TRUE(ball.IsSnappedToSurface());
    EXPECT_EQ(ball.IsSnappedToSurface()->GetInit().name(), "Ground");
    EXPECT_EQ(crate.position3D().z, shelfDepth + 0.5f);

    toyThere.TryFalling({.immediately = true, .isUserAction = true});
    ASSERT_TRUE(toyThere.IsSnappedToSurface());
    EXPECT_EQ(toyThere.IsSnappedToSurface()->GetInit().name(), "Ground");
    EXPECT_LT(crate.position3D().z, shelfDepth);
}

TEST_F(LandingTest, WhatTheGroundFitsBesideACartThatHidesWhereItWasLetGoStandsThereAndNotInTheCart) {
    // The cart stands at the ground's front edge and reaches back past where the toy is let go, with the toy's middle
    // below the cart's bed; the ground keeps the stretch under the cart and around it clear, so that the toy is fitted
    // beside it, in sight.
    addTemplate("test/cart", R"({"extends": "test/thing", "InteractableObjectHolder": {"interactableObject": {
        "surfaceCutoutsBehavior": "ItemsLikeBigFurniture"}}})");
    openWith({toy, R"("Cart": )" + objectWith("test/cart", R"("Surface": {})", R"("position": [2, -3.45],
        "scale": [2, 2.6], "children": {"Bed": {"layer": 8, "SurfaceForwarder": {"holder": ".."},
            "PolygonCollider": {"points": [[-0.7, 1], [0.7, 1], [0.7, 1.03], [-0.7, 1.03]]}}}, "active": true)")});
    ASSERT_LT(object("Cart").position3D().z, object("Ground").position3D().z);
    takeGround({2, GROUND_Y}, {2.2f, 2});
    EXPECT_EQ(drop({2, -1.55f}), "Ground");
    const Vector2 landed = object("Toy").position2D();
    EXPECT_TRUE(landed.x < 0.5f || landed.x > 3.5f) << "beside the cart, at x = " << landed.x;
    EXPECT_TRUE(isOnTheGround(landed));
    // Held with its middle over the bed's thin edge, at the cart's top, as over a table's top, it goes in, and so it
    // does when let go over the bed.
    EXPECT_EQ(drop({2, -1.25f}), "Cart");
    EXPECT_EQ(drop({2, -0.6f}), "Cart");
}

TEST_F(LandingTest, PastTheGroundsEndOverASurfaceThatRefusesItItTakesTheGroundsEndAndOnlyNoSurfaceAtAllIsWarnedOf) {
    openWith({toy, shelf("Shut", {16, -2})});
    property<Surface>("Shut").Hide();
    const Bounds ground = property<Surface>("Ground").cachedCollider().bounds();
    ASSERT_GT(16 - 1.5f, ground.max().x) << "the shelf stands past the ground's end";
    EXPECT_EQ(drop({16, 2}), "Ground");
    EXPECT_TRUE(isOnTheGround(object("Toy").position2D()));
    EXPECT_LE(object("Toy").position2D().x, ground.max().x);
    EXPECT_GT(object("Toy").position2D().x, ground.max().x - 1) << "at the end nearest to where it was let go";
    EXPECT_EQ(log.take("Failed to find valid hit"), 0);

    // Where no surface of the floor takes it, the search has failed, and the drop finds no ground either.
    // The shelf stands on the ground, which would hide it too.
    property<Surface>("Ground").Hide();
    property<Surface>("Ground").ToggleVisibilityOfObjectInside(object("Shut"), true);
    drop({16, 2});
    EXPECT_EQ(log.take("Failed to find valid hit"), 1);
    EXPECT_EQ(log.take("closest ground"), 1);
    log.takeErrors();
}

TEST_F(LandingTest, OverNothingItTakesTheNearestGroundAndTheLowerThingIsInFront) {
    openWith({toy, thing("Other", {0, GROUND_Y}, R"("Draggable": {})")});
    EXPECT_EQ(drop({2, -1.9f}), "Ground");
    EXPECT_GT(object("Toy").position3D().z, object("Other").position3D().z);

    EXPECT_EQ(drop({2, -6}), "Ground");
    EXPECT_GE(object("Toy").position2D().y, -3.41f);
    EXPECT_LT(object("Toy").position3D().z, object("Other").position3D().z);

    EXPECT_EQ(drop({20, 0}), "Ground");
    EXPECT_LE(object("Toy").position2D().x, 14);
}

TEST_F(LandingTest, WhatFallsByItselfFromAboveTheTopOfAFloorLiesOnThatFloorsGround) {
    openWith({toy});
    // Nearer to the upper floor than to the lower, but over the lower one's ground.
    const float aboveTheTop = FLOOR_HEIGHT / 2 + 0.1f;
    EXPECT_EQ(drop({2, aboveTheTop}, false), "Ground");
    EXPECT_LT(object("Toy").position2D().y, -1.5f);
    EXPECT_EQ(log.take("Could not find solid position"), 0);
}

TEST_F(LandingTest, WhatALowerFloorShowsDoesNotTakeWhatFallsByItselfFromTheHiddenFloorThatLetItGo) {
    // Below the upper floor, which is hidden, stands a shelf of the floor shown: a fall from the upper floor meets it
    // in place of that floor's surfaces, which are out of the world.
    openWith({toy, shelf("Low", {2, -2.5f})});
    const auto grounds = objects("Ground");
    const auto upper =
        std::ranges::find_if(grounds, [](const auto& ground) { return ground->position2D().y > FLOOR_HEIGHT / 2; });
    ASSERT_NE(upper, grounds.end());
    Surface& upstairs = *(*upper)->GetProperty<Surface>();
    ASSERT_FALSE(upstairs.GetInit().sceneObject().isActiveInHierarchy());
    InteractableObjectBaseInit& thing = object("Toy");
    const auto letGoUpstairsAndFallFrom = [&](Vector2 start, bool byHand) {
        thing.TrySurfaceUnsnap();
        thing.getTransform().SetPosition2D({2, FLOOR_HEIGHT - 2.4f});
        upstairs.SnapSomethingToIt(thing, true);
        EXPECT_EQ(thing.IsSnappedToSurface().get(), static_cast<ISurface*>(&upstairs));
        // Let go, as what lies on a holder that is taken away is: it leaves its floor for the scene's root.
        thing.TrySurfaceUnsnap();
        EXPECT_FALSE(thing.sceneObject().transform().parent());
        thing.getTransform().SetPosition2D(start);
        thing.TryFalling({.immediately = true, .isUserAction = byHand});
        step();
        return thing.IsSnappedToSurface() ? thing.IsSnappedToSurface()->GetInit().name() : "nothing";
    };

    for (const Vector2& start : {Vector2(2, FLOOR_HEIGHT - 2.4f), Vector2(2, FLOOR_HEIGHT + 3)}) {
        EXPECT_EQ(letGoUpstairsAndFallFrom(start, false), "Ground") << start.y;
        EXPECT_EQ(thing.IsSnappedToSurface().get(), static_cast<ISurface*>(&upstairs)) << start.y;
        const Bounds area = upstairs.cachedCollider().bounds();
        EXPECT_GE(thing.position2D().y, area.min().y) << start.y;
        EXPECT_LE(thing.position2D().y, area.max().y) << start.y;
    }
    // Let go there by hand, or sent down into the reach of the floor shown first, it lands on that floor.
    EXPECT_EQ(letGoUpstairsAndFallFrom({2, FLOOR_HEIGHT - 2.4f}, true), "Low");
    EXPECT_EQ(letGoUpstairsAndFallFrom({2, 1}, false), "Low");

    // What comes out of something of the hidden floor, as what a machine there makes does, lands there too.
    thing.TrySurfaceUnsnap();
    SortingManager::NoteFloorLeft(thing, upstairs.GetInit());
    thing.getTransform().SetPosition2D({2, FLOOR_HEIGHT - 2.4f});
    thing.TryFalling({.immediately = true});
    step();
    EXPECT_EQ(thing.IsSnappedToSurface().get(), static_cast<ISurface*>(&upstairs));
}

TEST_F(LandingTest, ASurfaceThatStandsAboveTheTopOfAFloorIsPassedForOneWithinIt) {
    // Furniture piled up so high that its top lies above the floor's: what falls onto it keeps to the floor.
    openWith({toy, shelf("Pile", {2, 2.8f}), shelf("Low", {2, -2.5f})});
    const float floorTop = FLOOR_HEIGHT / 2;
    ASSERT_GT(object("Pile").position2D().y + 1, floorTop);
    EXPECT_EQ(drop({2, floorTop + 1.5f}), "Low");
    EXPECT_LT(object("Toy").position2D().y, floorTop);
    EXPECT_EQ(log.take("Could not find solid position"), 0);
}

TEST_F(LandingTest, WhatFallsByItselfOntoATopInTheGapBelowTheNextFloorStaysOnIt) {
    // A floor whose bottom lies above the top of the one below, as Home's do: between them is a gap, nearer to the
    // upper floor, where a tall wardrobe of the lower one has its top.
    std::ifstream file(std::string(DV_SOURCE_DIR) + "/tests/support/game/content/test/floor.template.json");
    std::string floor((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string bottom = R"("Bottom": {"position": [0, -3.6]})";
    ASSERT_NE(floor.find(bottom), std::string::npos);
    floor.replace(floor.find(bottom), bottom.size(), R"("Bottom": {"position": [0, -3.0]})");
    addFile("test/floor.template.json", floor);
    openWith({toy, shelf("Wardrobe", {2, 2.7f})});
    const float top = object("Wardrobe").position2D().y + 1.2f;
    ASSERT_GT(top, FLOOR_HEIGHT / 2);
    ASSERT_LT(top, FLOOR_HEIGHT - 3.0f);
    EXPECT_EQ(drop({2, top + 0.3f}, false), "Wardrobe");
    EXPECT_NEAR(object("Toy").position2D().y, top - 0.1f, 0.11f) << "On the top, not above it";
    EXPECT_EQ(log.take("Could not find solid position"), 0);
}

TEST_F(LandingTest, AFixedThingBehindALowRackStandsOnTheFloorWhileWhatIsLetGoThereGoesOntoTheRack) {
    // A low rack stands at the front of the floor; its top lies within the floor's depth, as a shoe rack's does.
    openWith({toy, thing("Rack", {2, -3.3f}, R"("Surface": {}, "Draggable": {})", R"("children": {"Top": {"layer": 8,
            "PolygonCollider": {"points": [[-1.5, 1], [1.5, 1], [1.5, 1.2], [-1.5, 1.2]]},
            "SurfaceForwarder": {"holder": ".."}}},)"),
              thing("Machine", {5, -1.8f}, "")});
    ASSERT_EQ(object("Rack").IsSnappedToSurface()->GetInit().name(), "Ground");
    const auto landingOfMachine = [this](Vector2 foot) {
        InteractableObjectBaseInit& machine = object("Machine");
        machine.TrySurfaceUnsnap();
        machine.getTransform().SetPosition2D(foot);
        machine.TryFalling({.fallIfNoDraggable = true, .immediately = true});
        step();
        return machine.IsSnappedToSurface() ? machine.IsSnappedToSurface()->GetInit().name() : "nothing";
    };
    // Behind the rack, its foot above the rack's top: the fixed thing stays on the floor where it stands, and what a
    // finger lets go at that very place goes onto the rack.
    EXPECT_EQ(landingOfMachine({2, -1.8f}), "Ground");
    EXPECT_NEAR(object("Machine").position2D().y, -1.8f, 0.05f);
    EXPECT_EQ(drop({2, -1.8f}), "Rack");
    // With its foot within the rack's top, it stands on the rack.
    EXPECT_EQ(landingOfMachine({2, -2.15f}), "Rack");
    // Clear of the rack, both stand on the floor.
    EXPECT_EQ(landingOfMachine({5, -1.8f}), "Ground");
    EXPECT_EQ(drop({5, -1.8f}), "Ground");
}

TEST_F(LandingTest, OnAGroundWithNoRoomNearWhatIsLetGoGoesFartherAlongOrElseStandsAmongWhatIsThere) {
    openWith({toy});
    // The free stretch lies farther than one search from x = 2 reaches.
    takeGround(false);
    EXPECT_EQ(drop({2, 1}), "Ground");
    EXPECT_GT(object("Toy").position2D().x, 10);
    EXPECT_LT(object("Toy").position2D().x, 14);
    EXPECT_TRUE(isOnTheGround(object("Toy").position2D()));
    // Its fall found that place, as it does over a car that the floor keeps clear under, with things beside the car.
    EXPECT_EQ(log.take("Failed to find valid hit"), 0);

    // Taken wholly: it stands where it was let go, among what is there.
    takeGround(true);
    for (const bool byHand : {true, false}) {
        SCOPED_TRACE(byHand ? "let go" : "fallen by itself");
        EXPECT_EQ(drop({2, 1}, byHand), "Ground");
        EXPECT_NEAR(object("Toy").position2D().x, 2, 1e-3f);
        EXPECT_TRUE(isOnTheGround(object("Toy").position2D()));
    }
    EXPECT_EQ(log.take("closest ground"), 0);
    // The ground takes it all the same, so that the search has not failed.
    EXPECT_EQ(log.take("Failed to find valid hit"), 0);
}

TEST_F(LandingTest, WhatIsLetGoOverACarParkedAtTheFloorsEndLandsBesideItWithoutAFailedSearch) {
    // A block goes onto a stack that it is let go over, which is looked for first.
    openWith({toy, thing("Block", {3, GROUND_Y}, R"("Draggable": {},
                   "Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]})")});
    // The floor keeps the car's body clear, all but a strip at its end too narrow for the toy, and beside the car lie
    // things over its whole depth, so that no free place is within one search of where the toy is let go.
    Surface& ground = property<Surface>("Ground");
    const Transform& area = ground.cachedCollider().transform();
    const float car = -8.6f;
    const float beside = -6;
    const std::vector<Cutout> taken = {
        CutoutEntry{object("Ground").getTransform(), {-11, GROUND_Y}, {car + 13.5f, 2}, {(car + 13.5f) / 2 - 2.5f, 0}},
        CutoutEntry{object("Ground").getTransform(), {car, GROUND_Y}, {beside - car, 2}, {(beside - car) / 2, 0}}};
    ground.setGetCutoutsList([&](const Droppable&, std::vector<Cutout>& cutouts) {
        cutouts.insert(cutouts.end(), taken.begin(), taken.end());
    });
    const float end = area.position().x - 14;
    const float halfWidth = object("Toy").currentSortingData().bottomArea2DSize().x / 2;
    // Over the car's roof, over its bonnet, and at the floor's end low down and higher up.
    for (const Vector2& letGo : {Vector2(-11, 1), Vector2(car - 0.3f, -1.4f), Vector2(end + 0.2f, GROUND_Y - 0.5f),
                                 Vector2(end + 0.1f, GROUND_Y + 0.4f)}) {
        SCOPED_TRACE(testing::Message() << "let go at " << letGo.x << ", " << letGo.y);
        EXPECT_EQ(drop(letGo), "Ground");
        const Vector2 place = object("Toy").position2D();
        EXPECT_TRUE(isOnTheGround(place));
        EXPECT_GE(place.x - halfWidth, beside - 1e-3f) << "It lies clear of the car and of what lies beside it.";
        EXPECT_LT(place.x, beside + 3) << "It lies close by.";
        EXPECT_EQ(log.take("Failed to find valid hit"), 0);
    }

    // Carried there by a finger and let go.
    player.down(0, "Block");
    carry(0, "Block", {-11, -1});
    player.up(0);
    stepSeconds(1);
    ASSERT_TRUE(object("Block").IsSnappedToSurface());
    EXPECT_EQ(object("Block").IsSnappedToSurface()->GetInit().name(), "Ground");
    EXPECT_GE(object("Block").position2D().x - halfWidth, beside - 1e-3f);
    EXPECT_EQ(log.take("Failed to find valid hit"), 0);
}

TEST_F(LandingTest, WhatFallsByItselfOnAHiddenFloorWithNoRoomNearStaysOnThatFloor) {
    openWith({toy});
    // The view goes up, and the lower floor, with "Toy" on it, is hidden.
    const Handle<CameraControllerInit> camera(commonArgs().cameraController());
    ASSERT_TRUE(finish(commonArgs().floorManager->ChangeCurrentFloor(
        1, [camera] { return camera->DelayCameraMovement(); },
        [camera](FloorInit& next) { return camera->SwitchFloor(next, false); })));
    ASSERT_FALSE(property<Surface>("Ground").cachedCollider().sceneObject().isActiveInHierarchy());

    takeGround(false);
    EXPECT_EQ(drop({2, 1}, false), "Ground");
    EXPECT_TRUE(isOnTheGround(object("Toy").position2D()));
    EXPECT_GT(object("Toy").position2D().x, 10);

    // Taken wholly: it stands below where it fell, among what is there.
    takeGround(true);
    EXPECT_EQ(drop({2, 1}, false), "Ground");
    EXPECT_TRUE(isOnTheGround(object("Toy").position2D()));
    EXPECT_NEAR(object("Toy").position2D().x, 2, 1e-3f);
    EXPECT_EQ(log.take("closest ground"), 0);
}

// The view goes down from the upper floor, which is drawn until the view has arrived there, though the lower one is the
// current floor from the start. Meanwhile a teddy is let go over the upper floor's ground by something of that floor,
// as by a machine that hands out what it made, and a bed that no finger moves settles there, as a floor's pieces do.
// Both keep to the upper floor, rather than fall past its ground onto the floor that the view goes to.
TEST_F(LandingTest, WhatFallsByItselfOnTheFloorThatTheViewLeavesKeepsToThatFloor) {
    initialFloor = 1;
    // Placed on the upper floor, where they stand that much higher.
    open("{}", fmt::format("{{{}, {}}}", thing("Teddy", {2, GROUND_Y}, R"("Draggable": {})"),
                           thing("Bed", {-2, GROUND_Y}, "")));
    const Vector2 bedAt(-2, FLOOR_HEIGHT + GROUND_Y);
    const auto grounds = objects("Ground");
    const auto upper =
        std::ranges::find_if(grounds, [](const auto& ground) { return ground->position2D().y > FLOOR_HEIGHT / 2; });
    ASSERT_NE(upper, grounds.end());
    const ISurface& upstairs = *(*upper)->GetProperty<Surface>();
    InteractableObjectBaseInit& teddy = object("Teddy");
    InteractableObjectBaseInit& bed = object("Bed");
    ASSERT_EQ(teddy.IsSnappedToSurface().get(), &upstairs);
    ASSERT_EQ(bed.IsSnappedToSurface().get(), &upstairs);

    FloorManagerInit& floors = *commonArgs().floorManager;
    const Handle<CameraControllerInit> camera(commonArgs().cameraController());
    floors
        .ChangeCurrentFloor(
            0, [camera] { return camera->DelayCameraMovement(); },
            [camera](FloorInit& next) { return camera->SwitchFloor(next, false); })
        .forget();
    ASSERT_TRUE(stepUntil([&] { return floors.currentFloorIndex().value() == 0; }));
    ASSERT_TRUE(upstairs.cachedCollider().sceneObject().isActiveInHierarchy());

    teddy.TrySurfaceUnsnap();
    teddy.getTransform().SetPosition2D({2, FLOOR_HEIGHT});
    teddy.TryFalling({.immediately = true});
    bed.TrySurfaceUnsnap();
    bed.TryFalling({.fallIfNoDraggable = true, .immediately = true});
    step();
    const auto staysUpstairs = [&](const char* when) {
        EXPECT_EQ(teddy.IsSnappedToSurface().get(), &upstairs) << when;
        const Bounds area = upstairs.cachedCollider().bounds();
        EXPECT_GE(teddy.position2D().y, area.min().y) << when;
        EXPECT_LE(teddy.position2D().y, area.max().y) << when;
        EXPECT_NEAR(teddy.position2D().x, 2, 0.5f) << when;
        EXPECT_EQ(bed.IsSnappedToSurface().get(), &upstairs) << when;
        EXPECT_LT(glm::distance(bed.position2D(), bedAt), 1e-3f) << when;
    };
    staysUpstairs("while the view goes down");
    ASSERT_TRUE(stepUntil([&] { return !floors.isChangingFloor(); }));
    ASSERT_FALSE(upstairs.cachedCollider().sceneObject().isActiveInHierarchy());
    staysUpstairs("once the view is down");
}

// A bench that no finger moves stands at the front of the floor, its foot on the floor's bottom, below the front edge
// of the floor's ground, so that no surface lies under it. It stays where the floor was built with it, listed on the
// floor's ground, when it settles and when it is told to fall, and so after a restart, rather than on nothing, which
// the save would write as off its floor.
TEST_F(LandingTest, AFixedPieceWithNoSurfaceUnderItStaysWhereItStandsOnItsFloorsGround) {
    const Vector2 benchAt(3, -3.6f);
    openWith({toy, thing("Bench", benchAt, "")});
    ASSERT_LT(benchAt.y, property<Surface>("Ground").cachedCollider().bounds().min().y);
    const auto standsInPlace = [&](const char* when) {
        const InteractableObjectBaseInit& bench = object("Bench");
        EXPECT_LT(glm::distance(bench.position2D(), benchAt), 1e-3f) << when;
        EXPECT_EQ(bench.IsSnappedToSurface().get(), static_cast<const ISurface*>(&property<Surface>("Ground"))) << when;
    };
    standsInPlace("as the floor settles");
    object("Bench").TrySurfaceUnsnap();
    object("Bench").TryFalling({.fallIfNoDraggable = true, .immediately = true});
    step();
    standsInPlace("told to fall");
    reopen();
    standsInPlace("after a restart");
}

TEST_F(LandingTest, WhatFallsWhileEveryFloorIsHiddenLandsOnceItsFloorShowsAgain) {
    // As behind the character editor, which hides every floor and sends the character it made into the house.
    openWith({toy});
    const FloorInit& floor = commonArgs().floorManager->currentFloor();
    floor.SetEnabled(false);
    EXPECT_EQ(drop({2, 1}, false), "nothing");
    step(30);
    EXPECT_EQ(log.take("closest ground"), 0);
    EXPECT_FALSE(object("Toy").IsSnappedToSurface());

    floor.SetEnabled(true);
    step(30);
    const Handle<ISurface> ground = object("Toy").IsSnappedToSurface();
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->GetInit().name(), "Ground");
    EXPECT_LT(object("Toy").position2D().y, -1.5f);
}

TEST_F(LandingTest, WhatFallsWhileEveryFloorIsHiddenAndIsTakenInMeanwhileStaysWhereItWasTaken) {
    // Let go behind an editor, and taken in by a gravity chamber before the floor shows again.
    openWith({toy});
    const FloorInit& floor = commonArgs().floorManager->currentFloor();
    floor.SetEnabled(false);
    EXPECT_EQ(drop({2, 1}, false), "nothing");
    step(30);
    const ItemPositionRuntime chamber(SceneObjectId("Chamber"));
    object("Toy").maybeSpecialLocationRx().setValue(Some(chamber));

    floor.SetEnabled(true);
    step(30);
    EXPECT_FALSE(object("Toy").IsSnappedToSurface());
    ASSERT_TRUE(object("Toy").maybeSpecialLocationRx().value());
    EXPECT_TRUE(object("Toy").maybeSpecialLocationRx().value()->AsGravityChamberId());
}

TEST_F(LandingTest, WhatFallsWhileEveryFloorIsHiddenAndGoesAsTheFloorShowsLandsNowhere) {
    // As the luggage that a visitor left behind the character editor, and that the next visit of hers takes away just
    // as the editor closes: it shrinks away where it is, and the ground never lists it.
    openWith({toy});
    const FloorInit& floor = commonArgs().floorManager->currentFloor();
    floor.SetEnabled(false);
    EXPECT_EQ(drop({2, 1}, false), "nothing");
    step(30);
    const Handle<InteractableObjectBaseInit> going(object("Toy"));
    const Vector2 before = going->position2D();
    ASSERT_TRUE(Spawning::Destroy(*going, resolver(), Spawning::DeletePurpose::ForceDestroy, 0.5f));
    floor.SetEnabled(true);
    step(10);
    ASSERT_TRUE(going && !going->wasDestroyed()) << "it is still shrinking";
    EXPECT_FALSE(going->IsSnappedToSurface());
    EXPECT_LT(glm::distance(going->position2D(), before), 1e-3f);
    step(60);
    EXPECT_TRUE(!going || going->wasDestroyed());
    EXPECT_TRUE(property<Surface>("Ground").snappedObjects().empty());
    EXPECT_EQ(log.take("is missing a transform"), 0);
}

TEST_F(LandingTest, WhatFallsWhileEveryFloorIsHiddenAndIsHeldMeanwhileStaysWhereItIsHeld) {
    // As a character that the editor seats anew on her chair: getting up, she falls behind the editor, and sits down
    // again before the floor shows.
    const std::string stacking = R"("snapTypes": [{"DefaultSnapperType": "snap/types/Stacking"}])";
    openWith({thing("Toy", {-5, GROUND_Y}, format(R"("Draggable": {{}}, "Snapper": {{{}}})", stacking)),
              thing("Seat", {3, GROUND_Y},
                    R"("SnapperHolder": {"snapParent": "Top",
                                         "snapTypes": [{"DefaultHolderType": "snap/types/Stacking"}]})",
                    R"("children": {"Top": {"position": [0, 1]}},)")});
    const FloorInit& floor = commonArgs().floorManager->currentFloor();
    floor.SetEnabled(false);
    EXPECT_EQ(drop({2, 1}, false), "nothing");
    step(30);
    ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(property<SnapperHolder>("Seat"), object("Toy"), commonArgs(),
                                                       {.logErrors = false})
                    .accepted);
    step(30);

    floor.SetEnabled(true);
    step(30);
    EXPECT_FALSE(object("Toy").IsSnappedToSurface());
    const auto held = property<SnapperHolder>("Seat").TryGetSnappedInits();
    ASSERT_EQ(held.size(), 1U);
    EXPECT_EQ(held.front().get(), &object("Toy"));
}

} // namespace
} // namespace dv::game
