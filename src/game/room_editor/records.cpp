#include "game/room_editor/records.h"

#include "game/objects/property_restore.h"
#include "game/room_editor/paintable.h"
#include "game/saving/record_json.h"

namespace dv::game {
namespace {

constexpr auto ENTRIES_KEY = "d";
constexpr auto SET_KEY = "Key";
constexpr auto ENTRY_KEY = "Value";
constexpr auto PALETTE_KEY = "p";
constexpr auto ASSET_KEY = "i";
constexpr auto TAG_KEY = "tag";
constexpr auto START_KEY = "s";
constexpr auto END_KEY = "e";
constexpr auto FLIP_KEY = "f";

} // namespace

PropertySaveDataPtr PaintableUsingSpinePaletteSaveData::ReadFromJObject(const Json& obj) {
    Entries entries;
    for (const Json& element : obj.at(ENTRIES_KEY).elements()) {
        const Json& value = element.at(ENTRY_KEY);
        entries.emplace_back(
            element.at(SET_KEY).asString(),
            PaintableUsingSpinePaletteSavedEntry{textOrEmpty(value, PALETTE_KEY), value.at(ASSET_KEY).asString()});
    }
    return std::make_shared<PaintableUsingSpinePaletteSaveData>(std::move(entries));
}

void PaintableUsingSpinePaletteSaveData::WriteToJObject(Json& obj) const {
    Json entries = Json::array();
    for (const auto& [set, entry] : d) {
        entries.push(
            Json::object({{SET_KEY, set}, {ENTRY_KEY, Json::object({{PALETTE_KEY, entry.p}, {ASSET_KEY, entry.i}})}}));
    }
    obj[ENTRIES_KEY] = std::move(entries);
}

void PaintableUsingSpinePaletteSaveData::restore(const PropertyRestore& restore) const {
    if (const auto paintable = restore.GetPropertyOrLog<PaintableUsingSpinePalette>()) {
        paintable->SetStateFromSave(*this);
    }
}

PropertySaveDataPtr RoomEditorAnalyticsZoneSaveData::ReadFromJObject(const Json& obj) {
    return std::make_shared<RoomEditorAnalyticsZoneSaveData>(textOrEmpty(obj, TAG_KEY));
}

void RoomEditorAnalyticsZoneSaveData::WriteToJObject(Json& obj) const {
    obj[TAG_KEY] = tag;
}

void RoomEditorAnalyticsZoneSaveData::restore(const PropertyRestore& restore) const {
    if (const auto zone = restore.GetPropertyOrLog<RoomEditorAnalyticsZone>()) {
        zone->SetStateFromSave(*this);
    }
}

PropertySaveDataPtr RoomEditorTransporterSaveData::ReadFromJObject(const Json& obj) {
    return std::make_shared<RoomEditorTransporterSaveData>(readVector2(obj.at(START_KEY)), readVector2(obj.at(END_KEY)),
                                                           obj.at(FLIP_KEY).asBool());
}

void RoomEditorTransporterSaveData::WriteToJObject(Json& obj) const {
    obj[START_KEY] = toJson(dragStart);
    obj[END_KEY] = toJson(dragEnd);
    obj[FLIP_KEY] = flip;
}

void RoomEditorTransporterSaveData::restore(const PropertyRestore& restore) const {
    if (const auto spot = restore.GetPropertyOrLog<RoomEditorTransporter>()) {
        spot->SetStateFromSave(*this);
    }
}

} // namespace dv::game
