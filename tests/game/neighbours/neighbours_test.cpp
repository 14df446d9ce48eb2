/*
 * Plays out the life of a character in a location: she is dressed, given hats and things to hold,
 * fed, washed, hurt and healed, and read back from saved records. Most tests open an empty
 * location, spawn her on the ground and wait until she is still. They then move things with a
 * simulated finger or call her methods directly, and check her clothes, head slots, hands, face or
 * JSON record. Reopening carries her state through the save, so objects are looked up by name
 * again afterwards.
 */
#include "core/json/json.h"
#include "core/types/enum_names.h"
#include "engine/animation/animator.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/data_folder.h"
#include "game/ball_games/football.h"
#include "game/liquids/liquid_container.h"
#include "game/neighbours/character.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/object_resolver.h"
#include "game/saving/save_data.h"
#include "game/saving/spawning.h"
#include "game/surfaces/surface.h"
#include "game/triggers/trigger_forwarder.h"
#include "support/game/location_test.h"
#include "support/game/near.h"
#include "support/services/services_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace dv::test;

// The path from her root to the torso bone. It ends in a slash, so the name of a child can be
// appended directly.
constexpr const char* TORSO = "Figure/Root/rig_Pelvis/rig_Torso/";

// The helpers look her up by name at each call instead of keeping a reference, so they can still
// be used after reopen(). The cast in nia() throws if the object of that name is not a character.
class NeighbourTest : public LocationTest {
protected:
    CharacterInit& nia() const { return dynamic_cast<CharacterInit&>(object("nia")); }
    // The grip of her head is where hats, glasses and food are let go. It is read anew at each
    // call because she can move between two uses.
    Vector2 head() const { return partOf("nia", std::string(TORSO) + "Head/Grip"); }
    Vector2 whole() const { return partOf("nia", "Whole"); }
    // Keeps the order of the applied list, and the tests compare that order as well as the names.
    std::vector<std::string> worn() const {
        std::vector<std::string> names;
        for (const ClothingPiece& piece : nia().appliedClothes().value()) {
            names.push_back(piece.templateAddress.v);
        }
        return names;
    }
    // An empty slot and a slot whose snapper object is null both give an empty name.
    static std::string nameOf(const Option<SnappedState>& slot) {
        return slot && slot->holderData.snapperObject ? slot->holderData.snapperObject->name() : "";
    }
    /// Carries it there and lets go, and gives it time to land or to be put on.
    void give(const std::string& name, Vector2 to) {
        // Waits a fixed time rather than for everything to rest, because a head that wears
        // something keeps moving.
        player.drag(name, screen(to));
        stepSeconds(1.5f);
    }
    void openWithNia() {
        open();
        spawn("neighbours/nia", {0, GROUND_Y});
        settle();
    }
};

TEST_F(NeighbourTest, ClothesGoOnOverTheUndergarmentsAndWhatTheyReplaceIsDropped) {
    openWithNia();
    // She comes with a tee and shorts of her own, the starting point for what each new piece
    // replaces.
    EXPECT_EQ(worn(), (std::vector<std::string>{"neighbours/clothes/tee_coral", "neighbours/clothes/shorts_green"}));
    spawn("neighbours/clothes/sundress", {3, GROUND_Y});
    drag("sundress", whole());
    EXPECT_EQ(worn(), std::vector<std::string>{"neighbours/clothes/sundress"});
    // The top and the shorts that the dress replaced lie beside her as new loose pieces.
    EXPECT_EQ(objects("tee_coral").size(), 1u);
    EXPECT_EQ(objects("shorts_green").size(), 1u);
    // The tee falls beside her, less than 0.26 to either side, though the dress that replaced it
    // was brought from x = 3.
    EXPECT_LT(std::abs(object("tee_coral").position2D().x - nia().position2D().x), 0.26f);

    // The top and the dress cannot be worn together. The whole dress goes, and the shorts that it
    // replaced earlier do not come back by themselves.
    spawn("neighbours/clothes/striped_top", {3, GROUND_Y});
    drag("striped_top", whole());
    EXPECT_EQ(worn(), std::vector<std::string>{"neighbours/clothes/striped_top"}) << "The dress goes off.";
    EXPECT_EQ(objects("sundress").size(), 1u);
    // The legs, which the dress covered, show the underpants now.
    const auto& pants = nia().skeleton().bottomClothingLayer().clothesLibraryAsset();
    ASSERT_TRUE(pants);
    EXPECT_EQ(pants->name(), "undergarments");

    // Trousers and shoes take places that are free by now, so the top stays on and the list grows
    // in the order in which the pieces were put on.
    spawn("neighbours/clothes/trousers", {3, GROUND_Y});
    drag("trousers", whole());
    spawn("neighbours/clothes/trainers", {3, GROUND_Y});
    drag("trainers", whole());
    EXPECT_EQ(worn(), (std::vector<std::string>{"neighbours/clothes/striped_top", "neighbours/clothes/trousers",
                                                "neighbours/clothes/trainers"}));
    // The trousers go over the shoes.
    const float shin = Handle(nia().skeleton().legs()._rLeg2Pants)->position().z;
    // A smaller z lies nearer to the viewer, so the trousers' shin must have a lower z than the
    // shoe to be drawn over it.
    const float shoe = Handle(nia().skeleton().legs()._rLeg3AClothing)->position().z;
    EXPECT_LT(shin, shoe);

    reopen();
    EXPECT_EQ(worn(), (std::vector<std::string>{"neighbours/clothes/striped_top", "neighbours/clothes/trousers",
                                                "neighbours/clothes/trainers"}));
}

TEST_F(NeighbourTest, AHelmetHidesTheHairAndTakesOffTheGlassesAndASecondHatKnocksTheFirstOff) {
    openWithNia();
    // A head that wears something breathes it up and down, so nothing would come to rest after that.
    spawn("neighbours/headgear/glasses", {3, GROUND_Y});
    // The three things are spawned before the first is put on, while the location can still come
    // to rest.
    spawn("neighbours/headgear/helmet", {-3, GROUND_Y});
    spawn("neighbours/headgear/top_hat", {5, GROUND_Y});
    give("glasses", head());
    EXPECT_EQ(nameOf(nia().head().maybeGlasses()), "glasses");

    give("helmet", head());
    EXPECT_EQ(nameOf(nia().head().maybeHat()), "helmet");
    EXPECT_EQ(nameOf(nia().head().maybeGlasses()), "") << "The helmet took the glasses off.";
    EXPECT_EQ(object("glasses").IsSnappedToSurface().isEmpty(), false) << "They fell to the ground.";
    // The hair gets a further half second before it is checked. The check asks for activity in the
    // hierarchy, so a hidden parent would count as hidden hair too.
    stepSeconds(0.5f);
    EXPECT_FALSE(nia().sceneObject().find(std::string(TORSO) + "Head/HairPivot/Hair")->isActiveInHierarchy());

    // The hat slot holds one thing. The top hat takes it over, the helmet falls to a surface, and
    // the hair shows again because this hat does not hide it.
    give("top_hat", head());
    EXPECT_EQ(nameOf(nia().head().maybeHat()), "top_hat");
    EXPECT_TRUE(object("helmet").IsSnappedToSurface());
    stepSeconds(0.5f);
    EXPECT_TRUE(nia().sceneObject().find(std::string(TORSO) + "Head/HairPivot/Hair")->isActiveInHierarchy());
}

TEST_F(NeighbourTest, AnItemInBothHandsIsSavedOnceAndHeldSoAgainAndTheRecordMapsTheIdsOfWhatTheHandsHold) {
    openWithNia();
    spawn("neighbours/things/beach_ball", {3, GROUND_Y});
    // The ball is let go at the left hand, yet the right hand must take hold of it too.
    drag("beach_ball", partOf("nia", std::string(TORSO) + "rig_LArm1/rig_LArm2/rig_LArm3/Grip"));
    const auto left = nia().TryGetHandHeldData(true, HandHeldType::HandHeld);
    const auto right = nia().TryGetHandHeldData(false, HandHeldType::HandHeld);
    ASSERT_TRUE(left);
    ASSERT_TRUE(right) << "Both hands hold it.";
    // Both hands must name the very same object, not two balls that look alike.
    EXPECT_EQ(left->interactableObject, right->interactableObject);

    const auto record = std::dynamic_pointer_cast<const Character::SaveData>(nia().CreateSaveData());
    ASSERT_TRUE(record);
    const Json json = SaveDataConverter::WriteJson(*record);
    EXPECT_EQ(json.at("t").asInt(), 0);
    // Two hands hold one ball, but the record has a single entry, under LeftHand. Reading it back
    // has to bring the second hand to the ball without an entry of its own.
    EXPECT_EQ(json.at("hh").members().size(), 1u);
    EXPECT_TRUE(json.at("hh").contains("LeftHand"));
    EXPECT_EQ(json.at("gl").members().size(), 0u);
    // The clothes are a list of entries with the template address under "v", and the default tee
    // comes first as it does on her.
    ASSERT_EQ(json.at("cl").size(), 2u);
    EXPECT_EQ(json.at("cl").at(0).at("v").asString(), "neighbours/clothes/tee_coral");

    // Copies of the records get new ids, and what the hands hold is mapped with the rest.
    const IObjectId ball = left->interactableObject->objectId();
    const std::vector<IObjectId> ids = record->GetReferencedObjectIds();
    EXPECT_THAT(ids, ::testing::Contains(ball));
    // A fresh id for the same template stands in for the id that a copied ball would have.
    const IObjectId replacement{SpawnableObjectId::Generate({"neighbours/things/beach_ball"})};
    // The mapping returns a new record and asks the function about each id it refers to. Ids other
    // than the ball's come back unchanged.
    const auto mapped = std::dynamic_pointer_cast<const Character::SaveData>(
        record->MapReferencedObjectIds([&](const IObjectId& id) { return id == ball ? replacement : id; }));
    EXPECT_EQ(mapped->handHeldData.at(CharacterTouchType::LeftHand), replacement);

    reopen();
    EXPECT_TRUE(nia().TryGetHandHeldData(true, HandHeldType::HandHeld));
    EXPECT_TRUE(nia().TryGetHandHeldData(false, HandHeldType::HandHeld)) << "Both hands hold it again.";
}

TEST_F(NeighbourTest, ARecordWithoutGlovesReadsAndTwoItemsAreSavedInTheirOwnHands) {
    // The record has no "gl" at all, and it must read as a character without gloves rather than
    // fail. Its "snp" is a string that itself contains JSON text, here an empty list.
    const Json old = Json::parse(R"({"t": 0, "loc": {"t": 1, "id": "neighbours/nia%nia"}, "pos": {"x": 0, "y": -2.5},
                                      "snp": "[]", "cl": [], "hh": {}})");
    const auto record = std::dynamic_pointer_cast<const Character::SaveData>(SaveDataConverter::ReadFromJObject(old));
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->glovesData.empty());

    openWithNia();
    spawn("neighbours/things/flower", {3, GROUND_Y});
    spawn("neighbours/things/windmill", {-3, GROUND_Y});
    // The third argument chooses the hand, true for the left and false for the right. The same
    // meaning holds for the first argument of TryGetHandHeldData.
    nia().HoldInHand(object("flower"), *object("flower").GetProperty<IHandHeld>(), true, false);
    nia().HoldInHand(object("windmill"), *object("windmill").GetProperty<IHandHeld>(), false, false);
    const Json json = SaveDataConverter::WriteJson(*nia().CreateSaveData());
    // Two different things give two entries, unlike one ball held by both hands, which gives one.
    EXPECT_EQ(json.at("hh").members().size(), 2u);
    reopen();
    ASSERT_TRUE(nia().TryGetHandHeldData(true, HandHeldType::HandHeld));
    ASSERT_TRUE(nia().TryGetHandHeldData(false, HandHeldType::HandHeld));
    EXPECT_EQ(nia().TryGetHandHeldData(true, HandHeldType::HandHeld)->interactableObject->name(), "flower");
    EXPECT_EQ(nia().TryGetHandHeldData(false, HandHeldType::HandHeld)->interactableObject->name(), "windmill");
}

// Her figure is drawn larger than it is built, and a windmill that her hand takes keeps its size in the world there.
// Taken out of her hand by a finger and let go on the floor, it lies at its own size, as it does after the next
// opening, and not at the size that its scale within her hand gives it.
TEST_F(NeighbourTest, AWindmillTakenOutOfHerHandLiesAtItsOwnSize) {
    openWithNia();
    const std::string hand = std::string(TORSO) + "rig_RArm1/rig_RArm2/rig_RArm3/Grip";
    InteractableObjectBaseInit& windmill = spawn("neighbours/things/windmill", {3, GROUND_Y});
    // The size in the world is noted before she touches it. The local scale would not do, since it
    // changes with the parent.
    const Vector3 own = windmill.transform().lossyScale();
    give("windmill", partOf("nia", hand));
    ASSERT_TRUE(nia().TryGetHandHeldData(false, HandHeldType::HandHeld));
    // With a hand at scale 1 the local and the world scale would be equal, and the test could pass
    // without showing anything.
    ASSERT_NE(windmill.transform().parent()->lossyScale().x, 1.f) << "Her hand is scaled with her figure.";

    // Pulling it away with the finger has to empty the hand as well as put the windmill on the
    // ground.
    drag("windmill", {4, GROUND_Y});
    EXPECT_FALSE(nia().TryGetHandHeldData(false, HandHeldType::HandHeld));
    EXPECT_TRUE(windmill.IsSnappedToSurface());
    EXPECT_TRUE(Approx(windmill.transform().lossyScale(), own, 0.001f))
        << "it is " << ToString(windmill.transform().lossyScale()) << ", not " << ToString(own);
}

// In her hand a thing is as large as it is on the ground, a small one that grew in the finger as much as a big one that
// did not, though her hand is scaled with her figure.
TEST_F(NeighbourTest, AThingInHerHandKeepsItsOwnSize) {
    const std::string hand = std::string(TORSO) + "rig_RArm1/rig_RArm2/rig_RArm3/Grip";
    openWithNia();
    // The right hand still holds the thing from the pass before, so each new one must also take
    // the place of the last.
    for (const char* name : {"flower", "lemonade", "windmill"}) {
        SCOPED_TRACE(name);
        InteractableObjectBaseInit& thing = spawn(std::string("neighbours/things/") + name, {3, GROUND_Y});
        // A mirrored figure can have a negative scale on an axis. The absolute values compare size
        // alone.
        const Vector3 own = glm::abs(thing.transform().lossyScale());
        // Carried by its middle until that is at her hand, wherever the finger holds it.
        const auto middle = [&] { return thing.currentSortingData().WorldPosForCollisionCenter2D(thing.transform()); };
        Vector2 finger = middle();
        player.down(0, screen(finger));
        // Ten frames in the finger give a thing that grows when it is picked up time to do so
        // before it is moved.
        step(10);
        for (int frame = 0; frame < 60; ++frame) {
            // Moves the finger by a fifth of the gap that is left between the thing's middle and
            // the hand. A gap of 3 gives a first move of 0.6. If the thing follows at once, 0.8 of
            // the gap remains after each pass, and after 60 passes almost nothing. Measuring the
            // gap anew allows for a hand that moves and for a thing held off its middle.
            finger += (partOf("nia", hand) - middle()) * 0.2f;
            player.move(0, screen(finger));
        }
        player.up(0);
        stepSeconds(1.5f);
        const auto inHand = nia().TryGetHandHeldData(false, HandHeldType::HandHeld);
        // The size means nothing if the thing is not in the hand, so this stops the test before
        // the scales are compared.
        ASSERT_TRUE(inHand && inHand->interactableObject == &thing);
        const Vector3 held = glm::abs(thing.transform().lossyScale());
        EXPECT_TRUE(Approx(held, own, 0.001f)) << "it is " << ToString(held) << ", not " << ToString(own);
    }
}

TEST_F(NeighbourTest, AnItemWithoutAHoldForThatHandIsNotTakenAndFallsAndTheHandStopsReaching) {
    // The list of holds is replaced by one for the left hand, so the right hand has no animation
    // with which to hold this flower.
    addTemplate("test/left_only", R"({"extends": "neighbours/things/flower", "InteractableObjectHolder": {
        "interactableObject": {"properties": {"HandHeld": {"characterAnimations": [
            {"holdingHand": "Left", "holdingAnimations": ["LeftArm/Hold"]}]}}}}})");
    openWithNia();
    spawn("test/left_only", {3, GROUND_Y});
    const std::string hand = std::string(TORSO) + "rig_RArm1/rig_RArm2/rig_RArm3/Grip";
    // It is let go at the right hand, the one without a hold.
    drag("left_only", partOf("nia", hand));
    EXPECT_FALSE(nia().TryGetHandHeldData(false, HandHeldType::HandHeld));
    EXPECT_TRUE(object("left_only").IsSnappedToSurface()) << "It fell rather than hang in the air.";
    // The grip's scale is back at 1, which shows that the hand has given up reaching for a thing
    // it did not get.
    EXPECT_EQ(nia().sceneObject().find(hand)->transform().localScale(), Vector3(1, 1, 1));
}

TEST_F(NeighbourTest, FoodThatMayNotBeEatenFallsAndTheFaceStaysAsItWas) {
    // Differs from the ordinary cake in the one setting that forbids eating it whole.
    addTemplate("test/sealed_cake", R"({"extends": "food/cake", "InteractableObjectHolder": {"interactableObject":
        {"properties": {"FoodBag": {"preventFromEatingWholeBag": true}}}}})");
    openWithNia();
    spawn("test/sealed_cake", {3, GROUND_Y});
    drag("sealed_cake", head());
    // The cake must still be there, lying on a surface, and the face must not have begun to eat.
    EXPECT_EQ(objects("sealed_cake").size(), 1u);
    EXPECT_TRUE(object("sealed_cake").IsSnappedToSurface()) << "It fell rather than hang at her mouth.";
    EXPECT_NE(nia().head().emotionsController().shownType(), ExpressionType::Eat);

    spawn("food/cookie", {-3, GROUND_Y});
    // Uses the finger directly and steps just three frames, so that the face is seen while she is
    // still eating.
    player.drag("cookie", screen(head()));
    step(3);
    EXPECT_EQ(nia().head().emotionsController().shownType(), ExpressionType::Eat);
    // Waits up to 120 frames for the smile, since the eating has to run its course first.
    EXPECT_TRUE(
        stepUntil([&] { return nia().head().emotionsController().shownType() == ExpressionType::Positive; }, 120))
        << "A smile follows.";
    EXPECT_TRUE(objects("cookie").empty()) << "A biscuit is eaten.";
}

TEST_F(NeighbourTest, FoodInAHandIsEatenFromItWithoutLandingFirst) {
    // Food that she may hold, and that meets a mouth while it is in a hand that is carried there.
    addTemplate("test/cookie", R"({"extends": "food/cookie", "InteractableObjectHolder": {"interactableObject":
        {"properties": {"HandHeld": {"enableTriggersWhenHeldInHand": true, "characterAnimations": [
            {"holdingHand": "Left", "holdingAnimations": ["LeftArm/Hold"]}]}}}}})");
    openWithNia();
    spawn("test/cookie", {3, GROUND_Y});
    // Off the ground, as a hand takes it.
    object("cookie").TrySurfaceUnsnap();
    ASSERT_TRUE(nia().HoldInHand(object("cookie"), *object("cookie").GetProperty<IHandHeld>(), true, false));
    settle();
    ASSERT_TRUE(nia().TryGetHandHeldData(true, HandHeldType::HandHeld));
    // A cookie that already lay on the ground would be counted as a landing without having fallen.
    ASSERT_FALSE(object("cookie").IsSnappedToSurface());
    // The ground is the only surface here, and it lies under her hand.
    const Handle<InteractableObjectBaseInit> held(object("cookie"));
    // Adds up how often the cookie appears in the ground's list whenever that list is reported. A
    // landing of a single frame counts too, which a look at the end would miss.
    int landings = 0;
    DisposableTracker tracker;
    property<Surface>("Ground").currentlySnapped().Subscribe(
        tracker, [&](const LyingObjects& lying) { landings += static_cast<int>(std::ranges::count(lying, held)); });
    ASSERT_TRUE(nia().StartEating(object("cookie")));
    stepSeconds(1.5f);
    // The callback refers to local variables of this test, so the subscription ends while they
    // still exist.
    tracker.Dispose();
    EXPECT_TRUE(objects("cookie").empty());
    // Eating from the hand has to free the hand too, not just remove the cookie.
    EXPECT_FALSE(nia().TryGetHandHeldData(true, HandHeldType::HandHeld));
    EXPECT_EQ(landings, 0);
}

TEST_F(NeighbourTest, ASpongeInTheZoneFoamsAndItsLoopEndsWhenTheSpongeIsDestroyed) {
    openWithNia();
    spawn("bathroom/soap", {3, GROUND_Y});
    const Handle<TriggerForwarder> torso =
        nia().sceneObject().find(std::string(TORSO) + "TorsoZone")->component<TriggerForwarder>();
    // The same soap enters the same zone twice. The second call must find the loop that is already
    // there instead of starting another.
    nia().OnEnterInteractionZone(object("soap"), torso);
    nia().OnEnterInteractionZone(object("soap"), torso);
    EXPECT_EQ(nia().foamLoops(), 1u) << "One loop for each thing in the zone.";
    stepSeconds(0.3f);
    // The soap is destroyed while its loop is running and without having left the zone, so the
    // loop itself has to notice that the soap is gone.
    Spawning::Destroy(object("soap"), resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
    step(3);
    EXPECT_EQ(nia().foamLoops(), 0u) << "The loop of a destroyed sponge ends, and its entry goes.";
}

TEST_F(NeighbourTest, TheFaceShowsEachFeelingAndABackgroundAskedForOnceStillEndsItsPlays) {
    openWithNia();
    CharacterEmotionsController& face = nia().head().emotionsController();
    EXPECT_EQ(face.shownType(), ExpressionType::NeutralBackground);
    // The feeling is asked for with a delay of 0.2 seconds. At 0.1 the background still shows, and
    // at 0.3 the smile must be there.
    face.Emote(ExpressionType::Positive, CharacterEmotionsLoop::NoLoop, 0.2f);
    stepSeconds(0.1f);
    EXPECT_EQ(face.shownType(), ExpressionType::NeutralBackground) << "It waits for its delay.";
    stepSeconds(0.2f);
    EXPECT_EQ(face.shownType(), ExpressionType::Positive);
    // The last type goes back to Null when the feeling is over, and the face then falls back to
    // its background.
    EXPECT_TRUE(stepUntil([&] { return face.lastType() == ExpressionType::Null; }, 600)) << "Its sound ends.";
    EXPECT_EQ(face.shownType(), ExpressionType::NeutralBackground);

    // A background asked for as a one-off is kept as one that plays its sound once, so the loop ends.
    face.Emote(ExpressionType::TalkBackground, CharacterEmotionsLoop::NoLoop, 0);
    // The loop kind that was passed in is not the one that is stored: NoLoop becomes
    // LoopOnlyAnimation for a background.
    EXPECT_EQ(face.lastBackgroundType(),
              std::pair(ExpressionType::TalkBackground, CharacterEmotionsLoop::LoopOnlyAnimation));
    stepSeconds(0.5f);
    EXPECT_EQ(face.shownType(), ExpressionType::TalkBackground);
    const Handle<SpriteRenderer> mouth =
        nia().sceneObject().find(std::string(TORSO) + "Head/Face/Mouth")->component<SpriteRenderer>();
    // The current mouth is kept and compared with the one 0.12 seconds later, so a talk that
    // stayed on one sprite would fail.
    const Handle<Sprite> before = mouth->sprite();
    stepSeconds(0.12f);
    EXPECT_NE(mouth->sprite(), before) << "The mouths take turns.";
}

TEST_F(NeighbourTest, ATalkWithoutMouthsDoesNotHangTheGame) {
    // A character like her, but with an empty list of mouths for talking.
    addTemplate("test/mute", R"({"extends": "neighbours/nia", "InteractableObjectHolder": {"interactableObject":
        {"Character": {"characterHead": {"emotionsController": {"talk": {"EmotionMultipleMouths": {"mouthSprites": []}}}}}}}})");
    open();
    spawn("test/mute", {0, GROUND_Y});
    auto& mute = dynamic_cast<CharacterInit&>(object("mute"));
    // With no sprite to choose from, the talk must still let frames go by. That the half second of
    // steps comes to an end is the main thing tested, and the face must count as talking all the
    // same.
    mute.head().Emote(ExpressionType::TalkBackground, CharacterEmotionsLoop::LoopOnlyAnimation, 0);
    stepSeconds(0.5f);
    EXPECT_EQ(mute.head().emotionsController().shownType(), ExpressionType::TalkBackground);
}

TEST_F(NeighbourTest, TheDrawOrderHasFiftyEightEntriesAndTrousersGoOverShoesOnlyWhenAskedTo) {
    openWithNia();
    std::vector<Skeleton::Sortable> list;
    const Skeleton& rig = nia().skeleton();
    // Gives the place of a transform in the list, or the list's size if it is not there.
    const auto indexOf = [&](const Handle<Transform>& transform) {
        return std::ranges::find(list, transform, &Skeleton::Sortable::maybeTransform) - list.begin();
    };
    for (const auto order : {Skeleton::LayerOrder::BodyInFront, Skeleton::LayerOrder::ElbowsInFront,
                             Skeleton::LayerOrder::RightInFront, Skeleton::LayerOrder::LeftInFront}) {
        list.clear();
        // The layer order is a field of the skeleton, so it is changed on a copy and her own
        // skeleton stays as it was.
        Skeleton copy = rig;
        copy.layerOrder = order;
        // The first argument says whether trousers go over shoes. With None for the optional
        // parts, the count must be 58 whichever side is in front.
        copy.GetLayerOrder(false, None, None, None, None, None, None, None, None, list);
        EXPECT_EQ(list.size(), 58u) << enumName(order);
    }
    // The list is reused, so it is emptied first, and the indexes below belong to this call alone.
    list.clear();
    rig.GetLayerOrder(false, None, None, None, None, None, None, None, None, list);
    // Later entries are drawn further in front, so trousers with the smaller index lie under the
    // shoes.
    EXPECT_LT(indexOf(rig.legs()._rLeg2Pants), indexOf(rig.legs()._rLeg3AClothing)) << "Shoes over trousers.";
    list.clear();
    rig.GetLayerOrder(true, None, None, None, None, None, None, None, None, list);
    EXPECT_GT(indexOf(rig.legs()._rLeg2Pants), indexOf(rig.legs()._rLeg3AClothing)) << "Trousers over shoes.";
}

TEST_F(NeighbourTest, AContactHashesAlikeFromEitherSide) {
    openWithNia();
    spawn("neighbours/things/flower", {3, GROUND_Y});
    const Handle<TriggerForwarder> own = nia().sceneObject().find("Whole")->component<TriggerForwarder>();
    const Handle<TriggerForwarder> other = object("flower").sceneObject().component<TriggerForwarder>();
    // The two values describe one contact. The first is seen from her with the flower as the other
    // side, the second from the flower with her as the other side.
    const CharacterPartTrigger a(CharacterTouchType::WholeCharacter, nia(), own, {object("flower"), other});
    const CharacterPartTrigger b(CharacterTouchType::WholeCharacter, object("flower"), other, {nia(), own});
    // Equal hashes for unequal values are allowed, so the hash may ignore the side while sameAs
    // does not. The reverse, equal values with different hashes, would break a lookup by hash.
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_FALSE(a.sameAs(b)) << "Equality still compares side by side.";
    EXPECT_TRUE(
        a.sameAs(CharacterPartTrigger(CharacterTouchType::WholeCharacter, nia(), own, {object("flower"), other})));
}

TEST_F(NeighbourTest, APieceKeepsWhatItHealsWhileWornAndAfterARestart) {
    // Takes an ordinary jumper and adds two diseases that it heals.
    addTemplate("test/healing_jumper", R"({"extends": "neighbours/clothes/jumper_lilac", "InteractableObjectHolder":
        {"interactableObject": {"Clothing": {"healsSelectedDiseases": ["BrokenLeftArm", "BrokenRightArm"]}}}})");
    openWithNia();
    spawn("test/healing_jumper", {3, GROUND_Y});
    drag("healing_jumper", whole());
    const std::vector<DiseaseSymptoms::DiseaseType> heals{DiseaseSymptoms::DiseaseType::BrokenLeftArm,
                                                          DiseaseSymptoms::DiseaseType::BrokenRightArm};
    // A piece that she does not wear gives a list with None in it. That differs from the empty
    // list of a worn piece that heals nothing, so a missing piece cannot pass for one.
    const auto healedBy = [&](const std::string& address) {
        for (const ClothingPiece& piece : nia().appliedClothes().value()) {
            if (piece.templateAddress.v == address) {
                return piece.healsSelectedDiseases;
            }
        }
        return std::vector<DiseaseSymptoms::DiseaseType>{DiseaseSymptoms::DiseaseType::None};
    };
    EXPECT_EQ(healedBy("test/healing_jumper"), heals);
    // The jumper replaces the tee alone. The shorts are still worn, and they heal nothing.
    EXPECT_TRUE(healedBy("neighbours/clothes/shorts_green").empty());
    reopen();
    EXPECT_EQ(healedBy("test/healing_jumper"), heals) << "Taken back from its template.";
}

TEST_F(NeighbourTest, ALongTumbleHurtsTheArmUntilAMittenComesOnThatHandAndARestartKeepsTheHurt) {
    openWithNia();
    spawn("neighbours/things/mitten", {3, GROUND_Y});
    settle();
    const std::string cast = std::string(TORSO) + "rig_LArm1/rig_LArm2/LArm2/Cast";
    const auto castShows = [&] { return nia().sceneObject().find(cast)->isActiveInHierarchy(); };
    // Writes her present state straight into a JSON object, so the saved fields can be checked
    // without closing the location.
    const auto record = [&] {
        Json json = Json::object();
        nia().CreateSaveData()->WriteToJObject(json);
        return json;
    };
    EXPECT_FALSE(castShows());

    // Carried along and let go near the ground, she is well; dropped from high up, her left arm hurts.
    give("nia", whole() + Vector2(1, 0.5f));
    EXPECT_FALSE(nia().isHurt().value());
    // A rise of 4 before the drop is enough to hurt her, while the 0.5 of the first drop was not.
    give("nia", whole() + Vector2(0, 4));
    EXPECT_TRUE(nia().isHurt().value());
    EXPECT_TRUE(castShows());
    EXPECT_EQ(nia().head().emotionsController().shownType(), ExpressionType::SickBackground) << "Sad once she cried.";
    EXPECT_TRUE(record().at(Character::SaveData::IS_HURT).asBool());

    // The hurt, the cast and the sad face all have to come back from the one saved flag.
    reopen();
    EXPECT_TRUE(nia().isHurt().value()) << "She is still hurt after a restart.";
    EXPECT_TRUE(castShows());
    EXPECT_EQ(nia().head().emotionsController().shownType(), ExpressionType::SickBackground);
    // Another tumble changes nothing.
    give("nia", whole() + Vector2(0, 4));
    EXPECT_TRUE(nia().isHurt().value());

    // The curing mitten on her right hand does not heal her left arm; on her left hand it does.
    IHandHeld& mitten = *object("mitten").GetProperty<IHandHeld>();
    // A mitten goes through the same call as things that are held, but it is then found under the
    // Glove type.
    nia().HoldInHand(object("mitten"), mitten, false, false);
    ASSERT_TRUE(nia().TryGetHandHeldData(false, HandHeldType::Glove));
    EXPECT_TRUE(nia().isHurt().value());
    EXPECT_TRUE(analyticsEvents("illness_healed").empty());
    // The mitten has to leave the right hand first, because the same object is put on the left one
    // next.
    nia().TryDropItem(mitten);
    nia().HoldInHand(object("mitten"), mitten, true, false);
    ASSERT_TRUE(nia().TryGetHandHeldData(true, HandHeldType::Glove));
    EXPECT_FALSE(nia().isHurt().value());
    EXPECT_FALSE(castShows());
    // The smile for the healing is seen after a few frames, and three seconds later the ordinary
    // background is back in place of the sick one.
    step(6);
    EXPECT_EQ(nia().head().emotionsController().shownType(), ExpressionType::Positive);
    stepSeconds(3);
    EXPECT_EQ(nia().head().emotionsController().shownType(), ExpressionType::NeutralBackground);
    // One healing gives one event, which names the disease as the item. The mitten on the wrong
    // hand added none.
    ASSERT_EQ(analyticsEvents("illness_healed").size(), 1u);
    EXPECT_EQ(analyticsEvents("illness_healed")[0].parameters,
              (Analytics::Parameters{{"item", std::string("BrokenLeftArm")}, {"character", nia().GetObjectName()}}));
    // When she is well the key is left out of the record, not written as false.
    EXPECT_EQ(record().find(Character::SaveData::IS_HURT), nullptr);

    reopen();
    EXPECT_FALSE(nia().isHurt().value());
    EXPECT_FALSE(castShows());
}

TEST_F(NeighbourTest, BootsDraggedIntoABallOnThePitchKickItAndSwellWhileTheyDo) {
    // The two objects refer to each other by relative paths: the field lists the ball that it
    // plays with, and the ball names the pitch as the surface it lies on.
    open(R"({"Field": {"extends": "ball_games/football_field", "position": [0, -3.4],
                 "InteractableObjectHolder": {"interactableObject": {"FootballGameController": {"balls": ["../Ball"]}}}},
             "Ball": {"extends": "ball_games/football", "position": [0, -2.6],
                 "InteractableObjectHolder": {"addressType": "StaticObjectId", "overrideSurfaceToSnapTo": "../Field/Pitch"}}})");
    spawn("neighbours/clothes/boots", {-5, GROUND_Y});
    settle();
    auto& football = dynamic_cast<FootballInit&>(object("Ball"));
    const Transform& rig = object("boots").sceneObject().find("Rig")->transform();
    // The rig rests at a scale of 1.2, so the swelling below is measured against that and not
    // against 1.
    EXPECT_NEAR(rig.localScale().x, 1.2f, 1e-3f);
    const Vector2 start = football.position2D();
    player.down(0, screen(object("boots").position2D() + Vector2(0, 0.1f)));
    step(12);
    float largest = 0;
    // The finger goes from x = -4.8 to one unit past the ball by 0.08 a frame. With the ball at 0
    // that is 5.8 units, or about 73 frames, slow enough for the boots to pass through the ball's
    // zone instead of jumping over it.
    for (float x = -4.8f; x < start.x + 1; x += 0.08f) {
        player.move(0, screen({x, start.y - 0.3f}));
        step(1);
        // The peak is collected on the way, because the boots may have shrunk again by the time
        // the finger stops.
        largest = std::max(largest, rig.localScale().x);
    }
    EXPECT_TRUE(stepUntil([&] { return football.speed() > 0; }, 30)) << "The boots kicked it.";
    EXPECT_GT(largest, 1.25f) << "They swelled in the ball's zone.";
    player.up(0);
    // After the finger lets go, the scale has up to 120 frames to return to 1.2.
    EXPECT_TRUE(stepUntil([&] { return std::abs(rig.localScale().x - 1.2f) < 1e-3f; }, 120)) << "And shrank back.";
}

TEST_F(NeighbourTest, ASunHatsBrimFlexesWhileItIsCarriedAndTheHatStillGoesOn) {
    openWithNia();
    spawn("neighbours/headgear/sun_hat", {3, GROUND_Y});
    settle();
    // Front is a child of the hat, so its local scale shows the flexing apart from the size of the
    // hat itself.
    const Transform& brim = object("sun_hat").sceneObject().find("Front")->transform();
    EXPECT_EQ(brim.localScale(), Vector3(1, 1, 1));
    player.down(0, screen(object("sun_hat").position2D() + Vector2(0, 0.1f)));
    stepSeconds(0.5f);
    // While the hat is carried, the brim grows wider and flatter at once: x above 1.05 and y below
    // 0.97.
    EXPECT_GT(brim.localScale().x, 1.05f);
    EXPECT_LT(brim.localScale().y, 0.97f);
    player.move(0, screen(head()));
    // The hat gets a few frames to follow the finger before it is let go at her head.
    step(6);
    player.up(0);
    stepSeconds(1.5f);
    EXPECT_EQ(nameOf(nia().head().maybeHat()), "sun_hat");
    EXPECT_TRUE(near(XY(brim.localScale()), {1, 1}, 1e-3f)) << "Let go, it rests.";
}

// A damaged part of her record costs her only that part: she stays where she was, with the rest of the location.
// Clothes that cannot be read give way to her default clothes, and a piece that cannot be read is left out.
TEST_F(NeighbourTest, ADamagedRecordCostsHerOnlyTheDamagedPart) {
    const std::vector<std::string> defaults{"neighbours/clothes/tee_coral", "neighbours/clothes/shorts_green"};
    // One way to damage her record: the field to overwrite, the JSON text to put there, and what
    // must be left of her afterwards. The value "windmill" is not JSON but a mark for a case that
    // is built in the loop. The last field asks for the flower in either hand.
    struct Damage {
        std::string key;
        std::string value;
        std::vector<std::string> worn;
        bool holdsTheFlower;
    };
    // A "cl" of 5 is no list, so the default clothes return. A list with one good entry among four
    // gives just that piece, and the default shorts are not added to it.
    const std::vector<Damage> damages{
        {"cl", "5", defaults, true},
        {"cl", R"([{"v": 5}, {"v": "neighbours/clothes/tee_coral"}, 7, {}])", {"neighbours/clothes/tee_coral"}, true},
        {"hh", "[]", defaults, false},
        {"hh", R"({"LeftHand": 12, "RightHand": {"t": "x"}})", defaults, false},
        // The flower comes back in her other hand when only the id of the first hand is damaged.
        {"hh", R"({"LeftHand": {"t": 99, "v": "x"}, "RightHand": "flower"})", defaults, true},
        {"cl",
         R"([{"v": "neighbours/clothes/nothing_like_it"}, {"v": "neighbours/clothes/tee_coral"}])",
         {"neighbours/clothes/tee_coral"},
         true},
        {"gl", "\"x\"", defaults, true},
        {"snp", "[1]", defaults, true},
        {"snp", "\"[{\"", defaults, true},
        // Her head names the windmill that lies beside her, and a thing that is nowhere.
        {"snp", "windmill", defaults, true},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.key + ": " + damage.value);
        // Each case starts with a new character, which works because the save of the case before
        // is removed at the end of the loop.
        openWithNia();
        ASSERT_EQ(worn(), defaults);
        spawn("neighbours/things/flower", {3, GROUND_Y});
        nia().HoldInHand(object("flower"), *object("flower").GetProperty<IHandHeld>(), true, false);
        spawn("neighbours/things/windmill", {-3, GROUND_Y});
        const Vector2 at = nia().position2D();
        // Closing writes the save, and the text is changed while no location is open that could
        // write over it.
        close();
        Json saved = Json::parse(savedText());
        Json windmill;
        // The windmill's id is made when it is spawned, so it is looked up in its own record. The
        // match is on the start of the id, which is the template address with more after it.
        for (const Json& record : saved["saveDatas"].elements()) {
            if (record.at("loc").at("id").asString().starts_with("neighbours/things/windmill")) {
                windmill = Json::object({{"t", 0}, {"v", record.at("loc").at("id")}});
            }
        }
        for (Json& record : saved["saveDatas"].elements()) {
            if (record.at("t").asInt() == 0) {
                // The flower's reference is copied out before the field is overwritten. In the
                // "hh" cases the next statement would otherwise remove it.
                const Json flower = record.at("hh").at("LeftHand");
                // For "windmill" the list is written out to text first, because "snp" is a string
                // with JSON inside. The other values are parsed and put in as they are.
                record[damage.key] =
                    damage.value == "windmill"
                        ? Json(
                              Json::array({windmill, Json::object({{"t", 0}, {"v", "neighbours/things/x%x"}})}).write())
                        : Json::parse(damage.value);
                // The word "flower" in the table marks where the real reference belongs. A right
                // hand that holds an object instead of a string, as in the row with "x" for its
                // type, keeps its damage.
                if (Json* other = record[damage.key].find("RightHand"); other && other->isString()) {
                    *other = flower;
                }
            }
        }
        engine::dataFolder().write(GamePlaySaving::GetPath(SCENE_ADDRESS), saved.ToString());
        open();
        if (damage.value == "windmill") {
            // The common restore of a holder says that it could not put them on.
            EXPECT_THAT(log.takeErrors(), ::testing::Contains(::testing::HasSubstr("Failed to apply save data")));
        }
        // A failed ASSERT would leave the test at once, without the removal of the save and the
        // cases that follow. The branch reports the loss and lets the loop go on.
        if (objects("nia").size() == 1) {
            EXPECT_TRUE(near(nia().position2D(), at));
            EXPECT_EQ(worn(), damage.worn);
            // Either hand will do, since in one case the flower comes back in the right hand
            // although she held it in the left.
            EXPECT_EQ(nia().TryGetHandHeldData(true, HandHeldType::HandHeld).isSome() ||
                          nia().TryGetHandHeldData(false, HandHeldType::HandHeld).isSome(),
                      damage.holdsTheFlower);
        } else {
            ADD_FAILURE() << "She is lost.";
        }
        EXPECT_EQ(objects("windmill").size(), 1u) << "The rest of the location is kept.";
        EXPECT_EQ(objects("flower").size(), 1u);
        close();
        // Without this the next case would open with the damaged save, and a second character
        // would be spawned beside the first.
        engine::dataFolder().remove(GamePlaySaving::GetPath(SCENE_ADDRESS));
    }
}

} // namespace
} // namespace dv::game
