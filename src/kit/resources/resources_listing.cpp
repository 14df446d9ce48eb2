/*
 * Maps file names to their folders. While authoring, `BuildList` walks a directory tree and `Save`
 * writes the result as JSON; at run time `Load` reads that JSON back and `GetPath` looks names up.
 * All of them work on `m_Files`, which both `BuildList` and `Load` empty before filling.
 */
#include "kit/resources/resources_listing.h"

#include "core/collections/dictionaries.h"
#include "core/json/json.h"
#include "core/text/utf16.h"
#include "engine/assets/asset_catalogue.h"
#include "kit/resources/json_resources.h"

#include <fnmatch.h>

#include <filesystem>
#include <fstream>

namespace dv::kit {

namespace fs = std::filesystem;

void ResourcesListing::Load() {
    // Resources are addressed without their extension: "lists" and "sounds.txt" give
    // "lists/sounds".
    const Json listing = Json::parse(resourceText(m_SavePath + "/" + fs::path(m_FileName).stem().string()));
    m_Files.clear();
    for (const Json& entry : listing.at("Values").elements()) {
        m_Files.set(entry.at("Name").asString(), entry.at("Path").asString());
    }
}

void ResourcesListing::BuildList(const fs::path& path, const std::string& pattern) {
    m_Files.clear();
    // The walk starts with an empty relative folder, so files directly in `path` are listed with
    // an empty path.
    gather(path, {}, pattern);
}

void ResourcesListing::gather(const fs::path& root, const fs::path& folder, const std::string& pattern) {
    // Sorted, so that every machine builds the same listing.
    const std::set<fs::directory_entry> entries(fs::directory_iterator(root / folder), {});
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // The listing's own file is left out, as it may lie in the listed tree and fit the
        // pattern. `fnmatch` returns 0 for a match.
        if (entry.is_regular_file() && name != m_FileName && fnmatch(pattern.c_str(), name.c_str(), 0) == 0) {
            m_Files.set(name, folder.string());
        }
    }
    // Subfolders come after this folder's own files, so for one name in both, the deeper file
    // replaces the upper one.
    for (const fs::directory_entry& entry : entries) {
        if (entry.is_directory()) {
            gather(root, folder / entry.path().filename(), pattern);
        }
    }
}

void ResourcesListing::Save() const {
    Json values = Json::array();
    for (const auto& [name, folder] : m_Files) {
        values.push(Json::object({{"Name", name}, {"Path", folder}}));
    }

    const fs::path folder = app().contentFolder() / AssetCatalogue::resourceAddress(m_SavePath);
    fs::create_directories(folder);
    std::ofstream file;
    // Set before opening, so that a failed open or write throws instead of leaving a bad listing
    // unnoticed.
    file.exceptions(std::ios::failbit | std::ios::badbit);
    file.open(folder / m_FileName, std::ios::binary);
    for (const char16_t unit : ToUtf16(Json::object({{"Values", values}}).write())) {
        file.put(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    // Closed by hand because the last buffered bytes are written here, and the destructor would
    // swallow a failure.
    file.close();
}

std::string ResourcesListing::GetPath(const std::string& key) const {
    return Get(m_Files, key).GetOrElse("");
}

} // namespace dv::kit
