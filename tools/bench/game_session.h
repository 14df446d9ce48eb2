#pragma once

#include "drive/player.h"
#include "engine/loop/application.h"
#include "engine/loop/time_source.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dv::bench {

/// Game time in frames of 1/60 s, the same in every run, and the machine's own real clock, by which the game keeps
/// the budgets of work that it spreads over frames: such work then goes as fast as on a device.
class MachineRealTime final : public engine::TimeSource {
public:
    double beginFrame() override { return _frames.beginFrame(); }
    double realSeconds() const override { return _machine.realSeconds(); }
    engine::UtcTime utcNow() const override { return _frames.utcNow(); }
    std::chrono::seconds utcOffset() const override { return _frames.utcOffset(); }

private:
    engine::SimulatedTimeSource _frames;
    engine::SystemTimeSource _machine;
};

/// The real game on a data folder, played by touch. Its time passes only with frames, unless it is given another
/// time source.
struct Game {
    explicit Game(const std::filesystem::path& dataFolder, std::shared_ptr<engine::TimeSource> timeSource = {});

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
