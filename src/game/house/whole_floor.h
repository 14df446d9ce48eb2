#pragma once

#include "core/reactive/rx_ref.h"
#include "core/values/unmatched_case.h"
#include "game/house/carried_pieces.h"
#include "game/objects/property.h"
#include "game/objects/references.h"
#include "game/room_editor/paintable.h"
#include "game/saving/object_id.h"
#include "game/saving/property_save_data.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/forwarding_snapper_holder.h"
#include "game/snapping/snapper_holder_save_data.h"
#include "game/sorting/landing.h"
#include "game/sorting/room_layers.h"
#include "game/surfaces/surface_interface.h"
#include "services/bundles/addresses.h"

#include <functional>
#include <variant>

namespace dv::engine {
class RayCaster;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::kit {
class UIButton;
}

namespace dv::game {

class Floor;
class RoomEditorDarknessOverlay;
class RoomEditorFloorColliders;
class RoomEditorFloorPreset;
class RoomEditorFloorSeparatorVisual;
class RoomEditorFloorVisual;
class RoomEditorWall;
class RoomEditorWallSide;
class RoomEditorWholeFloorDataForSorting;
class RoomEditorWholeFloorSaveData;
class SnapperHolder;

/// One point of a floor's outline: where it is, the floor paint of the wall it came from, and which rule added it.
struct RoomEditorOutlinePoint {
    Vector2 point;
    Option<int> floorPaintId;
    int ruleId = 0;
    /// Always empty.
    Handle<RoomEditorWallSide> sideWall;
};

/// One room item of a floor, of any kind. A darkness overlay is its object.
class RoomEditorRoomItem final {
public:
    enum class Case {
        Wall = 0,
        SideWall = 1,
        FloorVisual = 2,
        FloorColliders = 3,
        FloorSeparator = 4,
        DarknessOverlay = 5
    };
    using Value = std::variant<Handle<RoomEditorWall>, Handle<RoomEditorWallSide>, Handle<RoomEditorFloorVisual>,
                               Handle<RoomEditorFloorColliders>, Handle<RoomEditorFloorSeparatorVisual>,
                               Handle<InteractableObjectBaseInit>>;

    RoomEditorRoomItem(Value value) : _value(std::move(value)) {}
    /// From an item of any of the kinds.
    template <class Item>
        requires std::is_constructible_v<Value, Item>
    RoomEditorRoomItem(Item item) : _value(std::move(item)) {}

    Case getCase() const { return static_cast<Case>(_value.index()); }
    const Value& value() const { return _value; }
    Option<Handle<RoomEditorWall>> AsWall() const { return as<0>(); }
    Option<Handle<RoomEditorWallSide>> AsSideWall() const { return as<1>(); }
    Option<Handle<RoomEditorFloorVisual>> AsFloorVisual() const { return as<2>(); }
    Option<Handle<RoomEditorFloorColliders>> AsFloorColliders() const { return as<3>(); }
    Option<Handle<RoomEditorFloorSeparatorVisual>> AsFloorSeparator() const { return as<4>(); }
    Option<Handle<InteractableObjectBaseInit>> AsDarknessOverlay() const { return as<5>(); }

    /// Calls the function of its kind with `data` and the item.
    template <class Data, class OnWall, class OnSideWall, class OnFloorVisual, class OnFloorColliders,
              class OnFloorSeparator, class OnDarknessOverlay>
    decltype(auto) Fold(Data&& data, OnWall&& onWall, OnSideWall&& onSideWall, OnFloorVisual&& onFloorVisual,
                        OnFloorColliders&& onFloorColliders, OnFloorSeparator&& onFloorSeparator,
                        OnDarknessOverlay&& onDarknessOverlay) const {
        switch (getCase()) {
        case Case::Wall:
            return onWall(data, std::get<0>(_value));
        case Case::SideWall:
            return onSideWall(data, std::get<1>(_value));
        case Case::FloorVisual:
            return onFloorVisual(data, std::get<2>(_value));
        case Case::FloorColliders:
            return onFloorColliders(data, std::get<3>(_value));
        case Case::FloorSeparator:
            return onFloorSeparator(data, std::get<4>(_value));
        case Case::DarknessOverlay:
            return onDarknessOverlay(data, std::get<5>(_value));
        }
        throw UnmatchedCase(static_cast<int>(getCase()));
    }

    bool operator==(const RoomEditorRoomItem&) const = default;
    std::int32_t GetHashCode() const;
    std::string ToString() const;

private:
    template <std::size_t I>
    Option<std::variant_alternative_t<I, Value>> as() const {
        if (const auto* value = std::get_if<I>(&_value)) {
            return *value;
        }
        return None;
    }

    Value _value;
};

/// Makes a scene object the editable model of one floor of the house. Everything that makes up the floor is snapped
/// into its holder: a left-to-right chain of straight walls and side walls, what its rebuild derives from them, and
/// the parts that the room editor places. It is that holder, as far as anyone asks, and the group of what is on it.
///
/// Whatever changes the layout marks the floor dirty; its next update rebuilds it, once, as soon as nothing is
/// picked up.
class RoomEditorWholeFloor final : public ISerializedInteractable,
                                   public IUpdatable,
                                   public ISerializedInteractableForRoomEditorAll,
                                   public ForwardingSnapperHolder,
                                   public IHouseStructure,
                                   public IHasRoomLayers,
                                   public IStandsWithASurface {
public:
    using SaveData = RoomEditorWholeFloorSaveData;
    using DataForSorting = RoomEditorWholeFloorDataForSorting;
    using RoomItem = RoomEditorRoomItem;

    /// The wall pieces widen their colliders, and the rebuild narrows door cut-outs, by this much.
    static constexpr float ALLOW_PLACING_OBJECTS_BEHIND_WALLS_WIDTH = 0.25f;
    /// How a preset names the floor's own object.
    inline static const SceneObjectId PLACEHOLDER_SCENE_ID{"main_floor_obj_id"};
    static constexpr bool logSortingDetails = false;

    static void describe(TypeBuilder<RoomEditorWholeFloor>& type);

    RoomEditorWholeFloor();
    ~RoomEditorWholeFloor() override;

    // Life cycle

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const RoomEditorWholeFloorSaveData& saveData, const RestoreArgs& args);
    void Update() override;
    void RebuildIfDirty() override;
    /// It rebuilds on its next update.
    void SetDirty() { isDirty = true; }
    /// Whatever the order in which loading, restoring and the end of loading come, this runs once.
    void ActualInit(const PostLoadInitCommonArgs& commonArgs);
    /// Finds the derived room items among what is snapped on it.
    void CollectSnappedThings();

    // The rebuild, in the order in which it runs

    void RecalculateState(const PostLoadInitCommonArgs& commonArgs);
    /// Computes `dataForSorting` from the pieces on it now.
    void CalcCommonSortingStuff(bool forHandles);
    void CalcSorting() { CalcCommonSortingStuff(false); }

    // Presets

    /// The floor and all that is on it as records of their own, with ids that do not depend on this location. What
    /// cannot be removed, such as a character, is left out and falls.
    std::vector<SaveDataPtr> GetSaveDatasForThisFloorOnly(const PostLoadInitCommonArgs& args);
    /// Replaces all that is on the floor by those records, under new ids. What cannot be removed falls onto the new
    /// floor two frames later.
    void LoadSaveDatasForThisFloorOnly(const PostLoadInitCommonArgs& args, std::span<const SaveDataPtr> datas);
    /// Destroys the floor's pieces and all that stands or hangs on them but a loose thing with a child's pile on it,
    /// and gives back, unsnapped, what it keeps: what cannot be removed, what lay on or in what it destroyed, and each
    /// such pile whole.
    std::vector<Handle<InteractableObjectBaseInit>> ClearFloor(const PostLoadInitCommonArgs& args);
    void ClearFloorAndFall(const PostLoadInitCommonArgs& args);

    // Configuration

    SnapperHolder& snapperHolder() const { return *_snapperHolder; }
    Floor& floor() const { return *_floor; }
    /// Whether this is the storey's own ground, which what is let go beyond the floor areas stands on.
    bool isItsGround(const ISurface& surface) const;

    // State

    bool isDirty = false;
    /// Where the wall chain starts.
    RxRef<float> floorStartX{0.f};
    /// The floor's ends, between which the camera stays.
    RxRef<float> cameraLeftLimitX{0.f};
    RxRef<float> cameraRightLimitX{0.f};
    RxRef<std::vector<Handle<RoomEditorFloorPreset>>> floorPresets;
    /// The middle of the floor, found by the rebuild.
    float midX = 0;
    /// Null until its first rebuild with a wall and a floor visual.
    std::shared_ptr<const RoomEditorWholeFloorDataForSorting> dataForSorting;
    std::vector<RoomEditorOutlinePoint> topPoints;
    std::vector<RoomEditorOutlinePoint> bottomPoints;
    OrderedSet<Handle<RoomEditorFloorVisual>> currentFloorVisuals;
    OrderedSet<Handle<RoomEditorFloorColliders>> currentFloorColliders;
    OrderedSet<Handle<RoomEditorFloorSeparatorVisual>> currentFloorSeparators;
    OrderedSet<Handle<RoomEditorDarknessOverlay>> currentDarknessOverlays;
    /// The paint groups in use, published by the rebuild.
    RxRef<std::set<int>> floorPaintIndices;
    RxRef<std::set<int>> wallPaintIndices;

    /// The background and the elevator opening that the latest rebuild found. A floor that waits for its first
    /// rebuild has neither yet; one whose rebuild found no walls or floors has none, which is a fault.
    Option<RoomLayers> roomLayers() const override;
    Option<float> depthInFrontOfWallsAt(Vector2 place) const override;

    // The holder and the group, which are its snapper holder's

    InteractableObjectBaseInit& GetInit() const override { return owner(); }
    float SortItself(int recursionDepth, float zSoFar) override;
    /// What stands on the floor areas, when another surface lays it out.
    void collectStanding(LyingObjects& into) const override;
    /// The darkness of each room, when another surface lays out what stands on the floor areas: that surface comes
    /// after the walls, what hangs on them and the storey's fixtures, and the darkness after all that stands there, so
    /// that it lies over the whole room as drawn and over everything in it.
    float placeOverStanding(int recursionDepth, float zSoFar) override;

protected:
    ICustomSnapperHolder& forwardedHolder() const override;

private:
    friend class RoomEditorWholeFloorRebuild;

    void Initialize(InteractableObjectBaseInit& init) override;
    /// While the edit state is on, the handles show and the camera may go 100 beyond each limit.
    void followEditState(bool enabled, const ITracker& tracker);
    void moveLeftLimit(float x);
    void moveRightLimit(float x);
    /// The handle moves the world x that it is dragged by, into `value`, or into its own x when there is none.
    void dragHandle(kit::UIButton& button, Option<RxRef<float>> value, const ITracker& tracker);
    bool sortsItsItemsElsewhere() const;
    /// Where the latest sort ended what hangs on the walls of each of its groups, with the width and floor line of
    /// the group's box.
    struct WallsFront {
        float left = 0;
        float right = 0;
        float topY = 0;
        float z = 0;
    };
    std::vector<WallsFront> _wallsFronts;
    /// The walls' own pictures that each straight wall of the sorting data is drawn with, by the wall's index.
    std::vector<std::vector<Handle<Transform>>>
    wallFixturesByWall(const RoomEditorWholeFloorDataForSorting& data) const;
    /// What stands on one floor area, with the height by which it is laid out.
    void collectFloorItems(const RoomEditorFloorColliders& area,
                           std::vector<std::pair<Handle<InteractableObjectBaseInit>, float>>& into) const;
    /// The spawned things that stand on the storey's ground, which are on this floor too.
    std::vector<Handle<InteractableObjectBaseInit>> standingOnTheGround() const;
    /// `ClearFloor`, which tells `takingOff` of each thing of a child's that it takes off a piece of furniture, with
    /// that piece, while the thing still lies on it or in it.
    std::vector<Handle<InteractableObjectBaseInit>>
    clear(const PostLoadInitCommonArgs& args,
          const std::function<void(InteractableObjectBaseInit& piece, InteractableObjectBaseInit& thing)>& takingOff);

    Owned<SnapperHolder> _snapperHolder;
    std::vector<Handle<SnapType>> _ceilingTypes;
    std::vector<Handle<SnapType>> _posterTypes;
    Handle<Floor> _floor;
    std::vector<Handle<SpriteRenderer>> _betweenFloorsVisuals;
    std::vector<PaintableUsingSpinePaletteAssetsSingleSavableEntry> _defaultPaints;
    Handle<Transform> _leftSideCameraMarker;
    Handle<Transform> _rightSideCameraMarker;
    Handle<kit::UIButton> _mainPivotButton;
    Handle<kit::UIButton> _leftSideCameraLimitButton;
    Handle<kit::UIButton> _rightSideCameraLimitButton;
    Handle<kit::UIButton> _midButtonX;
    Handle<kit::UIButton> _betweenFloorsVisualsButtonMinX;
    Handle<kit::UIButton> _betweenFloorsVisualsButtonMaxX;
    Handle<RayCaster> _graphicRaycaster;
    InteractableObjectHolderBundleAssetRef _wallTemplate;
    InteractableObjectHolderBundleAssetRef _sideWallTemplate;
    InteractableObjectHolderBundleAssetRef _floorVisualTemplate;
    InteractableObjectHolderBundleAssetRef _floorSeparatorTemplate;
    InteractableObjectHolderBundleAssetRef _floorCollidersTemplate;
    InteractableObjectHolderBundleAssetRef _darknessOverlayTemplate;
    /// Authored, and read by nothing.
    float _smallObjectVerticalSizeThreshold = 0.4f;
    /// Raises the lowest place at which things are put on the floor.
    float _offsetForPlacingObjectFromScreenBottomEdge = 0;
    Handle<Transform> _topLeft;
    Handle<Transform> _topRight;
    Handle<Transform> _bottomLeft;
    /// Authored, and read by nothing.
    Handle<Transform> _bottomRight;
    /// Where the storey has a ground of its own with things fixed to its walls in front of the floor, as Home's
    /// storeys do, that ground lays out what stands on the floor areas among its own things, in front of the fixtures:
    /// a thing let go at the foot of a kitchen unit is then drawn before it, as one on the ground is. Empty elsewhere.
    Handle<SurfaceForwarder> _floorItemsSortedWith;
    /// The storey's own ground, where what is let go beyond the floor areas stands, and where a house's default save
    /// drops its furniture. What is spawned and stands there is on this floor like the rest: a preset or a clearing
    /// takes it away with the rest. What is fixed to the storey and stands there stays, with what is on it.
    Handle<SurfaceForwarder> _ground;
    /// What is painted on the walls, such as the windows of Home and of the new house: each child is drawn flat on the
    /// wall behind it, just in front of that wall and behind all that hangs on it or stands before it, and darkens with
    /// its room. It belongs among the floor's own children, since whatever else lays out its parent would move it
    /// along. Empty elsewhere.
    Handle<Transform> _wallFixtures;
    /// What stands fixed on the floor against its walls, as the kitchen's units of Home. The floor areas keep clear of
    /// what each of them takes up of the floor, its cut-out colliders: the floor behind a unit's foot, where what is
    /// let go would stand drawn in front of the unit as if it stood up on its doors. Empty elsewhere.
    Handle<Transform> _fixtures;
    /// Besides what is painted on the walls, the storey's own pieces that hang on or stand against one wall of the
    /// chain, as Home's light switches, kitchen units and lift: each goes with its wall wherever the chain lays it.
    std::vector<Handle<Transform>> _carriedByWalls;
    /// Where the storey's own lift stop is only a mark among those pieces, as in the new house, how wide the cabin that
    /// stands there is: the mark takes up that much of its wall, so that the windows keep off the cabin and the mark,
    /// given another wall, finds room beside them. Nothing elsewhere.
    float _ownLiftWidth = 0;
    /// What closes the storey at the chain's left end, as the house's brick wall, and at its right end: each keeps to
    /// that end as the walls widen and narrow.
    std::vector<Handle<Transform>> _leftEnds;
    std::vector<Handle<Transform>> _rightEnds;
    /// Tiled pictures that reach along the whole chain, as the ceiling's trim: each reaches from end to end.
    std::vector<Handle<SpriteRenderer>> _acrossTheChain;
    /// What runs along the top of the walls drawn in front of all that hangs on them, as the ceiling's trim. What
    /// hangs on a wall keeps below it, where it can be seen whole; what hangs from the ceiling, under one of
    /// `_ceilingTypes`, as a swing by its ropes, reaches up behind it.
    std::vector<Handle<SpriteRenderer>> _alongTheCeiling;
    /// The roof's slopes over the chain's ends, as the attic's, drawn in front of the walls: each covers the half of
    /// its picture above the diagonal that runs from its top corner nearer the floor's middle down to its bottom corner
    /// at the floor's end. What hangs on a wall keeps out from behind them; what hangs from the ceiling, as a swing,
    /// keeps its height and reaches up behind them as behind the trim.
    std::vector<Handle<SpriteRenderer>> _roofSlopes;
    /// All of those, as they go with the chain.
    RoomEditorCarriedPieces _carried;
    /// How far past the chain's ends, as the storey has them authored, its limits lie as authored: where a record does
    /// not say where its chain ended, its limits were set that far past the ends.
    std::pair<float, float> _limitsPastTheChain;

    /// What the latest rebuild subscribed to and scheduled.
    DisposableTracker subTracker;
    /// Set once it is fully initialised.
    std::function<void()> onUpdate;
    Handle<Camera> _mainCamera;
    /// The edit state, which decides where the ends of the floor lie.
    bool _editing = false;
    /// The pivot's handle follows it from the first time the edit state is on.
    bool _pivotFollowed = false;
};

/// A floor's record.
class RoomEditorWholeFloorSaveData final : public ISerializedInteractableSaveData {
public:
    RoomEditorWholeFloorSaveData(float mainPivotX, float cameraRightLimitX, float cameraLeftLimitX,
                                 SnapperHolderSaveData snapperHolderSaveData,
                                 std::vector<BundleAssetRef<RoomEditorFloorPreset>> floorPresets,
                                 float betweenFloorsVisualsButtonMinX, float betweenFloorsVisualsButtonMaxX,
                                 Option<RoomEditorCarriedPieces::Places> carriedPieces = None,
                                 RoomEditorCarriedPieces::PutAway carriedPutAway = {},
                                 Option<std::pair<float, float>> chainEnds = None)
        : snapperHolderSaveData(std::move(snapperHolderSaveData)),
          mainPivotX(mainPivotX),
          cameraRightLimitX(cameraRightLimitX),
          cameraLeftLimitX(cameraLeftLimitX),
          betweenFloorsVisualsButtonMinX(betweenFloorsVisualsButtonMinX),
          betweenFloorsVisualsButtonMaxX(betweenFloorsVisualsButtonMaxX),
          floorPresets(std::move(floorPresets)),
          carriedPieces(std::move(carriedPieces)),
          carriedPutAway(std::move(carriedPutAway)),
          chainEnds(chainEnds) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const SnapperHolderSaveData snapperHolderSaveData;
    const float mainPivotX;
    const float cameraRightLimitX;
    const float cameraLeftLimitX;
    const float betweenFloorsVisualsButtonMinX;
    const float betweenFloorsVisualsButtonMaxX;
    const std::vector<BundleAssetRef<RoomEditorFloorPreset>> floorPresets;
    /// Where the storey's pieces that go with the walls were, by their names. None in a record written before they
    /// went with the walls, and in a preset's: they are where the storey has them authored.
    const Option<RoomEditorCarriedPieces::Places> carriedPieces;
    /// The windows among them that have no room on the walls and are put away, by their names.
    const RoomEditorCarriedPieces::PutAway carriedPutAway;
    /// Where the wall chain started and ended when the limits were saved, where the storey has pieces at its ends.
    /// None in a record written before it was kept, and in a preset's: the limits were set as far past the chain's
    /// ends as the storey has them authored, as the limits of a floor widened in the room editor then stayed where
    /// they were while its brick walls moved.
    const Option<std::pair<float, float>> chainEnds;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::RoomEditorWholeFloor; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override { return snapperHolderSaveData.snapperSnappers; }
    PropertySaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
