// Emotions on a character in a location: what they do with the objects that they are about.

#include "core/types/type_registry.h"
#include "engine/particles/particle_system.h"
#include "game/audio/audio_players.h"
#include "game/emotions/body_emotions.h"
#include "game/emotions/props.h"
#include "game/emotions/switch_emotions.h"
#include "game/emotions/take_off_emotions.h"
#include "game/figures/figure_runtime.h"
#include "game/poses/character_runtime.h"
#include "game/poses/food_hooks.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/surfaces/surface.h"
#include "support/game/character_test.h"

namespace dv::game {
namespace {

const Color JUICE_COLOR{1, 1, 0, 1};

// The smallest thing that can be eaten: it never refuses, and its only link to the scene is the
// object that owns it.
class Morsel final : public ISerializedInteractable, public IEdible {
public:
    InteractableObjectBaseInit& GetInit() const override { return owner(); }
    bool preventFromEating() const override { return false; }
    Color GetColor() const override { return {1, 0, 0, 1}; }
};

// The bag holds no pieces itself. It only names the template from which a piece is made.
class Pouch final : public ISerializedInteractable, public IFoodSource {
public:
    std::vector<TemplateAddress> itemTemplates() const override { return {{"morsel"}}; }
};

/// It gives a quarter of a full cup a second.
class Juice final : public ISerializedInteractable, public IDrinkable {
public:
    Handle<TriggerForwarder> specificGivingTriggerForwarder() const override { return {}; }
    bool CanGiveTo(const Handle<LiquidContainerType>&) const override { return false; }
    float GetMaxTransferSpeed() const override { return 0.25f; }
    float defaultPourSpeed() const override { return 2; }
    // Nothing is ever poured out into another object, so drain() is the only thing that changes
    // `left`.
    bool pourInto(InteractableObjectBaseInit&, float) override { return false; }
    void StopPouring() override {}
    bool hasAnyLiquids() const override { return left > 0; }
    Color color1ForShaderOrWhenEmpty() const override { return JUICE_COLOR; }
    // Written for 60 calls a second: each takes a sixtieth of `speed` and stops at zero. The
    // result tells whether anything was left before the call, so the one that empties the cup
    // still returns true and the next returns false.
    bool drain(float speed) override { return std::exchange(left, std::max(0.f, left - speed / 60)) > 0; }

    // 1 is a full cup.
    float left = 1;
};

// The step times in the tests are built around "meal": it lasts 2 seconds, opening at 0.5 and
// closing at 1.5.
constexpr auto RIG = R"({
  "bones": {"root": {}}, "mix": 0,
  "slots": {"far_hand": {"bone": "root"}, "far_glove": {"bone": "root"}, "body": {"bone": "root"}, "top": {"bone": "root"},
            "head": {"bone": "root"}, "hat": {"bone": "root"}, "near_hand": {"bone": "root"}, "near_glove": {"bone": "root"}},
  "animations": {"idle": {"duration": 1}, "meal": {"duration": 2, "events": {"open": 0.5, "close": 1.5}}}
})";

// In the short form of an entry the names are track, way in and loop, so ["hand", "meal"] plays
// once while ["hand", null, "meal"] goes on. "body" is track 0 and "hand" track 1, which is the
// number that playing() takes in the tests. The order of the emotions in the set does not decide
// between two hands, as one of the tests shows.
constexpr auto EMOTIONS = R"({
  "controller": {"SpineCharacterInteractionsController": {"trackDatas": ["body", "hand"], "entries": [
    {"EmotionsSetBasedEntry": {"emotions": ["eat", "snack", "sip", "gulp", "shake", "stretch", "hum", "lift", "tap",
                                            "tapOnce", "tapAgain"]}},
    {"PlayTemporarySpineAnimationsEntry": "wink"}]}},
  "mood": "TovoSpineBoolAsset",

  "eat": {"TovoSpineCharacterHandHeldEmotionFood": {"eatEvent": "open", "mainInteractions": [
    {"PlaySpineAnimationsEntry": ["hand", "meal"]}]}},
  "snack": {"TovoSpineCharacterHandHeldEmotionFoodBag": {"spawnEvent": "open", "eatEvent": "close",
    "foodItemSpawnInData": {"bone": {"right": "palm"}}, "mainInteractions": [{"PlaySpineAnimationsEntry": ["hand", "meal"]}]}},
  "sip": {"TovoSpineCharacterHandHeldEmotionDrink": {"drinkStartEvent": "open", "drinkEndEvent": "close",
    "speedMultiplierV2": 2, "mainInteractions": [{"PlaySpineAnimationsEntry": ["hand", "meal"]}]}},
  "gulp": {"TovoSpineCharacterHandHeldEmotionDrink": {"drinkStartEvent": "open", "mainInteractions": [
    {"PlaySpineAnimationsEntry": ["hand", null, "meal"]}]}},
  "shake": {"TovoSpineCharacterHandHeldEmotionRegular": {"mainInteractions": [
    {"PlaySpineAnimationsEntry": ["body", null, "idle"]}, {"PlaySpineAnimationsEntry": ["hand", null, "idle"]}]}},

  "lift": {"TovoSpineCharacterHandHeldEmotionRegular": {"putItemInThisHandTransform": "FartherHand_Left",
    "mainInteractions": [{"PlaySpineAnimationsEntry": ["hand", null, "idle"]}]}},
  "tap": {"TovoSpineCharacterHandHeldEmotionRegular": {"mainInteractions": [{"PlaySpineAnimationsEntry": ["hand", null, "meal"]}]}},
  "tapOnce": {"TovoSpineCharacterHandHeldEmotionRegular": {"mainInteractions": [{"PlaySpineAnimationsEntry": ["hand", "meal"]}]}},
  "tapAgain": {"TovoSpineCharacterHandHeldEmotionRegular": {"mainInteractions": [{"PlaySpineAnimationsEntry": {
    "trackId": "hand", "animationIn": "meal", "preventFromEnteringThisStateForDuration": 1}}]}},

  "sit": "TovoSpineCharacterNonHandsEmotionSnapper",
  "stretch": {"TovoSpineCharacterNonHandsEmotionSnapper": {"mainInteractions": [{"PlaySpineAnimationsEntry": ["body", "idle"]}],
    "additionalTemporaryItems": [{"itemTemplate": "@spray", "bone": {"right": "palm"}}]}},
  "seated": {"TovoSpineCharacterNonHandsEmotionSnapperSet": {"emotions": ["sit", "stretch"]}},

  "wink": {"TovoSpineCharacterNonHandsEmotionMain": {"isTemporary": true, "setBool": ["mood"],
    "setEnum": ["test/doll/variables/old"], "mainInteractions": [{"PlaySpineAnimationsEntry": ["body", "idle"]}]}},
  "hum": {"TovoSpineCharacterNonHandsEmotionMain": {"hideInProduction": true, "mainInteractions": [
    {"PlaySpineAnimationsEntry": {"trackId": "body", "animationLoop": "idle", "playLoopingSounds": ["sounds/lift_hum"]}},
    {"PlaySpineAnimationsEntry": {"trackId": "hand", "animationIn": "idle", "playLoopingSounds": ["sounds/lift_hum"],
                                  "preventFromEnteringThisStateForDuration": 9}}]}},
  "nothing": "TovoSpineCharacterNonHandsEmotionMainSet"
})";

// begin() puts the rig, the emotions and the templates in place, opens a scene and adds a doll. A
// test then usually calls give() and playWithItem(), steps past the events of "meal" and looks at
// the hand, the item and the props. Morsel, Pouch and Juice supply just the behaviour that eating
// and drinking ask an item for.
class EmotionsTest : public test::CharacterTest {
protected:
    void registerTypes(TypeRegistry& types) override {
        CharacterTest::registerTypes(types);
        // These names are the keys under which the templates in begin() give an object its
        // property.
        types.add<Juice>("Juice");
        types.add<Morsel>("Morsel");
        types.add<Pouch>("Pouch");
    }

    void begin(const std::string& scene = "{}") {
        // All files and templates have to be added before the scene is opened and the doll
        // spawned, because the doll's template refers to them.
        addFile("test/doll/doll.rig.json", RIG);
        addFile("e.assets.json", EMOTIONS);
        addTemplate("spray", R"({"ParticleSystem": {}})");
        addTemplate("morsel", objectWith("test/rattle", R"("Morsel": {})"));
        addTemplate("pouch", objectWith("test/rattle", R"("Pouch": {})"));
        // The extra spray and skin belong to the cup and not to the emotion: "shake" gets them
        // only when it is played with this item.
        addTemplate("cup", objectWith("test/rattle", R"("Juice": {}, "HandHeld": {"emotionSettings": {"e/shake": {
            "additionalTemporaryItems": [{"itemTemplate": "@spray", "bone": {"right": "palm"}, "useColorFromProperties": true}],
            "additionalSkinsToAddToCharacter": [["splashed", [{"UseSkeletonVisual": "default"}]]]}}})"));
        // "palm" in the emotions leads to the "Palm" child made here, which is why propCount() can
        // simply count that child's children.
        addTemplate("doll", objectWith("test/doll", R"("SpineCharacter": {"bodyParts": {"0": {"drinking": {}}}})",
                                       R"("children": {"Figure": {"children": {"Palm": {}}, "TovoSpineAnimation": {
                                           "animationControllerRef": "e/controller", "overriddenTransforms": {"palm": "Palm"}}}})"));
        open(scene);
        spawnDoll(0, "doll");
    }

    template <class T = TovoSpineCharacterEmotion>
    static Handle<T> asset(const std::string& name) {
        return assets().load<T>("e/" + name);
    }
    SpineCharacterInit& emotions() const { return *doll().emotions(); }
    HandsState::Type hand() const { return emotions().handsState().rightType; }
    int propCount() const { return sceneObject("Palm").childCount(); }

    void give(const std::string& item) {
        // The item goes straight from where it was spawned into the right hand, without being
        // dragged there. The hand is then in its default hold, the state that a finished emotion
        // returns to.
        emotions().DefaultHoldInHand_FromResolveInteractionsOrTriggersOnly(
            *spawn(item, {3, GROUND_Y}).GetProperty<IHandHeld>(), HoldingHandTypeSpine_2::CloserHand_Right,
            doll().handHeldSnapType());
    }
    void playWithItem(const std::string& emotion) {
        // Needs an item in the right hand, so give() or a hold of the test's own has to come
        // first.
        emotions().SetHandEmotion(*emotions().handsState().right,
                                  *asset<TovoSpineCharacterHandHeldEmotionBase>(emotion), doll().handHeldSnapType(),
                                  commonArgs());
    }
};

TEST_F(EmotionsTest, HeldFoodShrinksIntoTheMouthAtTheEventAndIsGoneAtTheEnd) {
    begin();
    give("morsel");
    playWithItem("eat");
    // Just before the food is taken at 0.5 seconds, so it must still have its size. By the next
    // check, at 1 second, it has shrunk to nothing at the mouth.
    stepSeconds(0.4f);
    EXPECT_GT(object("morsel").transform().lossyScale().y, 0.5f);
    stepSeconds(0.6f);
    EXPECT_NEAR(object("morsel").transform().lossyScale().y, 0, 1e-3f);
    EXPECT_NEAR(glm::distance(Vector2(object("morsel").transform().position()), place("Mouth")), 0, 0.01f);
    // At 2.4 seconds the 2-second meal is over. Only now is the object removed and the hand left
    // empty.
    stepSeconds(1.4f);
    EXPECT_TRUE(objects("morsel").empty());
    EXPECT_EQ(hand(), HandsState::Type::Nothing);
}

TEST_F(EmotionsTest, HeldFoodIsEatenFromTheHandWithoutLandingFirst) {
    begin();
    give("morsel");
    settle();
    // A handle and not a reference, since the morsel is destroyed while the subscription is still
    // comparing against it.
    const Handle<InteractableObjectBaseInit> held(object("morsel"));
    // The ground is the only surface here, and it lies under her hand.
    int landings = 0;
    DisposableTracker tracker;
    property<Surface>("Ground").currentlySnapped().Subscribe(
        tracker, [&](const LyingObjects& lying) { landings += static_cast<int>(std::ranges::count(lying, held)); });
    playWithItem("eat");
    stepSeconds(2.5f);
    // Ends the subscription before its result is read, as the callback writes to a local variable.
    tracker.Dispose();
    EXPECT_TRUE(objects("morsel").empty());
    EXPECT_EQ(hand(), HandsState::Type::Nothing);
    EXPECT_EQ(landings, 0);
}

TEST_F(EmotionsTest, HeldFoodThatIsPartOfAnotherObjectIsEatenAsWell) {
    addTemplate("tree", objectWith("test/toy", "", R"("children": {"Plum": {"extends": "test/rattle",
        "InteractableObjectHolder": {"addressType": "NestedObjectId", "nestedId": "Plum", "interactableObject":
            {"properties": {"Morsel": {}}}}}})"));
    begin();
    spawn("tree", {5, GROUND_Y});
    // give() spawns its own item, but this one already exists inside the tree, so it is put in the
    // hand directly.
    emotions().DefaultHoldInHand_FromResolveInteractionsOrTriggersOnly(
        property<IHandHeld>("Plum"), HoldingHandTypeSpine_2::CloserHand_Right, doll().handHeldSnapType());
    playWithItem("eat");
    stepSeconds(1);
    EXPECT_NEAR(object("Plum").transform().lossyScale().y, 0, 1e-3f);
    EXPECT_NEAR(glm::distance(Vector2(object("Plum").transform().position()), place("Mouth")), 0, 0.01f);
    // What belongs to another object stays, however small.
    stepSeconds(1.4f);
    // The end of the meal still asks for the food to be removed, and for a nested object that is
    // refused with this message. The line is expected here and is taken out of the log.
    EXPECT_TRUE(log.take("object that can not be destroyed"));
}

TEST_F(EmotionsTest, TheRightHandsEmotionIsAskedAfterTheLeftOnes) {
    begin();
    const auto hold = [&](HoldingHandTypeSpine_2 hand, const std::string& emotion) {
        IHandHeld& item = *spawn("test/rattle", {3, GROUND_Y}).GetProperty<IHandHeld>();
        emotions().DefaultHoldInHand_FromResolveInteractionsOrTriggersOnly(item, hand, doll().handHeldSnapType());
        emotions().SetHandEmotion(item, *asset<TovoSpineCharacterHandHeldEmotionBase>(emotion),
                                  doll().handHeldSnapType(), commonArgs());
    };
    // The right hand gets its emotion first and the left one last, and both want the "hand" track.
    // "meal" must win all the same: the hands are asked left before right, and the later choice
    // holds the track, whatever the order of the calls.
    hold(HoldingHandTypeSpine_2::CloserHand_Right, "tap");
    hold(HoldingHandTypeSpine_2::FartherHand_Left, "lift");
    step(4);
    ASSERT_EQ(emotions().handsState().leftType, HandsState::Type::UserEmotion);
    ASSERT_EQ(hand(), HandsState::Type::UserEmotion);
    EXPECT_EQ(playing(1), "meal");
}

TEST_F(EmotionsTest, AHandsEmotionThatHasPlayedLeavesTheHandUnlessItIsToComeAgain) {
    begin();
    give("cup");
    // Both rounds use the same cup, so the first has to leave it in a default hold for the second
    // to start from.
    for (const auto& [emotion, comesAgain] : {std::pair("tapOnce", false), std::pair("tapAgain", true)}) {
        SCOPED_TRACE(emotion);
        playWithItem(emotion);
        stepSeconds(1.5f);
        EXPECT_EQ(playing(1), "meal");
        // At 2.2 seconds the 2-second meal has ended in both rounds. "tapAgain" is only waiting
        // out its one second, so it keeps the hand and plays again at 3.2, while "tapOnce" has
        // given the hand back.
        stepSeconds(0.7f);
        EXPECT_EQ(playing(1), "");
        EXPECT_EQ(hand(), comesAgain ? HandsState::Type::UserEmotion : HandsState::Type::DefaultHold);
        stepSeconds(1);
        EXPECT_EQ(playing(1), comesAgain ? "meal" : "");
    }
}

TEST_F(EmotionsTest, APieceComesOutOfTheBagAndTheBagStays) {
    begin();
    give("pouch");
    playWithItem("snack");
    // Between the events: the piece appeared at 0.5 seconds and is eaten at 1.5. By 1.8 it is
    // gone, and at 2.4 the bag is back in its default hold.
    stepSeconds(1);
    EXPECT_EQ(propCount(), 1);
    stepSeconds(0.8f);
    EXPECT_EQ(propCount(), 0);
    stepSeconds(0.6f);
    EXPECT_EQ(hand(), HandsState::Type::DefaultHold);
}

TEST_F(EmotionsTest, APieceFromTheBagIsOnlyAPictureThatAFingerReachesThrough) {
    begin();
    give("pouch");
    playWithItem("snack");
    stepSeconds(1);
    ASSERT_EQ(propCount(), 1);
    // The piece is a copy of the bag's food, whose triggers no object claims: a touch on it, where it hides the bag
    // and the doll, must find what lies behind it.
    const Vector2 piece(sceneObject("Palm").child(0).transform().position());
    player.down(0, screen(piece));
    step(3);
    player.up(0);
    // This passes the eating event at 1.5 seconds, so the touch must not have kept the piece from
    // being eaten.
    stepSeconds(1);
    EXPECT_EQ(propCount(), 0);
}

TEST_F(EmotionsTest, ACupDrainsBetweenTheEventsAndALoopingDrinkEndsWhenItIsEmpty) {
    begin();
    give("cup");
    playWithItem("sip");
    stepSeconds(0.4f);
    EXPECT_EQ(property<Juice>("cup").left, 1);
    stepSeconds(2);
    // The cup drains for one second, from 0.5 to 1.5, at 0.25 a second times the emotion's
    // multiplier of 2. That takes half of it.
    EXPECT_NEAR(property<Juice>("cup").left, 0.5f, 0.03f);
    EXPECT_EQ(hand(), HandsState::Type::DefaultHold);

    playWithItem("gulp");
    // Without an end event the drinking goes on past the end of the loop. The remaining half at
    // 0.25 a second takes 2 seconds from the event at 0.5, so the cup is empty near 2.5: not yet
    // at 2.2, but surely at 2.9.
    stepSeconds(2.2f);
    EXPECT_EQ(hand(), HandsState::Type::UserEmotion);
    stepSeconds(0.7f);
    EXPECT_EQ(property<Juice>("cup").left, 0);
    EXPECT_EQ(hand(), HandsState::Type::DefaultHold);

    playWithItem("gulp");
    // Checked without a step in between: drinking from an empty cup must not begin at all, not
    // merely end soon.
    EXPECT_EQ(hand(), HandsState::Type::DefaultHold);
}

TEST_F(EmotionsTest, AnItemsPropComesOnceForTwoTracksAndEndsWithTheItem) {
    begin();
    give("cup");
    playWithItem("shake");
    step(6);
    // "shake" plays on two tracks, and each could bring the item's prop. There must be one, and
    // its colour comes from the Juice in the cup.
    ASSERT_EQ(propCount(), 1);
    EXPECT_EQ(sceneObject("Palm").child(0).requireComponent<ParticleSystem>().start().color.color, JUICE_COLOR);

    Spawning::Destroy(object("cup"), resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
    step(10);
    EXPECT_EQ(propCount(), 0);
    EXPECT_TRUE(emotions().spawnedAdditionalItems().empty());
    // The call is itself the check: sorting the doll's parts must still work when the item and its
    // spray no longer exist.
    doll().sortInPlace();
}

TEST_F(EmotionsTest, LeavingInTheMiddleOfAMealIsClean) {
    begin();
    give("morsel");
    playWithItem("eat");
    // Between the event at 0.5 seconds and the moment the food has shrunk away, so the scene is
    // left with the morsel half eaten.
    stepSeconds(0.65f);
    reopen();
    // Longer than a whole meal of 2 seconds, so nothing of it may remain even if it were to begin
    // afresh.
    stepSeconds(2.6f);
    EXPECT_TRUE(objects("morsel").empty());
}

TEST_F(EmotionsTest, ADollThatGoesInTheMiddleOfAMealTakesAllThatIsInItsMouthAlong) {
    begin();
    InteractableObjectBaseInit& pizza = spawn("food/pizza", {3, GROUND_Y});
    // The egg lies on the pizza, which makes the food in the hand more than one object. Each has
    // to be cleared away with the doll.
    ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(*pizza.GetProperty<ICustomSnapperHolder>(),
                                                       spawn("food/toast_egg", {4, GROUND_Y}), commonArgs()));
    emotions().DefaultHoldInHand_FromResolveInteractionsOrTriggersOnly(
        *pizza.GetProperty<IHandHeld>(), HoldingHandTypeSpine_2::CloserHand_Right, doll().handHeldSnapType());
    playWithItem("eat");
    stepSeconds(0.65f);
    // The test rests on this: by now the food hangs under the doll, so destroying the doll really
    // reaches objects in its mouth.
    ASSERT_TRUE(object("toast_egg").transform().sceneObject().isWithin(object("doll").sceneObject()));
    Spawning::UnsnapEverythingAndDestroy(object("doll"), commonArgs(), Spawning::DeletePurpose::ForceDestroy, false);
    stepSeconds(0.1f);
    EXPECT_TRUE(objects("doll").empty());
    EXPECT_TRUE(objects("pizza").empty());
    EXPECT_TRUE(objects("toast_egg").empty());
}

TEST_F(EmotionsTest, ASeatsEmotionShowsItsPropsAndGivesWayToTheFirstWhenItHasPlayed) {
    begin(format(R"({{"Chair": {}}})",
                 objectWith("test/chair", R"("SnapperHolder": {"snapTypes": {"0": {"emotionsSet": "e/seated"}}})",
                            R"("position": [3, -2.5])")));
    // The doll is let go above the chair at x = 3, so that it sits down by falling onto it as in
    // play. Only a seated doll can take a seat's emotion.
    carry("doll", {3, -0.5f});
    letGo();
    ASSERT_TRUE(emotions().IsSnapped());
    emotions().SetSnapperEmotion(*asset<TovoSpineCharacterNonHandsEmotionSnapper>("stretch"),
                                 asset<TovoSpineCharacterNonHandsEmotionSnapperSet>("seated"));
    stepSeconds(0.5f);
    EXPECT_EQ(propCount(), 1);
    // At 1.3 seconds the one-second animation has ended. Its spray goes with it, and the seat
    // falls back to "sit", the first emotion in its set.
    stepSeconds(0.8f);
    EXPECT_EQ(propCount(), 0);
    EXPECT_EQ(emotions().nonHandsState().nullableSnapperEmotion()->name(), "sit");
}

TEST_F(EmotionsTest, ATemporaryEmotionTakesItsVariablesBackWhenItHasPlayed) {
    begin();
    // Gives the doll an enum value of its own before the emotion sets "old". What the list reads
    // afterwards is "young", not a leftover of the emotion.
    doll().SetEnum(dollAsset<TovoSpineEnumCaseAsset>("variables/grown"));
    emotions().SetMainEmotion(*asset<TovoSpineCharacterNonHandsEmotionMain>("wink"));
    stepSeconds(0.5f);
    EXPECT_TRUE(doll().GetBool(asset<TovoSpineBoolAsset>("mood")));
    EXPECT_EQ(doll().animationInit().getEnums().at(0)->name(), "old");
    // The emotion is marked temporary and its animation lasts 1 second, so by 1.3 it has ended by
    // itself and both variables have been taken back.
    stepSeconds(0.8f);
    EXPECT_EQ(emotions().nonHandsState().which(), NonHandsState::Case::Nothing);
    EXPECT_FALSE(doll().GetBool(asset<TovoSpineBoolAsset>("mood")));
    EXPECT_EQ(doll().animationInit().getEnums().at(0)->name(), "young");
}

TEST_F(EmotionsTest, OneTracksEndLeavesAnothersLoopingSoundPlaying) {
    begin();
    // Counts what is really playing under the doll, since a sound that has stopped may still have
    // its component there.
    const auto soundCount = [&] {
        return std::ranges::count_if(object("doll").sceneObject().componentsInChildren<AudioTrackerBehavior>(),
                                     &AudioTrackerBehavior::isPlaying);
    };
    emotions().SetMainEmotion(*asset<TovoSpineCharacterNonHandsEmotionMain>("hum"));
    stepSeconds(0.5f);
    EXPECT_EQ(soundCount(), 2);
    // The hand's animation ended after 1 second and its 9-second wait keeps it from starting
    // again. The body still loops and uses the same sound, so stopping by sound and not by track
    // would silence both.
    stepSeconds(1.5f);
    EXPECT_EQ(soundCount(), 1);
}

TEST_F(EmotionsTest, MissingIconsAreReportedAndRunTimeEmotionsCompareByContent) {
    begin();
    // "hum" has no icon either, but it is hidden in production and so is not reported.
    EXPECT_TRUE(asset("hum")->Validate().empty());
    EXPECT_EQ(asset("wink")->Validate().at(0).error, "Emotion `wink` has no icon. Please assign an icon to it.");
    EXPECT_EQ(asset<TovoSpineCharacterEmotionSet>("nothing")->Validate().size(), 2u);

    // Every call makes a new object around the same asset, so two of them can only be equal by
    // content.
    const auto pickUp = [](const std::string& emotion) {
        return makeOwned<TovoSpineCharacterSwitchFromSnapperEmotionToHandHeld>(
            asset<TovoSpineCharacterHandHeldEmotionBase>(emotion), nullptr, nullptr);
    };
    EXPECT_TRUE(SameEmotion(pickUp("eat"), pickUp("eat")));
    EXPECT_FALSE(SameEmotion(pickUp("eat"), pickUp("sip")));
    // An asset and a run-time emotion that wraps it are different emotions, even though the
    // wrapped one is the same.
    EXPECT_FALSE(SameEmotion(asset("eat"), pickUp("eat")));

    const TakeOffGroup hands{TakeOffGroup::Kind::MultiSlotAsset,
                             {dollAsset<TovoSpineAnimationSkinPartsGroup>("wardrobe/test_far_hand"),
                              dollAsset<TovoSpineAnimationSkinPartsGroup>("wardrobe/test_near_hand")}};
    // Everything but the skin index is the same in each call, so the comparison below turns on
    // that number alone.
    const auto takeOff = [&](int skinIndex) {
        return makeOwned<TovoSpineCharacterTakeOffClothingEmotion>(
            AllSupportedIconGroupsDorDeEquippingClothing{{}, hands}, nullptr, EquipState{{}, {}, skinIndex});
    };
    EXPECT_TRUE(SameEmotion(takeOff(0), takeOff(0)));
    EXPECT_FALSE(SameEmotion(takeOff(0), takeOff(1)));
    // The name is put together from the names of the groups, in their order and joined by commas.
    EXPECT_EQ(TovoSpineCharacterTakeOffClothingGroupEmotion{hands}.name(),
              "Take off test_far_hand, test_near_hand groups");
}

} // namespace
} // namespace dv::game
