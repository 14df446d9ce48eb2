#pragma once

// The records that the room editor's own properties write into their objects' records: the tag of an analytics zone
// and the line of a transporter spot. A paintable's record is beside the paintable.

#include "game/house/placed_parts.h"
#include "game/objects/property.h"
#include "game/saving/property_save_data.h"

namespace dv::game {

/// An analytics zone's record: its tag.
class RoomEditorAnalyticsZoneSaveData final : public ISerializedInteractableSaveData {
public:
    explicit RoomEditorAnalyticsZoneSaveData(std::string tag) : tag(std::move(tag)) {}
    /// A missing or null tag reads as the empty text.
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const std::string tag;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::RoomEditorAnalyticsZone; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

/// A transporter spot's record: where the transporter starts and ends, from the spot, and its flip.
class RoomEditorTransporterSaveData final : public ISerializedInteractableSaveData {
public:
    RoomEditorTransporterSaveData(Vector2 dragStart, Vector2 dragEnd, bool flip)
        : dragStart(dragStart), dragEnd(dragEnd), flip(flip) {}
    /// Throws without any of its three members.
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const Vector2 dragStart;
    const Vector2 dragEnd;
    const bool flip;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::RoomEditorTransporter; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
