// dollvista-figure TEMPLATE OUT.png [OPTIONS]: draws a figure in some skins, colours and poses.
// docs/authoring/figures.md lists the options. It fails if anything logs an error, but still writes the picture.

#include "core/types/type_registry.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/input/device.h"
#include "engine/loop/application.h"
#include "game/register_types.h"
#include "sheet.h"

#include <filesystem>

namespace {

using namespace dv;

bool drawFigure(std::vector<std::string> arguments) {
    const std::filesystem::path home = engine::programFolder();
    engine::Application application({.headless = true,
                                     .dataFolder = home / "figure-data",
                                     .contentFolder = home / "content",
                                     .generatedFolder = home / "generated",
                                     .seed = 1});
    game::registerTypes(application.local<TypeRegistry>());
    // The distance is at least 2 only if the option is present and has a value after it. Both must
    // be erased before the positions are read: the template and the output are taken from places 0
    // and 1, and `FigureSheet::fromOptions` throws on an option it does not know.
    if (const auto option = std::ranges::find(arguments, "--content"); arguments.end() - option >= 2) {
        engine::assets().addFolder(option[1]);
        arguments.erase(option, option + 2);
    }
    if (arguments.size() < 2) {
        throw std::invalid_argument("usage: ./dev figure TEMPLATE OUT.png [OPTIONS]; see docs/authoring/figures.md");
    }

    // The listener shares ownership of the flag because `application` is declared earlier and so
    // is destroyed later: an error logged while it shuts down would otherwise write to a flag that
    // is gone.
    const auto isClean = std::make_shared<bool>(true);
    Log::errorEvent().add([isClean](const std::string&) { *isClean = false; });
    game::FigureSheet::fromOptions(arguments[0], std::span(arguments).subspan(2)).draw().savePng(arguments[1]);
    return *isClean;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return drawFigure({argv + 1, argv + argc}) ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
