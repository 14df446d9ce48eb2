// The character editor's window: its slot strip, opening and deleting slots, saving, and what it reports.

#include "game/character_editor/screen.h"
#include "game/character_editor/window.h"
#include "game/figures/skin_templates.h"
#include "game/objects/init_parameters.h"
#include "game/saving/object_resolver.h"
#include "kit/buttons/ui_button.h"
#include "kit/preferences/pref_val.h"
#include "services/analytics/analytics_binding.h"
#include "support/engine/inline_content.h"
#include "support/game/character_editor_test.h"
#include "support/services/services_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace dv::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using State = CharacterEntryButtonData::State;
using Strip = CharacterEntriesStrip;

// The text is split at commas, and a part that is empty or no number is dropped while the rest is
// kept: "1,,x,3" gives 1 and 3. Writing joins the ids in the order given, so {2, 0} becomes "2,0"
// and is not sorted.
TEST(CharacterEditorPrefsTest, TheNewCharactersIdsSkipWhatIsNoNumber) {
    EXPECT_THAT(ToVector(CharacterEditorPrefs::ParseCharacterIds("1,,x,3")), ElementsAre(1, 3));
    EXPECT_TRUE(CharacterEditorPrefs::ParseCharacterIds("").empty());
    EXPECT_EQ(CharacterEditorPrefs::CharacterIdsText({2, 0}), "2,0");
}

// The strip's x grows more negative as it scrolls on, so the entry is -x divided by the entry
// width, rounded and then held within 0 and n - 1. With no entries at all the answer is still 0,
// not a negative index.
TEST(CharacterEntriesStripTest, TheNearestEntryRoundsHalvesToEvenWithinTheStrip) {
    struct Case {
        float x;
        int n;
        int nearest;
    };
    // With a width of 100, -149 is 1.49 and gives 1, and -1000 is 10 and is held to 2. The halves
    // pin the rounding: -50 is 0.5 and gives 0, where rounding up would give 1, and -150 is 1.5
    // and gives 2, where rounding down would give 1. -250 gives 2 by either rule, since 3 is
    // outside the strip.
    for (const Case c : {Case{0, 3, 0}, Case{-149, 3, 1}, Case{-150, 3, 2}, Case{-50, 3, 0}, Case{-250, 3, 2},
                         Case{-1000, 3, 2}, Case{300, 3, 0}, Case{-100, 0, 0}}) {
        EXPECT_EQ(Strip::NearestEntry(c.x, 100, c.n), c.nearest) << c.x << " of " << c.n;
    }
}

TEST(CharacterEntriesStripTest, AFlingRunsFreeThenClosesAQuarterOfTheGapAndJumpsTheLastUnits) {
    Strip strip;
    // A speed of 201 is still a fling: the position comes back unchanged and no target is chosen.
    // At 200, in the next call, the strip takes over, so the limit itself counts as slow.
    EXPECT_EQ(strip.Snap(-130, 100, 3, false, {201, 0}), -130);
    EXPECT_EQ(strip.targetIdx, None);
    EXPECT_EQ(strip.selectedIdx.value(), None);

    // The entry nearest to -130 is number 1, which rests at -100. The gap is 30 and one call
    // closes a quarter of it, so x becomes -122.5. The selection stays empty until the strip
    // arrives.
    float x = strip.Snap(-130, 100, 3, false, {200, 0});
    EXPECT_FLOAT_EQ(x, -130 + 30 * 0.25f);
    EXPECT_EQ(strip.selectedIdx.value(), None);
    // Each call leaves three quarters of the gap, which alone would come ever closer without
    // arriving. The loop ends because the last small gap is jumped, which drops the target and
    // sets the selection; hence the exact comparison with -100 below.
    while (strip.targetIdx) {
        x = strip.Snap(x, 100, 3, false, {});
    }
    EXPECT_EQ(x, -100);
    EXPECT_EQ(strip.selectedIdx.value(), Some(1));

    // A drag drops both the target and the selection.
    strip.Snap(x, 100, 3, true, {});
    EXPECT_EQ(strip.selectedIdx.value(), None);
}

TEST(CharacterEntriesStripTest, AFirstTapScrollsAndASecondOneActsEvenBeforeTheStripArrives) {
    Strip strip;
    // Entry 0 rests at 0, so there is no gap to close: one call arrives and selects it, and a tap
    // on it acts at once.
    EXPECT_EQ(strip.Snap(0, 100, 3, false, {}), 0);
    ASSERT_EQ(strip.selectedIdx.value(), Some(0));
    EXPECT_TRUE(strip.Click(0));

    // Entry 2 is neither selected nor the target, so the tap returns false and makes it the target
    // instead. Its place is -200, and a quarter of that way from 0 is -50.
    EXPECT_FALSE(strip.Click(2));
    const float x = strip.Snap(0, 100, 3, false, {});
    EXPECT_FLOAT_EQ(x, -50);
    EXPECT_EQ(strip.targetIdx, (std::pair(2, true)));
    // The strip stands at -50, far from entry 2, yet the tap acts because the entry is already the
    // target. Waiting for the selection would swallow quick second taps.
    EXPECT_TRUE(strip.Click(2));
}

/// Shows a doll for each form that the history asks for.
class FakeParts final : public CharacterEditorEditingParts {
public:
    // The count belongs to the fixture and is reached through a plain pointer, so it has to
    // outlive these parts, which the window owns.
    explicit FakeParts(std::function<Handle<SpineCharacter>()> spawn, int* built)
        : _spawn(std::move(spawn)), _built(built) {}

    // Stands in for building the real visual: it counts the call, spawns a doll and publishes it
    // through instantiatedVisualRx, from which the screen goes on to make its main data. The count
    // tells the tests how often a change in the history led to a rebuild. The slider actions do
    // nothing.
    void ShowVisual(CharacterEditorUIInit& screen, const CharacterFormDataResolved& form,
                    const ITracker& tracker) override {
        ++*_built;
        const Handle<SpineCharacter> character = _spawn();
        screen.instantiatedVisualRx.setValue(CharacterEditorInstance::Create(
            character, form, [](const TovoSpineFloat&) { return SliderData::Action([](float, const std::string&) {}); },
            tracker));
    }
    Option<MainData> MakeMainData(CharacterEditorUIInit&, const CharacterEditorInstance& visual, int, int,
                                  bool isTablet, const ITracker& tracker) override {
        // Each main data is counted when it is made and again when its tracker ends. The
        // difference between the two counts is the number still alive.
        ++mainDatas;
        tracker.Track([] { ++mainDatasEnded; });
        // The row length carries the layout into the result, so a test can read from it whether
        // the main data was made for a tablet (4) or a phone (3).
        return MainData{.instance = visual, .itemsPerRow = isTablet ? 4 : 3};
    }

    // These are static and run on through all tests of the program, so a test may compare them
    // with an earlier reading or with each other, but not with a fixed number.
    inline static int mainDatas = 0;
    inline static int mainDatasEnded = 0;
    void SetupColorsLayout(CharacterEditorUIInit&, const RxVal<Option<MainData>>&, const ITracker&) override {}
    void SetupItemsLayout(CharacterEditorUIInit&, const RxVal<Option<MainData>>&, const ITracker&) override {}
    void FollowHeldFinger(CharacterEditorUIInit&, const ITracker&) override {}

private:
    std::function<Handle<SpineCharacter>()> _spawn;
    int* _built;
};

// Holds one window together with everything it is given: the slots, the canvas size, and promises
// that the test completes itself to decide when an advert ends or what a delete question is
// answered. The counters record what the window asked for.
class CharacterEditorUIInitTest : public CharacterEditorTest {
protected:
    void SetUp() override {
        CharacterEditorTest::SetUp();
        open();
        // Three slots that hold nothing yet; fill puts a record into one of them.
        slots.setValue(CharactersState{std::vector<ICharacterSlotResult>(3)});
    }

    void TearDown() override {
        // The window goes first, because it works with dolls and services that the base class
        // takes down afterwards.
        closeWindow();
        CharacterEditorTest::TearDown();
    }

    // Builds the arguments and the services and puts the window in place. Whatever a test wants to
    // change, such as slotForANewCharacter, has to be set before this call, as it is copied into
    // the arguments here. To open a second window, call closeWindow first, so that the first one's
    // subscriptions have ended.
    CharacterEditorUIInit& openWindow(Option<CharacterToEditData> toEdit = None,
                                      Option<CharacterEditorUIInit::Target> target = None,
                                      std::vector<CharacterFormDataResolved> forms = {}) {
        ShowWindowArgs args;
        args.savedCharsRx = slots;
        // Writes go to the same slots that the window watches, so a save comes back to it as a
        // change. The list grows when the index lies past its end: index 4 on three slots makes
        // five.
        args.setSlot = [slots = slots](int idx, const ICharacterSlotResult& result) {
            std::vector<ICharacterSlotResult> characters = slots.value().characters;
            characters.resize(std::max<std::size_t>(characters.size(), idx + 1));
            characters[idx] = result;
            slots.setValue(CharactersState{characters});
        };
        args.slotForANewCharacter = slotForANewCharacter;
        args.worldSpaceCanvasSize = canvasSize;
        CharacterEditorUIInit::Services services;
        // The order matters: a new character takes the first form, which is the doll unless a test
        // hands in other forms.
        services.formDatas = forms.empty() ? std::vector{form("doll"), form("tall")} : forms;
        services.templatesCache = commonArgs().initParameters->templatesCache;
        // The future is fetched when the window asks for it, so a test may replace the promise
        // between two adverts.
        services.showInterstitial = [this] { return interstitial.future(); };
        services.confirmDelete = [this](const ITracker& tracker) {
            confirmations++;
            // The tracker that comes with the question ends when the question is taken off the
            // screen, whatever the answer was. That is how confirmationsHidden is counted.
            tracker.Track([this] { confirmationsHidden++; });
            return confirmation.future();
        };
        window.emplace(
            tracker, args, services, std::move(toEdit), target, isVisible, [this] { closed++; },
            std::make_unique<FakeParts>([this] { return Handle<SpineCharacter>(spawnDoll(5)); }, &built));
        return *window;
    }

    // The tracker ends first, while the window that its callbacks refer to still exists. TearDown
    // runs this again after tests that have closed the window themselves, so both steps have to
    // bear being repeated.
    void closeWindow() {
        tracker.Dispose();
        window.reset();
    }

    /// Taps the entry until it acts.
    void choose(int idx) {
        // Scrolling makes the entry the target, and a tap on the target acts, so one click is
        // enough here. An empty slot opens the editor at once; a filled one waits for the
        // interstitial.
        window->strip.ScrollTo(idx);
        window->ClickEntry(idx);
    }

    // The record is taken from a real doll, which stays in the location afterwards. The argument
    // becomes the record's time of last modification.
    CharacterEditorSaveDataResolved dollRecord(std::int64_t at = 7) {
        SpineCharacter& model = spawnDoll(-5);
        return recordOf(model, at);
    }

    // The slot gets a character that exists as a record and has no object in the location. The
    // index has to lie within the present list, as nothing is resized here. The list is copied,
    // changed and set as a whole, so that the window is told of it.
    void fill(int idx, std::int64_t at = 7) {
        std::vector<ICharacterSlotResult> characters = slots.value().characters;
        characters[idx] = ICharacterSlotResult::NotSpawned{dollRecord(at)};
        slots.setValue(CharactersState{characters});
    }

    // Gives an empty list while the editor is open, because the strip then has no entries.
    std::vector<State> entryStates() const {
        return ToVector(window->entriesRx().value(), [](const CharacterEntryButtonData& entry) { return entry.state; });
    }

    DisposableTracker tracker;
    RxRef<CharactersState> slots;
    SlotForANewCharacterIn slotForANewCharacter;
    RxRef<Vector2> canvasSize{Vector2(1600, 1000)};
    RxRef<bool> isVisible{false};
    Promise<Unit> interstitial;
    Promise<bool> confirmation;
    int confirmations = 0;
    int confirmationsHidden = 0;
    int closed = 0;
    int built = 0;
    // As the last member it is destroyed first, before the promises and counters that its
    // callbacks reach through the fixture.
    Option<CharacterEditorUIInit> window;
};

// 1600 by 1000 is exactly 1.6 and still a phone; 1590 by 1000 is 1.59 and a tablet. The layout
// follows the canvas while the window is open.
TEST_F(CharacterEditorUIInitTest, TheLayoutIsThePhonesFromAnAspectOf16) {
    CharacterEditorUIInit& screen = openWindow();
    EXPECT_FALSE(screen.isTabletRx().value());
    canvasSize.setValue({1590, 1000});
    EXPECT_TRUE(screen.isTabletRx().value());
}

TEST_F(CharacterEditorUIInitTest, OpeningAndClosingTimesTheWindowAndItsSlotsAndStopsBoth) {
    const auto& places = services::AnalyticsBinding::instance().timeSpentPlaces();
    openWindow();
    EXPECT_TRUE(isVisible.value());
    EXPECT_TRUE(CharacterEditorPrefs::wasEnteredOnce().Get());
    // Asserted, not expected, because the lines below dereference what is found. After closing,
    // both places are still listed, but without a start time.
    ASSERT_TRUE(places.find("ce") && places.find("ce_main"));
    EXPECT_TRUE(places.find("ce")->activatedAt);
    EXPECT_TRUE(places.find("ce_main")->activatedAt);

    closeWindow();
    EXPECT_FALSE(isVisible.value());
    EXPECT_FALSE(places.find("ce")->activatedAt);
    EXPECT_FALSE(places.find("ce_main")->activatedAt);
}

TEST_F(CharacterEditorUIInitTest, WithoutFormsNoSlotIsShown) {
    ShowWindowArgs args;
    args.savedCharsRx = slots;
    // Default services hold no forms. The parts may be null here, since without a form no visual
    // is built.
    CharacterEditorUIInit empty(tracker, args, {}, None, None, isVisible, [] {}, nullptr);
    EXPECT_THAT(log.takeErrors(), ElementsAre(HasSubstr("No character forms found")));
    EXPECT_TRUE(empty.entriesRx().value().empty());
    // The screen is a local and the tracker belongs to the fixture, so the tracker has to end
    // before the screen leaves its scope.
    tracker.Dispose();
}

TEST_F(CharacterEditorUIInitTest, AnEmptySlotMakesANewCharacterOfTheFirstForm) {
    fill(1);
    CharacterEditorUIInit& screen = openWindow();
    EXPECT_THAT(entryStates(), ElementsAre(State::Empty, State::Character, State::Empty));

    // The first tap brings the entry to the middle and the second one opens it. No interstitial is
    // completed in this test, so a new character does not wait for one.
    screen.ClickEntry(2);
    EXPECT_EQ(screen.stateRx.value(), CharacterEditorUIState::Entries);
    screen.ClickEntry(2);
    EXPECT_EQ(screen.stateRx.value(), CharacterEditorUIState::Editor);
    EXPECT_EQ(test::analyticsEvents("CE_create_char").size(), 1u);
    // The strip is emptied while the editor is open. The history starts with one entry, the
    // untouched first form, and its arrival builds the visual once.
    EXPECT_TRUE(entryStates().empty());
    EXPECT_EQ(screen.history.historyStack.value().size(), 1u);
    EXPECT_EQ(screen.history.currentState()->formData, form("doll"));
    ASSERT_TRUE(screen.editingIdx.value());
    EXPECT_EQ(screen.editingIdx.value()->AsCharacterEditorEntry()->idx, 2);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(screen.instantiatedVisualRx.value());
}

TEST_F(CharacterEditorUIInitTest, SavingANewCharacterFillsItsSlotAndMarksItNew) {
    // Sets up what an earlier session could have left: slot 0 already marked as new, and a 2 under
    // the key of the flag, which reads as false.
    kit::PrefVal::String("CharacterEditorUI.newlyCreatedCharacterIds", "").Set("0");
    kit::PrefVal::Int(CharacterSelectionData::NEW_CHARACTER_WAS_CREATED_KEY, 0).Set(2);
    EXPECT_FALSE(CharacterEditorPrefs::newCharacterWasCreated());

    CharacterEditorUIInit& screen = openWindow();
    choose(1);
    screen.Save();
    // A character from a slot leads back to the strip when saved, unlike one from the location,
    // whose saving closes the window. The history and the visual are dropped, and the strip heads
    // for the saved slot.
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(screen.stateRx.value(), CharacterEditorUIState::Entries);
    EXPECT_TRUE(screen.history.historyStack.value().empty());
    EXPECT_FALSE(screen.instantiatedVisualRx.value());
    EXPECT_EQ(screen.strip.targetIdx, (std::pair(1, true)));
    // Saving writes a record into the slot and spawns nothing. The new id is added behind the one
    // already stored, which gives 0, 1.
    EXPECT_EQ(slots.value().characters[1].kind(), ICharacterSlotResult::Case::NotSpawned);
    EXPECT_EQ(slots.value().characters[1].as<ICharacterSlotResult::NotSpawned>()->entry.template_.addressStr(), DOLL);
    EXPECT_THAT(entryStates(), ElementsAre(State::Empty, State::Character, State::Empty));
    EXPECT_TRUE(CharacterEditorPrefs::newCharacterWasCreated());
    EXPECT_THAT(ToVector(CharacterEditorPrefs::newlyCreatedCharacterIds()), ElementsAre(0, 1));

    // Saving it again after an edit is no new character.
    CharacterEditorPrefs::setNewCharacterWasCreated(false);
    // The slot is filled now, so this time the editor waits until the interstitial has completed.
    // The flag was cleared just before, which lets the check after the save show that it is not
    // set again.
    choose(1);
    interstitial.Complete({});
    ASSERT_EQ(screen.stateRx.value(), CharacterEditorUIState::Editor);
    screen.Save();
    EXPECT_FALSE(CharacterEditorPrefs::newCharacterWasCreated());
    EXPECT_EQ(test::analyticsEvents("CE_edit_char").size(), 1u);
}

// The one who opens the editor tells where a new character can be kept. A tap on an empty slot that somebody elsewhere
// may have begins her in the slot that she will be kept in, and she is greeted and shown there; where none can keep
// her, the empty entries offer none, a tap only brings one to the middle, and a request for an empty slot starts at the
// beginning.
TEST_F(CharacterEditorUIInitTest, ANewCharacterIsBegunOnlyInTheSlotThatKeepsHer) {
    // The answer is slot 2 whichever slot is tapped. So the request for an empty slot goes to 2
    // although 0 and 1 are empty too, and the tap on 0 edits 2.
    slotForANewCharacter = [](int) -> Option<int> { return 2; };
    CharacterEditorUIInit& screen = openWindow();
    screen.ScrollToEntry(CharacterEditorUIInit::Target::EmptySlot{});
    EXPECT_EQ(screen.strip.targetIdx, (std::pair(2, true)));
    choose(0);
    ASSERT_EQ(screen.stateRx.value(), CharacterEditorUIState::Editor);
    EXPECT_EQ(screen.editingIdx.value()->AsCharacterEditorEntry()->idx, 2);
    screen.Save();
    EXPECT_EQ(screen.strip.targetIdx, (std::pair(2, true)));
    EXPECT_THAT(entryStates(), ElementsAre(State::Empty, State::Empty, State::Character));
    EXPECT_THAT(ToVector(CharacterEditorPrefs::newlyCreatedCharacterIds()), ElementsAre(2));
    closeWindow();

    slotForANewCharacter = [](int) -> Option<int> { return None; };
    CharacterEditorUIInit& full =
        openWindow(None, CharacterEditorUIInit::Target(CharacterEditorUIInit::Target::EmptySlot{}));
    EXPECT_EQ(full.strip.targetIdx, (std::pair(0, true)));
    // Slots 0 and 1 are the empty ones, as 2 was filled above. Choosing twice makes certain that
    // the tap falls on an entry that is already the target, where it would act if it could.
    for (const int idx : {0, 1}) {
        choose(idx);
        choose(idx);
        EXPECT_EQ(full.stateRx.value(), CharacterEditorUIState::Entries) << idx;
    }
    EXPECT_FALSE(full.editingIdx.value());
    // The one event is that of the first window; the second began no character.
    EXPECT_EQ(test::analyticsEvents("CE_create_char").size(), 1u);
    EXPECT_THAT(entryStates(), ElementsAre(State::Unavailable, State::Unavailable, State::Character));
}

TEST_F(CharacterEditorUIInitTest, OnlyAnotherFormRebuildsTheCharacterAndEveryInputRemakesTheMainData) {
    CharacterEditorUIInit& screen = openWindow();
    choose(0);
    ASSERT_EQ(built, 1);
    std::vector<int> perRow;
    // Subscribing reports the present value at once, which is why a 3 is there before anything
    // changes. A 0 stands for no main data.
    screen.mainRx().Subscribe(tracker,
                              [&](const Option<MainData>& main) { perRow.push_back(main ? main->itemsPerRow : 0); });
    EXPECT_THAT(perRow, ElementsAre(3));

    const CharacterEditorHistoryEntry first = *screen.history.currentState();
    // The category and the scroll position change while the form stays the same, so the visual is
    // kept. The tall form rebuilds it, and undoing that brings the doll back, which is a third
    // build.
    screen.history.PushWithoutLimit(first.WithCategoryIdx(0).WithColorScroll(0.5f));
    EXPECT_EQ(built, 1);
    screen.history.PushWithoutLimit(first.WithFormData(form("tall")));
    EXPECT_EQ(built, 2);
    screen.history.Undo();
    EXPECT_EQ(built, 3);

    const int before = FakeParts::mainDatas;
    // A square canvas has an aspect of 1, below 1.6, so the layout changes to the tablet's and
    // makes one main data. The forced update makes another one although no value has changed.
    canvasSize.setValue({1000, 1000});
    screen.forceUpdateSubj.Push();
    EXPECT_EQ(FakeParts::mainDatas, before + 2);
    EXPECT_EQ(FakeParts::mainDatasEnded, FakeParts::mainDatas - 1) << "each main data ends the one before";
    EXPECT_EQ(perRow.back(), 4);

    // With no current state there is no visual, and without a visual no main data.
    screen.history.Clear();
    EXPECT_FALSE(screen.instantiatedVisualRx.value());
    EXPECT_EQ(perRow.back(), 0);
}

// With no character begun, saving logs the error and closes the window. The slots keep what they
// had, so nothing is lost by it.
TEST_F(CharacterEditorUIInitTest, SavingWithoutACharacterLogsAndCloses) {
    CharacterEditorUIInit& screen = openWindow();
    screen.Save();
    EXPECT_THAT(log.takeErrors(), ElementsAre(HasSubstr("No visual instantiated, can't save!")));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(std::ranges::all_of(slots.value().characters, &ICharacterSlotResult::isEmpty));
}

TEST_F(CharacterEditorUIInitTest, OneFilledSlotOpensAtATimeAndNotAfterItChanged) {
    fill(0);
    CharacterEditorUIInit& screen = openWindow();
    choose(0);
    // This tap comes while the first one still waits for the interstitial and is ignored.
    // Otherwise completing it would open the slot twice, which the single build and event below
    // rule out.
    screen.ClickEntry(0);
    EXPECT_EQ(screen.stateRx.value(), CharacterEditorUIState::Entries);
    interstitial.Complete({});
    EXPECT_EQ(screen.stateRx.value(), CharacterEditorUIState::Editor);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(test::analyticsEvents("CE_edit_char").size(), 1u);
    closeWindow();

    // The slot is emptied while the advert plays.
    interstitial = {};
    openWindow();
    choose(0);
    slots.setValue(CharactersState{std::vector<ICharacterSlotResult>(3)});
    // The slot is looked at again when the interstitial ends. It holds nothing any more, so the
    // window stays at the strip.
    interstitial.Complete({});
    EXPECT_EQ(window->stateRx.value(), CharacterEditorUIState::Entries);
    closeWindow();

    // The window closes while it plays.
    fill(0);
    interstitial = {};
    openWindow();
    choose(0);
    closeWindow();
    // The future completes after the window is gone, so what waited for it has to have ended with
    // the tracker. The build count still stands at the 1 of the first opening.
    interstitial.Complete({});
    EXPECT_EQ(built, 1);
}

TEST_F(CharacterEditorUIInitTest, DeletingAsksOnceAndOnlyAConfirmationEmptiesTheSlot) {
    fill(0);
    fill(2, 9);
    CharacterEditorUIInit& screen = openWindow();
    screen.DeleteEntry(0);
    // The question about slot 0 is still open, so this request is dropped, not queued. The answer
    // then empties slot 0 and leaves slot 2 alone.
    screen.DeleteEntry(2);
    EXPECT_EQ(confirmations, 1);
    confirmation.Complete(true);
    EXPECT_EQ(confirmationsHidden, 1);
    EXPECT_THAT(entryStates(), ElementsAre(State::Empty, State::Empty, State::Character));

    confirmation = {};
    screen.DeleteEntry(2);
    // Refusing takes the question away as well, but leaves the slot as it was.
    confirmation.Complete(false);
    EXPECT_EQ(confirmationsHidden, 2);
    EXPECT_THAT(entryStates(), ElementsAre(State::Empty, State::Empty, State::Character));
}

TEST_F(CharacterEditorUIInitTest, AScrollRequestForAnEmptySlotFindsTheFirstOrElseTheStart) {
    fill(0);
    openWindow(None, CharacterEditorUIInit::Target(CharacterEditorUIInit::Target::EmptySlot{}));
    EXPECT_EQ(window->strip.targetIdx, (std::pair(1, true)));
    closeWindow();
    // With slot 0 filled the first empty one is 1. Now all three are filled, and the request falls
    // back to entry 0.
    fill(1);
    fill(2);
    openWindow(None, CharacterEditorUIInit::Target(CharacterEditorUIInit::Target::EmptySlot{}));
    EXPECT_EQ(window->strip.targetIdx, (std::pair(0, true)));
}

TEST_F(CharacterEditorUIInitTest, ACharacterOfTheLocationIsEditedAtOnceAndSavedOntoItself) {
    SpineCharacter& doll = spawnDoll(2);
    const SpawnableObjectId id = SpawnableObjectId::Generate(TemplateAddress{DOLL});
    // The outer option tells whether the callback ran at all, the inner one whether it was given
    // an id.
    Option<std::pair<Option<SpawnableObjectId>, std::string>> applied;
    CharacterToEditData toEdit;
    toEdit.toEdit = std::pair(Handle<SpineCharacter>(doll), id);
    toEdit.applySaveDataToSceneObject = [&](const Option<SpawnableObjectId>& maybeId, const CharacterSaveDataResolved&,
                                            const TemplateAddress& address) {
        applied = std::pair(maybeId, address.v);
    };
    CharacterEditorUIInit& screen = openWindow(toEdit);
    // No tap and no interstitial come before the editor here. What is edited is a character of the
    // scene and not an entry of the strip, and the save therefore goes to
    // applySaveDataToSceneObject and no slot.
    EXPECT_EQ(screen.stateRx.value(), CharacterEditorUIState::Editor);
    EXPECT_TRUE(screen.editingIdx.value()->AsInSceneRegularCharacter());
    EXPECT_EQ(screen.history.historyStack.value().size(), 1u);

    screen.Save();
    EXPECT_EQ(applied, (std::pair(Some(id), std::string(DOLL))));
    EXPECT_EQ(closed, 1);
}

TEST_F(CharacterEditorUIInitTest, TheWindowShowsTheScreenAndItsButtonsCloseIt) {
    // The component finds its buttons through the names of the children, so each name given above
    // must have a child of that name below.
    SceneObject& object = makeObject(R"({"CharacterEditorUI": {
        "_randomizeButton": "Randomize", "_undoButton": "Undo", "_saveButton": "Save", "_closeButton": "Close",
        "_confirmDeleteButton": "Yes", "_cancelDeleteButton": "No", "_mainCharacterTarget": "Target",
        "_copySaveDataButton": "Copy"},
        "children": {"Randomize": {"UIButton": {}}, "Undo": {"UIButton": {}}, "Save": {"UIButton": {}},
                     "Close": {"UIButton": {}}, "Yes": {"UIButton": {}}, "No": {"UIButton": {}}, "Target": {},
                     "Copy": {"UIButton": {}}}})");
    CharacterEditorUI& ui = object.requireComponent<CharacterEditorUI>();
    ShowWindowArgs args;
    args.savedCharsRx = slots;
    args.worldSpaceCanvasSize = canvasSize;
    CharacterEditorUIInit::Services services;
    services.formDatas = {form("doll")};
    services.templatesCache = commonArgs().initParameters->templatesCache;
    const PopupWrapper<Unit> popup = ui.AsWindow(args, None, None, services, isVisible);
    DisposableTracker whileVisible;
    // The tracker stands for the time in which the popup is visible. The steps that follow let it
    // open, and there is no screen to look at before that.
    popup.ShowPopupWithoutPopupManager(whileVisible);
    step(2);
    ASSERT_TRUE(ui.screen());
    EXPECT_TRUE(isVisible.value());
    EXPECT_FALSE(sceneObject("Copy").isActiveSelf());
    // The character has not been begun, so there is nothing to undo.
    EXPECT_EQ(sceneObject("Undo").requireComponent<UIButton>().currentStateOverride(),
              Some(UIButton::StateOverride::Disabled));

    sceneObject("Close").requireComponent<UIButton>().onPointerClick({});
    step(2);
    // One tap has to undo all that opening did: the popup's result is there, the screen is gone,
    // visibility is reported as over and the object is switched off.
    EXPECT_TRUE(popup.finalResultFuture().isCompleted());
    EXPECT_FALSE(ui.screen());
    EXPECT_FALSE(isVisible.value());
    EXPECT_FALSE(object.isActiveSelf());
}

TEST_F(CharacterEditorUIInitTest, WithoutFormsTheWindowAnswersOnlyItsCloseButton) {
    // The button for copying is left out here, and the window opens without it.
    SceneObject& object = makeObject(R"({"CharacterEditorUI": {
        "_randomizeButton": "Randomize", "_undoButton": "Undo", "_saveButton": "Save", "_closeButton": "Close",
        "_confirmDeleteButton": "Yes", "_cancelDeleteButton": "No", "_mainCharacterTarget": "Target"},
        "children": {"Randomize": {"UIButton": {}}, "Undo": {"UIButton": {}}, "Save": {"UIButton": {}},
                     "Close": {"UIButton": {}}, "Yes": {"UIButton": {}}, "No": {"UIButton": {}}, "Target": {}}})");
    CharacterEditorUI& ui = object.requireComponent<CharacterEditorUI>();
    ShowWindowArgs args;
    args.savedCharsRx = slots;
    args.worldSpaceCanvasSize = canvasSize;
    const PopupWrapper<Unit> popup = ui.AsWindow(args, None, None, {}, isVisible);
    DisposableTracker whileVisible;
    popup.ShowPopupWithoutPopupManager(whileVisible);
    step(2);
    EXPECT_THAT(log.takeErrors(), ElementsAre(HasSubstr("No character forms found")));

    // Saving has nothing to save and closes nothing; randomizing has nothing to make.
    for (const char* name : {"Save", "Randomize", "Undo"}) {
        sceneObject(name).requireComponent<UIButton>().onPointerClick({});
    }
    step(2);
    // This differs from a window with forms, where saving without a character logs an error and
    // closes. The earlier error was taken from the log above, so an entry here could come only
    // from these three buttons.
    EXPECT_TRUE(log.takeErrors().empty());
    EXPECT_FALSE(popup.finalResultFuture().isCompleted());

    sceneObject("Close").requireComponent<UIButton>().onPointerClick({});
    step(2);
    EXPECT_TRUE(popup.finalResultFuture().isCompleted());
    EXPECT_FALSE(isVisible.value());
}

} // namespace
} // namespace dv::game
