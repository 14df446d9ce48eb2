/*
 * Runs a puppet's animation layers frame by frame and checks what plays, on which track and in
 * what pose. Variables and triggers set on the figure are read by the conditions of a layer's
 * entries at an update; the chosen entry then puts its in, loop and out animations on the layer's
 * track. Most changes therefore need a step before they can be seen. Tests that need layers of
 * their own write them as assets first, because a puppet loads its controller when it is added.
 * Skins, float effects, bone links and sorting segments are checked on the same puppet.
 */
#include "core/collections/sequences.h"
#include "core/text/strings.h"
#include "engine/skeleton/bone_link.h"
#include "figure_test.h"
#include "game/figures/layered_controller.h"

namespace dv::game {
namespace {

using namespace testing;

class FigureAnimationTest : public FigureTest {
protected:
    // Names what runs on all tracks at once, joined by a plus sign, and is empty when nothing
    // plays.
    std::string playing() { return figure->animationsController().runningAnims(); }
    TrackEntryRef track(int index) { return figure->skeletonAnimationState().current(index); }
    void fire(std::string trigger) { figure->onTrigger().Push(TovoAnimationTrigger(std::move(trigger))); }

    /// What plays in that time, each thing once.
    std::vector<std::string> watch(float seconds) {
        // A name is noted only when it differs from the one before it, so many frames of one
        // animation give one entry. Something that comes back later is listed again, as in idle,
        // idle with a blink, idle.
        std::vector<std::string> seen;
        for (int frame = 0; frame < seconds * Clocks::FRAMES_PER_SECOND; ++frame) {
            step();
            if (seen.empty() || seen.back() != playing()) {
                seen.push_back(playing());
            }
        }
        return seen;
    }

    /// A puppet whose only enabled layer is "own/layer".
    void addPuppetWithLayer(std::string_view entries, std::string_view fields = "") {
        // The doubled braces are literal ones for the formatter, and the single pair takes the
        // entries. The disabled layer comes first in the controller, yet the tests find the
        // enabled one on track 0, so a disabled layer uses up no track.
        addAssets(format(R"({{"off": {{"TovoSpineAnimationLayer": {{"disable": true}}}},
            "layer": {{"TovoSpineAnimationLayer": [{}]}},
            "controller": {{"TovoSpineAnimationController": {{"layers": ["off", "layer"]}}}}}})",
                         entries));
        addPuppet(format(R"("animationControllerRef": "puppet/own/controller", {})", fields));
    }
};

TEST_F(FigureAnimationTest, StatesPlayInLoopAndOutUnlessTheNextComesInstantly) {
    addPuppet();
    setBool("asleep", true);
    EXPECT_THAT(watch(0.75f), ElementsAre("yawn", "sleep"));
    setBool("asleep", false);
    EXPECT_THAT(watch(0.75f), ElementsAre("wake", "idle"));

    setBool("asleep", true);
    step();
    // The yawn has only begun when the startle comes. The wave takes over without the wake
    // animation in between, so this trigger does not wait for the way out. The figure is still
    // asleep afterwards, so it yawns again.
    fire("startle");
    EXPECT_THAT(watch(1.1f), ElementsAre("wave", "yawn"));
    // An ordinary trigger lets the state finish properly: the figure wakes first and only then
    // waves.
    fire("wave");
    EXPECT_THAT(watch(0.75f), ElementsAre("wake", "wave"));
}

TEST_F(FigureAnimationTest, ATriggerLivesForOneUpdateAndItsEntryCoolsDown) {
    addPuppet();
    fire("wave");
    EXPECT_THAT(watch(2.5f), ElementsAre("wave", "idle"));
    // The entry is still cooling down, so this trigger is lost. If it outlived its update, it
    // would start a wave as soon as the cooldown ended.
    fire("wave");
    EXPECT_THAT(watch(0.75f), ElementsAre("idle"));
    // This comes 3.25 seconds after the first wave was fired, and by then the entry can be chosen
    // again.
    fire("wave");
    EXPECT_THAT(watch(0.1f), ElementsAre("wave"));
}

TEST_F(FigureAnimationTest, BlinksByItselfOnATrackOfItsOwn) {
    addPuppet();
    EXPECT_THAT(watch(3.9f), ElementsAre("idle"));
    // The idle goes on under the blink, since each has its own track. Afterwards the blink's track
    // is empty again and only the idle is named.
    EXPECT_THAT(watch(1.5f), ElementsAre("idle", "idle + blink", "idle"));
}

TEST_F(FigureAnimationTest, WithoutAnAlternativeTheTrackFadesOut) {
    // The only entry plays while it is not cold and is told to leave as soon as that stops being
    // true. There is no other entry to go to, so nothing replaces it.
    addPuppetWithLayer(R"({"exitStateIfConditionsNotMet": true, "tracksToPlay": [
        {"animationLoop": "sleep", "conditions": [{"BoolCondition": {"variable": "moves/cold", "negate": true}}]}]})");
    const auto headAfter = [&](int frames) {
        step(frames);
        return figure->skeletonAnimation().skeleton().pose().bones[2].rotation;
    };
    EXPECT_NEAR(headAfter(20), -20, 0.01f);
    EXPECT_FALSE(figure->skeletonAnimationState().hasTrack(1));
    setBool("cold", true);
    // Six frames after the change the head is halfway from -20 to 0, and seven more bring it to
    // rest: the pose is blended out and does not jump.
    EXPECT_NEAR(headAfter(6), -10, 0.1f);
    EXPECT_NEAR(headAfter(7), 0, 0.01f);
}

TEST_F(FigureAnimationTest, AlternativesAreTakenInTurnWithTheirOwnTiming) {
    // The wave never gets a turn, because a list joined by "or" with no conditions in it fails.
    // The blink does get one in spite of its weight of 0, so weights do not matter when taking
    // turns. The last entry has no trigger and is what the figure returns to.
    addPuppetWithLayer(R"({"trigger": "go", "trackChooseMode": "Sequential", "tracksToPlay": [
        {"animationIn": "blink", "weightToRoll": 0, "holdInAnimationForExtraTime": 0.1},
        {"animationIn": "wave", "useOrLogic": true},
        {"animationIn": "yawn", "speedOverride": 2, "animationOut": "missing"}]},
        {"tracksToPlay": [{"animationLoop": "idle", "limitLoopAnimationTime": 0.5}]})");
    EXPECT_FLOAT_EQ(track(0)->animationEnd, 0.5f);
    for (const auto& [name, end] : {std::pair("yawn", 0.5f), {"blink", 0.3f}, {"yawn", 0.5f}}) {
        fire("go");
        step();
        // The yawn ends at 0.5 on its own track time although it runs at double speed. It is over
        // in 0.25 seconds, which is why the idle is back within the 0.4 watched. The blink's 0.3
        // includes the extra 0.1 for which it is held.
        EXPECT_FLOAT_EQ(track(0)->animationEnd, end);
        EXPECT_THAT(watch(0.4f), ElementsAre(name, "idle"));
    }
    // The yawn is played twice and its out animation is missing both times, but this is logged
    // once. The figure goes straight on to idle.
    EXPECT_EQ(log.take("Animation `missing` not found in `puppet`."), 1);
}

TEST_F(FigureAnimationTest, SeedBasedAlternativesKeepToTheFigureOrTakeTurns) {
    // The empty last entry plays nothing. It gives the figure a state to fall into once a
    // triggered animation is over.
    addPuppetWithLayer(R"({"trigger": "same", "trackChooseMode": "RandomSeedBasedSingle", "tracksToPlay": [
        {"animationIn": "blink"}, {"animationIn": "wave"}, {"animationIn": "yawn"}]},
        {"trigger": "turn", "trackChooseMode": "SequentialSeedBased", "tracksToPlay": [
        {"animationIn": "blink"}, {"animationIn": "wave"},
        {"animationIn": "yawn", "conditions": [{"BoolCondition": "moves/cold"}]}]},
        {})");
    const std::vector<std::string> inTurn{"blink", "wave", "yawn"};
    const auto place = [&](const std::string& name) { return std::ranges::find(inTurn, name) - inTurn.begin(); };
    // Fires, reads the choice after one frame and then waits until the animation has ended, so
    // that the next pick starts from the empty state.
    const auto pick = [&](const char* trigger) {
        fire(trigger);
        step();
        const std::string picked = playing();
        step(70);
        EXPECT_EQ(playing(), "") << "the state is over";
        return picked;
    };

    const std::string own = pick("same");
    EXPECT_EQ(pick("same"), own);
    EXPECT_EQ(pick("same"), own);

    setBool("cold", true);
    // Where the turns begin depends on the figure's seed, so the test takes the first pick as it
    // comes and checks only that each one follows the last. After the yawn at place 2 comes (2 +
    // 1) % 3 = 0, the blink.
    std::string last = pick("turn");
    for (int i = 0; i < 3; ++i) {
        const std::string next = pick("turn");
        EXPECT_EQ(place(next), (place(last) + 1) % 3) << last << " then " << next;
        last = next;
    }
    // In a round of three, two more picks at most are needed to reach the yawn.
    for (int i = 0; i < 2 && last != "yawn"; ++i) {
        last = pick("turn");
    }
    ASSERT_EQ(last, "yawn");
    // The yawn now fails its condition and drops out, so the turns go on among the two that are
    // left.
    setBool("cold", false);
    EXPECT_EQ(pick("turn"), "blink") << "two are left, so the third place wraps round to the first";
}

TEST_F(FigureAnimationTest, ConditionListsStopAtTheOneThatDecides) {
    addPuppet();
    addAssets(R"({"cases": {"TovoSpineAnimationLayer": [
        {},
        {"useOrLogic": true},
        {"conditions": [{"BoolCondition": "moves/cold"}, {"BoolCondition": "moves/asleep"}]},
        {"useOrLogic": true, "conditions": [{"BoolCondition": "moves/asleep"}, {"BoolCondition": "moves/cold"}]},
        {"conditions": [{"BoolCondition": "moves/asleep"}, {"BoolCondition": {"variable": "moves/cold", "negate": true}}]},
        {"useOrLogic": true, "conditions": [{"BoolCondition": "moves/cold"},
                                            {"BoolCondition": {"variable": "moves/asleep", "negate": true}}]},
        {"conditions": [{"NestedCondition": {"negate": true, "useOrLogic": true,
                         "conditions": [{"BoolCondition": "moves/cold"}, {"BoolCondition": "moves/asleep"}]}}]},
        {"conditions": [{"EnumCondition": "moves/glad"}, {"AnimationIsPlayingCondition": {"name": "sleep", "negate": true}}]}
    ]}})");
    setBool("asleep", true);
    figure->SetEnum(load<TovoSpineEnumCaseAsset>("moves/glad"));
    // One frame is enough to start falling asleep. The yawn is what plays then and the sleep is
    // only queued, yet the last case finds `sleep` present.
    step();
    // Each row has the result, the conditions actually tried and the full label. An "and" stops at
    // the first false and an "or" at the first true, so the second column may be shorter than the
    // third. An empty "and" passes and an empty "or" fails. The value in brackets is the one after
    // negation: `cold` is false, so "not `cold`" is shown as True.
    const struct {
        bool passes;
        std::string reported;
        std::string label;
    } expected[] = {
        {true, "", ""},
        {false, "", ""},
        {false, "`cold` [False]", " if: `cold` [False] and `asleep` [True]"},
        {true, "`asleep` [True]", " if: `asleep` [True] or `cold` [False]"},
        {true, "`asleep` [True], not `cold` [True]", " if: `asleep` [True] and not `cold` [True]"},
        {false, "`cold` [False], not `asleep` [False]", " if: `cold` [False] or not `asleep` [False]"},
        {false, "not ( if: `cold` or `asleep`) [False]", " if: not ( if: `cold` [False] or `asleep` [True]) [False]"},
        {false, "`mood` is `glad` [True], `sleep` animation is not present [False]",
         " if: `mood` is `glad` [True] and `sleep` animation is not present [False]"},
    };

    // All that a condition can ask about goes in here: variables, worn skins, animations present
    // and the controller. None of the cases asks about skins, so a stub answers for those.
    const TovoSpineConditions::Data data{figure->variables(), TovoSpineConditions::IContainsSkinAsset::NoOp(),
                                         figure->animationNames(), &figure->animationsController()};
    const auto entries = load<TovoSpineAnimationLayer>("own/cases")->entries();
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::vector<std::string> reported;
        const bool passes = TovoSpineConditions::CheckIfConditionsAreMet(
            entries[i].conditions(), data, false, entries[i].useOrLogic(),
            [&](const TovoSpineConditions::ICondition& condition, bool result) {
                // Called for each condition that was tried. A nested one is reported once as a
                // whole, and its inner results appear only in the label.
                reported.push_back(format("{} [{}]", condition.ToString(), dv::ToString(result)));
            });
        EXPECT_EQ(passes, expected[i].passes) << "case " << i;
        EXPECT_EQ(MkStr(reported, ", "), expected[i].reported) << "case " << i;
        EXPECT_EQ(entries[i].conditionsLabel(data, false), expected[i].label) << "case " << i;
    }
}

TEST_F(FigureAnimationTest, LabelsSayWhatAStateDoes) {
    addPuppet();
    const auto body = load<TovoSpineAnimationLayer>("moves/body");
    EXPECT_EQ(figure->animationsController().runningAnims(), "idle");
    EXPECT_EQ(body->entries()[0].ToString(), "``  trigger `wave`  [STAYS]");
    EXPECT_EQ(body->entries()[2].ToString(), "``   if: `asleep`");
    EXPECT_EQ(body->entries()[2].tracksToPlay[0].ToString(), "IN `yawn`  LOOP `sleep`  OUT `wake` ");
    EXPECT_EQ(body->entries()[3].tracksToPlay[0].ToString(), " LOOP `idle` ");
    // The pointer form of the cast gives null for another kind of controller, which the next line
    // turns into a failed test.
    auto* layered = dynamic_cast<TovoSpineAnimationControllerInit*>(&figure->animationsController());
    ASSERT_TRUE(layered);
    EXPECT_EQ(layered->layerInits()[1].ToString(), "eyes (2 entries)");
}

TEST_F(FigureAnimationTest, WhatPlaysIsSoughtFifteenEntriesDeep) {
    addPuppet();
    // The animations are queued straight on the mixer, past the layers, to get a queue longer than
    // these would make.
    TrackMixer& mixer = figure->skeletonAnimationState();
    const RigAnimation& blink = *figure->backing().GetCachedAnimationOrLogOnce("blink");
    mixer.queue(5, blink, false);
    // Thirteen more after the first make fourteen blinks, so the wave is the fifteenth entry and
    // the sleep the sixteenth.
    for (int i = 1; i < 14; ++i) {
        mixer.queue(5, blink, false);
    }
    mixer.queue(5, *figure->backing().GetCachedAnimationOrLogOnce("wave"), false);
    mixer.queue(5, *figure->backing().GetCachedAnimationOrLogOnce("sleep"), false);
    const auto plays = [&](const char* name) {
        return figure->animationNames().ContainsAnimationName(TovoSpineAnimationName(name));
    };
    // The idle runs on another track than the queued ones, so the search covers more than one
    // track.
    EXPECT_TRUE(plays("idle"));
    EXPECT_TRUE(plays("wave")) << "the fifteenth";
    EXPECT_FALSE(plays("sleep")) << "the sixteenth";
}

TEST_F(FigureAnimationTest, AStateMayHoldItsLastPoseAndAskWhatIsQueued) {
    addPuppetWithLayer(R"({"trigger": "go", "conditions": [{"AnimationIsPlayingCondition": "sleep"}],
                           "tracksToPlay": [{"animationIn": "blink"}]},
        {"trigger": "hold", "tracksToPlay": [{"animationIn": "wake", "exitStateWhenInAnimationEnds": false}]},
        {"tracksToPlay": [{"animationIn": "yawn", "animationLoop": "sleep"}]})");
    // The figure has only started to yawn, with the sleep still waiting in the queue. The entry is
    // accepted all the same, so its condition counts queued animations too.
    fire("go");
    step();
    EXPECT_EQ(playing(), "blink");
    fire("hold");
    // The wake animation is told not to leave its state when it ends, so it holds its last pose
    // and the yawning entry does not come back for the whole second.
    EXPECT_THAT(watch(1), ElementsAre("wake"));
}

TEST_F(FigureAnimationTest, AForcedUpdateSettlesEvenAnInactiveFigure) {
    SceneObject& shelf = test::makeObject(R"({"active": false, "children": {"Puppet": "puppet/puppet"}})");
    start(shelf);
    setBool("asleep", true);
    // Goes straight to the loop and skips the yawn that an ordinary update would start with. Mesh
    // and linked transforms are brought up to date in the same call, as the checks below show.
    figure->ForcedManualUpdate(tracker);
    EXPECT_EQ(playing(), "sleep");
    EXPECT_FLOAT_EQ(track(0)->trackTime(), 6) << "no time went on yawning";
    EXPECT_EQ(figure->skeletonAnimation().mesh().pieces().size(), 4);
    EXPECT_FLOAT_EQ(shelf.find("Puppet/Hand")->transform().position().y, 0.5f);
    // Ordinary frames leave a figure under an inactive parent alone, so its time stands still.
    step(5);
    EXPECT_FLOAT_EQ(track(0)->trackTime(), 6);
}

TEST_F(FigureAnimationTest, StandsStillThroughAStallAndOutOfSight) {
    addPuppet();
    step(7);
    EXPECT_NEAR(track(0)->trackTime(), 0.1f, 1e-4f);
    // A second and a half passes within one frame. The track does not move at all, so the
    // animation goes on from where it was instead of jumping ahead.
    timeSource().skip(1.5);
    step();
    EXPECT_NEAR(track(0)->trackTime(), 0.1f, 1e-4f);

    // Far enough to the side to be out of sight. One frame goes by before the time is noted, and
    // from then on it must not change at all.
    figure->root().setPosition({40, 0, 0});
    step();
    const float leftAt = track(0)->trackTime();
    step(10);
    EXPECT_EQ(track(0)->trackTime(), leftAt);
    figure->root().setPosition({1, 0, 0});
    step(2);
    EXPECT_GT(track(0)->trackTime(), leftAt);
}

TEST_F(FigureAnimationTest, AnEventMayDestroyTheFigure) {
    addPuppet();
    // The figure is torn down from inside its own event, while the mixer that raised it is still
    // at work. The update has to finish without touching what has just been destroyed.
    figure->skeletonAnimationState().events().Subscribe(tracker, [this] {
        figure->backing().sceneObject().destroyNow();
        figure->expire();
    });
    fire("wave");
    EXPECT_TRUE(stepUntil([&] { return !figure; }));
    // Further frames would bring to light anything that still held on to the destroyed figure.
    step(2);
}

TEST_F(FigureAnimationTest, FloatsDriveTransformsAndLayers) {
    addPuppetWithLayer(R"({"tracksToPlay": [{"animationLoop": "idle"}]})", R"("floatVariablesAndEffects": {
        "size": {"defaultValue": 0.5, "effects": [
            {"LocalScale": "Bag"},
            {"LocalPositionY": {"transform": "Bag", "remapFrom2": 1, "remapTo2": 3, "clamp": true}},
            {"SetAnimationLayerAlpha": "puppet/own/layer"}]}})");
    const Transform& bag = figure->backing().sceneObject().find("Bag")->transform();
    step();
    // The default of 0.5 is already applied to all three effects. The scale changes in width and
    // height only, and depth stays at 1.
    EXPECT_EQ(bag.localScale(), Vector3(0.5f, 0.5f, 1));
    EXPECT_EQ(track(0)->alpha, 0.5f);

    figure->SetFloat(TovoSpineFloat("size"), 1.7f);
    step();
    // 1.7 lies beyond the upper end of the remap, which is 1, so clamping keeps the height at 3.
    // The alpha is likewise held to 1.
    EXPECT_EQ(bag.localPosition(), Vector3(-0.4f, 3, 0));
    EXPECT_EQ(track(0)->alpha, 1);
    figure->SetFloatToDefault(TovoSpineFloat("size"));
    // No step comes before this check, so an effect on a transform takes hold as soon as the value
    // is set.
    EXPECT_EQ(bag.localPosition().y, 2);
    // A name for which the figure has no variable reads as -1.
    EXPECT_EQ(figure->GetFloat(TovoSpineFloat("other")).value(), -1);
}

TEST_F(FigureAnimationTest, ALayerAlphaGoesToTheLastLayerOfThatName) {
    addAssets(R"({"layer": {"TovoSpineAnimationLayer": [{"tracksToPlay": [{"animationLoop": "idle"}]}]},
        "controller": {"TovoSpineAnimationController": {"layers": ["layer", "layer"]}}})");
    addPuppet(R"("animationControllerRef": "puppet/own/controller", "floatVariablesAndEffects": {
        "fade": {"defaultValue": -0.2, "effects": [{"SetAnimationLayerAlpha": "puppet/own/layer"}]}})");
    step();
    // The same layer is listed twice and so runs on two tracks. Only the later one gets the alpha,
    // and the first keeps its full 1. The default of -0.2 is raised to 0.
    EXPECT_EQ(track(0)->alpha, 1);
    EXPECT_EQ(track(1)->alpha, 0);
}

TEST_F(FigureAnimationTest, EnumsGoBackToTheirFirstCase) {
    addPuppet();
    const auto mood = [](const char* name) { return load<TovoSpineEnumCaseAsset>(format("moves/{}", name)); };
    // Two of the four calls below change something: the first `glad`, and the return from it to
    // `calm`. Setting `glad` again does nothing, and neither does resetting `sad`, which is not
    // the current case.
    int changes = 0;
    figure->variables().variablesChanged().Subscribe(tracker, [&] { ++changes; });
    figure->SetEnum(mood("glad"));
    figure->SetEnum(mood("glad"));
    figure->SetEnumToDefaultIfSame(mood("sad"));
    EXPECT_THAT(figure->getEnums(), ElementsAre(mood("glad")));
    figure->SetEnumToDefaultIfSame(mood("glad"));
    EXPECT_THAT(figure->getEnums(), ElementsAre(mood("calm")));
    EXPECT_EQ(changes, 2);

    // With no enum variables on the figure, a reset is logged and nothing is thrown.
    addPuppet(R"("enumVariables": {})").SetEnumToDefault(mood("sad")->enumType());
    EXPECT_EQ(log.take("Enum `mood` not found in"), 1);
}

TEST_F(FigureAnimationTest, SkinsKeepTheirPlacesAndEveryChangeDressesOnceAtTheNextUpdate) {
    addAssets(R"({"gloves": "TovoSpineAnimationSkinPartsGroup"})");
    addPuppet();
    // Lets the first dressing happen before the counting starts.
    step();
    int dressings = 0;
    figure->skinChanged().Subscribe(tracker, [&] { ++dressings; });
    const auto group = [](const char* address) { return load<TovoSpineAnimationSkinPartsGroup>(address); };
    const auto skin = [](const char* address) { return load<TovoSpineAnimationSkinAssetBase>(address); };
    const auto top = group("wardrobe/top"), hat = group("wardrobe/hat"), gloves = group("own/gloves");
    const auto order = [&] {
        return MkStr(ToVector(figure->activeSkins(),
                              [](const auto& worn) { return worn.first->name() + "=" + worn.second.asset->name(); }),
                     " ");
    };

    figure->SetSkin(top, skin("wardrobe/tee"), {});
    figure->SetSkin(hat, skin("wardrobe/cap"), {});
    figure->SetSkin(gloves, skin("wardrobe/stripes"), {});
    figure->SetSkin(top, skin("wardrobe/stripes"), {});
    // The second skin for the top replaces the first in its place, so the top stays ahead of the
    // hat.
    EXPECT_EQ(order(), "top=stripes hat=cap gloves=stripes");
    figure->RemoveSkin(hat);
    figure->RemoveSkin(top);
    figure->SetSkin(hat, skin("wardrobe/cap"), {});
    figure->SetSkin(top, skin("wardrobe/tee"), {});
    // Removing the hat and then the top frees place 1 and then place 0. The hat comes back first
    // and gets place 0, freed last, and the top gets place 1.
    EXPECT_EQ(order(), "hat=cap top=tee gloves=stripes") << "a new group takes the place freed last";
    EXPECT_EQ(dressings, 0);
    step();
    // The eight changes above make one dressing, since they are gathered until the next update.
    EXPECT_EQ(dressings, 1);

    figure->RemoveSkin(gloves);
    step();
    figure->RemoveSkin(gloves);
    step();
    EXPECT_EQ(dressings, 3) << "removing a group that has no skin dresses it again too";
    figure->RemoveSharedColorPalette(load<TovoAnimationColorsPalette>("colors/cloth"));
    step();
    // The test never gave the figure this palette, so removing it asks for no dressing.
    EXPECT_EQ(dressings, 3);
}

TEST_F(FigureAnimationTest, ListedBonesGetLinksWithTheirAncestors) {
    SceneObject& puppet =
        addPuppet(R"("bonesAsTransforms": [["head", ["Rotation", "Override"]]])").backing().sceneObject();
    step();
    // The puppet normally has a hand link; listing other bones replaces it.
    EXPECT_FALSE(puppet.findDescendant("Hand"));
    // Only the head is listed, but its path goes through root and body, so these get links too.
    SceneObject* head = puppet.find("root/body/head");
    ASSERT_TRUE(head);
    EXPECT_FLOAT_EQ(head->transform().localPosition().y, 0.9f);
    EXPECT_TRUE(head->parent()->requireComponent<BoneLink>().linksScale());
    head->transform().setLocalEulerAngles({0, 0, 45});
    step();
    // In override mode the link works the other way round: the angle set on the transform is taken
    // over by the bone.
    EXPECT_NEAR(figure->skeletonAnimation().skeleton().pose().bones[2].rotation, 45, 0.01f);
}

TEST_F(FigureAnimationTest, SegmentsListWhatIsSortedBesideThemServicesFirst) {
    SceneObject& object = test::makeObject(R"({"extends": "puppet/puppet", "TovoSpineAnimation": {
        "firstSeparatorSegment": {"asset": "puppet/moves/back", "sortableObjectsBefore": [{"transform": "Bag"}],
            "sortableObjectsServicesBefore": [{"transform": "Hand"}],
            "sortableObjects": [{"transform": "Hand"}, {"transform": "Hidden"}],
            "sortableObjectsServices": [{"transform": "Bag"}]},
        "separatorSlotDatas": [{"asset": "puppet/moves/near_arm", "startNextSegmentFromSlotName": "arm",
                                "objectsToSort": "Sorted", "objectsToSortServices": "Services"}]},
        "children": {"Hidden": {"active": false},
            "Sorted": {"SeparatorSlotDataObjects": {"sortableObjects": [{"transform": "Hidden", "objectDepth": 0.5},
                                                                        {"transform": "Bag"}]}},
            "Services": {"SeparatorSlotDataObjects": {"sortableObjects": [{"transform": "Hand"}]}}}})");
    const TovoSpineAnimation& animation = object.requireComponent<TovoSpineAnimation>();
    const auto names = [](const std::vector<SortableObject>& objects) {
        return MkStr(
            ToVector(objects, [](const SortableObject& sorted) { return sorted.transform->sceneObject().name(); }),
            " ");
    };
    // The segment adds to a vector passed to it, so each call starts with an empty one.
    const auto listed = [&](const ISeparatorSlotData& segment, bool before, bool filterActive) {
        std::vector<SortableObject> objects;
        before ? segment.GetSortableObjectsBefore(objects, filterActive)
               : segment.GetSortableObjectsAfter(objects, filterActive);
        return names(objects);
    };

    const std::vector<const ISeparatorSlotData*> segments = animation.allSeparatorSlotDatas_allocates();
    ASSERT_EQ(segments.size(), 2);
    EXPECT_EQ(segments[0], &animation.firstSeparatorSegment());
    EXPECT_EQ(listed(*segments[0], true, false), "Hand Bag");
    // Services come first and the rest follows in the order written. The inactive object is listed
    // unless the filter leaves it out, as in the next check.
    EXPECT_EQ(listed(*segments[0], false, false), "Bag Hand Hidden");
    EXPECT_EQ(listed(*segments[0], false, true), "Bag Hand");
    EXPECT_EQ(listed(*segments[1], true, false), "");
    // Here the objects come from two children that the segment refers to, again services first.
    // The depth given for the hidden one does not change its place in the list.
    EXPECT_EQ(listed(*segments[1], false, false), "Hand Hidden Bag");
    EXPECT_EQ(listed(*segments[1], false, true), "Hand Bag");

    // Names the two children after the segment's slot asset, so they are found under the new names
    // from here on.
    animation.subsequentSeparatorSlotDatas()[0].ApplyNames();
    EXPECT_TRUE(object.find("`near_arm` objects to sort"));
    EXPECT_TRUE(object.find("`near_arm` objects to sort (services)"));
}

TEST_F(FigureAnimationTest, DoesNotStartWithoutItsController) {
    // The reference leads to an asset that exists but is the variable used in conditions
    // elsewhere, not a controller.
    EXPECT_ANY_THROW(addPuppet(R"("animationControllerRef": "puppet/moves/cold")"));
    EXPECT_EQ(log.take("Failed to load animation controller for"), 1);
    // Takes out the remaining errors that the failed start has logged.
    log.takeErrors();
}

} // namespace

} // namespace dv::game
