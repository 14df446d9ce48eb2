#pragma once

#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"

// Content written inside a test, in the format of docs/authoring/files.md. For whole files there is
// `assets().addFile(path, text)`, and for a folder of fixtures `assets().addFolder(folder)`.

namespace dv::test {

/// A template's root, which never wakes. Throws if the text gives no object.
engine::SceneObject& makeTemplate(std::string json);

/// A live object in the active scene: `makeObject(R"({"BoxCollider": {"size": [2, 1]}})")`.
engine::SceneObject& makeObject(std::string json, const engine::Placement& placement = {});

} // namespace dv::test
