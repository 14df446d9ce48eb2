// A save of Home from before its floors were built of wall pieces: a pot and an apple moved across the kitchen, a
// child and toys carried about on every floor. It opens on today's Home with its walls as shipped and everything where
// it was left.

#include "core/json/json.h"
#include "engine/storage/data_folder.h"
#include "game/house/wall.h"
#include "game/house/whole_floor.h"
#include "game/objects/init_parameters.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/object_resolver.h"
#include "game/saving/save_file.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/snapping.h"
#include "support/game/play_test.h"

#include <filesystem>
#include <fstream>

namespace dv::game {
namespace {

const std::filesystem::path OLD_SAVE =
    std::filesystem::path(DV_SOURCE_DIR) / "tests/game/house/fixtures/home_before_wall_pieces";

std::string readText(const std::filesystem::path& file) {
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), {}};
}

class OldHomeSaveTest : public test::PlayTest {
protected:
    void configure(engine::ApplicationOptions& options) override {
        if (std::exchange(_copied, true)) {
            return;
        }
        for (const auto& file : std::filesystem::directory_iterator(OLD_SAVE)) {
            std::filesystem::copy_file(file.path(), options.dataFolder / file.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        const std::filesystem::path home = options.dataFolder / "Save_home.dat";
        const std::string text = changed(readText(home));
        std::ofstream(home, std::ios::trunc) << text;
    }

    /// Each floor of the open location that is built of wall pieces, by its scene id, with the widths of its walls
    /// from left to right.
    static std::map<std::string, std::vector<float>> wallWidths() {
        std::map<std::string, std::vector<float>> found;
        for (const auto& init : commonArgs().resolver->initToHolder() | std::views::keys) {
            const auto floor = init ? init->GetProperty<RoomEditorWholeFloor>() : nullptr;
            if (!floor) {
                continue;
            }
            EXPECT_TRUE(floor->dataForSorting) << init->name() << " has not been rebuilt";
            std::vector<std::pair<float, float>> walls;
            for (const SnappedState& state : floor->currentlySnapped().value()) {
                const auto& object = state.holderData.snapperObject;
                if (const auto wall = object ? object->GetProperty<RoomEditorWall>() : nullptr) {
                    walls.emplace_back(object->getTransform().position2D().x, wall->width());
                }
            }
            std::ranges::sort(walls);
            auto& widths = found[init->holder().sceneObjectId().v];
            for (const auto& [x, width] : walls) {
                widths.push_back(std::round(width * 100) / 100);
            }
        }
        return found;
    }

    /// Home's pictures, clocks, shelves, hooks, rails, mirror, swing, cabinet and rugs, which stood fixed when the save
    /// was made, are each there once, where Home has them now: on a wall, or on the floor.
    static void expectWallThingsWhereTheyStood() {
        const std::vector<std::tuple<std::string, Vector2, bool>> stood{
            {"home/picture_boat%BoatPicture", {3.4f, 1.73f}, true},
            {"home/picture_flower%FlowerPicture", {9.95f, 1.65f}, true},
            {"home/movable/wall_clock%LivingRoomClock", {11.2f, 2.15f}, true},
            {"clocks/digital_clock%KitchenClock", {-6.65f, 1.55f}, true},
            {"home/picture_cat%CatPicture", {-8.45f, 9.3f}, true},
            {"home/picture_rocket%RocketPicture", {-2.76f, 8.3f}, true},
            {"home/movable/wall_shelf%BathroomShelf", {12.9f, 8.27f}, true},
            {"home/movable/picture_rainbow%RainbowPicture", {-9.3f, 17.3f}, true},
            {"home/movable/wall_clock%AtticClock", {4.6f, 17.2f}, true},
            {"living_room/rug_pink%LivingRoomRug", {7.3f, -2.95f}, false},
            {"bedroom/rug_lilac%BedroomRug", {-10.65f, 4.85f}, false},
            {"bedroom/rug_sky%ChildRug", {-5.f, 4.85f}, false},
            {"bathroom/bath_mat%BathMat", {12.1f, 4.95f}, false},
            {"home/movable/rug_rainbow%RainbowRug", {-6.6f, 12.65f}, false},
            {"timed_toggle/photo_frame%PhotoFrame", {4.95f, 1.78f}, true},
            {"living_room/coat_hooks%CoatHooks", {3.28f, 0.25f}, true},
            {"bathroom/mirror%BathroomMirror", {8.55f, 8.46f}, true},
            {"bathroom/towel_rail%TowelRail", {9.9f, 9.75f}, true},
            {"playroom/swing%Swing", {-4.75f, 18.9f}, true},
            {"locks/cabinet%TreasureCabinet", {3.55f, 16.4f}, true}};
        for (const auto& [id, at, onAWall] : stood) {
            SCOPED_TRACE(id);
            int found = 0;
            for (const auto& init : commonArgs().resolver->initToHolder() | std::views::keys) {
                const auto spawned = init ? init->objectId().AsSpawnableObjectId() : None;
                found += spawned && spawned->v == id;
            }
            EXPECT_EQ(found, 1);
            const Handle<InteractableObjectBaseInit> thing = find(id);
            ASSERT_TRUE(thing);
            EXPECT_LT(glm::distance(thing->position2D(), at), 0.05f);
            const auto snapper = thing->GetProperty<ICustomSnapper>();
            const Option<SnapperData> snapped = snapper ? snapper->IsSnapped() : None;
            const Handle<InteractableObjectBaseInit> holder = snapped ? snapped->holderObject() : nullptr;
            EXPECT_EQ(holder && holder->HasProperty<RoomEditorWall>(), onAWall);
        }
    }

    /// Gives the copied save's text of Home a change before the first start.
    virtual std::string changed(std::string text) const { return text; }

private:
    bool _copied = false;
};

/// The same save, but with a record of the ground floor that names no walls.
class BrokenFloorSaveTest : public OldHomeSaveTest {
protected:
    std::string changed(std::string text) const override {
        const std::size_t end = text.rfind(']');
        return text.substr(0, end) +
               R"(,{"t":1,"loc":{"t":0,"id":"GroundFloorWalls"},"pos":{"x":0,"y":0},"prs":[{"t":32,"sh":{"snp":"[]"}}]})" +
               text.substr(end);
    }
};

/// The same save, with a record of the kitchen's wall whose width no wall can have, or is no number.
class BrokenWallSaveTest : public OldHomeSaveTest, public testing::WithParamInterface<const char*> {
protected:
    std::string changed(std::string text) const override {
        const std::size_t end = text.rfind(']');
        return text.substr(0, end) +
               format(R"(,{{"t":1,"loc":{{"t":1,"id":"home/walls/kitchen%ground-kitchen"}},"pos":{{"x":-8.1,"y":3.6}},)"
                      R"("prs":[{{"t":30,"w":{},"h":5.4}}]}})",
                      GetParam()) +
               text.substr(end);
    }
};

TEST_F(OldHomeSaveTest, OpensWithTheShippedWallsAndEverythingWhereItWasLeft) {
    showMap();
    visit("HomeGroundFloor");
    EXPECT_EQ(wallWidths(), (std::map<std::string, std::vector<float>>{
                                {"GroundFloorWalls", {0.1f, 11.7f, 4.4f, 11.7f, 0.1f}},
                                {"FirstFloorWalls", {0.1f, 6.15f, 0.3f, 5.25f, 4.4f, 5.25f, 0.3f, 6.15f, 0.1f}},
                                {"AtticWalls", {0.1f, 11.7f, 4.4f, 11.7f, 0.1f}},
                            }));
    EXPECT_EQ(log.take("the save has no record of the floors"), 1);
    // The save is older than the voice's pitch: each of its people is given the declared one, and says so.
    EXPECT_GT(log.take("Float `voice_pitch` not found"), 0);
    expectWallThingsWhereTheyStood();
    leave();
    GamePlaySaving::FinishPendingWrite();

    // Every record of the old save is in the new one, at its place, on the same holder or shelf.
    const SaveFile before = SaveFile::ReadFromJsonSync(readText(OLD_SAVE / "Save_home.dat"), "old");
    const SaveFile after =
        SaveFile::ReadFromJsonSync(engine::dataFolder().read(GamePlaySaving::GetPath("home")).GetOrElse(""), "new");
    // Furniture that stood in the floors' templates is now spawned under its old name, and its parts are its nested
    // objects; the old save's records, and what mentions them, are read under those names.
    const std::map<std::string, std::string> spawned{{"Sofa", "living_room/sofa"},
                                                     {"Bed", "bedroom/bed"},
                                                     {"ChildBed", "bedroom/child_bed"},
                                                     {"KitchenChair", "kitchen/chair"},
                                                     {"Bookcase", "living_room/bookcase"},
                                                     {"SideTable", "living_room/side_table"},
                                                     {"CoffeeTable", "living_room/coffee_table"},
                                                     {"Pouffe", "bedroom/pouffe"},
                                                     {"BedsideTable", "bedroom/bedside_table"},
                                                     {"ChildBedsideTable", "bedroom/bedside_table"},
                                                     {"BigWardrobe", "bedroom/wardrobe"},
                                                     {"ChestOfDrawers", "bedroom/chest_of_drawers"},
                                                     {"ShoeRack", "bedroom/shoe_rack"},
                                                     {"Tent", "playroom/play_tent"},
                                                     {"ToyShelf", "playroom/toy_shelf"},
                                                     {"ToyBox", "playroom/toy_box"},
                                                     {"RockingHorse", "playroom/rocking_horse"},
                                                     {"PlayTable", "playroom/play_table"},
                                                     {"Stool", "playroom/stool"},
                                                     {"ClothesRail", "bedroom/clothes_rail"},
                                                     {"StandingMirror", "bedroom/standing_mirror"},
                                                     {"BeanBag", "playroom/bean_bag"},
                                                     {"BoatPicture", "home/picture_boat"},
                                                     {"FlowerPicture", "home/picture_flower"},
                                                     {"LivingRoomClock", "home/movable/wall_clock"},
                                                     {"KitchenClock", "clocks/digital_clock"},
                                                     {"CatPicture", "home/picture_cat"},
                                                     {"RocketPicture", "home/picture_rocket"},
                                                     {"BathroomShelf", "home/movable/wall_shelf"},
                                                     {"RainbowPicture", "home/movable/picture_rainbow"},
                                                     {"AtticClock", "home/movable/wall_clock"},
                                                     {"LivingRoomRug", "living_room/rug_pink"},
                                                     {"BedroomRug", "bedroom/rug_lilac"},
                                                     {"ChildRug", "bedroom/rug_sky"},
                                                     {"BathMat", "bathroom/bath_mat"},
                                                     {"RainbowRug", "home/movable/rug_rainbow"},
                                                     {"PhotoFrame", "timed_toggle/photo_frame"},
                                                     {"CoatHooks", "living_room/coat_hooks"},
                                                     {"BathroomMirror", "bathroom/mirror"},
                                                     {"TowelRail", "bathroom/towel_rail"},
                                                     {"Swing", "playroom/swing"},
                                                     {"TreasureCabinet", "locks/cabinet"},
                                                     {"Safe", "keypads/safe"},
                                                     {"BalloonPump", "playroom/balloon_pump"},
                                                     {"SnailTrack", "snail_race/track"}};
    // What hung on the walls hangs on them still, and its record gives its place on its wall; a rug lies on its floor.
    const std::set<std::string> hungOrLaid{"BoatPicture",    "FlowerPicture", "LivingRoomClock", "KitchenClock",
                                           "CatPicture",     "RocketPicture", "BathroomShelf",   "RainbowPicture",
                                           "AtticClock",     "LivingRoomRug", "BedroomRug",      "ChildRug",
                                           "BathMat",        "RainbowRug",    "PhotoFrame",      "CoatHooks",
                                           "BathroomMirror", "TowelRail",     "Swing",           "TreasureCabinet"};
    const ObjectIdMapper renamed = [&](const IObjectId& id) -> IObjectId {
        // The sun hat on the coat hooks is one to wear now.
        if (id == IObjectId(SpawnableObjectId("living_room/sun_hat%sun_hat"))) {
            return SpawnableObjectId("clothes/garment%sun_hat");
        }
        const auto* scene = id.as<SceneObjectId>();
        const std::size_t slash = scene ? scene->v.find('/') : std::string::npos;
        // The easel's top became the drawing board's tray.
        if (scene && scene->v == "Easel/Top") {
            return SceneObjectId("DrawingBoard/Tray");
        }
        if (scene && scene->v == "Easel") {
            return SceneObjectId("DrawingBoard");
        }
        const auto found = scene ? spawned.find(scene->v.substr(0, slash)) : spawned.end();
        if (found == spawned.end()) {
            return id;
        }
        if (slash == std::string::npos) {
            return SpawnableObjectId(TemplateAddress{found->second}, SpawnableInstanceId{found->first});
        }
        // A part is known by its own name within the piece, however deep it lies ("RockingHorse/Picture/Saddle").
        return NestedObjectId{NestedId{scene->v.substr(scene->v.rfind('/') + 1)}, SpawnableInstanceId{found->first}};
    };
    std::map<IObjectId, SaveDataPtr> saved;
    for (const SaveDataPtr& record : after.saveDatas) {
        saved.emplace(record->GetLocation().GetObjectId(), record);
    }
    // No piece comes twice.
    EXPECT_EQ(saved.size(), after.saveDatas.size());
    ASSERT_GT(before.saveDatas.size(), 300u);
    std::set<IObjectId> hungInTheWardrobe;
    for (const SaveDataPtr& read : before.saveDatas) {
        const auto* holder = read->GetLocation().GetObjectId().as<SceneObjectId>();
        if (holder && holder->v.starts_with("BigWardrobe/")) {
            for (const IObjectId& held : read->GetReferencedObjectIds()) {
                hungInTheWardrobe.insert(held);
            }
        }
    }
    std::size_t moved = 0;
    for (const SaveDataPtr& read : before.saveDatas) {
        // The easel itself is gone, with nothing of its own to keep.
        if (read->GetLocation().GetObjectId() == IObjectId(SceneObjectId("Easel"))) {
            continue;
        }
        const SaveDataPtr old = read->MapReferencedObjectIds(renamed);
        moved += old->GetLocation().GetObjectId() != read->GetLocation().GetObjectId();
        const IObjectId id = old->GetLocation().GetObjectId();
        const auto found = saved.find(id);
        ASSERT_NE(found, saved.end()) << id.ToString() << " is lost";
        Json was = Json::object();
        Json is = Json::object();
        old->WriteToJObject(was);
        found->second->WriteToJObject(is);
        // The lift's cabin comes to whichever floor is opened; the board's tray is not where the easel's top was. What
        // hung from the wardrobe's hooks hangs from its hangers now, by its top. The kitchen's drinks shelf, its wall
        // cupboard, its master switch and the wardrobe's and the attic's lamps, which no finger moves, stand where the
        // house has them now. The sun hat, a garment now, hangs from its hook by its brim.
        const bool placedAnew =
            id == IObjectId(SceneObjectId("Cabin")) || id == IObjectId(SceneObjectId("DrawingBoard/Tray")) ||
            hungInTheWardrobe.contains(id) || id == IObjectId(SceneObjectId("DrinksShelf")) ||
            id == IObjectId(SceneObjectId("Cupboard")) || id == IObjectId(SceneObjectId("MasterSwitch")) ||
            id == IObjectId(SceneObjectId("WardrobeLamp")) || id == IObjectId(SceneObjectId("AtticLamp")) ||
            (id.as<SpawnableObjectId>() && hungOrLaid.contains(id.as<SpawnableObjectId>()->instanceId.v)) ||
            id == IObjectId(SpawnableObjectId("clothes/garment%sun_hat"));
        const Json* place = placedAnew ? nullptr : was.find("pos");
        if (place) {
            const Json& now = is.at("pos");
            EXPECT_NEAR(place->at("x").asFloat(), now.at("x").asFloat(), 0.01f) << id.ToString();
            EXPECT_NEAR(place->at("y").asFloat(), now.at("y").asFloat(), 0.01f) << id.ToString();
        }
        // What a holder, a stack or a shelf held.
        const auto held = [](const Json& record) {
            std::map<std::string, std::string> lists;
            if (const Json* properties = record.find("prs")) {
                for (const Json& property : properties->elements()) {
                    for (const char* list : {"snp", "srf"}) {
                        if (const Json* ids = property.find(list)) {
                            lists[property.at("t").write() + list] = ids->write();
                        }
                    }
                }
            }
            return lists;
        };
        // A newer Home may ship more fixed things on a floor: they come after what the old save listed.
        const auto heldNow = held(is);
        for (const auto& [list, ids] : held(was)) {
            const auto now = heldNow.find(list);
            ASSERT_NE(now, heldNow.end()) << id.ToString() << " " << list;
            const Json before = Json::parse(Json::parse(ids).asString());
            const Json after = Json::parse(Json::parse(now->second).asString());
            ASSERT_GE(after.elements().size(), before.elements().size()) << id.ToString();
            for (std::size_t index = 0; index < after.elements().size(); ++index) {
                if (index < before.elements().size()) {
                    EXPECT_EQ(after.elements()[index].write(), before.elements()[index].write()) << id.ToString();
                } else {
                    // Fixed things, the rugs that now lie on the floors, and the kitchen's bin, which is newer than
                    // the save and comes as Home ships it.
                    const Json& added = after.elements()[index];
                    const bool spawned = added.at("t").asInt() == 0;
                    const std::string instance =
                        spawned ? added.at("v").asString().substr(added.at("v").asString().find('%') + 1) : "";
                    const bool rug = spawned && hungOrLaid.contains(instance);
                    EXPECT_TRUE(!spawned || rug || instance == "KitchenBin")
                        << "only fixed things are added, not " << added.write();
                }
            }
        }
    }
    // The save is older than the kitchen's clock, which comes as shipped. The sun hat is renamed as well.
    EXPECT_EQ(moved, 94u);
}

TEST_F(BrokenFloorSaveTest, AFloorRecordThatNamesNoWallsIsRefusedAndTheFloorOpensAsShipped) {
    showMap();
    visit("HomeGroundFloor");
    EXPECT_EQ(log.take("the save's record of the floor SceneObjectId(GroundFloorWalls) names no walls"), 1);
    log.take("Float `voice_pitch` not found");
    EXPECT_EQ(wallWidths().at("GroundFloorWalls"), (std::vector<float>{0.1f, 11.7f, 4.4f, 11.7f, 0.1f}));
}

// The wall loses its width alone and takes the one it is shipped with, and the rest of Home opens as it was left.
TEST_P(BrokenWallSaveTest, LosesItsWidthAloneAndHomeOpensAsItWasLeft) {
    showMap();
    visit("HomeGroundFloor");
    EXPECT_EQ(log.take("Save_home.dat cannot be read"), 0);
    // Only the player's save says so.
    EXPECT_EQ(log.take("the save has no record of the floors"), 1);
    EXPECT_EQ(log.take("have the sizes that they are shipped with in place of their damaged ones"), 1);
    log.take("Float `voice_pitch` not found");
    EXPECT_EQ(wallWidths().at("GroundFloorWalls"), (std::vector<float>{0.1f, 11.7f, 4.4f, 11.7f, 0.1f}));
}

const char* const BROKEN_WIDTH_NAMES[] = {"NaN", "Negative", "Huge"};
INSTANTIATE_TEST_SUITE_P(Widths, BrokenWallSaveTest, testing::Values(R"("NaN")", "-1", "1e30"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(BROKEN_WIDTH_NAMES[info.index]);
                         });

} // namespace
} // namespace dv::game
