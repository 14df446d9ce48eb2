// The drawer's tab of the characters made in the editor: its row, its slots, what it takes back and its file.

#include "game/character_editor/editor_tab.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "support/game/character_editor_test.h"
#include "support/services/services_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace dv::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Kind = CharacterEditorTab::RowItem::Kind;
using Row = std::vector<CharacterEditorTab::RowItem>;

// The records differ in nothing but their time, apart from each having its own default save data,
// so an order among them can only come from the time or the slot.
CharacterEditorSaveDataResolved recordAt(std::int64_t at) {
    return {SpineCharacterAddressableRef("test/doll"), std::make_shared<const CharacterSaveDataResolved>(), at};
}

TEST(CharacterEditorTabRowTest, TheCharactersComeNewestFirstBetweenTheTwoButtons) {
    const ICharacterSlotResult empty;
    const auto at = [](std::int64_t time) {
        return ICharacterSlotResult(ICharacterSlotResult::NotSpawned{recordAt(time)});
    };
    struct Case {
        std::vector<ICharacterSlotResult> slots;
        Row row;
    };
    // The number in a Character item is its slot, not its place in the row: times 5, 9, 7 give
    // slots 1, 2, 0. Equal times keep slot order. Two or more empty slots still give a single
    // EmptySlot item, and a full list gives none.
    const std::vector<Case> cases{
        {{empty, empty, empty}, {{Kind::OpenEditor}, {Kind::EmptySlot}}},
        {{at(5), at(9), at(7)}, {{Kind::OpenEditor}, {Kind::Character, 1}, {Kind::Character, 2}, {Kind::Character, 0}}},
        {{at(5), empty, at(5)}, {{Kind::OpenEditor}, {Kind::Character, 0}, {Kind::Character, 2}, {Kind::EmptySlot}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharacterEditorTab::Row(CharactersState{c.slots}), c.row);
    }
}

class CharacterEditorTabTest : public CharacterEditorTest {
protected:
    // The default save files are added before open(), and the tab is built after it because it
    // takes its clothes settings from commonArgs(). The final settle() lets the tab reach its
    // first state before a test reads it.
    void SetUp() override {
        CharacterEditorTest::SetUp();
        for (const char* file : {"CharacterSelection", "Transporter"}) {
            addFile(format("resources/DefaultSaveFiles/{}.json", file), R"({"saveDatas": []})");
        }
        open();
        auto ced = std::make_shared<CharacterSelectionData>();
        ced->clothesSettings = commonArgs().initParameters->clothesSettings;
        ced->currentCharactersCountRx = count;
        // Stands in for the real popup: it notes the target and returns a future that already has
        // its result, so a test can check what was asked for without a window.
        ced->openPopup = [this](const ShowWindowArgs&, const CharacterSelectionData::Target& target,
                                const CharacterToEditData&) {
            targets.push_back(target);
            return Future<Unit>(Unit());
        };
        tab.emplace(tracker, ced);
        tab->PostPostLoad(CommonArgs(commonArgs()), {}, {}, RxRef<Vector2>(Vector2(16, 10)));
        settle();
    }

    // Undoes SetUp backwards. The tracker handed to the tab is disposed while the tab still
    // exists, and the fixture beneath goes last.
    void TearDown() override {
        tracker.Dispose();
        tab.reset();
        CharacterEditorTest::TearDown();
    }

    DisposableTracker tracker;
    // The tab is given this count as its number of slots, which is why the tests expect three
    // slots, numbered 0 to 2.
    RxRef<std::uint32_t> count{3};
    std::vector<CharacterSelectionData::Target> targets;
    Option<CharacterEditorTab> tab;
};

TEST_F(CharacterEditorTabTest, ItKeepsTheSlotCountAndFillsGapsWhenASlotIsSet) {
    // A fatal check, because the lines below dereference the state.
    ASSERT_TRUE(tab->stateRx().value());
    EXPECT_EQ(tab->stateRx().value()->characters.size(), 3u);
    EXPECT_THAT(tab->rowRx().value(), ElementsAre(CharacterEditorTab::RowItem{Kind::OpenEditor},
                                                  CharacterEditorTab::RowItem{Kind::EmptySlot}));

    // Slot 4 lies past the three slots there are, so the list grows to five and slot 3 is filled
    // in as empty rather than left out.
    tab->SetSlot(4, ICharacterSlotResult::NotSpawned{recordAt(3)});
    ASSERT_EQ(tab->stateRx().value()->characters.size(), 5u);
    EXPECT_TRUE(tab->stateRx().value()->characters[3].isEmpty());
    EXPECT_EQ(tab->stateRx().value()->characters[4].kind(), ICharacterSlotResult::Case::NotSpawned);
    // The callback handed to the popup writes to the same state as SetSlot, so a character set
    // from there shows up in the tab.
    tab->ShowPopupArgs()->setSlot(1, ICharacterSlotResult::NotSpawned{recordAt(3)});
    EXPECT_EQ(tab->stateRx().value()->characters[1].kind(), ICharacterSlotResult::Case::NotSpawned);
}

TEST_F(CharacterEditorTabTest, OnlyTheSlotsCharactersAreTheEditorsAndGoBackWhenDropped) {
    // The slot number decides, not the template: 0 and 2 lie within the count of 3, while 3 is the
    // first number outside it.
    EXPECT_TRUE(tab->IsPartOfCharacterEditor(CharacterEditorSaveFile::CharacterId(2, TemplateAddress{DOLL})));
    EXPECT_TRUE(tab->IsPartOfCharacterEditor(CharacterEditorSaveFile::CharacterId(0, TemplateAddress{TALL})));
    EXPECT_FALSE(tab->IsPartOfCharacterEditor(CharacterEditorSaveFile::CharacterId(3, TemplateAddress{DOLL})));

    // A character spawned without a slot is refused, even though it uses the same doll.
    SpineCharacter& regular = spawnDoll(-3);
    EXPECT_FALSE(tab->HandleItemDropIntoThisTab(regular.init()));

    // While its character is out in the scene the slot reads InObjectResolver. An accepted drop
    // turns it back to NotSpawned, but only after settle(), so the state must not be read straight
    // after the drop.
    SpineCharacter& made = spawnSlotDoll(1, 3);
    settle();
    EXPECT_EQ(tab->stateRx().value()->characters[1].kind(), ICharacterSlotResult::Case::InObjectResolver);
    EXPECT_TRUE(tab->HandleItemDropIntoThisTab(made.init()));
    settle();
    EXPECT_EQ(test::analyticsEvents("snap").back().parameters,
              (Analytics::Parameters{{"snapper", std::string("doll")}, {"holder", std::string("characterEditorTab")}}));
    EXPECT_EQ(tab->stateRx().value()->characters[1].kind(), ICharacterSlotResult::Case::NotSpawned);
}

TEST_F(CharacterEditorTabTest, OpeningTheEditorAimsAtTheFirstFreeSlotAndTheFileKeepsEverySlot) {
    // No slot has been filled yet, so the target is an empty slot and not an existing character.
    tab->OpenEditor();
    EXPECT_EQ(test::analyticsEvents("CE_open").back().parameters,
              (Analytics::Parameters{{"place", std::string("char_select_menu_button")}}));
    EXPECT_THAT(targets, ElementsAre(CharacterSelectionData::Target(CharacterSelectionData::Target::EmptySlot{})));

    // Slot 2 is filled while 0 and 1 stay empty, so a file that dropped the gaps would be caught
    // below.
    tab->SetSlot(2, ICharacterSlotResult::NotSpawned{recordAt(3)});
    // The file goes in with the location's files. This location has no transporter: the registry tells of it, and
    // the characters are saved all the same.
    tab->Save();
    EXPECT_THAT(log.takeErrors(), ElementsAre(HasSubstr("objectBase is null!")));
    // The tab's own Save() does not yet make the values readable from the file; they appear only
    // after the fixture's save().
    EXPECT_TRUE(CharacterEditorSaveFile::LoadCharacterEditorSaveFile().values.empty());
    save();
    const CharacterEditorSaveFile file = CharacterEditorSaveFile::LoadCharacterEditorSaveFile();
    // An entry's position is its slot number. The empty slots are kept as empty entries, which
    // lets the character return to slot 2 instead of moving to slot 0.
    ASSERT_EQ(file.values.size(), 3u);
    EXPECT_FALSE(file.values[0]);
    EXPECT_FALSE(file.values[1]);
    ASSERT_TRUE(file.values[2]);
    // A character waiting in its slot has no place in a location, and the entry says so.
    EXPECT_EQ(file.values[2]->locationType, CharacterEditorSaveEntry::LocationType::NotPlaced);
}

} // namespace
} // namespace dv::game
