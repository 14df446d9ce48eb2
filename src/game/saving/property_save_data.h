#pragma once

#include "game/saving/save_data.h"

namespace dv::game {

/// The tag "t" of a property's record. The numbers are stored, so they never change.
enum class SerializedPropertyType {
    TimedInteractable = 1,
    ObjectStateController = 2,
    SnapperHolder = 3,
    LiquidContainer = 4,
    OverlaySprites = 5,
    ToggleClickable = 6,
    Freezable = 7,
    Washable = 8,
    ColorChanger = 9,
    ButtonScroll = 10,
    ToggleClickDraggable = 11,
    Surface = 12,
    ObjectConsumerV2 = 13,
    Door = 16,
    Burnable = 17,
    TransformOnCondition = 18,
    ManyVariantsProperty = 19,
    Food = 20,
    BurnerControl = 21,
    SpineCharacter = 22,
    SpineClothingItem = 23,
    Draggable = 24,
    TexturePrinterPhoto = 25,
    MusicSpeaker = 26,
    MusicStates = 27,
    DisplayedNumber = 28,
    PaintableUsingSpinePalette = 29,
    RoomEditorWall = 30,
    RoomEditorSideWall = 31,
    RoomEditorWholeFloor = 32,
    Resizable = 33,
    RoomEditorAnalyticsZone = 34,
    PasswordProtectedObject = 35,
    RoomEditorTransporter = 36,
    RoomEditorFloorColliders = 37,
    ObjectSpawnerDraggable = 38,
    Empty = 1000,
};

class PropertyRestore;

/// Null stands for "nothing to save".
using PropertySaveDataPtr = std::shared_ptr<const ISerializedInteractableSaveData>;

/// The saved state of one property, inside its object's record: plain values that never change. A kind of record
/// derives from this and is added with `SerializedInteractableConverter::add` where its folder registers its types.
///
///     void LampSaveData::restore(const PropertyRestore& restore) const {     // game/objects/property_restore.h
///         if (auto lamp = restore.GetPropertyOrLog<Lamp>()) {
///             lamp->SetStateFromSave(*this);
///         }
///     }
class ISerializedInteractableSaveData : public std::enable_shared_from_this<ISerializedInteractableSaveData> {
public:
    virtual ~ISerializedInteractableSaveData() = default;

    virtual SerializedPropertyType GetDataType() const = 0;
    /// Adds every member but "t". Like reading, it runs on workers.
    virtual void WriteToJObject(Json& obj) const = 0;

    /// A kind that names other objects overrides both of these.
    virtual std::vector<IObjectId> GetReferencedObjectIds() const { return {}; }
    virtual PropertySaveDataPtr MapReferencedObjectIds(const ObjectIdMapper&) const { return shared_from_this(); }

    /// Hands the record to its property, now or in a deferred step.
    virtual void restore(const PropertyRestore& restore) const = 0;

    // For the validator of the default saves, which alone asks these. `location` is that of the object's record.

    virtual ValidationErrors ValidateSaveFile(const IObjectLocation& location, const std::string& context) const {
        return {};
    }
    virtual std::vector<ICustomValidationObjectProvider::Entry>
    GiveObjectsToValidateForSaveFile(const IObjectLocation& location) const {
        return {};
    }

    std::string ToString() const;
};

/// Turns property records into JSON and back, by their tags. Any thread may use it.
namespace SerializedInteractableConverter {

using Reader = PropertySaveDataPtr (*)(const Json& obj);

void add(SerializedPropertyType type, Reader reader);

/// Null is written as the empty record.
Json WriteJson(const PropertySaveDataPtr& record);
/// Null for the empty record. Throws for a tag that names no kind. A kind that nobody added is kept as it stands.
PropertySaveDataPtr ReadJson(const Json& obj);
/// The same, but a record that cannot be read costs only itself, after an error that names `owner`: it is read as a
/// record of its kind that restores nothing, so that its property keeps what it has and the next records of that kind
/// still find theirs, and that is written back as it stands. Null also for a record whose kind cannot be read.
PropertySaveDataPtr ReadJsonOrLose(const Json& obj, const IObjectLocation& owner);

} // namespace SerializedInteractableConverter

} // namespace dv::game
