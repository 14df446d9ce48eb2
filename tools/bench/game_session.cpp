/*
 * Starts the real game without a window and steers it by scripted touches to a location that can
 * be played. Construction launches the game, `openHome` goes from the title to the map and on
 * through `enterHome`, and `waitUntilLoaded` steps frames until the location is ready. Apart from
 * the session, it searches the content folder for templates of things that can be dragged.
 */
#include "game_session.h"

#include "app/launch.h"
#include "drive/game_things.h"
#include "drive/script.h"
#include "drive/tutorials.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/template.h"
#include "game/location/game_controller.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace dv::bench {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
    std::ifstream stream(file);
    if (!stream) {
        throw std::runtime_error(format("{} cannot be read.", file.string()));
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The tutorials are marked as shown before the launch, so that the game already starts with them
// marked.
Game::Game(const fs::path& dataFolder, std::shared_ptr<engine::TimeSource> timeSource)
    : application(game::withInstalledContent(
          {.headless = true, .dataFolder = dataFolder, .seed = 1, .timeSource = std::move(timeSource)})),
      player(drive::gameThingOf, drive::gamePansAt) {
    drive::markTutorialsAsShown();
    game::launch();
}

// The script's output is collected and dropped, as only its effect on the game matters here.
void Game::play(std::string_view script) {
    std::ostringstream ignored;
    drive::playScript(player, script, ignored);
}

void Game::openHome() {
    play("wait 90 \n dismiss IntroPrivacyPopup/Window/Close \n until Play \n tap Play \n wait 70");
    enterHome();
}

void Game::enterHome() {
    player.tap("HomeGroundFloor");
    waitUntilLoaded();
}

// Loading advances only as frames pass, so each failed check waits one frame. After
// `PATIENCE_FRAMES` of them it throws instead of waiting forever.
void Game::waitUntilLoaded() {
    for (int frame = 0; frame < drive::Player::PATIENCE_FRAMES; ++frame) {
        const auto init = game::GameControllerInit::initializedFtr().value();
        // There may be no controller yet in the first frames, so it is tested before its loading
        // is asked about.
        if (init && (*init)->loadingIsCompleteFuture().isCompleted()) {
            player.until("BackToMap");
            return;
        }
        player.wait(1);
    }
    throw std::runtime_error("The location did not open.");
}

// Searches each file's text for "Draggable" first, so that only likely templates are loaded, and
// then drops abstract ones. A folder that does not exist is passed over.
std::vector<std::string> draggableTemplates(const fs::path& content, std::span<const char* const> folders) {
    std::vector<std::string> addresses;
    for (const char* folder : folders) {
        if (!fs::is_directory(content / folder)) {
            continue;
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(content / folder)) {
            const std::string name = entry.path().filename().string();
            const std::string_view suffix = ".template.json";
            if (!name.ends_with(suffix) || readFile(entry.path()).find("Draggable") == std::string::npos) {
                continue;
            }
            // The address is the path within the content without the suffix:
            // `toys/ball.template.json` becomes `toys/ball`.
            std::string address = fs::relative(entry.path(), content).generic_string();
            address.resize(address.size() - suffix.size());
            if (const auto thing = engine::assets().load<engine::Template>(address); thing && !thing->isAbstract()) {
                addresses.push_back(address);
            }
        }
    }
    // Directories are listed in no set order, so sorting keeps the result the same from run to
    // run.
    std::ranges::sort(addresses);
    return addresses;
}

} // namespace dv::bench
