#pragma once

#include "game/saving/spawning.h"
#include "services/bundles/asset_marker.h"

namespace dv::game {

/// A ready-made group of objects, such as a truck's load: the records of a main object and of everything on it.
class PackedObjectsJson final : public AssetMarkerTypeWithAssetId<PackedObjectsJson> {
public:
    static void describe(TypeBuilder<PackedObjectsJson>& type);

    /// The text of an array of records, as in a save file.
    const std::string& json() const { return _json; }
    std::string regularStats() const;

    /// Logs and gives None when there is no text, or it is null. Throws for one that is not an array of records.
    Option<std::vector<SaveDataPtr>> ParseSaveDatas() const;
    static Option<Spawning::SpawnedGroup>
    InstantiateVisual(std::span<const SaveDataPtr> saveDatas, const Option<Spawning::UiSettings>& uiSettingsOpt,
                      Vector3 worldPosition, const PostLoadInitCommonArgs& commonArgs, bool generateNewIds);

private:
    std::string _json;
};

} // namespace dv::game
