#pragma once

#include "engine/assets/content_reader.h"
#include "engine/assets/object_paths.h"

namespace dv::engine {

/// Builds detached objects from template and scene files (docs/authoring/files.md has the format).
///
/// An object that extends a template is built by reading that template's file into it first, with a reader of its own.
/// Each file's paths and addresses are thereby resolved from where that file stands, and templates may refer to one
/// another in any order.
class ObjectReader final : public ContentReader {
public:
    /// False if the file, or one that it extends, gives no object; the reason has been reported.
    static bool readTemplate(const AssetFile& file, SceneObject& root);
    /// The scene's root objects. Throws if the file as a whole cannot be read.
    static std::vector<Owned<SceneObject>> readScene(const AssetFile& file);

private:
    ObjectReader(const AssetFile& file, PathScope scope, const ObjectReader* outer);

    bool readRoot();
    bool readObject(SceneObject& object, const Json& json, bool isNew);
    bool extend(SceneObject& object, const Json& address, bool isNew);
    void readSetting(SceneObject& object, const std::string& key, const Json& json);
    void readComponents(SceneObject& object, const Json& json);
    void readComponent(SceneObject& object, Component* existing, const TypeInfo& type, const Json& json);
    void readChildren(SceneObject* parent, const Json& json);
    void addChild(SceneObject* parent, const std::string& key, const Json& json);
    void noteChange(const Object& object);

    Object* findInFile(std::string_view target, const WantedClass& wanted, Object* holder) override;

    PathScope _scope;
    /// The reader of the file that extends or places this one.
    const ObjectReader* _outer;
    std::vector<Owned<SceneObject>>* _sceneRoots = nullptr;
    std::set<std::uint64_t> _changed;
};

} // namespace dv::engine
