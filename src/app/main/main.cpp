/*
 * Turns the arguments into settings, then either prints the help or runs the game. `main` makes
 * the outcome an exit code: 0 for success, 1 for a failure and 2 for wrong usage, which also
 * prints the usage text. No folder is created and no window opened until the whole command line
 * has been accepted.
 */
#include "app/command_line.h"
#include "app/launch.h"
#include "engine/input/device.h"
#include "engine/input/window_events.h"
#include "engine/loop/application.h"
#include "engine/render/screen.h"
#include "engine/ui/clipboard.h"

#include <filesystem>
#include <iostream>

namespace dv::game {

namespace {

constexpr const char* USAGE = R"(usage: dollvista [OPTIONS]

  --fullscreen    fill the screen
  --size WxH      the size of the window (default: 1280x720)
  --data-dir DIR  where saves and preferences are kept (default: your standard data folder)
  --help          show this text

The mouse is a finger, and Escape is the back key.
)";

struct Settings {
    WindowSettings window{.title = "Dollvista"};
    Option<std::filesystem::path> dataFolder;
    bool wantsHelp = false;
};

// A repeated option overwrites the earlier one. `--help` does not end the reading, so `--help
// --bogus` is still refused.
Settings readSettings(CommandLine line) {
    Settings settings;
    while (!line.isAtEnd()) {
        if (line.take("--fullscreen")) {
            settings.window.fullscreen = true;
        } else if (line.take("--size")) {
            settings.window.size = line.takeSize();
        } else if (line.take("--data-dir")) {
            settings.dataFolder = std::filesystem::absolute(line.takeText());
        } else if (line.take("--help") || line.take("-h")) {
            settings.wantsHelp = true;
        } else {
            line.refuse();
        }
    }
    return settings;
}

void play(const Settings& settings) {
    const std::filesystem::path dataFolder =
        settings.dataFolder.GetOrInvoke([] { return standardDataFolder("dollvista"); });
    std::filesystem::create_directories(dataFolder);

    // Throws when the content folder is missing, before a window opens. `launch` needs the
    // application to exist.
    Application application(withInstalledContent({.screenSize = settings.window.size, .dataFolder = dataFolder}));
    screen().openWindow(settings.window);
    // Stays alive until `run` has returned, and is destroyed before the application.
    const WindowEvents events;
    device().useSystem();
    clipboard().useSystem();
    launch();
    application.run();
}

} // namespace

} // namespace dv::game

int main(int argc, char** argv) {
    using namespace dv::game;
    try {
        const Settings settings = readSettings({argc, argv});
        if (settings.wantsHelp) {
            std::cout << USAGE;
        } else {
            play(settings);
        }
        return 0;
    } catch (const UsageError& error) {
        // `UsageError` is a `std::exception` too, so its handler has to come first.
        std::cerr << error.what() << "\n\n" << USAGE;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
