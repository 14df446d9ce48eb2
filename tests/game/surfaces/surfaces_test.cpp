#include "core/collections/sequences.h"
#include "core/geometry/boxes.h"
#include "core/types/type_builder.h"
#include "core/types/type_registry.h"
#include "engine/collision/collider.h"
#include "engine/storage/data_folder.h"
#include "game/culling/object_culling_manager.h"
#include "game/dragging/draggable_interface.h"
#include "game/house/room_parts.h"
#include "game/hud/emotions_menu_hooks.h"
#include "game/room_editor/room_parts.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/sorting/sorting_manager.h"
#include "game/surfaces/falling_priority.h"
#include "game/surfaces/surface.h"
#include "game/triggers/trigger_forwarder.h"
#include "support/engine/inline_content.h"
#include "support/game/location_test.h"
#include "support/game/near.h"

#include <functional>
#include <stdexcept>
#include <tuple>

namespace dv::test {
namespace {

using namespace dv::game;

/// A truck that stands arrived when it is told to, and does nothing else.
class ParkedTruck final : public InteractableObjectBase {
public:
    class Init final : public InteractableObjectBaseInit, public IRoomEditorTruck {
    public:
        Init(ParkedTruck& backing, const Args& args) : InteractableObjectBaseInit(args) {
            SetupSimpleTriggers_FromDerivedClassConstructorEnd();
        }
        SaveDataPtr CreateSaveData() const override {
            return std::make_shared<EmptySceneObjectSaveData>(objectLocation());
        }
        void ForcePlayDriveInAnim(bool) override {}
        void ForcePlayDriveOutAnim(bool) override {}
        bool hasArrived() const override { return arrived.value(); }
        RxVal<bool> arrivedRx() const override { return arrived; }

        RxRef<bool> arrived{parksAsTheLocationOpens};
    };

    /// Whether the truck stands arrived from the start, as a car does that was parked when the location was left.
    static inline bool parksAsTheLocationOpens = false;

    static void describe(TypeBuilder<ParkedTruck>& type) { type.base<InteractableObjectBase>(); }
    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override {
        return makeOwned<Init>(*this, args);
    }
};

/// The emotions menu with its strip open over the screen, where a test lays it.
class OpenStrip final : public HudEmotionsMenu {
public:
    explicit OpenStrip(std::function<Rect()> strip) : _strip(std::move(strip)) {}
    void TryOpeningMenu(const Handle<SpineCharacter>&, const Option<std::string>&) override {}
    std::vector<Rect> partsOnScreen() const override { return {_strip()}; }

private:
    std::function<Rect()> _strip;
};

class SurfacesTest : public LocationTest {
protected:
    ~SurfacesTest() override { ParkedTruck::parksAsTheLocationOpens = false; }

    bool truckKeepsItsBodyClear = false;

    void registerTypes(TypeRegistry& types) override {
        LocationTest::registerTypes(types);
        types.add<ParkedTruck>("ParkedTruck");
    }

    /// "Table" stands at x = 3, with these fields on its surface.
    void openWithTable(const std::string& fields = "") {
        open(R"({"Table": )" + objectWith("test/table", R"("Surface": {)" + fields + "}", R"("position": [3, -2.5])") +
             "}");
    }

    /// A toy of that size, which stands on the lowest 0.2 of it, and is drawn when `isDrawn`.
    void addFurniture(const std::string& name, const std::string& behavior, Vector2 size, bool isDrawn = false) {
        addTemplate(
            name,
            format(
                R"({{"extends": "test/toy", "InteractableObjectHolder": {{"interactableObject": {{"surfaceCutoutsBehavior": "{}",
            "sortingData": {{"size": [{}, {}, 0.1], "centerOffset": [0, {}, 0], "bottomAreaYSize": 0.2}}}}}}{}}})",
                behavior, size.x, size.y, size.y / 2,
                isDrawn ? R"(, "children": {"Picture": {"MeshRenderer": {}}})" : ""));
    }

    /// A room whose floor's ground takes cut-outs from the floor's area, with a truck standing in it at `truckX` and
    /// `truckY` beside its spot at x 4, drawn when `isDrawn`, and "doll", somebody of that height. `more` are further
    /// scene objects of the floor, written as in "children". With `truckKeepsItsBodyClear` the truck keeps what its
    /// body covers clear down to the floor's front, as a taxi does, by a box of its own.
    ParkedTruck::Init& openWithATruckAndItsSpot(float dollHeight, float truckY = GROUND_Y, bool isDrawn = false,
                                                const std::string& more = "", float truckX = 0) {
        locationMembers = R"("children": {
        "House/Lower/Room/Ground": {"InteractableObjectHolder": {"interactableObject": {"properties":
            {"Surface": {"autoIncludeAlreadySnappedObjectsForCutouts": true, "surfacesToConsiderForCutouts": ["Area"]}}}}},
        "House/Lower/Room/Truck": {"position": [)" +
                          format("{}, {}", truckX, truckY) +
                          R"(], "InteractableObjectHolder": {"addressType": "StaticObjectId",
            "sceneObjectId": "Truck", "interactableObject": {"ParkedTruck": {
            "surfaceCutoutsBehavior": "ItemsLikeBigFurniture",)" +
                          (truckKeepsItsBodyClear ? R"("additionalCutoutColliders": ["Body"],)" : "") + R"(
            "sortingData": {"size": [3, 2, 0.1], "centerOffset": [0, 1, 0], "bottomAreaYSize": 0.2}}}}, "children": {)" +
                          (isDrawn ? R"("Picture": {"MeshRenderer": {}},)" : "") +
                          R"("Body": {"BoxCollider": {"enabled": false, "size": [3, 2.2], "offset": [0, 0.9]}}}}})";
        addFurniture("doll", "ItemsLikeCharacter", {1, dollHeight});
        open(R"({"Spot": {"extends": "test/toy", "position": [4, -2.5], "InteractableObjectHolder": {
        "addressType": "StaticObjectId", "sceneObjectId": "Spot", "interactableObject": {"properties": {
        "RoomEditorTruckController": {"truck": "../../Truck"}}}}})" +
             (more.empty() ? "" : ", " + more) + "}");
        return dynamic_cast<ParkedTruck::Init&>(object("Truck"));
    }

    /// Expects what lies on the ground at `landed` to lie there still after the truck drives in again and after a
    /// restart, and gives it as it is after the restart.
    InteractableObjectBaseInit& expectTheTruckAndARestartLeaveIt(ParkedTruck::Init& truck,
                                                                 InteractableObjectBaseInit& thing, Vector2 landed) {
        truck.arrived.setValue(false);
        truck.arrived.setValue(true);
        settle();
        EXPECT_TRUE(near(thing.position2D(), landed)) << thing.position2D().x << " after " << landed.x;
        const IObjectId id = thing.objectId();
        reopen();
        settle();
        const Handle<InteractableObjectBaseInit> again =
            FirstOpt(property<Surface>("Ground").snappedObjects(), [&](const auto& lying) {
                return lying->objectId() == id;
            }).GetOrElse(nullptr);
        if (!again) {
            throw std::runtime_error("It is not on the ground after the restart.");
        }
        EXPECT_TRUE(near(again->position2D(), landed)) << again->position2D().x << " after " << landed.x;
        return *again;
    }

    /// "wide", a drawn toy wider than it is high, which keeps its size in the finger.
    void addWideToy() {
        addTemplate("wide", R"({"extends": "test/toy", "InteractableObjectHolder": {"interactableObject": {
            "surfaceCutoutsBehavior": "RegularItem", "properties": {"Draggable": {"scaleOnPickupOverride": 1}},
            "sortingData": {"size": [2.4, 0.5, 0.1], "centerOffset": [0, 0.25, 0], "bottomAreaYSize": 0.2}}},
            "children": {"Picture": {"MeshRenderer": {}}}})");
    }

    /// A new one of `address` put on the room's ground at `at`, rather than where it would fall.
    InteractableObjectBaseInit& layOnTheGround(const std::string& address, Vector2 at) {
        InteractableObjectBaseInit& thing = spawn(address, {at.x, 0});
        SnappingExts::UnsnapThisFromEverything(thing, true, true);
        property<Surface>("Ground").SnapSomethingToIt(thing, true);
        thing.transform().setPosition(Vector3(at, thing.transform().position().z));
        step();
        return thing;
    }
    Surface& table() const { return property<Surface>("Table"); }
    InteractableObjectBaseInit& putOnTable(float x = 3, const std::string& address = "test/toy") {
        return spawn(address, {x, 0});
    }
    bool takes(InteractableObjectBaseInit& item, bool evenInactive = false) const {
        return table().CanSnap(item, evenInactive, SizeRestrictionFitsNoCache::instance());
    }
};

TEST_F(SurfacesTest, WhatLiesOnATableComesBackInItsOrderAndPlace) {
    openWithTable();
    const IObjectId first = putOnTable(3.3f).objectId();
    const IObjectId second = putOnTable(2.7f).objectId();
    const Vector2 place = table().snappedObjects().at(1)->position2D();
    EXPECT_LT(table().snappedObjects().at(0)->position3D().z, object("Table").position3D().z);

    reopen();
    const LyingObjects lying = table().snappedObjects();
    ASSERT_EQ(lying.size(), 2U);
    EXPECT_EQ(lying[0]->objectId(), first);
    EXPECT_EQ(lying[1]->objectId(), second);
    EXPECT_TRUE(near(lying[1]->position2D(), place));

    const Json record = SerializedInteractableConverter::WriteJson(table().CreateSaveData());
    EXPECT_EQ(record.at("t").asInt(), 12);
    EXPECT_EQ(Json::parse(record.at("srf").asString()), Json::array({first.toJson(), second.toJson()}));
}

// A thing's facing is kept under what holds it, and the records of a board and of the stool under it may be taken back
// in either order: a board restored before the turned-round stool took it up came back mirrored, with all that lay on
// it, so the apple lay on the board's other side.
TEST_F(SurfacesTest, WhatLiesOnAThingOnATurnedRoundHolderComesBackWhereItLay) {
    const std::string top =
        R"("children": {"Top": {"layer": 8, "position": [0, 1], "BoxCollider": {"size": [1, 0.3]},
            "SurfaceForwarder": {"holder": ".."}}})";
    addTemplate("m_stool", objectWith("test/toy", R"("Surface": {})", top));
    // The one of them is restored before the stool, the other after it.
    for (const char* board : {"a_board", "z_board"}) {
        addTemplate(board, objectWith("test/toy", R"("Surface": {})", top));
    }
    addTemplate("apple", objectWith("test/toy", ""));
    open();
    const auto layOn = [&](InteractableObjectBaseInit& thing, InteractableObjectBaseInit& under, float x) {
        SnappingExts::UnsnapThisFromEverything(thing, true, true);
        under.GetProperty<Surface>()->SnapSomethingToIt(thing, true);
        thing.transform().setPosition(Vector3(under.position2D() + Vector2(x, 1), thing.position3D().z - 0.1f));
    };
    const auto facing = [](const InteractableObjectBaseInit& thing) { return Sign(thing.transform().lossyScale().x); };

    for (const char* board : {"a_board", "z_board"}) {
        for (const auto [stoolTurned, boardTurned] : {std::pair(true, false), {true, true}, {false, true}}) {
            SCOPED_TRACE(format("{}, the stool turned {}, the board turned {}", board, stoolTurned, boardTurned));
            InteractableObjectBaseInit& stool = spawn("m_stool", {-2, GROUND_Y});
            InteractableObjectBaseInit& plank = spawn(board, {2, GROUND_Y});
            InteractableObjectBaseInit& apple = spawn("apple", {4, GROUND_Y});
            layOn(plank, stool, 0);
            layOn(apple, plank, 0.3f);
            stool.GetProperty<IDraggable>()->ForceFlip(stoolTurned);
            // Whichever way the stool faces, the board faces the other way in the location when it is turned.
            plank.GetProperty<IDraggable>()->ForceFlip(boardTurned != stoolTurned);
            const float boardFacing = facing(plank);
            const Vector2 applePlace = apple.position2D();
            const float appleFacing = facing(apple);
            settle();
            ASSERT_TRUE(near(apple.position2D(), applePlace));

            reopen();
            InteractableObjectBaseInit& again = object(board);
            EXPECT_EQ(object("m_stool").GetProperty<IDraggable>()->isFlipped(), stoolTurned);
            EXPECT_EQ(again.IsSnappedToSurface().get(), object("m_stool").GetProperty<Surface>().get());
            EXPECT_EQ(facing(again), boardFacing);
            EXPECT_EQ(again.GetProperty<IDraggable>()->isFlipped(), boardTurned != stoolTurned);
            EXPECT_TRUE(near(object("apple").position2D(), applePlace))
                << object("apple").position2D().x << " after " << applePlace.x;
            EXPECT_EQ(facing(object("apple")), appleFacing);
            for (const Handle<InteractableObjectBaseInit> thing :
                 {Handle(object("apple")), Handle(again), Handle(object("m_stool"))}) {
                if (thing) {
                    Spawning::Destroy(*thing, resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
                }
            }
            step();
        }
    }
}

// A key whose foot stands 0.26 to the side of its pivot that it faces.
constexpr const char* KEY_WITH_ITS_FOOT_OFF_ITS_PIVOT = R"({"extends": "test/toy", "InteractableObjectHolder": {
    "interactableObject": {"surfaceCutoutsBehavior": "RegularItem",
        "sortingData": {"size": [0.62, 0.3, 0.1], "centerOffset": [0.26, 0.15, 0], "bottomAreaYSize": 0.2}}}})";

// A load moves what lies on a top with its foot past one of its ends onto that end. The foot of a thing stands off its
// pivot, to the side that it faces in the location: a key that lay on a chair turned round in the room editor faces
// the other way under the chair, and was found with its foot past the cushion's end, which it was not, and moved half
// a cushion along it.
TEST_F(SurfacesTest, WhatLiesOnATurnedRoundTopStaysWhereItsFootLayAcrossARestart) {
    addTemplate("m_stool", objectWith("test/toy", R"("Surface": {"preventFurnitureFromSnapping": true})",
                                      R"("children": {"Top": {"layer": 8, "position": [0, 1],
                                          "BoxCollider": {"size": [1, 0.3]}, "SurfaceForwarder": {"holder": ".."}}})"));
    addTemplate("key", KEY_WITH_ITS_FOOT_OFF_ITS_PIVOT);
    open();
    const auto footOf = [](const InteractableObjectBaseInit& thing) {
        return thing.position2D().x + 0.26f * Sign(thing.transform().lossyScale().x);
    };
    // Where the key's pivot lies from the stool's, before the stool is turned round, and where its foot is to be
    // after the restart, from the stool's: where it lay, or just inside the end that it lay past.
    struct Case {
        const char* what;
        float laid;
        float foot;
    };
    for (const Case& c : {Case{"its foot on the top, its pivot at the end", -0.4f, 0.14f},
                          Case{"its foot past the end", 0.28f, -0.14f}}) {
        SCOPED_TRACE(c.what);
        InteractableObjectBaseInit& stool = spawn("m_stool", {-2, GROUND_Y});
        InteractableObjectBaseInit& key = spawn("key", {4, GROUND_Y});
        SnappingExts::UnsnapThisFromEverything(key, true, true);
        stool.GetProperty<Surface>()->SnapSomethingToIt(key, true);
        key.transform().setPosition(Vector3(stool.position2D() + Vector2(c.laid, 1), stool.position3D().z - 0.1f));
        stool.GetProperty<IDraggable>()->ForceFlip(true);
        settle();
        ASSERT_LT(key.transform().lossyScale().x, 0);
        const float y = key.position2D().y;

        reopen();
        const InteractableObjectBaseInit& again = object("key");
        const float stoolX = object("m_stool").position2D().x;
        EXPECT_EQ(again.IsSnappedToSurface().get(), object("m_stool").GetProperty<Surface>().get());
        EXPECT_NEAR(footOf(again) - stoolX, c.foot, 0.01f);
        EXPECT_NEAR(again.position2D().y, y, 0.01f);
        for (const Handle<InteractableObjectBaseInit> thing : {Handle(object("key")), Handle(object("m_stool"))}) {
            Spawning::Destroy(*thing, resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
        }
        step();
    }
}

/// A shelf three wide whose top keeps what lies on it apart, at x = -2, and keys whose foot stands 0.26 off their
/// pivot to the side that they face, as the key of the test before.
class TurnedRoundShelfTest : public SurfacesTest {
protected:
    static constexpr float FOOT = 0.26f;
    static constexpr float SHELF_X = -2;

    void SetUp() override {
        SurfacesTest::SetUp();
        addTemplate("m_shelf", objectWith("test/toy",
                                          R"("Surface": {"preventFurnitureFromSnapping": true,
                                                         "keepLyingObjectsApart": true})",
                                          R"("children": {"Top": {"layer": 8, "position": [0, 1],
                                              "BoxCollider": {"size": [3, 0.3]}, "SurfaceForwarder": {"holder": ".."}}})"));
        addTemplate("key", KEY_WITH_ITS_FOOT_OFF_ITS_PIVOT);
        open();
    }

    InteractableObjectBaseInit& shelf() const { return object("m_shelf"); }

    /// The way that it shows in the location.
    static float facing(const InteractableObjectBaseInit& thing) { return Sign(thing.transform().lossyScale().x); }
    static float footOf(const InteractableObjectBaseInit& thing) { return thing.position2D().x + FOOT * facing(thing); }

    /// Where its foot is sorted in the location, through its parent as it mirrors and scales.
    static Vector2 sortedAt(const InteractableObjectBaseInit& thing) {
        const SortingPosition at = thing.sortingPosition();
        return at.maybeParent ? Vector2(at.maybeParent->transformPoint(Vector3(at.localPos, 0))) : at.localPos;
    }

    /// A key that lies on the shelf with its pivot at `x`, the shelf turned round before or after it was laid there.
    InteractableObjectBaseInit& layKey(float x, bool turnedFirst) {
        InteractableObjectBaseInit& key = spawn("key", {4, GROUND_Y});
        const auto turn = [this] { shelf().GetProperty<IDraggable>()->ForceFlip(true); };
        if (turnedFirst) {
            turn();
        }
        SnappingExts::UnsnapThisFromEverything(key, true, true);
        shelf().GetProperty<Surface>()->SnapSomethingToIt(key, true);
        if (!turnedFirst) {
            turn();
        }
        key.transform().setPosition(Vector3(x, GROUND_Y + 1, shelf().position3D().z - 0.1f));
        key.RecalculateLocalSortingPosition();
        return key;
    }
};

// A key let go on a shelf that the room editor has turned round lies under the shelf, which mirrors it, and was sorted
// by a foot on its other side until the next restart put that right.
TEST_F(TurnedRoundShelfTest, AKeyLetGoOnItIsSortedByItsFootAsAfterARestart) {
    spawn("m_shelf", {SHELF_X, GROUND_Y});
    shelf().GetProperty<IDraggable>()->ForceFlip(true);
    spawn("key", {3, GROUND_Y});
    settle();
    drag("key", {SHELF_X, GROUND_Y + 1.6f});
    InteractableObjectBaseInit& key = object("key");
    ASSERT_EQ(key.IsSnappedToSurface().get(), shelf().GetProperty<Surface>().get());
    ASSERT_GT(key.transform().lossyScale().x, 0);
    const Vector2 foot(footOf(key), key.position2D().y);
    EXPECT_NEAR(sortedAt(key).x, foot.x, 0.01f);
    EXPECT_NEAR(sortedAt(key).y, key.position2D().y + key.localOffsetForSorting().y, 0.01f);

    reopen();
    const InteractableObjectBaseInit& again = object("key");
    EXPECT_NEAR(footOf(again), foot.x, 0.01f);
    EXPECT_NEAR(sortedAt(again).x, foot.x, 0.01f);
}

// The shelf keeps each footprint clear of the others, where it lies in the location: under the turned-round shelf a
// key's footprint was taken to lie on its pivot's other side, and another key landed half over it.
TEST_F(TurnedRoundShelfTest, WhatLandsOnItKeepsClearOfWhereTheFootprintsLie) {
    for (const bool turnedFirst : {true, false}) {
        SCOPED_TRACE(turnedFirst ? "turned round, then the key laid on it" : "the key laid on it, then turned round");
        spawn("m_shelf", {SHELF_X, GROUND_Y});
        InteractableObjectBaseInit& lying = layKey(SHELF_X, turnedFirst);
        settle();
        ASSERT_EQ(facing(lying), turnedFirst ? 1 : -1);
        const float middle = footOf(lying);
        // Let go over the side of its footprint away from where its pivot's other side would put it.
        InteractableObjectBaseInit& falling = spawn("key", {4, GROUND_Y});
        const float pivot = middle + 0.4f * facing(lying) - FOOT;
        const auto landing = commonArgs().sortingManager->TryGetFallPosition(
            falling, {.pos = Vector2(pivot + FOOT, GROUND_Y + 1.4f), .goesFartherAlong = true});
        ASSERT_TRUE(landing);
        ASSERT_TRUE(landing->fallResult.AsSurfaceForwarder());
        const float landed = landing->fallResult.resultTransformWorldPos.x + FOOT;
        EXPECT_GE(std::abs(landed - middle), 0.62f - 0.001f) << "landed at " << landed << ", beside " << middle;

        // And as it really falls there.
        falling.getTransform().SetPosition2D({pivot, GROUND_Y + 1.4f});
        falling.TryFalling({.fallIfNoDraggable = true, .immediately = true, .ignoreCharacterSelection = true});
        settle();
        ASSERT_EQ(falling.IsSnappedToSurface().get(), shelf().GetProperty<Surface>().get());
        EXPECT_GE(std::abs(footOf(falling) - footOf(lying)), 0.62f - 0.001f);
        for (const Handle<InteractableObjectBaseInit> thing : {Handle(lying), Handle(falling), Handle(shelf())}) {
            Spawning::Destroy(*thing, resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
        }
        step();
    }
}

// What is taken off the turned-round shelf to fall keeps facing the way that it showed there, and falls from where its
// foot lay, back onto the shelf: it turned round as it left, and its foot came to its pivot's other side, past the
// shelf's end, so that it fell to the floor. A finger that takes it off does not turn it round either.
TEST_F(TurnedRoundShelfTest, WhatFallsFromItFallsFromItsFootFacingAsItShowed) {
    struct Case {
        bool turnedFirst;
        float x;
    };
    // Its pivot a tenth inside an end, its foot further in.
    for (const Case& c : {Case{true, SHELF_X - 1.4f}, Case{false, SHELF_X + 1.4f}}) {
        SCOPED_TRACE(c.turnedFirst ? "turned round, then the key laid on it" : "the key laid on it, then turned round");
        spawn("m_shelf", {SHELF_X, GROUND_Y});
        InteractableObjectBaseInit& key = layKey(c.x, c.turnedFirst);
        settle();
        const float facedAs = facing(key);
        const float foot = footOf(key);
        SnappingExts::UnsnapThisFromEverythingAndFall(key, true);
        settle();
        EXPECT_EQ(key.IsSnappedToSurface().get(), shelf().GetProperty<Surface>().get());
        EXPECT_EQ(facing(key), facedAs);
        EXPECT_NEAR(footOf(key), foot, 0.01f);

        drag("key", {3, GROUND_Y + 0.5f});
        EXPECT_NE(key.IsSnappedToSurface().get(), shelf().GetProperty<Surface>().get());
        EXPECT_EQ(facing(key), facedAs);
        for (const Handle<InteractableObjectBaseInit> thing : {Handle(key), Handle(shelf())}) {
            Spawning::Destroy(*thing, resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
        }
        step();
    }
}

// Its middle, its foot and its picture stand off its pivot to the side that it faces in the location, which under the
// turned-round shelf is not the way that its own scale says.
TEST_F(TurnedRoundShelfTest, ItsFootprintStandsWhereItShows) {
    for (const bool turnedFirst : {true, false}) {
        SCOPED_TRACE(turnedFirst ? "turned round, then the key laid on it" : "the key laid on it, then turned round");
        spawn("m_shelf", {SHELF_X, GROUND_Y});
        InteractableObjectBaseInit& key = layKey(SHELF_X + 0.5f, turnedFirst);
        settle();
        ASSERT_NE(Sign(key.transform().localScale().x), facing(key));
        const SortingData& footprint = key.currentSortingData();
        EXPECT_NEAR(footprint.WorldPosForBottomAreaCenter(key.transform()).x, footOf(key), 0.001f);
        EXPECT_NEAR(footprint.WorldPosForCollisionCenter2D(key.transform()).x, footOf(key), 0.001f);
        EXPECT_NEAR(footprint.WorldPosForVisualBoundsCenter(key.transform()).x, footOf(key), 0.001f);
        EXPECT_NEAR(key.positionAtTop().x, footOf(key), 0.001f);
        for (const Handle<InteractableObjectBaseInit> thing : {Handle(key), Handle(shelf())}) {
            Spawning::Destroy(*thing, resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
        }
        step();
    }
}

// A mat that lies on the ground with a post standing up from it: while it lies there, the post is drawn among what
// stands on the ground by its own foot, behind a toy that stands in front of the post's foot though behind the mat's
// front edge, where the mat itself is drawn in front of the toy. Lifted, the mat takes the post with it in its own
// layout, in front of the mat, and let go elsewhere the post stands by its own foot again.
TEST_F(SurfacesTest, APartStandingUpFromAGroupOnTheGroundIsDrawnByItsOwnFootWhileTheGroupLiesThere) {
    open(R"({"Mat": {"extends": "test/thing", "position": [0, -3], "InteractableObjectHolder": {"interactableObject": {
            "sortingData": {"size": [3, 1, 0.01], "centerOffset": [0, 0.5, 0]},
            "properties": {"Draggable": {},
              "ObjectGroup": {"baseObjects": ["Post"], "standingMembers": ["Post"], "shouldSnapToSurfaces": true}}}},
          "children": {"Post": {"extends": "things/part", "position": [0, 0.6],
            "InteractableObjectHolder": {"interactableObject": {
              "sortingData": {"size": [0.2, 1, 0.02], "centerOffset": [0, 0.5, 0]}}}}}}})");
    spawn("test/toy", {0.8f, -2.7f});
    settle();
    const auto z = [&](std::string_view name) { return object(name).position3D().z; };
    const auto expectLyingOrder = [&] {
        ASSERT_TRUE(object("Mat").IsSnappedToSurface());
        EXPECT_GT(z("Post"), z("toy")) << "The post stands behind the toy.";
        EXPECT_GT(z("toy"), z("Mat")) << "The mat's front edge is in front of the toy.";
    };
    expectLyingOrder();

    player.down(0, screen(object("Mat").position2D() + Vector2(-0.3f, 0.3f)));
    step(20);
    ASSERT_FALSE(object("Mat").IsSnappedToSurface());
    EXPECT_LT(z("Post"), z("Mat")) << "Lifted, the mat lays out its post in front of it.";
    EXPECT_LT(z("Post"), z("toy"));
    player.move(0, screen({-4, -2.5f}));
    step(10);
    player.up(0);
    settle();
    spawn("test/toy", object("Mat").position2D() + Vector2(0.8f, 0.3f));
    settle();
    const auto toys = objects("toy");
    ASSERT_EQ(toys.size(), 2U);
    ASSERT_TRUE(object("Mat").IsSnappedToSurface());
    EXPECT_GT(z("Post"), toys[1]->position3D().z) << "Let go elsewhere, the post stands by its own foot again.";
    EXPECT_GT(toys[1]->position3D().z, z("Mat"));
}

TEST_F(SurfacesTest, AnUnknownIdInARecordCostsOnlyItself) {
    openWithTable();
    auto& toy = spawn("test/toy", {0, GROUND_Y});
    table().SetStateFromSave(
        SurfaceSaveData({SceneObjectId{"Gone"}, toy.objectId()}),
        [&](const IObjectId& id) { return id == toy.objectId() ? Some(std::pair(Handle(toy), SaveDataPtr())) : None; },
        {});
    EXPECT_EQ(log.take("could not be found"), 1);
    EXPECT_EQ(table().snappedObjects(), LyingObjects{toy});
    EXPECT_FALSE(Contains(property<Surface>("Ground").snappedObjects(), Handle(toy)))
        << "It has left the surface that it lay on.";

    table().SnapSomethingToIt(toy, true);
    EXPECT_EQ(log.take("Surface already contains object"), 1);
    table().SnapSomethingToIt(object("Table"), true);
    EXPECT_EQ(log.take("cannot lie on a surface that it carries"), 1);
    EXPECT_EQ(table().snappedObjects().size(), 1U);
}

TEST_F(SurfacesTest, AnIdThatIsGoneFromASavedSurfaceIsNamedOnce) {
    openWithTable();
    const IObjectId toy = putOnTable().objectId();
    close();
    // The list is stored as the text of an array, so its quotes are escaped.
    const auto inList = [](const IObjectId& id) {
        std::string text = id.toJson().write();
        for (std::size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 2)) {
            text.insert(at, "\\");
        }
        return text;
    };
    std::string saved = savedText();
    const std::size_t list = saved.find(R"("srf":"[)" + inList(toy));
    ASSERT_NE(list, std::string::npos) << saved;
    saved.insert(list + 8, inList(SceneObjectId{"Gone"}) + ",");
    dataFolder().write(GamePlaySaving::GetPath(SCENE_ADDRESS), saved);

    open();
    EXPECT_THAT(log.takeErrors(), testing::ElementsAre(testing::HasSubstr("Holder.Init with address")));
    ASSERT_EQ(table().snappedObjects().size(), 1U);
    EXPECT_EQ(table().snappedObjects()[0]->objectId(), toy);
}

TEST_F(SurfacesTest, ItRefusesBySizeKindAndSnapType) {
    addFurniture("sofa", "ItemsLikeBigFurniture", {1, 1});
    addFurniture("toaster", "ItemsLikeSmallAppliences", {1, 1});
    addFurniture("plank", "RegularItem", {2.2f, 1});
    addTemplate("apple",
                objectWith("test/toy", R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Food"}]})"));
    openWithTable(R"("preventFurnitureFromSnapping": true, "restrictObjectsBySize": true, "sizeRestriction": [1, 1],
        "banObjectsBySnapTypes": [{"DefaultHolderType": "snap/types/Food"}])");
    for (const char* refused : {"sofa", "plank", "apple"}) {
        EXPECT_FALSE(takes(spawn(refused, {-2, GROUND_Y}))) << refused;
    }
    auto& toaster = spawn("toaster", {0, GROUND_Y});
    EXPECT_TRUE(takes(toaster));
    table().SetActive(false);
    EXPECT_FALSE(takes(toaster));
    EXPECT_TRUE(takes(toaster, true));
}

// Things let go at one moment, as the slices that a loaf bursts into, land one after another within the frame: each
// comes down beside those before it, where they are to lie, though they still hang in the air, and leaves half of
// each in sight, also of one between two of them. Seen where they hung, the third and the fourth were both moved
// beside the first two, onto one spot, one over the other.
TEST_F(SurfacesTest, ThingsLetGoTogetherOverATableLandSideBySide) {
    addTemplate("crumb", R"({"extends": "test/toy", "InteractableObjectHolder": {"interactableObject": {
        "sortingData": {"size": [0.3, 0.2, 0.1], "centerOffset": [0, 0.1, 0], "bottomAreaYSize": 0.1}}}})");
    openWithTable();
    std::vector<Handle<InteractableObjectBaseInit>> crumbs;
    for (const float x : {3.f, 3.02f, 2.98f, 3.01f}) {
        const auto holder = Spawning::Spawn({x, 0, 0}, {"crumb"}, commonArgs());
        ASSERT_TRUE(holder);
        crumbs.emplace_back(holder->interactableInit());
    }
    for (const auto& crumb : crumbs) {
        crumb->TryFalling(Spawning::FALL_ANYWAY);
    }
    settle();
    std::vector<float> xs;
    for (const auto& crumb : crumbs) {
        EXPECT_TRUE(Contains(table().snappedObjects(), crumb)) << crumb->position2D().x;
        xs.push_back(crumb->position2D().x);
    }
    // What the others take together of each one's stretch of the table leaves half of it in sight.
    for (const float middle : xs) {
        float covered = 0;
        for (const float other : xs) {
            if (other != middle) {
                covered += std::max(0.f, 0.3f - std::abs(other - middle));
            }
        }
        EXPECT_LE(covered, 0.16f) << "The one at " << middle << " is mostly hidden.";
    }
}

/// A table full along its top, and how it orders what lies there.
struct FullTable {
    const char* name;
    const char* order;
    /// With a card that is mostly hidden already behind the one in front of it, at the table's left end.
    bool withHiddenCard;
};

void PrintTo(const FullTable& table, std::ostream* out) {
    *out << table.name;
}

class FullTableTest : public SurfacesTest, public testing::WithParamInterface<FullTable> {};

// A wide book let go on a table that has no room left for it along its top comes to the table's front, where it is
// drawn in front of all, at the place that hides least of each thing there: neither place where both the card in front
// and the cup on the right would show half of them is free of them, and the book stands where each shows nearly half.
// A card mostly hidden already behind the card in front keeps what shows of it wherever the book does not reach it,
// so that it shows least at every such place alike: the book then stood at the nearest of them, over all but a quarter
// of the cup. The table orders what lies there by height or by age, as the fridge's shelves do, or as it was listed.
TEST_P(FullTableTest, ABookLetGoAtItsFrontHidesLeastOfEachThingThere) {
    addFurniture("card", "RegularItem", {0.4f, 1}, true);
    addFurniture("board", "RegularItem", {0.4f, 1.1f}, true);
    addFurniture("cup", "RegularItem", {0.6f, 1}, true);
    addTemplate("book", R"({"extends": "test/toy", "InteractableObjectHolder": {"interactableObject": {
        "properties": {"Draggable": {"scaleOnPickupOverride": 1}},
        "sortingData": {"size": [1.2, 1.6, 0.1], "centerOffset": [0, 0.8, 0], "bottomAreaYSize": 0.2}}},
        "children": {"Picture": {"MeshRenderer": {}}}})");
    openWithTable(format(R"("sortingType": "{}")", GetParam().order));
    // Laid where it is named, as it lands, each after the one before it and lower, so that each is drawn in front of
    // those before it by any of the orders.
    const auto lay = [&](const std::string& address, Vector2 at) -> InteractableObjectBaseInit& {
        InteractableObjectBaseInit& thing = spawn(address, {at.x, 0});
        SnappingExts::UnsnapThisFromEverything(thing, true, true);
        table().SnapSomethingToIt(thing, true);
        thing.transform().setPosition(Vector3(at, thing.transform().position().z));
        thing.RecalculateLocalSortingPosition();
        step();
        return thing;
    };
    InteractableObjectBaseInit* hidden = GetParam().withHiddenCard ? &lay("card", {2.3f, -1.4f}) : nullptr;
    InteractableObjectBaseInit& inFront = lay("board", {2.38f, -1.45f});
    InteractableObjectBaseInit& cup = lay("cup", {3.6f, -1.46f});
    InteractableObjectBaseInit& book = spawn("book", {-2, GROUND_Y});
    drag("book", {3.4f, 0});
    ASSERT_TRUE(book.IsSnappedToSurface().get() == &table());
    const auto boxOf = [](const InteractableObjectBaseInit& thing) {
        const Bounds bounds = thing.currentSortingData().ToBounds(thing.transform());
        return MinMaxVector2{XY(bounds.min()), XY(bounds.max())};
    };
    // What shows of it past what is drawn in front of it.
    const auto shown = [&](const InteractableObjectBaseInit& thing) {
        std::vector<MinMaxVector2> covers;
        for (const Handle<InteractableObjectBaseInit>& other : table().snappedObjects()) {
            if (other.get() != &thing && other->position3D().z < thing.position3D().z) {
                covers.push_back(boxOf(*other));
            }
        }
        return UncoveredShare(boxOf(thing), covers);
    };
    EXPECT_LT(book.position3D().z, cup.position3D().z) << "The book is drawn behind.";
    EXPECT_LT(book.position3D().y, cup.position3D().y) << "The book stands along the top.";
    if (hidden) {
        EXPECT_NEAR(shown(*hidden), 0.2f, 0.01f) << "The book reached the card behind.";
    }
    EXPECT_GE(shown(inFront), 0.45f) << "The book stands at " << book.position2D().x;
    EXPECT_GE(shown(cup), 0.45f) << "The book stands at " << book.position2D().x;
}

INSTANTIATE_TEST_SUITE_P(Surfaces, FullTableTest,
                         testing::Values(FullTable{"ByHeight", "YPosition", false},
                                         FullTable{"ByHeightWithAHiddenCard", "YPosition", true},
                                         FullTable{"ByAgeWithAHiddenCard", "OldestToNewest", true},
                                         FullTable{"AsListedWithAHiddenCard", "Index", true}),
                         [](const testing::TestParamInfo<FullTable>& info) { return std::string(info.param.name); });

// A neighbour is placed as a small thing is, but she is a person: she may no more stand on a shelf than a child may,
// which on the workshop's belt had her carried to its end and into the gravity chamber's glass beside it.
TEST_F(SurfacesTest, ATableThatNoChildMayStandOnTakesNoNeighbourAndOneLetGoOverItStandsOnTheGround) {
    openWithTable(R"("preventFurnitureFromSnapping": true)");
    InteractableObjectBaseInit& nia = spawn("neighbours/nia", {-2, GROUND_Y});
    EXPECT_FALSE(takes(nia));
    EXPECT_TRUE(takes(putOnTable())) << "A toy still goes on it.";

    const auto middle = [&] {
        return XY(nia.transform().transformPoint(nia.currentSortingData().localCollisionCenterOffset()));
    };
    // The top of the table's landing strip.
    const float top = partOf("Table", "Top").y + 0.15f;
    const float feetToMiddle = middle().y - nia.position2D().y;
    for (const float above : {0.1f, 0.4f}) {
        player.drag(screen(middle()), screen({3.2f, top + above + feetToMiddle}));
        settle();
        EXPECT_FALSE(Contains(table().snappedObjects(), Handle(nia))) << "let go " << above << " above its top";
        EXPECT_TRUE(Contains(property<Surface>("Ground").snappedObjects(), Handle(nia)))
            << "let go " << above << " above its top";
    }
}

// The nursery's door has its foot level with the ward trolley's lower shelf in front of it. It stands on the floor: on
// the shelf it would be hidden, sorted and moved with the trolley. A fixed piece that names the shelf as its place, as
// the laptop on the reception desk does, still stands on it, and a save of an earlier version that lists the door on
// the shelf, with its place under the shelf, opens with the door in that place on the floor.
TEST_F(SurfacesTest, AFixedPieceLevelWithAShelfStandsOnTheFloorUnlessItNamesTheShelf) {
    const std::string shelf =
        objectWith("test/table", R"("Surface": {"preventFurnitureFromSnapping": true})", R"("position": [3, -2.9])");
    open(R"({"Table": )" + shelf + R"(, "Door": {"extends": "test/thing", "position": [3, -1.9]},
        "Laptop": {"extends": "test/thing", "position": [3.5, -1.9],
            "InteractableObjectHolder": {"overrideSurfaceToSnapTo": "../Table/Top"}}})");
    settle();
    const auto expectInPlace = [&](const char* when) {
        const Surface& ground = property<Surface>("Ground");
        EXPECT_FALSE(Contains(table().snappedObjects(), Handle(object("Door")))) << when;
        EXPECT_TRUE(Contains(ground.snappedObjects(), Handle(object("Door")))) << when;
        EXPECT_TRUE(Contains(table().snappedObjects(), Handle(object("Laptop")))) << when;
        EXPECT_TRUE(near(object("Door").position2D(), {3, -1.9f})) << when;
    };
    expectInPlace("as the room opens");
    EXPECT_FALSE(takes(object("Door")));
    EXPECT_TRUE(takes(putOnTable())) << "A toy still goes on it.";

    const Vector3 underTheShelf = table().snapParent().inverseTransformPoint(object("Door").position3D());
    ASSERT_GT(glm::distance(Vector2(underTheShelf), object("Door").position2D()), 1)
        << "Its place under the shelf is not its place in the world.";
    close();
    // The earlier version wrote the door's place as it lay on the shelf.
    Json file = Json::parse(savedText());
    bool isRecorded = false;
    for (Json& record : file["saveDatas"].elements()) {
        if (record.at("loc").at("id").asString() == "Door") {
            record["pos"]["x"] = Json(underTheShelf.x);
            record["pos"]["y"] = Json(underTheShelf.y);
            isRecorded = true;
        }
    }
    ASSERT_TRUE(isRecorded) << savedText();
    std::string saved = file.write();
    // The list is stored as the text of an array, so its quotes are escaped; the door goes first on the table's.
    const std::string laptop = R"({\"t\":1,\"v\":\"Laptop\"})";
    const std::size_t onTable = saved.find(laptop);
    ASSERT_NE(onTable, std::string::npos) << saved;
    saved.insert(onTable, R"({\"t\":1,\"v\":\"Door\"},)");
    dataFolder().write(GamePlaySaving::GetPath(SCENE_ADDRESS), saved);
    open();
    settle();
    expectInPlace("from a save that lists it on the shelf");
    EXPECT_EQ(log.take("stands on its floor"), 1);
}

TEST_F(SurfacesTest, APlateTakesNoStackWhileItLiesWhereThatIsForbidden) {
    addTemplate(
        "plate",
        objectWith("test/toy", R"("SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Stacking"}]})"));
    openWithTable(R"("allowStackingOnChildren": false)");
    const auto isBlocked = [&] {
        return property<ICustomSnapperHolder>("plate").IsBlockedBySnapType(
            assets().load<SnapType>("snap/types/Stacking"));
    };
    putOnTable(3, "plate");
    EXPECT_TRUE(isBlocked());
    reopen();
    EXPECT_TRUE(isBlocked());
    drag("plate", {-2, 0});
    EXPECT_FALSE(isBlocked());
}

TEST_F(SurfacesTest, HidingTwiceOrOutOfSightLosesNothing) {
    openWithTable();
    auto& inSight = putOnTable();
    auto& outOfSight = putOnTable();
    auto& taken = putOnTable();
    outOfSight.SetDisableObjectTag("far away", true);
    table().Hide();
    table().Hide();
    outOfSight.SetDisableObjectTag("far away", false);
    EXPECT_FALSE(inSight.sceneObject().isActiveSelf());
    EXPECT_FALSE(outOfSight.sceneObject().isActiveSelf());

    taken.TrySurfaceUnsnap();
    EXPECT_TRUE(taken.sceneObject().isActiveSelf());
    table().Show();
    EXPECT_TRUE(inSight.sceneObject().isActiveSelf());
    EXPECT_TRUE(outOfSight.sceneObject().isActiveSelf());
}

TEST_F(SurfacesTest, BehindGlassThingsStayInSightButOutOfReach) {
    openWithTable(R"("disableObjectsVisually": false)");
    auto& toy = putOnTable();
    table().Hide();
    EXPECT_TRUE(toy.sceneObject().isActiveSelf());
    EXPECT_TRUE(toy.shouldBlockInteractions());
    EXPECT_FALSE(toy.GetProperty<IDraggable>()->IsInteractable());
    table().Show();
    EXPECT_FALSE(toy.shouldBlockInteractions());
    EXPECT_TRUE(toy.GetProperty<IDraggable>()->IsInteractable());
}

TEST_F(SurfacesTest, AVisitorMayClearTheTableWhichEndsTheLandingAnimations) {
    openWithTable(R"("snapAnimation": {"RotateAnimation": [100, 90]})");
    const Handle toy = Spawning::Spawn({3, 0, 0}, {"test/toy"}, commonArgs(), {.fall = true})->interactableInit();
    Spawning::Spawn({3, 0, 0}, {"test/toy"}, commonArgs(), {.fall = true});
    step(5);
    ASSERT_EQ(table().snappedObjects().size(), 2U);
    table().RunActionOnSnappedObjectsRecursive(
        [](InteractableObjectBaseInit& lying) {
            lying.TrySurfaceUnsnap();
            return VisitResult::Continue;
        },
        0);
    EXPECT_TRUE(table().snappedObjects().empty());

    const float angle = toy->transform().localEulerAngles().z;
    step(5);
    EXPECT_GT(angle, 0);
    EXPECT_EQ(toy->transform().localEulerAngles().z, angle);
}

TEST_F(SurfacesTest, ThingsLandClearOfFurnitureButCarpetsDoNotCount) {
    addFurniture("wardrobe", "ItemsLikeBigFurniture", {3, 2});
    addFurniture("carpet", "ItemsLikeCarpet", {3, 0.5f});
    addFurniture("doll", "ItemsLikeCharacter", {1, 1.5f});
    locationMembers =
        R"("children": {"House/Lower/Room/Ground": {"InteractableObjectHolder": {"interactableObject": {"properties":
        {"Surface": {"autoIncludeAlreadySnappedObjectsForCutouts": true, "surfacesToConsiderForCutouts": ["Area"]}}}}}})";
    open();
    auto& ground = property<Surface>("Ground");
    EXPECT_TRUE(near(spawn("carpet", {0, -2.5f}).position2D(), {0, -2.5f}));
    EXPECT_TRUE(near(spawn("wardrobe", {0, -2.5f}).position2D(), {0, -2.5f}));
    EXPECT_TRUE(near(spawn("carpet", {0, -2.5f}).position2D(), {0, -2.5f}));

    const auto patchesFor = [&](Vector2 size, SurfaceCutoutsBehavior behavior) {
        std::vector<Cutout> cutouts;
        ground.getCutoutsList()({size, 0.2f, behavior}, cutouts);
        return ToVector(cutouts, [](const Cutout& cutout) { return cutout.GetRightOrThrow(); });
    };
    const auto behind = patchesFor({1, 1}, SurfaceCutoutsBehavior::RegularItem);
    ASSERT_EQ(behind.size(), 2U);
    EXPECT_TRUE(near(behind[0].size, {2, 1.3f}));
    EXPECT_TRUE(near(behind[0].offset, {0, 0.85f}));
    EXPECT_TRUE(near(behind[1].size, {3, 0.2f}));
    EXPECT_TRUE(near(patchesFor({0.05f, 0.05f}, SurfaceCutoutsBehavior::RegularItem).at(0).size, {3, 2}));

    // Dropped behind the wardrobe, it comes down in front of it.
    EXPECT_TRUE(near(spawn("doll", {0, -2}).position2D(), {0, -2.71f}, 0.02f));
    const auto inFront = patchesFor({1.2f, 3}, SurfaceCutoutsBehavior::ItemsLikeBigFurniture);
    ASSERT_EQ(inFront.size(), 3U);
    EXPECT_TRUE(near(inFront[1].size, {0.01f, 1.8f}));
    EXPECT_TRUE(near(inFront[1].offset, {0, -0.7f}));
}

TEST_F(SurfacesTest, NothingLandsBehindATruckWhileItStandsAtItsSpot) {
    // The truck stands in the room without lying on its floor; the spot that lies there brings it along.
    auto& truck = openWithATruckAndItsSpot(1.5f);
    auto& ground = property<Surface>("Ground");
    const auto patchesFor = [&](Vector2 size) {
        std::vector<Cutout> cutouts;
        ground.getCutoutsList()({size, 0.2f, SurfaceCutoutsBehavior::ItemsLikeCharacter, true}, cutouts);
        return ToVector(cutouts, [](const Cutout& cutout) { return cutout.GetRightOrThrow(); });
    };
    // Away, the spot brings nothing: what is cut out then is the truck lying on this floor itself.
    const std::size_t own = patchesFor({1, 1.5f}).size();

    // A toy laid down where the truck stands while it was away, behind its front, and one beside that place.
    const auto layDown = [&](Vector2 at) -> InteractableObjectBaseInit& { return layOnTheGround("test/toy", at); };
    InteractableObjectBaseInit& hidden = layDown({0.5f, -2.2f});
    InteractableObjectBaseInit& beside = layDown({-3, -2.2f});

    // Arrived, its front and bottom are kept clear, as for furniture that lies on the floor.
    truck.arrived.setValue(true);
    settle();
    // The toy that its body hid is put clear of it, on the floor; the other stays where it lay.
    const Vector2 putOut = hidden.position2D();
    EXPECT_TRUE(putOut.y < -2.5f || std::abs(putOut.x) > 1.5f) << putOut.x << ", " << putOut.y;
    EXPECT_EQ(hidden.IsSnappedToSurface().get(), static_cast<ISurface*>(&ground));
    EXPECT_TRUE(near(beside.position2D(), {-3, -2.2f}));
    const auto standing = patchesFor({1, 1.5f});
    ASSERT_EQ(standing.size(), own + 2);
    EXPECT_TRUE(near(standing[0].size, {2, 0.8f}));
    EXPECT_TRUE(near(standing[0].offset, {0, 0.6f}));
    EXPECT_TRUE(near(standing[1].size, {3, 0.2f}));
    EXPECT_TRUE(near(standing[0].wp, {0, -2.5f}));
    EXPECT_TRUE(near(spawn("doll", {0, -2}).position2D(), {0, -2.71f}, 0.02f));

    // A truck that has gone again brings nothing. The doll let go before it lies there now, and keeps another person
    // from standing where it hides her or where she hides it, as much as its own feet take.
    truck.arrived.setValue(false);
    EXPECT_EQ(patchesFor({1, 1.5f}).size(), own + 3);

    // The house draws the truck among what lies on the floor, where it stands, arrived or not.
    const auto riders = roomEditorRoomParts().ridersOf(object("Spot"));
    ASSERT_EQ(riders.size(), 1u);
    EXPECT_EQ(riders.front().get(), &truck);
}

// A search that tries one start after another on a surface looks at what lies there once. Each of its falls must come
// down where a fall from that start alone does, for somebody and for a thing, among people, drawn toys and furniture
// and before a truck that stands at its spot, where a place found hidden behind its body is put out again.
TEST_F(SurfacesTest, FallsTriedOneAfterAnotherLandWhereEachAloneDoes) {
    auto& truck = openWithATruckAndItsSpot(1.5f, GROUND_Y, true);
    addWideToy();
    addFurniture("wardrobe", "ItemsLikeBigFurniture", {2, 2}, true);
    for (const float x : {-4.f, -2.5f, -1.f, 1.5f, 3.f}) {
        layOnTheGround("wide", {x, -2.2f});
    }
    layOnTheGround("wardrobe", {-6, -1.9f});
    layOnTheGround("doll", {2.5f, -2.4f});
    truck.arrived.setValue(true);
    settle();
    Surface& ground = property<Surface>("Ground");
    SurfaceForwarder& forwarder = *ground.cachedCollider().sceneObject().component<SurfaceForwarder>();
    int found = 0;
    for (const std::string address : {"doll", "wide", "test/toy"}) {
        InteractableObjectBaseInit& falling = spawn(address, {-8, 0});
        settle();
        SurfaceFalls falls(ground, forwarder, falling, true);
        for (float x = -7; x <= 7; x += 0.75f) {
            for (const float y : {-1.9f, -2.3f, -2.7f}) {
                const Vector2 hit(x, GROUND_Y);
                const Vector3 start(x, y, falling.position3D().z);
                const Option<PartialFallResult> alone =
                    Surface::TypicalFallForObject(ground, forwarder, hit, falling, start, true);
                const Option<PartialFallResult> tried = falls.from(hit, start);
                ASSERT_EQ(tried.isSome(), alone.isSome()) << address << " from " << x << ", " << y;
                if (alone) {
                    ++found;
                    EXPECT_EQ(tried->resultTransformWorldPos, alone->resultTransformWorldPos)
                        << address << " from " << x << ", " << y;
                    EXPECT_EQ(tried->AsSurfaceForwarder(), alone->AsSurfaceForwarder());
                }
            }
        }
    }
    EXPECT_GT(found, 0);
}

// Two people, taller than the truck, stand behind its front where it parks, one just in front of the other as she was
// let go there. Each stands where the other would not be let go, but the truck hides neither: both stay where they
// stand when it drives in, and when it does again, as it does when the location opens with it there.
TEST_F(SurfacesTest, WhoStandsClearOfATruckThatDrivesInStaysWhereTheOthersLieAroundHer) {
    auto& truck = openWithATruckAndItsSpot(2.5f);
    const auto standAt = [&](Vector2 at) -> InteractableObjectBaseInit& { return layOnTheGround("doll", at); };
    const Vector2 back(0.5f, -1.9f);
    const Vector2 front(0.5f, -2.15f);
    InteractableObjectBaseInit& behind = standAt(back);
    InteractableObjectBaseInit& inFront = standAt(front);

    settle();
    for (const bool arrived : {true, false, true}) {
        truck.arrived.setValue(arrived);
        settle();
        EXPECT_TRUE(near(behind.position2D(), back)) << behind.position2D().x << ", " << behind.position2D().y;
        EXPECT_TRUE(near(inFront.position2D(), front)) << inFront.position2D().x << ", " << inFront.position2D().y;
    }
}

// A dress lies behind a screen that stands beside the truck's place, where the screen hides most of it, and reaches a
// little into the truck's width, clear of what the truck keeps free: so both may lie after they were put out from
// behind the truck together. The truck hides none of it, so it stays where it lies each time that the truck drives in,
// as when the location opens with the truck there; what the screen hides is no business of the truck's.
TEST_F(SurfacesTest, WhatATruckThatDrivesInDoesNotHideStaysBehindWhatElseHidesIt) {
    addFile("dot.svg", R"(<svg width="20" height="20"><circle cx="10" cy="10" r="10"/></svg>)");
    addTemplate("screen", R"({"extends": "test/toy", "children": {"Picture": {"SpriteRenderer": {"sprite": "dot"}}},
        "InteractableObjectHolder": {"interactableObject": {"surfaceCutoutsBehavior": "ItemsLikeBigFurniture",
        "sortingData": {"size": [1.2, 2.5, 0.1], "centerOffset": [0, 1.25, 0], "bottomAreaYSize": 0.2}}}})");
    addFurniture("dress", "RegularItem", {1, 0.8f});
    auto& truck = openWithATruckAndItsSpot(1.5f);
    const Vector2 screenAt(-2.3f, -2.7f);
    const Vector2 dressAt(-1.9f, -1.9f);
    InteractableObjectBaseInit& screen = spawn("screen", screenAt);
    InteractableObjectBaseInit& dress = layOnTheGround("dress", dressAt);

    settle();
    for (const bool arrived : {true, false, true}) {
        truck.arrived.setValue(arrived);
        settle();
        EXPECT_TRUE(near(dress.position2D(), dressAt)) << dress.position2D().x << ", " << dress.position2D().y;
        EXPECT_TRUE(near(screen.position2D(), screenAt)) << screen.position2D().x << ", " << screen.position2D().y;
    }
}

// A cup that the truck hid as it drove in is put out beside it, since the truck's front is the floor's, where the truck
// covers less than half of it. A chair set down in front of it then covers most of the rest, as furniture may. The
// truck driving in again, as it does each time that the location opens with it there, leaves the cup where it stands:
// it still stands clear of the truck, and what the chair hides is the chair's doing.
TEST_F(SurfacesTest, WhatATruckPutOutStaysWhereItStandsWhenFurnitureIsSetDownInFrontOfIt) {
    auto& truck = openWithATruckAndItsSpot(1.5f, -3.4f, true);
    addFurniture("cup", "RegularItem", {0.9f, 0.6f}, true);
    addFurniture("chair", "ItemsLikeBigFurniture", {1, 2}, true);
    InteractableObjectBaseInit& cup = layOnTheGround("cup", {1, -2.2f});
    truck.arrived.setValue(true);
    settle();
    const Vector2 putOut = cup.position2D();
    ASSERT_FALSE(near(putOut, {1, -2.2f}, 0.1f));

    const Vector2 chairAt(putOut.x + 0.6f, putOut.y - 0.9f);
    ASSERT_TRUE(near(spawn("chair", chairAt).position2D(), chairAt));
    settle();
    for (const bool arrived : {false, true}) {
        truck.arrived.setValue(arrived);
        settle();
        EXPECT_TRUE(near(cup.position2D(), putOut)) << cup.position2D().x << ", " << cup.position2D().y;
    }
}

// A counter that the room is built with, which no finger moves, stands partly where the truck parks, behind its front.
// The truck parking leaves it where it stands, on the floor, as it leaves a wall: also as the location opens on the
// floor above with the truck parked below, where the counter was taken off the floor and found nowhere to go, so that
// the next save left it off its floor.
TEST_F(SurfacesTest, AFixedPieceWhereATruckParksStaysWhereItStandsOnTheFloor) {
    const Vector2 counterAt(0.8f, -2.2f);
    auto& truck = openWithATruckAndItsSpot(
        1.5f, GROUND_Y, false,
        format(R"("Counter": {{"extends": "test/thing", "position": [{}, {}]}})", counterAt.x, counterAt.y));
    const auto standsInPlace = [&](const char* when) {
        const InteractableObjectBaseInit& counter = object("Counter");
        EXPECT_TRUE(near(counter.position2D(), counterAt))
            << when << ": at " << counter.position2D().x << ", " << counter.position2D().y;
        const Surface& ground = property<Surface>("Ground");
        EXPECT_EQ(counter.IsSnappedToSurface().get(), static_cast<const ISurface*>(&ground)) << when;
        EXPECT_TRUE(Contains(ground.snappedObjects(), Handle(object("Counter")))) << when;
    };
    standsInPlace("as the room opens");
    truck.arrived.setValue(true);
    settle();
    standsInPlace("with the truck parked");

    ParkedTruck::parksAsTheLocationOpens = true;
    initialFloor = 1;
    reopen();
    ParkedTruck::parksAsTheLocationOpens = false;
    settle();
    standsInPlace("as the location opens on the floor above with the truck parked");
    initialFloor = 0;
    reopen();
    standsInPlace("after the next restart");
}

// A lounger, a dress and a cup lie where the truck parks, behind its front, and are put out together once it has driven
// in. Each comes to lie beside the others, none of them over another, rather than straight in front of where it lay,
// where the three would lie over each other. Where they lie then they stay when the truck drives in again, as it does
// each time that the location opens with it there.
TEST_F(SurfacesTest, WhatATruckPutsOutTogetherLiesSideBySide) {
    auto& truck = openWithATruckAndItsSpot(1.5f, GROUND_Y, true);
    addFurniture("lounger", "RegularItem", {2.3f, 0.8f}, true);
    addFurniture("dress", "RegularItem", {0.8f, 1}, true);
    addFurniture("cup", "RegularItem", {0.6f, 0.5f}, true);
    const std::vector<InteractableObjectBaseInit*> things{&layOnTheGround("lounger", {-0.3f, -2}),
                                                          &layOnTheGround("dress", {0.4f, -1.8f}),
                                                          &layOnTheGround("cup", {0.9f, -1.6f})};
    truck.arrived.setValue(true);
    settle();
    const auto boxOf = [](const InteractableObjectBaseInit& thing) {
        return thing.currentSortingData().ToBounds(thing.transform());
    };
    const auto overlap = [](const Bounds& a, const Bounds& b) {
        return std::max(std::min(a.max().x, b.max().x) - std::max(a.min().x, b.min().x), 0.f) *
               std::max(std::min(a.max().y, b.max().y) - std::max(a.min().y, b.min().y), 0.f);
    };
    const Bounds body = boxOf(truck);
    std::vector<Vector2> putOut;
    for (std::size_t i = 0; i < things.size(); ++i) {
        const Bounds box = boxOf(*things[i]);
        putOut.push_back(things[i]->position2D());
        // In front of the truck, or beside it with at least half of it showing.
        EXPECT_TRUE(putOut[i].y < GROUND_Y || overlap(box, body) <= box.size().x * box.size().y / 2)
            << i << " at " << putOut[i].x << ", " << putOut[i].y;
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_LT(overlap(box, boxOf(*things[j])), 0.001f) << i << " lies over " << j;
        }
    }
    for (const bool arrived : {false, true}) {
        truck.arrived.setValue(arrived);
        settle();
        for (std::size_t i = 0; i < things.size(); ++i) {
            EXPECT_TRUE(near(things[i]->position2D(), putOut[i])) << i;
        }
    }
}

// A lounger lies where the truck parks, clear of its front but mostly behind its body, when the truck drives in where
// nothing of the floor there is drawn: its floor is hidden, as while the character editor is open, or the view is far
// along the floor, which switches off what lies there. The truck puts the lounger out as it would in sight, and there
// it stays once the floor shows there again, when the truck drives in again, as it does each time that the location
// opens with it there, and after a restart. Left behind the truck, it was put out only as the location next opened.
TEST_F(SurfacesTest, WhatATruckPutsOutOutOfSightStaysOutAsTheLocationOpens) {
    const std::vector<std::tuple<const char*, std::function<void()>, std::function<void()>>> ways{
        {"while the character editor is open", [&] { commonArgs().characterEditorIsVisibleRx().setValue(true); },
         [&] { commonArgs().characterEditorIsVisibleRx().setValue(false); }},
        {"with the view far along the floor", [&] { lookAt(8); }, [&] { lookAt(-8); }}};
    for (const auto& [way, hide, show] : ways) {
        SCOPED_TRACE(way);
        auto& truck = openWithATruckAndItsSpot(1.5f, GROUND_Y, true, "", -10);
        addFurniture("lounger", "RegularItem", {2.3f, 0.8f}, true);
        const Vector2 lay(-11.3f, -2);
        InteractableObjectBaseInit& lounger = layOnTheGround("lounger", lay);
        settle();
        ASSERT_TRUE(near(lounger.position2D(), lay));

        hide();
        settle();
        ASSERT_FALSE(lounger.sceneObject().isActiveInHierarchy());
        ASSERT_FALSE(truck.sceneObject().isActiveInHierarchy());
        truck.arrived.setValue(true);
        settle();
        show();
        settle();
        const Vector2 putOut = lounger.position2D();
        EXPECT_FALSE(near(putOut, lay, 0.1f)) << "left at " << putOut.x << ", " << putOut.y;
        expectTheTruckAndARestartLeaveIt(truck, lounger, putOut);
        close();
    }
}

// Somebody stands behind a low crate on which a tall box is piled, which hides her up to her head: she steps out to
// where she is seen whole. So she does with the view far along the floor, which has switched off the crate, the box and
// her for lying out of it: the box counts there too, as it is drawn with the crate once the view comes back. Left out,
// she stayed behind it.
TEST_F(SurfacesTest, SomebodyHiddenByWhatIsPiledOnACrateStepsOutOfItAlsoOutOfTheView) {
    openWithATruckAndItsSpot(1.5f, GROUND_Y, false, "", 10);
    addTemplate("crate", R"({"extends": "test/toy", "InteractableObjectHolder": {"interactableObject": {
        "surfaceCutoutsBehavior": "RegularItem",
        "sortingData": {"size": [1.4, 0.3, 0.1], "centerOffset": [0, 0.15, 0], "bottomAreaYSize": 0.2},
        "properties": {"SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Stacking"}], "snapParent": "Top"}}}},
        "children": {"Top": {"position": [0, 0.3]}, "Picture": {"MeshRenderer": {}}}})");
    addTemplate("box", R"({"extends": "test/toy", "InteractableObjectHolder": {"interactableObject": {
        "surfaceCutoutsBehavior": "RegularItem",
        "sortingData": {"size": [1.4, 1, 0.1], "centerOffset": [0, 0.5, 0], "bottomAreaYSize": 0.2},
        "properties": {"Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Stacking"}]}}}},
        "children": {"Picture": {"MeshRenderer": {}}}})");
    lookAt(-8);
    InteractableObjectBaseInit& crate = spawn("crate", {-7, GROUND_Y});
    drag("crate", {-10, -2.4f});
    InteractableObjectBaseInit& box = spawn("box", {-5, GROUND_Y});
    dragOnto("box", "crate");
    ASSERT_EQ(holderObjectOf(box), &crate);
    InteractableObjectBaseInit& doll = spawn("doll", {-4, GROUND_Y});
    drag("doll", {-10, -2.1f});
    const Surface& ground = property<Surface>("Ground");
    const Option<Vector2> inSight = Surface::WhereSheIsSeenWhole(ground, doll);
    ASSERT_TRUE(inSight) << "hidden behind the box";

    lookAt(8);
    ASSERT_FALSE(crate.sceneObject().isActiveInHierarchy() || box.sceneObject().isActiveInHierarchy() ||
                 doll.sceneObject().isActiveInHierarchy());
    EXPECT_TRUE(commonArgs().cullingManager().IsOffOnlyOutOfView(box));
    const Option<Vector2> outOfView = Surface::WhereSheIsSeenWhole(ground, doll);
    ASSERT_TRUE(outOfView) << "the box, out of the view with the crate, hides her all the same";
    EXPECT_TRUE(near(*outOfView, *inSight)) << outOfView->x << ", " << outOfView->y;

    // Kept off by something else too, the crate is not there to be seen once the view comes back, and neither is the
    // box on it: she is seen where she stands.
    crate.SetDisableObjectTag("shut away", true);
    EXPECT_FALSE(commonArgs().cullingManager().IsOffOnlyOutOfView(box));
    EXPECT_FALSE(Surface::WhereSheIsSeenWhole(ground, doll));
}

// Somebody stands where the truck parks, hidden behind its body, and benches fill the floor in front of the truck and
// from either side of it to the floor's ends, where nobody may stand behind them: the floor has no free place for her.
// She comes out all the same, beside the truck, rather than stay behind it out of a finger's reach until the location
// opened again with more room about, and put her out then. Where she comes out she stays when the truck drives in
// again, and when the location opens with it parked.
TEST_F(SurfacesTest, WhoStandsWhereATruckParksComesOutBesideItOnAFloorWithNoRoomLeft) {
    const auto addBench = [&](const std::string& name, Vector2 size) {
        addTemplate(name, format(R"({{"extends": "test/toy", "InteractableObjectHolder": {{"interactableObject": {{
            "surfaceCutoutsBehavior": "ItemsLikeBigFurniture", "sortingData": {{"size": [{}, 1, 0.1],
            "centerOffset": [0, 0.5, 0], "bottomAreaYSize": {}}}}}}}}})",
                                 size.x, size.y));
    };
    addBench("bench", {12.3f, 1.8f});
    addBench("front_bench", {3, 0.85f});
    auto& truck = openWithATruckAndItsSpot(1);
    layOnTheGround("bench", {-7.85f, -3.4f});
    layOnTheGround("bench", {7.85f, -3.4f});
    layOnTheGround("front_bench", {0, -3.4f});
    const Vector2 hiddenAt(0.5f, -2);
    InteractableObjectBaseInit& doll = layOnTheGround("doll", hiddenAt);
    settle();
    ASSERT_TRUE(near(doll.position2D(), hiddenAt));

    truck.arrived.setValue(true);
    settle();
    const Vector2 putOut = doll.position2D();
    const Bounds body = truck.currentSortingData().ToBounds(truck.transform());
    const Bounds her = doll.currentSortingData().ToBounds(doll.transform());
    EXPECT_TRUE(her.min().x >= body.max().x - 0.05f || her.max().x <= body.min().x + 0.05f)
        << "at " << putOut.x << ", " << putOut.y;
    EXPECT_EQ(doll.IsSnappedToSurface().get(), static_cast<ISurface*>(&property<Surface>("Ground")));

    for (const bool arrived : {false, true}) {
        truck.arrived.setValue(arrived);
        settle();
        EXPECT_TRUE(near(doll.position2D(), putOut)) << doll.position2D().x << ", " << doll.position2D().y;
    }
    ParkedTruck::parksAsTheLocationOpens = true;
    reopen();
    settle();
    EXPECT_TRUE(near(object("doll").position2D(), putOut))
        << object("doll").position2D().x << ", " << object("doll").position2D().y;
}

// A toy flung towards a parked truck slides on past where it lands, but stops before the truck's body would hide it,
// where the truck keeps the floor clear: there it stays when the truck drives in again and when the location opens
// with the truck parked, as it would not had it slid on behind the truck.
TEST_F(SurfacesTest, AToyFlungTowardsAParkedTruckStopsWhereItStaysAcrossARestart) {
    addTemplate("flung", objectWith("test/toy", R"("Draggable": {"scaleOnPickupOverride": 1})"));
    ParkedTruck::parksAsTheLocationOpens = true;
    openWithATruckAndItsSpot(1.5f);
    settle();
    for (const float speed : {0.6f, 1.f, 3.f}) {
        auto& truck = dynamic_cast<ParkedTruck::Init&>(object("Truck"));
        const Bounds body = truck.currentSortingData().ToBounds(truck.transform());
        InteractableObjectBaseInit& toy = spawn("flung", {-4, GROUND_Y});
        auto& draggable = *toy.GetProperty<IDraggable>();
        draggable.TryToPickUp({.ray = {Vector3(toy.position2D(), 0)}});
        // Near enough for a fast fling to carry it on behind the truck's front.
        const Vector2 letGoAt(body.max().x + 1.f, 0.5f);
        for (int i = 3; i >= 0; --i) {
            draggable.ApplyPosition(letGoAt + Vector2(speed * static_cast<float>(i), 0));
        }
        step(2);
        draggable.EndInteraction(false);
        draggable.Fall({});
        settle();
        const Vector2 landed = toy.position2D();
        EXPECT_LT(landed.x, letGoAt.x - 0.1f) << "flung at " << speed << ", it slides on";

        // Where it stopped, the truck that drives in again leaves it.
        InteractableObjectBaseInit& again = expectTheTruckAndARestartLeaveIt(truck, toy, landed);
        Spawning::Destroy(again, resolver(), Spawning::DeletePurpose::Destroy);
        settle();
    }
}

// A parcel is smaller in the finger than where it lies, as one is that comes out of the drawer and is let go before it
// has grown back. Let go beside a parked truck that keeps its body clear as a taxi does, it lands clear of that as it
// will lie once it has grown: fitted at its size in the finger, it grew back over the edge of the truck's body, and the
// truck put it out along the floor when the location next opened with it parked.
TEST_F(SurfacesTest, AParcelSmallerInTheFingerLandsClearOfAParkedTruckAsItWillLie) {
    addTemplate("parcel", R"({"extends": "test/toy", "InteractableObjectHolder": {"interactableObject": {
        "surfaceCutoutsBehavior": "RegularItem", "properties": {"Draggable": {"scaleOnPickupOverride": 0.8}},
        "sortingData": {"size": [0.9, 0.9, 0.1], "centerOffset": [0, 0.45, 0], "bottomAreaYSize": 0.06}}},
        "children": {"Picture": {"MeshRenderer": {}}}})");
    ParkedTruck::parksAsTheLocationOpens = true;
    truckKeepsItsBodyClear = true;
    openWithATruckAndItsSpot(1.5f, -3.4f, true);
    settle();
    // The body ends at x 1.5: the parcel is 0.36 wide on each side of its pivot in the finger, 0.45 as it lies.
    for (const float x : {1.7f, 1.9f}) {
        auto& truck = dynamic_cast<ParkedTruck::Init&>(object("Truck"));
        InteractableObjectBaseInit& parcel = spawn("parcel", {6, GROUND_Y});
        auto& draggable = *parcel.GetProperty<IDraggable>();
        draggable.TryToPickUp({.ray = {Vector3(parcel.position2D(), 0)}});
        for (int i = 0; i < 30; ++i) {
            draggable.ApplyPosition({x, -2});
            step();
        }
        ASSERT_TRUE(near(draggable.currentScalingFactor(), Vector2(0.8f))) << "it has not shrunk in the finger";
        draggable.EndInteraction(false);
        draggable.Fall({});
        settle();
        ASSERT_TRUE(near(draggable.currentScalingFactor(), Vector2(1))) << "it has not grown back";
        const Bounds lies = parcel.currentSortingData().ToBounds(parcel.transform());
        EXPECT_GE(lies.min().x, 1.5f - 0.001f) << "let go at " << x << ", it reaches behind the truck's body";

        InteractableObjectBaseInit& again = expectTheTruckAndARestartLeaveIt(truck, parcel, parcel.position2D());
        Spawning::Destroy(again, resolver(), Spawning::DeletePurpose::Destroy);
        settle();
    }
}

// A cup let go over a bench, while the truck is on its way, slides off it to where the truck parks, and the truck
// stands arrived before the slide is over. It is put out from behind the truck all the same, where it would be put out
// had it lain there as the truck drove in, rather than come to lie hidden once its slide ends; and where it is put out
// it stays when the truck drives in again and when the location opens with the truck parked.
TEST_F(SurfacesTest, ACupSlidingBehindATruckAsItArrivesIsPutOutAcrossARestart) {
    addTemplate("bench", R"({"extends": "test/toy", "InteractableObjectHolder": {"interactableObject": {
        "surfaceCutoutsBehavior": "ItemsLikeBigFurniture", "sortingData": {"size": [12.5, 1, 0.1],
        "centerOffset": [0, 0.5, 0], "bottomAreaYSize": 1.8}}}})");
    addFurniture("cup", "RegularItem", {0.6f, 0.5f}, true);
    auto& truck = openWithATruckAndItsSpot(1.5f, -3.4f, true);
    layOnTheGround("bench", {-7.75f, -3.4f});
    settle();
    const Vector3 parked = truck.transform().position();
    // On its way, the truck is still far along the road.
    const auto driveAway = [&] {
        truck.arrived.setValue(false);
        truck.transform().setPosition(parked + Vector3(30, 0, 0));
    };
    const auto arrive = [&] {
        truck.transform().setPosition(parked);
        truck.arrived.setValue(true);
    };
    InteractableObjectBaseInit& cup = spawn("cup", {4, GROUND_Y});
    auto& draggable = *cup.GetProperty<IDraggable>();
    const auto letGo = [&] {
        draggable.TryToPickUp({.ray = {Vector3(cup.position2D(), 0)}});
        for (int i = 0; i < 4; ++i) {
            draggable.ApplyPosition({-2.5f, -2.4f});
        }
        step(2);
        draggable.EndInteraction(false);
        draggable.Fall({});
    };
    const auto reachesUnderTheTruck = [&] {
        return cup.currentSortingData().ToBounds(cup.transform()).max().x > -1.5f;
    };

    // With the truck away, it comes to lie where the truck then parks, which puts it out.
    driveAway();
    letGo();
    settle();
    const Vector2 slidTo = cup.position2D();
    ASSERT_TRUE(reachesUnderTheTruck()) << "it lies at " << slidTo.x;
    arrive();
    settle();
    const Vector2 putOutThen = cup.position2D();
    ASSERT_GT(glm::distance(putOutThen, slidTo), 0.3f);

    driveAway();
    letGo();
    step(2);
    ASSERT_TRUE(draggable.isFalling());
    ASSERT_FALSE(reachesUnderTheTruck()) << "it is at " << cup.position2D().x << " already";
    arrive();
    settle();
    const Vector2 putOut = cup.position2D();
    EXPECT_TRUE(near(putOut, putOutThen, 0.05f)) << putOut.x << ", " << putOut.y << " after " << putOutThen.x;
    EXPECT_EQ(cup.IsSnappedToSurface().get(), static_cast<ISurface*>(&property<Surface>("Ground")));

    ParkedTruck::parksAsTheLocationOpens = true;
    expectTheTruckAndARestartLeaveIt(truck, cup, putOut);
}

// A truck parks at the front of the floor's right end, and a screen stands in front of the floor to its left. A wide
// toy let go over the truck finds no place near where it is seen: the free place nearest to where it was let go lies
// behind the truck's body, most of it hidden. It lands where it is seen instead, beyond the screen, since that is where
// the truck would put it out when it next drives in, as it does each time that the location opens with it there.
TEST_F(SurfacesTest, AToyLetGoOverAParkedTruckLandsWhereTheTruckLeavesItAcrossARestart) {
    addWideToy();
    addFurniture("screen", "RegularItem", {5, 3}, true);
    ParkedTruck::parksAsTheLocationOpens = true;
    auto& truck = openWithATruckAndItsSpot(1.5f, -3.4f, true, "", 12.5f);
    // Drawn in front of all that lies behind it, by where it stands.
    InteractableObjectBaseInit& screen = layOnTheGround("screen", {8.5f, -3.4f});
    screen.SetLocalSortingPosition(
        {Vector2(screen.transform().localPosition()) + screen.localOffsetForSorting(), screen.transform().parent()});
    settle();
    InteractableObjectBaseInit& toy = spawn("wide", {-12, GROUND_Y});
    auto& draggable = *toy.GetProperty<IDraggable>();
    draggable.TryToPickUp({.ray = {Vector3(toy.position2D(), 0)}});
    for (int i = 0; i < 4; ++i) {
        draggable.ApplyPosition({12.5f, 0.5f});
    }
    step(2);
    draggable.EndInteraction(false);
    draggable.Fall({});
    settle();
    const Vector2 landed = toy.position2D();
    const Bounds box = toy.currentSortingData().ToBounds(toy.transform());
    // At least half of it shows beside the screen, whose left side is at x 6.
    EXPECT_GE(6 - box.min().x, box.size().x / 2) << "it lies behind the truck or the screen, at " << landed.x;

    expectTheTruckAndARestartLeaveIt(truck, toy, landed);
}

// A wide toy lies where the truck parks, at the floor's right end, and a screen stands in front of the floor from its
// left end to the truck, so that nowhere is the toy seen once it is put out. It took the floor's free place nearest to
// where it lay, most of it still hidden behind the truck's body, and once the screen was taken away, the truck driving
// in again, as it does each time that the location opens with it there, put it out from there once more, as if it had
// moved across the restart. It comes out where the truck leaves it in sight instead, beside its body, and stays there.
TEST_F(SurfacesTest, WhatATruckPutsOutWhereNothingIsSeenComesOutBesideItAndStays) {
    addWideToy();
    addFurniture("screen", "RegularItem", {25, 3}, true);
    auto& truck = openWithATruckAndItsSpot(1.5f, -3.4f, true, "", 12.5f);
    InteractableObjectBaseInit& screen = layOnTheGround("screen", {-1.5f, -3.4f});
    screen.SetLocalSortingPosition(
        {Vector2(screen.transform().localPosition()) + screen.localOffsetForSorting(), screen.transform().parent()});
    InteractableObjectBaseInit& toy = layOnTheGround("wide", {12.5f, -2.6f});
    settle();

    truck.arrived.setValue(true);
    settle();
    const Vector2 putOut = toy.position2D();
    const Bounds box = toy.currentSortingData().ToBounds(toy.transform());
    const Bounds body = truck.currentSortingData().ToBounds(truck.transform());
    EXPECT_LE(box.max().x, body.min().x + 0.05f) << "it lies behind the truck, at " << putOut.x;
    EXPECT_EQ(toy.IsSnappedToSurface().get(), static_cast<ISurface*>(&property<Surface>("Ground")));

    Spawning::Destroy(screen, resolver(), Spawning::DeletePurpose::Destroy);
    settle();
    ParkedTruck::parksAsTheLocationOpens = true;
    expectTheTruckAndARestartLeaveIt(truck, toy, putOut);
}

// The emotions menu's strip lies open over the whole floor, and a wide toy is let go high over a parked truck: nowhere
// is it seen, and the free place nearest to where it was let go lies behind the truck's body. The truck, which minds no
// menu, would put it out from there the next time that it drives in, as it does each time that the location opens with
// it there; so it lands where the truck would leave it, clear of its body, and stays there when the truck drives in
// again and after a restart.
TEST_F(SurfacesTest, AToyLetGoOverAParkedTruckUnderTheOpenStripLandsWhereTheTruckLeavesIt) {
    addWideToy();
    RegisterHudEmotionsMenu([this](const HudEmotionsMenu::Args&) {
        return std::make_unique<OpenStrip>([this] {
            const Vector2 a = screen({-20, -3.6f});
            const Vector2 b = screen({20, -1.4f});
            return Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
        });
    });
    ParkedTruck::parksAsTheLocationOpens = true;
    auto& truck = openWithATruckAndItsSpot(1.5f, GROUND_Y, true);
    settle();
    InteractableObjectBaseInit& toy = spawn("wide", {-4, GROUND_Y});
    lookAt(0);
    // A finger's, which minds the menu.
    const Vector2 finger = screen(toy.currentSortingData().WorldPosForCollisionCenter2D(toy.transform()));
    player.down(0, finger);
    step(15);
    const Vector2 to = screen({1.4f, 0.5f});
    for (int frame = 1; frame <= 20; ++frame) {
        player.move(0, glm::mix(finger, to, static_cast<float>(frame) / 20));
    }
    step(15);
    player.up(0);
    settle();
    const Vector2 landed = toy.position2D();
    EXPECT_TRUE(toy.IsSnappedToSurface());
    const Bounds box = toy.currentSortingData().ToBounds(toy.transform());
    const Bounds body = truck.currentSortingData().ToBounds(truck.transform());
    // Clear of the truck's body: beside it, or in front of it.
    EXPECT_TRUE(box.min().x >= body.max().x - 0.05f || box.max().x <= body.min().x + 0.05f ||
                box.max().y <= body.min().y + 0.05f)
        << "it lies behind the truck, at " << landed.x << ", " << landed.y;

    expectTheTruckAndARestartLeaveIt(truck, toy, landed);
}

TEST_F(SurfacesTest, AToyThatCoversASpawnedTrolleyIsAboutToFallOntoIt) {
    addTemplate(
        "trolley",
        objectWith(
            "test/toy", R"("ObjectGroup": {"baseObjects": ["Tray"], "shouldSnapToSurfaces": true})",
            R"("children": {"Tray": {"extends": "test/table", "InteractableObjectHolder": {"addressType": "NestedObjectId"}}})"));
    addFurniture("wardrobe", "ItemsLikeBigFurniture", {1, 1.2f});
    openWithTable();
    const auto sideOf = [](InteractableObjectBaseInit& init) {
        return TriggerObject{init, init.triggerForwarders().begin()->first};
    };
    auto& trolley = spawn("trolley", {-3, GROUND_Y});
    auto& toy = spawn("test/toy", {0, GROUND_Y});
    auto& wardrobe = spawn("wardrobe", {6, GROUND_Y});
    PrioritizeZForFallingOnSurfacesCache cache(SizeRestrictionFitsNoCache::instance());
    const auto wins = [&](InteractableObjectBaseInit& dragged, InteractableObjectBaseInit& other, float aside) {
        dragged.getTransform().SetPosition2D(other.position2D() + Vector2(aside, 0));
        return cache.PrioritizeZForFallingOnSurfaces({sideOf(dragged), sideOf(other), true});
    };
    EXPECT_TRUE(wins(toy, trolley, 0.45f));
    EXPECT_TRUE(wins(toy, trolley, 0.55f)) << "The answer is remembered.";
    cache.Clear();
    EXPECT_FALSE(wins(toy, trolley, 0.55f));
    EXPECT_FALSE(wins(toy, object("Table"), 0));
    EXPECT_FALSE(wins(wardrobe, trolley, 0));
}

TEST_F(SurfacesTest, AForwarderHoldsContactsBackAndThenAlternates) {
    open(R"({"Bell": "test/thing", "Ball": {"extends": "test/thing", "position": [3, 0]}})");
    const auto makeForwarder = [] {
        return makeObject(R"({"BoxCollider": {}, "TriggerForwarder": {}})", {}).component<TriggerForwarder>();
    };
    TriggerForwarder& own = *makeForwarder();
    TriggerForwarder& other = *makeForwarder();
    Collider& ownerless = *makeForwarder()->cachedCollider();
    Collider& ball = *other.cachedCollider();
    own.Init(object("Bell"), false);
    other.Init(object("Ball"), false);

    std::string heard;
    const auto listen = [&](InteractableObjectBaseInit& owner, bool force) {
        const auto events =
            own.GetTriggerObservableAndInitReInitParentIfNeeded(owner, force, owner.sceneObjectTracker());
        events.Subscribe(own.GetParentObjectTracker(owner.sceneObjectTracker()),
                         [&heard, name = owner.name()](const TriggerEventData& event) {
                             heard += (event.triggerEnter ? "+" : "-") + name;
                         });
    };
    listen(object("Bell"), false);
    listen(object("Ball"), false);
    own.onTriggerExit(ball);
    own.onTriggerEnter(ball);
    own.onTriggerEnter(ownerless);
    own.onTriggerEnter(ball);
    EXPECT_EQ(heard, "");
    own.PostLoad();
    EXPECT_EQ(log.take("otherTriggerParent is none"), 1);
    own.onTriggerExit(ball);
    own.onTriggerExit(ball);
    EXPECT_EQ(heard, "+Bell-Bell");

    listen(object("Ground"), true);
    own.onTriggerEnter(ball);
    EXPECT_EQ(heard, "+Bell-Bell+Ground");
    own.sceneObject().destroyNow();
}

} // namespace
} // namespace dv::test
