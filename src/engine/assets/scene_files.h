#pragma once

#include "core/async/task.h"
#include "engine/scene/scene.h"

// Scenes from ".scene.json" files. They are added to the loaded ones, and do not become the active one by themselves;
// `app().scenes()` unloads them. A scene's name is the last piece of its address.

namespace dv::engine {

class AssetFile;

inline constexpr std::string_view SCENE_EXTENSION = ".scene.json";

/// By address, or else by name; null if there is none.
const AssetFile* findSceneFile(std::string_view nameOrAddress);

/// All its objects are in place before the first wakes. Throws if there is no such scene or its file cannot be read;
/// anything less is logged, and the rest loads.
Scene& loadScene(std::string_view nameOrAddress);

/// The same in a later frame, with the file parsed on a worker.
Task<Handle<Scene>> loadSceneAsync(std::string nameOrAddress);

} // namespace dv::engine
