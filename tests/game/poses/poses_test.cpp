// What a character holds, where it sits, and how the two give way to each other and come back after a restart.

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "core/types/type_registry.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/storage/data_folder.h"
#include "game/characters/character.h"
#include "game/characters/character_settings.h"
#include "game/clothing/body_part.h"
#include "game/emotions/switch_emotions.h"
#include "game/figures/figure_runtime.h"
#include "game/objects/game_settings.h"
#include "game/poses/character_runtime.h"
#include "game/poses/hand_support.h"
#include "game/poses/mouth_supports.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/spawning.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/snapping.h"
#include "game/sorting/sorting_manager.h"
#include "services/bundles/bundle_cache.h"
#include "support/game/character_test.h"
#include "support/services/services_test.h"

namespace dv::game {
namespace {

using Case = NonHandsState::Case;
using Type = HandsState::Type;
using test::analyticsEvents;

// What is carried to the "NearHand" place ends up in the right hand.
constexpr auto RIGHT = HoldingHandTypeSpine_2::CloserHand_Right;
constexpr auto LEFT = HoldingHandTypeSpine_2::FartherHand_Left;

// Food that does not object to being eaten, so a refusal in a test comes from somewhere else.
class Snack final : public ISerializedInteractable, public IEdible {
public:
    InteractableObjectBaseInit& GetInit() const override { return owner(); }
    bool preventFromEating() const override { return false; }
    Color GetColor() const override { return {1, 0, 0, 1}; }
};

/// Flows from the second frame of pouring on.
class Juice final : public ISerializedInteractable, public IDrinkable {
public:
    Handle<TriggerForwarder> specificGivingTriggerForwarder() const override { return {}; }
    bool CanGiveTo(const Handle<LiquidContainerType>&) const override { return true; }
    float GetMaxTransferSpeed() const override { return 0.25f; }
    float defaultPourSpeed() const override { return 2; }
    // The first call only tilts the cup: the exchange returns the old false, and the && then skips
    // the draining. Later calls drain until StopPouring resets the flag, after which the next pour
    // starts with a dry frame again.
    bool pourInto(InteractableObjectBaseInit&, float speed) override {
        return std::exchange(isTilted, true) && drain(speed);
    }
    void StopPouring() override { isTilted = false; }
    bool hasAnyLiquids() const override { return left > 0; }
    Color color1ForShaderOrWhenEmpty() const override { return {1, 1, 0, 1}; }
    // Takes one frame's share at 60 frames a second and stops at zero. The result tells whether
    // anything was left before the call, so the call that empties the cup still returns true.
    bool drain(float speed) override { return std::exchange(left, std::max(0.f, left - speed / 60)) > 0; }

    // A full cup is 1; at a speed of 0.25 it lasts four seconds.
    float left = 1;
    bool isTilted = false;
};

// Each emotion stands for one rule. "jump" does not go with a seat, "think" leaves the hands plain
// holding and "freeze" leaves them nothing; "lounge" and "sleep" do not admit a main emotion
// beside them. The order in a seat's set matters, as its first emotion is the one a character
// starts with there: "sit" on the chair, "sleep" in the bed.
constexpr auto EMOTIONS = R"({
  "glad": "TovoSpineBoolAsset", "lounging": "TovoSpineBoolAsset", "dancing": "TovoSpineBoolAsset",
  "waving": "TovoSpineBoolAsset", "seated": "TovoSpineBoolAsset",

  "smile": {"TovoSpineCharacterNonHandsEmotionMain": {"setBool": ["glad"]}},
  "jump": {"TovoSpineCharacterNonHandsEmotionMain": {"allowSnappingEmotion": false}},
  "think": {"TovoSpineCharacterNonHandsEmotionMain": {"allowHands": "AllowOnlyDefaultsAnimations_HoldingReach"}},
  "freeze": {"TovoSpineCharacterNonHandsEmotionMain": {"allowHands": "Disallow"}},
  "wink": {"TovoSpineCharacterNonHandsEmotionMain": {"setBool": ["glad"], "isTemporary": true, "mainInteractions": [
    {"PlaySpineAnimationsEntry": {"trackId": "body", "animationIn": "sit"}}]}},
  "feelings": {"TovoSpineCharacterNonHandsEmotionMainSet": {"emotions": ["wink"]}},
  "controller": {"SpineCharacterInteractionsController": {"trackDatas": ["body"], "entries": [
    {"PlayTemporarySpineAnimationsEntry": {"emotion": "wink"}}]}},

  "sit": "TovoSpineCharacterNonHandsEmotionSnapper",
  "lounge": {"TovoSpineCharacterNonHandsEmotionSnapper": {"setBool": ["lounging"], "allowMainEmotion": false,
                                                          "allowHands": "AllowOnlyDefaultsAnimations_HoldingReach"}},
  "sleep": {"TovoSpineCharacterNonHandsEmotionSnapper": {"allowHands": "Disallow", "allowMainEmotion": false}},
  "chair": {"TovoSpineCharacterNonHandsEmotionSnapperSet": {"emotions": ["sit", "lounge"]}},
  "bed": {"TovoSpineCharacterNonHandsEmotionSnapperSet": {"emotions": ["sleep"]}},

  "bow": "TovoSpineCharacterNonHandsEmotionSurface",
  "dance": {"TovoSpineCharacterNonHandsEmotionSurface": {"setBool": ["dancing"]}},
  "stage": {"TovoSpineCharacterNonHandsEmotionSurfaceSet": {"emotions": ["bow", "dance"]}},

  "wave": {"TovoSpineCharacterHandHeldEmotionRegular": {"putItemInThisHandTransform": "FartherHand_Left",
                                                        "setBool": ["waving"], "snappedScale": 1.5}},
  "hug": {"TovoSpineCharacterHandHeldEmotionRegular": {"putItemInThisHandTransform": "BothHands"}},
  "swing": {"TovoSpineCharacterHandHeldEmotionRegular": {"allowSnapping": false}},
  "flag": {"TovoSpineCharacterHandHeldEmotionSet": {"emotions": ["swing", "wave"], "forceAssignEmotion": true}}
})";

// Fixture around one doll. Her runtime keeps two states, one for the hands and one for the pose of
// the rest of her, and each can force a change in the other. The helpers act on the runtime
// directly or through the seats, and read both states back in a short form.
class PosesTest : public test::CharacterTest {
protected:
    void registerTypes(TypeRegistry& types) override {
        CharacterTest::registerTypes(types);
        // The names have to be registered before a template that uses "Snack" or "Juice" is read.
        types.add<Snack>("Snack");
        types.add<Juice>("Juice");
    }

    void SetUp() override {
        CharacterTest::SetUp();
        addFile("pose.assets.json", EMOTIONS);
        // The three differ only in name, which is how hands() tells them apart.
        for (const std::string name : {"ball", "bear", "book"}) {
            addTemplate(name, objectWith("test/trinket", R"("HandHeld": {})"));
        }
        // Another kind of character wears it on a hand.
        addTemplate("mitten", objectWith("test/trinket", R"("HandHeld": {"handHeldType": "Glove"})"));
        // The set "feelings" holds only "wink", so that is the one main emotion a saved record can
        // bring back to this doll. The "drank" trigger lets a test count finished drinks.
        addTemplate(
            "doll",
            objectWith(
                "test/doll", R"("SpineCharacter": {"hasEmotions": {"emotions": "pose/feelings"},
            "bodyParts": {"0": {"drinking": {"finishedDrinkingTrigger": "drank"}}}})",
                R"("children": {"Figure": {"TovoSpineAnimation": {"animationControllerRef": "pose/controller"}}})"));
        // "lounge" has a snap point of its own, "Edge", while "sit" uses the holder's "Seat". The
        // variable "seated" belongs to the chair and holds for both emotions.
        addTemplate("chair", seat(R"("emotionsSet": "pose/chair",
            "spineCharacterVariablesChange": {"changeBool": [["pose/seated", true]]},
            "emotionSettings": {"pose/lounge": {"snapPointOverride": "Edge"}})"));
        addTemplate("bed", seat(R"("emotionsSet": "pose/bed")"));
    }

    // Both arguments are pasted in as JSON. The first goes inside the braces of the holder type
    // and may be empty; the second follows a closing brace, so it has to bring its own leading
    // comma.
    static std::string seat(std::string_view holderType, std::string_view moreProperties = "") {
        return objectWith(
            "test/toy",
            format(R"("SnapperHolder": {{"snapTypes": [{{"CharacterHolderType": {{{}}}}}],
                                                       "snapParent": "Seat", "onSnapperLimitReachedAction": "PreventSnapping"}}{})",
                   holderType, moreProperties),
            R"("SnapperHolderForwarder": {}, "children": {"Seat": {"position": [0, 0.6]}, "Edge": {"position": [0.7, 0.6]}})");
    }

    /// The doll stands in the middle, with the things to its left.
    void openWith(std::initializer_list<std::string> things, const std::string& sceneObjects = "{}") {
        open(sceneObjects);
        spawnDoll(1, "doll");
        float x = -5.5f;
        for (const std::string& thing : things) {
            // The exchange passes on the old x and moves it along, so three things stand at -5.5,
            // -4.2 and -2.9.
            spawn(thing, {std::exchange(x, x + 1.3f), GROUND_Y});
        }
    }

    template <class T = ITovoSpineCharacterEmotion>
    static Handle<T> asset(const std::string& name) {
        // Loaded as a plain asset and cast afterwards, so T can be an interface.
        return assets().load<Asset>("pose/" + name).as<T>();
    }

    // Fetched anew on each call, so it stays right after a relaunch has replaced the doll.
    SpineCharacterInit& runtime() const { return *doll().emotions(); }
    Case pose() const { return runtime().nonHandsState().which(); }
    bool is(const std::string& variable) const { return doll().GetBool(asset<TovoSpineBoolAsset>(variable)); }

    /// "left, right, both", by name.
    std::string hands() const {
        const HandsState state = runtime().handsState();
        const auto nameOf = [](const HandsState::Item& item) {
            // An item that the state names but that is not snapped to a hand is marked "(loose)".
            // A bare name in an expected text therefore vouches for the state and for the object.
            return item.isEmpty() ? "-" : item->init().name() + (item->IsHandHeldSnapped() ? "" : " (loose)");
        };
        return nameOf(state.left) + ", " + nameOf(state.right) + ", " + nameOf(state.both);
    }

    // Puts the item in the hand without any dragging, so the hands can be checked in the same
    // frame.
    void give(const std::string& item, HoldingHandTypeSpine_2 hand) {
        runtime().DefaultHoldInHand_FromResolveInteractionsOrTriggersOnly(property<IHandHeld>(item), hand,
                                                                          doll().handHeldSnapType());
    }
    // The item need not be in a hand already; an emotion can also fetch one that lies on the
    // ground.
    void play(const std::string& emotion, const std::string& item) {
        runtime().SetHandEmotion(property<IHandHeld>(item), *asset<ITovoSpineCharacterHandHeldEmotion>(emotion),
                                 doll().handHeldSnapType(), commonArgs());
    }
    void feel(const std::string& emotion) {
        runtime().SetMainEmotion(*asset<ITovoSpineCharacterNonHandsEmotionMain>(emotion));
    }
    // A failed ASSERT ends only this helper, so a test that goes on finds the doll unseated.
    void sitOn(const std::string& holder) {
        ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(property<ICustomSnapperHolder>(holder), doll().init(),
                                                           commonArgs()));
    }
    void lounge() {
        runtime().SetSnapperEmotion(*asset<ITovoSpineCharacterNonHandsEmotionSnapper>("lounge"),
                                    asset<ITovoSpineCharacterNonHandsEmotionSnapperSet>("chair"));
    }
    void destroy(const std::string& name) {
        Spawning::Destroy(object(name), resolver(), Spawning::DeletePurpose::Destroy, 0);
    }
    std::string parentOfDoll() const { return doll().init().transform().parent()->sceneObject().name(); }
    EatingSupport& eating() const { return *bodyPart("head").eating(); }
    DrinkingSupport& drinking() const { return *bodyPart("head").drinking(); }

    /// How often that trigger fires from now on.
    std::shared_ptr<int> count(const std::string& name) const {
        // Shared, because the subscriber goes on counting after this function has returned.
        const auto times = std::make_shared<int>();
        doll().animationInit().onTrigger().Subscribe(
            doll().init().sceneObjectTracker(),
            [=](const TovoAnimationTrigger& trigger) { *times += trigger.name() == name; });
        return times;
    }
};

TEST_F(PosesTest, AHandReachesForWhatComesNearAndTakesItInPlaceOfWhatItHeld) {
    openWith({"ball", "bear"});
    carry("ball", place("NearHand"));
    // The finger still holds the ball here, so the hand reaches for it but does not have it yet.
    EXPECT_EQ(runtime().handsState().rightType, Type::DefaultReaching);
    player.up(0);
    settle();
    EXPECT_EQ(hands(), "-, ball, -");
    EXPECT_EQ(object("ball").transform().parent(), &doll().handHeldBodyParts().find(RIGHT)->first->snapParent());
    EXPECT_EQ(analyticsEvents("handheld").at(0).parameters,
              (Analytics::Parameters{{"item", object("ball").GetObjectName()},
                                     {"character", doll().init().GetObjectName()},
                                     {"zone", "???"},
                                     {"location", SCENE_ADDRESS}}));

    // The right hand is taken, so the ball has to make way; within the second it falls to the
    // ground.
    give("bear", RIGHT);
    stepSeconds(1);
    EXPECT_EQ(hands(), "-, bear, -");
    EXPECT_TRUE(object("ball").IsSnappedToSurface());

    // The state must let go of an item that no longer exists.
    destroy("bear");
    step(5);
    EXPECT_EQ(hands(), "-, -, -");
}

// A doll wears no glove made for the neighbours, so it holds one as it holds anything else, also after a restart.
TEST_F(PosesTest, AGloveBroughtToAHandIsHeldLikeAnyThing) {
    openWith({"mitten"});
    carry("mitten", place("NearHand"));
    EXPECT_EQ(runtime().handsState().rightType, Type::DefaultReaching);
    player.up(0);
    settle();
    EXPECT_EQ(hands(), "-, mitten, -");
    EXPECT_EQ(object("mitten").transform().parent(), &doll().handHeldBodyParts().find(RIGHT)->first->snapParent());

    relaunch();
    EXPECT_EQ(hands(), "-, mitten, -");
    // Let go one unit above the ground, the glove has to fall before it can lie on a surface.
    carry("mitten", {-4, GROUND_Y + 1});
    player.up(0);
    settle();
    EXPECT_EQ(hands(), "-, -, -");
    EXPECT_TRUE(object("mitten").IsSnappedToSurface());
}

TEST_F(PosesTest, HandEmotionsMoveOrDropWhatIsInTheirWay) {
    openWith({"ball", "bear", "book"});
    give("ball", LEFT);
    give("bear", RIGHT);
    // The sign is dropped, as the scale of an object under a mirrored parent can be negative.
    const float size = std::abs(object("bear").transform().lossyScale().x);
    // "wave" wants its item in the left hand. The bear moves there from the right, and the ball it
    // displaces changes over to the right hand and does not fall. The bear also grows to the 1.5
    // of "snappedScale".
    play("wave", "bear");
    EXPECT_EQ(hands(), "bear, ball, -");
    EXPECT_TRUE(is("waving"));
    EXPECT_NEAR(std::abs(object("bear").transform().lossyScale().x), 1.5f * size, 0.01f);

    // Holding with both hands leaves no room for anything else, so the other two items are dropped
    // and "wave" ends along with its variable.
    play("hug", "book");
    EXPECT_EQ(hands(), "-, -, book");
    EXPECT_FALSE(is("waving"));
    EXPECT_FALSE(property<IHandHeld>("ball").IsHandHeldSnapped());
    // Neither hand is free during a hug, so the request to reach has no effect.
    runtime().StartReachingWithHand_FromResolveInteractionsOnly(LEFT);
    EXPECT_EQ(runtime().handsState().leftType, Type::Nothing);

    // Ends the emotion but not the holding: the book stays, in the left hand and in a plain hold.
    runtime().ClearAllHandsEmotions(doll().handHeldSnapType());
    EXPECT_EQ(hands(), "book, -, -");
    EXPECT_EQ(runtime().handsState().leftType, Type::DefaultHold);

    // Here the hug is broken up by a new item in the left hand, and the book moves to the right
    // hand where it would otherwise be in the way.
    play("hug", "book");
    give("ball", LEFT);
    EXPECT_EQ(hands(), "ball, book, -");

    // The bear was dropped long ago, so the request is answered with a message in the log.
    runtime().ClearHandEmotion(property<IHandHeld>("bear"), doll().handHeldSnapType());
    EXPECT_TRUE(log.take("that is not in hand"));
}

TEST_F(PosesTest, ADropEmptiesOnlyAHandThatHoldsAndTheRunningEmotionsComeInTheirOrder) {
    openWith({"ball", "bear"});
    give("ball", LEFT);
    give("bear", RIGHT);
    // BothHands means one item held by the two hands together, not each hand in turn, so two
    // separately held items stay.
    runtime().DropFromHand(HoldingHandSpine_3::BothHands, true);
    EXPECT_EQ(hands(), "ball, bear, -");
    runtime().DropFromHand(HoldingHandSpine_3::FartherHand_Left, true);
    EXPECT_EQ(hands(), "-, bear, -");

    runtime().StartReachingWithHand_FromResolveInteractionsOnly(LEFT);
    const HandsState reaching = runtime().handsState();
    ASSERT_EQ(reaching.leftType, Type::DefaultReaching);
    int changes = 0;
    runtime().handsStateRx().Subscribe(doll().init().sceneObjectTracker(), [&](const HandsState&) { ++changes; });
    // Subscribing may already call the handler once, so the count up to here is the one to compare
    // with.
    const int afterSubscribing = changes;
    // A hand that merely reaches holds nothing to drop, and setting a state equal to the current
    // one must not wake the subscribers.
    runtime().DropFromHand(HoldingHandSpine_3::FartherHand_Left, true);
    runtime().SetHandsState(reaching);
    EXPECT_EQ(runtime().handsState(), reaching);
    EXPECT_EQ(changes, afterSubscribing);

    using Emotions = std::vector<Handle<ITovoSpineCharacterEmotion>>;
    feel("smile");
    // The order is left hand, right hand, then main emotion.
    EXPECT_EQ(runtime().runningEmotions(), (Emotions{reaching.leftEmotion, reaching.rightEmotion, asset("smile")}));
    // An emotion for both hands comes after the main one, and the separate entries of the two
    // hands are gone.
    play("hug", "ball");
    EXPECT_EQ(runtime().runningEmotions(), (Emotions{asset("smile"), asset("hug")}));
}

TEST_F(PosesTest, AnEmotionThatTheSkinsShowMarksThemWhenItComesAndWhenItGoes) {
    openWith({"ball"});
    give("ball", RIGHT);
    play("wave", "ball");
    runtime().emotionsThatAffectsSkins.insert(asset("wave"));
    const auto marksSkins = [&](const std::function<void()>& change) {
        // A landing sorts first what was moved before it in the frame, and a person sorted is drawn in her skins as
        // they are then: what was moved before the change is sorted before it, so that the change's own mark stays.
        commonArgs().sortingManager->SortIfAskedFor();
        // Cleared right before the change, so that a mark found afterwards can only come from it.
        doll().skinsAreDirty = false;
        change();
        return doll().skinsAreDirty;
    };
    // "smile" is not in the set yet, so its start leaves the skins alone.
    EXPECT_FALSE(marksSkins([&] { feel("smile"); }));
    // "wave" had moved the ball to the left hand, so dropping it there ends the emotion, and going
    // counts as much as coming.
    EXPECT_TRUE(marksSkins([&] { runtime().DropFromHand(HoldingHandSpine_3::FartherHand_Left, true); }));

    // "smile" has been running since the first check, so it can be cleared first and then started
    // again.
    runtime().emotionsThatAffectsSkins.insert(asset("smile"));
    EXPECT_TRUE(marksSkins([&] { runtime().ClearNonHandMainEmotion(); }));
    EXPECT_TRUE(marksSkins([&] { feel("smile"); }));
}

TEST_F(PosesTest, AnItemStartsItsForcedEmotionForThatHandUnlessTheSeatForbidsIt) {
    addTemplate("flag",
                objectWith("test/trinket", R"("HandHeld": {"emotionSets": {"snap/types/Sitting": "pose/flag"}})"));
    openWith({"flag", "chair"});
    // "swing" comes first in the set, but the left hand gets "wave", the one made for it.
    give("flag", LEFT);
    EXPECT_EQ(runtime().handsState().leftEmotion, asset("wave"));
    // The same flag changes hands, and the forced emotion is chosen afresh for the new one.
    give("flag", RIGHT);
    EXPECT_EQ(hands(), "-, flag, -");
    EXPECT_EQ(runtime().handsState().rightEmotion, asset("swing"));

    // "swing" does not allow sitting, so taking the seat ends it and the flag falls.
    sitOn("chair");
    EXPECT_EQ(hands(), "-, -, -");
    // Given to a seated character, the flag is held plainly: a forced emotion does not drive her
    // off the chair.
    give("flag", RIGHT);
    EXPECT_EQ(runtime().handsState().rightType, Type::DefaultHold);
    EXPECT_EQ(pose(), Case::SnapperWithEmotion);

    // Asked for by name, the same emotion does win over the seat, and the chair is empty
    // afterwards.
    play("swing", "flag");
    EXPECT_EQ(pose(), Case::Nothing);
    EXPECT_TRUE(property<ICustomSnapperHolder>("chair").TryGetSnappedInits().empty());
}

TEST_F(PosesTest, APoseLeavesTheHandsOnlyWhatItAllows) {
    openWith({"ball", "bed"});
    play("wave", "ball");
    runtime().StartReachingWithHand_FromResolveInteractionsOnly(RIGHT);
    // "think" allows only the default ways of holding: the ball stays in the left hand but "wave"
    // ends, and the right hand stops reaching.
    feel("think");
    EXPECT_EQ(hands(), "ball, -, -");
    EXPECT_EQ(runtime().handsState().leftType, Type::DefaultHold);
    EXPECT_EQ(runtime().handsState().rightType, Type::Nothing);

    // The other way round, a hand emotion that the main one does not allow puts an end to the main
    // one.
    play("wave", "ball");
    EXPECT_EQ(pose(), Case::Nothing);

    runtime().StartReachingWithHand_FromResolveInteractionsOnly(RIGHT);
    // "sleep" forbids the hands everything, so the ball goes, and a later wish to reach is
    // ignored.
    sitOn("bed");
    EXPECT_EQ(runtime().handsState(), HandsState());
    runtime().StartReachingWithHand_FromResolveInteractionsOnly(RIGHT);
    EXPECT_EQ(runtime().handsState(), HandsState());
}

// The emotion of the seat decides over a main emotion beside it; alone, the main emotion decides.
TEST_F(PosesTest, AHandReachesUnlessTheSeatOrElseTheMainEmotionForbidsIt) {
    openWith({"chair", "bed"});
    // A null seat or feeling leaves that step out. The second row tells the rule best: "freeze"
    // alone would forbid the hand to reach, but with "sit" beside it the hand may.
    const struct {
        const char* seat;
        const char* feeling;
        Type right;
    } cases[] = {
        {nullptr, "freeze", Type::Nothing},
        {"chair", "freeze", Type::DefaultReaching},
        {"bed", nullptr, Type::Nothing},
        {"chair", nullptr, Type::DefaultReaching},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(format("{} {}", c.seat ? c.seat : "-", c.feeling ? c.feeling : "-"));
        if (c.seat) {
            sitOn(c.seat);
        }
        if (c.feeling) {
            feel(c.feeling);
            // Makes sure that the main emotion was really taken on beside the seat, as the row
            // would otherwise test the seat alone.
            ASSERT_EQ(runtime().nonHandsState().nullableMainEmotion(), asset("freeze"));
        }
        runtime().StartReachingWithHand_FromResolveInteractionsOnly(RIGHT);
        EXPECT_EQ(runtime().handsState().rightType, c.right);
        // Each row ends with hands, feeling and seat cleared, whether or not it had set them, and
        // a second in which she can come to rest before the next row.
        runtime().StopReachingWithHand_FromResolveInteractionsOnly(RIGHT);
        runtime().ClearNonHandMainEmotion();
        doll().TryUnsnap();
        stepSeconds(1);
    }
}

TEST_F(PosesTest, ASeatsEmotionsMoveTheCharacterBetweenItsPoints) {
    openWith({"chair", "ball"});
    sitOn("chair");
    step(3);
    EXPECT_EQ(runtime().nonHandsState().nullableSnapperEmotion(), asset("sit"));
    EXPECT_TRUE(is("seated"));

    // The emotion changes at once but the move to another point comes later, so right after the
    // call she is still at "Seat".
    lounge();
    EXPECT_EQ(parentOfDoll(), "Seat");
    step(2);
    EXPECT_EQ(parentOfDoll(), "Edge");
    EXPECT_TRUE(is("lounging"));

    // Lounging allows only plain holding, so it sits up.
    play("wave", "ball");
    step(2);
    EXPECT_EQ(runtime().nonHandsState().nullableSnapperEmotion(), asset("sit"));
    EXPECT_EQ(parentOfDoll(), "Seat");
    EXPECT_FALSE(is("lounging"));

    // The move of the next frame must not seat it again.
    lounge();
    // The block is set in the frame in which "lounge" was asked for, while the move to "Edge" is
    // still to come. It has to take her off the chair and end the chair's variable too.
    doll().SetSnapperBlockedState("ice", true, {});
    step(3);
    EXPECT_EQ(pose(), Case::Nothing);
    EXPECT_FALSE(is("seated") || is("lounging") || doll().IsSnapperInteractable({}));

    // The block is lifted under the name it was set with.
    doll().SetSnapperBlockedState("ice", false, {});
    sitOn("chair");
    lounge();
    // The chair disappears with the move to its edge still pending, and she has to end up on the
    // ground.
    destroy("chair");
    stepSeconds(1);
    EXPECT_EQ(pose(), Case::Nothing);
    EXPECT_TRUE(doll().init().IsSnappedToSurface());
}

TEST_F(PosesTest, AMainEmotionStaysInASeatOnlyIfBothAllowIt) {
    openWith({"chair", "bed"});
    feel("smile");
    sitOn("chair");
    // "sit" has nothing against a main emotion, so "smile" is kept through sitting down and
    // getting up.
    EXPECT_EQ(pose(), Case::SnapperWithEmotionAndMainEmotion);
    doll().TryUnsnap();
    EXPECT_EQ(pose(), Case::MainEmotion);
    EXPECT_TRUE(is("glad"));

    sitOn("chair");
    // "lounge" does not admit a main emotion, so "smile" and its variable end.
    lounge();
    EXPECT_EQ(pose(), Case::SnapperWithEmotion);
    EXPECT_FALSE(is("glad"));
    // The latest wish wins: "smile" cannot stand beside "lounge", so the seat goes back to "sit",
    // which allows it.
    feel("smile");
    EXPECT_EQ(pose(), Case::SnapperWithEmotionAndMainEmotion);
    EXPECT_EQ(runtime().nonHandsState().nullableSnapperEmotion(), asset("sit"));

    // "jump" cannot be combined with any seat, so going back to "sit" does not help and she leaves
    // the chair.
    feel("jump");
    EXPECT_EQ(log.take("Should not happen"), 1);
    step(3);
    EXPECT_EQ(pose(), Case::MainEmotion);
    EXPECT_FALSE(is("glad"));
    // Asking for the emotion that is already running is reported.
    feel("jump");
    EXPECT_EQ(log.take("Trying to set same main emotion jump"), 1);

    sitOn("chair");
    // From the chair straight into the bed, with no unsnapping in between.
    sitOn("bed");
    step(3);
    EXPECT_EQ(runtime().nonHandsState().nullableSnapperEmotion(), asset("sleep"));
    EXPECT_EQ(holderObjectOf(doll().init()), &object("bed"));
}

TEST_F(PosesTest, ClearingTheEmotionOfASeatThatWasLeftMeanwhileSeatsNobody) {
    openWith({"bed"});
    sitOn("bed");
    step(2);
    // Copied while she is still in the bed, so it goes on naming a seat that she has left by the
    // time it is used.
    const SnapperDataResolved bed = *runtime().nonHandsState().maybeSnapperData();
    doll().TryUnsnap();
    stepSeconds(1);
    ASSERT_TRUE(doll().init().IsSnappedToSurface());

    // As the emotions menu does when its particle lands after she was taken out of the bed.
    runtime().ClearSnapperEmotion(bed);
    EXPECT_EQ(pose(), Case::Nothing);
    EXPECT_FALSE(doll().IsSnapped());
    // She must still be held by the ground alone, so that one unsnap is enough to free her.
    doll().init().TrySurfaceUnsnap();
    EXPECT_FALSE(doll().init().IsSnappedToSurface());
}

TEST_F(PosesTest, ASaveWithTheCharacterInAHolderThatDoesNotHoldHerAndOnTheGroundKeepsHerOnTheGround) {
    openWith({"bed"});
    stepSeconds(1);
    ASSERT_TRUE(doll().init().IsSnappedToSurface());
    auto& bed = property<ICustomSnapperHolder>("bed");
    const auto pair = *SnapTypes::TryInteractSnapTypes(bed, doll());
    // Only the state is told about the bed; nothing snaps her to it. The save will therefore name
    // a holder while she stands on the ground.
    runtime().SetNonHandsState(NonHandsState::SnapperWithEmotion(
        {{bed, doll().init(), pair}}, asset<ITovoSpineCharacterNonHandsEmotionSnapper>("sleep"),
        asset<ITovoSpineCharacterNonHandsEmotionSnapperSet>("bed")));

    reopen();
    EXPECT_EQ(log.take("in a holder that does not hold her; she stays on the surface"), 1);
    EXPECT_EQ(pose(), Case::Nothing);
    EXPECT_TRUE(doll().init().IsSnappedToSurface());
    EXPECT_TRUE(property<ICustomSnapperHolder>("bed").TryGetSnappedInits().empty());
    doll().init().TrySurfaceUnsnap();
    EXPECT_FALSE(doll().init().IsSnappedToSurface());

    // One that the holder does hold comes back in it.
    sitOn("bed");
    // The counterpart: state and holder agree this time, so the warning is not expected and the
    // seat is restored.
    reopen();
    EXPECT_EQ(holderObjectOf(doll().init()), &object("bed"));
    EXPECT_EQ(runtime().nonHandsState().nullableSnapperEmotion(), asset("sleep"));
    EXPECT_FALSE(doll().init().IsSnappedToSurface());
}

TEST_F(PosesTest, AHolderWithoutEmotionsIsLeftAgain) {
    addTemplate("stump", seat(""));
    openWith({"stump"});
    sitOn("stump");
    // Sitting down succeeds at first, and she is put off again within these steps because the
    // holder offers her no emotion.
    step(2);
    EXPECT_TRUE(log.take("that is not in pair with emotions set"));
    EXPECT_TRUE(property<ICustomSnapperHolder>("stump").TryGetSnappedInits().empty());
    // The result is not checked, so the test accepts this message without requiring it.
    log.take("while not snapped to anything");

    // Its first emotion cannot be returned to, so a main emotion gets one more try and no more.
    const auto pair = *SnapTypes::TryInteractSnapTypes(property<ICustomSnapperHolder>("stump"), doll());
    // The state is set by hand to "lounge" on a holder that has no set of its own, a combination
    // that sitting down would not bring about.
    runtime().SetNonHandsState(
        NonHandsState::SnapperWithEmotion({{property<ICustomSnapperHolder>("stump"), doll().init(), pair}},
                                          asset<ITovoSpineCharacterNonHandsEmotionSnapper>("lounge"),
                                          asset<ITovoSpineCharacterNonHandsEmotionSnapperSet>("chair")));
    feel("smile");
    step(2);
    EXPECT_EQ(log.take("that is not in pair with emotions set"), 1);
    EXPECT_EQ(log.take("Should not happen"), 1);
    EXPECT_EQ(pose(), Case::MainEmotion);
}

TEST_F(PosesTest, ASurfacesEmotionEndsWithItsVariablesAndOutlastsARestart) {
    openWith({}, format(R"({{"Stage": {}}})",
                        objectWith("test/table",
                                   R"("Surface": {"characterEmotionSets": {"snap/types/Sitting": "pose/stage"}})",
                                   R"("position": [4, -2.5])")));
    const auto dance = [&] {
        runtime().SetSurfaceEmotion(*asset<ITovoSpineCharacterNonHandsEmotionSurface>("dance"),
                                    asset<ITovoSpineCharacterNonHandsEmotionSurfaceSet>("stage"));
    };
    // She stands on the ground and not on the stage, so the emotion is refused with a message.
    dance();
    EXPECT_TRUE(log.take("Trying to set emotion dance on snapper while not snapped to anything"));

    feel("smile");
    // Lifted off the ground, placed above the stage at x = 4 and dropped; the second gives her
    // time to land.
    doll().init().TrySurfaceUnsnap();
    doll().getTransform().SetPosition2D({4, -1});
    doll().init().TryFalling({});
    stepSeconds(1);
    // The main emotion has survived the change of surface and now stands beside it.
    EXPECT_EQ(pose(), Case::MainEmotion_SurfaceSnap);
    // On a surface the two exclude each other: "dance" takes the place of "smile", variables
    // included.
    dance();
    EXPECT_TRUE(is("dancing") && !is("glad"));

    // Here a temporary emotion never enters the state, but must end all the same.
    feel("wink");
    EXPECT_EQ(pose(), Case::SurfaceSnap);
    EXPECT_TRUE(is("glad") && !is("dancing"));
    // Still on after a few frames, so that the wait below sees the emotion end by itself and not
    // fail at the start.
    step(6);
    EXPECT_TRUE(is("glad"));
    EXPECT_TRUE(stepUntil([&] { return !is("glad"); }));

    dance();
    reopen();
    EXPECT_EQ(runtime().nonHandsState().nullableSurfaceEmotion(), asset("dance"));
    // Asked for again on the restored state. Leaving the surface must then end the emotion and
    // clear its variable.
    dance();
    doll().init().TrySurfaceUnsnap();
    EXPECT_EQ(pose(), Case::Nothing);
    EXPECT_FALSE(is("dancing"));
}

TEST_F(PosesTest, ARideOnToyIsSatOnAndPickedUpAgainUnlessItHasGone) {
    // A toy that is both a seat and something to hold, which the two switching emotions need.
    addTemplate("horse", seat(R"("emotionsSet": "pose/chair")", R"(, "HandHeld": {})"));
    // Three of them, as the test destroys two on the way.
    openWith({"horse", "horse", "horse"});
    // Takes the horse in hand and then plays a hand emotion that leads to the seat: the toy is put
    // down, and once it rests she sits on it in "lounge".
    const auto climbOn = [&] {
        give("horse", RIGHT);
        auto& holder = property<ICustomSnapperHolder>("horse");
        const auto emotion =
            makeOwned<SwitchFromHandHeldToSnapperEmotion>(asset<ITovoSpineCharacterNonHandsEmotionSnapper>("lounge"),
                                                          holder, *SnapTypes::TryInteractSnapTypes(holder, doll()),
                                                          asset<ITovoSpineCharacterNonHandsEmotionSnapperSet>("chair"));
        runtime().SetHandEmotion(property<IHandHeld>("horse"), *emotion, doll().handHeldSnapType(), commonArgs());
    };
    // The way back: an emotion given to the seat that ends with the horse in both hands.
    const auto getOff = [&] {
        const auto emotion = makeOwned<TovoSpineCharacterSwitchFromSnapperEmotionToHandHeld>(
            asset<TovoSpineCharacterHandHeldEmotionBase>("hug"), property<IHandHeld>("horse"),
            doll().handHeldSnapType());
        runtime().SetSnapperEmotion(*emotion, {});
    };
    climbOn();
    step(5);
    EXPECT_EQ(runtime().nonHandsState().nullableSnapperEmotion(), asset("lounge"));
    getOff();
    // Picking the toy up takes time: after 0.4 seconds the hands are still empty, after 0.6 they
    // hold it.
    stepSeconds(0.4f);
    EXPECT_EQ(hands(), "-, -, -");
    stepSeconds(0.2f);
    EXPECT_EQ(hands(), "-, -, horse");

    climbOn();
    step(5);
    getOff();
    // Destroyed while she is about to pick it up, and the next one while she is about to sit on
    // it. Neither may leave a trace in her hands or her pose.
    destroy("horse");
    stepSeconds(0.6f);
    climbOn();
    destroy("horse");
    stepSeconds(0.2f);
    EXPECT_EQ(hands(), "-, -, -");
    EXPECT_EQ(pose(), Case::Nothing);

    // One that keeps rocking is not sat on, and lies where the character stood.
    climbOn();
    // At 60 frames a second this is two seconds, longer than the 1.5 she waits for the toy.
    for (int frame = 0; frame < 120; ++frame) {
        // Tilting it one degree to either side, frame by frame, keeps it from coming to rest and
        // so from being snapped.
        object("horse").transform().setEulerAngles({0, 0, frame % 2 ? 1.f : -1.f});
        step();
    }
    EXPECT_EQ(log.take("failed, as it was not snapped in 1.5 seconds!"), 1);
    EXPECT_EQ(pose(), Case::Nothing);
    EXPECT_EQ(hands(), "-, -, -");
    EXPECT_NEAR(object("horse").position2D().x, doll().init().position2D().x, 0.01f);
}

TEST_F(PosesTest, ACharacterDriesSomeTimeAfterLeavingTheBath) {
    addTemplate("bath", seat(R"("emotionsSet": "pose/chair")",
                             R"(, "CharacterIsWetProperty": {"target": {"SnapperHolderForwarder": "."}})"));
    openWith({"bath"});
    const SpineCharacterSettings& settings = commonArgs().gameSettings().spineCharacterSettings();
    // The waits are measured against the game's own setting, so changing the drying time does not
    // break the test.
    const float dryingTime = settings.secondsUntilAutomaticallyDry().totalSeconds();
    const auto isWetAfter = [&](float seconds) {
        stepSeconds(seconds);
        return doll().GetBool(settings.isWetBoolAsset());
    };
    sitOn("bath");
    step(5);
    doll().TryUnsnap();
    EXPECT_TRUE(isWetAfter(dryingTime - 0.3f));
    // She returns 0.3 seconds before she would be dry. The 0.6 seconds that follow pass that
    // moment, and in the bath she must not dry.
    sitOn("bath");
    EXPECT_TRUE(isWetAfter(0.6f));
    doll().TryUnsnap();
    // Leaving again starts the whole time anew: wet 0.3 seconds before its end, dry 0.3 seconds
    // after it.
    EXPECT_TRUE(isWetAfter(dryingTime - 0.3f));
    EXPECT_FALSE(isWetAfter(0.6f));
}

TEST_F(PosesTest, ASeatedCharacterComesBackSeatedWithWhatItHeldAndItsVoice) {
    openWith({"chair", "ball", "bear"});
    sitOn("chair");
    give("ball", RIGHT);
    // "wave" wants the left hand, so the bear is recorded under "lh" and the ball keeps "rh".
    play("wave", "bear");
    stepSeconds(0.5f);
    const EmotionsSaveData before = runtime().CreateSaveData().ToSaveData();
    // What is absent counts as well: the ball is in a plain hold, so the right hand has no emotion
    // in the record, and there is no main or surface emotion either.
    EXPECT_EQ(before.toJson(), Json::object({{"v", *before.voicesAsset},
                                             {"lh", object("bear").objectId().toJson()},
                                             {"rh", object("ball").objectId().toJson()},
                                             {"le", "pose/wave"},
                                             {"sn", "pose/sit"},
                                             {"si", object("chair").objectId().toJson()},
                                             {"ns", 3}}));
    // Only what is in the hands is listed; the chair is in the record but not among these ids.
    EXPECT_EQ(before.GetReferencedObjectIds(), (std::vector{object("bear").objectId(), object("ball").objectId()}));

    relaunch();
    EXPECT_EQ(runtime().CreateSaveData().ToSaveData(), before);
    EXPECT_EQ(hands(), "bear, ball, -");
    EXPECT_EQ(parentOfDoll(), "Seat");
    // The variables are not part of the record and have to be set again from the emotion and the
    // chair.
    EXPECT_TRUE(is("waving") && is("seated"));
    // Putting things back in her hands after a load must not be reported as if a player had done
    // it.
    EXPECT_TRUE(analyticsEvents("handheld").empty());
}

TEST_F(PosesTest, ARecordKeepsAllThatCanStillBeFound) {
    openWith({"ball"});
    // Runs a record through both stages of loading. Resolve finds the assets and may give nothing,
    // in which case the character is left untouched; SetStateFromSave then looks for the objects.
    // The result tells whether the first stage succeeded.
    const auto restore = [&](const std::string& json) {
        SetStateFromSaveResult results;
        const auto record = EmotionsSaveData::read(Json::parse(json)).Resolve(commonArgs().bundleCache());
        if (record) {
            runtime().SetStateFromSave(*record, resolver(), results);
        }
        return record.isSome();
    };
    const auto voice = runtime().voiceAsset.value();
    // Without its voice nothing of the record is used, not even a pose that could be found.
    EXPECT_FALSE(restore(R"({"v": "lost", "ne": "pose/wink", "ns": 0})"));
    EXPECT_EQ(log.take("Failed to load voices asset: `lost`"), 1);
    EXPECT_EQ(pose(), Case::Nothing);
    EXPECT_EQ(runtime().voiceAsset.value(), voice);

    // A well-formed id of an object that is not there, so the record can be read and only the
    // search fails.
    const std::string gone = IObjectId(SceneObjectId{"Gone"}).toJson().write();
    // The missing object is named twice, as the item in the left hand and as the seat, while the
    // ball in the right hand does exist.
    EXPECT_TRUE(restore(format(R"({{"v": null, "lh": {0}, "rh": {1}, "sn": "pose/sit", "si": {0}, "ns": 3}})", gone,
                               object("ball").objectId().toJson())));
    // One message for the seat and one for the item, each logged once.
    for (const char* error : {"Failed to find snapped to", "` not found."}) {
        EXPECT_EQ(log.take(error), 1) << error;
    }
    // A null voice is not an error, unlike one that cannot be found: the character keeps the voice
    // she has.
    EXPECT_EQ(runtime().voiceAsset.value(), voice);
    EXPECT_EQ(hands(), "-, ball, -");
    EXPECT_EQ(pose(), Case::Nothing);

    runtime().DropFromHand(HoldingHandSpine_3::CloserHand_Right, true);
    restore(R"({"v": null, "ns": 9})");
    EXPECT_TRUE(log.take("Unknown non-hand state index `9`"));
    restore(R"({"ne": "pose/smile"})"); // Not one of this character's.
    EXPECT_EQ(pose(), Case::Nothing);

    // A pose that is still offered comes back only where its case keeps one, also when the rest is lost.
    const struct {
        // The saved number of the pose. Numbers 0, 1 and 4 include a main emotion, so "wink" comes
        // back even when the seat or surface is lost; with the others it is ignored although the
        // record names it.
        int index;
        const char* error;
        Case expected;
    } cases[] = {
        {0, nullptr, Case::MainEmotion},
        {1, "Failed to find surface to", Case::MainEmotion},
        {2, nullptr, Case::Nothing},
        {3, "Failed to find snapped to", Case::Nothing},
        {4, "Failed to find snapped to", Case::MainEmotion},
        {5, "Failed to find surface to", Case::Nothing},
        {6, "Failed to find surface to", Case::Nothing},
        {9, "Unknown non-hand state index `9`", Case::Nothing},
    };
    for (const auto& c : cases) {
        // Every row offers the same three emotions and the same missing object, so only the number
        // decides the outcome.
        restore(format(R"({{"v": null, "ne": "pose/wink", "sn": "pose/sit", "sf": "pose/dance", "si": {}, "ns": {}}})",
                       gone, c.index));
        EXPECT_EQ(pose(), c.expected) << c.index;
        if (c.error) {
            EXPECT_EQ(log.take(c.error), 1) << c.index;
        }
        // Brings the pose back to nothing, so that a row cannot pass on what the one before it
        // left.
        restore(R"({"v": null, "ns": 2})");
    }

    runtime().voiceAsset.setValue({});
    // Even with nothing to tell, the voice is written, as null, and so is the number of the empty
    // pose.
    EXPECT_EQ(runtime().CreateSaveData().ToSaveData().toJson().write(), R"({"v":null,"ns":2})");
}

TEST_F(PosesTest, ATemporaryEmotionThatWasSavedPlaysOnceMoreAndEnds) {
    openWith({});
    // Only the main emotion is filled in and everything else keeps its default, which is enough
    // for the emotion to be taken up.
    EmotionsSaveDataResolved record;
    record.mainEmotion = asset<TovoSpineCharacterNonHandsEmotionMain>("wink");
    SetStateFromSaveResult results;
    runtime().SetStateFromSave(record, resolver(), results);
    step(4);
    EXPECT_EQ(pose(), Case::MainEmotion);
    EXPECT_TRUE(stepUntil([&] { return pose() == Case::Nothing; }));
}

/// Puts `damaged` in place of every emotion state in the saved text.
void replaceEmotionStates(Json& json, const Json& damaged) {
    // Goes down through lists and objects alike, since the state can lie at any depth of the save.
    if (json.isArray()) {
        for (Json& element : json.elements()) {
            replaceEmotionStates(element, damaged);
        }
        return;
    }
    if (!json.isObject()) {
        return;
    }
    if (Json* emotions = json.find("em2")) {
        *emotions = damaged;
        return;
    }
    // The names are copied first, so that the changes go through find and not through the members
    // being walked over.
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.members()) {
        keys.push_back(key);
    }
    for (const std::string& key : keys) {
        replaceEmotionStates(*json.find(key), damaged);
    }
}

// A damaged emotion state costs only itself: the seat's own record seats her again, and the rest of the room is there.
TEST_F(PosesTest, ADamagedEmotionStateCostsNothingElseOfTheLocation) {
    openWith({"chair", "ball", "bear"});
    sitOn("chair");
    give("ball", LEFT);
    stepSeconds(0.5f);
    save();
    // Kept as the undamaged text, from which each row makes its own damaged copy.
    const std::string saved = savedText();
    const std::string ball = object("ball").objectId().toJson().write();
    // The last row can be read but names the ball for both hands. It is kept in the left one,
    // where the other rows end with empty hands.
    const struct {
        std::string record;
        std::string error;
        std::string hands;
    } cases[] = {
        {R"([])", "cannot be read, and is left out: expected an object", "-, -, -"},
        {R"({"v": 5})", "cannot be read, and is left out: expected a text", "-, -, -"},
        {R"({"v": null, "ns": "x"})", "cannot be read, and is left out: expected a whole number", "-, -, -"},
        {R"({"v": null, "ns": 2.5})", "cannot be read, and is left out: expected a whole number", "-, -, -"},
        {R"({"v": null, "lh": "x"})", "cannot be read, and is left out: expected an object", "-, -, -"},
        {R"({"v": null, "si": {"t": 99}, "ns": 5})", "cannot be read, and is left out: Unmatched case", "-, -, -"},
        {format(R"({{"v": null, "lh": {0}, "rh": {0}}})", ball), "`ball` is named for two hands", "ball, -, -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        close();
        restart();
        Json json = Json::parse(saved);
        replaceEmotionStates(json, Json::parse(c.record));
        // Written after the restart and before the opening, as the opening is what reads it.
        engine::dataFolder().write(GamePlaySaving::GetPath(SCENE_ADDRESS), json.write());
        open();
        EXPECT_EQ(log.take(c.error), 1);
        // The expected message was taken out just before, so this finds any further error that the
        // damage has caused.
        EXPECT_THAT(log.takeErrors(), ::testing::IsEmpty());
        for (const char* name : {"doll", "chair", "ball", "bear"}) {
            EXPECT_EQ(objects(name).size(), 1U) << name;
        }
        // The count above does not end the test when it fails, and the checks below need a doll to
        // look at.
        if (objects("doll").empty()) {
            continue;
        }
        EXPECT_EQ(pose(), Case::SnapperWithEmotion);
        EXPECT_EQ(hands(), c.hands);
        // In the last row this must free the hand, which shows that the ball is not stuck in the
        // other one as well; in the rest there is nothing to drop.
        runtime().DropFromHand(HoldingHandSpine_3::FartherHand_Left, true);
        EXPECT_EQ(hands(), "-, -, -");
    }
}

TEST_F(PosesTest, AMouthEatsAWholeStackAndDropsWhatIsNotFood) {
    // Snapper and holder of the same type at once, so each thing can stand on another and carry a
    // third.
    const std::string stacks = R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Stacking"}]},
        "SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Stacking"}]})";
    addTemplate("bun", objectWith("test/trinket", stacks + R"(, "Snack": {})"));
    addTemplate("jam", objectWith("test/trinket", stacks + R"(, "Snack": {})"));
    addTemplate("brick", objectWith("test/trinket", stacks));
    openWith({"bun", "jam", "brick"});
    carry("bun", place("Mouth"));
    // Built on the bun while the finger holds it at the mouth: the jam on the bun and the brick on
    // the jam. Snapping at once lets the checks follow in the same frame.
    for (const auto& [below, above] : {std::pair("bun", "jam"), std::pair("jam", "brick")}) {
        ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(property<ICustomSnapperHolder>(below), object(above),
                                                           commonArgs(), {.isImmediate = true}));
    }
    EXPECT_TRUE(eating().hasOpenMouthForStartingEating());
    const auto triggers = count("eat");

    player.up(0);
    // The mouth is busy from the moment of release and is not open for another bite.
    EXPECT_FALSE(eating().hasOpenMouthForStartingEating());
    EXPECT_EQ(object("jam").transform().parent(), &eating().transform());
    stepSeconds(1);
    EXPECT_TRUE(objects("bun").empty() && objects("jam").empty());
    // The brick has no Snack, so it is not eaten with the two below it and falls.
    EXPECT_TRUE(object("brick").IsSnappedToSurface());
    // One trigger for the whole stack, not one for each piece.
    EXPECT_EQ(*triggers, 1);
}

TEST_F(PosesTest, ANestedObjectIsEatenOrRefusedLikeAnyOther) {
    // The plum is part of the tree's template and has an id of its own kind, yet it is food and
    // can be held.
    addTemplate("tree", objectWith("test/toy", "", R"("children": {"Plum": {"extends": "test/toy",
        "InteractableObjectHolder": {"addressType": "NestedObjectId", "nestedId": "Plum", "interactableObject":
            {"properties": {"Snack": {}, "HandHeld": {}}}}}})"));
    openWith({"tree"});
    const auto [hand, part] = *doll().handHeldBodyParts().find(RIGHT);
    // A blocked body part refuses the item, which shows in the result and not in an error.
    part->SetInteractionsBlockedState("cast", true);
    EXPECT_FALSE(doll().PutItemInHand(property<IHandHeld>("Plum"), *hand, RIGHT, *part, {}));

    eating().StartEating(object("Plum"), commonArgs(), doll());
    EXPECT_EQ(object("Plum").transform().parent(), &eating().transform());
    // The plum goes to the mouth like any food, but it cannot be destroyed like a spawned object,
    // and that is logged.
    EXPECT_TRUE(log.take("object that can not be destroyed"));
}

TEST_F(PosesTest, AMouthDrinksAtTheLesserSpeedWhileACupIsHeldToIt) {
    addTemplate("cup", objectWith("test/trinket", R"("Juice": {})"));
    openWith({"cup"});
    Juice& juice = property<Juice>("cup");
    carry("cup", place("Mouth"));
    ASSERT_TRUE(drinking().maybeStartedDrinking());
    // Taken once drinking has begun, so the dry first frame of the pour does not count.
    const float before = juice.left;
    const auto finished = count("drank");
    stepSeconds(1);
    // The cup would pour at 2 but passes on 0.25 at most, so one second takes a quarter of it. The
    // tolerance of 0.01 is about two frames' worth.
    EXPECT_NEAR(before - juice.left, 0.25f, 0.01f);

    player.up(0);
    // Taking the cup away must stop both sides, the mouth's drinking and the cup's pouring.
    EXPECT_FALSE(drinking().maybeStartedDrinking() || juice.isTilted);
    settle();
    EXPECT_TRUE(object("cup").IsSnappedToSurface());
    EXPECT_EQ(*finished, 1);

    carry("cup", place("Mouth"));
    // Running dry at the mouth ends the drinking too, but the trigger does not fire a second time.
    juice.left = 0;
    step(2);
    EXPECT_FALSE(drinking().maybeStartedDrinking());
    EXPECT_EQ(*finished, 1);
    // Filled again in place, so that drinking can resume and the cup is destroyed in the middle of
    // it.
    juice.left = 1;
    step(3);
    destroy("cup");
    stepSeconds(0.5f);
    EXPECT_FALSE(drinking().maybeStartedDrinking());
}

} // namespace
} // namespace dv::game
