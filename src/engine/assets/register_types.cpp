/*
 * Fills the table that maps file extensions to loader functions. A loader gets a file and an empty
 * or reusable slot and leaves the finished asset there, or leaves the slot null when a template
 * gives no object.
 */
#include "engine/assets/asset_loader.h"
#include "engine/assets/asset_set.h"
#include "engine/assets/content_reader.h"
#include "engine/assets/template.h"
#include "engine/assets/text_asset.h"

namespace dv::engine {
namespace {

void loadTemplate(const AssetFile& file, Owned<Asset>& slot) {
    slot = makeOwned<Template>();
    // The slot already holds the template while its file is read, and is emptied again on failure
    // so that no half-built template stays behind.
    if (!static_cast<Template&>(*slot).read(file)) {
        slot.reset();
    }
}

void loadDataAsset(const AssetFile& file, Owned<Asset>& slot) {
    ContentReader reader(file);
    reader.read(valueRef(slot), file.json());
    // The reader creates the object itself, so the address can only be set afterwards, and only if
    // there is one.
    if (slot) {
        slot->setAddress(file.address());
    }
    reader.finish();
}

void loadAssetSet(const AssetFile& file, Owned<Asset>& slot) {
    slot = makeOwned<AssetSet>();
    static_cast<AssetSet&>(*slot).read(file);
}

} // namespace

void registerAssetTypes(TypeRegistry& types) {
    std::deque<AssetLoader>& loaders = types.table<AssetLoaders>().all;
    loaders.push_back({std::string(Template::EXTENSION), &typeid(Template), loadTemplate});
    loaders.push_back({".asset.json", &typeid(Asset), loadDataAsset});
    loaders.push_back({std::string(AssetSet::EXTENSION), &typeid(AssetSet), loadAssetSet});
    // Plain `.json` comes after the typed endings; a name such as `a.asset.json` ends in it too.
    for (const char* extension : {".txt", ".csv", ".json"}) {
        addAssetLoader<TextAsset>(types, extension,
                                  [](const AssetFile& file) { return makeOwned<TextAsset>(file.read()); });
    }
}

} // namespace dv::engine
