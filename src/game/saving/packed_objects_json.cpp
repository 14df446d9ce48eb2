/*
 * Turns the stored text of a group of objects into save records with the reader that save files
 * use, and spawns such records in the world. The two steps are separate: spawning takes records
 * and does not look at the text, so one parse can serve several spawns.
 */
#include "game/saving/packed_objects_json.h"

#include "core/json/json.h"
#include "core/text/utf16.h"
#include "core/types/type_builder.h"
#include "game/saving/save_file.h"

namespace dv::game {

void PackedObjectsJson::describe(TypeBuilder<PackedObjectsJson>& type) {
    type.field("_json", &PackedObjectsJson::_json);
}

std::string PackedObjectsJson::regularStats() const {
    // Counts UTF-16 units and not the bytes of the stored string: é, two bytes in UTF-8, counts
    // once.
    return format("Regular: {} chars", ToUtf16(_json).size());
}

Option<std::vector<SaveDataPtr>> PackedObjectsJson::ParseSaveDatas() const {
    if (_json.empty()) {
        Log::Error("No json data for item `" + name() + "`.");
        return None;
    }
    const Json records = Json::parse(_json);
    // The text `null` is not empty, so it passes the check above and ends here.
    if (records.isNull()) {
        Log::Error("Could not deserialize save data from json: `" + _json + "`");
        return None;
    }
    return SaveFile::readRecords(records);
}

Option<Spawning::SpawnedGroup> PackedObjectsJson::InstantiateVisual(std::span<const SaveDataPtr> saveDatas,
                                                                    const Option<Spawning::UiSettings>& uiSettingsOpt,
                                                                    Vector3 worldPosition,
                                                                    const PostLoadInitCommonArgs& commonArgs,
                                                                    bool generateNewIds) {
    return Spawning::SpawnObjectWithSnappedObjects(saveDatas, worldPosition, commonArgs,
                                                   {.uiSettingsOpt = uiSettingsOpt, .generateNewIds = generateNewIds});
}

} // namespace dv::game
