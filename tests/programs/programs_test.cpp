#include "programs/process.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace dv::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

/// A green screen with a switch in its top left corner, which turns it red.
constexpr const char* SWITCH_SCENE = R"({
  "Events": {"EventSystem": {}},
  "Screen": {"Canvas": {}, "RayCaster": {}, "children": {
    "Green": {"UiRect": {"anchor": "Fill"}, "UiImage": {"color": "#00ff00"}},
    "Red": {"UiRect": {"anchor": "Fill"}, "UiImage": {"color": "#ff0000"}},
    "Switch": {"UiRect": {"anchor": "TopLeft", "size": 200}, "UiImage": {}, "Toggle": {"mark": "Red"}}
  }}
})";

/// The real programs, installed beside a world of the test's own.
class ProgramsTest : public testing::Test {
protected:
    ProgramsTest() {
        // In the build folder, where the programs can be linked to instead of copied.
        std::string name = DV_BUILD_DIR "/programs-test-XXXXXX";
        folder = mkdtemp(name.data()) ? name : throw std::runtime_error("Cannot make " + name);
        for (const char* program : {"dollvista", "dollvista-drive", "dollvista-validate"}) {
            fs::create_hard_link(fs::path(DV_BUILD_DIR) / program, folder / program);
        }
        fs::create_directory_symlink(DV_BUILD_DIR "/generated", folder / "generated");
        fs::create_directories(folder / "content/boot");
        write("content/boot/boot.scene.json", SWITCH_SCENE);
    }

    ~ProgramsTest() override { fs::remove_all(folder); }

    fs::path write(const std::string& name, std::string_view text) const {
        std::ofstream(folder / name) << text;
        return folder / name;
    }

    /// The command runs through `env`, with no display unless it names one.
    Process start(std::vector<std::string> command) {
        command.insert(command.begin(), {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER"});
        return {std::move(command), folder / format("output-{}", ++_started)};
    }

    /// The colour at a point of the display, from the file in which Xvfb keeps it: a header, then rows of BGRA.
    Option<std::uint32_t> displayPixel(Vector2Int displaySize, Vector2Int point) const {
        const std::string dump = readFile(folder / "Xvfb_screen0");
        const std::size_t pixelBytes = std::size_t(4) * displaySize.x * displaySize.y;
        if (dump.size() < pixelBytes) {
            return None;
        }
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, &dump[dump.size() - pixelBytes + std::size_t(4) * (point.y * displaySize.x + point.x)],
                    sizeof pixel);
        return pixel & 0xffffff;
    }

    /// A screen of 640x480, which keeps its picture in the folder.
    Process startTheScreen() {
        return start({"Xvfb", "-displayfd", "1", "-screen", "0", "640x480x24", "-fbdir", folder});
    }

    /// The setting that names the started screen to a program, once the screen has printed its number.
    static std::string displayOf(const Process& screen) {
        if (!eventually([&] { return screen.output().ends_with('\n') && std::isdigit(screen.output().end()[-2]); })) {
            ADD_FAILURE() << "The screen printed no number: " << screen.output();
            return "DISPLAY=";
        }
        const std::string printed = screen.output();
        return format("DISPLAY=:{}", std::stoi(printed.substr(printed.rfind('\n', printed.size() - 2) + 1)));
    }

    /// Whether the point of the screen comes to show the colour.
    bool shows(Vector2Int point, std::uint32_t color) const {
        return eventually([&] { return displayPixel({640, 480}, point) == Some(color); });
    }

    /// The window system's message bus keeps a block to the end.
    std::string leaksOfTheWindowSystem() const {
        return format("LSAN_OPTIONS=suppressions={}", write("leaks", "leak:libdbus").string());
    }

    fs::path folder;

private:
    int _started = 0;
};

TEST_F(ProgramsTest, AClickInTheWindowReachesTheGameAlsoAfterAResize) {
    const Process screen = startTheScreen();
    const std::string display = displayOf(screen);
    const auto xdotool = [&](std::vector<std::string> actions) {
        actions.insert(actions.begin(), {display, "xdotool", "search", "--name", "Dollvista"});
        return start(std::move(actions)).finish();
    };

    Process game = start(
        {display, leaksOfTheWindowSystem(), folder / "dollvista", "--size", "320x180", "--data-dir", folder / "saves"});
    ASSERT_TRUE(shows({320, 240}, 0x00ff00)) << game.output();
    ASSERT_EQ(xdotool({"mousemove", "--window", "%1", "25", "25", "click", "1"}), 0);
    EXPECT_TRUE(shows({320, 240}, 0xff0000));

    // The switch grows with the window, to where it was not before.
    ASSERT_EQ(xdotool({"windowmove", "%1", "0", "0", "windowsize", "%1", "640", "480"}), 0);
    ASSERT_TRUE(shows({120, 120}, 0xffffff));
    ASSERT_EQ(xdotool({"mousemove", "--window", "%1", "120", "120", "click", "1"}), 0);
    EXPECT_TRUE(shows({630, 470}, 0x00ff00));

    EXPECT_EQ(game.terminate(), 0) << game.output();
    EXPECT_TRUE(fs::is_directory(folder / "saves"));
}

TEST_F(ProgramsTest, AFullScreenFillsTheScreenWhereNoWindowManagerMakesItSo) {
    const Process screen = startTheScreen();
    const std::string display = displayOf(screen);

    // A window of the size asked for would stand in the middle of the screen, and leave its corners black.
    Process game = start({display, leaksOfTheWindowSystem(), folder / "dollvista", "--fullscreen", "--size", "320x180",
                          "--data-dir", folder / "saves"});
    ASSERT_TRUE(shows({630, 470}, 0x00ff00)) << game.output();
    EXPECT_TRUE(shows({120, 120}, 0xffffff));
    const int clicked = start({display, "xdotool", "search", "--name", "Dollvista", "mousemove", "--window", "%1",
                               "120", "120", "click", "1"})
                            .finish();
    ASSERT_EQ(clicked, 0);
    EXPECT_TRUE(shows({630, 470}, 0xff0000));
    EXPECT_EQ(game.terminate(), 0) << game.output();
}

TEST_F(ProgramsTest, WithoutADisplayTheGameSaysSoInOneLine) {
    Process game = start({folder / "dollvista", "--data-dir", folder / "saves"});
    EXPECT_EQ(game.finish(), 1);
    EXPECT_THAT(game.output(), HasSubstr("display"));
    EXPECT_EQ(std::ranges::count(game.output(), '\n'), 1) << game.output();
}

TEST_F(ProgramsTest, TheCommandLinesExplainThemselves) {
    struct Case {
        std::vector<std::string> command;
        int exitCode;
        const char* text;
    };
    for (Case each : std::vector<Case>{{{"dollvista", "--help"}, 0, "--fullscreen"},
                                       {{"dollvista", "--size", "0x5"}, 2, "--size needs a size"},
                                       {{"dollvista", "--data-dir"}, 2, "--data-dir needs a value"},
                                       {{"dollvista", "--fast"}, 2, "Unknown argument `--fast`"},
                                       {{"dollvista-drive"}, 2, "No script"},
                                       {{"dollvista-drive", "a", "--seed", "-1"}, 2, "--seed needs a whole number"},
                                       {{"dollvista-drive", "/no/script"}, 1, "cannot be read"},
                                       {{"dollvista-validate", "--help"}, 0, "usage: dollvista-validate"},
                                       {{"dollvista-validate", "--strict"}, 2, "usage: dollvista-validate"},
                                       {{"dollvista-validate", "a", "b"}, 2, "usage: dollvista-validate"}}) {
        each.command.front() = folder / each.command.front();
        Process program = start(each.command);
        EXPECT_EQ(program.finish(), each.exitCode) << each.text;
        EXPECT_THAT(program.output(), HasSubstr(each.text));
    }
}

TEST_F(ProgramsTest, TheDriverFailsOnAFailedCommandOrALoggedError) {
    const auto drive = [&](std::string_view script) {
        Process driver = start({folder / "dollvista-drive", write("script.txt", script), "--size", "640x360"});
        const int exitCode = driver.finish();
        return std::pair(exitCode, driver.output());
    };
    using testing::Pair;
    EXPECT_THAT(drive("list\ntap Switch\nuntil Red\nquit"), Pair(0, testing::EndsWith("50,50 Switch\n")));
    EXPECT_THAT(drive("wait 1\ntap Red"), Pair(1, HasSubstr("Line 2")));

    write("content/boot/boot.scene.json", R"({"Odd": {"NoSuchComponent": {}}})");
    EXPECT_THAT(drive("wait 1"), Pair(1, HasSubstr("NoSuchComponent")));
}

TEST_F(ProgramsTest, TheDriverWritesDownTheMostMemoryItHeld) {
    Process driver = start({folder / "dollvista-drive", write("script.txt", "wait 2"), "--size", "640x360",
                            "--peak-memory", folder / "peak.txt"});
    ASSERT_EQ(driver.finish(), 0) << driver.output();
    long kilobytes = 0;
    EXPECT_TRUE(std::ifstream(folder / "peak.txt") >> kilobytes);
    // The game with its renderer holds some megabytes, and far less than a gigabyte.
    EXPECT_GT(kilobytes, 4 * 1024);
    EXPECT_LT(kilobytes, 1024 * 1024);
}

TEST_F(ProgramsTest, TheDriverRunAgainOnItsSavesGivesTheThingsItMakesIdsOfTheirOwn) {
    // In the real game: two flasks taken from the workshop's wall cabinet upstairs, then closed, which saves.
    const fs::path script = write("flasks.txt", R"(wait 90
dismiss IntroPrivacyPopup/Window/Close
until Play
tap Play
wait 70
drag 1100,360 200,360
wait 30
drag 1100,360 200,360
wait 60
tap WorkshopGroundFloor
until BackToMap
wait 60
tap FloorUp
wait 200
drag LabFlaskCabinet 700,600
wait 60
drag LabFlaskCabinet 700,600
wait 60
quit
)");
    const fs::path saves = folder / "saves";
    // The ids of spawned things in the saves, "template%instance", with the instances apart.
    const auto savedIds = [&] {
        std::set<std::string> ids;
        const std::regex spawned(R"([a-z_/]+%([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}))");
        for (const fs::directory_entry& file : fs::directory_iterator(saves)) {
            const std::string text = readFile(file.path());
            for (auto match = std::sregex_iterator(text.begin(), text.end(), spawned); match != std::sregex_iterator();
                 ++match) {
                ids.insert(match->str());
            }
        }
        return ids;
    };
    const auto instanceOf = [](const std::string& id) { return id.substr(id.find('%') + 1); };
    std::set<std::string> before;
    for (int run = 0; run < 2; ++run) {
        Process driver = start({DV_BUILD_DIR "/dollvista-drive", script, "--data-dir", saves});
        ASSERT_EQ(driver.finish(), 0) << driver.output();
        if (run == 0) {
            before = savedIds();
        }
    }
    std::set<std::string> earlierInstances;
    for (const std::string& id : before) {
        earlierInstances.insert(instanceOf(id));
    }
    int made = 0;
    for (const std::string& id : savedIds()) {
        if (!before.contains(id)) {
            ++made;
            EXPECT_FALSE(earlierInstances.contains(instanceOf(id))) << id << " was given an earlier run's id.";
        }
    }
    EXPECT_EQ(made, 2) << "Each run takes two flasks.";
}

} // namespace
} // namespace dv::test
