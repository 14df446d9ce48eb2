// The drawer's tab of the characters made in the editor, as the player sees it in a location: its row of buttons and
// pictures, a finger that takes a character out, and the HUD's way into the editor.

#include "engine/scene/transform.h"
#include "engine/storage/data_folder.h"
#include "game/character_editor/drawer_tab.h"
#include "game/character_editor/hud_opener.h"
#include "game/character_editor/menu_launch.h"
#include "game/character_editor/screen.h"
#include "game/drawer/character_selection.h"
#include "game/drawer/drawer_parts.h"
#include "game/hud/ui_manager.h"
#include "game/location/loading_screen.h"
#include "game/objects/touch_result.h"
#include "game/saving/object_resolver.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/buttons/ui_button.h"
#include "support/game/character_editor_test.h"
#include "support/services/services_test.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

namespace dv::game {
namespace {

using namespace dv::test;

constexpr auto SETTINGS_WITH_TAB = R"({
  "clothes": {"ClothesSettings": {
    "defaultClothingItemTemplate": "test/doll/garment",
    "defaultHandHeldAnimationForLeftHand": "test/doll/moves/hold_far",
    "defaultHandHeldAnimationForRightHand": "test/doll/moves/hold_near",
    "defaultHandReachAnimationForLeftHand": "test/doll/moves/reach_far",
    "defaultHandReachAnimationForRightHand": "test/doll/moves/reach_near",
    "applyClothesActionsRef": "test/doll/settings/on_dressed",
    "characterForms": [
      {"characterTemplateMesh": "test/doll", "formRef": "editor/forms/doll"},
      {"characterTemplateMesh": "test/tall", "formRef": "editor/forms/tall"}
    ],
    "characterEditorUITemplate": "editor/no_such_window",
    "characterSelectionTabIcon": "ui/icon_character_editor",
    "characterSelectionTabIconSelected": "ui/icon_character_editor",
    "characterSelectionTabBackground": "drawer/strip_editor"
  }}
})";

class CharacterEditorDrawerTabTest : public CharacterEditorTest {
protected:
    void SetUp() override {
        CharacterEditorTest::SetUp();
        for (const char* file : {"CharacterSelection", "Transporter"}) {
            addFile(format("resources/DefaultSaveFiles/{}.json", file), R"({"saveDatas": []})");
        }
        addFile("editor/settings.assets.json", SETTINGS_WITH_TAB);
        // A template that is no object of a location.
        addFile("test/plain.template.json", R"({"SpriteRenderer": {}})");
        if (!drawerSettings.empty()) {
            addFile("drawer/settings.asset.json", drawerSettings);
        }
        open();
        settle();
        model = spawnDoll(-3).init();
    }

    void TearDown() override {
        CharacterEditorTest::TearDown();
        // This location has no transporter, and each of its saves says so.
        log.take("objectBase is null!");
    }

    CharacterSelectionInit& drawer() const { return commonArgs().uiManager->characterSelection(); }
    CharacterEditorDrawerTab& tab() const {
        const Handle<CharacterEditorDrawerTab> tab = drawer().characterEditorTab().as<CharacterEditorDrawerTab>();
        EXPECT_TRUE(tab);
        return *tab;
    }
    /// What the row shows, by the names of its views.
    std::vector<std::string> row() const {
        return ToVector(tab().views(),
                        [](const ICharacterEditorTabData::View& view) { return view.root->sceneObject().name(); });
    }
    void fill(int idx, std::int64_t at) {
        tab().slots().SetSlot(idx,
                              ICharacterSlotResult::NotSpawned{recordOf(*model->GetProperty<SpineCharacter>(), at)});
        settle();
    }
    void showTab() {
        commonArgs().uiManager->OpenCharacterSelection();
        drawer().SelectCharacterEditorTab();
        stepSeconds(0.6f);
    }
    Handle<InteractableObjectBaseInit> slotCharacter(int idx) const {
        return resolver().TryGetObjectById(CharacterEditorSaveFile::CharacterId(idx, TemplateAddress{DOLL}));
    }

    /// The slots' records are of its look.
    Handle<InteractableObjectBaseInit> model;
    /// Replaces the drawer's settings when set before `SetUp`.
    std::string drawerSettings;
};

class CharacterEditorDrawerTabWithoutATabRowTest : public CharacterEditorDrawerTabTest {
protected:
    void SetUp() override {
        drawerSettings = R"({"CharacterSelectionSettings": {"data": {"showTabs": false, "tabs": [
          {"id": "things", "analyticsName": "things_tab", "icon": "ui/icon_gift", "iconSelected": "ui/icon_gift",
           "background": "strip_things"}]}}})";
        CharacterEditorDrawerTabTest::SetUp();
    }
};

TEST_F(CharacterEditorDrawerTabWithoutATabRowTest, TheTabButtonsShowAllTheSameForTheTabOfEditedCharacters) {
    commonArgs().uiManager->OpenCharacterSelection();
    stepSeconds(0.6f);
    EXPECT_TRUE(sceneObject("Tabs").isActiveInHierarchy());
    EXPECT_FALSE(drawer().characterEditorTabSelectedRx().value());
    tap("Tab_characterEditorTab");
    stepSeconds(0.6f);
    EXPECT_TRUE(drawer().characterEditorTabSelectedRx().value());
    tap("Tab_things");
    stepSeconds(0.6f);
    EXPECT_FALSE(drawer().characterEditorTabSelectedRx().value());
}

TEST_F(CharacterEditorDrawerTabTest, TheRowIsTheOpenButtonTheNewestCharactersFirstAndOneFreeSlot) {
    using ::testing::ElementsAre;
    EXPECT_THAT(row(), ElementsAre("OpenEditor", "EmptySlotButton"));

    fill(1, 5);
    const Handle<CharacterEditorTabInstance> first = tab().pictures().front();
    fill(0, 9);
    EXPECT_THAT(row(), ElementsAre("OpenEditor", "EditedCharacter0", "EditedCharacter1", "EmptySlotButton"));
    // The picture of a slot that did not change stays the same object.
    EXPECT_EQ(tab().pictures().back(), first);

    fill(2, 7);
    EXPECT_THAT(row(), ElementsAre("OpenEditor", "EditedCharacter0", "EditedCharacter2", "EditedCharacter1"));

    tab().slots().SetSlot(1, ICharacterSlotResult::Empty{});
    settle();
    EXPECT_FALSE(first);
    EXPECT_THAT(row(), ElementsAre("OpenEditor", "EditedCharacter0", "EditedCharacter2", "EmptySlotButton"));
}

TEST_F(CharacterEditorDrawerTabTest, ASlotWhosePictureCannotBeMadeIsLeftOutOfTheRowAndKept) {
    using ::testing::ElementsAre;
    using ::testing::HasSubstr;
    struct Case {
        std::string templateAddress;
        std::string error;
    };
    const std::vector<Case> cases{
        {"test/missing", "Failed loading prefab: test/missing"},
        {"test/plain", "Prefab test/plain does not have InteractableObjectHolder component."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateAddress);
        tab().slots().SetSlot(
            1, ICharacterSlotResult::NotSpawned{recordOf(*model->GetProperty<SpineCharacter>(), 3, c.templateAddress)});
        settle();
        const std::vector<std::string> errors = log.takeErrors();
        EXPECT_THAT(errors.back(), HasSubstr(c.error));
        EXPECT_THAT(row(), ElementsAre("OpenEditor", "EmptySlotButton"));
        EXPECT_EQ(tab().slots().stateRx().value()->characters[1].kind(), ICharacterSlotResult::Case::NotSpawned);
    }
}

/// Fingers that no one follows.
class StillFingers final : public IInputManager {
public:
    Observable<FingerEvent> touchUp() const override { return _never; }
    Observable<FingerEvent> touchHeld() const override { return _never; }

private:
    Subject2<FingerEvent> _never;
};

TEST_F(CharacterEditorDrawerTabTest, APictureGivesOutItsCharacterOnceAndOnlyForATouchThatMeansIt) {
    fill(0, 3);
    showTab();
    CharacterEditorTabInstance& picture = *tab().pictures().front();
    ASSERT_FALSE(picture.triggerForwarders().empty());
    TriggerForwarder& forwarder = *picture.triggerForwarders().begin()->first;
    StillFingers fingers;
    const auto touch = [&](bool doSideEffects) {
        return picture.TryHandleClickInternal(
            {{}, commonArgs(), Ray{picture.position3D()}, forwarder, 0, fingers, doSideEffects});
    };

    // A lifted finger that only asks whether its tap still lands here changes nothing, and the picture takes it.
    const Option<TouchResult> asked = touch(false);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(asked->as<TouchResult::Consumed>());
    EXPECT_FALSE(slotCharacter(0));

    const std::size_t before = resolver().idToHolder().size();
    const Option<TouchResult> taken = touch(true);
    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->as<TouchResult::Drag>());
    ASSERT_TRUE(slotCharacter(0));
    EXPECT_EQ(slotCharacter(0)->objectId(), IObjectId(CharacterEditorSaveFile::CharacterId(0, TemplateAddress{DOLL})));
    EXPECT_EQ(resolver().idToHolder().size(), before + 1);

    // A second finger in the same frame finds the picture still there, and the character out already.
    const Option<TouchResult> second = touch(true);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->as<TouchResult::Consumed>());
    EXPECT_EQ(resolver().idToHolder().size(), before + 1);

    settle();
    EXPECT_EQ(tab().slots().stateRx().value()->characters[0].kind(), ICharacterSlotResult::Case::InObjectResolver);
    // The picture is now the faded one above the button that sends the character back.
    ASSERT_TRUE(tab().returnButtonOf(0));
    tab().returnButtonOf(0)->button().onPointerClick({});
    settle();
    EXPECT_FALSE(slotCharacter(0));
    EXPECT_EQ(tab().slots().stateRx().value()->characters[0].kind(), ICharacterSlotResult::Case::NotSpawned);
    EXPECT_FALSE(tab().returnButtonOf(0));
}

// A slot's record may name what the character held where it stood before (files written earlier kept it), in another
// location or in this one. The character taken out of the drawer holds none of it, and takes nothing from anyone.
TEST_F(CharacterEditorDrawerTabTest, ACharacterTakenOutHoldsNothingOfWhereItWas) {
    SpineCharacter& holder = *model->GetProperty<SpineCharacter>();
    spawn("test/rattle", {-1, GROUND_Y});
    dragToPart("rattle", "NearHand");
    settle();
    ASSERT_EQ(holder.itemsInHands().size(), 1u);
    const IObjectId elsewhere(SpawnableObjectId(TemplateAddress{"spawners/flask_sun"}, SpawnableInstanceId{"b2f1"}));
    for (const bool isHere : {false, true}) {
        SCOPED_TRACE(isHere ? "the item is in this location" : "the item is in another location");
        CharacterEditorSaveDataResolved record = recordOf(holder, 3);
        CharacterSaveDataResolved look = *record.data;
        ASSERT_TRUE(look.maybeEmotions);
        EmotionsSaveDataResolved& emotions = *look.maybeEmotions;
        Option<IObjectId>& held = emotions.rightHandHeld ? emotions.rightHandHeld : emotions.leftHandHeld;
        ASSERT_TRUE(held);
        if (!isHere) {
            held = elsewhere;
            emotions.snappedTo = elsewhere;
        }
        record.data = std::make_shared<const CharacterSaveDataResolved>(look);
        tab().slots().SetSlot(0, ICharacterSlotResult::NotSpawned{record});
        settle();
        showTab();
        CharacterEditorTabInstance& picture = *tab().pictures().front();
        StillFingers fingers;
        ASSERT_TRUE(picture.TryHandleClickInternal({{},
                                                    commonArgs(),
                                                    Ray{picture.position3D()},
                                                    *picture.triggerForwarders().begin()->first,
                                                    0,
                                                    fingers,
                                                    true}));
        settle();
        ASSERT_TRUE(slotCharacter(0));
        EXPECT_THAT(slotCharacter(0)->GetProperty<SpineCharacter>()->itemsInHands(), ::testing::IsEmpty());
        EXPECT_EQ(holder.itemsInHands().size(), 1u);
        EXPECT_THAT(log.takeErrors(), ::testing::IsEmpty());
        Spawning::Destroy(*slotCharacter(0), resolver(), Spawning::DeletePurpose::ForceDestroy);
        settle();
    }
}

TEST_F(CharacterEditorDrawerTabTest, WhileTheTabIsShownACharacterPutAwayGoesIntoARegularTab) {
    showTab();
    SpineCharacter& made = spawnSlotDoll(1, 3);
    settle();
    drawer().TakeIntoRegularTab(made.init());
    settle();
    ASSERT_TRUE(slotCharacter(1));
    const auto place = made.init().maybeSpecialLocationRx().value();
    ASSERT_TRUE(place && place->AsLocationInTab());
    EXPECT_FALSE(place->AsLocationInTab()->tabId._id.empty());
}

TEST_F(CharacterEditorDrawerTabTest, AJustMadeCharacterOpensTheDrawerOnItsTabALittleLaterAndOnlyOnce) {
    HudCharacterEditor& editor = *commonArgs().uiManager->characterSelectionData();
    editor.OpenCharacterEditorTabIfNeeded();
    stepSeconds(0.5f);
    EXPECT_FALSE(drawer().characterEditorTabSelectedRx().value());

    CharacterEditorPrefs::setNewCharacterWasCreated(true);
    editor.OpenCharacterEditorTabIfNeeded();
    stepSeconds(0.1f);
    EXPECT_FALSE(DrawerState::ToBool(commonArgs().uiManager->drawerState().characterSelectionActiveRx.value()));
    stepSeconds(0.4f);
    EXPECT_TRUE(drawer().characterEditorTabSelectedRx().value());
    EXPECT_TRUE(DrawerState::ToBool(commonArgs().uiManager->drawerState().characterSelectionActiveRx.value()));
    EXPECT_FALSE(CharacterEditorPrefs::newCharacterWasCreated());
}

TEST_F(CharacterEditorDrawerTabTest, OnlyATapOnATabButtonIsReportedAsAClickOnATab) {
    const auto tabClicks = [] {
        std::vector<std::string> items;
        for (const auto& event : test::analyticsEvents("click")) {
            const std::string item = std::get<std::string>(event.parameters.front().parameterValue);
            if (item != "open_character_selection_menu" && item != "close_character_selection_menu") {
                items.push_back(item);
            }
        }
        return items;
    };
    // The game turns to the tab by itself once a character has been made.
    CharacterEditorPrefs::setNewCharacterWasCreated(true);
    commonArgs().uiManager->characterSelectionData()->OpenCharacterEditorTabIfNeeded();
    stepSeconds(0.6f);
    ASSERT_TRUE(drawer().characterEditorTabSelectedRx().value());

    // And away from it, to the first regular tab, while a thing that is no made character is dragged over it.
    commonArgs().uiManager->CloseCharacterSelection();
    stepSeconds(0.6f);
    carry("doll", {0, 1});
    commonArgs().uiManager->OpenCharacterSelection();
    stepSeconds(0.6f);
    ASSERT_TRUE(drawer().characterEditorTabSelectedRx().value());
    player.move(0, screen({0, -2.6f}));
    stepSeconds(0.5f);
    EXPECT_FALSE(drawer().characterEditorTabSelectedRx().value());
    EXPECT_EQ(drawer().selectedTabRx().value(), drawer().tabs().front().handle());
    player.move(0, screen({0, 1}));
    stepSeconds(0.3f);
    player.up(0);
    settle();
    EXPECT_THAT(tabClicks(), ::testing::IsEmpty());

    tap("Tab_characterEditorTab");
    stepSeconds(0.3f);
    EXPECT_THAT(tabClicks(), ::testing::ElementsAre("characterEditorTab"));
}

TEST_F(CharacterEditorDrawerTabTest, AWindowThatCannotBeMadeLiftsTheLoadingScreenAndEndsTheRequest) {
    const Handle<UIButton> button = sceneObject("CharacterEditor").component<UIButton>();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->sceneObject().isActiveInHierarchy());
    button->onPointerClick({});
    EXPECT_EQ(test::analyticsEvents("CE_open").back().parameters,
              (Analytics::Parameters{{"place", std::string("in_game_button")}}));
    EXPECT_TRUE(commonArgs().uiManager->loadingScreen().enabledRx().value());
    stepSeconds(1);
    EXPECT_FALSE(commonArgs().uiManager->loadingScreen().enabledRx().value());
    EXPECT_EQ(log.take("no_such_window"), 1);
    log.take("There is no template at this address.");
}

// A slot that the file did not tell of may be somebody's who stands under its ids in a location, the drawer or the
// wagon. The title looks for her in the saves, and a character made there goes into the first empty slot that nobody
// has, so that the location neither destroys her nor gives her the new one's look; one that nobody has takes the
// character made there, and with no such slot the new one is not kept.
TEST_F(CharacterEditorDrawerTabTest, ACharacterMadeInTheTitleTakesNoSlotThatSomebodyHasInTheSaves) {
    dataFolder().write("Save_CharacterEditorV2.dat", "[half");
    dataFolder().write(
        "Save_Attic.dat",
        R"({"saveDatas": [{"t": 1, "loc": {"t": 1, "id": "test/doll%character-editor-1"}, "prs": []}]})");
    dataFolder().write(
        "Save_CharacterSelection.dat",
        R"({"saveDatas": [{"t": 1, "loc": {"t": 0, "id": "Chair"}, "prs": [{"t": 3, "snp": "[{\"t\":0,\"v\":\"test/doll%character-editor-3\"}]"}]}]})");
    const CharacterEditorSaveFile read = CharacterEditorSaveFile::LoadCharacterEditorSaveFile();
    log.takeErrors();
    const UnknownSlots unknown(read);
    const SlotsInTheSaves found = SlotsHeldInTheSaves(unknown, 5);
    const std::set<std::size_t>& held = found.held;
    EXPECT_EQ(held, (std::set<std::size_t>{1, 3}));
    EXPECT_EQ(found.heldByNobody, (std::set<std::size_t>{0, 2, 4}));
    const CharactersState empty{std::vector<ICharacterSlotResult>(5, ICharacterSlotResult::Empty{})};
    struct Case {
        int tapped;
        Option<int> taken;
    };
    for (const Case& c : std::vector<Case>{{0, 0}, {1, 0}, {2, 2}, {3, 0}, {4, 4}}) {
        EXPECT_EQ(SlotForANewCharacter(empty, c.tapped, held), c.taken) << c.tapped;
    }
    EXPECT_EQ(SlotForANewCharacter(empty, 1, {0, 1, 2, 3, 4}), None);
    // A sound file tells of every slot, and the title then looks nowhere.
    EXPECT_TRUE(SlotsHeldInTheSaves(UnknownSlots(), 5).held.empty());
    // A save that cannot be read now may hold anybody when it is read another time: nobody is vouched for.
    dataFolder().setStepHook([](FileStep step, const std::string& name) {
        if (step == FileStep::Read && name == "Save_Attic.dat") {
            throw std::system_error(std::make_error_code(std::errc::io_error));
        }
    });
    const SlotsInTheSaves unread = SlotsHeldInTheSaves(unknown, 5);
    dataFolder().setStepHook({});
    EXPECT_EQ(unread.held, (std::set<std::size_t>{3}));
    EXPECT_TRUE(unread.heldByNobody.empty());
    log.take("cannot be read");
}

} // namespace
} // namespace dv::game

namespace dv::game {
namespace {

using namespace dv::test;

// With the editor's file damaged, every slot that it shows empty may be somebody's who stands under its ids in another
// location, the drawer, the wagon or among the visitors. Where the saves have somebody under every one, no character is
// begun that could not be kept: the row has no empty-slot button and the editor is told that no slot keeps her; where
// one slot is nobody's, she is begun and kept there, whichever empty slot was tapped. The slots stay not known.
TEST_F(CharacterEditorDrawerTabTest, WithEverySlotHeldInTheSavesNoCharacterIsBegunThatCouldNotBeKept) {
    const auto standing = [](const std::vector<int>& slots) {
        std::vector<std::string> things;
        for (const int idx : slots) {
            things.push_back(
                format(R"({{"t": 1, "loc": {{"t": 1, "id": "test/doll%character-editor-{}"}}, "prs": []}})", idx));
        }
        return format(R"({{"saveDatas": [{}]}})", fmt::join(things, ", "));
    };
    struct Case {
        std::vector<int> inTheAttic;
        Option<int> kept;
    };
    for (const Case& c : std::vector<Case>{{{0, 2}, None}, {{0}, 2}}) {
        SCOPED_TRACE(c.inTheAttic.size());
        close();
        dataFolder().write("Save_CharacterEditorV2.dat", "[half");
        dataFolder().write("Save_Attic.dat", standing(c.inTheAttic));
        // In a list that is held as text, as what a holder holds.
        dataFolder().write(
            "Save_Garden.dat",
            R"({"saveDatas": [{"t": 1, "loc": {"t": 0, "id": "Bench"}, "prs": [{"t": 3, "snp": "[{\"t\":0,\"v\":\"test/doll%character-editor-1\"}]"}]}]})");
        restart();
        open();
        settle();
        log.takeErrors();
        showTab();
        CharacterEditorTab& slots = tab().slots();
        ASSERT_TRUE(slots.stateRx().value());
        EXPECT_TRUE(std::ranges::all_of(slots.stateRx().value()->characters, &ICharacterSlotResult::isEmpty));
        EXPECT_EQ(slots.CanKeepANewCharacter(), c.kept.isSome());
        EXPECT_EQ(std::ranges::count(row(), "EmptySlotButton"), c.kept ? 1 : 0);
        const ShowWindowArgs args = *slots.ShowPopupArgs();
        for (int tapped = 0; tapped < 3; tapped++) {
            EXPECT_EQ(args.SlotForANewCharacter(tapped), c.kept) << tapped;
        }
        // The editor gives what it made to the slot that it was told of.
        if (c.kept) {
            args.setSlot(*c.kept, ICharacterSlotResult::NotSpawned{recordOf(spawnDoll(-3), 4)});
            EXPECT_FALSE(slots.stateRx().value()->characters.at(*c.kept).isEmpty());
            EXPECT_FALSE(slots.CanKeepANewCharacter());
        }
        save();
        const std::string written = savedText("CharacterEditorV2");
        EXPECT_TRUE(written.starts_with("[{},{},")) << written;
        EXPECT_EQ(written.ends_with(",{}]"), !c.kept) << written;
    }
}

/// Counts how often the main thread reads a save, as the tab does when it looks through the saves. Loading a location
/// from its defaults reads them on a worker.
class MainThreadReads {
public:
    explicit MainThreadReads(std::string name) : _name(std::move(name)) {}
    ~MainThreadReads() { dataFolder().setStepHook({}); }

    /// Again after each restart.
    void watch() {
        dataFolder().setStepHook([this, main = std::this_thread::get_id()](FileStep step, const std::string& name) {
            if (step == FileStep::Read && name == _name && std::this_thread::get_id() == main) {
                ++_count;
            }
        });
    }
    int take() { return _count.exchange(0); }

private:
    std::string _name;
    std::atomic<int> _count = 0;
};

std::string atticWith(const std::string& id) {
    return format(R"({{"saveDatas": [{{"t": 1, "loc": {{"t": 1, "id": "{}"}}, "prs": []}}]}})", id);
}

// A fresh install has saved nothing, and nobody stands anywhere under a slot's ids: the missing file tells of every
// slot as free, the tab looks through none of the saves, and the location's save writes every slot empty, so that no
// later visit, of this launch or the next, looks through them either, however many there are by then.
TEST_F(CharacterEditorDrawerTabTest, OnAFreshInstallTheTabLooksThroughNoSave) {
    ASSERT_FALSE(dataFolder().exists("Save_CharacterEditorV2.dat"));
    MainThreadReads reads("Save_Attic.dat");
    const auto everySlotIsFree = [&] {
        showTab();
        CharacterEditorTab& slots = tab().slots();
        EXPECT_EQ(std::ranges::count(row(), "EmptySlotButton"), 1);
        EXPECT_TRUE(slots.CanKeepANewCharacter());
        EXPECT_TRUE(slots.HeldElsewhere().empty());
        const ShowWindowArgs args = *slots.ShowPopupArgs();
        for (int tapped = 0; tapped < 3; tapped++) {
            EXPECT_EQ(args.SlotForANewCharacter(tapped), Some(tapped));
        }
    };
    everySlotIsFree();
    save();
    EXPECT_EQ(savedText("CharacterEditorV2"), "[null,null,null]");

    // Another location has been saved since, with a toy in it.
    dataFolder().write("Save_Attic.dat", atticWith("test/toy%1"));
    for (const bool nextLaunch : {false, true}) {
        SCOPED_TRACE(nextLaunch ? "the next launch" : "the next visit");
        close();
        if (nextLaunch) {
            restart();
        }
        reads.watch();
        open();
        settle();
        everySlotIsFree();
        save();
        EXPECT_EQ(reads.take(), 0);
        EXPECT_EQ(savedText("CharacterEditorV2"), "[null,null,null]");
    }
}

// A damaged file tells nothing of its slots, as on an older install: the tab looks through the saves for whoever has
// them, once a visit. A slot that nobody has in any of them is free from then on and written empty; one that somebody
// has stays not known, and each visit looks for her again, until she has gone from the saves.
TEST_F(CharacterEditorDrawerTabTest, WithTheFileDamagedTheTabLooksThroughTheSavesUntilNobodyHasTheSlots) {
    MainThreadReads reads("Save_Attic.dat");
    close();
    dataFolder().write("Save_CharacterEditorV2.dat", "[half");
    dataFolder().write("Save_Attic.dat", atticWith("test/doll%character-editor-1"));
    restart();
    reads.watch();
    open();
    settle();
    EXPECT_THAT(log.takeErrors(),
                ::testing::Contains(::testing::HasSubstr("Save_CharacterEditorV2.dat cannot be read")));
    const auto visit = [&](const std::set<std::size_t>& held, const std::string& written) {
        showTab();
        CharacterEditorTab& slots = tab().slots();
        EXPECT_EQ(slots.HeldElsewhere(), held);
        EXPECT_EQ(slots.ShowPopupArgs()->SlotForANewCharacter(1), held.contains(1) ? Some(0) : Some(1));
        save();
        EXPECT_EQ(savedText("CharacterEditorV2"), written);
    };
    visit({1}, "[null,{},null]");
    EXPECT_EQ(reads.take(), 1);
    reopen();
    settle();
    visit({1}, "[null,{},null]");
    EXPECT_EQ(reads.take(), 1);

    // She has been taken out of the attic.
    dataFolder().write("Save_Attic.dat", atticWith("test/toy%1"));
    reopen();
    settle();
    visit({}, "[null,null,null]");
    EXPECT_EQ(reads.take(), 1);
    close();
    restart();
    reads.watch();
    open();
    settle();
    visit({}, "[null,null,null]");
    EXPECT_EQ(reads.take(), 0);
}

TEST_F(CharacterEditorDrawerTabTest, TheMenusLaunchGivesTheMenuBackWhenTheEditorCannotBeMade) {
    const RxRef<bool> menuItems{true};
    const RxRef<bool> editorIsOpen{false};
    DisposableTracker menuTracker;
    LaunchCharacterEditorInMenu({.clothesSettings = commonArgs().initParameters->clothesSettings,
                                 .bundleCache = commonArgs().initParameters->cache,
                                 .uiParent = commonArgs().uiManager->backing().transform(),
                                 .loadingScreen = commonArgs().uiManager->loadingScreen(),
                                 .characterEditorIsVisibleRx = RxRef<bool>(false),
                                 .menuTracker = menuTracker,
                                 .commonMenuItemsEnabled = menuItems,
                                 .characterEditorIsOpenRx = editorIsOpen,
                                 .owner = commonArgs().uiManager->backing()});
    EXPECT_TRUE(editorIsOpen.value());
    EXPECT_FALSE(menuItems.value());
    EXPECT_TRUE(commonArgs().uiManager->loadingScreen().enabledRx().value());
    stepSeconds(1);
    EXPECT_FALSE(editorIsOpen.value());
    EXPECT_TRUE(menuItems.value());
    EXPECT_FALSE(commonArgs().uiManager->loadingScreen().enabledRx().value());
    EXPECT_EQ(log.take("MenuFlooredController: the world camera"), 1);
    log.takeErrors();
    menuTracker.Dispose();
}

TEST_F(CharacterEditorDrawerTabTest, ACharacterStandingHereOutlastsADamagedFileOfTheEditor) {
    // The whole file unreadable, and her slot alone.
    const std::vector<std::pair<std::string, std::string>> damages{
        {R"([{"data": rubbish)", "GamePlaySaving: Exception when loading save, loading empty."},
        {R"([{"data": 5, "locationType": "InScene"}])", ""}};
    for (const auto& [damage, error] : damages) {
        SCOPED_TRACE(damage);
        if (!slotCharacter(0)) {
            spawnSlotDoll(0, 2);
        }
        close();
        ASSERT_THAT(savedText("CharacterEditorV2"), ::testing::HasSubstr("InScene"));
        dataFolder().write("Save_CharacterEditorV2.dat", damage);
        restart();
        open();
        settle();
        const std::vector<std::string> errors = log.takeErrors();
        if (!error.empty()) {
            EXPECT_THAT(errors, ::testing::Contains(::testing::HasSubstr(error)));
        }
        // The file says nothing of her, but she stands here under a slot's id: the slot is hers, and the next save
        // says so, so that the launch after it does not take her for a stranger to the file and destroy her.
        ASSERT_TRUE(slotCharacter(0));
        EXPECT_TRUE(tab().slots().stateRx().value()->characters.at(0).as<ICharacterSlotResult::InObjectResolver>());
        save();
        relaunch();
        settle();
        EXPECT_TRUE(slotCharacter(0));
    }
}

// A location keeps the slot of a character whose template this build lacks as the file had it, and so she lies in the
// drawer again in a build that has it, rather than being taken for one whom the editor deleted.
TEST_F(CharacterEditorDrawerTabTest, ALocationWritesBackTheSlotOfACharacterWhoseTemplateIsMissing) {
    Json slot = CharacterEditorSaveEntry{recordOf(*model->GetProperty<SpineCharacter>(), 4).ToSaveData()}.toJson();
    close();
    slot["data"]["prefab"]["_address"] = "test/gone";
    slot["locationType"] = "InCharacterSelection";
    dataFolder().write("Save_CharacterEditorV2.dat", Json::array({slot}).write());
    restart();
    open();
    settle();
    EXPECT_THAT(log.takeErrors(), ::testing::Contains(::testing::HasSubstr("Failed to resolve save data")));
    EXPECT_TRUE(tab().slots().stateRx().value()->characters.at(0).isEmpty());
    save();
    EXPECT_EQ(Json::parse(savedText("CharacterEditorV2")).elements().at(0).write(), slot.write());
}

TEST_F(CharacterEditorDrawerTabTest, TheMenuWritesEverySlotAsPlacedNowhere) {
    const CharactersState state =
        WithSlot(CharactersState{{ICharacterSlotResult::Empty{}}}, 2,
                 ICharacterSlotResult::NotSpawned{recordOf(*model->GetProperty<SpineCharacter>(), 4)});
    ASSERT_EQ(state.characters.size(), 3u);
    WriteMenuSlots(state);
    const CharacterEditorSaveFile file = CharacterEditorSaveFile::LoadCharacterEditorSaveFile();
    ASSERT_EQ(file.values.size(), 3u);
    EXPECT_FALSE(file.values[0]);
    EXPECT_FALSE(file.values[1]);
    ASSERT_TRUE(file.values[2]);
    EXPECT_EQ(file.values[2]->locationType, CharacterEditorSaveEntry::LocationType::NotPlaced);
    EXPECT_EQ(file.values[2]->placedInSceneAddress, "");
}

// The title knows no more of a slot than the file told it: one that the file could not tell of, or that lay past its
// end, is written back as not known while it stays empty, and read so again, so that nobody who stands in a location
// under its ids is destroyed; a slot that the file had empty, or that has had a character since, is known.
TEST_F(CharacterEditorDrawerTabTest, TheMenuWritesTheSlotsThatTheFileDidNotTellOfAsNotKnown) {
    dataFolder().write("Save_CharacterEditorV2.dat", R"([{"data": 5, "locationType": "InScene"}, null, {}])");
    const CharacterEditorSaveFile read = CharacterEditorSaveFile::LoadCharacterEditorSaveFile();
    ASSERT_EQ(read.values.size(), 3u);
    UnknownSlots unknown(read);
    // The title shows five slots, and a character is made in the last one that the file did not tell of.
    CharactersState state{std::vector<ICharacterSlotResult>(5, ICharacterSlotResult::Empty{})};
    state = WithSlot(state, 2, ICharacterSlotResult::NotSpawned{recordOf(*model->GetProperty<SpineCharacter>(), 4)});
    unknown.learn(state);
    state = WithSlot(state, 2, ICharacterSlotResult::Empty{});
    WriteMenuSlots(state, unknown);
    EXPECT_EQ(dataFolder().read("Save_CharacterEditorV2.dat").GetOrElse(""), "[{},null,null,{},{}]");
    const CharacterEditorSaveFile again = CharacterEditorSaveFile::LoadCharacterEditorSaveFile();
    ASSERT_EQ(again.values.size(), 5u);
    EXPECT_TRUE(std::ranges::none_of(again.values, [](const auto& value) { return value.isSome(); }));
    EXPECT_EQ(again.unreadable, (std::set<std::size_t>{0, 3, 4}));
    EXPECT_TRUE(log.takeErrors().empty()) << "It is no damaged file.";

    // Without what the file did not tell, as inside a location that found everybody, every empty slot is empty.
    WriteMenuSlots(state);
    EXPECT_EQ(dataFolder().read("Save_CharacterEditorV2.dat").GetOrElse(""), "[null,null,null,null,null]");
}

} // namespace
} // namespace dv::game
