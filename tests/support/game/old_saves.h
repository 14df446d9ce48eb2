#pragma once

#include "core/json/json.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/saving/object_resolver.h"

#include <filesystem>
#include <fstream>

namespace dv::test {

/// Puts the files of a save that a test keeps, such as one of an older game, into the game's data folder.
inline void copySaves(const std::filesystem::path& from, const std::filesystem::path& dataFolder) {
    std::filesystem::copy(from, dataFolder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

/// The ids of the spawned things that a location's save file records.
inline std::vector<std::string> spawnedIdsIn(const std::filesystem::path& saveFile) {
    std::ifstream stream(saveFile);
    const Json save = Json::parse(std::string(std::istreambuf_iterator<char>(stream), {}));
    std::vector<std::string> ids;
    for (const Json& record : save.at("saveDatas").elements()) {
        const Json& location = record.at("loc");
        if (location.at("t").asInt() == 1) {
            ids.push_back(location.at("id").asString());
        }
    }
    return ids;
}

/// How many things that are not destroyed bear that spawned id, in the location that `commonArgs` opened.
inline std::size_t countSpawned(const game::PostLoadInitCommonArgs& commonArgs, std::string_view id) {
    std::size_t count = 0;
    for (const auto& [object, holder] : commonArgs.resolver->initToHolder()) {
        const auto spawned = object->objectId().AsSpawnableObjectId();
        count += spawned && spawned->v == id && !object->wasDestroyed() ? 1 : 0;
    }
    return count;
}

} // namespace dv::test
