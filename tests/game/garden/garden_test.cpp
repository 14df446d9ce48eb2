#include "engine/animation/animator.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/loop/clocks.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/storage/data_folder.h"
#include "game/garden/garden_plant.h"
#include "game/garden/garden_zone.h"
#include "game/garden/gardening_step.h"
#include "game/garden/seed_bag.h"
#include "game/saving/gameplay_saving.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/snapper.h"
#include "game/snapping/snapping.h"
#include "game/touch/weighable.h"
#include "support/core/log_watcher.h"
#include "support/engine/inline_content.h"
#include "support/game/finger_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

constexpr Vector2 BED{2, -2.5f};

constexpr auto STEPS = R"({
  "mound": {"GardeningStep": {"animatorParameter": "EmptyMound", "duration": 1,
    "actionsOnStart": [{"Note": "mound"}]}},
  "seeded": {"GardeningStep": {"animatorParameter": "MoundWithSeed", "duration": 1,
    "actionsOnStart": [{"Note": "seeded"}]}},
  "grown": {"GardeningStep": {"animatorParameter": "FullyGrown", "actionsOnStart": [{"Note": "grown"}]}},
  "seed": "ZoneTypeObject",
  "water": "ZoneTypeObject",
  "graph": {"AnimatorGraph": {"parameters": {"EmptyMound": false, "MoundWithSeed": false, "FullyGrown": false}}}
})";

constexpr auto BED_TEMPLATE = R"({
  "InteractableObjectHolder": {"interactableObject": {"GardenZone": {
    "sortingData": {"size": [2, 0.5, 0.01], "centerOffset": [0, 0.25, 0], "bottomAreaYSize": 0.1},
    "properties": {"GardenBedHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Standing"}]}},
    "snapParent": "Plant", "firstStep": "tg/steps/mound", "plantZone": "tg/steps/seed",
    "gardeningStepDataMap": [
      {"step": "tg/steps/mound", "ways": [{"nextGardeningStep": "tg/steps/seeded", "zoneTypes": ["tg/steps/seed"]}]},
      {"step": "tg/steps/seeded", "ways": [{"nextGardeningStep": "tg/steps/grown", "zoneTypes": ["tg/steps/water"]}]},
      {"step": "tg/steps/grown", "ways": [{"nextGardeningStep": "tg/steps/mound"}]}
    ]
  }}},
  "BoxCollider": {"size": [2, 0.6], "offset": [0, 0.3]},
  "TriggerForwarder": {},
  "children": {"Plant": {"position": [0, 0.2]}}
})";

constexpr auto BUSH_TEMPLATE = R"({
  "InteractableObjectHolder": {"addressType": "SpawnableObjectId", "interactableObject": {"GardenPlant": {
    "sortingData": {"size": [1.4, 1.4, 0.01], "centerOffset": [0, 0.7, 0], "bottomAreaYSize": 0.1},
    "properties": {
      "Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Standing"}], "snapTransform": "Bush"},
      "GardenPlantFruits": {"snapTypes": [{"DefaultHolderType": "snap/types/Small"}]}
    },
    "spawnDatas": [
      {"positionTransform": "Bush/A", "animation": {"MoveAnimation": {}}},
      {"positionTransform": "Bush/B", "animation": {"MoveAnimation": {}}},
      {"positionTransform": "Bush/C", "animation": {"MoveAnimation": {}}}
    ],
    "gardenPlantFruit": "berry", "snapParent": "Bush"
  }}},
  "BoxCollider": {"size": [1.4, 1.4], "offset": [0, 0.7]},
  "TriggerForwarder": {},
  "children": {"Bush": {"children": {
    "A": {"position": [-1.2, 0.9]}, "B": {"position": [0, 1.3]}, "C": {"position": [1.2, 0.9]}
  }}}
})";

constexpr auto BAG_TEMPLATE = R"({
  "InteractableObjectHolder": {"addressType": "SpawnableObjectId", "interactableObject": {"GardenSeedBag": {
    "sortingData": {"size": [0.6, 0.8, 0.01], "centerOffset": [0, 0.4, 0], "bottomAreaYSize": 0.1},
    "gardenPlantBush": "bush", "limit": 3,
    "properties": {"Draggable": {}, "ZoneEntering": {"zoneData": [{"zones": ["tg/steps/seed"]}]}}
  }}},
  "BoxCollider": {"size": [0.6, 0.8], "offset": [0, 0.4]},
  "TriggerForwarder": {},
  "Body": {}
})";

class GardenTest : public FingerTest {
protected:
    void SetUp() override {
        FingerTest::SetUp();
        addFile("tg/steps.assets.json", STEPS);
        addTemplate("bed", BED_TEMPLATE);
        addTemplate("bush", BUSH_TEMPLATE);
        addTemplate("bag", BAG_TEMPLATE);
        addTemplate("berry", objectWith("test/toy",
                                        R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]})"));
        addTemplate("can", objectWith("test/toy", R"("ZoneEntering": {"zoneData": [{"zones": ["tg/steps/water"]}]})"));
    }

    void openGarden() { open(fmt::format(R"({{"Bed": {{"extends": "bed", "position": [{}, {}]}}}})", BED.x, BED.y)); }

    GardenZoneInit& bed() { return dynamic_cast<GardenZoneInit&>(object("Bed")); }
    std::string step() { return bed().currentStep().backing().name(); }

    /// Picks a thing up, holds it over the bed for that long, and takes it away again.
    void work(const std::string& name, float seconds) {
        player.down(0, name);
        hover(0, BED + Vector2(-0.5f, 2));
        player.move(0, screen(BED + Vector2(0.2f, 0.8f)));
        stepSeconds(seconds);
        hover(0, BED + Vector2(-5, 2));
        player.up(0);
        stepSeconds(0.5f);
    }

    GardenPlantInit* plant() {
        const SnappedList snapped = bed().holder().currentlySnapped().value();
        return snapped.empty() ? nullptr : dynamic_cast<GardenPlantInit*>(snapped[0].holderData.snapperObject.get());
    }

    /// Takes a fruit off its point and carries it away.
    void pick(InteractableObjectBaseInit& fruit) {
        player.down(0, screen(fruit.position2D() + Vector2(0, 0.3f)));
        hover(0, fruit.position2D() + Vector2(0, 0.8f));
        hover(0, {-4, -1});
        player.up(0);
        stepSeconds(0.5f);
    }
};

TEST_F(GardenTest, ASeedGrowsIntoAPlantWithThreeFruitsThatStayWhereTheyArePickedAcrossAReopen) {
    openGarden();
    EXPECT_EQ(notes(), "mound!");
    spawn("bag", {-4, -2.5f});
    spawn("can", {-2, -2.5f});

    // A tool that the step does not take does nothing, and one taken away early loses its work.
    work("can", 1.5f);
    EXPECT_EQ(step(), "mound");
    work("bag", 0.6f);
    EXPECT_EQ(step(), "mound");
    EXPECT_EQ(bed().currentStep().progress(), 0);

    work("bag", 1.5f);
    EXPECT_EQ(step(), "seeded");
    EXPECT_EQ(bed().plantAddress(), "bush");
    EXPECT_EQ(dynamic_cast<GardenSeedBagInit&>(object("bag")).usesOfSeeds(), 1);
    EXPECT_EQ(notes(), "seeded");

    work("can", 1.5f);
    EXPECT_EQ(step(), "grown");
    EXPECT_EQ(notes(), "grown");
    ASSERT_NE(plant(), nullptr);
    EXPECT_EQ(plant()->snappedIndexes(), (std::vector{0, 1, 2}));
    EXPECT_TRUE(bed().plantAddress().empty());
    EXPECT_EQ(objects("berry").size(), 3u);

    const auto berries = objects("berry");
    pick(*berries[1]);
    ASSERT_NE(plant(), nullptr);
    EXPECT_EQ(plant()->snappedIndexes(), (std::vector{0, 2}));

    reopen();
    EXPECT_NE(savedText().find(R"("msk":[0,2])"), std::string::npos);
    EXPECT_EQ(step(), "grown");
    ASSERT_NE(plant(), nullptr);
    EXPECT_EQ(plant()->snappedIndexes(), (std::vector{0, 2}));
    const SnappedList hanging = plant()->fruits().currentlySnapped().value();
    ASSERT_EQ(hanging.size(), 2u);
    Transform& bush = plant()->snapper().GetSnappingTransform();
    EXPECT_EQ(hanging[0].holderData.snapperObject->transform().parent(), &bush.sceneObject().find("A")->transform());
    EXPECT_EQ(hanging[1].holderData.snapperObject->transform().parent(), &bush.sceneObject().find("C")->transform());

    // The last fruit takes the plant with it, and the bed starts again.
    const Handle<InteractableObjectBaseInit> bushObject(*plant());
    for (const SnappedState& state : hanging) {
        pick(*state.holderData.snapperObject);
    }
    stepSeconds(0.5f);
    EXPECT_FALSE(bushObject);
    EXPECT_EQ(step(), "mound");
}

TEST_F(GardenTest, AStepSetsItsFlagPlaysItsActionsOnceReadyAndIsDoneAfterItsWorkTime) {
    openGarden();
    notes();
    engine::Animator& animator =
        test::makeObject(R"({"Animator": {"graph": "tg/steps/graph"}})").requireComponent<engine::Animator>();
    const auto load = [](std::string_view name) { return engine::assets().load<GardeningStep>(name); };
    const Owned<GardeningStepInit> grown = load("tg/steps/grown")->Initialize(bed());
    const Owned<GardeningStepInit> mound = load("tg/steps/mound")->Initialize(bed());
    const auto frame = [this] { FingerTest::step(); };

    // Before its post-load a step only sets the flag and starts afresh.
    frame();
    EXPECT_FALSE(mound->TryAdvanceProgress());
    EXPECT_GT(mound->progress(), 0);
    grown->Toggle(&animator, true, false);
    mound->Toggle(&animator, true, false);
    EXPECT_TRUE(animator.getBool("FullyGrown"));
    EXPECT_TRUE(animator.getBool("EmptyMound"));
    EXPECT_EQ(mound->progress(), 0);
    stepSeconds(0.1f);
    EXPECT_EQ(notes(), "");

    grown->PostLoad(commonArgs());
    grown->Toggle(&animator, false, false);
    EXPECT_FALSE(animator.getBool("FullyGrown"));
    grown->Toggle(&animator, true, false);
    stepSeconds(0.1f);
    EXPECT_EQ(notes(), "grown") << "Only the start has actions.";

    // One call a frame: the step of a second is done when the frames add up to it; one without a duration never is.
    int calls = 1;
    for (; !mound->TryAdvanceProgress() && calls < 1000; ++calls) {
        frame();
    }
    ASSERT_FLOAT_EQ(engine::clocks().deltaTime(), 1 / 60.f);
    EXPECT_GE(calls, 60);
    EXPECT_LE(calls, 61) << "Sixty frames, or one more for the rounding of their sum.";
    for (int frames = 0; frames < 300; ++frames) {
        frame();
        EXPECT_FALSE(grown->TryAdvanceProgress());
    }
    EXPECT_EQ(grown->progress(), 0);
}

TEST_F(GardenTest, ABedSwitchedOffAndOnAgainStillShowsItsStep) {
    // A bed whose animator is not told to keep its flags while it is off.
    std::string animated = BED_TEMPLATE;
    animated.replace(animated.find(R"("snapParent")"), 0, R"("animator": ".", )");
    animated.replace(animated.find(R"("BoxCollider")"), 0, R"("Animator": {"graph": "tg/steps/graph"}, )");
    addTemplate("animated bed", animated);
    open(R"({"Bed": {"extends": "animated bed", "position": [2, -2.5]}})");
    engine::Animator& animator = bed().sceneObject().requireComponent<engine::Animator>();
    ASSERT_TRUE(animator.getBool("EmptyMound"));

    const auto offAndOn = [&] {
        bed().sceneObject().setActive(false);
        FingerTest::step();
        bed().sceneObject().setActive(true);
        FingerTest::step();
    };
    offAndOn();
    EXPECT_TRUE(animator.getBool("EmptyMound"));

    bed().AdvanceToNextStep(None);
    bed().AdvanceToNextStep(None);
    ASSERT_EQ(step(), "grown");
    offAndOn();
    EXPECT_TRUE(animator.getBool("FullyGrown"));
    EXPECT_FALSE(animator.getBool("EmptyMound"));
}

TEST_F(GardenTest, ABagGivesItsLastSeedAsItGoesAndThenNone) {
    openGarden();
    auto& bag = dynamic_cast<GardenSeedBagInit&>(spawn("bag", {-4, -2.5f}));
    const Handle<InteractableObjectBaseInit> handle(bag);
    const Handle<IWeighable> weight = bag.GetProperty<IWeighable>();
    ASSERT_TRUE(weight) << "A scale weighs a bag that is not authored with a weight";
    EXPECT_FLOAT_EQ(weight->GetWeight(), 0.1f);
    EXPECT_TRUE(bag.TakeSingleSeedFromBag());
    EXPECT_TRUE(bag.TakeSingleSeedFromBag());
    reopen();
    auto& again = dynamic_cast<GardenSeedBagInit&>(object("bag"));
    EXPECT_EQ(again.usesOfSeeds(), 2);
    EXPECT_EQ(again.TakeSingleSeedFromBag(), Some(TemplateAddress{"bush"}));
    EXPECT_EQ(again.TakeSingleSeedFromBag(), None);
    stepSeconds(0.6f);
    EXPECT_TRUE(objects("bag").empty());
}

TEST_F(GardenTest, AFullyGrownStepWithoutASeedSaysSoAndStaysOpenToTools) {
    openGarden();
    bed().AdvanceToNextStep(None);
    EXPECT_EQ(step(), "seeded");
    spawn("can", {-2, -2.5f});
    work("can", 1.5f);
    EXPECT_EQ(log.take("Failed to spawn plant at"), 1);
    EXPECT_EQ(step(), "grown");
    EXPECT_EQ(plant(), nullptr);
}

TEST_F(GardenTest, ASavedListOfPointsThatFitsNoFruitIsLoggedAndTheRestStay) {
    openGarden();
    bed().AdvanceToNextStep(None);
    bed().SetStateFromSave("seeded", "bush");
    spawn("can", {-2, -2.5f});
    work("can", 1.5f);
    ASSERT_NE(plant(), nullptr);
    save();
    std::string text = savedText();
    const auto at = text.find(R"("msk":[0,1,2])");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 13, R"("msk":[0,7])");
    close();
    restart();
    dataFolder().write(GamePlaySaving::GetPath(SCENE_ADDRESS), text);
    open();
    EXPECT_EQ(log.take("has no saved point"), 2) << "One names no point, and one has no entry";
    ASSERT_NE(plant(), nullptr);
    EXPECT_EQ(plant()->snappedIndexes(), (std::vector{0}));
    EXPECT_EQ(plant()->fruits().currentlySnapped().value().size(), 1u);
}

} // namespace
} // namespace dv::game
