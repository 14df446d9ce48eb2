/*
 * Runs the actions that a player sees or hears, such as sounds, tweens, clips, particles, colours,
 * camera moves and popups, from scripts on a scene object called "Host" with one child, "Part".
 * The same lists are played in up to three ways: run() for a normal run, runAtOnce() for the jump
 * that a load makes, and start() where the test must look in while the list is still busy. Most
 * tests then read the engine's own components instead of the action's result. Cancelling,
 * destroying and relaunching in mid-run show when a list is let go.
 */
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/collision/box_collider.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/preferences.h"
#include "engine/text/text_mesh.h"
#include "engine/tween/tween_player.h"
#include "engine/ui/label.h"
#include "game/audio/audio_players.h"
#include "game/camera/camera_controller.h"
#include "game/dragging/draggable_interface.h"
#include "game/floors/floor_manager.h"
#include "game/hud/ui_overlay_effect.h"
#include "game/props/texture_moving_uv.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "kit/tweening/flow_tween_manager.h"
#include "script.h"
#include "services/popups/popup_manager.h"
#include "support/game/finger_test.h"
#include "support/game/near.h"
#include "support/services/services_test.h"

namespace dv::game {
namespace {

using test::analyticsEvents;
using test::near;

class PresentationActionsTest : public test::WithScript<test::FingerTest> {
protected:
    /// The host has one child, "Part", with these members.
    void openHost(std::string_view lists, std::string_view part = "", std::string_view properties = "",
                  std::string_view members = "") {
        // The braces around "Part" are doubled for format(). The text ends in a comma even without
        // members, so members that are passed in bring their own comma at the end.
        openWith({thing("Host", {1, GROUND_Y}, properties,
                        script(lists) + format(R"(, "children": {{"Part": {{{}}}}}, {})", part, members))});
    }

    SceneObject& part() const { return child("Part"); }
    // The position is relative to the host, so a part that has not moved is at 0 although the host
    // stands at 1.
    float partX() const { return part().transform().localPosition().x; }

    // Counts only sources under the host. A sound that lives elsewhere in the scene is not seen
    // here.
    int soundsPlaying() const {
        const auto sources = sceneObject("Host").componentsInChildren<AudioSource>();
        return static_cast<int>(std::ranges::count_if(sources, &AudioSource::isPlaying));
    }
};

TEST_F(PresentationActionsTest, ALampLeftOnHumsAgainAfterARestartButDoesNotClick) {
    openHost("", R"("AudioTrackerBehavior": {}, "children": {"Glow": {"active": false}})", R"("ToggleClickable": {
        "actions": [{"PlaySound": {"container": "sounds/switch", "audioTransform": ".", "isNonSkippable": false}},
                    {"EnablerDisablerAction": {"objects": {"enableObjects": ["Part/Glow"]}}},
                    {"AudioTrackerBehaviorAction": {"trackerBehavior": "Part", "audioContainers": ["sounds/lift_hum"],
                                                    "isNonSkippable": false}}],
        "backwardActions": [{"EnablerDisablerAction": {"objects": {"disableObjects": ["Part/Glow"]}}},
                            {"AudioTrackerBehaviorAction": ["Part", "Stop"]}]})");
    tap("Host");
    // The click of the switch and the hum of the lamp. Neither holds the list, as both are marked
    // as skippable.
    EXPECT_EQ(soundsPlaying(), 2);

    // The restart puts the toggle back by running its list at once: the glow and the hum return,
    // the click is left out.
    relaunch();
    EXPECT_TRUE(child("Part/Glow").isActiveSelf());
    EXPECT_TRUE(part().requireComponent<AudioTrackerBehavior>().isPlaying());
    // A sound of its own would have left a second source.
    EXPECT_EQ(sceneObject("Host").componentsInChildren<AudioSource>().size(), 1u);
    // Only now do the backward actions run, which shows that the toggle had come back as switched
    // on.
    tap("Host");
    EXPECT_EQ(soundsPlaying(), 0);
}

TEST_F(PresentationActionsTest, AnActionKeepsOneSoundAliveAndTidiesUpAfterIt) {
    openHost(
        R"("here": [{"PlaySoundAt": "sounds/lift_hum"}], "there": [{"PlaySoundAtPosition": [".", "sounds/lift_hum"]}],
                "none": ["PlayRandomSoundAt", {"Note": "next"}])");
    const Task<> first = start("here");
    // The second run of the same action takes over from the first: one sound remains, and only the
    // first task ends.
    const Task<> second = start("here");
    step(2);
    EXPECT_EQ(soundsPlaying(), 1);
    EXPECT_TRUE(first.isDone() && !second.isDone());
    // An immediate run starts no sound of its own but still ends the one that is playing, which
    // gives 0 and not 1.
    runAtOnce("here");
    EXPECT_EQ(soundsPlaying(), 0);

    const CancellationSource cancel;
    start("there", {.token = cancel.token()}).forget();
    // The host has its sounds as children, but this one is a separate object, found by its name at
    // the host's position.
    EXPECT_TRUE(near(Vector2(sceneObject("Sound").transform().position()), {1, GROUND_Y}));
    cancel.cancel();
    step(2);
    // Cancelling removes the object as well, not just the sound.
    EXPECT_FALSE(app().scenes().findObject("Sound"));

    run("none");
    // The action with nothing to choose from is logged, and the note after it is still written.
    EXPECT_EQ(notes(), "next");
    EXPECT_TRUE(log.take("0th action PlayRandomSoundAt!") && log.take("empty list"));
}

TEST_F(PresentationActionsTest, ALoopLivesUnderOneChildUntilAnotherActionStopsIt) {
    openHost(
        R"("on": [{"AudioTrackerBehaviorActionInstantiate": {"id": "fan", "audioContainers": ["sounds/lift_hum"]}}],
                "off": [{"AudioTrackerBehaviorActionInstantiate": ["fan", "Stop"]}],
                "tween": [{"TriggeredTweenManagerV2": "Part"}])",
        R"("AudioTrackerBehavior": {}, "FlowTweenManagerV2": {"timeline": [{"startsAt": 0.1,
                    "AudioTrackerBehaviorTweenCallback": {"trackerBehavior": ".", "audioContainers": ["sounds/pop"]}}]})");
    const Task<> loop = start("on");
    // The same id again, so no second child is made and the first task goes on waiting, unlike
    // with "here" in the test above.
    start("on").forget();
    stepSeconds(2.5f);
    // One is the part's own tracker and the other is the child made for "fan".
    EXPECT_EQ(sceneObject("Host").componentsInChildren<AudioTrackerBehavior>().size(), 2u);
    EXPECT_FALSE(loop.isDone());
    run("off");
    step(2);
    // Stopping from another list counts as success for the one that waited, not as a cancellation.
    EXPECT_EQ(loop.status(), TaskStatus::Succeeded);
    EXPECT_FALSE(sceneObject("Host").find("sound-fan"));

    // Off and on within one frame.
    runAtOnce("on");
    runAtOnce("off");
    runAtOnce("on");
    // The stop removes the child, and the start after it comes in the same frame. The new loop
    // must not go down with the old child.
    step(2);
    EXPECT_EQ(soundsPlaying(), 1);

    run("tween");
    // The hum of "fan" goes on, and the callback at 0.1 seconds adds one pop on the part's own
    // tracker.
    EXPECT_EQ(soundsPlaying(), 2);
}

TEST_F(PresentationActionsTest, TweenActionsJumpWhenImmediateAndDifferInHowTheyAreCancelled) {
    openHost(R"("play": [{"TriggeredTweenManagerV2": "Part"}], "back": [{"TriggeredTweenManagerV2": ["Part", false]}],
        "run": [{"RunTweenManagerV2Action": "Part"}], "reverse": [{"RunTweenManagerV2Action": ["Part", "Reverse"]}],
        "half": [{"SetTweenManagerV2NormalizedTime": ["Part", 0.5]}], "spin": [{"RunTweenManagerV2Action": "Part/Fan"}])",
             R"("FlowTweenManagerV2": {"timeline": [{"LocalPositionX": [".", 0, 2, 1]}]}, "children": {
                    "Fan": {"FlowTweenManagerV2": {"looping": 0, "timeline": [{"LocalPositionX": [".", 0, 2, 1]}]}}})");
    // The order matters, as each jump begins where the last one ended. The tween goes from 0 to 2,
    // so the normalized time 0.5 gives 1.
    const std::pair<std::string, float> jumps[] = {{"play", 2}, {"back", 0}, {"run", 2}, {"half", 1}};
    for (const auto& [name, x] : jumps) {
        runAtOnce(name);
        EXPECT_FLOAT_EQ(partX(), x) << name;
    }
    // Both tasks end on the cancel, but only "play" takes its tween down with it. After "run" the
    // tween moves on without anybody waiting for it.
    for (const auto& [name, goesOn] : {std::pair("play", false), std::pair("run", true)}) {
        const CancellationSource cancel;
        const Task<> playing = start(name, {.token = cancel.token()});
        stepSeconds(0.5f);
        EXPECT_FALSE(playing.isDone());
        cancel.cancel();
        step(2);
        EXPECT_TRUE(playing.isDone());
        EXPECT_EQ(part().requireComponent<FlowTweenManagerV2>().manager().isPlaying(), goesOn) << name;
    }
    // The tween from the last round is still moving here, and the immediate reverse brings it to
    // its start all the same.
    runAtOnce("reverse");
    EXPECT_EQ(partX(), 0);
    // The fan's tween has looping set, and an immediate run leaves it playing rather than at an
    // end.
    runAtOnce("spin");
    EXPECT_TRUE(child("Part/Fan").requireComponent<FlowTweenManagerV2>().manager().isPlaying());
}

TEST_F(PresentationActionsTest, ATweenComponentGoesToAndFroAndNeverHoldsItsListForEver) {
    openHost(
        R"("swing": [{"TriggeredTweenComponent": ["PingPong", "Part"]}], "once": [{"TriggeredTweenComponent": ["Simple", "Part"]}],
        "odd": [{"TriggeredTweenComponent": [7, "Part"]}])",
        R"("TweenPlayer": {"end": [2, 0, 0], "duration": 0.5})");
    // Each run goes to the other end from where the last one stopped: 2, back to 0, and 2 again.
    for (const float x : {2.f, 0.f, 2.f}) {
        run("swing");
        EXPECT_EQ(partX(), x);
    }
    // A kind that it does not know starts nothing, and so it does not wait.
    run("odd");
    EXPECT_FALSE(part().requireComponent<TweenPlayer>().tween().isPlaying());

    const CancellationSource cancel;
    // The three ways in which a wait can lose its tween: a newer run takes it, somebody kills it,
    // or the token is cancelled. The cancel must come last, because the rounds share one token.
    const std::function<void()> interruptions[] = {[&] { start("once").forget(); },
                                                   [&] { part().requireComponent<TweenPlayer>().kill(); },
                                                   [&] { cancel.cancel(); }};
    for (const auto& interrupt : interruptions) {
        const Task<> playing = start("once", {.token = cancel.token()});
        // Five frames are well short of the tween's half second, so the task cannot have ended by
        // itself.
        step(5);
        EXPECT_FALSE(playing.isDone());
        interrupt();
        step(2);
        EXPECT_TRUE(playing.isDone());
    }
}

TEST_F(PresentationActionsTest, ClipsAnimatorsAndScalesReachTheirEnds) {
    addFile("moves.assets.json", R"({
        "slide": {"AnimationClip": {"tracks": {"position.x": [[0, 0], [0.5, 3]]}}},
        "graph": {"AnimatorGraph": {"parameters": {"Open": false, "Speed": 0.5, "Count": 0, "Go": "trigger"},
                                    "states": [{"name": "Idle"}]}}})");
    openHost(R"("clip": [{"AnimationAction": "Part"}], "rewind": [{"AnimationAction": ["Part", "StopAndRewindStart"]}],
        "whole": [{"TriggeredAnimation": "Part"}],
        "open": [{"TriggeredAnimatorParameter": ["Part/Lid", "Open", true]},
                 {"TriggeredAnimatorParameter": {"animator": "Part/Lid", "parameterName": "Speed", "floatValue": 2.5}},
                 {"TriggeredAnimatorParameter": {"animator": "Part/Lid", "parameterName": "Count", "intValue": 3}},
                 {"TriggeredAnimatorParameter": {"animator": "Part/Lid", "parameterName": "Go"}}],
        "grow": [{"ChangeLocalScaleOverTime": {"scaleAtEnd": 3, "sampleStartScaleOnStart": true, "duration": 1}}])",
             R"("ClipPlayer": {"clip": "moves/slide", "playOnEnable": false},
                "children": {"Lid": {"active": false, "Animator": {"graph": "moves/graph"}}})");
    // At once, the clip is put at its last key and no frame needs to pass.
    runAtOnce("clip");
    EXPECT_FLOAT_EQ(partX(), 3);
    run("rewind");
    EXPECT_FLOAT_EQ(partX(), 0);
    run("clip");
    EXPECT_FLOAT_EQ(partX(), 3);

    // Even on loading, the whole clip plays.
    run("rewind");
    runAtOnce("whole");
    // Half of the clip has gone by, which is about 1.5. The bounds are wide, so the test does not
    // hang on the exact frame, yet they shut out both ends.
    stepSeconds(0.25f);
    EXPECT_GT(partX(), 0.5f);
    EXPECT_LT(partX(), 2.5f);
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(partX(), 3);

    const Animator& lid = child("Part/Lid").requireComponent<Animator>();
    // Without the common arguments the parameter is left as it was. The same list sets it two
    // lines below, where they are given.
    finish(list("open").InvokeAction(object("Host"), TriggerActionsParams(), {}));
    EXPECT_FALSE(lid.getBool("Open"));
    run("open");
    EXPECT_TRUE(lid.getBool("Open"));
    EXPECT_EQ(lid.getFloat("Speed"), 2.5f);
    EXPECT_EQ(lid.getInt("Count"), 3);
    // A trigger has no value in the script, and reads as true once it is set.
    EXPECT_TRUE(lid.getBool("Go"));
    // The animator took all four values while its object was inactive, and setting them did not
    // switch it on.
    EXPECT_FALSE(child("Part/Lid").isActiveSelf());

    const Task<> growing = start("grow");
    stepSeconds(0.5f);
    // The scale is sampled when the action starts, here 1, so halfway to 3 it is 2.
    EXPECT_NEAR(object("Host").transform().localScale().x, 2, 0.1f);
    finish(growing);
    EXPECT_EQ(object("Host").transform().localScale(), Vector3(3));
}

TEST_F(PresentationActionsTest, APictureIsEnlargedUprightAboveWhereItWas) {
    // The part begins tilted and below the host, so both the turn upright and the move up have
    // something to do.
    openHost(R"("show": [{"EnlargeObjectToFitScreen": ["Part", 2]}])", R"("rotation": 20, "position": [0, -5])");
    run("show");
    const Camera& camera = commonArgs().cameraController().MainCamera();
    const Transform& picture = part().transform();
    // The scale follows the camera: with an orthographic size of 5 it would be 0.8 times 5 over 2,
    // which is 2.
    EXPECT_NEAR(picture.localScale().y, 0.8f * camera.orthographicSize() / 2, 1e-4f);
    EXPECT_NEAR(camera.worldToViewport(picture.position()).y, 0.3f, 1e-4f);
    // The picture moves only up or down: the host is at x 1 and the part straight below it, so x
    // stays 1.
    EXPECT_NEAR(picture.position().x, 1, 1e-4f);
    EXPECT_TRUE(near(Vector2(picture.up()), {0, 1}));
    // It comes nearer to the camera, but must stay beyond the near plane or it would not be drawn.
    EXPECT_GT(camera.worldToViewport(picture.position()).z, camera.nearClip());
}

TEST_F(PresentationActionsTest, SpawnedParticlesFadeOutAndOnlyLoopsStartWhenLoading) {
    addTemplate("steam", R"({"ParticleSystem": {"emission": {"loop": true, "perSecond": 20}}})");
    addTemplate("puff", R"({"ParticleSystem": {"emission": {"burst": 3, "duration": 0.1}}})");
    openHost(R"("puff": [{"SpawnParticlesAt": {"particleSystemPrefab": "@puff", "useColorFromCode": true}}],
        "steam": [{"SpawnParticlesAt": "@steam"},
                  {"SpawnParticles": {"particleSystemPrefab": "@steam", "target": ".", "copyPositionOnly": true}}],
        "calm": [{"DestroySpawnedParticlesAt": "@steam"}],
        "timed": [{"PlayParticleInteraction": {"particleSystem": "Part", "hasDuration": true, "duration": 60}}],
        "shelf": [{"SpawnParticlesAt": {"particleSystemPrefab": "@steam", "maybeSpecificTransform": "Part/Shelf",
                                        "useColorFromCode": true, "colorOverride": [0, 1, 0, 1]}}])",
             R"("ParticleSystem": {"emission": {"loop": true, "perSecond": 20, "playOnEnable": false}},
                "children": {"Shelf": {"active": false}})");
    SceneObject& host = sceneObject("Host");
    runAtOnce("puff");
    // A burst is over in a moment, so an immediate run does not spawn it at all, while the loops
    // of "steam" are started below.
    EXPECT_FALSE(host.find("puff"));
    start("puff", {.colorOverride = Color{1, 0, 0, 1}}).forget();
    // The colour of the run gets through because the action has useColorFromCode set.
    EXPECT_EQ(host.find("puff")->requireComponent<ParticleSystem>().start().color.color, (Color{1, 0, 0, 1}));

    runAtOnce("steam");
    stepSeconds(1.5f);
    // The finished burst has cleared itself away without any action asking for it.
    EXPECT_FALSE(host.find("puff"));
    const Task<> calming = start("calm");
    stepSeconds(0.5f);
    // Half a second into the fade the object is still there. It goes when the list is done and one
    // more frame has passed.
    EXPECT_TRUE(host.find("steam"));
    finish(calming);
    step();
    EXPECT_FALSE(host.find("steam"));
    // The second steam copied only the position and is no child of the host, so the calming, which
    // looks under the target, leaves it alone.
    EXPECT_TRUE(app().scenes().findObject("steam"));

    const CancellationSource cancel;
    start("timed", {.token = cancel.token()}).forget();
    step(10);
    cancel.cancel();
    // Cancelled after ten frames of its 60 seconds. The check waits a little over a second, so it
    // says nothing about the moment of the cancel.
    stepSeconds(1.2f);
    EXPECT_FALSE(part().requireComponent<ParticleSystem>().isPlaying());

    // Its own colour wins over the run's, and it waits for its shelf to be shown.
    start("shelf", {.colorOverride = Color{1, 0, 0, 1}}).forget();
    // The shelf is inactive, so the frames pass without the effect starting. It begins only after
    // setActive(true), with no action run again.
    step(3);
    const ParticleSystem& waiting = child("Part/Shelf/steam").requireComponent<ParticleSystem>();
    EXPECT_EQ(waiting.start().color.color, (Color{0, 1, 0, 1}));
    EXPECT_FALSE(waiting.isPlaying());
    child("Part/Shelf").setActive(true);
    step(2);
    EXPECT_TRUE(waiting.isPlaying());
}

TEST_F(PresentationActionsTest, ARolledNumberAlwaysGivesTheSameChoice) {
    for (const char* name : {"a", "b"}) {
        addFile(format("dots/{}.svg", name), R"(<svg width="10" height="10"><rect width="10" height="10"/></svg>)");
    }
    openHost(R"("list": [{"RandomizedChangeScale": {"target": "Part", "possibleValues": [1, 2, 3, 4, 5]}}],
        "range": [{"RandomizedChangeScale": "Part"}], "empty": [{"RandomizedChangeSprite": "Part"}],
        "tint": [{"RandomizedChangeSpriteRendererColor": {"target": "Part", "multiplyExisting": true,
                                                          "possibleValues": ["#ff0000"]}}],
        "dots": [{"RandomizedChangeSprite": ["Part", ["dots/a", "dots/b"]]}],
        "paint": [{"RandomizedSpriteRendererColor": ["Part", ["#ff0000", "#00ff00"]]}],
        "steam": [{"RandomizedParticleColor": ["Part", [{"color": "#ff0000"}, {"color": "#0000ff"}]]}])",
             R"("SpriteRenderer": {"color": [0.5, 0.5, 0.5, 1]}, "ParticleSystem": {})");
    const auto rollAndRun = [&](const std::string& name, int value) {
        // Sets the rolled number on the first action of the list, which must be one of the
        // randomized kinds; any other would throw on the cast.
        dynamic_cast<ITriggeredActionRandomized&>(*list(name).actions_()[0]).Initialize(value);
        run(name);
        return part().transform().localScale().x;
    };
    // The number picks by remainder: 987 leaves 2 when divided by 5, and the entry at index 2 is
    // 3.
    EXPECT_EQ(rollAndRun("list", 987), 3);
    const float scale = rollAndRun("range", 7);
    // With no values to choose from the scale is taken from a range around 1. The same number
    // gives the very same scale, also after another one has been used in between.
    EXPECT_NEAR(scale, 1, 0.2f);
    EXPECT_NE(rollAndRun("range", 8), scale);
    EXPECT_EQ(rollAndRun("range", 7), scale);
    rollAndRun("empty", 7);
    EXPECT_TRUE(log.take("0th action RandomizedChangeSprite!") && log.take("empty list"));

    run("tint");
    // The existing grey is multiplied by red: 0.5 times 1 is 0.5, and the other two channels
    // become 0.
    EXPECT_EQ(part().requireComponent<SpriteRenderer>().color(), (Color{0.5f, 0, 0, 1}));

    rollAndRun("dots", 3);
    // 3 divided by 2 leaves 1, so the second picture is taken. In the same way 4 takes the first
    // colour and 5 the second.
    EXPECT_EQ(part().requireComponent<SpriteRenderer>().sprite(), assets().load<Sprite>("dots/b"));
    rollAndRun("paint", 4);
    EXPECT_EQ(part().requireComponent<SpriteRenderer>().color(), (Color{1, 0, 0, 1}));
    rollAndRun("steam", 5);
    EXPECT_EQ(part().requireComponent<ParticleSystem>().start().color.color, (Color{0, 0, 1, 1}));
}

TEST_F(PresentationActionsTest, ShaderPropertiesFlipsAndMessagesSayWhatIsWrong) {
    openHost(R"("paint": [{"ChangeMaterialBlockProperty": ["Part", "_Color", [0, 1, 0, 1]]},
                          {"ChangeMaterialBlockProperty": ["Part", "_Shine"]}, {"SetSpriteRendererColorFromCode": "Part"},
                          {"LogMessage": ["Door opened", false]}],
                "flip": [{"ChangeFlipStateAt": true}])",
             R"("SpriteRenderer": {})");
    run("paint");
    // The property was written as "_Color" in the script and is read back here by the engine's
    // constant for the main colour.
    EXPECT_EQ(part().requireComponent<SpriteRenderer>().properties().get<Color>(MAIN_COLOR), Some(Color{0, 1, 0, 1}));
    // An unknown property is reported and left out, and the later actions of this list still leave
    // their own messages.
    EXPECT_TRUE(log.take("No such shader property `_Shine` in `"));
    EXPECT_TRUE(log.take("No color override provided for SetSpriteRendererColorFromCode"));
    EXPECT_TRUE(log.take("Door opened isImmediate=False"));

    run("flip");
    EXPECT_TRUE(log.take("does not have `IDraggable` property."));
    // The toy has the property that the host lacks, so the same list works when it is started for
    // the toy.
    finish(startFor(spawn("test/toy", {-3, GROUND_Y}), "flip"));
    EXPECT_TRUE(property<IDraggable>("toy").isFlipped());
}

TEST_F(PresentationActionsTest, AOnceOnlyEventIsSentOnceAndAReviewIsAskedForOnce) {
    openHost(R"("tell": [{"EmitAnalyticsEvent": {"name": "found", "includeSceneId": true, "includeZone": ".",
            "includeItemId": ".", "longs": {"n": 2}, "preventFromEmittingIfPrefValKeyIsSet": "k",
            "setPlayerPrefValKeyToPreventFutureEmits": "k"}}],
        "rate": [{"ShowRateAndReviewPopup": ["cake", 3]}])");
    run("tell");
    const std::string item = object("Host").GetObjectName();
    ASSERT_EQ(analyticsEvents("found").size(), 1u);
    EXPECT_EQ(
        analyticsEvents("found")[0].parameters,
        (Analytics::Parameters{{"n", std::int64_t{2}}, {"location", SCENE_ADDRESS}, {"zone", "???"}, {"item", item}}));

    relaunch();
    // The preference key is made of the action's name, the key in the script and the item, so
    // another item with the same key would still send its event.
    EXPECT_TRUE(preferences().has("EmitAnalyticsEvent-k-" + item));
    run("tell");
    // The restart has also emptied the record of sent events, so an empty result means that
    // nothing was sent since.
    EXPECT_TRUE(analyticsEvents("found").empty());

    for (int count = 1; count <= 5; ++count) {
        run("rate");
        // The limit is 3, so the popup comes on the fourth run, the first above it. The fifth does
        // not bring it again, though its count is still sent as an event.
        EXPECT_EQ(log.take("showing `cake` with 4"), count == 4);
        EXPECT_EQ(analyticsEvents("ShowRateAndReviewPopup").back().parameters[1],
                  (Analytics::Parameter{"count", std::int64_t{count}}));
    }
}

TEST_F(PresentationActionsTest, TextsBeltsMaterialsAndCollidersTakeTheirNewValues) {
    addFile("paint/red.material.json", R"({"_Color": "#ff0000"})");
    openHost(R"("text": [{"ChangeText": ["Hello", "Part/Label"]}, {"ChangeLegacyText": ["6!", "Part/Mesh"]}],
        "clear": [{"ChangeText": ["", "Part/Label"]}], "belt": [{"SetTextureMovingUVSpeed": ["Part/Belt", 2]}],
        "red": [{"ChangeMaterial": ["Part", "paint/red"]}], "box": [{"ChangeBoxCollider2DSize": ["Part/Box", [2, 3], [0, 1]]}])",
             R"("SpriteRenderer": {}, "children": {"Label": {"Label": {}}, "Mesh": {"TextMesh": {}},
                "Belt": {"SpriteRenderer": {}, "TextureMovingUV": {"renderer": "."}}, "Box": {"BoxCollider": {}}})");
    runAtOnce("text");
    EXPECT_EQ(child("Part/Label").requireComponent<Label>().text(), "Hello");
    EXPECT_EQ(child("Part/Mesh").requireComponent<TextMesh>().text(), "6!");
    // An empty text is a real value that clears the label, not a sign that nothing was given.
    run("clear");
    EXPECT_EQ(child("Part/Label").requireComponent<Label>().text(), "");

    run("belt");
    stepSeconds(0.25f);
    auto& belt = child("Part/Belt").requireComponent<TextureMovingUV>();
    // The script has set the speed on the component's shared state, which is fetched here again
    // and not made anew.
    EXPECT_EQ(belt.GetInit(AsDisposableTracker(belt)).speed(), 2);
    const float offset = child("Part/Belt").requireComponent<SpriteRenderer>().ownMaterial().textureSlot().offset.x;
    // A speed of 2 for a quarter of a second gives 0.5, and the picture moves in the negative
    // direction. The tolerance allows for a few frames.
    EXPECT_NEAR(offset, -0.5f, 0.05f);

    runAtOnce("red");
    // Compares addresses: the renderer uses the loaded material itself, not a copy like the belt's
    // own material above.
    EXPECT_EQ(&part().requireComponent<SpriteRenderer>().sharedMaterial(), assets().load<Material>("paint/red").get());

    run("box");
    const auto& box = child("Part/Box").requireComponent<BoxCollider>();
    EXPECT_EQ(box.size(), Vector2(2, 3));
    EXPECT_EQ(box.offset(), Vector2(0, 1));
}

TEST_F(PresentationActionsTest, AColourChangeJumpsWhenImmediateAndCanBeStoppedHalfWay) {
    openHost(R"("red": [{"DoColorChangerTween": {"colorChangers": ["."], "color": [1, 0, 0, 1]}}],
        "blue": [{"DoColorChangerTween": {"colorChangers": ["."], "color": [0, 0, 1, 1]}}],
        "none": [{"DoColorChangerTween": {"colorChangers": []}}], "stop": [{"KillColorChangerTween": {"colorChangers": ["."]}}])",
             R"("SpriteRenderer": {})", R"("ColorChanger": {"sprites": ["Part"], "changeColorDuration": 1})",
             R"("ColorChangerForwarder": {},)");
    const auto color = [&] { return part().requireComponent<SpriteRenderer>().color(); };
    runAtOnce("red");
    EXPECT_EQ(color(), (Color{1, 0, 0, 1}));
    // With no colour changers there is nothing to wait for, and the run must still come to its
    // end.
    run("none");

    run("blue");
    // The list does not wait for the change, which takes 1 second, so this is the middle of it.
    // Red and blue are then both near 0.5, and a finished or unstarted change would fail one of
    // the two checks.
    stepSeconds(0.5f);
    run("stop");
    const Color halfWay = color();
    EXPECT_GT(halfWay.b, 0.2f);
    EXPECT_GT(halfWay.r, 0.2f);
    // As long as a whole change would take, so one that had only been paused for a moment would
    // show.
    stepSeconds(1);
    EXPECT_EQ(color(), halfWay);
}

TEST_F(PresentationActionsTest, EmissionsPooledEffectsAndParticleSettingsShowOnTheRightThing) {
    openHost(
        R"("quiet": [{"EnableParticleEmission": ["Part", false]}], "loud": [{"EnableParticlesEmissions": [["Part"], true]}],
        "life": [{"ChangeParticleProperties": {"particleSystem": "Part", "startLifeTime": [3, 4],
                                               "startColor": {"color": [1, 0, 0, 1]}}}],
        "keep": [{"ChangeParticleProperties": "Part"}],
        "poof": [{"PlayParticleFromParticlePool": {"particleType": "PoofParticle", "transform": "Box"}}],
        "foam": [{"PlayParticleFromParticlePoolAt": {"particleType": "FoamParticle", "defaultParent": "Box", "duration": 0.5}}])",
        R"("ParticleSystem": {"emission": {"loop": true, "perSecond": 20}}, "children": {"Box": {}})");
    auto& steam = part().requireComponent<ParticleSystem>();
    run("quiet");
    EXPECT_FALSE(steam.emission().enabled);
    run("loud");
    EXPECT_TRUE(steam.emission().enabled);

    run("life");
    EXPECT_EQ(steam.start().lifetime.min, 3);
    EXPECT_EQ(steam.start().lifetime.max, 4);
    EXPECT_EQ(steam.start().color.color, (Color{1, 0, 0, 1}));
    // Fields left out of the script do not reset the system: the lifetime set by "life" is still
    // there.
    run("keep");
    EXPECT_EQ(steam.start().lifetime.max, 4);

    // The effect goes under the transform that the action names, or under the target.
    const auto playingUnder = [](const SceneObject& parent) {
        // Looks at direct children only, and only at systems that are playing, so an effect that
        // has stopped no longer counts even if its object stays.
        return std::ranges::count_if(parent.children(), [](const SceneObject* child) {
            const auto* system = child->component<ParticleSystem>();
            return system && system->isPlaying();
        });
    };
    // A passing effect is not started by an immediate run.
    runAtOnce("poof");
    EXPECT_EQ(playingUnder(child("Part/Box")), 0);
    const Task<> poof = start("poof");
    step();
    EXPECT_EQ(playingUnder(child("Part/Box")), 1);
    stepSeconds(0.7f);
    // No duration is given for "poof", so the list is held until the effect itself is over, which
    // takes longer than 0.7 seconds.
    EXPECT_FALSE(poof.isDone());
    finish(poof);
    EXPECT_EQ(playingUnder(child("Part/Box")), 0);

    // The part's steam is playing under the host as well, so the new effect is counted as a
    // difference.
    const auto before = playingUnder(sceneObject("Host"));
    const Task<> foam = start("foam");
    step();
    // The action has "Box" as its default parent, but there is a target, and the target goes
    // first.
    EXPECT_EQ(playingUnder(sceneObject("Host")), before + 1);
    stepSeconds(0.6f);
    EXPECT_TRUE(foam.isDone());
}

TEST_F(PresentationActionsTest, ACameraMovePopupOrOverlayHoldsItsListUntilItIsOver) {
    addTemplate("flash", R"({"UIOverlayEffect": {"triggeredActions": [{"Note": ["flash", 0.5]}]}})");
    openHost(R"("up": [{"MoveCamera": [0, 1]}], "nowhere": [{"MoveCamera": [0, 5]}],
        "popup": [{"ShowPopupFromManager": "NoInternet"}, {"Note": "after"}],
        "glance": [{"ShowPopupFromManager": {"popupType": "NoInternet", "isNonSkippable": false}}, {"Note": "after"}],
        "overlay": [{"UIOverlayEffectAction": "@flash"}, {"Note": "after"}])");
    run("nowhere");
    EXPECT_TRUE(log.take("Floor with index 5 not found"));
    // The unknown floor is logged and the run ends, with the camera's floor unchanged.
    EXPECT_EQ(commonArgs().floorManager->currentFloorIndex().value(), 0);
    // An immediate list does not wait for the move, which then jumps.
    runAtOnce("up");
    // The floor index changes at once, before the camera has got there. Its height is checked only
    // 2 seconds later.
    EXPECT_EQ(commonArgs().floorManager->currentFloorIndex().value(), 1);
    stepSeconds(2);
    EXPECT_FLOAT_EQ(commonArgs().cameraController().transform().position().y, FLOOR_HEIGHT);

    const Task<> popup = start("popup");
    stepSeconds(1);
    EXPECT_TRUE(PopupManager::Instance()->maybeCurrentPopup());
    // Reading the notes also empties them, as the repeated "after" further down shows, so each
    // check sees only what is new.
    EXPECT_EQ(notes(), "");
    PopupManager::Instance()->CloseCurrentPopup();
    finish(popup);
    EXPECT_EQ(notes(), "after");
    EXPECT_FALSE(PopupManager::Instance()->maybeCurrentPopup());

    run("glance");
    // Not marked as non-skippable here, so the list runs on while the popup is still open.
    EXPECT_EQ(notes(), "after");
    EXPECT_TRUE(PopupManager::Instance()->maybeCurrentPopup());
    PopupManager::Instance()->CloseCurrentPopup();
    // Gives the popup time to close before the overlay is tried.
    stepSeconds(1);

    const Task<> overlay = start("overlay");
    step();
    EXPECT_EQ(app().scenes().components<UIOverlayEffect>().size(), 1u);
    // The overlay's own list has begun, while the note after it in the outer list is still held
    // back for the half second.
    EXPECT_EQ(notes(), "flash");
    stepSeconds(0.7f);
    EXPECT_TRUE(overlay.isDone());
    EXPECT_EQ(notes(), "after");
    step();
    EXPECT_TRUE(app().scenes().components<UIOverlayEffect>().empty());
}

TEST_F(PresentationActionsTest, ATrackerUnderTheTargetHumsUntilStoppedAndASoundStaysWhereItWasMade) {
    openHost(R"("hum": [{"AudioTrackerBehaviorActionAt": {"audioContainers": ["sounds/lift_hum"]}}],
        "hush": [{"AudioTrackerBehaviorActionAt": {"action": "Stop"}}],
        "tick": [{"AudioTrackerBehaviorActionAt": {"action": "PlayPeriodically", "playBeforeFirstPeriod": false,
                                                   "audioContainers": ["sounds/pop"]}}],
        "rattle": [{"PlayRandomSoundAtPosition": ["Part", ["sounds/lift_hum"]]}])");
    const Task<> hum = start("hum");
    stepSeconds(1);
    EXPECT_FALSE(hum.isDone());
    EXPECT_EQ(soundsPlaying(), 1);
    // The action makes its tracker under the target and names the object after itself.
    EXPECT_TRUE(child("AudioTrackerBehaviorActionAt").component<AudioTrackerBehavior>());
    run("hush");
    step(2);
    EXPECT_TRUE(hum.isDone());
    EXPECT_EQ(soundsPlaying(), 0);
    // The tracker stays after the stop and is used again, unlike the child made for an id, which
    // is removed.
    EXPECT_EQ(sceneObject("Host").componentsInChildren<AudioTrackerBehavior>().size(), 1u);

    run("tick");
    // The first sound comes only after a full period, so starting the tracker is silent.
    EXPECT_EQ(soundsPlaying(), 0);
    bool heard = false;
    for (int frame = 0; frame < 120; ++frame) {
        step();
        // The pop may be short, so each frame is looked at and one hit is enough. A single look at
        // the end could fall between two pops.
        heard = heard || soundsPlaying() > 0;
    }
    EXPECT_TRUE(heard);
    run("hush");

    start("rattle").forget();
    const Vector3 madeAt = part().transform().position();
    // The part is moved while the sound plays. The sound must not go with it, so it cannot be the
    // part's child.
    part().transform().setPosition(madeAt + Vector3(3, 0, 0));
    step(2);
    EXPECT_EQ(sceneObject("Sound").transform().position(), madeAt);
    EXPECT_TRUE(sceneObject("Sound").requireComponent<AudioSource>().isPlaying());
}

TEST_F(PresentationActionsTest, TheFlipsOfANamedObjectTurnItOnlyWhereItMustAndWaitForTheLocation) {
    openHost(R"("flip": [{"ChangeFlipState": [".", true]}], "unflip": [{"ChangeFlipState2": [".", false]}],
        "flip2": [{"ChangeFlipState2": [".", true]}])",
             "", R"("Draggable": {})", R"("DraggableForwarder": {}, "IDraggableForwarder": {},)");
    const IDraggable& host = property<IDraggable>("Host");
    // The second round asks for the state that the object already has. It must stay flipped, which
    // a plain toggle would fail.
    for (int round = 0; round < 2; ++round) {
        run("flip");
        EXPECT_TRUE(host.isFlipped());
    }
    run("unflip");
    EXPECT_FALSE(host.isFlipped());

    // Before the location is loaded, as when a state is put into place, there is no registry to ask.
    finish(list("flip2").InvokeAction(object("Host"), TriggerActionsParams(), {.isImmediate = true}));
    EXPECT_FALSE(host.isFlipped());
    // Nothing is flipped and nothing is logged either: without the arguments the action passes
    // quietly.
    EXPECT_EQ(log.takeErrors(), std::vector<std::string>());
    run("flip2");
    EXPECT_TRUE(host.isFlipped());
}

TEST_F(PresentationActionsTest, WaitsEndWhenWhatTheyWaitForIsDestroyed) {
    // Here and below the lengths are 30 seconds, so that none of these waits can end by itself
    // within the few frames of the test.
    addFile("moves.assets.json", R"({"slide": {"AnimationClip": {"tracks": {"position.x": [[0, 0], [30, 3]]}}}})");
    openHost(R"("clip": [{"AnimationAction": "Part"}], "whole": [{"TriggeredAnimation": "Part"}],
        "tween": [{"TriggeredTweenManagerV2": "Part"}], "run": [{"RunTweenManagerV2Action": "Part"}],
        "component": [{"TriggeredTweenComponent": ["Simple", "Part"]}],
        "hum": [{"AudioTrackerBehaviorAction": {"trackerBehavior": "Part", "audioContainers": ["sounds/lift_hum"]}}],
        "sound": [{"PlaySound": ["sounds/lift_hum", "Part"]}], "enlarge": [{"EnlargeObjectToFitScreen": {"transform": "Part", "duration": 30}}],
        "tint": [{"RandomizedChangeSpriteRendererColor": {"target": "Part", "multiplyExisting": true, "possibleValues": ["#ff0000"]}}])",
             R"("SpriteRenderer": {}, "ClipPlayer": {"clip": "moves/slide", "playOnEnable": false},
                "FlowTweenManagerV2": {"timeline": [{"LocalPositionX": [".", 0, 2, 30]}]},
                "TweenPlayer": {"end": [2, 0, 0], "duration": 30}, "AudioTrackerBehavior": {})");
    std::vector<std::pair<std::string, Task<>>> waiting;
    for (const char* name : {"clip", "whole", "tween", "run", "component", "hum", "sound", "enlarge", "tint"}) {
        // All of them wait on the same part at the same time, so one destroy() has to release each
        // of them.
        waiting.emplace_back(name, start(name));
    }
    step();
    for (const auto& [name, task] : waiting) {
        // Proves that each action really is waiting. One that had ended already would pass the
        // check after the destroy without showing anything.
        EXPECT_FALSE(task.isDone()) << name;
    }
    part().destroy();
    step(3);
    for (const auto& [name, task] : waiting) {
        EXPECT_TRUE(task.isDone()) << name;
    }
    // Being released in this way is a normal end, so no action may complain about the part that
    // has gone.
    EXPECT_EQ(log.takeErrors(), std::vector<std::string>());
}

TEST_F(PresentationActionsTest, AShaderPropertyTakesTheValueOfItsOwnTypeAndKeepsTheOthers) {
    // A shader with one property of each type, because the script gives four numbers whatever the
    // type is.
    addFile("paint/typed.glsl", R"(
        uniform sampler2D _MainTex;
        uniform rgba _Color = (1, 1, 1, 1);
        uniform int _Count = 0;
        uniform float _Shine = 0;
        uniform vec4 _Wind = (0, 0, 0, 0);
        vec4 shade() { return picture(_MainTex, v_uv) * premultiplied(_Color); })");
    addFile("paint/typed.material.json", R"({"shader": "typed"})");
    openHost(R"("up": [{"ChangeMaterialBlockProperty": ["Part", "_Count", [2.7, 5, 5, 5]]},
                       {"ChangeMaterialBlockProperty": ["Part", "_Shine", [0.5, 5, 5, 5]]},
                       {"ChangeMaterialBlockProperty": ["Part", "_Wind", [1, 2, 3, 4]]}],
                "down": [{"ChangeMaterialBlockProperty": ["Part", "_Count", [-2.7, 0, 0, 0]]}])",
             R"("SpriteRenderer": {"material": "paint/typed"})");
    // A reference to the renderer's own block, so each later read sees what the actions have
    // written by then.
    const PropertyBlock& block = part().requireComponent<SpriteRenderer>().properties();
    runAtOnce("up");
    // A whole number takes the first component and drops its fraction: 2.7 becomes 2. A float
    // takes the first as it is, and a vector takes all four.
    EXPECT_EQ(block.get<int>("_Count"), Some(2));
    EXPECT_EQ(block.get<float>("_Shine"), Some(0.5f));
    EXPECT_EQ(block.get<Vector4>("_Wind"), Some(Vector4(1, 2, 3, 4)));
    run("down");
    // Cut towards zero, so -2.7 gives -2, where rounding down would give -3.
    EXPECT_EQ(block.get<int>("_Count"), Some(-2));
    // Writing one property leaves the others in the block as they were.
    EXPECT_EQ(block.get<float>("_Shine"), Some(0.5f));
}

TEST_F(PresentationActionsTest, AnEventIsNotSentAgainWhenALoadPutsItsToggleBack) {
    // The note beside the event shows whether the list ran, so a missing event cannot be mistaken
    // for a list that did not run.
    openHost("", "", R"("ToggleClickable": {"actions": [{"EmitAnalyticsEvent": "lamp_on"}, {"Note": "on"}]})");
    tap("Host");
    EXPECT_EQ(analyticsEvents("lamp_on").size(), 1u);
    EXPECT_EQ(notes(), "on");
    relaunch();
    // The list has run again, at once.
    EXPECT_EQ(notes(), "on!");
    // The restart clears the record of events, so the one sent by the tap is not in the way here.
    EXPECT_TRUE(analyticsEvents("lamp_on").empty());
}

} // namespace
} // namespace dv::game
