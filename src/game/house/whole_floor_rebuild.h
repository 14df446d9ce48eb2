#pragma once

// The rebuild of a floor from its chain of walls: one synchronous operation in three passes. The first lays the chain
// out and hooks up each piece; the second traces the floor's outline and places the floor visuals, floor areas and
// separators; the third divides the floor into rooms with their lights and darkness, removes what was not reused,
// prepares the floor surfaces and hands over to the sort.

#include "core/collections/ordered_set.h"
#include "game/house/wall.h"
#include "game/house/whole_floor.h"
#include "game/motion/cutouts.h"

namespace dv::game {

class FloorInit;
class RoomEditorPaintEffectInit;
class Surface;

/// A straight wall of the chain with its x, width and height, as they were when the chain was collected.
struct RoomEditorChainWall {
    Handle<RoomEditorWall> wall;
    float x = 0;
    float width = 0;
    float height = 0;
};

/// A side wall of the chain with its x and skewed width.
struct RoomEditorChainSideWall {
    Handle<RoomEditorWallSide> side;
    float x = 0;
    float skewedWidth = 0;
};

/// An edge that the rebuild records for a wall: (wall, a point on its base, a point on the floor's bottom edge, and a
/// third point that each list says).
struct RoomEditorWallEdge {
    Handle<RoomEditorWall> wall;
    Vector2 first;
    Vector2 second;
    Vector2 third;
};

/// The working values of one rebuild. Subscriptions that capture them are owned by the floor's `subTracker`.
class RoomEditorWholeFloorRebuild final {
public:
    using ChainElement = Either<RoomEditorChainWall, RoomEditorChainSideWall>;

    RoomEditorWholeFloorRebuild(RoomEditorWholeFloor& floor, const PostLoadInitCommonArgs& commonArgs);

    /// False when there is no runtime floor for it; then nothing has changed and the floor stays dirty.
    bool Prepare();
    /// The x of the background's box centre, from the background: the middle of the floor's limits.
    static float BackgroundCenterOffsetX(float leftLimitX, float rightLimitX, float backgroundX);
    void WallChainPass();
    void OutlinePass();
    void RoomsAndHandOver();

private:
    // The wall chain
    void CollectWalls();
    void VisitForPassOne(InteractableObjectBaseInit& object, const ChainElement& element);
    void AddToAllWallsColliders(InteractableObjectBaseInit& object);
    void LinkThinWallPaints(RoomEditorWall& wall);
    void BindCanvasButtons(RoomEditorWall& wall, bool hasLeftSide, bool hasRightSide);
    /// The floor takes the lift of an elevator opening on a wall while it is there.
    static void HandOverElevator(const Handle<FloorInit>& floor, const CommonArgs& commonArgs,
                                 const SnappedList& snapped, const ITracker& whileSo);
    /// Turns each door on a straight wall towards the side wall beside it, stands it at the floor's back edge below the
    /// wall's foot, and stretches its picture and opening across the slant. `rightBottom` is where the wall's
    /// bottom-right corner was when the rebuild laid it.
    static void FitDoors(const SnappedList& snapped, RoomEditorWall& wall, const RoomEditorWallSide& side,
                         Vector2 rightBottom, float floorYMin, float floorYMax,
                         const std::set<TemplateAddress>& doorsAddresses);

    // Spawning
    template <class T>
    Handle<T> SpawnSomethingAndSnap(const InteractableObjectHolderBundleAssetRef& template_, Vector3 worldPosition);
    /// The same for a floor outside a rebuild, as a button of a wall's panel does.
    template <class T>
    static Handle<T> SpawnOnto(RoomEditorWholeFloor& floor, const PostLoadInitCommonArgs& commonArgs,
                               const InteractableObjectHolderBundleAssetRef& template_, Vector3 worldPosition);
    Handle<RoomEditorWall> SpawnWall(Vector3 worldPosition);
    Handle<RoomEditorWallSide> SpawnSideWall(Vector3 worldPosition);
    Handle<RoomEditorFloorSeparatorVisual> SpawnFloorSeparatorVisual(Vector3 worldPosition);
    Handle<RoomEditorFloorVisual> SpawnFloorVisual(Vector3 worldPosition);
    Handle<RoomEditorDarknessOverlay> SpawnDarknessOverlay(Vector3 worldPosition);
    Handle<RoomEditorFloorColliders> SpawnFloorColliders(Vector3 worldPosition);

    // The outline
    Option<RoomEditorChainWall> FindPrevWall(int index) const;
    Option<RoomEditorChainWall> FindNextWall(int index) const;
    void AddPointsUntilFloorBottom(Vector2 midPt, int newIdx, int ruleId, RoomEditorWall& wall,
                                   bool addTopAndBottomPoints);
    static bool IsThinWall(const RoomEditorWall& wall);
    static Option<int> ExtractWallPaintIdx(const RoomEditorWall::IWallPaintSetting& setting);
    void PlaceFloorSeparators();
    void PlaceFloorSegments();
    void LinkPaintGroups();

    // Rooms and the hand-over
    void WireRooms();
    void RemoveWhatWasNotReused();
    void PrepareFloorSurfaces();
    /// What is hung on a wall is fitted clear of the fixed pieces that stand in front of the wall, as the kitchen's
    /// units, which would hide it.
    void KeepHangingsClearOfFixtures();
    void LetLooseObjectsFall();
    void HandOver();

    RoomEditorWholeFloor& _floor;
    const PostLoadInitCommonArgs& _commonArgs;

    Handle<FloorInit> floorInit;
    float leftLimitX = 0;
    float rightLimitX = 0;
    float floorYMin = 0;
    float floorYMax = 0;
    float maxFloorHeight = 0;
    Handle<RoomEditorPaintEffectInit> maybePaintableInit;
    std::vector<ChainElement> walls;
    int wallIdxWhereWallsStartToFaceDifferentWay = 0;
    /// Radians.
    float angleA = 0;
    /// Each entry once.
    std::vector<Cutout> allNonSkewedWallColliders;
    OrderedSet<Handle<RoomEditorFloorVisual>> oldFloorVisuals;
    OrderedSet<Handle<RoomEditorFloorColliders>> oldFloorColliders;
    OrderedSet<Handle<RoomEditorFloorSeparatorVisual>> oldFloorSeparators;
    OrderedSet<Handle<RoomEditorDarknessOverlay>> oldDarknessOverlays;
    /// (wall, base, foot, its position)
    std::vector<RoomEditorWallEdge> thinWallEdges;
    /// (wall, top, foot, base)
    std::vector<RoomEditorWallEdge> roomBoundaries;
    OrderedSet<Handle<Surface>> floorSurfaces;
    std::set<int> floorPaintIdsInUse;
    std::set<int> wallGroupIdsInUse;
    float cursor = 0;
    std::vector<Handle<InteractableObjectBaseInit>> looseObjects;
};

} // namespace dv::game
