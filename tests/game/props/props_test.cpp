/*
 * Puts props into a running location and checks what shows of them: a sprite, an object's
 * activity, the log or the exact text of the saved record. Most tests build one object, "Prop",
 * from JSON through `openWith`, act on it by taps, drags or direct calls, step the clock and then
 * compare. A reopen or relaunch in between proves that the state came back from the save instead
 * of staying in memory. The waits are sized to the durations written in the JSON, so a longer
 * delay there needs a longer wait here.
 */
#include "engine/animation/animator.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/objects/init_parameters.h"
#include "game/objects/type_assets.h"
#include "game/props/color_changer.h"
#include "game/props/displays.h"
#include "game/props/door.h"
#include "game/props/many_variants.h"
#include "game/props/texture_moving_uv.h"
#include "game/props/timed_interactable.h"
#include "game/props/transmute_on_condition.h"
#include "game/props/wire_element.h"
#include "game/surfaces/surface.h"
#include "kit/buttons/ui_button.h"
#include "kit/resources/json_resources.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace dv::test;
using namespace std::chrono;

// A property is looked up by the name "Prop" each time it is needed after a reopen, because a
// reference taken before belongs to the objects of the earlier opening.
class PropsTest : public LocationTest {
protected:
    /// Opens the location with one scene object, "Prop".
    void openWith(std::string_view properties, std::string_view members = "", std::string_view base = "test/thing") {
        // `members` is pasted behind the position's comma, so it must be plain JSON members
        // without a comma in front. `properties` and `members` arrive as arguments, so their
        // braces stay single, unlike those of the format string.
        open(
            format(R"({{"Prop": {}}})", objectWith(base, properties, format(R"("position": [0, -2.5], {})", members))));
    }
    bool isActive(std::string_view name) const { return sceneObject(name).isActiveInHierarchy(); }
    SpriteRenderer& picture(std::string_view name) const {
        return sceneObject(name).requireComponent<SpriteRenderer>();
    }
    // Goes through the same converter as a save, so comparisons with its text also fix the order
    // and the short names of the record's members.
    static std::string recordOf(const ISerializedInteractable& property) {
        return SerializedInteractableConverter::WriteJson(property.CreateSaveData()).write();
    }
};

// The shelf counts as open while at least one leaf is. Both leaves are opened, a toy is put down,
// and the left is closed again: the toy stays because the right one still holds the shelf open, as
// `[false,true]` in the record shows.
TEST_F(PropsTest, AShelfIsThereWhileAnyDoorIsOpenAlsoAfterAReload) {
    // Prop stands at height -2.5 and a leaf 2 above it, so the leaves lie at height -0.5, where
    // the taps go. This text is a format string, hence its doubled braces.
    const auto leaf = [](float x) {
        return format(R"({{"position": [{}, 2], "BoxCollider": {{"size": 0.6}}, "TriggerForwarder": {{}},
                          "ClickablePartDoor": {{"clickActions": {{"ToggleClickable": {{}}}}}}}})",
                      x);
    };
    openWith(R"("Door": {"doors": ["Left", "Right"]})",
             format(R"("children": {{"Left": {}, "Right": {}}})", leaf(-1), leaf(1)), "test/table");
    EXPECT_FALSE(property<Surface>("Prop").IsActive());
    player.tap(screen({-1, -0.5f}));
    player.tap(screen({1, -0.5f}));
    spawn("test/toy", {0, 0});
    player.tap(screen({-1, -0.5f}));
    EXPECT_TRUE(isActive("toy"));
    EXPECT_EQ(recordOf(property<Door>("Prop")), R"({"t":16,"drs":[false,true]})");

    // While the door is disabled a tap on the open leaf changes nothing. The same key has to be
    // given back to `Enable` before the next tap can close the last leaf and hide the toy with the
    // shelf.
    property<Door>("Prop").Disable("key");
    player.tap(screen({1, -0.5f}));
    EXPECT_TRUE(isActive("toy"));
    property<Door>("Prop").Enable("key");
    player.tap(screen({1, -0.5f}));
    EXPECT_FALSE(isActive("toy"));

    // The toy was saved while hidden, so it must come back hidden and still belong to the shelf:
    // opening the other leaf shows it again.
    reopen();
    EXPECT_FALSE(isActive("toy"));
    player.tap(screen({-1, -0.5f}));
    EXPECT_TRUE(isActive("toy"));
}

// The restore itself leaves the door shut and returns one action for the next pass. Only when that
// action's `retry` runs does the record become `[true]` and the surface active, so whoever
// restores objects must run the returned actions.
TEST_F(PropsTest, ADoorTakesItsRecordInTheFirstPassAfterTheRestore) {
    const std::string leaf =
        R"({"position": [-1, 2], "BoxCollider": {"size": 0.6}, "TriggerForwarder": {},
            "ClickablePartDoor": {"clickActions": {"ToggleClickable": {}}}})";
    openWith(R"("Door": {"doors": ["Leaf"]})", format(R"("children": {{"Leaf": {}}})", leaf), "test/table");
    const SetStateFromSaveResult later = restoreWith("Prop", {std::make_shared<DoorSaveData>(std::vector{true})});
    EXPECT_EQ(recordOf(property<Door>("Prop")), R"({"t":16,"drs":[false]})");
    ASSERT_EQ(later.GetActionsForNextIteration().size(), 1U);
    const SetStateFromSaveResult::Action& step = later.GetActionsForNextIteration()[0];
    EXPECT_EQ(step.error, "Door save state");
    EXPECT_TRUE(step.retry(1));
    EXPECT_EQ(recordOf(property<Door>("Prop")), R"({"t":16,"drs":[true]})");
    EXPECT_TRUE(property<Surface>("Prop").IsActive());
}

// The change takes 0.3 s of delay and 0.2 s of fading, 0.5 s together, which fits in the one
// second waited after the egg lands on the red source.
TEST_F(PropsTest, PaintSticksAndTheNewerOfTwoColoursWins) {
    addTemplate("egg", objectWith("test/toy", R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]},
        "ColorChanger": {"sprites": ["Shell"], "changeColorDuration": 0.2, "actionsBeforeChange": [{"TriggeredDelay": 0.3}]})",
                                  R"("children": {"Shell": {"SpriteRenderer": {}}})"));
    openWith(R"("SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Small"}]},
                "ColorSource": {"color": [1, 0, 0, 1]})");
    spawn("egg", {-3, GROUND_Y});
    dragOnto("egg", "Prop");
    stepSeconds(1);
    EXPECT_EQ(picture("Shell").color(), (Color{1, 0, 0, 1}));

    drag("egg", {3, GROUND_Y});
    // Green is still in its 0.3 s delay when blue is asked for two steps later. Neither call is
    // awaited. If the older one were allowed to finish, green could overwrite blue and be what the
    // save keeps.
    property<ColorChanger>("egg").ApplyColor({0, 1, 0, 1}, false, commonArgs()).forget();
    step(2);
    property<ColorChanger>("egg").ApplyColor({0, 0, 1, 1}, false, commonArgs()).forget();
    stepSeconds(1);
    reopen();
    EXPECT_EQ(picture("Shell").color(), (Color{0, 0, 1, 1}));
}

// Stepping back from A, the first variant, wraps round to C, the one value that shows "Sea". The
// type without effects has no variants and is recorded as an empty string.
TEST_F(PropsTest, VariantsCycleAndIgnoreWhatTheyDoNotHave) {
    addFile("kinds.assets.json", R"({"show": "ManyVariantsType", "none": "ManyVariantsType"})");
    openWith(R"("ManyVariantsProperty": {"variants": [
        {"type": "kinds/show", "variantEffects": {"variants": ["A", "B", "C"],
            "elements": [{"ToggleSceneObject": {"target": "Sea", "values": {"C": true, "else": false}}}]}},
        {"type": "kinds/none"}]})",
             R"("children": {"Sea": {}})");
    auto& variants = property<ManyVariantsProperty>("Prop");
    EXPECT_EQ(recordOf(variants), R"({"t":19,"vrt":["A",""]})");
    EXPECT_TRUE(variants.PreviousState(*assets().load<ManyVariantsType>("kinds/show"), true, commonArgs()));
    reopen();
    EXPECT_TRUE(isActive("Sea"));

    // Three saved values meet two variants: the third is ignored. `SetStateFromSave` is followed
    // by `PostLoadInit` before the effect is checked; B falls under "else" and hides "Sea".
    property<ManyVariantsProperty>("Prop").SetStateFromSave({"B", "", "surplus"});
    property<ManyVariantsProperty>("Prop").PostLoadInit(commonArgs());
    EXPECT_FALSE(isActive("Sea"));
}

// The eight colours differ in red and have no green, so a green of 0 fits a colour of the list.
// Were the colour drawn again at each launch, three launches would repeat it by luck once in 512
// runs.
TEST_F(PropsTest, ARandomTransmutationHappensOnceAndTheSameAfterEveryReload) {
    addTemplate("seed", objectWith("test/toy", R"("TransmuteOnCondition": {"condition": "TransmuteOnSurfaceSnap",
        "transmuteActions": [{"RandomizedSpriteRendererColor": ["Bloom",
            ["#100000", "#200000", "#300000", "#400000", "#500000", "#600000", "#700000", "#800000"]]}]})",
                                   R"("children": {"Bloom": {"SpriteRenderer": {}}})"));
    open("{}");
    spawn("seed", {0, 0});
    const Color chosen = picture("Bloom").color();
    EXPECT_EQ(chosen.g, 0);
    for (int launch = 0; launch < 3; ++launch) {
        relaunch();
        EXPECT_EQ(picture("Bloom").color(), chosen);
    }
}

TEST_F(PropsTest, TheGoodsFollowTheWeekdayAndAreNeverDoubled) {
    addTemplate("soup", R"({"extends": "test/toy"})");
    addTemplate("cake", R"({"extends": "test/toy"})");
    // `c_encoding` counts from Sunday as 0, which is why DAYS starts with Sunday. The day comes
    // from the test's own clock, so the first entry applies on whatever day that clock shows.
    const unsigned today = weekday(floor<days>(clocks().localNow())).c_encoding();
    const auto goods = [](std::string_view item) {
        return format(R"("surfacesToSpawnItemsOn": [{{"surface": "Top", "itemsToSpawn": ["{}"],
                         "spawnPoints": [{{"offset": [0.25, 1], "rotation": 20, "flipX": true}}]}}])",
                      item);
    };
    constexpr std::array DAYS{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // The second entry has no condition and so serves as the fallback on other days. Both switch
    // steps are listed, so that old goods are cleared before new ones are spawned.
    openWith(format(R"("TimedInteractable": {{"entries": [{{"whenToApply": [{{"WeekOfDay": "{}"}}], {}}}, {{{}}}],
                        "switchAnimationSteps": ["ClearOldItems", "SpawnNewItems"]}})",
                    DAYS[today], goods("soup"), goods("cake")),
             "", "test/table");
    stepSeconds(1);
    // The goods are saved with the location, so a reopen could both restore the soup and spawn it
    // again; exactly one may be there.
    reopen();
    ASSERT_EQ(objects("soup").size(), 1U);
    EXPECT_TRUE(object("soup").shouldBlockInteractions());
    EXPECT_NEAR(object("soup").transform().localEulerAngles().z, 20, 0.01);

    close();
    // The day passes while the location is closed, so the change of entry has to be noticed on
    // loading: the soup goes, the cake comes, and the record names index 1 with no offset.
    timeSource().skip(24 * 3600);
    open();
    stepSeconds(1);
    EXPECT_TRUE(objects("soup").empty());
    EXPECT_EQ(objects("cake").size(), 1U);
    EXPECT_EQ(recordOf(property<TimedInteractable>("Prop")), R"({"t":1,"idx":1,"o":0})");
}

// With a false condition and two disabled entries nothing applies, and there is nothing to save.
TEST_F(PropsTest, ATimedObjectSurvivesOddRecordsAndDates) {
    openWith(R"("TimedInteractable": {"entries": [{"whenToApply": [{"Constant": false}]},
                                                  {"enabled": false}, {"enabled": false}]})");
    auto& timed = property<TimedInteractable>("Prop");
    EXPECT_FALSE(timed.CreateSaveData());
    // The smallest int wraps to 1 among three entries, and the offset of -2 leads to -1, which
    // wraps to 2. A plain remainder would give a negative index.
    timed.SetStateFromSave(std::numeric_limits<int>::min(), -2);
    EXPECT_EQ(timed.stateRx().value()->actualIdx(), 2);

    // 2027 has no 29 February, yet the range must still be usable: the 27th lies inside it and one
    // in the morning of the 28th outside.
    Frequency::DaysInYear february;
    readStrictly(valueRef(february), R"({"monthStart": 2, "dayStart": 1, "monthEnd": 2, "dayEnd": 29})");
    EXPECT_TRUE(february.Check(local_days(2027y / February / 27)));
    EXPECT_FALSE(february.Check(local_days(2027y / February / 28) + 1h));
}

TEST(TimedStateTest, AnOffsetToAnIndexKeepsTheRulesAndLandsOnIt) {
    using State = TimedInteractable::State;
    // Each tuple is rules, count, wanted index and expected offset. With 5 of 3, an offset of -2
    // gives 3, which wraps to 0; with 1 of 4, an offset of 3 gives 4, also 0. A count of 0 wraps
    // nothing: 4 + 3 is 7.
    for (const auto& [rules, count, wanted, offset] :
         {std::tuple(0, 3, 2, 2), std::tuple(5, 3, 0, -2), std::tuple(2, 3, 2, 0), std::tuple(1, 4, 0, 3),
          std::tuple(std::numeric_limits<int>::min(), 3, 1, 0), std::tuple(4, 0, 7, 3)}) {
        // The earlier offset, 9, must leave no trace: the new one is reckoned from the rules'
        // index.
        const State moved = State{rules, 9, count}.WithOffsetTo(wanted);
        EXPECT_EQ(moved, (State{rules, offset, count})) << moved.ToString();
        EXPECT_EQ(moved.actualIdx(), wanted) << moved.ToString();
    }
}

TEST_F(PropsTest, OverlaysKeepToTheirLimitAndNumbersToTwoDigits) {
    openWith(R"("OverlaySprites": {"template": "Sticker", "limitCount": 2,
                    "rules": [["a", "ui/icon_star"], ["b", "ui/icon_heart"], ["c", "ui/icon_home"]]},
                "DisplayedNumber": {"singleDigit": "One", "doubleDigit1": "Tens", "doubleDigit2": "Ones",
                    "digitSpriteNumbers": ["ui/icon_star", "ui/icon_heart", "ui/icon_home"]})",
             R"("children": {"Sticker": {"SpriteRenderer": {}}, "One": {"SpriteRenderer": {}},
                             "Tens": {"SpriteRenderer": {}}, "Ones": {"SpriteRenderer": {}}})");
    // Star and heart fill the two places. The second star neither takes a place nor renews its
    // own, so home pushes out star and leaves heart and home, recorded as `b` and `c`.
    for (const char* sprite : {"ui/icon_star", "ui/icon_heart", "ui/icon_star", "ui/icon_home"}) {
        property<OverlaySprites>("Prop").AddOverlay(assets().load<Sprite>(sprite));
    }
    property<DisplayedNumber>("Prop").SetNumber(-3);
    EXPECT_EQ(log.take("does not contain sprite for number -3"), 1);
    // Of 121 the last two digits count, 21: the tens show sprite 2, the home icon, and the single
    // digit's object is hidden. Checking after the reopen covers the saved number too.
    property<DisplayedNumber>("Prop").SetNumber(121);
    reopen();
    EXPECT_EQ(recordOf(property<OverlaySprites>("Prop")),
              R"({"t":5,"arr":[{"address":"b","refAddressType":0},{"address":"c","refAddressType":0}]})");
    EXPECT_FALSE(isActive("One"));
    EXPECT_EQ(picture("Tens").sprite(), assets().load<Sprite>("ui/icon_home"));
}

TEST_F(PropsTest, ACordSagsComesToRestAndFollowsAJump) {
    openWith(R"("WireElement": {"dragTransform": "Plug", "endTransform": ".", "lineRendererBack": "Cord"})",
             R"("children": {"Plug": {"position": [0.8, 0]}, "Cord": {"LineRenderer": {}}})");
    stepSeconds(8);
    // A reference to the renderer's own points, so it shows each later step. Of the 13 points, 0
    // is at the plug and 6 is the middle.
    const std::vector<Vector3>& points = sceneObject("Cord").requireComponent<LineRenderer>().points();
    ASSERT_EQ(points.size(), 13U);
    EXPECT_LT(points[6].y, points[0].y - 0.2f);
    EXPECT_FALSE(property<WireElement>("Prop").ShouldSimulate());

    // From 0.8 to 4.5 the cord is pulled taut in a single step: its middle is level with the plug
    // at once, without swinging there.
    sceneObject("Plug").transform().setLocalPosition({4.5f, 0, 0});
    step();
    EXPECT_NEAR(points[0].x, 4.5, 0.01);
    EXPECT_NEAR(points[6].y, points[0].y, 0.05);
}

TEST_F(PropsTest, ACordSwitchedOffIsCarriedAsItHangsAndSwingsAgainOnceSwitchedOn) {
    openWith(R"("WireElement": {"dragTransform": "Plug", "endTransform": "End", "lineRendererBack": "Cord"})",
             R"("children": {"Plug": {"position": [0.8, 0]}, "End": {}, "Cord": {"LineRenderer": {}}})");
    stepSeconds(8);
    WireElement& cord = property<WireElement>("Prop");
    const std::vector<Vector3>& points = sceneObject("Cord").requireComponent<LineRenderer>().points();
    // A copy, unlike `points`, to compare with after the move.
    const std::vector<Vector3> hanging = points;
    ASSERT_LT(hanging[6].y, hanging[0].y - 0.2f);

    // Both ends move together, as on a car that drives off: the cord keeps its shape and comes along.
    cord.setIsEnabled(false);
    // Twenty steps of 0.1 carry both ends 2 to the right, so each point must end at its old x plus
    // 2 and its old y.
    for (int frame = 1; frame <= 20; ++frame) {
        sceneObject("Plug").transform().setLocalPosition({0.8f + 0.1f * frame, 0, 0});
        sceneObject("End").transform().setLocalPosition({0.1f * frame, 0, 0});
        step();
        EXPECT_FALSE(cord.ShouldSimulate());
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, hanging[i].x + 2, 1e-3) << i;
        EXPECT_NEAR(points[i].y, hanging[i].y, 1e-3) << i;
    }

    // Switched on, it swings again when its plug is moved.
    cord.setIsEnabled(true);
    // The plug is now 1 above the other end. A straight cord would have its middle 0.5 below the
    // plug, so a lower middle proves that it hangs.
    sceneObject("Plug").transform().setLocalPosition({1.8f, 1, 0});
    step();
    EXPECT_TRUE(cord.ShouldSimulate());
    stepSeconds(8);
    EXPECT_NEAR(points[0].y, hanging[0].y + 1, 0.01);
    EXPECT_LT(points[6].y, points[0].y - 0.5f);
}

TEST_F(PropsTest, AButtonCatchesUpWithAReleaseThatCameWhileItWasBusy) {
    openWith(R"("UiButtonInterface": {"button": "Knob", "actions": {
                    "forward": [{"TriggeredDelay": 0.5}], "backward": [{"SetLocalPosition": ["Mark", 1, 0, 0]}]}})",
             R"("children": {"Mark": {}, "Knob": {"UIButton": {}}})");
    auto& button = sceneObject("Knob").requireComponent<UIButton>();
    // The press starts a forward action of 0.5 s and the release comes two steps later. The
    // backward action has to be remembered and run afterwards, or the mark would stay where it
    // was.
    button.onPointerDown({});
    step(2);
    button.onPointerUp({});
    stepSeconds(1);
    EXPECT_EQ(sceneObject("Mark").transform().localPosition().x, 1);
}

TEST_F(PropsTest, AnimatorStatesRunTheirActionsAndAMissingOneIsNamed) {
    addFile("graph.asset.json", R"({"AnimatorGraph": {"parameters": {"Open": false}, "states": [
        {"name": "Shut", "transitions": [["Open", "Open"]]},
        {"name": "Open", "behaviours": [{"AnimationStateEffects": "open"}]}]}})");
    openWith(R"("AnimatorEffects": {"animator": ".", "animationStateEffects": [
                    {"stateName": "Open", "stateId": "open", "onEnterState": [{"SetLocalPosition": ["Mark", 1, 0, 0]}]},
                    {"stateName": "Gone", "stateId": "gone"}]})",
             R"("Animator": {"graph": "graph"}, "children": {"Mark": {}})");
    // The missing state is reported once when the object is set up, and the effects of the state
    // that does exist must go on working.
    EXPECT_EQ(log.take("Missing animation state with id `Gone`: `gone`\nAll animator effects: Open+open"), 1);
    sceneObject("Prop").requireComponent<Animator>().setBool("Open", true);
    step(2);
    EXPECT_EQ(sceneObject("Mark").transform().localPosition().x, 1);
}

TEST_F(PropsTest, ABeltScrollsOnlyOnceAskedAndNeverAWholeLength) {
    openWith(
        "",
        R"("children": {"Belt": {"SpriteRenderer": {}, "TextureMovingUV": {"renderer": ".", "moveDirection": "V"}}})");
    auto& belt = sceneObject("Belt").requireComponent<TextureMovingUV>();
    const auto offset = [this] {
        return sceneObject("Belt").requireComponent<SpriteRenderer>().ownMaterial().textureSlot().offset;
    };
    stepSeconds(1);
    EXPECT_EQ(offset(), Vector2(0));

    DisposableTracker other;
    // A second `GetInit` with another tracker returns the same runtime, and the end of that
    // tracker must not stop the belt for its first owner.
    TextureMovingUV::Init& runtime = belt.GetInit(object("Prop").sceneObjectTracker());
    EXPECT_EQ(&belt.GetInit(other), &runtime);
    other.Dispose();
    runtime.SetSpeed(0.75f);
    stepSeconds(3);
    EXPECT_EQ(offset().x, 0);
    // 0.75 a second for 3 s is 2.25 lengths. The whole lengths are dropped and the direction is
    // negative, which leaves -0.25; the tolerance of 0.03 allows for 0.04 s of movement.
    EXPECT_NEAR(offset().y, -0.25f, 0.03f);
    belt.setEnabled(false);
    stepSeconds(1);
    EXPECT_NEAR(offset().y, -0.25f, 0.03f) << "Switched off, it rests.";
    belt.setEnabled(true);
    // A high speed the other way, watched after each step, since an offset of a whole length might
    // show for one frame only.
    runtime.SetSpeed(-40);
    for (int frame = 0; frame < 30; ++frame) {
        step();
        EXPECT_LT(std::abs(offset().y), 1);
    }
}

} // namespace
} // namespace dv::game
