// The driver's scripts that say that they run at any screen size, played through on a 16:9 screen, a 4:3 one and a 21:9
// one: each of their touches lands on what it names, and each pan brings it within reach.

#include "engine/storage/files.h"
#include "services/console/dev_console.h"
#include "services/settings/settings.h"
#include "support/game/play_test.h"

#include <sstream>

namespace dv::game {
namespace {

using Screen = std::tuple<std::string, Vector2Int>;

class ScriptsTest : public test::PlayTest, public testing::WithParamInterface<Screen> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        PlayTest::configure(options);
        options.screenSize = std::get<1>(GetParam());
        // The tutorials' script follows the first start's tutorials, which a driven game is started past.
        showTutorials = std::get<0>(GetParam()) == "tutorials";
    }

    /// The developer scenes' script opens the console, which needs its swipe and PIN set, as the script says.
    void onStarted() override {
        if (std::get<0>(GetParam()) == "dev_scenes") {
            services::settings().set(services::DevConsole::SWIPE_SETTING, std::string("0132013201"));
            services::settings().set(services::DevConsole::PIN_SETTING, std::string("2580"));
        }
        PlayTest::onStarted();
    }

    /// The script, with its screenshots taken into this test's own folder.
    std::string script() const {
        std::istringstream lines(readFile(format("{}/tools/scripts/{}.txt", DV_SOURCE_DIR, std::get<0>(GetParam()))));
        std::string script;
        for (std::string line; std::getline(lines, line);) {
            script += line.starts_with("shot ") ? format("shot {}/{}", scratchFolder().string(), line.substr(5)) : line;
            script += '\n';
        }
        return script;
    }
};

TEST_P(ScriptsTest, PlaysThroughFromAFirstStart) {
    EXPECT_NO_THROW(play(script()));
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptsTest,
    ::testing::Combine(::testing::Values("answers", "appliances", "belts", "books_and_gifts", "character_editor",
                                         "dev_scenes", "emotions_menu", "garden_and_workshop_games", "garden_backdrop",
                                         "hangers", "home_last_pieces", "home_wall_things", "lab_machines",
                                         "locked_gift", "machines", "neighbours", "neighbours_tumble",
                                         "new_house_walls", "open_home", "pictures", "robot_car", "room_editor",
                                         "room_editor_done", "room_editor_home", "room_editor_presets", "rough_play",
                                         "space_lab", "spawners", "tickets", "toilet_door", "tour", "treasure_cabinet",
                                         "tutorials", "visitors", "wards", "x_ray"),
                       ::testing::Values(Vector2Int(1280, 720), Vector2Int(1024, 768), Vector2Int(2560, 1080))),
    [](const testing::TestParamInfo<Screen>& info) {
        const Vector2Int size = std::get<1>(info.param);
        return format("{}_{}x{}", std::get<0>(info.param), size.x, size.y);
    });

} // namespace
} // namespace dv::game
