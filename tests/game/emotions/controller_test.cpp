// The controller on a bare figure: what the tracks play, without a character around it.

#include "engine/skeleton/skeleton_player.h"
#include "engine/skeleton/track_mixer.h"
#include "game/emotions/body_emotions.h"
#include "game/emotions/props.h"
#include "game/emotions/sound_entries.h"
#include "game/figures/figure.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_templates.h"
#include "game/register_types.h"
#include "services/bundles/bundle_cache.h"
#include "support/engine/app_test.h"
#include "support/engine/inline_content.h"

namespace dv::game {
namespace {

using SoundType = SpineCharacterVoicesAsset::SoundType;

// Stands in for the figure's usual controller runtime and writes down every change of sound, so
// that tests can compare the whole sequence and not just the latest state.
class Runtime final : public CommonInit {
public:
    Runtime(SpineCharacterInteractionsController& backing, TovoSpineAnimationInit& figure, const ITracker& tracker,
            const AnimationNames& names)
        : CommonInit(backing, figure, tracker, names, {}, true) {}

    /// Each change of sound, by name.
    std::vector<std::string> heard;

private:
    void onAudioStateChanged(const AudioState&, const AudioState& next) override {
        // The empty state is tested first because the other branches look inside `next`. A sound
        // from the entries gives its label, such as "Positive", while one started through
        // PlayTempVoiceSound comes out as "other".
        heard.push_back(!next ? "silence" : next->IsA() ? (*next->ifA())->innerLabelText() : "other");
    }
};

// Each test describes its controller as JSON entries, put together with play(), on() and
// whileGlad(), and hands them to build(). That makes the figure and its Runtime, after which the
// test changes variables or fires triggers, lets time pass and compares playing() with the
// expected tracks. Entries are considered in order, and a later one takes a track from an earlier
// one.
class ControllerTest : public test::AppTest {
protected:
    void registerTypes(TypeRegistry& types) override { game::registerTypes(types); }

    // The order matters. The hook goes first so that no update reaches a figure that is being
    // taken down, then the tracker ends what was registered with it, then the figure goes, and
    // only after it the template cache that it was given.
    void TearDown() override {
        _hook = {};
        tracker.Dispose();
        figure.reset();
        _templates.reset();
        AppTest::TearDown();
    }

    /// The tracks are "body" and "face".
    void build(std::string_view entries, std::string_view moreAssets = "") {
        // The tests' step times lean on these durations. "up" has two times and therefore fires
        // twice in one jump, at 0.2 and 0.4 seconds, before "down" at 0.8.
        assets().addFile("t/stick.rig.json", R"({"bones": {"root": {}}, "slots": {}, "mix": 0, "animations": {
            "idle": {"duration": 1}, "rise": {"duration": 0.5}, "fall": {"duration": 0.5}, "smile": {"duration": 1},
            "jump": {"duration": 1, "events": {"up": [0.2, 0.4], "down": 0.8}}}})");
        // `moreAssets` lands directly in front of "controller", so text passed there has to end
        // with a comma. The default empty string leaves valid JSON. The doubled braces are the
        // literal ones for format().
        assets().addFile("t/a.assets.json", format(R"({{"glad": "TovoSpineBoolAsset", "busy": "TovoSpineBoolAsset", {}
            "controller": {{"SpineCharacterInteractionsController": {{"trackDatas": ["body", "face"], "entries": [{}]}}}}}})",
                                                   moreAssets, entries));
        SceneObject& object = test::makeObject(R"({"WorldSkeleton": {"rig": "t/stick"}, "TovoSpineAnimation":
            {"animationControllerRef": "t/a/controller", "defaultMaterial": "figures/palette",
             "overriddenTransforms": {"lock": "Lock"}}, "children": {"Hand": {}, "Lock": {"position": [0, 1]}}})");
        hand = object.find("Hand")->transform();
        _templates = makeOwned<TemplatesCache>();
        // Makes the figure build a Runtime where it would otherwise choose its own kind. The cast
        // throws if the asset is some other controller.
        const auto createInit = [this](auto& controller, auto& animations, const ITracker& owner, const auto& names) {
            auto made = makeOwned<Runtime>(dynamic_cast<SpineCharacterInteractionsController&>(controller), animations,
                                           owner, names);
            // The handle is taken before the move, because `made` is empty after it. From then on
            // the figure owns the runtime and `runtime` only refers to it.
            runtime = made;
            return Owned<TovoSpineAnimationControllerInitBase>(std::move(made));
        };
        figure =
            makeOwned<TovoSpineAnimationInit>(*object.component<TovoSpineAnimation>(),
                                              TovoSpineAnimationInit::Args{.customUpdateFuncOpt = _update,
                                                                           .tracker = tracker,
                                                                           .createInitDelegate = createInit,
                                                                           .bundleCache = app().local<IBundleCache>(),
                                                                           .templatesCache = _templates});
        // There is no camera to see it.
        figure->skeletonAnimation().setModeWhenInvisible(SkeletonUpdateMode::Full);
        // The figure was given `_update` as its source of updates, so its time moves only when
        // this hook pushes. The two steps let the first choice of entries take effect before a
        // test looks.
        _hook = app().addHook(Phase::Update, [this] { _update.Push(); });
        step(2);
    }

    /// `fields` follow the track's name.
    static std::string play(std::string_view track, std::string_view fields) {
        // `fields` must not be empty and must not end with a comma, as the text before it already
        // does.
        return format(R"({{"PlaySpineAnimationsEntry": {{"trackId": "{}", {}}}}})", track, fields);
    }
    static std::string on(std::string_view trigger, std::string_view entries, std::string_view fields = "") {
        // Here the optional fields come first, so unlike in play() they have to end with a comma.
        return format(R"({{"TriggerEntry": {{{} "trigger": "{}", "entries": [{}]}}}})", fields, trigger, entries);
    }
    static std::string whileGlad(std::string_view entries) {
        return format(R"({{"ConditionsEntry": {{"conditions": [{{"BoolCondition": "glad"}}], "entries": [{}]}}}})",
                      entries);
    }
    static Handle<TovoSpineBoolAsset> variable(const std::string& name) {
        return assets().load<TovoSpineBoolAsset>("t/a/" + name);
    }

    void fire(const std::string& trigger) {
        // The trigger is pushed and then one step is made, so the entries have already reacted
        // when fire() returns. setGlad() works the same way.
        figure->onTrigger().Push(TovoAnimationTrigger(trigger));
        step();
    }
    void setGlad(bool glad) {
        figure->SetBool(variable("glad"), glad);
        step();
    }
    // One line for each busy track, such as "body: idle\nface: smile", and an empty string when
    // nothing plays.
    std::string playing() const { return runtime->runningAnims(); }

    /// Shows a prop at `hand` for as long as `propLife` lasts.
    void showProp(std::string_view fields) {
        // An empty template is enough, as the tests look only at the prop's number and transform.
        assets().addFile("t/prop.template.json", "{}");
        assets().addFile("t/holder.asset.json",
                         format(R"({{"TovoSpineCharacterNonHandsEmotionSnapper": {{"additionalTemporaryItems":
                                    [{{"itemTemplate": "@t/prop", {}}}]}}}})",
                                fields));
        // Tying `propLife` to `tracker` means that props a test leaves behind end in TearDown(),
        // while a test can still end them earlier by disposing `propLife` alone.
        tracker.Track(propLife);
        // build() must have run before this, because `hand` and `runtime` are set there.
        assets()
            .load<TovoSpineCharacterNonHandsEmotionSnapper>("t/holder")
            ->additionalTemporaryItems()[0]
            ->SpawnLogic({.tracker = propLife, .place = {hand, 2}, .isRegistered = true, .controller = runtime});
    }
    /// The registry and the scene must agree.
    int propCount() {
        // The step lets pending spawns and removals go through, so each count also moves the time
        // on a little.
        step();
        EXPECT_EQ(runtime->spawnedAdditionalItems().size(), hand->childCount());
        return hand->childCount();
    }

    // IDLE loops for as long as it is chosen, while JUMP, given as a way in without a loop, runs
    // through once.
    const std::string IDLE = play("body", R"("animationLoop": "idle")");
    const std::string JUMP = play("body", R"("animationIn": "jump")");

    DisposableTracker tracker;
    DisposableTracker propLife;
    Owned<TovoSpineAnimationInit> figure;
    Handle<Runtime> runtime;
    Handle<Transform> hand;

private:
    // Declared after `figure`, this would be destroyed before it if left to the destructor.
    // TearDown() therefore resets both by hand in the opposite order.
    Owned<TemplatesCache> _templates;
    Subject2<Unit> _update;
    FrameHook _hook;
};

TEST_F(ControllerTest, AStatePlaysItsWayInItsLoopAndItsWayOut) {
    build(whileGlad(play("body", R"("animationIn": "rise", "animationLoop": "idle", "animationOut": "fall",
                                    "holdInAnimationForExtraTime": 0.5, "speedOverride": 2)")));
    EXPECT_EQ(playing(), "");
    setGlad(true);
    // Way in and extra hold both run at double speed: (0.5 + 0.5) / 2 gives 0.5 seconds. So "rise"
    // is still there at 0.4 and the loop has begun by 0.6.
    stepSeconds(0.4f);
    EXPECT_EQ(playing(), "body: rise");
    stepSeconds(0.2f);
    EXPECT_EQ(playing(), "body: idle");
    setGlad(false);
    EXPECT_EQ(playing(), "body: fall");
    // The way out also runs at double speed and takes 0.25 seconds.
    stepSeconds(0.35f);
    EXPECT_EQ(playing(), "");
}

TEST_F(ControllerTest, AWayInThatStaysChosenEndsItsStateAndComesBackAfterABreakUnlessItHoldsItsPose) {
    build(play("body", R"("animationIn": "rise")") + "," +
          play("face", R"("animationIn": "smile", "animationOut": "fall", "exitStateWhenInAnimationEnds": false)"));
    // "rise" ends after 0.5 seconds, so this falls into the pause before it starts again. With a
    // pause of about a tenth of a second the plays begin near 0, 0.6 and 1.2, and the last check,
    // near 1.76, meets the pause after the third. "smile" is long past its one second by then but
    // keeps its pose, and its way out does not play.
    stepSeconds(0.54f);
    EXPECT_EQ(playing(), "face: smile");
    stepSeconds(0.1f);
    EXPECT_EQ(playing(), "body: rise\nface: smile");
    stepSeconds(1.12f);
    EXPECT_EQ(playing(), "face: smile");
}

TEST_F(ControllerTest, TheLastEntryToChooseATrackHoldsIt) {
    // "tail" is not among the controller's tracks, so its entry shows nowhere and disturbs
    // nothing. The last part both takes "body" over and clears "face".
    build(IDLE + "," + play("face", R"("animationLoop": "smile")") + "," + play("tail", R"("animationLoop": "idle")") +
          "," + whileGlad(play("body", R"("animationLoop": "rise")") + R"(, {"ClearSpineAnimationsEntry": "face"})"));
    EXPECT_EQ(playing(), "body: idle\nface: smile");
    setGlad(true);
    EXPECT_EQ(playing(), "body: rise");
}

TEST_F(ControllerTest, NoConditionsHoldWhenAllMustAndFailWhenOneWill) {
    const auto branch = [](std::string_view logic, std::string_view track) {
        return format(R"({{"ConditionsEntry": {{"conditions": [], {} "entries": [{}], "entriesIfFalse": [{}]}}}})",
                      logic, play(track, R"("animationLoop": "idle")"), play(track, R"("animationLoop": "smile")"));
    };
    // With no conditions, "all of them" is true and picks "idle", while "one of them" is false and
    // picks "smile" from the entries for the false case.
    build(branch("", "body") + "," + branch(R"("useOrLogic": true,)", "face"));
    EXPECT_EQ(playing(), "body: idle\nface: smile");
}

TEST_F(ControllerTest, AOneShotOutlastsLowerPrioritiesAndYieldsToTheRest) {
    build(IDLE + "," + on("go", JUMP, R"("setBoolWhenActive": "busy",)") + "," +
          whileGlad(play("body", R"("animationLoop": "smile")")));
    // The trigger's entry stands between the other two, so the jump covers the idle loop below it
    // but not the "smile" above it.
    fire("go");
    stepSeconds(0.9f);
    EXPECT_EQ(playing(), "body: jump");
    EXPECT_TRUE(figure->GetBool(variable("busy")));
    stepSeconds(0.2f);
    EXPECT_EQ(playing(), "body: idle");
    EXPECT_FALSE(figure->GetBool(variable("busy")));

    fire("go");
    setGlad(true);
    EXPECT_EQ(playing(), "body: smile");
    // The jump was cut short after a step or so. Its variable must fall back at that moment and
    // not when the jump would have ended.
    EXPECT_FALSE(figure->GetBool(variable("busy")));
}

TEST_F(ControllerTest, AOneShotKeepsItsVoiceAndItsClearedTracksAndStartsOverWhenChosenAgain) {
    build(play("face", R"("animationLoop": "smile")") + "," +
          on("go", play("body", R"("animationIn": "jump", "tracksToClear": ["face"], "playVoiceEntry": "Positive")")));
    fire("go");
    stepSeconds(0.7f);
    EXPECT_EQ(playing(), "body: jump");
    fire("go");
    // That is 1.4 seconds after the first trigger but 0.7 after the second. A jump that had not
    // started over would have ended at 1.
    stepSeconds(0.7f);
    EXPECT_EQ(playing(), "body: jump");
    stepSeconds(0.5f);
    EXPECT_EQ(playing(), "face: smile");
    // The silence in the middle shows that the voice stops and starts anew with the second jump.
    EXPECT_EQ(runtime->heard, (std::vector<std::string>{"Positive", "silence", "Positive", "silence"}));
}

TEST_F(ControllerTest, AnEntrysEndFiresItsTriggerAndStartsItsCooldown) {
    build(whileGlad(play("body", R"("animationIn": "rise", "preventFromEnteringThisStateForDuration": 2,
                                    "emitTriggerOnEnd": "done")")) +
          "," + on("done", play("face", R"("animationIn": "smile")")));
    setGlad(true);
    // "rise" ends at 0.5 seconds and its trigger starts "smile" on the other track.
    stepSeconds(0.7f);
    EXPECT_EQ(playing(), "face: smile");
    // At 2.3 seconds "smile" is over and "rise" is still held back, since the 2 seconds count from
    // its end and run out near 2.5. Counted from its start they would have run out at 2, and
    // "rise" would be playing here.
    stepSeconds(1.6f);
    EXPECT_EQ(playing(), "");
    stepSeconds(0.4f);
    EXPECT_EQ(playing(), "body: rise");
}

TEST_F(ControllerTest, ALimitedLoopStartsAgain) {
    build(play("body", R"("animationLoop": "idle", "limitLoopTime": 2)"));
    stepSeconds(2.5f);
    // The track time goes on growing over the repeats of a loop, so without the limit it would
    // read about 2.5. The restart at 2 leaves 0.5.
    EXPECT_NEAR(figure->skeletonAnimationState().current(0)->trackTime(), 0.5f, 0.1f);
}

TEST_F(ControllerTest, EnumAndRandomEntriesRouteTheChoice) {
    // A weight of 0 keeps the jump from being picked, which makes the random choice predictable.
    // "calm" has no list of its own, so under it nothing is chosen.
    build(format(R"({{"EnumBasedEntry": {{"enumType": "mood", "enums": {{"wild": [
                     {{"RandomEntries": {{"entriesToPickFrom": [{{"weight": 0, "entries": [{}]}}, {{"entries": [{}]}}]}}}}
                 ]}}}}}})",
                 JUMP, IDLE),
          R"("mood": "TovoSpineEnumTypeAsset", "wild": {"TovoSpineEnumCaseAsset": "mood"},
             "calm": {"TovoSpineEnumCaseAsset": "mood"},)");
    EXPECT_EQ(playing(), "");
    figure->SetEnum(assets().load<TovoSpineEnumCaseAsset>("t/a/wild"));
    step(20);
    EXPECT_EQ(playing(), "body: idle");
    figure->SetEnum(assets().load<TovoSpineEnumCaseAsset>("t/a/calm"));
    step();
    EXPECT_EQ(playing(), "");
}

TEST_F(ControllerTest, ATemporaryEmotionPlaysOnceAndATemporaryVoiceSilencesTheEntries) {
    build(R"({"PlayVoiceEntry": "TalkBackground"}, {"PlayTemporarySpineAnimationsEntry": "hop"})",
          format(R"("hop": {{"TovoSpineCharacterNonHandsEmotionMain": {{"mainInteractions": [{}]}}}},)", JUMP));
    runtime->PlayTemporaryEmotion(assets().load<TovoSpineCharacterEmotion>("t/a/hop"));
    runtime->PlayTempVoiceSound(SoundType::Sneeze, 1, false);
    stepSeconds(0.9f);
    EXPECT_EQ(playing(), "body: jump");
    EXPECT_EQ(runtime->heard.back(), "other");
    stepSeconds(0.4f);
    EXPECT_EQ(playing(), "");
    // The background voice returns by itself when the temporary one is over, without any new
    // request.
    EXPECT_EQ(runtime->heard, (std::vector<std::string>{"TalkBackground", "other", "TalkBackground"}));
}

TEST_F(ControllerTest, WithoutACharacterOnlyTheNegatedRoomEditorConditionHolds) {
    const auto when = [](std::string_view condition, const std::string& entry) {
        return format(R"({{"ConditionsEntry": {{"conditions": [{}], "entries": [{}]}}}})", condition, entry);
    };
    // Both conditions are negated, yet only the first holds. The one about an emotion needs a
    // character to ask, and without one it fails even though no emotion is playing.
    build(when(R"({"RoomEditorIsOpenCondition": {"negate": true}})", IDLE) + "," +
              when(R"({"HasEmotionCondition": {"emotion": "hop", "negate": true}})",
                   play("face", R"("animationLoop": "smile")")),
          R"("hop": "TovoSpineCharacterNonHandsEmotionMain",)");
    EXPECT_EQ(playing(), "body: idle");
}

TEST_F(ControllerTest, EventPropsLastUntilTheirStopEvent) {
    build(on("go", JUMP));
    showProp(R"("spawnForEventTemporarily": {"eventName": "up", "stopEventName": "down"})");
    EXPECT_EQ(propCount(), 0);
    fire("go");
    stepSeconds(0.6f);
    // The two "up" events at 0.2 and 0.4 seconds have each left a prop, and the single "down" at
    // 0.8 removes both.
    EXPECT_EQ(propCount(), 2);
    stepSeconds(0.3f);
    EXPECT_EQ(propCount(), 0);
}

TEST_F(ControllerTest, TimedPropsLeaveNothingBehindWhenTheirEntryEnds) {
    build(IDLE);
    showProp(R"("spawnAtAnimStartOrLoopTemporarily": {"duration": 0.5, "delay": 0.2},
                "keepAliveEvenIfTrackerGetsDisposed": true)");
    // In each one-second loop the prop is there from 0.2 to 0.7 seconds. The checks near 0.4, 0.9
    // and 1.3 therefore find it, miss it, and find it again in the second loop.
    stepSeconds(0.4f);
    EXPECT_EQ(propCount(), 1);
    stepSeconds(0.5f);
    EXPECT_EQ(propCount(), 0);
    stepSeconds(0.4f);
    EXPECT_EQ(propCount(), 1);
    // Disposed while a prop is showing: it has to go at once despite the keep-alive setting, and
    // the loops that follow must not bring another.
    propLife.Dispose();
    EXPECT_EQ(propCount(), 0);
    stepSeconds(1);
    EXPECT_EQ(propCount(), 0);
}

TEST_F(ControllerTest, APropKeepsItsShapeAndStaysWithItsLock) {
    build(IDLE);
    showProp(R"("offset": [0.5, 0], "scale": 1.5, "keepXLossyScalePositive": true, "keepWorldRotationAsIdentity": true,
                "lockPositionIfThisBoneDoesNotMove": "lock")");
    // No step has been made since showProp(), so the prop must already exist when that call
    // returns.
    const Transform& prop = hand->child(0);
    step(2);
    hand->setLocalPosition({0.3f, 0, 0});
    hand->setLocalEulerAngles({0, 0, 40});
    step(2);
    // The hand has moved by 0.3 and turned by 40 degrees, but the "Lock" child has not moved, so
    // the prop stays at its offset of 0.5 and upright.
    EXPECT_NEAR(prop.position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(prop.right().x, 1, 1e-3f);

    // The turn is undone first, so that only the mirroring affects the scale measured next.
    hand->setLocalEulerAngles({0, 0, 0});
    figure->root().setLocalScale({-1, 1, 1});
    step(2);
    // 3 is the prop's own scale of 1.5 times the 2 that showProp() passes in `place`. It stays
    // positive although the root is mirrored.
    EXPECT_NEAR(prop.lossyScale().x, 3, 1e-3f);
}

TEST_F(ControllerTest, ABorrowedPartGoesBackOrEndsWithItsItem) {
    build(IDLE);
    SceneObject& box = test::makeObject(R"({"children": {"Lid": {"position": [1, 2]}}})");
    const Handle<Transform> lid = box.find("Lid")->transform();
    // The new position is set so that the return has something to undo: the lid must come back to
    // its old parent and to its old place in it.
    MoveExistingTransformFromItemData::Reparent(propLife, *lid, *hand)->setLocalPosition({5, 5, 0});
    propLife.Dispose();
    EXPECT_EQ(lid->parent(), &box.transform());
    EXPECT_EQ(lid->localPosition(), Vector3(1, 2, 0));

    MoveExistingTransformFromItemData::Reparent(propLife, *lid, *hand);
    // The lid hangs under the hand now, so it does not go down with its box. Disposing then finds
    // no parent to return it to and has to remove it.
    box.destroyNow();
    propLife.Dispose();
    step();
    EXPECT_FALSE(lid);
}

} // namespace
} // namespace dv::game
