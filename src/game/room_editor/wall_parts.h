#pragma once

// The parts of the room editor that a wall of the house is edited with.

#include "core/reactive/rx_ref.h"
#include "engine/scene/component.h"
#include "game/forward.h"
#include "game/house/wall.h"

namespace dv::kit {
class UIButton;
}

namespace dv::game {

class PaintableUsingSpinePaletteEntry;
class RoomEditorWallSide;

/// A baseboard along the foot of a wall, painted by itself. The wall's paint starts above it.
class RoomEditorBaseboard : public Component {
public:
    const Handle<PaintableUsingSpinePaletteEntry>& paintable() const { return _paintable; }
    /// How far up the wall's paint starts, in its texture's v.
    float wallPaintOffsetUvY() const { return _wallPaintOffsetUvY; }

protected:
    Handle<PaintableUsingSpinePaletteEntry> _paintable;
    float _wallPaintOffsetUvY = 0;
};

/// What a straight wall hands to its edit panel.
struct RoomEditorWallCanvasBinding {
    ITracker tracker;
    RxRef<RoomEditorWall::IWallPaintSetting> wallPaintId;
    RxVal<bool> canEdit;
    Handle<PaintableUsingSpinePaletteEntry> paintableUsingSpinePaletteEntry;
    RxRef<bool> addFloorEdgeRx;
    RxRef<bool> enabledRx;
    std::vector<Handle<RoomEditorBaseboard>> baseBoards;
    RxRef<Option<int>> baseboardIdx;
    Handle<InteractableObjectBaseInit> init;
    RxRef<Option<int>> floorPaintId;
    RxRef<Handle<RoomEditorWallSide>> leftWall;
    RxRef<Handle<RoomEditorWallSide>> rightWall;
    std::function<float()> getHeight;
    std::function<float()> getWidth;
    std::function<void(float)> setWidth;
    std::function<void(float)> setHeight;
    std::function<void()> setWholeFloorDirty;
    Handle<Camera> cam;
};

/// The in-scene panel of a straight wall, shown while walls are edited.
class RoomEditorWallCanvas : public Component {
public:
    virtual void PostLoadInit(const PostLoadInitCommonArgs& commonArgs, const RoomEditorWallCanvasBinding& binding) = 0;

    const Handle<kit::UIButton>& uiButtonForSlittingThis() const { return _uiButtonForSlittingThis; }
    const Handle<kit::UIButton>& uiButtonForAddingLeft() const { return _uiButtonForAddingLeft; }
    const Handle<kit::UIButton>& uiButtonForAddingRight() const { return _uiButtonForAddingRight; }

protected:
    Handle<kit::UIButton> _uiButtonForSlittingThis;
    Handle<kit::UIButton> _uiButtonForAddingLeft;
    Handle<kit::UIButton> _uiButtonForAddingRight;
};

/// A labelled button in the room, on a part that the editor places.
class RoomEditorInGameGizmoButton : public Component {
public:
    /// While the tracker lives, it shows the text and "on" or "off" in that colour, and each click flips the value.
    virtual void SetupToggle(Color buttonColor, const std::string& buttonText, const ITracker& tracker,
                             const PostLoadInitCommonArgs& commonArgs, RxRef<bool> value) = 0;
    /// While the tracker lives, it shows the text in that colour and, while it is held, gives each frame how far the
    /// finger moved in the world since the frame before.
    virtual Observable<Vector2> SetupDragging(Color buttonColor, const std::string& buttonText, const ITracker& tracker,
                                              const PostLoadInitCommonArgs& commonArgs) = 0;
};

/// The parts of a room that the editor places, and that the house looks for among what is snapped on it.
class RoomEditorBackground;
class RoomEditorElevatorOpening;
class RoomEditorAnalyticsZone;
class RoomEditorDoor;
class RoomEditorTransporter;
class RoomEditorTruckController;

} // namespace dv::game
