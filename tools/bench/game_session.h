#pragma once

#include "drive/player.h"
#include "engine/loop/application.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dv::bench {

/// The real game on a data folder, played by touch.
struct Game {
    explicit Game(const std::filesystem::path& dataFolder);

    void play(std::string_view script);
    /// From the title to Home's ground floor, until it can be played.
    void openHome();
    /// From the map to Home's ground floor.
    void enterHome();
    /// Until the location that is opening can be played.
    void waitUntilLoaded();

    engine::Application application;
    drive::Player player;
};

/// The whole text of a file; throws when it cannot be read.
std::string readFile(const std::filesystem::path& file);

/// The templates under these folders of the content whose things can be dragged, by address, in order. One that is
/// only there to be extended is no thing.
std::vector<std::string> draggableTemplates(const std::filesystem::path& content, std::span<const char* const> folders);

} // namespace dv::bench
