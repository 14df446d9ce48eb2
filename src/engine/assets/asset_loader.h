#pragma once

#include "core/types/type_registry.h"
#include "engine/assets/asset.h"
#include "engine/assets/asset_file.h"

namespace dv::engine {

/// Makes one class of asset from the files with one extension.
struct AssetLoader {
    /// Puts the asset into `slot`. Doing so early lets other assets refer to it while it is still being filled. What it
    /// throws is reported as a problem of the file.
    using Load = std::function<void(const AssetFile& file, Owned<Asset>& slot)>;

    /// With its dot: ".svg", ".clip.json". Of those that fit a file, the longest is used.
    std::string extension;
    /// `Asset` itself if the file decides.
    const std::type_info* type;
    Load load;
};

/// A table of the type registry. One extension may have loaders for several classes.
struct AssetLoaders {
    std::deque<AssetLoader> all;
};

/// Registers `Owned<T> load(const AssetFile&)` for the files with that extension.
template <class T, class Load>
void addAssetLoader(TypeRegistry& types, std::string extension, Load load) {
    types.table<AssetLoaders>().all.push_back(
        {std::move(extension), &typeid(T), [load](const AssetFile& file, Owned<Asset>& slot) { slot = load(file); }});
}

/// Fills an asset's described fields from a file that holds nothing but them.
void readAssetFields(Asset& asset, const AssetFile& file);

/// Gives a described class an extension of its own, such as ".clip.json", whose files hold just its fields.
template <class T>
void addDescribedAssetLoader(TypeRegistry& types, std::string extension) {
    types.table<AssetLoaders>().all.push_back(
        {std::move(extension), &typeid(T), [](const AssetFile& file, Owned<Asset>& slot) {
             slot = Owned<Asset>::adopt(static_cast<Asset*>(typeOf<T>().create().release()));
             readAssetFields(*slot, file);
         }});
}

} // namespace dv::engine
