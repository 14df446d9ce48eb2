#pragma once

#include "engine/assets/asset.h"
#include "engine/scene/scene_object.h"

namespace dv::engine {

class AssetFile;

/// A ".template.json" file as a tree of objects that is in no scene and never wakes. Read its configuration as it is,
/// or `instantiate` its root. The catalogue also hands out the root and its components by the template's address.
class Template final : public Asset {
public:
    static constexpr std::string_view EXTENSION = ".template.json";

    Template();

    /// False if the file gives no object at all; the reason has been reported.
    bool read(const AssetFile& file);

    SceneObject& root() const { return *_root; }
    /// It is only there to be extended, so the validator lets it leave required fields open.
    bool isAbstract() const { return _isAbstract; }

private:
    void onExpire() override { _root.reset(); }

    Owned<SceneObject> _root;
    bool _isAbstract = false;
};

} // namespace dv::engine
