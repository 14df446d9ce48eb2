/*
 * Checks how object states react to a doll character and to what happens to dolls, food and
 * snapped objects. Each test builds templates whose states carry a requirement, puts them in a
 * scene, changes something there, and compares what the states noted or changed with what is
 * expected. Notes go to one shared text that is emptied when it is read, so an expectation covers
 * just what happened since the last read, and the order of reads matters. A note ends in "!" when
 * its state was applied at once, as on spawning or slicing, and has no mark otherwise.
 */
#include "engine/assets/asset_catalogue.h"
#include "game/clothing/body_part.h"
#include "game/emotions/body_emotions.h"
#include "game/figures/figure_runtime.h"
#include "game/food/food.h"
#include "game/health/diseases.h"
#include "game/liquids/liquid_container.h"
#include "game/poses/character_runtime.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snapping.h"
#include "support/game/character_test.h"
#include "support/game/finger_test.h"
#include "support/game/state_json.h"

namespace dv::game {
namespace {

using test::controllerOf;
using test::state;
using test::watch;

// Names the same variable that freckled() loads, so a test can watch it from JSON and switch it
// from code.
const std::string FRECKLED = R"({"SpineCharacterBoolVariableRequirement": "test/doll/variables/freckled"})";

class CharacterStatesTest : public test::CharacterTest {
protected:
    // The templates name the Note action in their JSON, so it has to be registered along with the
    // base types before they are read.
    void registerTypes(TypeRegistry& types) override {
        CharacterTest::registerTypes(types);
        types.add<test::Note>("Note");
    }

    // Hands out the text and leaves an empty one in its place. The book belongs to the running
    // app, so notes from different objects land in one string, separated by spaces.
    static std::string notes() { return std::exchange(app().local<test::Note::Book>().text, {}); }
    static Handle<TovoSpineBoolAsset> freckled() { return dollAsset<TovoSpineBoolAsset>("variables/freckled"); }

    // Freckled is cleared explicitly so that a test does not depend on the doll's starting look.
    // The notes are dropped because spawning and that change may already have written some.
    void spawnPlainDoll() {
        spawnDoll().SetBool(freckled(), false);
        notes();
    }
};

// Both requirements must hold together: the mirror is in a hand, and the holder is freckled.
// Taking hold therefore notes nothing, freckling the holder completes the pair, and dropping the
// mirror breaks it although the doll stays freckled.
TEST_F(CharacterStatesTest, AnItemWatchesTheCharacterThatHoldsIt) {
    addTemplate("mirror",
                objectWith("test/rattle",
                           controllerOf(watch(
                               R"({"HandHeldRequirement": {}}, {"HandHeldParentRequirements": {"requirements": [)" +
                               FRECKLED + "]}}"))));
    open();
    spawnPlainDoll();
    spawn("mirror", {3, GROUND_Y});
    dragToPart("mirror", "NearHand");
    EXPECT_EQ(notes(), "");
    doll().SetBool(freckled(), true);
    EXPECT_EQ(notes(), "yes");
    doll().TryDropItemsFromHands(true);
    EXPECT_EQ(notes(), "no");
}

// The requirement names nothing but a skin, so putting on the hat has to bring about the new
// choice of states by itself.
TEST_F(CharacterStatesTest, AChangeOfSkinAloneChoosesTheStatesAnew) {
    addTemplate(
        "doll",
        objectWith(
            "test/doll",
            controllerOf(watch(
                R"({"SpineCharacterSkinPresentRequirement": {"asset": "test/doll/wardrobe/hat_skin", "shouldExist": true}})"))));
    open();
    spawnDoll(0, "doll");
    EXPECT_EQ(notes(), "");
    wear("hat", "cap");
    step(3);
    EXPECT_EQ(notes(), "yes");
}

// Covers both directions: one state reads the doll's enum variable, and two others write its
// variables while something small is snapped in its lap.
TEST_F(CharacterStatesTest, ACharacterReactsToItsAgeAndToWhatLiesInItsLap) {
    const std::string inLap =
        R"({"SpineCharacterHasSomethingSnappedRequirement": {"snapTypes": ["snap/types/Small"], "bodyPartTag": "lap"}})";
    const std::string states =
        watch(R"({"SpineCharacterEnumVariableRequirement": {"variable": {"enumCase": "test/doll/variables/old"}}})") +
        "," +
        state("SpineCharacterBoolState", R"("spineCharacter": ".", "bool": "test/doll/variables/freckled")", inLap,
              "true", "false") +
        "," +
        state("SpineCharacterFloat", R"("target": ".", "variable": "height")", inLap, R"({"target": 1, "speed": 5})",
              "{}");
    addTemplate("doll", objectWith("test/doll", controllerOf(states), R"("SpineCharacterForwarder": {})"));
    addTemplate("pebble", objectWith("test/trinket",
                                     R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]})"));
    open();
    // Young is set first and the notes are cleared, so the later "yes" comes from the change to
    // old and not from spawning.
    spawnDoll(0, "doll").SetEnum(dollAsset<TovoSpineEnumCaseAsset>("variables/young"));
    notes();
    doll().SetEnum(dollAsset<TovoSpineEnumCaseAsset>("variables/old"));
    EXPECT_EQ(notes(), "yes");

    // Freckled must be false beforehand, or the check after the pebble lands would pass without
    // the state doing anything.
    EXPECT_FALSE(doll().GetBool(freckled()));
    spawn("pebble", {3, GROUND_Y});
    dragToPart("pebble", "Lap");
    // The bool is simply set, but the height is driven towards its target of 1 at a given speed,
    // so time has to pass before it is read.
    stepSeconds(0.5f);
    EXPECT_TRUE(doll().GetBool(freckled()));
    EXPECT_NEAR(doll().animationInit().GetFloat(TovoSpineFloat("height")).value(), 1, 1e-5f);
}

TEST_F(CharacterStatesTest, ASwingSetsItsSittersVariablesAndGivesThemBack) {
    const std::string sitting = R"("HasSnappedCharacterRequirement")";
    // The last state watches the very variable that the first one writes.
    const std::string states =
        state("SnappedSpineCharacterBoolState", R"("snapperHolder": ".", "bool": "test/doll/variables/freckled")",
              sitting, "true", "true") +
        "," +
        state("SnappedSpineCharacterFloatAndTween",
              R"("target": {"snapperHolder": ".", "tween": ".", "setZRotation": [["Rope", [0, 40]]],
                            "variables": [["height", {"remapFrom2": 0, "remapTo2": 0.25}]]})",
              sitting, R"({"target": 1, "speed": 2})", R"({"speed": 2})") +
        "," + watch(R"({"SnappedObjectRequirements": {"requirements": [)" + FRECKLED + "]}}");
    addTemplate("swing", objectWith("test/chair", controllerOf(states), R"(
        "SnapperHolderForwarder": {}, "ISnapperHolderForwarder": {}, "children": {"Rope": {}},
        "FlowTweenManagerV2": {"timeline": [{"LocalScale": {"target": "Rope", "start": 1, "end": 2}}]})"));
    open(R"({"Swing": {"extends": "swing", "position": [3, -2.5]}})");
    spawnPlainDoll();
    const auto height = [this] { return doll().animationInit().GetFloat(TovoSpineFloat("height")).value(); };

    // The finger stays down after carry(), so the doll is not released over the seat until
    // letGo().
    carry("doll", {3, GROUND_Y + 2.3f});
    letGo();
    ASSERT_TRUE(doll().IsSnapped());
    stepSeconds(1);
    EXPECT_EQ(notes(), "yes");
    EXPECT_TRUE(doll().GetBool(freckled()));
    // The state's value has reached its target of 1 by now. The remap turns the range 0 to 1 into
    // 0 to 0.25, which gives a height of 0.25, and the rope's range of 0 to 40 gives 40 degrees.
    EXPECT_NEAR(height(), 0.25f, 1e-5f);
    EXPECT_NEAR(sceneObject("Rope").transform().localEulerAngles().z, 40, 0.01f);

    doll().TryUnsnap();
    EXPECT_EQ(notes(), "no");
    EXPECT_FALSE(doll().GetBool(freckled()));
    // No time is stepped after unsnapping, so the height must return to exactly 0.5 in one go
    // instead of easing back.
    EXPECT_EQ(height(), 0.5f);
}

TEST_F(CharacterStatesTest, ACharacterIsWatchedForItsFeelingsAndItsIllness) {
    // The set has wink as its sole member, so one emotion satisfies both the single requirement
    // and the set requirement.
    addFile("feel.assets.json", R"({
        "wink": {"TovoSpineCharacterNonHandsEmotionMain": {"mainInteractions": [{"PlaySpineAnimationsEntry": ["body", "idle"]}]}},
        "winks": {"TovoSpineCharacterNonHandsEmotionMainSet": {"emotions": ["wink"]}}})");
    // The states after the first have empty default settings, so the end of their requirement is
    // silent unless actionsOnEnd is given. That is why clearing the emotion yields "no" and
    // nothing to match "any".
    const std::string states =
        watch(R"({"SpineCharacterEmotionRequirement": {"emotion": "feel/wink"}})") + "," +
        state("RunTriggerActionsState", "",
              R"({"SpineCharacterAnyEmotionFromSetRequirement": {"emotionSet": "feel/winks"}})",
              R"({"actionsOnStart": [{"Note": "any"}]})", "{}") +
        "," +
        state(
            "RunTriggerActionsState", "",
            R"({"SpineCharacterDiseaseRequirement": {"maybeDiseaseRequiredToBePresent": "health/diseases/sniffles"}})",
            R"({"actionsOnStart": [{"Note": "ill"}], "actionsOnEnd": [{"Note": "well"}]})", "{}") +
        "," +
        state("RunTriggerActionsState", "", R"("SpineCharacterDiseaseRequirement")",
              R"({"actionsOnStart": [{"Note": "fine"}]})", "{}");
    addTemplate("doll", objectWith("test/doll",
                                   R"("SpineCharacter": {"characterDiseasesController": {}}, )" + controllerOf(states),
                                   R"("children": {"Figure": {"TovoSpineAnimation": {
                                       "animationControllerRef": "test/doll/moves/controller"}}})"));
    open();
    spawnDoll(0, "doll");
    // The bare disease requirement holds while the doll has no disease, hence this note on
    // spawning.
    EXPECT_EQ(notes(), "fine!");
    doll().emotions()->SetMainEmotion(*assets().load<TovoSpineCharacterNonHandsEmotionMain>("feel/wink"));
    EXPECT_EQ(notes(), "yes any");
    doll().emotions()->ClearNonHandMainEmotion();
    EXPECT_EQ(notes(), "no");
    doll().diseasesControllerInit()->SetDiseaseData(assets().load<DiseaseData>("health/diseases/sniffles"));
    EXPECT_EQ(notes(), "ill");
    // Another disease ends the sniffles state, whose end action notes "well", but it does not make
    // the doll healthy. "fine" has to wait until the disease data is emptied.
    doll().diseasesControllerInit()->SetDiseaseData(assets().load<DiseaseData>("health/diseases/bump"));
    EXPECT_EQ(notes(), "well");
    doll().diseasesControllerInit()->SetDiseaseData({});
    EXPECT_EQ(notes(), "fine");
}

TEST_F(CharacterStatesTest, FoodIsWatchedForItsSlicesAndAJugForWhatIsInIt) {
    // The default settings note "not", so an object tells on spawning which side of its
    // requirement it starts on.
    const auto watching = [](std::string_view base, std::string_view requirement, std::string_view text) {
        return objectWith(base, controllerOf(state("RunTriggerActionsState", "", requirement,
                                                   format(R"({{"actionsOnStart": [{{"Note": "{}"}}]}})", text),
                                                   R"({"actionsOnStart": [{"Note": "not"}]})")));
    };
    addTemplate("apple", watching("food/apple", R"("FoodIsSlicedRequirement")", "sliced"));
    addTemplate("jug", watching("kitchen/jug", R"({"HasLiquidRequirement": {"hasLiquid": true}})", "full"));
    open();
    spawn("apple", {-3, GROUND_Y});
    EXPECT_EQ(notes(), "not!");
    // Slicing is always applied at once.
    property<Food>("apple").Slice();
    EXPECT_EQ(notes(), "sliced!");
    spawn("jug", {3, GROUND_Y});
    EXPECT_EQ(notes(), "full!");
    // Draining is repeated until it returns false, so the test need not know how much the jug
    // holds. The state changes once however many calls that takes, and a single "not" is expected.
    while (property<LiquidContainer>("jug").drain(60)) {
    }
    EXPECT_EQ(notes(), "not");
}

TEST_F(CharacterStatesTest, ABodyPartTellsWhatIsInItsZone) {
    addFile("wet.asset.json", R"({"ZoneTypeObject": {}})");
    addTemplate("sponge", objectWith("test/trinket", R"("ZoneEntering": {"zoneData": [{"zones": ["wet"]}]})"));
    const auto inZoneOf = [](std::string_view tag) {
        return format(R"({{"HasObjectsInZoneSpineCharacterRequirement": {{"bodyPartTag": "{}"}}}})", tag);
    };
    // The lap has no zone.
    addTemplate("doll",
                objectWith("test/doll",
                           R"("SpineCharacter": {"bodyParts": {"0": {"interactionZone": {"zoneTypes": ["wet"]}}}}, )" +
                               controllerOf(watch(inZoneOf("head")) + "," + watch(inZoneOf("lap")))));
    open();
    spawnDoll(0, "doll");
    spawn("sponge", {3, GROUND_Y});
    notes();
    carry("sponge", place("Mouth"));
    stepSeconds(0.5f);
    // Both watches write the same words, so a lap watch that reacted too would show up here as a
    // second "yes".
    EXPECT_EQ(notes(), "yes");
    // The finger is still down from carry(), so this move takes the sponge out of the zone without
    // dropping it.
    player.move(0, screen({4, 0}));
    stepSeconds(0.5f);
    EXPECT_EQ(notes(), "no");
    letGo();
}

TEST_F(CharacterStatesTest, OnlyASnapBySomebodysPairCountsAsSnappedToACharacter) {
    // Cushion and pebble share this watch and differ in their snapper types: the cushion's is a
    // character type, the pebble's a default one.
    const std::string watched = controllerOf(watch(R"("SnappedToCharacterRequirement")"));
    addTemplate(
        "cushion",
        objectWith("test/trinket",
                   R"("Snapper": {"snapTypes": [{"CharacterSnapperType": "snap/types/Sitting"}]}, )" + watched));
    addTemplate("pebble",
                objectWith("test/trinket",
                           R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]}, )" + watched));
    open(R"({"Chair": {"extends": "test/chair", "position": [3, -2.5]},
             "Nest": {"extends": "test/thing", "position": [-3, -2.5], "InteractableObjectHolder": {"interactableObject": {
                 "properties": {"SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Small"}]}}}}}})");
    spawn("cushion", {0, GROUND_Y});
    spawn("pebble", {-1, GROUND_Y});
    ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(property<ICustomSnapperHolder>("Chair"), object("cushion"),
                                                       commonArgs()));
    step(2);
    EXPECT_EQ(notes(), "yes");
    // The snap itself is asserted, so the empty text afterwards means that the requirement did not
    // hold, and cannot mean that the pebble failed to snap.
    ASSERT_TRUE(
        SnappingExts::TrySnappingSomethingOnIt(property<ICustomSnapperHolder>("Nest"), object("pebble"), commonArgs()));
    step(2);
    EXPECT_EQ(notes(), "");
}

} // namespace
} // namespace dv::game
