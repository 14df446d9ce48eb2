/*
 * Raises the stored completion count of each tutorial asset in the content folder to at least 1;
 * without a `tutorials` folder it does nothing.
 */
#include "drive/tutorials.h"

#include "core/json/json.h"
#include "engine/loop/application.h"
#include "engine/storage/preferences.h"

#include <filesystem>
#include <fstream>

namespace dv::drive {

void markTutorialsAsShown() {
    const std::filesystem::path folder = engine::app().contentFolder() / "tutorials";
    if (!std::filesystem::is_directory(folder)) {
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with(".asset.json")) {
            continue;
        }
        std::ifstream stream(entry.path());
        const std::string text{std::istreambuf_iterator<char>(stream), {}};
        const Json asset = Json::parse(text, JsonSyntax::Authored);
        const Json* id = asset.find("TutorialId");
        const Json* name = id ? id->find("prefValName") : nullptr;
        // Assets that have no `TutorialId`, or whose `prefValName` is missing or not a string, are
        // passed over without an error.
        if (!name || !name->isString()) {
            continue;
        }
        // The key under which the game counts a tutorial's completions.
        const std::string key = "totalTimesShown_" + name->asString();
        // A count of 3 stays 3, while 0 becomes 1.
        if (engine::preferences().getInt(key) < 1) {
            engine::preferences().setInt(key, 1);
        }
    }
}

} // namespace dv::drive
