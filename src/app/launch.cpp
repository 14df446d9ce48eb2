#include "app/launch.h"

#include "core/types/type_registry.h"
#include "engine/assets/scene_files.h"
#include "engine/input/device.h"
#include "engine/render/screen.h"
#include "engine/storage/json_convert.h"
#include "game/register_types.h"

#include <filesystem>

namespace dv::game {

namespace {

constexpr std::string_view FIRST_SCENE = "boot/boot";

} // namespace

ApplicationOptions withInstalledContent(ApplicationOptions options) {
    const std::filesystem::path folder = programFolder();
    options.contentFolder = folder / "content";
    options.generatedFolder = folder / "generated";
    if (!std::filesystem::is_directory(options.contentFolder)) {
        throw std::runtime_error(format("The game's content is missing from {}.", options.contentFolder.string()));
    }
    return options;
}

void launch() {
    game::registerTypes(app().local<TypeRegistry>());
    JsonConvert2::InitIfNeeded();
    // The graphics driver loads while the first scene does, ready for the first frame. After the workers start: a
    // thread starting waits for a library that is being loaded.
    screen().prepareDevice();
    loadFirstScene();
}

void loadFirstScene() {
    if (findSceneFile(FIRST_SCENE)) {
        loadScene(FIRST_SCENE);
    } else {
        Log::Warning(format("Launch: the content has no scene `{}`.", FIRST_SCENE));
    }
}

} // namespace dv::game
