// Things that a child carries between Home and the Clinic, and files that are damaged afterwards.

#include "core/math/random.h"
#include "core/text/strings.h"
#include "engine/render/camera.h"
#include "engine/storage/data_folder.h"
#include "game/camera/camera_controller.h"
#include "game/location/game_controller.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/saving/object_resolver.h"
#include "game/saving/save_file.h"
#include "support/game/play_test.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>

namespace dv::game {
namespace {

namespace fs = std::filesystem;
using ::testing::Each;
using ::testing::HasSubstr;

class CarriedThingsTest : public test::PlayTest {
protected:
    /// By what follows the % in its id.
    static InteractableObjectBaseInit& thing(std::string_view name) {
        for (const auto& [object, holder] : commonArgs().resolver->initToHolder()) {
            const auto spawned = object->objectId().AsSpawnableObjectId();
            if (spawned && spawned->instanceId.v == name) {
                return *object;
            }
        }
        throw std::runtime_error(format("The location has no {}.", name));
    }
    static Vector2 screen(Vector2 world) {
        return Vector2(commonArgs().cameraController().MainCamera().worldToScreen(Vector3(world, 0)));
    }
    static Vector2 partOf(std::string_view name, std::string_view path) {
        return Vector2(Handle(thing(name).sceneObject().find(path))->transform().position());
    }
    /// Pans along the ceiling, where nothing is in the way.
    void lookAt(float x) {
        const auto left = [x] { return x - commonArgs().cameraController().transform().position().x; };
        for (int pans = 0; pans < 4 && std::abs(left()) > 0.5f; ++pans) {
            const float half = std::clamp(left() * 50, -400.f, 400.f);
            player.drag(Vector2(640 + half, 710), Vector2(640 - half, 710));
        }
    }
    /// Carries somebody by the head until the hips are there.
    void move(std::string_view name, Vector2 to) {
        Vector2 finger = partOf(name, "Figure/Head/Grip") + Vector2(0, 0.25f);
        player.down(0, screen(finger));
        step(15);
        for (int frame = 0; frame < 50; ++frame) {
            finger += (to - partOf(name, "Hips")) * 0.15f;
            player.move(0, screen(finger));
        }
        step(15);
        player.up(0);
        stepSeconds(1.5f);
    }
    void toggleDrawer() {
        player.tap("DrawerButton");
        stepSeconds(1);
    }

    /// For each spawned object, the files of records that have it. A damaged file that no location has read yet
    /// holds nothing.
    static std::map<std::string, std::vector<std::string>> whereEachIs() {
        std::map<std::string, std::vector<std::string>> places;
        for (const std::string& name : engine::dataFolder().list()) {
            const std::string text = *engine::dataFolder().read(name);
            if (!name.starts_with("Save_") || !name.ends_with(".dat") || name == "Save_Timers.dat" ||
                name == "Save_Patients.dat" || name == "Save_CharacterEditorV2.dat" || text == DAMAGE) {
                continue;
            }
            for (const SaveDataPtr& record : SaveFile::ReadFromJsonSync(text, name).saveDatas) {
                if (const auto id = record->GetLocation().GetObjectId().AsSpawnableObjectId()) {
                    places[id->v].push_back(name);
                }
            }
        }
        return places;
    }

    /// The files of records that a location writes, by their names.
    static std::map<std::string, std::string> savedFiles() {
        std::map<std::string, std::string> files;
        for (const char* name : {"Save_home.dat", "Save_CharacterSelection.dat", "Save_Transporter.dat"}) {
            files[name] = engine::dataFolder().read(name).GetOrElse("");
        }
        return files;
    }

    /// The records of a file, each as its text, so that a difference names the records that differ.
    static std::vector<std::string> recordsOf(const std::string& text) {
        std::vector<std::string> records;
        const Json file = Json::parse(text);
        for (const Json& record : file.at("saveDatas").elements()) {
            records.push_back(record.write());
        }
        return records;
    }

    static constexpr auto DAMAGE = "{damaged";
};

TEST_F(CarriedThingsTest, ASaveAfterPlayWritesWhatAFreshLoadOfThatWorldWrites) {
    // Each save after the first replaces the records that the one before made; the last has to be what a registry
    // that has only just read the files writes of the same world.
    showMap();
    visit("HomeGroundFloor");
    lookAt(3);
    stepSeconds(3);
    // Dad comes out of the drawer, and theo goes into it after the first save.
    toggleDrawer();
    move("dad", {-1.5f, 0.5f});
    finish(location().TrySave(GameControllerInit::SaveReason::RecurringSave));
    move("theo", {1, -2.6f});
    leave();
    const std::map<std::string, std::string> played = savedFiles();
    ASSERT_NE(played.at("Save_home.dat"), "");

    // Chance takes another course than in play, as after a restart or on a busier machine; what the fresh load
    // writes must not hang on it. With this seed the pink fish sets off away from the way it was saved facing,
    // unless its first glide keeps that facing.
    RandomSeed(1);
    visit("HomeGroundFloor");
    stepSeconds(3); // The wagon drives in again.
    leave();
    for (const auto& [name, text] : savedFiles()) {
        EXPECT_EQ(recordsOf(text), recordsOf(played.at(name))) << name;
    }
}

TEST_F(CarriedThingsTest, AfterADamagedFileNothingIsInTwoPlaces) {
    // At Home grandpa goes from the drawer into the wagon, dad into the room, and theo into the drawer; at the Clinic
    // theo comes out of it.
    showMap();
    visit("HomeGroundFloor");
    lookAt(3);
    stepSeconds(3); // The wagon drives in.
    toggleDrawer();
    move("grandpa", {0, 0.5f});
    toggleDrawer();
    move("grandpa", {2.7f, 0});
    toggleDrawer();
    move("dad", {-1.5f, 0.5f});
    move("theo", {1, -2.6f});
    leave();
    visit("ClinicGroundFloor");
    toggleDrawer();
    move("theo", {-1.5f, 0.5f});
    EXPECT_FALSE(thing("theo").hasSpecialLocation());
    leave();

    auto places = whereEachIs();
    ASSERT_THAT(places["characters/grown_up%dad"], ::testing::ElementsAre("Save_home.dat"));
    ASSERT_THAT(places["characters/elder%grandpa"], ::testing::ElementsAre("Save_Transporter.dat"));
    ASSERT_THAT(places["characters/child%theo"], ::testing::ElementsAre("Save_clinic.dat"));
    const fs::path played = scratchFolder() / "played";
    fs::copy(app().dataFolder(), played, fs::copy_options::recursive);

    for (const char* damaged : {"Save_CharacterSelection.dat", "Save_Transporter.dat", "Save_Timers.dat",
                                "Save_Patients.dat", "Save_home.dat", "Save_clinic.dat"}) {
        SCOPED_TRACE(damaged);
        const fs::path data = app().dataFolder();
        stop();
        fs::remove_all(data);
        fs::copy(played, data, fs::copy_options::recursive);
        std::ofstream(data / damaged) << DAMAGE;
        start();
        showMap();
        for (const char* floor : {"ClinicGroundFloor", "HomeGroundFloor"}) {
            visit(floor);
            leave();
            for (const auto& [id, files] : whereEachIs()) {
                EXPECT_EQ(files.size(), 1U) << id << " is in " << MkStr(files, ", ") << " after a visit to " << floor;
            }
        }
        EXPECT_THAT(log.takeErrors(), Each(HasSubstr(format("{} cannot be read", damaged))));
    }
}

} // namespace
} // namespace dv::game
