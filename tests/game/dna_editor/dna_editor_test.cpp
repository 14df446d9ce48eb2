// The DNA editor: it grows a plant whenever its stand has been empty for a second, keeps no more plants about than it
// has lamps, and its buttons change the looks of the plant on it.

#include "core/json/json.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/dna_editor/dna_editor.h"
#include "game/location/game_controller.h"
#include "game/objects/type_assets.h"
#include "game/props/many_variants.h"
#include "game/saving/spawning.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "support/core/log_watcher.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

// Grows plants in an editor placed at x = 0 and reads the result back through small helpers. The
// helpers look the machine up anew at each call, so they still work after a reopen or relaunch,
// whereas a plant reference taken before one must not be used after it.
class DnaEditorTest : public test::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // A flower that has no face: its face button changes only the machine's screen.
        addTemplate("test/faceless_plant", R"({"extends": "dna_editor/plant", "InteractableObjectHolder":
            {"interactableObject": {"properties": {"ManyVariantsProperty": {"variants": [
              {"type": "dna_editor/kinds/petals", "variantEffects": {"variants": ["Coral", "Sun", "Lilac", "Sky"]}}
            ]}}}}})");
        // An empty list of lamp renderers gives this editor a limit of no plants at all.
        addTemplate("test/dark_editor", R"({"extends": "dna_editor/dna_editor", "InteractableObjectHolder":
            {"interactableObject": {"DnaEditor": {"spawnLimitData": {"spriteRenderers": []}}}}})");
    }
    void openEditor(std::string_view base = "dna_editor/dna_editor") {
        // The doubled braces are escapes of the format string and come out as single ones; the
        // lone pair takes the template's name.
        open(format(R"({{"Editor": {{"extends": "{}", "position": [0, -2.5]}}}})", base));
    }
    DnaEditorInit& machine() const { return dynamic_cast<DnaEditorInit&>(object("Editor")); }
    std::vector<Handle<Init>> held() const { return machine().snapperHolder().TryGetSnappedInits(); }
    std::size_t spawned() const { return machine().spawnedObjects().value().size(); }
    // A lamp counts as lit by the name of the sprite that it shows, each comparison adding 0 or 1.
    // The machine's own count is not asked, so the tests see what a player would.
    int lampsOn() const {
        int on = 0;
        for (const char* name : {"Lamp1", "Lamp2", "Lamp3"}) {
            on += sceneObject(name).component<SpriteRenderer>()->sprite()->debugName().find("lamp_on") !=
                  std::string::npos;
        }
        return on;
    }
    // Needs a plant in the machine, since at(0) throws on an empty list; the tests therefore wait
    // for held() first. The plant is unsnapped before it is moved to x at the editor's own height,
    // and then made to fall, so that it stands beside the machine.
    Init& takeOut(float x) {
        Init& plant = *held().at(0);
        SnappingExts::UnsnapThisFromEverything(plant, true);
        plant.getTransform().SetPosition3D({x, -2.5f, 0});
        plant.TryFalling(Spawning::FALL_ANYWAY);
        step(2);
        return plant;
    }
    void putBack(Init& plant) {
        ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(machine(), plant, commonArgs()));
        step(2);
    }
    // Finds the variant whose type's name contains the kind and gives its current state. A plant
    // without that kind gives "-", which differs from "", the state that an untouched screen
    // shows.
    static std::string look(Init& plant, std::string_view kind) {
        for (const ManyVariantsProperty::Variant& variant : plant.GetProperty<ManyVariantsProperty>()->variants()) {
            if (variant.variantType()->debugName().find(kind) != std::string::npos) {
                return variant.currentVariant().value();
            }
        }
        return "-";
    }
    std::string shownOnScreen(std::string_view kind) const { return look(machine(), kind); }
    static std::string look(DnaEditorInit& editor, std::string_view kind) {
        // The cast picks the overload for the base class. Without it the call would choose this
        // same function again and never end.
        return look(static_cast<Init&>(editor), kind);
    }
};

TEST_F(DnaEditorTest, APlantPopsInASecondAfterTheStandIsEmptiedAndPuttingOneBackCancelsIt) {
    openEditor();
    EXPECT_TRUE(held().empty()) << "Nothing grows while the location loads.";
    // The 0.8 seconds end short of the one second that the machine waits, so the stand must still
    // be empty; the plant then has to come within a few more steps.
    stepSeconds(0.8f);
    EXPECT_TRUE(held().empty());
    ASSERT_TRUE(stepUntil([&] { return !held().empty(); }, 30));
    Init& first = *held()[0];
    EXPECT_LT(first.transform().localScale().x, 0.5f) << "It pops in from almost nothing.";
    stepSeconds(1.2f);
    EXPECT_NEAR(first.transform().localScale().x, 1, 0.01f);
    EXPECT_EQ(spawned(), 1);
    EXPECT_EQ(lampsOn(), 3);
    for (const char* kind : {"petals", "leaves", "face"}) {
        EXPECT_NE(look(first, kind), "") << kind;
        EXPECT_EQ(shownOnScreen(kind), look(first, kind)) << "The screen shows the plant's " << kind;
    }

    // The plant still counts among the spawned ones when it stands outside, and its lamp goes out
    // as it leaves: three lamps less one taken plant leaves two.
    takeOut(-3);
    EXPECT_EQ(lampsOn(), 2);
    stepSeconds(0.5f);
    putBack(first);
    // Half a second before the plant went back and 1.5 after it make two, well past the moment
    // when the cancelled plant would have come.
    stepSeconds(1.5f);
    EXPECT_EQ(spawned(), 1) << "Putting a plant back within the second cancels the next one.";
    EXPECT_EQ(held(), std::vector<Handle<Init>>{first});

    takeOut(-3);
    stepSeconds(1.1f);
    ASSERT_EQ(held().size(), 1);
    EXPECT_NE(held()[0], Handle<Init>(first));
    // The two counts differ on purpose: both plants were spawned by the machine, but just one has
    // been taken out, so two of the three lamps stay lit.
    EXPECT_EQ(spawned(), 2);
    EXPECT_EQ(lampsOn(), 2) << "The one in the machine is not yet taken.";
}

TEST_F(DnaEditorTest, WithThreeLampsItStopsAfterThreeUntilOneIsDestroyed) {
    openEditor();
    std::vector<Handle<Init>> out;
    for (int index = 0; index < 3; ++index) {
        ASSERT_TRUE(stepUntil([&] { return !held().empty(); }, 120)) << index;
        stepSeconds(1);
        // The plants are set down at -4, -2.8 and -1.6, apart from one another and clear of the
        // machine at 0. The lamps lit after each are 2, 1 and 0.
        out.emplace_back(takeOut(-4 + 1.2f * index));
        EXPECT_EQ(lampsOn(), 2 - index);
    }
    stepSeconds(3);
    EXPECT_TRUE(held().empty()) << "Three are about: it grows no more.";
    EXPECT_EQ(spawned(), 3);

    // With the middle plant gone two remain, so 3 - 2 = 1 lamp lights. The next plant brings the
    // spawned count back to three while it is still in the machine.
    Spawning::Destroy(*out[1], resolver(), Spawning::DeletePurpose::Destroy, 0);
    step(2);
    EXPECT_EQ(spawned(), 2);
    EXPECT_EQ(lampsOn(), 1);
    ASSERT_TRUE(stepUntil([&] { return !held().empty(); }, 120)) << "A lamp came back on, and a plant grows again.";
    EXPECT_EQ(spawned(), 3);
}

// A location being left is shut to new things while its last save is written, which can take longer than the
// second a check waits: the check then never falls due, rather than reporting a failed spawn, and the save has the
// one plant.
TEST_F(DnaEditorTest, ACheckThatWouldFallDueWhileTheLocationIsLeftWaits) {
    openEditor();
    ASSERT_TRUE(stepUntil([&] { return !held().empty(); }, 120));
    stepSeconds(1);
    test::LogWatcher log;
    // Emptying the stand starts the second's wait, and the location is left right after. The two
    // seconds that follow are twice as long as that wait.
    takeOut(-3);
    controller().leave();
    stepSeconds(2);
    EXPECT_TRUE(held().empty());
    EXPECT_EQ(spawned(), 1);
    EXPECT_TRUE(log.takeErrors().empty());
    reopen();
    EXPECT_EQ(objects("plant").size(), 1);
}

TEST_F(DnaEditorTest, AMachineWithoutLampsNeverGrowsAPlant) {
    openEditor("test/dark_editor");
    stepSeconds(3);
    EXPECT_TRUE(held().empty());
    EXPECT_EQ(spawned(), 0);
}

TEST_F(DnaEditorTest, APlantPutOntoAnOccupiedMachineTakesThePlaceOfTheOneThatShrinksAway) {
    openEditor();
    ASSERT_TRUE(stepUntil([&] { return !held().empty(); }, 120));
    // A handle and not a reference, because the plant is destroyed during the test and the handle
    // then turns false.
    const Handle<Init> first = held()[0];
    Init& other = spawn("dna_editor/plant", {-3, -2.5f});
    putBack(other);
    EXPECT_EQ(held(), std::vector<Handle<Init>>{Handle<Init>(other)});
    EXPECT_TRUE(first) << "It shrinks for a quarter of a second first.";
    stepSeconds(0.4f);
    EXPECT_FALSE(first);
    EXPECT_EQ(spawned(), 0) << "The destroyed one no longer counts; the new one was not spawned by the machine.";
    stepSeconds(2);
    EXPECT_EQ(held(), std::vector<Handle<Init>>{Handle<Init>(other)}) << "It does not replace what it holds.";
}

TEST_F(DnaEditorTest, ItsButtonsChangeThePlantAndTheScreenAndDoNothingWhenItIsEmpty) {
    openEditor();
    tap("FaceButton");
    // Half a second is less than the second before a plant grows, so the tap and its effects fall
    // wholly on an empty machine.
    stepSeconds(0.5f);
    const std::string untouched = shownOnScreen("face");
    EXPECT_EQ(untouched, "") << "An empty machine does nothing.";
    ASSERT_TRUE(stepUntil([&] { return !held().empty(); }, 120));
    stepSeconds(1.2f);
    Init& plant = *held()[0];
    const std::vector<std::string> petals{"Coral", "Sun", "Lilac", "Sky"};
    // Gives the state after this one and wraps at the end: "Sky" has index 3, and (3 + 1) % 4 = 0
    // gives "Coral".
    const auto next = [&](const std::string& state) {
        return petals[(std::ranges::find(petals, state) - petals.begin() + 1) % petals.size()];
    };
    const std::string before = look(plant, "petals");
    tap("PetalsButton");
    stepSeconds(0.5f);
    EXPECT_EQ(look(plant, "petals"), next(before));
    EXPECT_EQ(shownOnScreen("petals"), next(before));
    EXPECT_TRUE(plant.sceneObject().find("Picture/Petals/" + next(before))->isActiveSelf());
    EXPECT_FALSE(plant.sceneObject().find("Picture/Petals/" + before)->isActiveSelf());

    takeOut(-3);
    // Gives the emptied machine time to grow another plant, so the faceless one goes onto an
    // occupied stand and takes its place.
    stepSeconds(1.5f);
    Init& faceless = spawn("test/faceless_plant", {-4.5f, -2.5f});
    putBack(faceless);
    // Read after the faceless plant has gone on, so that a difference later can come from the tap
    // alone.
    const std::string face = shownOnScreen("face");
    tap("FaceButton");
    stepSeconds(0.5f);
    EXPECT_EQ(look(faceless, "face"), "-");
    EXPECT_NE(shownOnScreen("face"), face) << "The screen moves on even for a plant that lacks that look.";
}

TEST_F(DnaEditorTest, ItsRecordListsItsPlantsAndALoadBringsThemAndTheirLooksBack) {
    openEditor();
    ASSERT_TRUE(stepUntil([&] { return !held().empty(); }, 120));
    stepSeconds(1.2f);
    Init& first = takeOut(-3);
    ASSERT_TRUE(stepUntil([&] { return !held().empty(); }, 120));
    stepSeconds(1.2f);
    // Ids and looks are kept as plain values, since the objects themselves are replaced by the
    // relaunch below.
    const IObjectId firstId = first.objectId();
    const IObjectId inIt = held()[0]->objectId();
    const std::string petals = look(*held()[0], "petals");

    const Json record = SaveDataConverter::WriteJson(*machine().CreateSaveData());
    std::vector<std::string> keys;
    for (const auto& member : record.members()) {
        keys.push_back(member.key);
    }
    // Compares the order of the keys too, not just which ones are there.
    EXPECT_EQ(keys, (std::vector<std::string>{"t", "ids", "loc", "snp"}));
    EXPECT_EQ(record.at("t").asInt(), 20);
    EXPECT_EQ(record.at("ids").elements().size(), 2);
    // The static cast does not check the type: it relies on "t" being 20, the number found in the
    // editor's own record above. A text with another "t" must not be read through it.
    const auto read = [](std::string_view json) {
        return std::static_pointer_cast<const DnaEditorSaveData>(SaveDataConverter::ReadFromJObject(Json::parse(json)));
    };
    EXPECT_TRUE(read(R"({"t":20,"loc":{"t":0,"id":"Editor"},"snp":"[]"})")->inits.empty());
    // A record without its holder's list, which is damaged, holds nothing, and costs the editor nothing else.
    EXPECT_TRUE(read(R"({"t":20,"loc":{"t":0,"id":"Editor"}})")->holderData.snapperSnappers.empty());

    relaunch();
    ASSERT_EQ(held().size(), 1);
    EXPECT_EQ(held()[0]->objectId(), inIt);
    EXPECT_EQ(look(*held()[0], "petals"), petals) << "Its looks come back from its record.";
    EXPECT_EQ(shownOnScreen("petals"), petals);
    ASSERT_EQ(spawned(), 2);
    EXPECT_EQ(machine().spawnedObjects().value()[0]->objectId(), firstId);
    // Of the two plants that came back one is in the machine, so a single lamp is out.
    EXPECT_EQ(lampsOn(), 2);
}

} // namespace
} // namespace dv::game
