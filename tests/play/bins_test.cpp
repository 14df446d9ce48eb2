// Home's kitchen bin and Munch, who eats what is held to its mouth; a save from when the bin and the picture book
// stood fixed in Home; and the Clinic's bin at the reception.

#include "engine/collision/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/books/button_scroll.h"
#include "game/consumers/object_consumer.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/saving/object_resolver.h"
#include "game/surfaces/surface_interface.h"
#include "support/game/old_saves.h"
#include "support/game/play_test.h"

#include <filesystem>

namespace dv::game {
namespace {

class BinsTest : public test::PlayTest {
protected:
    static std::vector<Handle<InteractableObjectBaseInit>> all(std::string_view name) {
        std::vector<Handle<InteractableObjectBaseInit>> found;
        for (const auto* holder : app().scenes().components<InteractableObjectHolder>(Inactive::Include)) {
            if (holder->sceneObject().name() == name && holder->interactableObject().init()) {
                found.push_back(holder->interactableObject().init());
            }
        }
        return found;
    }
    static InteractableObjectBaseInit& object(std::string_view name) {
        const auto found = all(name);
        if (found.empty()) {
            throw std::runtime_error(format("There is no {}.", name));
        }
        return *found.front();
    }
    /// Home's bin, which the room editor moves: it is spawned, and its scene object bears its template's name.
    static InteractableObjectBaseInit& bin() {
        for (const auto& [init, holder] : commonArgs().resolver->initToHolder()) {
            const auto spawned = init->objectId().AsSpawnableObjectId();
            if (spawned && spawned->instanceId.v == "KitchenBin") {
                return *init;
            }
        }
        throw std::runtime_error("There is no KitchenBin.");
    }
    static std::vector<std::string> inBin() {
        std::vector<std::string> names;
        for (const auto& kept : bin().GetProperty<ObjectConsumerV2>()->destructionBuffer()->bufferedObjects()) {
            names.push_back(kept->name());
        }
        return names;
    }

    /// Holds a thing just over the other, and lets go. A small thing floats a little above the finger.
    void feed(const std::string& thing, const std::string& to) {
        player.down(0, thing);
        player.wait(15);
        player.move(0, player.locate(to) - Vector2(0, 60));
        player.wait(45);
        picture("holding_" + thing);
        player.up(0);
        player.wait(60);
    }
    void picture(std::string_view name) {
        if (const char* folder = std::getenv("DV_PICTURES")) {
            player.shot(std::filesystem::path(folder) / format("Bins_{}.png", name));
        }
    }
};

TEST_F(BinsTest, TheBinKeepsWhatWentInAndMunchWhatItAteAndATapOnTheLidGivesTheTomatoBack) {
    showMap();
    visit("HomeGroundFloor");
    feed("tomato", "bin");
    EXPECT_EQ(inBin(), std::vector<std::string>{"tomato"});
    feed("apple", "munch/Mouth");
    picture("fed");
    EXPECT_TRUE(all("apple").empty()) << "Munch has eaten it";

    restart();
    showMap();
    visit("HomeGroundFloor");
    EXPECT_EQ(inBin(), std::vector<std::string>{"tomato"});
    EXPECT_TRUE(all("apple").empty());
    EXPECT_FALSE(object("tomato").sceneObject().isActiveInHierarchy()) << "It is out of sight in the bin";

    player.tap("Lid/Knob");
    player.wait(60);
    picture("given_back");
    EXPECT_TRUE(inBin().empty());
    InteractableObjectBaseInit& tomato = object("tomato");
    EXPECT_TRUE(tomato.sceneObject().isActiveInHierarchy());
    EXPECT_LE(std::abs(tomato.position2D().x - bin().position2D().x), 0.51f);
    EXPECT_TRUE(tomato.IsSnappedToSurface());
}

// The bin stands in front of the stove's right end. Bread let go on the open oven door beside the bin, with its foot
// above the bin's rim, stays out of the bin and lies at the oven's foot: the lid's knob, by which a tap gives things
// back, swung up with the lid over the door and took the bread in. Let go with its foot below the rim, it goes in.
TEST_F(BinsTest, BreadLetGoOnTheOpenOvenDoorStaysOutOfTheBinBesideIt) {
    showMap();
    visit("HomeGroundFloor");
    play("pan Stove \n tap OvenDoor \n wait 40");
    InteractableObjectBaseInit& bread = object("bread");
    const Vector2 stove = object("Stove").position2D();
    const float middle =
        bread.currentSortingData().WorldPosForCollisionCenter2D(bread.transform()).y - bread.position2D().y;
    for (const float x : {0.f, 0.2f}) {
        SCOPED_TRACE(x);
        pickUpAndCarry(bread, stove + Vector2(x, 0.15f + middle));
        player.wait(20);
        picture(format("bread_on_the_oven_door_{}", x));
        player.up(0);
        player.wait(60);
        ASSERT_TRUE(inBin().empty()) << "The bin took it.";
        const Handle<ISurface> floor = bread.IsSnappedToSurface();
        ASSERT_TRUE(floor) << "It should lie at the oven's foot.";
        EXPECT_NEAR(bread.position2D().x, stove.x + x, 0.05f);
        EXPECT_LT(bread.position2D().y, stove.y);
    }
    pickUpAndCarry(bread, bin().position2D() + Vector2(0, 0.9f + middle));
    player.wait(20);
    player.up(0);
    player.wait(60);
    EXPECT_EQ(inBin(), std::vector<std::string>{"bread"});
}

/// A save of Home from when its bin and its picture book stood fixed: the tomato went into the bin, and the book was
/// turned to its last page, the boat.
class OldHomeBinAndBookSaveTest : public BinsTest {
protected:
    /// Only the first start finds the old save: a restart finds what the game saved since.
    void configure(engine::ApplicationOptions& options) override {
        if (!std::exchange(_copied, true)) {
            test::copySaves(OLD_SAVE, options.dataFolder);
        }
    }
    static inline const std::filesystem::path OLD_SAVE =
        std::filesystem::path(DV_SOURCE_DIR) / "tests/play/fixtures/home_with_the_bin_and_the_picture_book_fixed";

private:
    bool _copied = false;
};

TEST_F(OldHomeBinAndBookSaveTest, TheBinStillHoldsTheTomatoAndTheBookOpensAtItsPageWhereTheyStoodAndNothingIsLost) {
    showMap();
    visit("HomeGroundFloor");
    // The fixed ones are the spawned pieces now, once each, where they stood, and so is everything else the save had.
    for (const auto& [id, at] : {std::pair<std::string, Vector2>{"home/movable/bin%KitchenBin", {-5.75f, -3.f}},
                                 std::pair<std::string, Vector2>{"books/picture_book%PictureBook", {-1.95f, 4.5f}}}) {
        SCOPED_TRACE(id);
        ASSERT_EQ(test::countSpawned(commonArgs(), id), 1u);
        EXPECT_LT(glm::distance(thing(id).position2D(), at), 0.05f);
    }
    const std::vector<std::string> ids = test::spawnedIdsIn(OLD_SAVE / "Save_home.dat");
    EXPECT_GT(ids.size(), 100u);
    for (std::string id : ids) {
        // The sun hat on the coat hooks is one to wear now.
        if (id == "living_room/sun_hat%sun_hat") {
            EXPECT_EQ(test::countSpawned(commonArgs(), id), 0u);
            id = "clothes/garment%sun_hat";
        }
        EXPECT_EQ(test::countSpawned(commonArgs(), id), 1u) << id;
    }
    EXPECT_EQ(inBin(), std::vector<std::string>{"tomato"});
    EXPECT_EQ(thing("PictureBook").GetProperty<ButtonScroll>()->index(), 2);

    player.tap("Lid/Knob");
    player.wait(60);
    InteractableObjectBaseInit& tomato = object("tomato");
    EXPECT_TRUE(tomato.sceneObject().isActiveInHierarchy()) << "The lid gives it back";
    EXPECT_LE(std::abs(tomato.position2D().x - bin().position2D().x), 0.51f);
}

// The ground floor's own ground once reached back to the wall, and this save keeps things on all of it. They stand
// where they stood, on that ground, and neither fall nor vanish now that it keeps only a strip along the front.
TEST_F(OldHomeBinAndBookSaveTest, WhatStoodOnTheGroundFloorsOldDeepGroundStandsThereStill) {
    std::ifstream stream(OLD_SAVE / "Save_home.dat");
    const Json save = Json::parse(std::string(std::istreambuf_iterator<char>(stream), {}));
    std::map<std::string, Vector2> saved;
    std::vector<std::string> onTheGround;
    for (const Json& record : save.at("saveDatas").elements()) {
        const Json& location = record.at("loc");
        if (!location.contains("id")) {
            continue;
        }
        const std::string id = location.at("id").asString();
        if (location.at("t").asInt() == 1) {
            saved[id] = Vector2(record.at("pos").at("x").asFloat(), record.at("pos").at("y").asFloat());
        } else if (id == "GroundFloorGround") {
            for (const Json& property : record.at("prs").elements()) {
                if (property.contains("srf")) {
                    const Json listed = Json::parse(property.at("srf").asString());
                    // The spawned ones, whose records give their places.
                    for (const Json& lying : listed.elements()) {
                        if (lying.at("t").asInt() == 0) {
                            onTheGround.push_back(lying.at("v").asString());
                        }
                    }
                }
            }
        }
    }
    ASSERT_GT(onTheGround.size(), 10u);

    showMap();
    visit("HomeGroundFloor");
    player.wait(120);
    const float strip = thing("GroundFloorGround").GetProperty<ISurface>()->cachedCollider().bounds().max().y;
    std::size_t behindTheStrip = 0;
    for (const std::string& id : onTheGround) {
        SCOPED_TRACE(id);
        ASSERT_EQ(test::countSpawned(commonArgs(), id), 1u) << id;
        InteractableObjectBaseInit& lying = thing(id);
        const Handle<ISurface> surface = lying.IsSnappedToSurface();
        ASSERT_TRUE(surface);
        EXPECT_EQ(surface->GetInit().holder().sceneObjectId().v, "GroundFloorGround");
        ASSERT_TRUE(saved.contains(id));
        EXPECT_LT(glm::distance(XY(lying.transform().localPosition()), saved[id]), 0.01f);
        behindTheStrip += lying.position2D().y > strip ? 1 : 0;
    }
    EXPECT_GT(behindTheStrip, 0u) << "The save keeps things where the ground no longer reaches.";
}

/// The Clinic's bin at the reception, on screens of each shape, in a new game and in a save from when it stood behind
/// the scales' readout, which hid all but its lid and its sides. That save lists it on the ground at its old place.
class ReceptionBinTest : public BinsTest, public testing::WithParamInterface<std::tuple<Vector2Int, bool>> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        options.screenSize = std::get<0>(GetParam());
        if (std::get<1>(GetParam()) && !std::exchange(_copied, true)) {
            test::copySaves(std::filesystem::path(DV_SOURCE_DIR) /
                                "tests/play/fixtures/clinic_with_a_slot_child_also_in_the_drawer",
                            options.dataFolder);
        }
    }
    static Bounds pictureOf(std::string_view id, std::string_view part) {
        return Handle(thing(id).sceneObject().find(part))->requireComponent<SpriteRenderer>().bounds();
    }

private:
    bool _copied = false;
};

INSTANTIATE_TEST_SUITE_P(Screens, ReceptionBinTest,
                         testing::Combine(testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720),
                                                          Vector2Int(2560, 1080)),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Vector2Int, bool>>& info) {
                             const Vector2Int size = std::get<0>(info.param);
                             return format("{}x{}{}", size.x, size.y, std::get<1>(info.param) ? "InAnOldSave" : "");
                         });

// The bin stands beside the scales, wholly in sight and in reach; what is let go over it goes in, and a tap on its lid
// gives it back beside it, in reach. The older save, whose reception floor keeps the bin's old place, opens with it
// where a new game has it.
TEST_P(ReceptionBinTest, TheBinStandsInSightBesideTheScalesAndGivesBackWhatWentIn) {
    showMap();
    visit("ClinicGroundFloor");
    InteractableObjectBaseInit& bin = thing("ReceptionBin");
    EXPECT_NEAR(bin.position2D().x, -0.4f, 0.01f);
    lookAt(bin.position2D().x);
    stepSeconds(1);
    const std::array scales{pictureOf("ExaminationScales", "Readout"), pictureOf("ExaminationScales", "Picture")};
    EXPECT_GE(shownOf(pictureOf("ReceptionBin", "Picture"), scales), 0.99f);
    ASSERT_TRUE(player.reach("ReceptionBin"));

    // The story book from the waiting bench, which is in sight with the bin on every screen.
    InteractableObjectBaseInit& book = thing("living_room/story_book%clinic_story_book");
    lookAt((book.position2D().x + bin.position2D().x) / 2);
    stepSeconds(1);
    const float middle =
        book.currentSortingData().WorldPosForCollisionCenter2D(book.transform()).y - book.position2D().y;
    pickUpAndCarry(book, bin.position2D() + Vector2(0, 0.7f + middle));
    player.wait(20);
    player.up(0);
    player.wait(60);
    const auto kept = [&bin] { return bin.GetProperty<ObjectConsumerV2>()->destructionBuffer()->bufferedObjects(); };
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_EQ(kept().front().get(), &book);

    player.tap("ReceptionBin/Picture/Lid/Knob");
    player.wait(60);
    EXPECT_TRUE(kept().empty());
    EXPECT_TRUE(book.sceneObject().isActiveInHierarchy());
    EXPECT_TRUE(book.IsSnappedToSurface());
    EXPECT_LE(std::abs(book.position2D().x - bin.position2D().x), 0.9f);
    EXPECT_TRUE(player.reach("story_book")) << "It lies at " << book.position2D().x << ", " << book.position2D().y;
}

// What the bin gives back hops out beside it, as far as half a unit either way at its foot, which lies a little
// behind the scales' foot: there the scales' readout, which reaches out past their plate towards the bin, stood over
// the left end of the story book given back at the bin's left, at every size of screen. What comes to rest there now
// lies clear of the readout and of all that the scales draw in front of it, and in reach, time after time.
TEST_P(ReceptionBinTest, WhatTheBinGivesBackIsNotHiddenByTheScalesReadout) {
    showMap();
    visit("ClinicGroundFloor");
    InteractableObjectBaseInit& bin = thing("ReceptionBin");
    InteractableObjectBaseInit& book = thing("living_room/story_book%clinic_story_book");
    lookAt((book.position2D().x + bin.position2D().x) / 2);
    stepSeconds(1);
    const auto kept = [&bin] { return bin.GetProperty<ObjectConsumerV2>()->destructionBuffer()->bufferedObjects(); };
    int besideTheReadout = 0;
    for (int turn = 0; turn < 24; ++turn) {
        SCOPED_TRACE(turn);
        const float middle =
            book.currentSortingData().WorldPosForCollisionCenter2D(book.transform()).y - book.position2D().y;
        pickUpAndCarry(book, bin.position2D() + Vector2(0, 0.7f + middle));
        player.wait(20);
        player.up(0);
        player.wait(60);
        ASSERT_EQ(kept().size(), 1u);
        player.tap("ReceptionBin/Picture/Lid/Knob");
        player.wait(90);
        ASSERT_TRUE(kept().empty());
        ASSERT_TRUE(book.IsSnappedToSurface());
        for (const SpriteRenderer* cover : book.sceneObject().componentsInChildren<SpriteRenderer>()) {
            const Bounds seen = cover->bounds();
            const float depth = cover->transform().position().z;
            for (const SpriteRenderer* part :
                 thing("ExaminationScales").sceneObject().componentsInChildren<SpriteRenderer>()) {
                if (part->isActiveAndEnabled() && part->transform().position().z < depth) {
                    EXPECT_GE(shownOf(seen, part->bounds()), 0.99f)
                        << part->sceneObject().name() << " hides the book, given back to " << book.position2D().x
                        << ", " << book.position2D().y;
                }
            }
            if (seen.min().x < pictureOf("ExaminationScales", "Readout").max().x + 0.3f && !besideTheReadout++) {
                picture(
                    format("given_back_by_the_readout_{}x{}", std::get<0>(GetParam()).x, std::get<0>(GetParam()).y));
            }
        }
        EXPECT_TRUE(player.reach("story_book")) << "It lies at " << book.position2D().x << ", " << book.position2D().y;
    }
    EXPECT_GT(besideTheReadout, 0) << "nothing came to rest by the readout";
}

} // namespace
} // namespace dv::game
