#pragma once

// Where an object is: in the room, in the drawer, on something in the drawer, or afloat in a gravity chamber.

#include "game/saving/object_id.h"

namespace dv::game {

/// The authored id of one of the drawer's tabs.
struct TabId {
    std::string _id;

    std::string ToString() const { return "TabId(_id: " + _id + ")"; }
    std::int32_t GetHashCode() const { return HashFields(_id); }
    auto operator<=>(const TabId&) const = default;
};

/// A place in a tab's row.
struct TabIndex {
    std::uint32_t index = 0;

    std::string ToString() const;
    auto operator<=>(const TabIndex&) const = default;
};

struct LocationInTab {
    TabId tabId;
    TabIndex index;

    std::string ToString() const;
    bool operator==(const LocationInTab&) const = default;
};

/// The local position of an object that rides on an item in the drawer.
struct NestedItemPosition {
    Vector2 position;

    std::string ToString() const;
    bool operator==(const NestedItemPosition&) const = default;
};

/// The same while the game runs, when the object's transform knows the position.
struct NestedItemPositionStub {
    bool operator==(const NestedItemPositionStub&) const = default;
};

struct GravityChamberSavePosition {
    Vector3 localPosition;
    /// Degrees about z.
    float localRotation = 0;
    SceneObjectId id;

    std::string ToString() const;
    bool operator==(const GravityChamberSavePosition&) const = default;
};

enum class SpecialLocationEnum { CharacterSelection = 0, GravityChamber = 1 };

/// The place of an object that is not simply in the room. A `SceneObjectId` names its gravity chamber.
class ItemPositionRuntime {
public:
    ItemPositionRuntime() = default;
    ItemPositionRuntime(NestedItemPositionStub stub) : _place(stub) {}
    ItemPositionRuntime(LocationInTab location) : _place(std::move(location)) {}
    ItemPositionRuntime(SceneObjectId chamber) : _place(std::move(chamber)) {}

    bool isNestedItem() const { return std::holds_alternative<NestedItemPositionStub>(_place); }
    Option<LocationInTab> AsLocationInTab() const;
    Option<SceneObjectId> AsGravityChamberId() const;
    SpecialLocationEnum specialLocationEnum() const;

    std::string ToString() const;
    bool operator==(const ItemPositionRuntime&) const = default;

private:
    std::variant<NestedItemPositionStub, LocationInTab, SceneObjectId> _place;
};

/// The place as a record stores it. A `Vector3` is the plain local position.
class ItemPositionSaveData {
public:
    ItemPositionSaveData() = default;
    ItemPositionSaveData(Vector3 regularPosition) : _place(regularPosition) {}
    ItemPositionSaveData(NestedItemPosition position) : _place(position) {}
    ItemPositionSaveData(LocationInTab location) : _place(std::move(location)) {}
    ItemPositionSaveData(GravityChamberSavePosition position) : _place(std::move(position)) {}

    Option<Vector3> AsRegularPosition() const;
    Option<NestedItemPosition> AsNestedPosition() const;
    Option<LocationInTab> AsLocationInTab() const;
    Option<GravityChamberSavePosition> AsGravityChamberId() const;

    /// None for a plain position.
    Option<ItemPositionRuntime> ToRuntime() const;

    /// Adds the one member of its form to a record: "pos", "lpos", "tab" or "gcid".
    void WriteToJObject(Json& record) const;
    static ItemPositionSaveData ReadFromJObject(const Json& record);
    /// None when the record has none of those members.
    static Option<ItemPositionSaveData> ReadIfPresent(const Json& record);

    std::string ToString() const;
    bool operator==(const ItemPositionSaveData&) const = default;

private:
    std::variant<Vector3, NestedItemPosition, LocationInTab, GravityChamberSavePosition> _place;
};

} // namespace dv::game
