#pragma once

#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "game/house/wall.h"

namespace dv::engine {
class BoxCollider;
class PolygonCollider;
} // namespace dv::engine

namespace dv::game {

class RoomEditorWallSideSaveData;

/// The receding wall between two straight walls of a floor, drawn in perspective. Its edges are upright, its top stays
/// at the height of its pivot, and its bottom runs along a fixed slant, so the difference of its two heights sets its
/// width. The left edge is the higher; one that faces left is the mirror image, through its object's flip.
class RoomEditorWallSide final : public ISerializedInteractable,
                                 public ISerializedInteractableForRoomEditorAll,
                                 public IHouseStructure {
public:
    /// What hangs on it may well hide a surface.
    bool includesGroupMembers() const override { return false; }

    using SaveData = RoomEditorWallSideSaveData;

    /// How much higher the right edge may be than the left before a height is refused.
    static constexpr float HEIGHT_TOLERANCE = 0.001f;

    static void describe(TypeBuilder<RoomEditorWallSide>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const RoomEditorWallSideSaveData& saveData);

    // Geometry. The heights and the skewed width read -1 while a corner is missing.

    float biggerSideHeight_left() const;
    /// Refused, with an error, below the right height.
    void setBiggerSideHeight_left(float value);
    float smallerSideHeight_right() const;
    /// Refused, with an error, above the left height.
    void setSmallerSideHeight_right(float value);
    float skewedWidth() const;
    float actualWidth() const;
    /// Not when its draggable is flipped.
    bool isFacingRight() const;
    /// Flips its draggable.
    void setIsFacingRight(bool value);
    void UpdateCommonThings();

    Transform& leftSideBottomTr() const { return *_leftSideBottomTr; }
    Transform& rightSideBottomTr() const { return *_rightSideBottomTr; }
    Transform& leftSideTopTr() const { return *_leftSideTopTr; }
    Transform& rightSideTopTr() const { return *_rightSideTopTr; }
    Transform& middleBottomTr() const { return *_middleBottomTr; }
    /// A unit vector from the bottom-left to the bottom-right corner.
    Vector2 nVecBottomLeftToBottomRight() const { return _nVecBottomLeftToBottomRight; }
    std::span<const Handle<SnapperHolderForwarder>> snapperHolderForwarders() const { return _snapperHolderForwarders; }

    /// The straight wall that it takes its baseboard and paints from; empty while there is none.
    Handle<RoomEditorWall> mainWall() const { return mainWallIsLeft.value() ? leftWall.value() : rightWall.value(); }
    Option<int> floorPaintId() const;
    /// None without a main wall.
    Option<RoomEditorWall::IWallPaintSetting> wallPaintId() const;

    // State

    Subject2<Unit> widthOrHeightChangedSubj;
    /// The straight walls right beside it; set by the floor's rebuild.
    RxRef<Handle<RoomEditorWall>> leftWall;
    RxRef<Handle<RoomEditorWall>> rightWall;
    RxRef<bool> mainWallIsLeft{false};

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    void setHeight(float left, float right, bool settingLeft);
    void SetWholeFloorDirty() const;
    /// Authoring: the slant from where the bottom corners stand.
    void CalculateAndApplyActualAngleNVec();
    Vector2 rootPosition() const;
    float rootScaleX() const;
    float baseboardOffset() const;
    void showMainWallPaint(const RoomEditorWall::IWallPaintSetting& setting) const;

    Handle<Transform> _leftSideBottomTr;
    Handle<Transform> _rightSideBottomTr;
    Handle<Transform> _leftSideTopTr;
    Handle<Transform> _rightSideTopTr;
    Handle<Transform> _middleBottomTr;
    Handle<Transform> _skewedTr;
    Handle<Transform> _bottomSepTr;
    float _minWidth = 0.2f;
    float _uvYMulti = 1;
    float _uvXMulti = 1;
    float _distanceIfMoveOneUpMoveRight = 0;
    Vector2 _nVecBottomLeftToBottomRight{};
    Handle<PaintableUsingSpinePaletteEntry> _paintableUsingSpinePaletteEntry;
    std::vector<Handle<RoomEditorBaseboard>> _baseBoards;
    std::vector<Handle<SnapperHolderForwarder>> _snapperHolderForwarders;
    std::vector<Handle<SnapperHolderForwarder>> _snapperHolderForwardersNonSkewed;
    Handle<PolygonCollider> _polygonCollider;
    Handle<PolygonCollider> _polygonColliderNotSheared;
    Handle<BoxCollider> _polygonColliderBaseboard;
    StateToggleBool _isUserAssets;
};

/// A side wall's record.
class RoomEditorWallSideSaveData final : public ISerializedInteractableSaveData {
public:
    RoomEditorWallSideSaveData(Option<float> left, Option<float> right, bool mainWallIsLeft)
        : left(left), right(right), mainWallIsLeft(mainWallIsLeft) {}
    /// A height that is missing, that cannot be read or that no wall can have is lost; any other member that cannot be
    /// read reads as a missing one.
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    /// None when it was lost, and the side wall keeps its own.
    const Option<float> left;
    const Option<float> right;
    const bool mainWallIsLeft;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::RoomEditorSideWall; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
