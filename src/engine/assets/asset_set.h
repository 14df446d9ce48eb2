#pragma once

#include "core/objects/owned.h"
#include "engine/assets/asset.h"

#include <vector>

namespace dv::engine {

class AssetFile;

/// Many small data assets in one file. The member "cup" of "snap/types.assets.json" has the address "snap/types/cup".
class AssetSet final : public Asset {
public:
    static constexpr std::string_view EXTENSION = ".assets.json";

    void read(const AssetFile& file);

    /// In the file's order.
    const std::vector<Owned<Asset>>& members() const { return _members; }

private:
    void onExpire() override { _members.clear(); }

    std::vector<Owned<Asset>> _members;
};

} // namespace dv::engine
