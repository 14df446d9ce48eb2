/*
 * Runs a printer that copies a drawing board's paper into photo objects, and checks the copies,
 * how many may exist at once and what a save brings back. The fixture opens a scene with a board
 * and a printer pointed at its paper; a tap starts a print, and a helper steps until it has come
 * out. The prints are then looked up by name and compared with the printer's own list of spawned
 * objects. Saving and loading is tested by a relaunch, after which objects have to be looked up
 * again.
 */
#include "core/json/json.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "game/drawing_board/drawing_board.h"
#include "game/objects/custom_interactable.h"
#include "game/photos/texture_printer.h"
#include "game/saving/save_data.h"
#include "game/saving/spawning.h"
#include "support/engine/picture_test.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

constexpr Color PAPER{1, 250 / 255.f, 240 / 255.f};

class TexturePrinterTest : public LocationTest {
protected:
    void openWithBoardAndPrinter() {
        // The printer finds its source by the path "../Board/Paper", so renaming the board here
        // breaks printing as well as the accessor below.
        open(R"({"Board": {"extends": "drawing_board/board", "position": [0, -2.5]},
                 "Printer": {"extends": "drawing_board/printer", "position": [3, -2.5],
                             "InteractableObjectHolder": {"interactableObject": {"TexturePrinter": {
                               "textureToPrint": "../Board/Paper"}}}}})");
    }
    TexturePrinterInit& printer() const { return dynamic_cast<TexturePrinterInit&>(object("Printer")); }
    DrawingBoardInit& board() const { return dynamic_cast<DrawingBoardInit&>(object("Board")); }
    std::vector<Handle<InteractableObjectBaseInit>> prints() const { return objects("print"); }
    // A reference from here is good only while that print exists; after a relaunch it has to be
    // fetched anew. An index past the end throws instead of reading beyond the list.
    TexturePrinterPhoto& print(std::size_t index) const {
        return *prints().at(index)->GetProperty<TexturePrinterPhoto>();
    }
    void printOnce() {
        tap("Printer");
        // Gives up after 300 steps. A failed ASSERT leaves only this helper, and the calling test
        // goes on.
        ASSERT_TRUE(stepUntil([&] { return !printer().isPhotoInProgress(); }, 300));
        step(2);
    }
};

TEST_F(TexturePrinterTest, APrintCopiesTheBoardAndTheSixthReplacesTheFirst) {
    openWithBoardAndPrinter();
    // A blue square on the board, to tell the copy by.
    engine::Image blue({40, 40}, Color32{40, 80, 220, 255});
    board().PutTextureOntoDrawingBoard(*makeOwned<engine::Texture>(std::move(blue)));
    printOnce();
    ASSERT_EQ(prints().size(), 1u);
    ASSERT_TRUE(print(0).texture());
    EXPECT_EQ(print(0).texture()->size(), board().renderTexture().size());
    const engine::Image copy = print(0).texture()->readPixels();
    // The sample is taken at the centre, where the small square is expected; near a corner there
    // would be bare paper.
    EXPECT_THAT(copy.at(copy.width() / 2, copy.height() / 2), Looks({40 / 255.f, 80 / 255.f, 220 / 255.f}, 6));

    const Handle<InteractableObjectBaseInit> first = prints().front();
    // One print and five more make six, of which five remain.
    for (int more = 0; more < 5; ++more) {
        printOnce();
    }
    EXPECT_EQ(prints().size(), 5u);
    // A handle to a destroyed object tests false, which shows that the oldest print made way and
    // not the newest.
    EXPECT_FALSE(first);
    EXPECT_EQ(printer().spawnedObjects(), prints());

    // With the board hidden there is nothing to print.
    board().sceneObject().find("Paper")->setActive(false);
    EXPECT_FALSE(finish(printer().InvokeAction(*printer().maybeCommonArgs())));
}

TEST_F(TexturePrinterTest, ARestoredPrintWritesBackItsRecordAndAnEmptyOneIsRefused) {
    openWithBoardAndPrinter();
    printOnce();
    // Builds a new record on each call, so it tells what the print would write at that moment.
    const auto recordOf = [&] {
        return std::dynamic_pointer_cast<const TexturePrinterPhotoSaveData>(print(0).CreateSaveData());
    };
    const auto saved = recordOf();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->textureWidth, 494);
    EXPECT_EQ(saved->textureHeight, 309);
    relaunch();
    ASSERT_EQ(prints().size(), 1u);
    EXPECT_EQ(printer().spawnedObjects(), prints());
    ASSERT_TRUE(print(0).texture());
    EXPECT_THAT(print(0).texture()->readPixels().at(10, 10), Looks(PAPER, 10));
    EXPECT_EQ(recordOf()->textureString, saved->textureString) << "It is not encoded again.";
    EXPECT_EQ(recordOf()->textureWidth, 494);

    // The empty record that a print without a picture writes.
    print(0).SetStateFromSave(std::make_shared<TexturePrinterPhotoSaveData>("", 0, 0));
    EXPECT_TRUE(log.take("the saved picture is refused"));
    const auto record = std::dynamic_pointer_cast<const TexturePrinterPhotoSaveData>(print(0).CreateSaveData());
    ASSERT_TRUE(record);
    // The refused record is still the one handed back, with width 0 and not the 494 of the picture
    // before it.
    EXPECT_EQ(record->textureWidth, 0) << "It is kept as it was read.";
}

TEST_F(TexturePrinterTest, APrintInTheSlotIsThereAgainAfterALoadAndOneTakenOutIsNot) {
    openWithBoardAndPrinter();
    // The printer is a new object after each launch, and so is its slot.
    const auto slot = [&] { return object("Printer").sceneObject().find("Slot"); };
    const auto printerRecord = [&] { return SaveDataConverter::WriteJson(*printer().CreateSaveData()); };
    // Saved while it still comes out, it is the printer's all the same.
    tap("Printer");
    // Two steps are too few for the print to come out, which the next line makes sure of.
    step(2);
    ASSERT_TRUE(printer().isPhotoInProgress());
    ASSERT_EQ(prints().size(), 1u);
    const Vector3 printed = prints()[0]->position3D();
    EXPECT_EQ(printerRecord().at("slot").size(), 1u);
    relaunch();
    ASSERT_EQ(prints().size(), 1u);
    EXPECT_EQ(printer().spawnedObjects(), prints());
    EXPECT_EQ(prints()[0]->sceneObject().parent(), slot());
    EXPECT_LT(glm::distance(prints()[0]->position3D(), printed), 0.001f);
    step(30);
    EXPECT_EQ(prints()[0]->sceneObject().parent(), slot()) << "It does not fall.";
    EXPECT_FALSE(prints()[0]->IsSnappedToSurface());

    // Taken out, it is no longer the slot's. A record without the key, as older ones are, has none there.
    printOnce();
    ASSERT_EQ(prints().size(), 2u);
    // The id is kept because it stays the same through a relaunch, unlike a handle to the object.
    const IObjectId taken = prints()[0]->objectId();
    // Leaving the slot's children is enough: the printer still counts the print among its spawned
    // objects, but no longer lists it under "slot".
    prints()[0]->transform().setParent(nullptr);
    Json record = printerRecord();
    EXPECT_EQ(record.at("spwn").size(), 2u);
    EXPECT_EQ(record.at("slot").size(), 1u);
    // Only this copy of the record loses the key; the relaunch further down works from what the
    // printer itself saves.
    record.erase("slot");
    const auto older =
        std::dynamic_pointer_cast<const TexturePrinterSaveData>(SaveDataConverter::ReadFromJObject(record));
    ASSERT_TRUE(older);
    EXPECT_EQ(older->inits.size(), 2u);
    EXPECT_TRUE(older->inSlot.empty());
    EXPECT_FALSE(SaveDataConverter::WriteJson(*older).contains("slot"));
    relaunch();
    ASSERT_EQ(prints().size(), 2u);
    for (const Handle<InteractableObjectBaseInit>& print : prints()) {
        // Compares two truths: the print taken out must give false on both sides, the other one
        // true on both.
        EXPECT_EQ(print->sceneObject().parent() == slot(), print->objectId() != taken) << print->objectId().ToString();
    }
}

} // namespace
} // namespace dv::game
