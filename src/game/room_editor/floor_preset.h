#pragma once

#include "services/bundles/asset_marker.h"

namespace dv::game {

/// A ready-made floor: the records of its walls, floor areas and furniture, as a floor writes them for itself.
class RoomEditorFloorPreset final : public AssetMarkerTypeWithAssetId<RoomEditorFloorPreset> {
public:
    static void describe(TypeBuilder<RoomEditorFloorPreset>& type);

    /// A JSON array of records.
    const std::string& json() const { return _json; }

private:
    std::string _json;
};

} // namespace dv::game
