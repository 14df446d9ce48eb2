/*
 * Loads small scenes written as JSON, drives them with simulated fingers, clicks and time, and
 * compares what is then seen with an expected string or value. Most tests build one object,
 * "Lamp", whose switch decides which settings its states apply to the child "Part". Time passes
 * only when a test steps it, so a look taken right after a switch shows what is applied at once,
 * and one taken after stepping shows what moves. Actions report through notes, which are emptied
 * by reading them. The last test needs no scene and checks the comparison of floats on its own.
 */
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/data_folder.h"
#include "game/clickables/toggle_clickable.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/spawning.h"
#include "game/snapping/initial_look.h"
#include "game/snapping/snapper_holder.h"
#include "game/states/object_state_controller.h"
#include "game/states/timed_changes.h"
#include "kit/transforms/hierarchy.h"
#include "support/game/finger_test.h"
#include "support/game/state_json.h"

namespace dv::game {
namespace {

using test::controllerOf;
using test::state;

// The quotes belong to the value, so it can be pasted as a JSON string wherever a requirement is
// expected, alone or inside a list.
const std::string ON = R"("IsToggleableEnabledRequirement")";

/// "Lamp" is a switch whose states act on its children.
class StateKindsTest : public test::FingerTest {
protected:
    // The children are JSON members without outer braces. In the format string the doubled braces
    // become plain ones around them, and the trailing comma lets further members follow.
    void openLamp(std::string_view states, std::string_view children) {
        openWith({thing("Lamp", {0, GROUND_Y}, R"("ToggleClickable": {}, )" + controllerOf(states),
                        format(R"("children": {{{}}},)", children))});
    }

    // Sets the switch directly instead of tapping it. The returned task is not awaited, so
    // whatever takes time goes on only while the test steps.
    void switchTo(bool isOn) {
        property<ToggleClickable>("Lamp").ChangeStateTo(isOn, commonArgs(), false, false).forget();
    }

    SceneObject& part() const { return sceneObject("Part"); }
    Vector3 partPosition() const { return part().transform().localPosition(); }
};

// Each row of the table gets a scene of its own, which is looked at three times. The looks are
// joined into one string, so a failure shows the whole course of a kind and not just the first
// wrong value.
TEST_F(StateKindsTest, EachKindShowsWhatItsStateSays) {
    // The track holds pairs of time and value: x runs from 0 at the start to 2 after one second.
    // Half a second into the clip it is therefore 1.0, the number that the first two rows expect.
    addFile("moves.assets.json", R"({
        "slide": {"AnimationClip": {"tracks": {"position.x": [[0, 0], [1, 2]]}}},
        "graph": {"AnimatorGraph": {"parameters": {"Open": false, "Wave": "trigger"},
                                    "states": [{"name": "Slide", "clip": "slide"}]}}})");
    addFile("glow.material.json", "{}");
    addFile("dim.material.json", "{}");
    struct Case {
        std::string state;
        std::string children;
        std::function<std::string()> look;
        /// Off after loading, half a second after switching on, and half a second after switching off again.
        std::string expected;
    };
    // These helpers look "Part" up at every call. Each row opens a new scene, so a reference taken
    // once would belong to a scene that is already closed.
    const auto x = [this] { return format("{:.1f}", partPosition().x); };
    const auto animator = [this]() -> Animator& { return part().requireComponent<Animator>(); };
    const auto picture = [this]() -> SpriteRenderer& { return part().requireComponent<SpriteRenderer>(); };
    // Distances follow from speed times half a second. LocalPositionXY has 5 units to go to [3,
    // 4]; at speed 5 it covers 2.5, half the way, which is 1.50 2.00. Back at speed 6 it could
    // cover 3, so it has arrived. The texture offset moves by 0.5 * 0.5 = 0.25 and stays there at
    // speed 0, since stopping does not rewind it. The "Wave" trigger stays set because switching
    // off does not clear it.
    const std::vector<Case> cases{
        {state("AnimationState", R"("animator": "Part")", ON, "true", "false"),
         R"("Part": {"Animator": {"graph": "moves/graph"}})",
         [&] { return format("{} {}", animator().isEnabled(), x()); }, "false 0.0, true 1.0, false 0.0"},
        {state("AnimationState", R"("animation": "Part")", ON, "true", "false"),
         R"("Part": {"ClipPlayer": {"clip": "moves/slide", "playOnEnable": false}})",
         [&] { return format("{} {}", part().requireComponent<ClipPlayer>().isPlaying(), x()); },
         // Stopped, it keeps its pose.
         "false 0.0, true 1.0, false 1.0"},
        {state("SpecificAnimationState", R"("animator": "Part", "parameterName": "Open")", ON, "true", "false"),
         R"("Part": {"active": false, "Animator": {"graph": "moves/graph", "keepStateWhenInactive": true}})",
         [&] { return format("{} {}", animator().getBool("Open"), part().isActiveSelf()); },
         "false false, true false, false false"},
        {state("SpecificAnimationState", R"("animator": "Part", "parameterName": "Wave")", ON, "true", "false"),
         R"("Part": {"Animator": {"graph": "moves/graph"}})", [&] { return format("{}", animator().getBool("Wave")); },
         "false, true, true"},
        {state("ChangeRendererMaterialState", R"("renderer": "Part")", ON, R"("glow")", R"("dim")"),
         R"("Part": {"SpriteRenderer": {}})", [&] { return picture().sharedMaterial().name(); }, "dim, glow, dim"},
        {state("SetTextureMovingUVSpeed", R"("target": "Part")", ON, R"({"speed": 0.5})", R"({"speed": 0})"),
         R"("Part": {"SpriteRenderer": {}, "TextureMovingUV": {"renderer": "."}})",
         [&] { return format("{:.2f}", picture().sharedMaterial().textureSlot().offset.x); }, "0.00, -0.25, -0.25"},
        {state("LocalPositionZ", R"("target": "Part")", ON, R"({"target": 2, "speed": 2})", R"({"speed": 2})"),
         R"("Part": {})", [this] { return format("{:.1f}", partPosition().z); }, "0.0, 1.0, 0.0"},
        // However slow, at once.
        {state("LocalPositionY", R"("target": "Part", "alwaysDoImmediately": true)", ON,
               R"({"target": 2, "speed": 0.1})", R"({"speed": 0.1})"),
         R"("Part": {})", [this] { return format("{:.1f}", partPosition().y); }, "0.0, 2.0, 0.0"},
        // Along a straight line.
        {state("LocalPositionXY", R"("target": "Part")", ON, R"({"target": [3, 4], "speed": 5})", R"({"speed": 6})"),
         R"("Part": {})", [this] { return format("{:.2f} {:.2f}", partPosition().x, partPosition().y); },
         "0.00 0.00, 1.50 2.00, 0.00 0.00"},
        // A sliced picture keeps its size.
        {state("ChangeSpriteState", R"("spriteRenderer": "Part")", ON, R"("/things/table_lamp_on")",
               R"("/things/table_lamp_off")"),
         R"("Part": {"SpriteRenderer": {"drawMode": "Sliced", "size": [2, 1]}})",
         [&] { return format("{} {}", picture().sprite()->name(), picture().size().x); },
         "table_lamp_off 2, table_lamp_on 2, table_lamp_off 2"},
        // Sized and placed after a frame that is drawn at twice its size.
        {state(
             "FillSpriteOverTime",
             R"("spriteRenderer": "Part", "sizeMultiplierData": {"sampleSizeFrom": "Frame", "sizeMultiplier": [1, 0.5],
                                                                    "offsetMultiplier": [0, -0.5]})",
             ON, R"({"target": [0.5, 1], "speed": 10})", R"({"target": [0.5, 0.25], "speed": 10})"),
         R"("Part": {"SpriteRenderer": {"drawMode": "Sliced"}},
            "Frame": {"scale": 2, "SpriteRenderer": {"sprite": "/things/vase", "drawMode": "Sliced", "size": [2, 4]}})",
         [&] {
             // The frame's size is [2, 4]. When on, the width is 2 * 1 * 0.5 = 1 and the height 4
             // * 0.5 * 1 = 2; when off, the height is 4 * 0.5 * 0.25 = 0.5. The offset is 4 * -0.5
             // = -2 in both states, so it does not depend on the target. The frame's scale of 2
             // does not enter these numbers.
             const Vector2 size = picture().size();
             return format("{:.2f}x{:.2f} at {:.2f}", size.x, size.y, partPosition().y);
         },
         "1.00x0.50 at -2.00, 1.00x2.00 at -2.00, 1.00x0.50 at -2.00"},
    };
    for (const Case& kind : cases) {
        openLamp(kind.state, kind.children);
        std::string seen = kind.look();
        // On comes first because the scene loads with the switch off. The second pass shows
        // whether a kind goes back, stays or keeps its pose.
        for (const bool isOn : {true, false}) {
            switchTo(isOn);
            stepSeconds(0.5f);
            seen += ", " + kind.look();
        }
        EXPECT_EQ(seen, kind.expected) << kind.state;
        // The next row opens another scene with the same object names, so this one has to go
        // first.
        close();
    }
}

// A state with several rotation settings chooses among them whenever it is applied, not once for
// all.
TEST_F(StateKindsTest, ATurnIsPickedAnewAtEveryApplication) {
    addFile("turns.assets.json", R"({"up": {"ObjectRotationSettings": {"angle": 90, "duration": 1}},
                                     "down": {"ObjectRotationSettings": {"angle": 180, "duration": 1}},
                                     "rest": {"ObjectRotationSettings": {"angle": 270, "duration": 1}}})");
    // With a duration of 0 the turn is complete as soon as it is applied, which is why this test
    // can read angles without stepping time.
    openLamp(state("Rotate2", R"("rotatingRoot": "Part", "durationOverride": 0)", ON,
                   R"({"settings": ["turns/up", "turns/down"]})", R"({"settings": ["turns/rest"]})"),
             R"("Part": {})");
    // Wrapping into 0 to 360 makes -90 and 270 the same answer, and rounding removes the float
    // error of the conversion to Euler angles.
    const auto angle = [this] { return RoundToInt(Repeat(part().transform().localEulerAngles().z, 360)); };
    EXPECT_EQ(angle(), 270);
    switchTo(true);
    std::set<int> seen;
    // An empty override makes the states choose again without changing the switch. If both
    // settings are equally likely, twenty picks miss one of them about once in 500,000 runs.
    for (int i = 0; i < 20; ++i) {
        property<ObjectStateController>("Lamp").OverrideRotationIfPresent({});
        seen.insert(angle());
    }
    EXPECT_EQ(seen, (std::set<int>{90, 180}));
    switchTo(false);
    EXPECT_EQ(angle(), 270);
}

TEST_F(StateKindsTest, APositionInTwoCoordinatesIsAlwaysSavedAndAMissingOneIsZero) {
    // Kept where it was put, rather than going back to the default.
    openLamp(state("LocalPositionXY", R"("target": "Part", "mustChangeBackToDefault": false)", ON,
                   R"({"target": [3, 4]})", "{}"),
             R"("Part": {"position": [1, 2]})");
    // The default settings name no target, which counts as zero in both coordinates and so
    // replaces the [1, 2] of the scene.
    EXPECT_EQ(partPosition(), Vector3(0, 0, 0));
    close();
    const std::string path = GamePlaySaving::GetPath(SCENE_ADDRESS);
    std::string saved = savedText();
    // The map under "s" is keyed by the position of the state in the controller's list, here the
    // only one, 0.
    const std::string record = R"({"t":2,"s":{"0":{"x":0.0,"y":0.0}}})";
    const std::size_t at = saved.find(record);
    // Without a match, the position would be npos and the replace below would throw instead of
    // showing the saved text.
    ASSERT_NE(at, std::string::npos) << saved;
    // The record is edited while the scene is closed, so that the next opening reads it. It leaves
    // out x, and 1.5 occurs nowhere in the states, so a y of 1.5 can only have come from the save.
    dataFolder().write(path, saved.replace(at, record.size(), R"({"t":2,"s":{"0":{"y":1.5}}})"));
    open();
    EXPECT_EQ(partPosition(), Vector3(0, 1.5f, 0));
}

// The default side of every state carries a value that can be told from the untouched template.
// Some also carry actions, whose notes would betray that a state was really started.
TEST_F(StateKindsTest, InItsInitialLookAnObjectShowsItsDefaultStatesAndRunsNothing) {
    const std::string states =
        state("LocalPositionX", R"("target": "Part")", ON, R"({"target": 1})",
              R"({"target": 0.5, "actionsOnStart": [{"Note": "start"}], "actionsOnFinish": [{"Note": "finish"}]})") +
        "," +
        state("ChangeSpriteColorOverTime", R"("spriteRenderer": "Part")", ON, R"({"target": [1, 0, 0, 1]})",
              R"({"target": [0, 0, 1, 1], "actionsOnStart": [{"Note": "fade"}]})") +
        "," +
        state(
            "FillSpriteOverTime",
            R"("spriteRenderer": "Part", "sizeMultiplierData": {"sampleSizeFrom": "Frame", "sizeMultiplier": [3, 3]})",
            ON, R"({"target": [1, 1]})", R"({"target": [0.5, 2]})") +
        "," + state("EnableDisableState", "", ON, R"(["Part"])", R"(["Frame"])");
    addTemplate("lamp", objectWith("test/toy", controllerOf(states), R"("children": {
        "Part": {"SpriteRenderer": {"drawMode": "Sliced"}},
        "Frame": {"SpriteRenderer": {"drawMode": "Sliced", "size": [2, 2]}}})"));
    openWith({});
    // The copy is made straight from the template and not spawned, so the call below is what gives
    // it its look.
    SceneObject& copy = instantiate(*assets().load<SceneObject>("lamp"), {});
    VisitAndRestoreObjectToInitialStateWithoutInitialization(
        copy.component<InteractableObjectHolder>()->interactableObject(), copy.transform(),
        {&commonArgs(), commonArgs().bundleCache(), false, copy.transform()});
    // Anything that had merely been started would get its chance to run here, before the notes are
    // checked.
    step(2);
    const Transform& shown = *FindDeepChild(copy.transform(), "Part");
    const auto& picture = shown.sceneObject().requireComponent<SpriteRenderer>();
    EXPECT_EQ(shown.localPosition().x, 0.5f);
    EXPECT_EQ(picture.color(), Color(0, 0, 1, 1));
    // Without the multiplier.
    EXPECT_EQ(picture.size(), Vector2(0.5f, 2));
    EXPECT_FALSE(shown.sceneObject().isActiveSelf());
    EXPECT_TRUE(FindDeepChild(copy.transform(), "Frame")->sceneObject().isActiveSelf());
    EXPECT_EQ(notes(), "");
    // The test made this copy itself, so it also removes it.
    copy.destroyNow();
}

// The torch is off and the lantern is on. While both are snapped the holder's requirement asks the
// torch, which came first, and only its removal lets the lit lantern count.
TEST_F(StateKindsTest, AHolderWatchesWhatWasSnappedFirstUntilItLeaves) {
    const std::string snapper = R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]}, )";
    addTemplate("torch", objectWith("test/toy", snapper + R"("Draggable": null, "ToggleClickDraggable": {})"));
    addTemplate("lantern", objectWith("test/toy", snapper + R"("Draggable": null,
                                                                 "ToggleClickDraggable": {"clickable": {"defaultState": true}})"));
    openWith(
        {thing("Nest", {3, GROUND_Y},
               R"("SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Small"}],
                                                               "simultaneouslySnapped": 2}, )" +
                   controllerOf(test::watch(R"({"SnappedObjectRequirements": {"requirements": [)" + ON + "]}}")))});
    spawn("torch", {-2, GROUND_Y});
    spawn("lantern", {-4, GROUND_Y});
    // Throws away what opening and spawning noted, so that the next reading covers the snapping
    // alone.
    notes();
    dragOnto("torch", "Nest");
    dragOnto("lantern", "Nest");
    // Had one of them not been snapped, the empty notes below would prove nothing about which one
    // is watched.
    ASSERT_EQ(property<SnapperHolder>("Nest").currentlySnapped().value().size(), 2u);
    EXPECT_EQ(notes(), "");
    Spawning::Destroy(object("torch"), resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
    step(2);
    EXPECT_EQ(notes(), "yes");
}

// The tolerance is the larger of the two bounds, and a difference must stay below it. For 1000 it
// is 0.001, so 0.0009 passes and 0.002 does not. Near zero the relative part vanishes and the
// fixed part decides: seven of the smallest floats pass, exactly eight do not.
TEST(ApproxSame, ToleratesAMillionthOfTheLargerOrEightOfTheSmallestFloats) {
    // The smallest positive float. Small whole multiples of it are exact, so the cases can sit
    // right at the limit.
    constexpr float TINY = std::numeric_limits<float>::denorm_min();
    struct Case {
        float a;
        float b;
        bool same;
    };
    const std::vector<Case> cases{{1, 1, true},           {1000, 1000.0009f, true}, {1000, 1000.002f, false},
                                  {0, 7 * TINY, true},    {0, 8 * TINY, false},     {0, 1e-40f, false},
                                  {-2, -2.0000019f, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(ApproxSame(c.a, c.b), c.same) << c.a << " " << c.b;
    }
}

} // namespace
} // namespace dv::game
