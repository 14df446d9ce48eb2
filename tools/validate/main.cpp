// dollvista-validate [CONTENT_FOLDER]: loads all content and names each problem by file and field.
// It fails if any of them must be fixed before a release.

#include "core/types/type_registry.h"
#include "engine/assets/content_validator.h"
#include "engine/input/device.h"
#include "engine/loop/application.h"
#include "game/register_types.h"
#include "game/saving/default_save_validation.h"

#include <filesystem>

namespace {

using namespace dv;
namespace fs = std::filesystem;

int validate(const fs::path& programFolder, const fs::path& contentFolder, const fs::path& dataFolder) {
    engine::Application application({.headless = true,
                                     .dataFolder = dataFolder,
                                     .contentFolder = contentFolder,
                                     .generatedFolder = programFolder / "generated",
                                     .seed = 1});
    game::registerTypes(application.local<TypeRegistry>());

    // The catalogue logs its own problems, which would then be printed twice.
    Log::setPrintedLevel(LogT::Exception);
    std::vector<std::string> loggedErrors;
    const auto listener = Log::errorEvent().add([&](const std::string& error) { loggedErrors.push_back(error); });
    std::vector<engine::ContentFinding> findings = engine::validateContent();
    std::ranges::move(game::ValidateDefaultSaveFiles(), std::back_inserter(findings));
    Log::errorEvent().remove(listener);
    std::ranges::stable_sort(
        findings, {}, [](const engine::ContentFinding& finding) { return std::string_view(finding.problem.file); });

    std::size_t errorCount = 0;
    for (const engine::ContentFinding& finding : findings) {
        fmt::print("{}\n", finding);
        errorCount += NeedsToBeFixedForReleaseBuild(finding.category);
        std::erase(loggedErrors, finding.problem.ToString());
    }
    for (const std::string& error : loggedErrors) {
        fmt::print("{}\n", error);
    }
    fmt::print("{} files, {} errors, {} suggestions\n", engine::assets().files().size(),
               errorCount + loggedErrors.size(), findings.size() - errorCount);
    return errorCount == 0 && loggedErrors.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

constexpr const char* USAGE =
    "usage: dollvista-validate [CONTENT_FOLDER]\n"
    "  loads all content, from CONTENT_FOLDER or the installed one, and names each problem by\n"
    "  file and field; fails if any of them must be fixed before a release\n";

} // namespace

int main(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        fmt::print("{}", USAGE);
        return EXIT_SUCCESS;
    }
    // An option that it does not know, or a second folder, is a mistake, not a folder to look for content in.
    if (first.starts_with('-') || argc > 2) {
        fmt::print(stderr, "{}", USAGE);
        return 2;
    }
    try {
        const fs::path programFolder = engine::programFolder();
        // Nothing that is checked should write, and least of all into the player's own folder.
        const fs::path dataFolder = programFolder / "validate-data";
        return validate(programFolder, argc > 1 ? fs::path(argv[1]) : programFolder / "content", dataFolder);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
