#pragma once

// What a floor's sort reads: computed after each rebuild from the pieces on the floor, and walked on every sort.

#include "core/collections/ordered_set.h"
#include "core/values/option.h"
#include "game/forward.h"

#include <set>
#include <variant>

namespace dv::game {

class RoomEditorAnalyticsZone;
class RoomEditorBackground;
class RoomEditorDoor;
class RoomEditorElevatorOpening;
class RoomEditorFloorColliders;
class RoomEditorFloorSeparatorVisual;
class RoomEditorFloorVisual;
class RoomEditorWall;
class RoomEditorWallSide;

/// A straight or side wall, with where its base lies.
struct RoomEditorWallSortedData {
    Handle<InteractableObjectBaseInit> i;
    /// The world y of its sorting position: the higher, the further back.
    float bottomY = 0;
    float xCenter = 0;
    float xMin = 0;
    float xMax = 0;
    bool isSide = false;

    bool operator==(const RoomEditorWallSortedData&) const = default;
};

/// One walkable floor area, with the walls beside it.
struct RoomEditorFloorData {
    float x = 0;
    float topY = 0;
    float bottomY = 0;
    float minLeftX = 0;
    float maxRightX = 0;
    /// (bottom y, centre x) of the nearest wall on that side that counts.
    Option<std::pair<float, float>> leftWallY;
    Option<std::pair<float, float>> rightWallY;
    Handle<RoomEditorFloorColliders> floorColliders;
    /// The first group in drawing order that covers it; -1 until then.
    int groupIdx = -1;
};

/// A block of neighbouring floor areas between two levels: about one room at one depth, with the walls, floor visuals,
/// separators and doors drawn with it.
struct RoomEditorGroupData {
    Vector3 center{};
    Vector3 size{};
    float midX = 0;
    float topY = 0;
    /// The next lower level, or -99.
    float bottomY = 0;
    /// Into the walls, in the order added.
    std::shared_ptr<OrderedSet<int>> maybeWallGroupIdx;
    std::shared_ptr<OrderedSet<int>> maybeFloorVisualGroupIdx;
    int floorIdxFrom = 0;
    int floorIdxUntil = 0;
    int maybeFloorSeparatorGroupIdx = -1;
    int maybeDoorGroupIdx = -1;

    bool operator==(const RoomEditorGroupData&) const = default;
    std::int32_t GetHashCode() const;
    std::string ToString() const;
};

/// A floor's sorting description. It is replaced as a whole by every successful calculation.
class RoomEditorWholeFloorDataForSorting final {
public:
    using WallSortedData = RoomEditorWallSortedData;
    using FloorData = RoomEditorFloorData;
    using GroupData = RoomEditorGroupData;

    /// The background's object, which the room editor's background property marks.
    Handle<InteractableObjectBaseInit> bgOpt;
    /// The object of an elevator opening on one of the straight walls.
    Handle<InteractableObjectBaseInit> elevatorOpeningOpt;
    std::vector<RoomEditorWallSortedData> wallsSorted;
    std::vector<Handle<RoomEditorFloorVisual>> floorVisualsSorted;
    std::vector<Handle<RoomEditorFloorSeparatorVisual>> floorSeparatorsSorted;
    std::vector<Handle<RoomEditorAnalyticsZone>> analyticsZones;
    /// Inclusive ranges into `floorSeparatorsSorted`.
    std::vector<std::pair<int, int>> floorSeparatorGroups;
    std::vector<std::vector<Handle<RoomEditorDoor>>> doorGroups;
    std::vector<RoomEditorFloorData> floors;
    std::vector<RoomEditorGroupData> groups;
    std::vector<float> ysTopToBottom;
};

/// A room item as the sort knows it.
class RoomItemForSorting final {
public:
    enum class Case { Wall = 0, SideWall = 1, FloorColliderItems = 2 };
    using Value = std::variant<Handle<RoomEditorWall>, Handle<RoomEditorWallSide>, std::tuple<int, int, float, float>>;

    RoomItemForSorting(Value value) : _value(std::move(value)) {}

    Case getCase() const { return static_cast<Case>(_value.index()); }
    const Value& value() const { return _value; }

    Option<Handle<RoomEditorWall>> AsWall() const { return as<0>(); }
    Option<Handle<RoomEditorWallSide>> AsSideWall() const { return as<1>(); }
    Option<std::tuple<int, int, float, float>> AsFloorColliderItems() const { return as<2>(); }

    /// The answer of the function for the case held, given the data.
    template <class Data, class OnWall, class OnSideWall, class OnFloorColliderItems>
    auto Fold(const Data& data, OnWall onWall, OnSideWall onSideWall, OnFloorColliderItems onFloorColliderItems) const {
        if (const auto* wall = std::get_if<0>(&_value)) {
            return onWall(data, *wall);
        }
        if (const auto* side = std::get_if<1>(&_value)) {
            return onSideWall(data, *side);
        }
        return onFloorColliderItems(data, std::get<2>(_value));
    }

    bool operator==(const RoomItemForSorting&) const = default;
    std::int32_t GetHashCode() const;
    std::string ToString() const;

private:
    template <std::size_t I>
    Option<std::variant_alternative_t<I, Value>> as() const {
        if (const auto* held = std::get_if<I>(&_value)) {
            return Some(*held);
        }
        return None;
    }

    Value _value;
};

} // namespace dv::game
