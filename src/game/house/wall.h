#pragma once

#include "core/async/future.h"
#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "game/objects/property.h"
#include "game/saving/property_save_data.h"
#include "game/sorting/landing.h"
#include "kit/toggles/state_toggle.h"

#include <variant>

namespace dv::engine {
class BoxCollider;
}

namespace dv::game {

class DefaultHolderType;
class InteractionZoneForwarder;
class PaintableUsingSpinePaletteEntry;
class RoomEditorBaseboard;
class RoomEditorWallCanvas;
class RoomEditorWallSaveData;
class RoomEditorWallSide;
class SnapperHolderForwarder;

/// One straight piece of a floor's wall: an upright quadrilateral whose width and height the player sets, with a
/// painted surface, maybe a baseboard, and the paint group of the floor in front of it.
///
/// The corners are placed in the space of the object, whose pivot is the middle of the top edge: the bottom corners at
/// x = ∓width/2 and y = -height, each top corner above its bottom corner at the height it was authored at.
class RoomEditorWall final : public ISerializedInteractable,
                             public ISerializedInteractableForRoomEditorAll,
                             public IAnswersTouchesOnAnyCollider,
                             public IHouseStructure {
public:
    /// What hangs on it may well hide a surface.
    bool includesGroupMembers() const override { return false; }

    using SaveData = RoomEditorWallSaveData;

    /// The wall shows the paint of wall paint group `idx`.
    struct GroupIndex {
        int idx = 0;

        bool operator==(const GroupIndex&) const = default;
        std::int32_t GetHashCode() const { return idx ^ 6749; }
        std::string ToString() const { return format("GroupIndex(idx: {})", idx); }
    };
    /// A thin wall at the edge of a room, without a paint group.
    struct EdgeWall {
        bool operator==(const EdgeWall&) const = default;
        std::string ToString() const { return "EdgeWall"; }
    };
    /// No wall paint.
    struct Disabled {
        bool operator==(const Disabled&) const = default;
        std::string ToString() const { return "Disabled"; }
    };
    /// A straight wall's paint setting.
    using IWallPaintSetting = std::variant<Disabled, GroupIndex, EdgeWall>;

    /// A width below this is raised to it.
    static constexpr float MIN_WIDTH = 0.1f;

    static void describe(TypeBuilder<RoomEditorWall>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const RoomEditorWallSaveData& saveData);

    // Geometry. Both read -1 while a corner is missing.

    float width() const;
    /// At least `MIN_WIDTH`.
    void setWidth(float value);
    float height() const;
    void setHeight(float value);
    bool addFloorEdge() const { return addFloorEdgeRx.value(); }
    /// The collider spans the bottom corners, each side widened by `ALLOW_PLACING_OBJECTS_BEHIND_WALLS_WIDTH` when
    /// asked.
    void UpdateColliderSize(bool extraSpaceOnTheLeft, bool extraSpaceOnTheRight);

    Transform& leftSideBottomTr() const { return *_leftSideBottomTr; }
    Transform& rightSideBottomTr() const { return *_rightSideBottomTr; }
    Transform& leftSideTopTr() const { return *_leftSideTopTr; }
    Transform& rightSideTopTr() const { return *_rightSideTopTr; }
    const Handle<SnapperHolderForwarder>& snapperHolderForwarder() const { return _snapperHolderForwarder; }
    const Handle<PaintableUsingSpinePaletteEntry>& paintableUsingSpinePaletteEntry() const {
        return _paintableUsingSpinePaletteEntry;
    }
    std::span<const Handle<RoomEditorBaseboard>> baseBoards() const { return _baseBoards; }
    float uvYMulti() const { return _uvYMulti; }

    /// Outlines the bands of a banded paint on a wall's surface, and keeps them up to date with its paint, its
    /// baseboard and its size until the object ends. Both kinds of wall use it.
    static void SetupCustomContours(PaintableUsingSpinePaletteEntry& paintableUsingSpinePaletteEntry,
                                    InteractableObjectBaseInit& init, RxVal<Option<int>> baseboardIdx,
                                    Observable<Unit> sizeChanged,
                                    std::span<const Handle<RoomEditorBaseboard>> baseBoards, float uvYMulti);

    // State, which the floor's rebuild and the edit panel change

    /// Fires after every change of size or baseboard.
    Subject2<Unit> widthOrHeightChangedSubj;
    /// The side walls right beside it; set by the floor's rebuild.
    RxRef<Handle<RoomEditorWallSide>> leftWall;
    RxRef<Handle<RoomEditorWallSide>> rightWall;
    /// A position in `baseBoards`; None for none.
    RxRef<Option<int>> baseboardIdx;
    RxRef<bool> enabledRx{true};
    RxRef<bool> addFloorEdgeRx{false};
    /// The paint group of the floor in front of it.
    RxRef<Option<int>> floorPaintId;
    RxRef<IWallPaintSetting> wallPaintId;
    /// An area that placement on the floor avoids, found by the floor's rebuild.
    Vector2 cutoutSize{};
    Vector2 cutoutOffset{};
    /// Its edit panel, once there is one. Never, in a location without the room editor.
    Future<Handle<RoomEditorWallCanvas>> uiFuture() const { return _uiPromise.future(); }

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    void UpdateCommonThings(float maxHeight);
    void SetWholeFloorDirty() const;
    void onWallPaintIdChanged(const IWallPaintSetting& setting);
    void onBaseboardChanged(const Option<int>& baseboard);
    /// Brings what stands at the wall's foot back onto it once the foot has moved.
    void keepWhatStandsAtItsFoot();
    /// Into a side wall beside it, on the side that meets this wall. Unless `mayTurnIt` is false, a side wall that
    /// would refuse it turns to face the other way first.
    void pushHeightInto(RoomEditorWallSide& side, bool isOnTheLeft, bool mayTurnIt = true) const;
    float leftEdgeLength() const;
    float rightEdgeLength() const;
    float baseboardOffset() const;
    /// The top corners stand above the bottom ones.
    void alignTopCorners();

    Handle<RoomEditorWallCanvas> _uiTemplate;
    Handle<Transform> _uiParent;
    Owned<DefaultHolderType> _defaultSnapperTypeForEdgeWall;
    Owned<DefaultHolderType> _defaultSnapperTypeForRegularWall;
    Handle<ZoneTypeObject> _edgeWallZoneTypeObject;
    Handle<ZoneTypeObject> _regularWallZoneTypeObject;
    Handle<InteractionZoneForwarder> _interactionZoneForwarder;
    Handle<SnapperHolderForwarder> _snapperHolderForwarder;
    StateToggleBool _isThinEdgeWall;
    StateToggleBool _isEnabled;
    StateToggleBool _hasBaseboard;
    StateToggleBool _isUserAssets;
    std::vector<Handle<RoomEditorBaseboard>> _baseBoards;
    Option<Handle<PaintableUsingSpinePaletteEntry>> _defaultBaseBoard;
    Handle<Transform> _leftSideBottomTr;
    Handle<Transform> _rightSideBottomTr;
    Handle<Transform> _leftSideTopTr;
    Handle<Transform> _rightSideTopTr;
    /// Authored, and read by nothing: the width's least value is `MIN_WIDTH`.
    float _minWidth = 0.4f;
    float _uvYMulti = 1;
    float _uvXMulti = 1;
    Handle<PaintableUsingSpinePaletteEntry> _paintableUsingSpinePaletteEntry;
    Handle<BoxCollider> _boxCollider;

    Promise<Handle<RoomEditorWallCanvas>> _uiPromise;
    /// Where the bottom corners were when what stands at the foot was last brought onto it.
    Option<std::pair<Vector2, Vector2>> _footSeen;
};

/// A straight wall's record.
class RoomEditorWallSaveData final : public ISerializedInteractableSaveData {
public:
    RoomEditorWallSaveData(Option<float> width, Option<float> height, Option<int> baseboardIdx, bool enabled,
                           RoomEditorWall::IWallPaintSetting paintId, Option<int> floorPaintId, bool addFloorEdge)
        : width(width),
          height(height),
          enabled(enabled),
          addFloorEdge(addFloorEdge),
          paintId(paintId),
          floorPaintId(floorPaintId),
          baseboardIdx(baseboardIdx) {}
    /// A member that cannot be read reads as a missing one, but for a size: one that no wall can have is lost.
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    /// None when it was lost, and the wall keeps its own.
    const Option<float> width;
    const Option<float> height;
    const bool enabled;
    const bool addFloorEdge;
    const RoomEditorWall::IWallPaintSetting paintId;
    const Option<int> floorPaintId;
    const Option<int> baseboardIdx;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::RoomEditorWall; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
