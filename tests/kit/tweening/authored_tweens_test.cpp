/*
 * Builds scene objects from JSON whose tween elements are authored as data, then moves their
 * timelines by hand or by frames and checks what reaches the targets. A tween element lists
 * target, start, end, duration and ease in that order, or uses named fields, and a dot stands for
 * the object that holds it. Jumping to a time applies the elements and fires the callbacks crossed
 * on the way, while a playing manager needs steps. Later tests cover timelines made of components,
 * tweens built in code and clip players.
 */
#include "core/types/type_registry.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/label.h"
#include "kit/tweening/adaptive/tween_adaptive.h"
#include "kit/tweening/authored/tweeners.h"
#include "kit/tweening/components/component_tweener.h"
#include "kit/tweening/flow_tween_manager.h"
#include "kit/tweening/object_tweeners.h"
#include "kit/tweening/players/clip_players.h"
#include "kit/tweening/players/opti_two_state_animation.h"
#include "support/kit/kit_test.h"

namespace dv::kit {
namespace {

using test::makeObject;
using test::partOf;
using testing::ElementsAre;
using Action = FlowTweenManagerV2::Action;

float xOf(SceneObject& root, std::string_view path = "") {
    return partOf<Transform>(root, path).localPosition().x;
}

using AuthoredTweens = test::KitTest;

TEST_F(AuthoredTweens, EachKindWritesItsOwnPartOfTheTarget) {
    SceneObject& root = makeObject(R"({
        "FlowTweenManagerV2": [
            {"LocalPositionXY": ["Toy", [0, 0], [2, 4]]},
            {"LocalRotation": ["Toy", 0, 90]},
            {"ScaleBetweenTargets": [".", "Near", "Far"]},
            {"PositionBetweenTargets": {"target": "Chaser", "start": "Near", "end": "Far", "ignoreZ": true}},
            {"RectTransformAnchorsX": ["Card", [0, 0], [0.5, 1]]},
            {"ImageAlpha": ["Card", 1, 0, 1, "QuadIn"]}
        ],
        "children": {
            "Toy": {"position": [0, 0, 7]}, "Chaser": {"position": [0, 0, 3]},
            "Near": {}, "Far": {"scale": 3, "position": [0, 0, 9]},
            "Card": {"UiRect": {"size": 10}, "UiImage": {"color": "#ff0000"}}
        }})");
    partOf<FlowTweenManagerV2>(root).timeline()->setTimePassed(0.5f);
    EXPECT_EQ(partOf<Transform>(root, "Toy").localPosition(), Vector3(1, 2, 7));
    EXPECT_NEAR(partOf<Transform>(root, "Toy").localEulerAngles().z, 45, 1e-3);
    EXPECT_EQ(root.transform().localScale(), Vector3(2, 2, 1));
    EXPECT_EQ(partOf<Transform>(root, "Chaser").position().z, 3);
    // The authored pairs are the lower and upper x anchor: halfway from (0, 0) to (0.5, 1) is 0.25
    // and 0.5. The y anchors keep their 0.5.
    EXPECT_EQ(partOf<UiRect>(root, "Card").anchors(), (Anchors{{0.25f, 0.5f}, {0.5f, 0.5f}}));
    // QuadIn turns 0.5 into 0.25, so alpha falls from 1 to 0.75 while the red stays.
    EXPECT_EQ(partOf<UiImage>(root, "Card").color(), Color(1, 0, 0, 0.75f));
}

TEST_F(AuthoredTweens, KindsThatShareAValueLeaveEachOthersAxesAlone) {
    SceneObject& root = makeObject(R"({
        "FlowTweenManagerV2": [
            {"LocalPosition": ["Toy", [0, 0, 0], [1, 2, 3]]}, {"LocalPositionZ": ["Toy", 0, 4]},
            {"LocalScaleZ": ["Toy", 1, 5]}, {"LocalRotationX": ["Toy", 0, 20]}, {"LocalRotationY": ["Toy", 0, 30]},
            {"SpriteRendererSizeX": ["Toy", 0, 2]}, {"SpriteRendererSizeY": ["Toy", 0, 3]},
            {"SpriteRendererColor": ["Toy", "#000000", "#00ff00"]}, {"AudioSourceVolume": ["Toy", 1, 0.5]},
            {"RectTransformSize": ["Card", [0, 0], [6, 7]]}, {"RectTransformSizeY": ["Card", 0, 8]},
            {"RectTransformSimpleAnchors": ["Card", [0, 0], [1, 1]]}, {"RectTransformSimpleAnchorsX": ["Card", 0, 0.25]},
            {"PivotY": ["Card", 0, 1]}, {"AnchoredPositionY": ["Card", 0, 9]}, {"UpdateLayout": "Card"},
            {"ImageColor": ["Card", "#000000", "#0000ff"]}, {"ImageFillAmount": ["Card", 1, 0.5]},
            {"RectTransformSimpleAnchorsY": ["Frame", 0, 1]}, {"RectTransformAnchorsY": ["Frame", [0, 0], [0.25, 0.75]]},
            {"RectTransformOffsetMin": ["Frame", [0, 0], [1, 2]]}, {"RectTransformOffsetMax": ["Frame", [0, 0], [5, 7]]},
            {"RectSizeBetweenTargets": ["Copy", "Frame", "Card"]}, {"PositionBetweenTargetsXY": ["Copy", ".", "Toy"]},
            {"startsAt": 1, "ChangeImageSprite": ["Card", "ui/icon_star"]},
            {"startsAt": 1, "RandomSpriteInImageCallback": ["Copy", ["ui/icon_star"]]},
            {"startsAt": 1, "EnableBehaviourCallback": ["Copy:UiImage", false]},
            {"startsAt": 1, "RandomNumberInRangeLegacyTextCallback": ["Dice", "{0}!", [6, 7]]}
        ],
        "children": {
            "Toy": {"SpriteRenderer": {}, "AudioSource": {}}, "Card": {"UiRect": {}, "UiImage": {}},
            "Frame": {"UiRect": {}}, "Copy": {"UiRect": {}, "UiImage": {}}, "Dice": {"TextMesh": {}}
        }})");
    // Tweens that share an axis run side by side here, so the one listed later has the last word:
    // z ends at 4, not 3. Callbacks placed at the very end are reached as well.
    partOf<FlowTweenManagerV2>(root).timeline()->setTimePassedToEnd();

    const Transform& toy = partOf<Transform>(root, "Toy");
    EXPECT_EQ(toy.localPosition(), Vector3(1, 2, 4));
    EXPECT_EQ(toy.localScale(), Vector3(1, 1, 5));
    EXPECT_LT(glm::distance(toy.localEulerAngles(), Vector3(20, 30, 0)), 0.01f);
    EXPECT_EQ(partOf<SpriteRenderer>(root, "Toy").size(), Vector2(2, 3));
    EXPECT_EQ(partOf<SpriteRenderer>(root, "Toy").color(), Color(0, 1, 0));
    EXPECT_EQ(partOf<AudioSource>(root, "Toy").volume(), 0.5f);

    const UiRect& card = partOf<UiRect>(root, "Card");
    EXPECT_EQ(card.anchors(), Anchors::at({0.25f, 1}));
    EXPECT_EQ(card.pivot(), Vector2(0.5f, 1));
    EXPECT_EQ(card.anchoredPosition(), Vector2(0, 9));
    EXPECT_EQ(partOf<UiImage>(root, "Card").color(), Color(0, 0, 1));
    EXPECT_EQ(partOf<UiImage>(root, "Card").fillAmount(), 0.5f);
    EXPECT_EQ(partOf<UiRect>(root, "Frame").anchors(), (Anchors{{0.5f, 0.25f}, {0.5f, 0.75f}}));
    EXPECT_EQ(partOf<UiRect>(root, "Frame").size(), Vector2(4, 5));
    // Copy follows the end target, so it has Card's final 6 by 8, with the 8 from
    // RectTransformSizeY and not the 7 before it.
    EXPECT_EQ(partOf<UiRect>(root, "Copy").size(), Vector2(6, 8));
    EXPECT_EQ(partOf<Transform>(root, "Copy").position(), Vector3(1, 2, 0));

    EXPECT_TRUE(partOf<UiImage>(root, "Card").sprite());
    EXPECT_EQ(partOf<UiImage>(root, "Copy").sprite(), partOf<UiImage>(root, "Card").sprite());
    EXPECT_FALSE(partOf<UiImage>(root, "Copy").isEnabled());
    // The range leaves out its upper end, so [6, 7] can give just 6.
    EXPECT_EQ(partOf<TextMesh>(root, "Dice").text(), "6!");
}

TEST_F(AuthoredTweens, EditsShowAndADeadTargetIsPassedOver) {
    SceneObject& root =
        makeObject(R"({"FlowTweenManagerV2": [{"LocalPositionX": ["Toy", 0, 1]}], "children": {"Toy": {}}})");
    auto& flow = partOf<FlowTweenManagerV2>(root);
    flow.Run(Action::StopAndResetToEnd);
    // An edit to the authored end shows at the next Run, with no call to recreate in between.
    flow.serializedTimeline().elementsOfType<Tweeners::LocalPositionX>().at(0)->setEnd(8);
    flow.Run(Action::ApplyMaxDurationState);
    EXPECT_EQ(xOf(root, "Toy"), 8);

    root.find("Toy")->destroyNow();
    // With its target gone, the timeline already built does not throw. Recreating it logs the
    // element and leaves it out, and with nothing else in the list the duration falls to 0.
    EXPECT_NO_THROW(flow.Run(Action::ApplyZeroState));
    flow.recreate();
    EXPECT_EQ(flow.timeline()->duration(), 0);
    EXPECT_TRUE(log.take("Element in animation is invalid. Skipping broken element. Parent="));
}

TEST_F(AuthoredTweens, AnAnimationPlaysToItsEndWhenObjectsOfItAreDestroyed) {
    SceneObject& root = makeObject(R"({
        "ParticleSystem": {"emission": {"playOnEnable": false, "loop": true}},
        "FlowTweenManagerV2": [
            {"LocalPositionX": ["Toy", 0, 1]},
            {"PositionBetweenTargets": {"target": "Ball", "start": "Toy", "end": "."}},
            {"TweenManager": "Inner"},
            {"startsAt": 0.5, "EnableRendererCallback": ["Toy", true]},
            {"startsAt": 0.5, "TweenManagerCallback": ["Inner", "StopAndResetToEnd"]},
            {"startsAt": 0.5, "ParticleSystemPlay": {"particleSystems": ["Toy", "."]}},
            {"LocalPositionX": [".", 0, 2]}
        ],
        "children": {
            "Toy": {"SpriteRenderer": {}, "ParticleSystem": {"emission": {"playOnEnable": false}}}, "Ball": {},
            "Inner": {"FlowTweenManagerV2": [{"LocalPositionX": [".", 0, 3]}]}
        }})");
    const TweenManager player = partOf<FlowTweenManagerV2>(root).manager().play();
    stepSeconds(0.25f);
    // A quarter of a second in, a target and a nested timeline disappear, before the callbacks at
    // 0.5 that name them. The last element writes the root's x, so reaching 2 shows that the rest
    // of the animation went on.
    root.find("Toy")->destroyNow();
    root.find("Inner")->destroyNow();
    ASSERT_TRUE(stepUntil([&] { return !player.isPlaying(); }));
    EXPECT_EQ(xOf(root), 2);
    EXPECT_TRUE(partOf<ParticleSystem>(root).isPlaying());
    EXPECT_EQ(log.take("Tween stopped"), 0);
    partOf<FlowTweenManagerV2>(root).Run(Action::StopAndResetToStart);
    EXPECT_EQ(xOf(root), 0);
}

TEST_F(AuthoredTweens, ElementsOfNoLengthJumpBetweenTheirEnds) {
    SceneObject& root = makeObject(R"({
        "FlowTweenManagerV2": [
            {"startsAt": 1, "LocalPositionX": [".", 2, 3, 0]},
            {"startsAt": 1, "TweenManager": {"target": "Slow", "customDuration": true, "duration": 0}},
            {"startsAt": 2, "TweenManager": "Empty"}
        ],
        "children": {"Slow": {"FlowTweenManagerV2": [{"LocalPositionX": [".", 4, 5]}]}, "Empty": {"FlowTweenManagerV2": {}}}
    })");
    const auto timeline = partOf<FlowTweenManagerV2>(root).timeline();
    timeline->setTimePassedToEnd();
    // These elements have no length, so reaching their time gives the end value and going back
    // gives the start: 2 to 3, and 4 to 5 with Slow's one second squeezed into a custom duration
    // of 0.
    EXPECT_EQ(std::pair(xOf(root), xOf(root, "Slow")), std::pair(3.f, 5.f));
    EXPECT_EQ(partOf<FlowTweenManagerV2>(root, "Empty").timeline()->timePassed(), 0);
    timeline->setTimePassedToStart();
    EXPECT_EQ(std::pair(xOf(root), xOf(root, "Slow")), std::pair(2.f, 4.f));
}

TEST_F(AuthoredTweens, AutoPlayRestartsOnEachActivationAndEndsOnDeactivation) {
    SceneObject& root = makeObject(R"({"children": {
        "Lamp": {"active": false}, "Dice": {"Label": "none"},
        "Door": {"FlowTweenManagerV2": {"autoPlayMode": "WhenEnabled", "timeline": [
            {"LocalPositionX": [".", 0, 1]},
            {"startsAt": 0.9, "EnableSceneObjectCallback": ["Lamp", true]},
            {"startsAt": 0.9, "EnableSceneObjectCallback": {"sceneObject": "Lamp", "invokeOn": "Backward"}},
            {"startsAt": 0.9, "RandomNumberInRangeTextCallback": ["Dice", "x{0}", [3, 4]]}
        ]}}}})");
    // The second round finds what the first left behind, x at 1 and Lamp on, so it passes just
    // when activation rewinds the timeline before playing.
    for (int round = 0; round < 2; ++round) {
        root.find("Door")->setActive(true);
        stepSeconds(0.5f);
        EXPECT_NEAR(xOf(root, "Door"), 0.5f, 0.04f);
        // Rewinding crosses 0.9 backwards, and the Backward callback, which gives no value,
        // switches Lamp off.
        EXPECT_FALSE(root.find("Lamp")->isActiveSelf());
        root.find("Door")->setActive(false);
        // Deactivation jumps from about 0.5 to the end and not back, so the callbacks at 0.9 are
        // crossed forwards and fire.
        EXPECT_EQ(xOf(root, "Door"), 1);
        EXPECT_TRUE(root.find("Lamp")->isActiveSelf());
        EXPECT_EQ(partOf<Label>(root, "Dice").text(), "x3");
    }
}

TEST_F(AuthoredTweens, CallbacksFireInTheirOwnDirection) {
    SceneObject& root = makeObject(R"({
        "SpriteRenderer": {}, "ParticleSystem": {"emission": {"playOnEnable": false, "loop": true}},
        "FlowTweenManagerV2": [
            {"startsAt": 1, "ParticleSystemPlay": "."},
            {"startsAt": 1, "ParticleSystemStop": {"particleSystems": ".", "invokeOn": "Backward", "stopBehavior": "Clear"}},
            {"startsAt": 1, "RandomSpriteInSpriteRendererCallback": [".", ["ui/icon_star", "ui/icon_heart"]]},
            {"startsAt": 1, "EnableRendererCallback": {"renderer": ".", "invokeOn": "Backward"}}
        ]})");
    const auto timeline = partOf<FlowTweenManagerV2>(root).timeline();
    // Forwards, just the callbacks without invokeOn fire: the system plays, a sprite is picked and
    // the renderer stays on. The way back fires the two marked Backward.
    timeline->setTimePassedToEnd();
    EXPECT_TRUE(partOf<ParticleSystem>(root).isPlaying());
    EXPECT_TRUE(partOf<SpriteRenderer>(root).sprite());
    EXPECT_TRUE(partOf<SpriteRenderer>(root).isEnabled());
    timeline->setTimePassedToStart();
    EXPECT_FALSE(partOf<ParticleSystem>(root).isPlaying());
    EXPECT_FALSE(partOf<SpriteRenderer>(root).isEnabled());
}

TEST_F(AuthoredTweens, AManagerEndsWithRecreationAndWithAnObjectThatNeverWoke) {
    SceneObject& root = makeObject(
        R"({"active": false, "FlowTweenManagerV2": {"looping": 0, "timeline": [{"LocalPositionX": [".", 0, 1]}]}})");
    auto& flow = partOf<FlowTweenManagerV2>(root);
    // The object is inactive and never wakes, yet its manager plays: it is tied to the object's
    // existence, not to its being active. Recreating ends the manager handed out before, so a
    // caller has to ask for a new one.
    const TweenManager first = flow.manager().play();
    flow.recreate();
    EXPECT_FALSE(first.isPlaying());
    const TweenManager second = flow.manager().play();
    step(2);
    EXPECT_TRUE(second.isPlaying());
    root.destroy();
    step(2);
    EXPECT_FALSE(second.isPlaying());
}

TEST_F(AuthoredTweens, NestedTimelinesAreSpedUpReversedAndStarted) {
    SceneObject& root = makeObject(R"({
        "FlowTweenManagerV2": [
            {"TweenManager": {"target": "Inner", "timeScale": 2, "reversed": true}},
            {"startsAt": 0.25, "TweenManagerCallback": ["Other", "StopAndResetToEnd"]}
        ],
        "children": {
            "Inner": {"FlowTweenManagerV2": [{"LocalPositionX": [".", 0, 3, 3]}]},
            "Other": {"FlowTweenManagerV2": [{"LocalPositionX": [".", 0, 7]}]}
        }})");
    const auto timeline = partOf<FlowTweenManagerV2>(root).timeline();
    // Inner's 3 seconds at double speed take 1.5.
    EXPECT_EQ(timeline->duration(), 1.5f);
    timeline->setTimePassed(0.5f);
    // Half a second outside is one second inside; played in reverse that is second 2 of 3, where x
    // is 2.
    EXPECT_FLOAT_EQ(xOf(root, "Inner"), 2);
    EXPECT_EQ(xOf(root, "Other"), 7);
}

TEST_F(AuthoredTweens, ACycleOfCustomDurationsLosesItsClosingElement) {
    SceneObject& root = makeObject(R"({"children": {
        "A": {"FlowTweenManagerV2": [{"TweenManager": {"target": "B", "customDuration": true, "duration": 4}}]},
        "B": {"FlowTweenManagerV2": [{"TweenManager": {"target": "A", "customDuration": true}},
                                     {"LocalPositionX": [".", 0, 2, 2]}]}}})");
    // Building A builds B, whose element leads back to A and is dropped with one log entry. What
    // is left of B is 2 seconds long and stretched to 4, so second 1 is B's 0.5, and x is 0.5.
    partOf<FlowTweenManagerV2>(root, "A").timeline()->setTimePassed(1);
    EXPECT_EQ(xOf(root, "B"), 0.5f);
    EXPECT_EQ(log.take("Skipping broken element. Parent=B"), 1);
}

// A tweener made of three parts: how to interpolate a Vector3, how to read the current local
// position and how to write it. In the default mode, end is an offset from where each target
// stands.
struct Slide final : SerializedTweener<Vector3, Transform> {
    Slide()
        : SerializedTweener(TweenOps::vector3, ObjectProperties::localPosition.get, TweenMutatorsU::localPosition) {}
};

struct ComponentTimelines : test::KitTest {
    void registerTypes(TypeRegistry& types) override {
        test::KitTest::registerTypes(types);
        types.add<Slide>("Slide");
    }
};

TEST_F(ComponentTimelines, PlaceEachElementByTheOneBefore) {
    SceneObject& root = makeObject(R"({
        "FlowTweenTimeline": {"timeline": [":Slide", {"element": ":TimelineReference", "at": "WithLastElement", "timeOffset": 0.5},
                                           ":Callback_EngineEvent"]},
        "Slide": {"end": [1, 0, 0], "targets": ["A", "B"]},
        "TimelineReference": {"timeline": "C"},
        "Callback_EngineEvent": {"invokeOn": "Forward", "onEvent": [["A", "SetActive", false]]},
        "children": {
            "A": {"position": [5, 0]}, "B": {"position": [7, 0]},
            "C": {"FlowTweenTimeline": {"timeline": [":Slide"]}, "Ease_AnimationCurve": {"curve": 0.25},
                  "Slide": {"mode": "Absolute", "end": [8, 0, 0], "duration": 2, "targets": ".",
                            "ease": {"isComplex": true, "complex": "."}}}
        }})");
    SerializedTweenTimeline& authored = partOf<FlowTweenTimeline>(root).timeline();
    const auto timeline = authored.timeline();
    // Slide fills 0 to 1. WithLastElement puts C's two seconds at the start of Slide plus 0.5, so
    // they end at 2.5, and the callback follows there.
    EXPECT_EQ(timeline->duration(), 2.5f);
    timeline->setTimePassed(2);
    // A and B have each gone 1 on from their 5 and 7. C is absolute, and its curve is a constant
    // 0.25, so at 1.5 of its 2 seconds it shows 0.25 of 8.
    EXPECT_EQ(Vector3(xOf(root, "A"), xOf(root, "B"), xOf(root, "C")), Vector3(6, 8, 2));
    EXPECT_TRUE(root.find("A")->isActiveSelf());
    timeline->setTimePassedToEnd();
    EXPECT_FALSE(root.find("A")->isActiveSelf());
    EXPECT_THAT(authored.elements()[1].ToString(), testing::StartsWith("WithLastElement + 0.5s: "));
    EXPECT_THAT(authored.elements()[0].ToString(), testing::EndsWith(") over 1s with Linear on 2 targets"));

    auto& looped = partOf<FlowTweenTimeline>(
        makeObject(R"({"FlowTweenTimeline": {"timeline": ["."]}, "TimelineReference": {"timeline": "."}})"));
    looped.invalidate();
    // A component timeline that contains itself throws when it is built, unlike the managers
    // above, which drop the closing element.
    EXPECT_THROW(looped.timeline().timeline(), std::runtime_error);
}

using AdaptiveTweens = test::KitTest;

TEST_F(AdaptiveTweens, WaitThenMoveAndFinishOnceAllHaveArrived) {
    SceneObject& toy = makeObject(R"({"scale": [-1, 1, 1]})");
    std::vector<std::string> events;
    const auto note = [&](std::string event) { return [&events, event] { events.push_back(event); }; };
    TweenAdaptive& tween = TweenAdaptive::Begin(toy).DelayUpdateFrames(2).Delay(0.24f).StartMethod(note("start"));
    tween.New<PositionTA>().Set({6, 0, 0}, 0.5f).FinishMethod(note("there"));
    tween.New<LocalScaleTA>().Set({2, 2, 1}, 0.5f).SmoothIn(6).FinishMethod(note("grown"));
    tween
        .FinishMethod([&] {
            // The finish callback starts a new tween on the same toy from inside the old one's
            // ending; the step after it must still carry that out and bring x back to 0.
            events.emplace_back("all");
            TweenAdaptive::Begin(toy).New<LocalPositionTA>().Set({}, 0).Next().Go();
        })
        .Go();

    // Two frames plus 0.24 seconds, which take 15 frames of 1/60, are 17: nothing has begun yet.
    step(17);
    EXPECT_THAT(events, ElementsAre());
    step(15);
    // 15 frames are half of 0.5 seconds, so x is half of 6. Even growth from -1 to 2 would be at
    // 0.5 here; SmoothIn(6) has already reached 1.
    EXPECT_NEAR(xOf(toy), 3, 1e-3);
    EXPECT_NEAR(toy.transform().localScale().x, 1, 0.01f);
    ASSERT_TRUE(stepUntil([&] { return events.size() == 4; }));
    EXPECT_THAT(events, ElementsAre("start", "there", "grown", "all"));
    step();
    EXPECT_EQ(xOf(toy), 0);
    EXPECT_FALSE(tween.isEnabled());
}

TEST_F(AdaptiveTweens, ATurnTakesTheShortWayAndItsWholeTime) {
    SceneObject& toy = makeObject(R"({"rotation": [20, 20, 350]})");
    const TweenAdaptive& tween = TweenAdaptive::Begin(toy).New<LocalRotationTA>().Set({0, 0, 30}, 0.9f).Next().Go();
    // 27 frames are half of 0.9 seconds. The z angle goes up from 350 to 390, not down to 30, and
    // halfway is 370, which is 10; x and y fall from 20 to 10.
    step(27);
    EXPECT_LT(glm::distance(toy.transform().localEulerAngles(), Vector3(10)), 0.05f);
    step(25);
    EXPECT_TRUE(tween.isEnabled());
    step(4);
    EXPECT_FALSE(tween.isEnabled());
}

struct ClipPlayers : test::KitTest {
    void onStarted() override {
        // Slide takes x from 0 to 10 in one second and loops; pose holds x at -5. The file's name
        // becomes the folder of both clips, as in test/clips/slide.
        assets().addFile("test/clips.assets.json", R"({
            "slide": {"AnimationClip": {"wrap": "Loop", "tracks": {"position.x": [[0, 0], [1, 10]]}}},
            "pose": {"AnimationClip": {"tracks": {"position.x": -5}}}})");
    }
};

TEST_F(ClipPlayers, TwoStatesPlayTurnRoundAndRest) {
    SceneObject& door = makeObject(R"({"ClipPlayer": {"clip": "test/clips/slide"}, "OptiTwoStateAnimation": "."})");
    auto& animation = partOf<OptiTwoStateAnimation>(door);
    std::string heard;
    animation.SetAnimationEndMethod([&](bool on) { heard += on ? "open " : "shut "; });
    animation.AddEvent(std::make_unique<OTADelegateTimeEvent>([&] { heard += "up "; }, true, 0.5f));
    animation.AddEvent(std::make_unique<OTADelegateTimeEvent>([&] { heard += "down "; }, false, 0.5f));
    // The first argument is the state to go to and the second skips the way there. Turning round
    // at 0.6 leaves 0.6 seconds back to 0, which the later 0.8 cover, and passes 0.5 again for the
    // event of the off direction.
    animation.Play(true, false);
    stepSeconds(0.6f);
    EXPECT_NEAR(xOf(door), 6, 0.4f);
    animation.Play(false, false);
    stepSeconds(0.8f);
    EXPECT_EQ(xOf(door), 0);
    animation.Play(true, true);
    step(2);
    // Rest is just short of the end, at 9.99, because a looping clip at its full second would show
    // its start again.
    EXPECT_NEAR(xOf(door), 9.99f, 1e-3);
    // No open is heard: the first opening was turned round before its end, and the instant one
    // calls neither the event nor the end method.
    EXPECT_EQ(heard, "up down shut ");
    EXPECT_FALSE(partOf<ClipPlayer>(door).isEnabled());
}

TEST_F(ClipPlayers, AMomentIsShownAndARandomStartIsSet) {
    SceneObject& gauge = makeObject(
        R"({"ClipPlayer": {"clip": "test/clips/slide"}, "OptiMomentFactorAnimation": {"animation": ".", "f": 1}})");
    SceneObject& leaf = makeObject(R"({"ClipPlayer": {"clip": "test/clips/slide"},
                                       "RandomAnimationTimeAndSpeed": ["slide", ".", [0, 0], [0.4, 0.6]]})");
    step(5);
    EXPECT_NEAR(xOf(gauge), 9.99f, 1e-3);
    EXPECT_FALSE(partOf<ClipPlayer>(gauge).isEnabled());
    // The speed range [0, 0] holds the clip still, so x stays where the random start of 0.4 to 0.6
    // put it, between 4 and 6.
    EXPECT_NEAR(xOf(leaf), 5, 1);
}

TEST_F(ClipPlayers, AListFadesIntoEachClipAndDropsTheOldOnes) {
    assets().addFile("resources/Animations/Cat/Walk.template.json",
                     R"({"OptiListAnimationBrefab": "test/clips/slide"})");
    assets().addFile("resources/Animations/Cat/Sit.template.json", R"({"OptiListAnimationBrefab": "test/clips/pose"})");
    SceneObject& cat = makeObject(R"({"ClipPlayer": {}, "OptiListAnimation": [".", "Walk", "Cat"]})");
    auto& player = partOf<ClipPlayer>(cat);
    stepSeconds(0.5f);
    EXPECT_NEAR(xOf(cat), 5, 0.4f);
    // There is no template named Fly, so that call changes nothing and Walk plays on until Sit.
    partOf<OptiListAnimation>(cat).Play("Fly");
    partOf<OptiListAnimation>(cat).Play("Sit");
    stepSeconds(0.2f);
    EXPECT_EQ(player.states().size(), 2u);
    // Slide would be at 7 after 0.7 seconds and pose is at -5; halfway through the fade they give
    // 1.
    EXPECT_NEAR(xOf(cat), 1, 0.6f);
    stepSeconds(0.4f);
    EXPECT_EQ(player.states().size(), 1u);
    EXPECT_EQ(xOf(cat), -5);
    EXPECT_FALSE(player.isEnabled());
}

} // namespace
} // namespace dv::kit
