// The slots of the character editor against what a location holds.

#include "game/character_editor/slots.h"
#include "game/clothing/body_part.h"
#include "game/drawer/character_selection.h"
#include "game/figures/figure_runtime.h"
#include "game/hud/ui_manager.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/snapping.h"
#include "support/game/character_editor_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace dv::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Type = CharacterEditorSaveEntry::LocationType;
using Result = ICharacterSlotResult;

// Sets a save file against a location that holds real dolls. Most tests put a slot's doll into the
// location, build the state with create or refresh it with update, and then compare the kind of
// each slot with the object that slotObject still finds.
class CharacterSlotsTest : public CharacterEditorTest {
protected:
    void SetUp() override {
        CharacterEditorTest::SetUp();
        // The drawer and the transporter start with nothing in them, so what a test finds there it
        // has put there. The files have to be in place before the location opens.
        for (const char* file : {"CharacterSelection", "Transporter"}) {
            addFile(format("resources/DefaultSaveFiles/{}.json", file), R"({"saveDatas": []})");
        }
        open();
    }

    /// The record of a doll with a painted head, made on a doll that is gone again.
    CharacterEditorSaveDataResolved paintedRecord(std::int64_t at = 7) {
        SpineCharacter& model = spawnDoll(-5);
        paint(model);
        const CharacterEditorSaveDataResolved record = recordOf(model, at);
        // The model must not stay, or a later search of the location would meet a doll that the
        // test knows nothing of.
        destroy(model);
        return record;
    }

    // What hangs on the character is detached first, so it is not destroyed along with her. The
    // two steps let the destruction take effect before anyone looks for the object.
    void destroy(SpineCharacter& character) {
        Spawning::UnsnapEverythingAndDestroy(character.init(), commonArgs(), Spawning::DeletePurpose::ForceDestroy);
        step(2);
    }

    // The file has a single entry, so the record belongs to slot 0. The scene is the address that
    // an entry placed in a scene is compared with.
    CharacterEditorSaveFile fileOf(Type type, const CharacterEditorSaveDataResolved& record,
                                   const std::string& scene = "") {
        return {{CharacterEditorSaveEntry{record.ToSaveData(), type, scene}}};
    }

    // Errors go to the log, where the tests read them with takeErrors. Entering the drawer and
    // being destroyed take some frames, so the location is settled before the caller looks at it.
    CharactersState create(const CharacterEditorSaveFile& file) {
        const LogError logError = [](const std::string& text, ErrorCategory) { Log::Error(text); };
        CharactersState state = CharactersState::Create(commonArgs(), file, logError);
        settle();
        return state;
    }

    // Looks the slots up again in the location and returns a new state. The old one is not
    // changed, so a caller has to store the result.
    CharactersState update(const CharactersState& state) const {
        return state.Update(resolver(), commonArgs().clothesSettings());
    }

    // The id is made of the slot's index and the template, so the same slot has a different object
    // for each form. A character of the tall form is not found unless TALL is passed, and the
    // handle is empty when there is no such object.
    Handle<InteractableObjectBaseInit> slotObject(int idx, const std::string& templateAddress = DOLL) const {
        return resolver().TryGetObjectById(CharacterEditorSaveFile::CharacterId(idx, TemplateAddress{templateAddress}));
    }
};

TEST_F(CharacterSlotsTest, ACharacterThatTheFileSaysIsInTheDrawerIsSpawnedThereWithItsLook) {
    const CharactersState state = create(fileOf(Type::InCharacterSelection, paintedRecord()));
    const Handle<InteractableObjectBaseInit> spawned = slotObject(0);
    ASSERT_TRUE(spawned);
    EXPECT_TRUE(spawned->isInCharacterSelection());
    EXPECT_EQ(headSkin(*spawned->GetProperty<SpineCharacter>()), "painted_head");
    ASSERT_EQ(state.characters.size(), 1U);
    ASSERT_EQ(state.characters[0].kind(), Result::Case::InObjectResolver);
    // The time is the record's own 7, not the moment of spawning.
    EXPECT_EQ(state.characters[0].as<Result::InObjectResolver>()->lastModificationAt(), 7);

    // Written from here, it is in the drawer, as seen from this location.
    const auto entry = state.characters[0].ToSaveEntry(SCENE_ADDRESS, {});
    EXPECT_EQ(entry->locationType, Type::InCharacterSelection);
    EXPECT_EQ(entry->placedInSceneAddress, SCENE_ADDRESS);
}

// In each case a doll with the id of slot 0 already stands in the location when the file is read.
// The file says she is nowhere, in another scene, or that the slot is empty; the doll goes, and
// the slot takes its kind from the file.
TEST_F(CharacterSlotsTest, ACharacterWhereTheFileSaysItMustNotBeIsDestroyed) {
    const CharacterEditorSaveDataResolved record = paintedRecord();
    const std::vector<std::pair<CharacterEditorSaveFile, Result::Case>> cases{
        {fileOf(Type::NotPlaced, record), Result::Case::NotSpawned},
        {fileOf(Type::InScene, record, "Attic"), Result::Case::InOtherScene},
        {CharacterEditorSaveFile{{None}}, Result::Case::Empty},
    };
    for (const auto& [file, kind] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        spawnSlotDoll(0);
        ASSERT_TRUE(slotObject(0));
        const CharactersState state = create(file);
        EXPECT_FALSE(slotObject(0));
        EXPECT_EQ(state.characters.at(0).kind(), kind);
    }

    // Said to stand here or to ride in the transporter, but found in the drawer, it is destroyed as well.
    for (const Type type : {Type::InScene, Type::InTransporter}) {
        // The first file puts her in the drawer, and the second one contradicts that. Both end
        // with a plain record in the slot.
        create(fileOf(Type::InCharacterSelection, record));
        ASSERT_TRUE(slotObject(0));
        const CharactersState state = create(fileOf(type, record, SCENE_ADDRESS));
        EXPECT_FALSE(slotObject(0));
        EXPECT_EQ(state.characters.at(0).kind(), Result::Case::NotSpawned);
    }
    // Exactly one error for the two rounds: the contradiction with the transporter is reported,
    // the one with the scene is settled silently.
    EXPECT_THAT(log.takeErrors(), ElementsAre(HasSubstr("cannot be in transporter and in char selection")));
}

TEST_F(CharacterSlotsTest, ACharacterStandingHereAsTheFileSaysGetsItsStoredLook) {
    const CharacterEditorSaveDataResolved record = paintedRecord();
    SpineCharacter& doll = spawnSlotDoll(0, 2);
    const CharactersState state = create(fileOf(Type::InScene, record, SCENE_ADDRESS));
    EXPECT_EQ(state.characters.at(0).kind(), Result::Case::InObjectResolver);
    // Read through the reference from before, so the look was put on the very doll that stood
    // there and she was not spawned anew.
    EXPECT_EQ(headSkin(doll), "painted_head");
    EXPECT_EQ(state.characters[0].ToSaveEntry(SCENE_ADDRESS, {})->locationType, Type::InScene);
    // Whether she rides is not kept in the slot. It is decided at writing from the list of objects
    // in the transporter, so the same slot gives two different locations.
    const std::vector<Handle<InteractableObjectBaseInit>> riding{doll.interactableObjectInit()};
    EXPECT_EQ(state.characters[0].ToSaveEntry(SCENE_ADDRESS, riding)->locationType, Type::InTransporter);
}

// What it held there stays behind: the slot keeps only the character.
TEST_F(CharacterSlotsTest, APlacedCharacterThatIsDestroyedLeavesItsSlotWithTheLookItHadLast) {
    const RxRef<CharactersState> state(create(fileOf(Type::NotPlaced, paintedRecord(11))));
    DisposableTracker tracker;
    // Watches the state and keeps the record of a placed character as she goes. Once she is
    // destroyed the location can no longer tell how she looked.
    CharacterEditorTabData::KeepRecordsOfLeavingCharacters(state, resolver(), tracker);

    // Dragged out of the drawer, it is found, and keeps the slot's time.
    SpineCharacter& doll = spawnSlotDoll(0, 1);
    state.setValue(update(state.value()));
    ASSERT_EQ(state.value().characters[0].kind(), Result::Case::InObjectResolver);
    // The slot already had a time of 11, and finding the character does not renew it. An empty
    // slot, in contrast, takes the present time.
    EXPECT_EQ(state.value().characters[0].as<Result::InObjectResolver>()->lastModificationAt(), 11);

    // Dressed after it was found, given a rattle, then gone.
    paint(doll, "plain_head");
    // The change comes after the slot took her in, so a record made at that moment would still
    // show the painted head. The name checked at the end proves that the later look was kept.
    spawn("test/rattle", {3, GROUND_Y});
    dragToPart("rattle", "NearHand");
    settle();
    // Without this the checks for empty hands could pass simply because the drag had missed.
    ASSERT_EQ(doll.itemsInHands().size(), 1u);
    // The emotions themselves must be present; a record without them does not count as holding
    // nothing. Then both hands, the two-handed grip and the place she is snapped to all have to be
    // empty.
    const auto holdsNothing = [](const CharacterEditorSaveDataResolved& entry) {
        const Option<EmotionsSaveDataResolved>& emotions = entry.data->maybeEmotions;
        return emotions && !emotions->leftHandHeld && !emotions->rightHandHeld && !emotions->bothHandHeld &&
               !emotions->snappedTo;
    };
    // She still has the rattle in her hand here, so the slot's entry leaves held things out even
    // while she is in the location.
    EXPECT_TRUE(holdsNothing(state.value().characters[0].asNonEmpty()->entry()));
    destroy(doll);
    // The location no longer has her, so the slot turns from an object back into a record. Its
    // time is still 11, although she was painted and given something in between.
    state.setValue(update(state.value()));
    const Result left = state.value().characters[0];
    ASSERT_EQ(left.kind(), Result::Case::NotSpawned);
    EXPECT_EQ(left.as<Result::NotSpawned>()->entry.data->bodyParts.at("head").skin->name(), "plain_head");
    EXPECT_TRUE(holdsNothing(left.as<Result::NotSpawned>()->entry));
    EXPECT_EQ(left.as<Result::NotSpawned>()->entry.lastModificationAt, 11);
    tracker.Dispose();
}

TEST_F(CharacterSlotsTest, WhatACharacterInTheDrawerHoldsComesDownInSightWhenSheGoes) {
    const CharacterEditorSaveDataResolved record = paintedRecord();
    const CharacterEditorSaveDataResolved tall = paintedRecord(21).WithTemplate(SpineCharacterAddressableRef(TALL));
    // Three ways out of the drawer, each run on a doll that holds a rattle: emptying the slot,
    // saving a record of another template, and reading a file that places her elsewhere. They
    // share one check, because the rattle has to be let go in each of them.
    const std::vector<std::pair<std::string, std::function<void(const Result&)>>> goings{
        {"deleted from her slot",
         [&](const Result& slot) { ICharacterSlotResultNonEmpty(slot).AsEmptySlot(&commonArgs()); }},
        {"saved with another form", [&](const Result& slot) { slot.WithSaveData(tall, &commonArgs(), 0); }},
        {"said to stand here", [&](const Result&) { create(fileOf(Type::InScene, record, SCENE_ADDRESS)); }},
    };
    for (const auto& [how, leave] : goings) {
        SCOPED_TRACE(how);
        const CharactersState state = create(fileOf(Type::InCharacterSelection, record));
        const Handle<InteractableObjectBaseInit> doll = slotObject(0);
        ASSERT_TRUE(doll);
        ASSERT_TRUE(doll->isInCharacterSelection());
        // The doll is moved far away and the view is set to 4, so the two places differ. If the
        // rattle fell where she is, it would be out of sight; the check wants it on the ground at
        // 4.
        giveRattle(*doll->GetProperty<SpineCharacter>());
        putFarOff(*doll);
        lookAt(4);

        leave(state.characters.at(0));
        settle();
        EXPECT_FALSE(slotObject(0));
        EXPECT_THAT(log.takeErrors(), IsEmpty());
        expectRattleOnTheGroundAt(4);

        // Clears the location for the next round. Saving with the other form can leave a tall
        // character behind, which is found under her own id; for the other two ways that handle is
        // empty.
        Spawning::UnsnapEverythingAndDestroy(object("rattle"), commonArgs(), Spawning::DeletePurpose::ForceDestroy);
        if (const Handle<InteractableObjectBaseInit> replaced = slotObject(0, TALL)) {
            Spawning::UnsnapEverythingAndDestroy(*replaced, commonArgs(), Spawning::DeletePurpose::ForceDestroy);
        }
        lookAt(0);
    }
}

// A character seated on a chair in the drawer is part of the chair's place there. Leaving her seat, she leaves the
// drawer with it, and the drawer does not count her as on the chair again when its row changes.
TEST_F(CharacterSlotsTest, ACharacterSeatedOnAChairInTheDrawerLeavesTheDrawerWithHerSeat) {
    addFile("test/stool.template.json",
            R"({"extends": "test/chair", "InteractableObjectHolder": {"addressType": "SpawnableObjectId"}})");
    const CharacterEditorSaveDataResolved tall = paintedRecord(21).WithTemplate(SpineCharacterAddressableRef(TALL));
    CharacterSelectionInit& drawer = commonArgs().uiManager->characterSelection();
    InteractableObjectBaseInit& chair = spawn("test/stool", {-3, GROUND_Y});
    // She sits down while the chair is still in the location, and the chair is then taken into the
    // drawer with her on it. That makes her place there a nested one, below the chair's. The
    // asserts leave just this lambda, not the test around it.
    const auto seatOnAChairInTheDrawer = [&] {
        SpineCharacter& doll = spawnSlotDoll(0, 3);
        settle();
        ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(*chair.GetProperty<ICustomSnapperHolder>(), doll.init(),
                                                           commonArgs())
                        .accepted);
        settle();
        ASSERT_EQ(holderObjectOf(doll.init()), &chair);
        drawer.TakeIntoRegularTab(chair);
        settle();
        const Option<ItemPositionRuntime> place = doll.init().maybeSpecialLocationRx().value();
        ASSERT_TRUE(place && place->isNestedItem());
    };
    const auto chairIsInTheDrawerEmpty = [&] {
        EXPECT_TRUE(chair.isInCharacterSelection());
        EXPECT_THAT(chair.GetProperty<ICustomSnapperHolder>()->TryGetSnappedObjects(), IsEmpty());
    };

    // Stood up by herself, she is out of the drawer and stays out as the row changes.
    seatOnAChairInTheDrawer();
    SpineCharacter& doll = *slotObject(0)->GetProperty<SpineCharacter>();
    // The chair stays in the drawer while she gets up, so her place has to be cleared on its own:
    // she has neither a holder nor a location in the drawer.
    SnappingExts::UnsnapThisFromItsPlace(doll.init(), true, false);
    settle();
    EXPECT_FALSE(holderObjectOf(doll.init()));
    EXPECT_FALSE(doll.init().maybeSpecialLocationRx().value().isSome());
    InteractableObjectBaseInit& rattle = spawn("test/rattle", {5, GROUND_Y});
    // Another item changes the row, which makes the drawer go over its places again. A leftover
    // link to the chair would bring her back at this point.
    drawer.TakeIntoRegularTab(rattle);
    settle();
    EXPECT_FALSE(doll.init().maybeSpecialLocationRx().value().isSome());
    chairIsInTheDrawerEmpty();
    EXPECT_THAT(log.takeErrors(), IsEmpty());
    // Prepares the second half: she is destroyed so that her id is free, the chair leaves the
    // drawer so that it can be taken in again, and the rattle is removed altogether.
    destroy(doll);
    drawer.RemoveItem(chair, true);
    drawer.RemoveItem(rattle, true);
    Spawning::UnsnapEverythingAndDestroy(rattle, commonArgs(), Spawning::DeletePurpose::ForceDestroy);
    settle();

    // Saved with another form while she sits there, she goes from the seat, and the slot offers her again.
    seatOnAChairInTheDrawer();
    // An empty slot picks her up from the location, which gives a result that refers to the seated
    // object itself.
    const CharactersState state = update(CharactersState{{Result::Empty{}}});
    ASSERT_EQ(state.characters.at(0).kind(), Result::Case::InObjectResolver);
    const Result saved = state.characters[0].WithSaveData(tall, &commonArgs(), 0);
    settle();
    EXPECT_THAT(log.takeErrors(), IsEmpty());
    // Neither form is in the location afterwards. A character standing on the ground is replaced
    // on the spot, but from a seat in the drawer she just goes, and the saved record waits in the
    // slot.
    EXPECT_FALSE(slotObject(0));
    EXPECT_FALSE(slotObject(0, TALL));
    EXPECT_EQ(saved.kind(), Result::Case::NotSpawned);
    chairIsInTheDrawerEmpty();
}

TEST_F(CharacterSlotsTest, AnEmptySlotThatFindsItsCharacterTakesItWithTheTimeOfNow) {
    const CharactersState empty{{Result::Empty{}, Result::Empty{}}};
    // The doll has the id of slot 1, so slot 0 stays empty although both slots are searched.
    spawnSlotDoll(1, 2);
    const CharactersState found = update(empty);
    EXPECT_TRUE(found.characters[0].isEmpty());
    ASSERT_EQ(found.characters[1].kind(), Result::Case::InObjectResolver);
    EXPECT_GT(found.characters[1].as<Result::InObjectResolver>()->lastModificationAt(), 0);
    // The divisions bring both times down to whole years of 365 days. So coarse a comparison is
    // not disturbed by the moments that pass between taking the character in and reading the clock
    // here.
    EXPECT_EQ(found.characters[1].as<Result::InObjectResolver>()->lastModificationAt() / 10'000'000 / 86'400 / 365,
              CharacterEditorSaveEntry::now() / 10'000'000 / 86'400 / 365);
}

TEST_F(CharacterSlotsTest, OfTwoCharactersWithTheIdOfOneSlotThatOfTheEarlierFormIsTheSlots) {
    // The tall one is spawned first and still loses, so it is the order of the forms that decides
    // and not the order of spawning.
    spawnSlotDoll(0, 3, TALL);
    spawnSlotDoll(0, -3, DOLL);
    const auto scene = CharactersState::GetSceneState(0, resolver(), commonArgs().clothesSettings());
    ASSERT_TRUE(scene.AsInObjectResolver());
    EXPECT_EQ(scene.AsInObjectResolver()->templateAddress, TemplateAddress{DOLL});
}

// A location's file can still hold a slot's character as she was when she left it, under the template of an earlier
// form, while she has been made anew since and lies in the drawer or stands here.
TEST_F(CharacterSlotsTest, AtSetUpTheCharacterOfTheFilesTemplateIsTheSlotsAndAStaleCopyGoes) {
    const CharacterEditorSaveDataResolved record = paintedRecord().WithTemplate(SpineCharacterAddressableRef(TALL));
    const std::vector<std::pair<CharacterEditorSaveFile, bool>> cases{
        {fileOf(Type::InCharacterSelection, record), true},
        {fileOf(Type::InScene, record, SCENE_ADDRESS), false},
    };
    for (const auto& [file, inDrawer] : cases) {
        SCOPED_TRACE(inDrawer);
        SpineCharacter& tall = spawnSlotDoll(0, 3, TALL);
        if (inDrawer) {
            // She is moved before the second doll appears, and settled, so that the file meets her
            // already lying in the drawer.
            CharacterEditorTabData::Instance::MoveToCharSelectionMenu(tall.init(), commonArgs());
            settle();
        }
        spawnSlotDoll(0, -3, DOLL);
        // The handle is kept to show that the same object survives, and not a new one under the
        // same id.
        const Handle<InteractableObjectBaseInit> own = slotObject(0, TALL);

        const CharactersState state = create(file);
        // By the order of the forms alone the doll would win, as in the test above. Here the
        // template in the file is the tall one, and this comes first: the doll is destroyed, and
        // the tall one stays where she was and takes the stored look.
        EXPECT_FALSE(slotObject(0, DOLL));
        ASSERT_EQ(slotObject(0, TALL), own);
        EXPECT_EQ(own->isInCharacterSelection(), inDrawer);
        EXPECT_EQ(headSkin(*own->GetProperty<SpineCharacter>()), "painted_head");
        ASSERT_EQ(state.characters.at(0).kind(), Result::Case::InObjectResolver);
        EXPECT_EQ(state.characters[0].as<Result::InObjectResolver>()->init(), own);
        EXPECT_EQ(state.characters[0].ToSaveEntry(SCENE_ADDRESS, {})->locationType,
                  inDrawer ? Type::InCharacterSelection : Type::InScene);
        // Nothing was spawned under an id that was taken.
        EXPECT_THAT(log.takeErrors(), IsEmpty());
        // Reading a file with an empty slot destroys her too, which frees the id for the next
        // round.
        create(CharacterEditorSaveFile{{None}});
        ASSERT_FALSE(slotObject(0, TALL));
    }

    // A slot that the file places nowhere keeps none of them.
    spawnSlotDoll(0, 3, TALL);
    spawnSlotDoll(0, -3, DOLL);
    EXPECT_EQ(create(fileOf(Type::NotPlaced, record)).characters.at(0).kind(), Result::Case::NotSpawned);
    EXPECT_FALSE(slotObject(0, DOLL));
    EXPECT_FALSE(slotObject(0, TALL));
}

TEST_F(CharacterSlotsTest, SavingAnotherTemplateReplacesTheCharacterWhereItIs) {
    SpineCharacter& doll = spawnSlotDoll(0, 3);
    const Vector3 where = doll.init().position3D();
    // Remembered so that the replacement can be compared with it. A position alone would not tell
    // whether she stands on the ground or was merely put at that point.
    const Handle<ISurface> ground = doll.init().IsSnappedToSurface();
    ASSERT_TRUE(ground);
    const Result standing = update(CharactersState{{Result::Empty{}}}).characters[0];
    ASSERT_EQ(standing.kind(), Result::Case::InObjectResolver);

    // The record's template differs from that of the standing character, so a new object with
    // another id has to take her place: the old one goes, and the new one gets her position, her
    // ground, the stored look and the record's time of 20.
    const Result replaced =
        standing.WithSaveData(paintedRecord(20).WithTemplate(SpineCharacterAddressableRef(TALL)), &commonArgs(), 0);
    step(2);
    EXPECT_FALSE(slotObject(0, DOLL));
    const Handle<InteractableObjectBaseInit> tall = slotObject(0, TALL);
    ASSERT_TRUE(tall);
    // Only x and y are compared; the depth may differ between the two.
    EXPECT_EQ(Vector2(tall->position3D()), Vector2(where));
    // It stands on the ground that the old one stood on, not in the air above it.
    EXPECT_EQ(tall->IsSnappedToSurface(), ground);
    EXPECT_EQ(headSkin(*tall->GetProperty<SpineCharacter>()), "painted_head");
    ASSERT_EQ(replaced.kind(), Result::Case::InObjectResolver);
    EXPECT_EQ(replaced.as<Result::InObjectResolver>()->lastModificationAt(), 20);

    // In the drawer, the new one goes back into the drawer.
    CharacterEditorTabData::Instance::MoveToCharSelectionMenu(*tall, commonArgs());
    settle();
    // Now the other way round, from the tall form to the doll, starting in the drawer. The slot's
    // earlier result still refers to the tall object, so it can be saved into directly, and the
    // doll lands in the drawer and not in the scene.
    const Result inDrawer = replaced.WithSaveData(paintedRecord(21), &commonArgs(), 0);
    settle();
    ASSERT_TRUE(slotObject(0, DOLL));
    EXPECT_TRUE(slotObject(0, DOLL)->isInCharacterSelection());
    EXPECT_FALSE(slotObject(0, TALL));
    EXPECT_EQ(inDrawer.kind(), Result::Case::InObjectResolver);
}

TEST_F(CharacterSlotsTest, TheSlotListIsKeptAtTheCountAndCharactersMoveIntoTheLastEmptySlots) {
    // The time serves as a name here: it is the one thing that tells these otherwise equal records
    // apart.
    const auto named = [](std::int64_t at) {
        return Result::NotSpawned{
            {SpineCharacterAddressableRef(DOLL), std::make_shared<CharacterSaveDataResolved>(), at}};
    };
    // Six slots with a count of 4: slots 4 and 5 lie beyond it, and slots 1 and 3 are empty. The
    // characters 4 and 5 move there in their order, which gives 0, 4, 2, 5.
    const RxRef<CharactersState> state(
        CharactersState{{named(0), Result::Empty{}, named(2), Result::Empty{}, named(4), named(5)}});
    RxRef<std::uint32_t> count(4U);
    DisposableTracker tracker;
    CharacterEditorTabData::PrepareCharactersStateRx(count, tracker, state);
    const auto times = [&] {
        std::vector<std::int64_t> found;
        for (const Result& slot : state.value().characters) {
            // An empty slot is shown as -1, a time that none of the records has.
            found.push_back(slot.isEmpty() ? -1 : slot.asNonEmpty()->entry().lastModificationAt);
        }
        return found;
    };
    EXPECT_THAT(times(), ElementsAre(0, 4, 2, 5));
    // Without an empty slot left, they would be dropped.
    count.setValue(2U);
    EXPECT_THAT(times(), ElementsAre(0, 4));
    count.setValue(4U);
    EXPECT_THAT(times(), ElementsAre(0, 4, -1, -1));
    tracker.Dispose();
}

TEST_F(CharacterSlotsTest, OutsideALocationACharacterSaidToStandInTheMenuIsAnError) {
    const CharacterEditorSaveDataResolved record = paintedRecord();
    const LogError logError = [](const std::string& text, ErrorCategory category) {
        // The handler checks the category of each error it is given, and passes the text on so
        // that it can be counted below.
        EXPECT_EQ(category, ErrorCategory::Critical_NotSupported);
        Log::Error(text);
    };
    // The first entry claims a scene, which is impossible without a location. The second is in the
    // drawer, which can be said here as well.
    const CharacterEditorSaveFile file{{CharacterEditorSaveEntry{record.ToSaveData(), Type::InScene, "non-game-scene"},
                                        CharacterEditorSaveEntry{record.ToSaveData(), Type::InCharacterSelection, ""}}};
    const CharactersState state =
        CharactersState::Create(file, commonArgs().bundleCache(), logError, commonArgs().templatesCache());
    // Just the first entry is reported, and its character is not lost: the slot keeps her as a
    // record that is placed nowhere.
    EXPECT_THAT(log.takeErrors(), ElementsAre(HasSubstr("This should not happen, character should not be in scene: ")));
    EXPECT_EQ(state.characters.at(0).kind(), Result::Case::NotSpawned);
    // There is no location in which to spawn her, but that she belongs in the drawer must not be
    // forgotten. Hence a kind of its own, which is written back as being in the drawer; a plain
    // record would not carry that.
    EXPECT_EQ(state.characters.at(1).kind(), Result::Case::InCharacterEditorMenuNotSpawned);
    EXPECT_EQ(state.characters[1].ToSaveEntry("", {})->locationType, Type::InCharacterSelection);
}

} // namespace
} // namespace dv::game
