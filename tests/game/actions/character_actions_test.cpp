/*
 * Runs the actions that concern characters, from scripts written as JSON on a scene object called
 * "Host", and checks the character afterwards. Tests come in two forms: either the host is a chair
 * and runForDoll() plays its lists with the doll as target, or the host is itself a character and
 * its lists name it with ".". Several tests first run a list at once, as a load does, to see that
 * lasting state is set while passing effects are left out. Expected complaints are taken out of
 * the log by their text. The last test goes through the registry of action types and starts each
 * kind with no fields set.
 */
#include "core/collections/sequences.h"
#include "engine/skeleton/skeleton_player.h"
#include "game/clickables/clickable.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_item.h"
#include "game/dragging/hand_held_interface.h"
#include "game/emotions/body_emotions.h"
#include "game/emotions/emotion.h"
#include "game/emotions/interactions_controller.h"
#include "game/figures/figure_runtime.h"
#include "game/health/diseases.h"
#include "game/poses/character_runtime.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/snapper_holder.h"
#include "script.h"
#include "support/game/character_test.h"

namespace dv::game {

// Declared outside the unnamed namespace, because inside it the name would mean a different
// function, local to this file.
void registerActionsTypes(TypeRegistry& types);

namespace {

class CharacterActionsTest : public test::WithScript<test::CharacterTest> {
protected:
    /// The host is a chair, and has the children "A" and "B" in the air.
    void openHost(std::string_view lists, std::string_view properties = "") {
        // Only the short outer text goes through format(), which is why its braces are doubled.
        // The lists and properties come in as an argument, so their own braces are left alone.
        open(format(R"({{"Host": {}}})", objectWith("test/chair", properties, script(lists) + R"(,
            "position": [4, -2.5], "SnapperHolderForwarder": {}, "ISnapperHolderForwarder": {},
            "children": {"A": {"position": [-7, 3]}, "B": {"position": [-6, 3]}})")));
    }

    void runForDoll(const std::string& name, bool isImmediate = false) {
        // The target is the doll although the list belongs to the host, so actions whose names end
        // in "ForThis" act on her. The two frames afterwards let the results take hold before a
        // test looks.
        finish(startFor(object("doll"), name, {.isImmediate = isImmediate}));
        step(2);
    }
};

// Somebody whom an action sends elsewhere or seats is only moved, with what she holds and what lies in her lap: the
// pebble used to come out of her lap as she went.
TEST_F(CharacterActionsTest, SomebodySentElsewhereOrSeatedByAnActionKeepsWhatSheHoldsAndWhatLiesInHerLap) {
    openHost(R"("send": [{"TeleportThisHolderToOtherHolder": {"target": ["Host", "StaticObjectId"],
                                                              "offset": [-8, 0, 0]}}],
        "seat": [{"SnapTargetSnapperToHolder": "."}])");
    spawnDoll();
    const InteractableObjectBaseInit& rattle = giveRattle(doll());
    addTemplate("pebble", objectWith("test/trinket", R"("Snapper": {"snapTypes": [
        {"DefaultSnapperType": "snap/types/Small"}]})"));
    spawn("pebble", {-3, GROUND_Y});
    dragToPart("pebble", "Lap");
    // Checked with ASSERT, since the later checks would say nothing if the pebble had not got into
    // her lap to begin with.
    ASSERT_EQ(holderObjectOf(object("pebble")), &object("doll"));
    const auto holdsTheRattle = [&] {
        const auto held = doll().itemsInHands();
        // Compares addresses, so another rattle in her hand would not do, and neither would a
        // second held item.
        return held.size() == 1 && held[0] && &held[0]->GetInit() == &rattle;
    };
    ASSERT_TRUE(holdsTheRattle());

    runForDoll("send");
    settle();
    // The host stands at x 4 and the offset is -8, which gives -4.
    EXPECT_NEAR(object("doll").position2D().x, -4, 0.01f);
    EXPECT_TRUE(object("doll").IsSnappedToSurface());
    EXPECT_TRUE(holdsTheRattle()) << "Sent elsewhere";
    EXPECT_EQ(holderObjectOf(object("pebble")), &object("doll")) << "Sent elsewhere";

    runForDoll("seat");
    settle();
    // Now the doll hangs on the host while the pebble still hangs on the doll, so the chain of
    // holders is two long.
    EXPECT_EQ(holderObjectOf(object("doll")), &object("Host"));
    EXPECT_TRUE(holdsTheRattle()) << "Seated";
    EXPECT_EQ(holderObjectOf(object("pebble")), &object("doll")) << "Seated";
}

TEST_F(CharacterActionsTest, ASpawnedCharacterIsSeatedAndGoesRoundTheSeatsEmotions) {
    // The order of names in the set is the order in which taps go round, and the first one is what
    // a newly seated character shows.
    addFile("seat.assets.json", R"({"a": "TovoSpineCharacterNonHandsEmotionSnapper",
        "b": "TovoSpineCharacterNonHandsEmotionSnapper", "c": "TovoSpineCharacterNonHandsEmotionSnapper",
        "all": {"TovoSpineCharacterNonHandsEmotionSnapperSet": {"emotions": ["a", "b", "c"]}}})");
    openHost(R"("visit": [{"SpawnSpineCharacter": {"template": "test/doll", "destination": {"right": "."},
                    "actions": [{"SpineAnimationEnumForThis": {"enum": {"enumCase": "test/doll/variables/old"}}}]}}],
        "tap": [{"RunTriggerActionsOnSnappedSpineCharacters": {"snapperRef": {"SnapperHolderForwarder": "."},
                                                               "triggeredActions": ["SetNextSpineSnappedEmotionForThis"]}}],
        "c": [{"SetSpineSnappedEmotionForThis": "seat/c"}], "clear": ["ClearSpineSnappedEmotionForThis"],
        "foreign": [{"SetSpineSnappedEmotionForThis": "test/doll/moves/sit"}])",
             R"("SnapperHolder": {"snapTypes": [{"CharacterHolderType": {"emotionsSet": "seat/all"}}]})");
    // Spawning, seating and the extra action on the new character all come from this one list; the
    // doll does not exist before it.
    run("visit");
    step(2);
    ASSERT_TRUE(doll().IsSnapped());
    EXPECT_TRUE(Contains(doll().animationInit().getEnums(), dollAsset<TovoSpineEnumCaseAsset>("variables/old")));

    // Follows the emotion down to its asset's name without testing for a missing one, so it may
    // only be used while she is seated.
    const auto shown = [&] { return doll().emotions()->nonHandsState().nullableSnapperEmotion().as<Asset>()->name(); };
    // She starts with "a", so three taps give "b", "c" and, round the end of the set, "a" again.
    for (const char* next : {"b", "c", "a"}) {
        run("tap");
        EXPECT_EQ(shown(), next);
    }
    runForDoll("c");
    // The asset is no snapper emotion of this seat. It is refused with a message and the emotion
    // set just before stays.
    runForDoll("foreign");
    EXPECT_TRUE(log.take("is not in the snapper emotions set!"));
    EXPECT_EQ(shown(), "c");
    runForDoll("clear");
    // Clearing does not leave her without an emotion: the seat's first one comes back.
    EXPECT_EQ(shown(), "a");

    // Off the seat there is no set to choose from, so the same action that worked above now only
    // logs.
    doll().TryUnsnap();
    runForDoll("c");
    EXPECT_TRUE(log.take("Trying to set snapper emotion, but not snapped!"));
}

TEST_F(CharacterActionsTest, AMainEmotionMustBeItsOwnAndIsClearedOnlyByItsName) {
    // Both moods exist as assets, but the set holds only "glad"; that is what makes "sad" foreign
    // to this character.
    addFile("moods.assets.json", R"({"glad": "TovoSpineCharacterNonHandsEmotionMain",
        "sad": "TovoSpineCharacterNonHandsEmotionMain",
        "all": {"TovoSpineCharacterNonHandsEmotionMainSet": {"emotions": ["glad"]}}})");
    // The template is a doll that carries its own lists, and takes the name "Host" so that run()
    // finds them there.
    const std::string doll = objectWith("test/doll", R"("SpineCharacter": {"hasEmotions": {"emotions": "moods/all"}})",
                                        script(R"("glad": [{"SetSpineMainEmotion": [".", "moods/glad"]}],
        "sad": [{"SetSpineMainEmotion": [".", "moods/sad"]}], "cheer": [{"ClearSpineMainEmotion": [".", "moods/sad"]}],
        "calm": ["ClearSpineMainEmotionForThis"])") +
                                            R"(, "SpineCharacterForwarder": {})");
    addTemplate("Host", doll);
    open();
    const SpineCharacter& host = spawnDoll(0, "Host");
    const auto hasMood = [&] { return static_cast<bool>(host.emotions()->nonHandsState().nullableMainEmotion()); };
    run("sad");
    EXPECT_TRUE(log.take("is not in the main emotions set"));
    EXPECT_FALSE(hasMood());
    run("glad");
    // "cheer" clears "sad" by name while "glad" is showing, so nothing changes. "calm" names no
    // emotion and clears whichever is there.
    run("cheer");
    EXPECT_TRUE(hasMood());
    run("calm");
    EXPECT_FALSE(hasMood());
}

TEST_F(CharacterActionsTest, LoadingSetsVariablesButFiresNoTriggersOrPuffs) {
    // A single burst with no loop, so the effect is over soon and would have no meaning after a
    // load.
    addTemplate("puff", R"({"ParticleSystem": {"emission": {"burst": 3}}})");
    openHost(R"("all": [{"SpineAnimationTriggerForThis": "wave"},
        {"SpineAnimationBoolForThis": ["test/doll/variables/drinking", true]},
        {"SpawnParticlesAtSpineCharacterBodyPart": ["@puff", "hat"]}])");
    spawnDoll();
    int triggers = 0;
    // The subscription is tied to the doll's own tracker, and the counter is captured by
    // reference, so both live through the test.
    doll().animationInit().onTrigger().Subscribe(object("doll").sceneObjectTracker(), [&] { ++triggers; });
    // Run at once, the same list keeps only the variable. The second run, over time, must then
    // raise the count from 0 to exactly 1.
    runForDoll("all", true);
    EXPECT_TRUE(doll().GetBool(dollAsset<TovoSpineBoolAsset>("variables/drinking")));
    EXPECT_EQ(triggers, 0);
    // Looking up an object that is not there throws, which serves as the check that no particles
    // were spawned.
    EXPECT_THROW(sceneObject("puff"), std::exception);

    runForDoll("all");
    EXPECT_EQ(triggers, 1);
    EXPECT_EQ(Vector2(sceneObject("puff").transform().position()), place("Hat"));
    // The effect takes the body part's place in x and y, but a smaller z than the doll.
    EXPECT_LT(sceneObject("puff").transform().position().z, object("doll").position3D().z);
}

TEST_F(CharacterActionsTest, ANamedCharacterTakesTriggersVariablesVoicesAndPassingEmotions) {
    addFile("moods.assets.json",
            R"({"hop": "TovoSpineCharacterNonHandsEmotionMain", "perch": "TovoSpineCharacterNonHandsEmotionSnapper"})");
    const std::string doll = objectWith("test/doll", "",
                                        script(R"("wave": [{"SpineAnimationTrigger": [".", "wave"]}],
        "drink": [{"SpineAnimationBool": [".", "test/doll/variables/drinking", true]}],
        "old": [{"SpineAnimationEnum": [".", {"enumCase": "test/doll/variables/old"}]}],
        "sit": [{"SetSpineSnappedEmotion": [".", "moods/perch"]}],
        "talk": [{"PlayVoiceTemporarily": ["Drink", 2, true]}], "hop": [{"PlayEmotionTemporarilyForThis": "moods/hop"}])") +
                                            R"(, "SpineCharacterForwarder": {})");
    addTemplate("Host", doll);
    open();
    SpineCharacter& host = spawnDoll(0, "Host");
    int triggers = 0;
    host.animationInit().onTrigger().Subscribe(object("Host").sceneObjectTracker(), [&] { ++triggers; });
    // Loaded once and kept, because the same asset is asked about before, during and after the
    // emotion.
    const auto hop = assets().load<TovoSpineCharacterEmotion>("moods/hop");
    const auto voice = [&] {
        // The audio state may be missing, and may hold another kind of state. Only its third
        // alternative counts as a voice, and both other cases come out as empty.
        return host.emotions()->audioState().FlatMap([](const auto& state) { return state.AsC(); });
    };

    // Loading sets variables, and starts nothing that passes.
    for (const char* name : {"wave", "drink", "old", "talk", "hop"}) {
        runAtOnce(name);
    }
    EXPECT_EQ(triggers, 0);
    EXPECT_TRUE(host.GetBool(dollAsset<TovoSpineBoolAsset>("variables/drinking")));
    EXPECT_TRUE(Contains(host.animationInit().getEnums(), dollAsset<TovoSpineEnumCaseAsset>("variables/old")));
    EXPECT_FALSE(voice());
    EXPECT_FALSE(host.emotions()->isWaitingTemporaryEmotion(hop));

    run("wave");
    EXPECT_EQ(triggers, 1);
    run("talk");
    ASSERT_TRUE(voice());
    EXPECT_EQ(voice()->soundType, SpineCharacterVoicesAsset::SoundType::Drink);
    // The three values are those given in the list's "talk" entry, in the same order.
    EXPECT_EQ(voice()->duration, 2);
    EXPECT_TRUE(voice()->loop);
    // The voice was asked for 2 seconds, so after 2.5 it must have ended by itself, even though it
    // loops.
    stepSeconds(2.5f);
    EXPECT_FALSE(voice());

    run("hop");
    // Right after the call the emotion is still queued, and two frames later it has left the
    // queue. The check must therefore come before any further step.
    EXPECT_TRUE(host.emotions()->isWaitingTemporaryEmotion(hop));
    step(2);
    EXPECT_FALSE(host.emotions()->isWaitingTemporaryEmotion(hop));

    // This character stands on the ground and is on no seat, so the action finds no snapper to set
    // the emotion for.
    run("sit");
    EXPECT_TRUE(log.take("Trying to set snapper emotion, but not snapped!"));
}

TEST_F(CharacterActionsTest, WhatReplacesAHeldThingIsHeldUntilTheHandIsBlocked) {
    // Tapping the egg puts a rattle in its place. The egg is made from the rattle's template, so
    // it can be held too.
    addTemplate("egg",
                objectWith("test/rattle", R"("Clickable": {"actions": [{"ReplaceObject": [".", "test/rattle"]}]})"));
    openHost(R"("block": [{"ChangeBlockedInteractionsForCharacterBodyPart": ["near", true, true, "cast"]}])");
    // The object expression is evaluated before the arguments, so the doll is already there when
    // doll() is called for her snap type.
    spawnDoll().holdAgain(*spawn("egg", {-3, GROUND_Y}).GetProperty<IHandHeld>(), HoldingHandSpine_3::CloserHand_Right,
                          doll().handHeldSnapType());
    step(2);
    finish(property<Clickable>("egg").InvokeAction(commonArgs()));
    // ASSERT guards the next line, which reads the location out of the optional value.
    ASSERT_TRUE(property<IHandHeld>("rattle").IsHandHeldSnapped());
    EXPECT_EQ(property<IHandHeld>("rattle").IsHandHeldSnapped()->location, HoldingHandSpine_3::CloserHand_Right);

    runForDoll("block");
    // Blocking the part does two things: it refuses further interactions, and what the hand held
    // drops on to a surface.
    EXPECT_TRUE(bodyPart("near").interactionsBlocked());
    EXPECT_TRUE(object("rattle").IsSnappedToSurface());
}

TEST_F(CharacterActionsTest, GarmentsComeOffAndOutOfAChest) {
    openHost(
        R"("undress": [{"RemoveClothing": "test/doll/wardrobe/test_top"}, {"RemoveClothing": "test/doll/wardrobe/test_hat"}],
        "chest": [{"SpawnClothingObjectsAtTransform": {"clothing": ["test/doll/wardrobe/cap", "test/doll/wardrobe/glove"],
                                                       "targets": ["A", "B"], "delayBetweenSpawns": 1}}])");
    spawnDoll();
    runForDoll("undress");
    EXPECT_EQ(worn("top"), "");
    // Two garments are taken off by the list, and one loose object is there afterwards.
    EXPECT_EQ(objects("garment").size(), 1u);

    const Task<> chest = start("chest");
    stepSeconds(1.5f);
    // With a delay of 1 second the list is still busy at 1.5, so it does not end as soon as the
    // first garment is out.
    EXPECT_FALSE(chest.isDone());
    finish(chest);
    // Two from the chest and the one that was taken off before.
    ASSERT_EQ(objects("garment").size(), 3u);
    for (const auto& garment : objects("garment")) {
        // Each object must know which garment it is, and must have come to rest, though "A" and
        // "B" hang in the air.
        EXPECT_TRUE(garment->GetProperty<SpineCharacterClothingItem>()->skinAsset());
        EXPECT_TRUE(garment->IsSnappedToSurface());
    }
}

TEST_F(CharacterActionsTest, ACureForAnotherDiseaseDoesNotHelp) {
    // Two diseases exist, but the doll has dots only for "cold", so the random choice has one
    // candidate and the outcome is fixed.
    addFile("ills.assets.json", R"({"cold": "DiseaseData", "rash": "DiseaseData"})");
    addTemplate(
        "doll",
        objectWith("test/doll",
                   R"("SpineCharacter": {"characterDiseasesController": {"diseaseDots": {"ills/cold": "Dot"}}})",
                   R"("children": {"Dot": {"FlowTweenManagerV2": {}, "DiseaseDot": [".", "."]}})"));
    openHost(R"("ill": ["StartRandomDisease"], "cream": [{"CureDisease": "ills/rash"}], "rest": ["CureDisease"])");
    // The value is fetched before the illness begins and then read again after each step, so it
    // follows the controller instead of being a snapshot.
    const auto disease = spawnDoll(0, "doll").diseasesControllerInit()->currentDiseaseData();
    runForDoll("ill");
    runForDoll("cream");
    EXPECT_TRUE(disease.value());
    // With no disease named, the action cures whatever she has.
    runForDoll("rest");
    EXPECT_FALSE(disease.value());
}

TEST_F(CharacterActionsTest, ANamedCharacterIsCuredAndLetsGoOfWhatItHolds) {
    addFile("ills.assets.json", R"({"cold": "DiseaseData"})");
    // As in the test before, but the lists sit on the character and reach it by reference rather
    // than as the target.
    addTemplate(
        "Host",
        objectWith("test/doll",
                   R"("SpineCharacter": {"characterDiseasesController": {"diseaseDots": {"ills/cold": "Dot"}}})",
                   script(R"("ill": ["StartRandomDisease"], "cure": [{"CureDiseaseFor": "."}],
        "drop": [{"DropItemFromHandSpine": [".", "CloserHand_Right"]}])") +
                       R"(, "SpineCharacterForwarder": {},
                                   "children": {"Dot": {"FlowTweenManagerV2": {}, "DiseaseDot": [".", "."]}})"));
    open();
    SpineCharacter& host = spawnDoll(0, "Host");
    const auto disease = host.diseasesControllerInit()->currentDiseaseData();
    run("ill");
    EXPECT_TRUE(disease.value());
    run("cure");
    EXPECT_FALSE(disease.value());

    // Put straight into the right hand, which is the hand that "drop" names. Opening the other one
    // would leave the rattle held.
    host.holdAgain(*spawn("test/rattle", {-3, GROUND_Y}).GetProperty<IHandHeld>(), HoldingHandSpine_3::CloserHand_Right,
                   host.handHeldSnapType());
    step(2);
    // Without this check a rattle that had never been held could lie on the ground and pass the
    // last line.
    ASSERT_TRUE(property<IHandHeld>("rattle").IsHandHeldSnapped());
    run("drop");
    settle();
    EXPECT_TRUE(object("rattle").IsSnappedToSurface());
}

TEST_F(CharacterActionsTest, ExtraSkinsAreASetByName) {
    openHost(R"("capped": [{"AddAdditionalSkin": {"skins": {"name": "cap",
                  "skins": [{"SpriteReplacement": ["hat", "test/doll/cloth"]}]}}}],
        "bare": [{"RemoveAdditionalSkin": {"skins": {"name": "cap", "skins": []}}}])");
    SpineCharacter& doll = spawnDoll();
    const auto pieces = [&] {
        // Three frames go by before counting, so the mesh reflects the skins that were just
        // changed.
        step(3);
        return doll.animationInit().skeletonAnimation().mesh().pieces().size();
    };
    const std::size_t dressed = pieces();
    // The second round adds a set under a name that is already on. The count stays at one extra
    // piece, so it replaces the set and does not stack.
    for (int twice = 0; twice < 2; ++twice) {
        runForDoll("capped");
        EXPECT_EQ(pieces(), dressed + 1);
    }
    // The list of skins is empty here; the name "cap" is enough to find what must go.
    runForDoll("bare");
    EXPECT_EQ(pieces(), dressed);
}

// A kind added to the registry is covered without touching this test.
TEST_F(CharacterActionsTest, EveryKindLoadsByItsNameAndSurvivesHavingNoFields) {
    std::vector<std::string> kinds;
    TypeRegistry registry;
    registerActionsTypes(registry);
    for (const auto& [name, type] : registry.all()) {
        // Creates one instance of each registered type to see whether it is an action. Other types
        // in the registry are passed over.
        if (dynamic_cast<ITriggeredActionCommon*>(type->create().get())) {
            // The name is used twice: as the list's key and as its only action, written without
            // fields.
            kinds.push_back(format(R"("{0}": ["{0}"])", name));
        }
    }
    openHost(format("{}", fmt::join(kinds, ",")));
    spawnDoll();
    auto& lists = sceneObject("Host").requireComponent<test::Script>().lists;
    // A kind whose name could not be loaded would be missed here or in the log check that follows.
    ASSERT_EQ(lists.size(), kinds.size());
    EXPECT_EQ(log.takeErrors(), std::vector<std::string>());

    const CancellationSource cancel;
    for (const auto& [name, actions] : lists) {
        // Each kind runs four times: without and with the common arguments, each at once and over
        // time. All of them share the token.
        for (const TriggerActionsParams& args : {TriggerActionsParams(), TriggerActionsParams(commonArgs())}) {
            for (const bool isImmediate : {true, false}) {
                // The run is filled in by position, so this line depends on the order of its
                // fields.
                lists.find(name)
                    ->InvokeAction(object("doll"), args, {isImmediate, false, None, cancel.token()})
                    .forget();
            }
        }
    }
    step(3);
    // Some kinds would otherwise go on waiting. The frames before let them get under way, and the
    // frames after let them wind up.
    cancel.cancel();
    step(3);
    // None of the kinds may destroy or double the doll when it has been told nothing.
    EXPECT_EQ(objects("doll").size(), 1u);
    EXPECT_TRUE(log.take("An empty handle was used"));
    // Complaints about missing fields are expected from these runs, so the rest of the log is
    // emptied without looking.
    log.takeErrors();
}

} // namespace
} // namespace dv::game
