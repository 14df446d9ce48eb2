// Freezing in the cold, thawing elsewhere and fast in the heat, stacks that freeze as one, and the freeze level's
// record.

#include "core/json/json.h"
#include "engine/render/sprite_renderer.h"
#include "game/dragging/draggable_interface.h"
#include "game/freezing/freezable.h"
#include "game/saving/spawning.h"
#include "game/snapping/snapping.h"
#include "support/game/finger_test.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

class FreezingTest : public test::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        addFile("notes.assets.json", R"({"ice": {"FreezableSettings": {"freezeData": {
            "visualTemplate": "@freezing/ice_cube",
            "sizeMultiplier": [1.3, 1], "offsetMultiplier": [0, -0.1], "offsetMultiplier2": [0, 0.16],
            "freezeSurfaceTypes": ["freezing/kinds/freezer"], "hotThawSnapTypes": ["snap/types/Cooking"],
            "onFreezeStartActions": [{"Note": "freezing"}], "onFreezeEndActions": [{"Note": "frozen"}],
            "onThawStartActions": [{"Note": "thawing"}], "onThawEndActions": [{"Note": "thawed"}]}}}})");
        locationMembers = R"("GameController": {"defaultFreezeData": "notes/ice"})";
        addTemplate("test/freezer", R"({"extends": "test/table", "InteractableObjectHolder": {"interactableObject":
            {"properties": {"Surface": {"surfaceTypes": ["freezing/kinds/freezer"]}}}}})");
        // The hob is a part of a stove, as in a kitchen, and so stands on no surface of its own.
        addTemplate("test/stove", R"({"extends": "test/table", "InteractableObjectHolder": {"interactableObject":
            {"properties": {"ObjectGroup": {"baseObjects": ["Hob"]}}}},
            "children": {"Hob": {"position": [0, 1.2], "BoxCollider": {"size": [0.6, 0.6]}, "TriggerForwarder": {},
                "InteractableObjectHolder": {"interactableObject": {"properties": {"SnapperHolder": {
                    "snapTypes": [{"DefaultHolderType": "snap/types/Cooking"}]}}}}}}})");
    }

    void registerTypes(TypeRegistry& types) override {
        LocationTest::registerTypes(types);
        types.add<test::Note>("Note");
    }
    static std::string notes() { return std::exchange(app().local<test::Note::Book>().text, {}); }

    /// A freezer at x = 3, an ordinary table at x = -3 and a stove with a hob at x = 0.
    void openKitchen() {
        open(R"({"Freezer": {"extends": "test/freezer", "position": [3, -2.5]},
                 "Table": {"extends": "test/table", "position": [-3, -2.5]},
                 "Stove": {"extends": "test/stove", "position": [0, -2.5]}})");
    }
    Freezable& ice(std::string_view name) const { return property<Freezable>(name); }
    float level(std::string_view name) const {
        const Option<Percentage> level = ice(name).freezeLevel().value();
        return level ? level->value() : 0;
    }
    void moveTo(Init& object, Vector2 place) {
        SnappingExts::UnsnapThisFromEverything(object, true);
        object.getTransform().SetPosition3D({place, 0});
        object.TryFalling(Spawning::FALL_ANYWAY);
        settle();
    }
};

TEST_F(FreezingTest, InTheFreezerACubeGrowsInASecondWithOneTransitionAndFreezingEndsThere) {
    openKitchen();
    Init& pop = spawn("freezing/juice_pop", {3, 0});
    ASSERT_TRUE(pop.IsSnappedToSurface());
    step(2);
    notes();
    const float landed = level("juice_pop");
    ASSERT_LT(landed, 0.5f);
    stepSeconds(0.25f);
    const float partly = level("juice_pop");
    EXPECT_NEAR(partly - landed, 0.25f, 0.03f) << "One transition raises it, at the freeze speed.";
    ASSERT_TRUE(ice("juice_pop").iceCube());
    const Vector2 half = ice("juice_pop").iceCube()->size();
    ASSERT_TRUE(stepUntil([&] { return level("juice_pop") == 1; }, 60));
    EXPECT_EQ(notes(), "frozen") << "Its start effects played once, as it landed.";
    const Vector2 full = ice("juice_pop").iceCube()->size();
    EXPECT_GT(full.x, 0.5f) << "Its own holder measures the cube.";
    EXPECT_NEAR(half.y / partly, full.y, 0.1f) << "It grows with the level.";
    EXPECT_EQ(half.x, full.x);
    stepSeconds(3);
    EXPECT_EQ(level("juice_pop"), 1);
    EXPECT_EQ(notes(), "") << "A frozen thing in a freezer plans nothing.";
    EXPECT_TRUE(ice("juice_pop").isFrozen());
}

TEST_F(FreezingTest, OutsideItWaitsFifteenSecondsAndThawsInFiveButOnAHobInHalfASecond) {
    openKitchen();
    Init& pop = spawn("freezing/juice_pop", {3, 0});
    ASSERT_TRUE(stepUntil([&] { return level("juice_pop") == 1; }, 120));
    notes();
    moveTo(pop, {-3, 0});
    stepSeconds(14.5f);
    EXPECT_EQ(level("juice_pop"), 1);
    EXPECT_EQ(notes(), "");
    stepSeconds(3);
    EXPECT_EQ(notes(), "thawing");
    EXPECT_NEAR(level("juice_pop"), 1 - 2.5f * 0.2f, 0.05f);
    ASSERT_TRUE(stepUntil([&] { return !ice("juice_pop").isFrozen(); }, 200));
    EXPECT_EQ(notes(), "thawed");
    EXPECT_FALSE(ice("juice_pop").iceCube()) << "A thawed thing is not frozen, and has no cube.";

    moveTo(pop, {3, 0});
    ASSERT_TRUE(stepUntil([&] { return level("juice_pop") == 1; }, 120));
    ASSERT_TRUE(
        SnappingExts::TrySnappingSomethingOnIt(*object("Hob").GetProperty<ICustomSnapperHolder>(), pop, commonArgs()));
    stepSeconds(0.4f);
    EXPECT_TRUE(ice("juice_pop").isFrozen());
    stepSeconds(0.2f);
    EXPECT_FALSE(ice("juice_pop").isFrozen()) << "The heat thaws it at once, and fast.";
}

TEST_F(FreezingTest, AStackFreezesAsOneBlockThatOnlyItsBottomCarries) {
    openKitchen();
    Init& lower = spawn("freezing/juice_pop", {3, 0});
    Init& upper = spawn("freezing/juice_pop", {-3, 0});
    ASSERT_TRUE(
        SnappingExts::TrySnappingSomethingOnIt(*lower.GetProperty<ICustomSnapperHolder>(), upper, commonArgs()));
    settle();
    ASSERT_TRUE(stepUntil([&] { return level("juice_pop") == 1; }, 120));
    const Freezable& top = *upper.GetProperty<Freezable>();
    ASSERT_TRUE(top.freezeLevel().value());
    EXPECT_EQ(top.freezeLevel().value()->value(), 1);
    EXPECT_FALSE(top.iceCube()) << "Only the bottom one shows a cube.";
    EXPECT_GT(ice("juice_pop").iceCube()->size().y, 0.75f) << "It reaches over both.";
    EXPECT_FALSE(upper.GetProperty<IDraggable>()->IsInteractable());
    EXPECT_TRUE(lower.GetProperty<IDraggable>()->IsInteractable());
}

TEST_F(FreezingTest, OnlyALevelIsSavedAndAHalfFrozenThingComesBackSo) {
    openKitchen();
    spawn("freezing/juice_pop", {-3, 0});
    const auto write = [](Option<Percentage> level) {
        return SerializedInteractableConverter::WriteJson(std::make_shared<FreezableSaveData>(level)).write();
    };
    EXPECT_EQ(write(None), R"({"t":7})");
    EXPECT_EQ(write(Some(Percentage(0.25f))), R"({"t":7,"f":0.25})");
    const auto read = [](const char* text) {
        return std::static_pointer_cast<const FreezableSaveData>(
                   SerializedInteractableConverter::ReadJson(Json::parse(text)))
            ->freezeLevel;
    };
    EXPECT_FALSE(read(R"({"t":7})"));
    EXPECT_EQ(read(R"({"t":7,"f":0.25})"), Some(Percentage(0.25f)));

    Init& pop = object("juice_pop");
    moveTo(pop, {3, 0});
    stepSeconds(0.5f);
    moveTo(pop, {-3, 0});
    const float saved = level("juice_pop");
    ASSERT_GT(saved, 0.3f);
    ASSERT_LT(saved, 0.8f);
    reopen();
    EXPECT_EQ(level("juice_pop"), saved);
    ASSERT_TRUE(ice("juice_pop").iceCube()) << "The cube shows at once, as high as the level.";
    stepSeconds(10);
    EXPECT_EQ(level("juice_pop"), saved) << "It waits before it thaws.";
}

} // namespace
} // namespace dv::game
