/*
 * Carries the two records between JSON and live objects: the static readers build an immutable
 * record, and restore looks up the property and hands it that record. Reader and writer share one
 * set of key constants, so whatever one writes the other can find.
 */
#include "game/room_editor/records.h"

#include "game/objects/property_restore.h"
#include "game/saving/record_json.h"

namespace dv::game {
namespace {

// Written records hold these exact texts. With a key changed, a tag written earlier would read as
// empty, and a transporter's line would throw.
constexpr auto TAG_KEY = "tag";
constexpr auto START_KEY = "s";
constexpr auto END_KEY = "e";
constexpr auto FLIP_KEY = "f";

} // namespace

PropertySaveDataPtr RoomEditorAnalyticsZoneSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<RoomEditorAnalyticsZoneSaveData>(textOrEmpty(obj, TAG_KEY));
}

void RoomEditorAnalyticsZoneSaveData::WriteToJObject(Json& obj) const {
    obj[TAG_KEY] = tag;
}

void RoomEditorAnalyticsZoneSaveData::restore(const PropertyRestore& restore) const {
    // When the lookup gives nothing, the record is simply not applied.
    if (const auto zone = restore.GetPropertyOrLog<RoomEditorAnalyticsZone>()) {
        zone->SetStateFromSave(*this);
    }
}

PropertySaveDataPtr RoomEditorTransporterSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<RoomEditorTransporterSaveData>(readVector2(obj.at(START_KEY)), readVector2(obj.at(END_KEY)),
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
