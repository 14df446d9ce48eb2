/*
 * Plays a ticket machine in a test location through taps, drags, waits and saves, then checks its
 * count, its slot, its screen and the tickets it makes. The fixture's helpers look the machine or
 * ticket up by name in the location that is open now, so a test must open one before using them.
 * Two numbers are followed side by side: the count of tickets printed, which is saved, and the
 * number shown, which the screen and the ticket share. The saving tests go through the JSON
 * record, either on the live machine or in the stored file.
 */
#include "core/json/json.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/data_folder.h"
#include "engine/text/text_mesh.h"
#include "game/clickables/clickable.h"
#include "game/props/displays.h"
#include "game/saving/gameplay_saving.h"
#include "game/snapping/snapper_holder.h"
#include "game/tickets/ticket_printer.h"
#include "support/game/location_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace dv::test;

class TicketPrinterTest : public LocationTest {
protected:
    void openWithMachine() { open(R"({"Machine": {"extends": "tickets/ticket_machine", "position": [0, -2.5]}})"); }
    // The cast to a reference throws if the object is of another type, so a wrong template fails
    // here and not at a later use.
    ObjectPrinterInit& machine() const { return dynamic_cast<ObjectPrinterInit&>(object("Machine")); }
    std::string screenText() const {
        return machine().sceneObject().find("Screen")->requireComponent<engine::TextMesh>().text();
    }
    bool faceShows() const {
        return machine().sceneObject().find("Face")->requireComponent<engine::SpriteRenderer>().isEnabled();
    }
    // The second of stepping gives the print time to finish, as tests read the slot and the screen
    // right after.
    void press() {
        tap("Machine");
        stepSeconds(1);
    }
    // Reads the number from the record the ticket would save. A record of another type gives -1,
    // which can't be confused with the 0 of the hundredth ticket.
    int ticketNumber(std::size_t index) const {
        const auto record = std::dynamic_pointer_cast<const DisplayedNumberSaveData>(
            objects("ticket").at(index)->GetProperty<DisplayedNumber>()->CreateSaveData());
        return record ? record->number : -1;
    }
    // Sets the count without printing that many tickets: the machine's own record is written out,
    // only "indx" is replaced, and the result is restored onto the same live machine. The lookup
    // finds no other object, so call it before the first press, while no ticket has been printed.
    void restoreCount(int count) {
        Json record = SaveDataConverter::WriteJson(*machine().CreateSaveData());
        record["indx"] = count;
        const SaveDataLookup noOthers = [](const IObjectId&) { return SaveDataPtr(); };
        SetStateFromSaveResult later;
        SaveDataConverter::ReadFromJObject(record)->restore({machine(), *machine().maybeCommonArgs(), noOthers, later});
    }
};

TEST_F(TicketPrinterTest, ItPrintsOnlyIntoAnEmptySlotAndItsScreenFollowsTheTicket) {
    openWithMachine();
    EXPECT_EQ(screenText(), "");
    EXPECT_TRUE(faceShows());

    press();
    ASSERT_EQ(objects("ticket").size(), 1u);
    EXPECT_EQ(machine().currentlySnappedCount(), 1u);
    EXPECT_EQ(machine().spawnedObjectsCount(), 1);
    EXPECT_EQ(screenText(), "1");
    EXPECT_FALSE(faceShows());
    EXPECT_EQ(ticketNumber(0), 1);

    press();
    EXPECT_EQ(objects("ticket").size(), 1u) << "Not while a ticket is in the slot.";

    // Taking the ticket away empties the slot and the screen but leaves the count alone, which is
    // why the next ticket is 2 and not 1.
    drag("ticket", {3, GROUND_Y});
    EXPECT_EQ(machine().currentlySnappedCount(), 0u);
    EXPECT_EQ(screenText(), "");
    EXPECT_TRUE(faceShows());
    press();
    EXPECT_EQ(objects("ticket").size(), 2u);
    EXPECT_EQ(screenText(), "2");
}

TEST_F(TicketPrinterTest, ABlockedMachineLetsATapThroughToWhatStandsBehindIt) {
    // Two machines, the second just behind the first, where a finger on the first's front meets both.
    open(R"({"Front": {"extends": "tickets/ticket_machine", "position": [0, -2.5]},
             "Back": {"extends": "tickets/ticket_machine", "position": [0, -2.3]}})");
    auto& front = dynamic_cast<ObjectPrinterInit&>(object("Front"));
    auto& back = dynamic_cast<ObjectPrinterInit&>(object("Back"));
    const auto tapBoth = [&] {
        player.tap(screen({0, -1.5f}));
        stepSeconds(1);
    };

    front.clickable().SetBlockedState("test", true);
    tapBoth();
    EXPECT_EQ(front.spawnedObjectsCount(), 0);
    EXPECT_EQ(back.spawnedObjectsCount(), 1) << "The tap goes on to the machine behind.";

    // The key must be the one used to block.
    front.clickable().SetBlockedState("test", false);
    tapBoth();
    EXPECT_EQ(front.spawnedObjectsCount(), 1) << "Unblocked, the front one takes it again.";
    EXPECT_EQ(back.spawnedObjectsCount(), 1);

    // A full slot does not let a tap through: the machine takes it and prints nothing.
    tapBoth();
    EXPECT_EQ(front.spawnedObjectsCount(), 1);
    EXPECT_EQ(back.spawnedObjectsCount(), 1);
}

TEST_F(TicketPrinterTest, TheHundredthTicketShowsNoughtAndTheCountSurvivesARestart) {
    openWithMachine();
    // One press takes the count from 99 to 100, while the screen and the ticket both show 0: only
    // the shown number starts over, and the record below keeps the full 100.
    restoreCount(99);
    press();
    EXPECT_EQ(machine().spawnedObjectsCount(), 100);
    EXPECT_EQ(screenText(), "0");
    EXPECT_EQ(ticketNumber(0), 0);

    const Json record = SaveDataConverter::WriteJson(*machine().CreateSaveData());
    EXPECT_EQ(record.at("t").asInt(), 29);
    EXPECT_EQ(record.at("indx").asInt(), 100);
    EXPECT_EQ(record.at("hold").at("t").asInt(), 3);
    EXPECT_FALSE(record.contains("pos"));

    relaunch();
    EXPECT_EQ(machine().spawnedObjectsCount(), 100);
    EXPECT_EQ(machine().currentlySnappedCount(), 1u);
    EXPECT_EQ(screenText(), "0") << "The ticket in the slot is shown at once.";
}

// A record of what its slot holds that cannot be read is lost alone, with an error: the machine keeps its count, and
// the ticket comes back where its own record has it.
TEST_F(TicketPrinterTest, AnUnreadableRecordOfItsSlotCostsOnlyThat) {
    openWithMachine();
    restoreCount(41);
    press();
    close();
    // Each round starts from this one intact text, so the damage done in one does not carry into
    // the next.
    const std::string sound = savedText();
    // Two ways to be unreadable: a number where a record belongs, and a record whose "t" is 9999.
    for (const Json& hold : {Json(5), Json::parse(R"({"t": 9999})")}) {
        SCOPED_TRACE(hold.write());
        Json saved = Json::parse(sound);
        // Elements are taken by reference so that the change lands in the saved document itself.
        for (Json& record : saved["saveDatas"].elements()) {
            if (record.at("t").asInt() == 29) {
                record["hold"] = hold;
            }
        }
        // The file is replaced while the location is closed, and the restart comes before opening,
        // so that the machine is built from the altered text.
        engine::dataFolder().write(GamePlaySaving::GetPath(SCENE_ADDRESS), saved.write());
        restart();
        open();
        EXPECT_THAT(log.takeErrors(), ::testing::Contains(::testing::HasSubstr("cannot be read")));
        // The restored 41 plus the one press.
        EXPECT_EQ(machine().spawnedObjectsCount(), 42);
        EXPECT_EQ(objects("ticket").size(), 1u);
        close();
    }
}

TEST_F(TicketPrinterTest, ChangingTextShowsEachVariationAndEndsEmpty) {
    addTemplate("test/talking_machine", R"({"extends": "tickets/ticket_machine",
        "InteractableObjectHolder": {"interactableObject": {"ObjectPrinter": {
          "actionAfterPrint": {"AfterPrintingChangeText": {"textVariations": ["a", "b", "c"], "textMesh": "Screen"}}}}}})");
    open(R"({"Machine": {"extends": "test/talking_machine", "position": [0, -2.5]}})");
    // A plain tap, since the full second in press() could run past "b" before the first look at
    // the screen.
    tap("Machine");
    ASSERT_TRUE(stepUntil([&] { return screenText() == "b"; }, 120));
    stepSeconds(0.75f);
    EXPECT_EQ(screenText(), "");
}

} // namespace
} // namespace dv::game
