/*
 * Finds scene files and turns them into loaded scenes. Both ways of loading go through the same
 * lookup, and the asynchronous one ends in a call of the synchronous one once the file is prepared
 * and a later frame has come.
 */
#include "engine/assets/scene_files.h"

#include "engine/assets/object_reader.h"
#include "engine/loop/application.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_manager.h"

namespace dv::engine {
namespace {

std::string sceneNameOf(const AssetFile& file) {
    const std::string address = file.address();
    // Without a slash `rfind` gives `npos`, and adding 1 wraps to 0, so the whole address is the
    // name.
    return address.substr(address.rfind('/') + 1);
}

const AssetFile& requireSceneFile(std::string_view nameOrAddress) {
    const AssetFile* file = findSceneFile(nameOrAddress);
    if (!file) {
        throw std::runtime_error(format("There is no scene `{}`.", nameOrAddress));
    }
    return *file;
}

} // namespace

const AssetFile* findSceneFile(std::string_view nameOrAddress) {
    if (const AssetFile* file = assets().findFile(format("{}{}", nameOrAddress, SCENE_EXTENSION))) {
        return file;
    }
    // A full address has priority; among scenes that share a last piece, the first in the
    // catalogue's order is taken.
    for (const AssetFile* file : assets().files()) {
        if (file->path().ends_with(SCENE_EXTENSION) && sceneNameOf(*file) == nameOrAddress) {
            return file;
        }
    }
    return nullptr;
}

Scene& loadScene(std::string_view nameOrAddress) {
    const AssetFile& file = requireSceneFile(nameOrAddress);
    std::vector<Owned<SceneObject>> roots;
    try {
        // The objects are read before the scene is created, so a file that throws leaves no empty
        // scene behind.
        roots = ObjectReader::readScene(file);
    } catch (const JsonError& error) {
        throw JsonError(ContentProblem{file.path(), {}, error.what()}.ToString());
    }
    Scene& scene = app().scenes().create(sceneNameOf(file), file.address());
    scene.adopt(std::move(roots));
    return scene;
}

Task<Handle<Scene>> loadSceneAsync(std::string nameOrAddress) {
    // Taken before the file is prepared, and awaited after it, so the scene does not appear in the
    // calling frame even if preparing takes no time.
    const Task<> laterFrame = nextFrame();
    co_await assets().prepare(requireSceneFile(nameOrAddress).path());
    co_await laterFrame;
    co_return Handle<Scene>(loadScene(nameOrAddress));
}

} // namespace dv::engine
