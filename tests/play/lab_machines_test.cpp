// The workshop's DNA editor and math board, and the garden's beehive, played by fingers alone and found as they were
// left after a restart.

#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/text/text_mesh.h"
#include "game/bees/bees.h"
#include "game/camera/camera_controller.h"
#include "game/dna_editor/dna_editor.h"
#include "game/gravity_chamber/gravity_chamber.h"
#include "game/math_board/math_board.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/type_assets.h"
#include "game/props/many_variants.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/snapper_holder.h"
#include "game/surfaces/surface_interface.h"
#include "support/game/play_test.h"

#include <filesystem>

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

class LabMachinesTest : public test::PlayTest {
protected:
    static std::string nameOf(const Init& object) {
        const auto spawned = object.objectId().AsSpawnableObjectId();
        return spawned ? spawned->instanceId.v : object.holder().sceneObjectId().v;
    }
    static Init& thing(std::string_view name) {
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            if (nameOf(*object) == name) {
                return *object;
            }
        }
        throw std::runtime_error(format("The house has no {}.", name));
    }
    static Vector2 middleOf(std::string_view name) {
        return thing(name).currentSortingData().WorldPosForCollisionCenter2D(thing(name).transform());
    }
    static Vector2 middleOfPart(std::string_view owner, std::string_view part) {
        return XY(thing(owner).sceneObject().find(part)->transform().position());
    }
    void picture(std::string_view name) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / format("LabMachines_{}.png", name));
        }
    }
    void open(const std::string& floorButton, float x) {
        showMap();
        visit(floorButton);
        lookAt(x);
    }
    /// Pans along the bottom edge, where nothing is in the way.
    /// Picks it up, steers it until its middle is there, and lets go.
    void carry(std::string_view name, Vector2 to) {
        Vector2 finger = middleOf(name);
        player.down(0, screen(finger));
        step(15);
        for (int frame = 0; frame < 50; ++frame) {
            finger += (to - middleOf(name)) * 0.15f;
            player.move(0, screen(finger));
        }
        step(15);
        player.up(0);
        stepSeconds(1);
    }
    void tapAt(Vector2 world) {
        player.tap(screen(world));
        stepSeconds(0.6f);
    }

    static DnaEditorInit& editor() { return dynamic_cast<DnaEditorInit&>(thing("DnaEditor")); }
    static Handle<Init> inEditor() {
        const auto held = editor().snapperHolder().TryGetSnappedInits();
        return held.empty() ? Handle<Init>() : held[0];
    }
    static std::string look(const Init& object, std::string_view kind) {
        for (const ManyVariantsProperty::Variant& variant : object.GetProperty<ManyVariantsProperty>()->variants()) {
            if (variant.variantType()->debugName().find(kind) != std::string::npos) {
                return variant.currentVariant().value();
            }
        }
        return "-";
    }
    static std::string answer() {
        const Init& board = thing("MathBoard");
        if (board.sceneObject().find("IdleFace")->isActiveSelf()) {
            return "idle";
        }
        return board.sceneObject().find("Answer")->component<engine::TextMesh>()->text();
    }
    static BeeHiveBuildingInit& hive() { return dynamic_cast<BeeHiveBuildingInit&>(thing("Hive")); }
    /// The surface that it lies on, a part of a thing named as "Thing/Part"; "nothing" when it lies on none.
    static std::string surfaceOf(const Init& object) {
        const Handle<ISurface> surface = object.IsSnappedToSurface();
        if (!surface) {
            return "nothing";
        }
        if (const auto* part = surface->GetInit().objectId().as<NestedObjectId>()) {
            return part->parentInstanceId.v + "/" + part->nestedId.v;
        }
        return surface->GetInit().holder().sceneObjectId().v;
    }
    static Rect pictureOf(const Init& object) {
        return object.sceneObject().find("Picture")->component<engine::Renderer>()->bounds().rect();
    }
};

TEST_F(LabMachinesTest, TheDnaEditorGrowsAFlowerWhoseLooksItsButtonsChangeAndBothAreKeptAfterARestart) {
    open("WorkshopUpstairs", 3.5f);
    ASSERT_TRUE(stepUntil([] { return static_cast<bool>(inEditor()); }, 180)) << "A flower grows on the stand.";
    stepSeconds(1.2f);
    const Handle<Init> first = inEditor();
    const std::string petals = look(*first, "petals");
    const std::string leaves = look(*first, "leaves");
    tapAt(middleOfPart("DnaEditor", "PetalsButton"));
    tapAt(middleOfPart("DnaEditor", "LeavesButton"));
    const std::string newPetals = look(*first, "petals");
    const std::string newLeaves = look(*first, "leaves");
    EXPECT_NE(newPetals, petals);
    EXPECT_NE(newLeaves, leaves);
    EXPECT_EQ(look(editor(), "petals"), newPetals) << "The screen shows the flower's new petals.";
    picture("edited");

    carry(nameOf(*first), {6, 4.4f});
    ASSERT_TRUE(stepUntil([&] { return inEditor() && inEditor() != first; }, 120)) << "The next one grows.";
    stepSeconds(1.2f);
    const IObjectId secondId = inEditor()->objectId();
    const std::string secondPetals = look(*inEditor(), "petals");
    const IObjectId firstId = first->objectId();

    restart();
    showMap();
    visit("WorkshopUpstairs");
    ASSERT_TRUE(inEditor());
    EXPECT_EQ(inEditor()->objectId(), secondId);
    EXPECT_EQ(look(*inEditor(), "petals"), secondPetals);
    EXPECT_EQ(look(editor(), "petals"), secondPetals);
    const Init& carried = thing(nameOf(*commonArgs().resolver->TryGetObjectById(firstId)));
    EXPECT_EQ(look(carried, "petals"), newPetals) << "The edited flower keeps its looks.";
    EXPECT_EQ(look(carried, "leaves"), newLeaves);
    EXPECT_EQ(editor().spawnedObjects().value().size(), 2);
}

TEST_F(LabMachinesTest, SevenTakeAwayNineIsMinusTwoOnTheMathBoardAndTheSumIsStillThereAfterARestart) {
    open("WorkshopGroundFloor", -10.4f);
    EXPECT_EQ(answer(), "idle");
    carry("math_token_seven", middleOfPart("MathBoard", "FirstSlot") + Vector2(0, 0.2f));
    carry("math_token_minus", middleOfPart("MathBoard", "SignSlot") + Vector2(0, 0.2f));
    EXPECT_EQ(answer(), "idle") << "Two tokens are not yet a sum.";
    carry("math_token_nine", middleOfPart("MathBoard", "SecondSlot") + Vector2(0, 0.2f));
    EXPECT_EQ(answer(), "-2");
    picture("sum");

    restart();
    showMap();
    visit("WorkshopGroundFloor");
    EXPECT_EQ(answer(), "-2");
    carry("math_token_nine", {-6.3f, -2.8f});
    EXPECT_EQ(answer(), "idle") << "Taking a token away brings back the smile.";
}

// A save from before the workbench's top ended where the gravity chamber begins may keep a thing on the part of the top
// that is gone, behind the chamber. Loaded, it lies on the end of the top, in sight beside the chamber's lid, and is
// found there after the next save too.
TEST_F(LabMachinesTest, AThingSavedOnTheEndOfTheWorkbenchThatIsGoneLiesOnTheEndOfItsTopWhenLoaded) {
    open("WorkshopGroundFloor", -10.4f);
    carry("math_token_eight", {-12.4f, -0.1f});
    Init& token = thing("math_token_eight");
    ASSERT_EQ(surfaceOf(token), "LabWorkbench");
    token.transform().setPosition(token.transform().position() + Vector3(1.5f, 0, 0));
    const float lying = token.position2D().y;
    leave();
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load == 0 ? "the old save" : "the next save");
        visit("WorkshopGroundFloor");
        lookAt(-10.4f);
        stepSeconds(1);
        Init& loaded = thing("math_token_eight");
        const Rect lid = pictureOf(thing("GravityChamber"));
        EXPECT_EQ(surfaceOf(loaded), "LabWorkbench");
        EXPECT_FALSE(dynamic_cast<GravityChamberInit&>(thing("GravityChamber")).entryOf(loaded));
        EXPECT_NEAR(loaded.position2D().y, lying, 0.01f);
        EXPECT_LT(pictureOf(loaded).center().x, lid.xMin()) << "In sight beside the lid, at " << loaded.position2D().x;
        EXPECT_GT(pictureOf(loaded).xMin(), lid.xMin() - 0.8f) << "It lies on the end of the top.";
        picture(format("on_the_end_of_the_bench_{}", load));
        leave();
    }
}

// The tokens wait on the board's two ledges, six on each, side by side. A token let go on a free place of a ledge
// stands there, one let go where another stands goes beside it, and one that finds no room on the ledge falls past it,
// here into the gravity chamber below; none ends on another. The first load leaves the default save's tokens as they
// were put.
TEST_F(LabMachinesTest, TokensLetGoOneAfterAnotherOverALedgeStandSideBySide) {
    open("WorkshopGroundFloor", -10.4f);
    constexpr std::array NAMES{"one", "two",   "three", "four", "five", "plus",
                               "six", "seven", "eight", "nine", "zero", "minus"};
    for (std::size_t index = 0; index < NAMES.size(); ++index) {
        const Init& token = thing(format("math_token_{}", NAMES[index]));
        EXPECT_EQ(surfaceOf(token), index < 6 ? "MathBoard/UpperLedge" : "MathBoard/LowerLedge") << NAMES[index];
        EXPECT_NEAR(token.position2D().x, -11.65f + 0.5f * static_cast<float>(index % 6), 0.001f) << NAMES[index];
        EXPECT_NEAR(token.position2D().y, thing(index < 6 ? "math_token_one" : "math_token_six").position2D().y, 0.001f)
            << NAMES[index];
    }
    const auto onTheLowerLedge = [&] {
        std::vector<std::pair<float, std::string>> lying;
        for (const char* name : NAMES) {
            const Init& token = thing(format("math_token_{}", name));
            if (surfaceOf(token) == "MathBoard/LowerLedge") {
                lying.emplace_back(token.position2D().x, name);
            }
        }
        std::ranges::sort(lying);
        return lying;
    };
    const auto expectSideBySide = [&] {
        const auto lying = onTheLowerLedge();
        for (std::size_t index = 1; index < lying.size(); ++index) {
            EXPECT_GE(lying[index].first - lying[index - 1].first, 0.44f - 0.002f)
                << lying[index - 1].second << " and " << lying[index].second << " overlap";
        }
    };

    // The eight and the nine leave room for two on the lower ledge.
    carry("math_token_eight", {-6.3f, -2.8f});
    carry("math_token_nine", {-5.7f, -2.8f});
    const Vector2 overTheEight{-10.65f, 0.25f};
    carry("math_token_one", overTheEight);
    EXPECT_EQ(surfaceOf(thing("math_token_one")), "MathBoard/LowerLedge");
    EXPECT_NEAR(thing("math_token_one").position2D().x, -10.65f, 0.02f) << "It stands where it was let go.";
    carry("math_token_two", overTheEight);
    EXPECT_EQ(surfaceOf(thing("math_token_two")), "MathBoard/LowerLedge");
    EXPECT_NEAR(thing("math_token_two").position2D().x, -10.65f + 0.44f, 0.02f) << "It stands beside the one.";
    carry("math_token_three", overTheEight);
    stepSeconds(1);
    EXPECT_NE(surfaceOf(thing("math_token_three")), "MathBoard/LowerLedge") << "The ledge has no room for it.";
    const auto* entry = dynamic_cast<GravityChamberInit&>(thing("GravityChamber")).entryOf(thing("math_token_three"));
    EXPECT_TRUE(entry && entry->floats()) << "It falls past the ledge into the chamber.";
    expectSideBySide();
    picture("tokens_side_by_side");
    const auto lying = onTheLowerLedge();

    restart();
    showMap();
    visit("WorkshopGroundFloor");
    EXPECT_EQ(onTheLowerLedge(), lying);
}

class MathBoardDropsTest : public LabMachinesTest, public testing::WithParamInterface<Vector2Int> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        LabMachinesTest::configure(options);
        options.screenSize = GetParam();
    }
};

// The board hangs over the gravity chamber with its lower ledge just above the chamber's lid, and the workbench's right
// end stands behind the chamber. A token let go just over the lid, or over the part of the bench that the chamber
// hides, goes into the chamber and floats there in sight; one let go over the ledge lies on the ledge, and one let go
// over the bench beside the chamber lies on the bench, clear of the chamber's lid.
TEST_P(MathBoardDropsTest, ATokenLetGoAroundTheChambersLidLandsWhereItIsSeen) {
    open("WorkshopGroundFloor", -10.4f);
    auto& chamber = dynamic_cast<GravityChamberInit&>(thing("GravityChamber"));
    const Rect lid = pictureOf(chamber);
    struct Case {
        const char* what;
        const char* token;
        Vector2 at;
        const char* lands;
    };
    for (const Case& let :
         {Case{"just over the lid", "math_token_five", {-9.6f, -0.25f}, "chamber"},
          Case{"a little higher over the lid", "math_token_six", {-9.9f, -0.1f}, "chamber"},
          Case{"over the lower ledge", "math_token_seven", {-11.6f, 0.25f}, "MathBoard/LowerLedge"},
          Case{"over the bench behind the board", "math_token_eight", {-11.8f, -0.2f}, "chamber"},
          Case{"over the bench beside the chamber", "math_token_one", {-12.4f, -0.1f}, "LabWorkbench"}}) {
        SCOPED_TRACE(let.what);
        carry(let.token, let.at);
        stepSeconds(1);
        const Init& token = thing(let.token);
        const auto* entry = chamber.entryOf(thing(let.token));
        if (std::string_view(let.lands) == "chamber") {
            EXPECT_TRUE(entry && entry->floats())
                << "on " << surfaceOf(token) << " at " << token.position2D().x << ", " << token.position2D().y;
        } else {
            EXPECT_FALSE(entry);
            EXPECT_EQ(surfaceOf(token), let.lands);
            EXPECT_NEAR(token.position2D().x, let.at.x, 0.1f);
            // Nothing of it is hidden behind the chamber.
            EXPECT_TRUE(pictureOf(token).xMax() < lid.xMin() || pictureOf(token).yMin() > lid.yMax());
        }
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) /
                        format("LabMachines_board_{}x{}_{}.png", GetParam().x, GetParam().y, std::string(let.what)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MathBoardDropsTest, ::testing::Values(Vector2Int(1280, 720), Vector2Int(1024, 768)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

TEST_F(LabMachinesTest, TheBeesFlyAboutTheirHiveWiderWhileItIsOpenAndARestartFindsItClosed) {
    open("GardenLawn", -6.75f);
    ASSERT_TRUE(stepUntil([] { return hive().beeMovementController()->bees().size() == 5; }, 120));
    const float calm = hive().beeMovementController()->currentSpeed();
    tapAt(middleOf("Hive"));
    EXPECT_TRUE(hive().isOpened());
    EXPECT_GT(hive().beeMovementController()->currentSpeed(), calm) << "The bees are irritated.";
    stepSeconds(2);
    picture("hive_open");
    tapAt(middleOf("Hive") + Vector2(0, 1));
    EXPECT_FALSE(hive().isOpened()) << "A tap on the lifted lid puts it back.";
    tapAt(middleOf("Hive"));
    ASSERT_TRUE(hive().isOpened());

    restart();
    showMap();
    visit("GardenLawn");
    EXPECT_FALSE(hive().isOpened());
    EXPECT_FLOAT_EQ(hive().beeMovementController()->currentSpeed(), calm);
    ASSERT_TRUE(stepUntil([] { return hive().beeMovementController()->bees().size() == 5; }, 120));
}

} // namespace
} // namespace dv::game
